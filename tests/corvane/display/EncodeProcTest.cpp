// The encoder stage against the recording double of the media library, whose encoder gives half
// the PCM bytes and refuses a result above the capacity it is given.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/EncodeProc.h"
#include "platform/zorvan/fake/zorvan_fake.h"

namespace {

// Copies each frame's ids and bytes while Update runs, so a test can check them after the call
// without needing the frame object to exist any longer.
class FrameRecorder : public CSyncObserver<CEncodeFrameData*>
{
public:
    // A destructor body runs before the members are destroyed, so the recorder stops observing
    // while its vector and callback are still whole.
    ~FrameRecorder() override { LeaveAllObservables(); }
    void Update(CEncodeFrameData* frame, CSyncObservable<CEncodeFrameData*>*) override
    {
        Frame f;
        f.nodeID = frame->m_nodeID;
        f.engineID = frame->m_engineID;
        f.bytes.assign(frame->GetFrameData(), frame->GetFrameData() + frame->GetFrameDataLen());
        frames.push_back(f);
        // Runs after the frame is stored, so a callback already finds it in frames. Calling an
        // empty std::function would throw, hence the test for tests that set none.
        if (onUpdate)
            onUpdate();
    }
    struct Frame
    {
        unsigned int nodeID;
        unsigned int engineID;
        std::vector<unsigned char> bytes;
    };
    std::vector<Frame> frames;
    std::function<void()> onUpdate;
};

uint32_t U32(const std::vector<unsigned char>& b, size_t at)
{
    // Lowest byte first: 64 01 00 00 in hex gives 0x164, which is 356. Each byte is widened before
    // the shift, so a high top byte does not shift into the sign bit of an int.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Plays the decoder's part: one PCM block, marked with the stream it belongs to, goes straight
// into Update on the calling thread. Frames that result are therefore recorded by the time this
// returns.
void Publish(CEncodeProc& proc, unsigned int outStreamID, int length)
{
    std::vector<unsigned char> pcm(size_t(length), 0x22);
    CDecodeFrameData block(pcm.data(), length, 1);
    block.Add();
    block.m_streamID = outStreamID;
    proc.Update(&block, nullptr);
}

class EncodeProcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zorvan_fake::Reset();
        proc.AddObserver(&rec);
    }
    void TearDown() override { zorvan_fake::Reset(); }
    // Declared before rec and so destroyed after it: the recorder's destructor still finds a
    // living object to leave.
    CEncodeProc proc;
    FrameRecorder rec;
};

TEST_F(EncodeProcTest, EngineIdsStartAt90AndAreNotReused)
{
    EXPECT_EQ(proc.OpenEngine(1002, 7, 0x102), 90u);
    EXPECT_EQ(proc.OpenEngine(1002, 8, 0x103), 91u);
    // Closes the highest id in use. A scheme that took the highest open id plus one would hand out
    // 91 again; the expected 92 shows that the numbering only moves on.
    proc.CloseEngine(91);
    EXPECT_EQ(proc.OpenEngine(1002, 8, 0x103), 92u);
}

TEST_F(EncodeProcTest, EncodingTypeMakesTheEngineOnceForOwnDevices)
{
    struct Case
    {
        unsigned int nodeType;
        bool served;
    };
    const std::vector<Case> cases = {
        {0x102, true}, {0x103, true}, {0x104, true}, {0x105, false}, {0x106, false}, {0x101, false}, {0x201, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nodeType);
        // The recorded calls are cleared for each case, so the count of encoder starts below
        // belongs to this node type alone. The proc stays the same, and its ids go on rising.
        zorvan_fake::Reset();
        rec.frames.clear();
        const unsigned int engine = proc.OpenEngine(1002, 7, c.nodeType);
        EXPECT_EQ(proc.SetAudioEncodeType(engine, 6), c.served);
        // False in both kinds of case, for different reasons: a served record already has its
        // type, and the others are refused for their node type.
        EXPECT_FALSE(proc.SetAudioEncodeType(engine, 7)) << "a second type changes nothing";
        const auto starts = zorvan_fake::CallsOf("ZORVAN_StartAudioEncode");
        ASSERT_EQ(starts.size(), size_t(c.served ? 1 : 0));
        if (c.served) {
            EXPECT_EQ(starts[0].args[1], 6);
        }
        // All cases share stream 1002, so each engine is closed at the end of its round; a record
        // left open would add its frame to the next round's count.
        Publish(proc, 1002, 640);
        EXPECT_EQ(rec.frames.size(), size_t(c.served ? 1 : 0));
        proc.CloseEngine(engine);
    }
    EXPECT_FALSE(proc.SetAudioEncodeType(4711, 6)) << "no record";
}

TEST_F(EncodeProcTest, FrameLayout)
{
    const unsigned int engine = proc.OpenEngine(1002, 0x4001, 0x103);
    ASSERT_TRUE(proc.SetAudioEncodeType(engine, 6));
    Publish(proc, 1002, 640);
    ASSERT_EQ(rec.frames.size(), 1u);
    const auto& f = rec.frames[0];
    EXPECT_EQ(f.nodeID, 0x4001u);
    EXPECT_EQ(f.engineID, engine);
    // 640 PCM bytes are halved to 320. The whole frame is then 68 + 320 = 388 bytes, the field at
    // 12 holds 356 (what follows the first 32 bytes) and the field at 36 holds 320.
    const size_t n = 320;
    ASSERT_EQ(f.bytes.size(), 68 + n);
    EXPECT_EQ(std::memcmp(f.bytes.data(), "SHFL", 4), 0);
    EXPECT_EQ(U32(f.bytes, 12), n + 36);
    EXPECT_EQ(U32(f.bytes, 36), n);
    // Every header byte outside the tag and the two length fields is compared, the zero ones too,
    // so a byte left unset shows up as well as a wrong one.
    for (size_t i = 4; i < 68; ++i) {
        if ((i >= 12 && i < 16) || (i >= 36 && i < 40))
            continue;
        const unsigned expected = i == 6 ? 8 : i == 7 ? 1 : i == 32 ? 1 : i == 33 ? 12 : 0;
        EXPECT_EQ(f.bytes[i], expected) << "header byte " << i;
    }
    // The encoder is given the capacity of the buffer after the header.
    const auto encodes = zorvan_fake::CallsOf("ZORVAN_AudioEncode");
    ASSERT_EQ(encodes.size(), 1u);
    EXPECT_EQ(encodes[0].args[1], 640);
    // 1280 bytes for the largest frame less the 68 of the header.
    EXPECT_EQ(encodes[0].args[2], 1212);
    proc.CloseEngine(engine);
}

TEST_F(EncodeProcTest, BlockAboveTheCapacityYieldsNoFrame)
{
    const unsigned int engine = proc.OpenEngine(1002, 7, 0x102);
    ASSERT_TRUE(proc.SetAudioEncodeType(engine, 6));
    Publish(proc, 1002, 2426); // 1213 bytes encoded
    // The refused block leaves the record usable: the same engine encodes the next block, one byte
    // smaller once encoded, and its frame fills 68 + 1212 = 1280 bytes.
    EXPECT_TRUE(rec.frames.empty());
    Publish(proc, 1002, 2424); // 1212 bytes: the largest frame
    ASSERT_EQ(rec.frames.size(), 1u);
    EXPECT_EQ(rec.frames[0].bytes.size(), 1280u);
    proc.CloseEngine(engine);
}

TEST_F(EncodeProcTest, RecordsEncodeOnlyTheirOwnPublications)
{
    const unsigned int a = proc.OpenEngine(1002, 1, 0x102);
    const unsigned int b = proc.OpenEngine(1002, 2, 0x103);
    const unsigned int c = proc.OpenEngine(1003, 3, 0x102);
    // Shares stream 1003 with c, so the publication on 1003 would give two frames if a record
    // without a type were encoded.
    const unsigned int none = proc.OpenEngine(1003, 4, 0x102); // no type yet: no engine
    for (unsigned int e : {a, b, c})
        ASSERT_TRUE(proc.SetAudioEncodeType(e, 6));
    Publish(proc, 1002, 640);
    Publish(proc, 1003, 640);
    Publish(proc, 1004, 640);
    // Two frames from 1002, one from 1003 and none from 1004, which no record names. Records of
    // the same stream deliver in the order they were opened.
    ASSERT_EQ(rec.frames.size(), 3u);
    EXPECT_EQ(rec.frames[0].engineID, a);
    EXPECT_EQ(rec.frames[1].engineID, b);
    EXPECT_EQ(rec.frames[2].engineID, c);
    EXPECT_EQ(rec.frames[2].nodeID, 3u);
    proc.CloseEngine(b);
    rec.frames.clear();
    Publish(proc, 1002, 640);
    ASSERT_EQ(rec.frames.size(), 1u);
    EXPECT_EQ(rec.frames[0].engineID, a);
    for (unsigned int e : {a, c, none})
        proc.CloseEngine(e);
    // One port for each of a, b and c; closing the record without a type destroys none.
    EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_DestroyPort").size(), 3u);
}

// Frames reach the observers after the encoder lock is released: an observer that waits for
// another thread setting a type or closing an engine does not deadlock it.
TEST_F(EncodeProcTest, ObserversRunOutsideTheEncoderLock)
{
    const unsigned int a = proc.OpenEngine(1002, 1, 0x102);
    const unsigned int other = proc.OpenEngine(1003, 2, 0x102);
    ASSERT_TRUE(proc.SetAudioEncodeType(a, 6));
    bool setOnOtherThread = false;
    // The calls come from a second thread because a recursive lock would let the publishing thread
    // through. As Update waits in join, a lock still held here would make the test hang, not fail
    // an expectation.
    rec.onUpdate = [&] {
        std::thread t([&] {
            setOnOtherThread = proc.SetAudioEncodeType(other, 6);
            proc.CloseEngine(other);
        });
        t.join();
    };
    Publish(proc, 1002, 640);
    EXPECT_TRUE(setOnOtherThread);
    EXPECT_EQ(rec.frames.size(), 1u);
    proc.CloseEngine(a);
}

} // namespace
