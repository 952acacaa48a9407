// The decoder stage: entries and their openings, decoding on the one-thread pool, the engine of
// the system's own devices against the recording double of the media library, and the factory.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "corvane/display/DecodeFactory_Soft.h"
#include "corvane/display/DecodeProc.h"
#include "layer3_abstract/FrameData.h"
#include "platform/zorvan/fake/zorvan_fake.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/display/AudioTestUtil.h"
#include "tandrel/UpdateOperator.h"

using audio_test::WaitUntil;

namespace {

// A talk packet: stream header, frame header of the given kind with 4 bytes of extra data, payload.
std::vector<char> Packet(unsigned char kind, unsigned char tag, size_t payload = 16)
{
    // The two headers take 56 bytes and the extra data 4, so the payload begins at offset 60 and a
    // packet of the default size has 76 bytes. The tag is the first payload byte, so payload must
    // be at least 1; its length is written into a single byte, so it must stay below 256.
    std::vector<char> p(56 + 4 + payload, 0);
    std::memcpy(p.data(), "SHFL", 4);
    p[6] = 8;
    p[32] = char(kind);
    p[33] = 4;
    p[36] = char(payload);
    p[60] = char(tag);
    return p;
}

// Engines that record the tags of the blocks they decode; one may be held inside a decode.
struct Shared
{
    // Guards the fields below, which the decoder's thread and the test thread share.
    std::mutex m;
    // Serves both directions: the engine signals that it is inside a decode, the test signals that
    // the hold is over.
    std::condition_variable cv;
    std::vector<std::pair<unsigned int, int>> decoded; // (stream, tag)
    int destroyed = 0;
    bool hold = false;
    bool inside = false;
};

class RecordingEngine : public CDecodeEngineBase
{
public:
    RecordingEngine(Shared& s, unsigned int stream) : m_s(s), m_stream(stream) {}
    // Runs on the pool's thread. The wait gives up the mutex, so during a hold the test can see
    // inside and clear hold; the block is recorded after that. Without a hold the mutex stays
    // locked throughout and no other thread sees inside as true.
    int StreamDecode(const CFrameData* block, CDecodeFrameData*&) override
    {
        std::unique_lock<std::mutex> lock(m_s.m);
        m_s.inside = true;
        m_s.cv.notify_all();
        m_s.cv.wait(lock, [&] { return !m_s.hold; });
        m_s.inside = false;
        // Offset 60 is where Packet puts the tag, so the block must arrive with its headers. Tags
        // up to 127 read back unchanged whether char is signed or not.
        m_s.decoded.emplace_back(m_stream, int(block->GetFrameData()[60]));
        return 0;
    }

private:
    Shared& m_s;
    unsigned int m_stream;
};

class RecordingFactory : public CDecodeFactoryMethod
{
public:
    explicit RecordingFactory(Shared& s) : m_s(s) {}
    ~RecordingFactory() override = default;
    // Type 0 stands for a stream that gets no engine; EntryWithoutEngineStaysClosed opens with it.
    CDecodeEngineBase* CreateDecodeEngine(unsigned int stream, unsigned int type) override
    {
        return type == 0 ? nullptr : new RecordingEngine(m_s, stream);
    }
    // A null pointer is not counted, so the count is of real engines. It rises before the delete,
    // and the caller's pointer ends as null.
    void DestroyDecodeEngine(CDecodeEngineBase*& engine) override
    {
        if (engine) {
            std::lock_guard<std::mutex> guard(m_s.m);
            ++m_s.destroyed;
        }
        delete engine;
        engine = nullptr;
    }

private:
    Shared& m_s;
};

class DecodeProcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zorvan_fake::Reset();
        dec.InitialDecode(&factory);
        ASSERT_TRUE(dec.Start());
    }
    void TearDown() override
    {
        dec.Stop();
        zorvan_fake::Reset();
    }
    // The packet's buffer ends with this call while the decode may come later on the pool's
    // thread, so a decoder that kept just the pointer would read freed memory.
    void Feed(unsigned int stream, int tag)
    {
        auto p = Packet(1, static_cast<unsigned char>(tag));
        dec.StreamCapture(stream, p.data(), p.size(), 0);
    }
    size_t Decoded()
    {
        std::lock_guard<std::mutex> guard(s.m);
        return s.decoded.size();
    }
    int Destroyed()
    {
        std::lock_guard<std::mutex> guard(s.m);
        return s.destroyed;
    }
    bool HasEntry(unsigned int stream)
    {
        CDecodeProc::_stream_decode_info info;
        return dec.GetChannelDecodeInfo(stream, info);
    }
    // Declared before the decoder and so destroyed after it: engines that live until dec goes
    // still have a valid Shared and factory.
    Shared s;
    RecordingFactory factory{s};
    CDecodeProc dec;
};

TEST_F(DecodeProcTest, EveryOpeningNeedsItsClose)
{
    struct Case
    {
        int opens, closes;
        bool entryLeft;
    };
    // The last close that matches an opening removes the entry; a surplus close, as in 1 open and
    // 3 closes, changes nothing more.
    const std::vector<Case> cases = {{1, 1, false}, {2, 1, true}, {2, 2, false}, {3, 2, true}, {1, 3, false}};
    unsigned int stream = 500;
    int destroyed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.opens << " opens, " << c.closes << " closes");
        // A fresh stream for each case, 501 to 505, because some cases leave their entry open.
        ++stream;
        for (int i = 0; i < c.opens; ++i)
            EXPECT_TRUE(dec.OpenEngine(stream, 0x102));
        for (int i = 0; i < c.closes; ++i)
            dec.CloseEngine(stream);
        EXPECT_EQ(HasEntry(stream), c.entryLeft);
        // The count runs on over the cases: 1, 1, 2, 2, 3. It is compared without waiting, so an
        // idle engine must be destroyed inside CloseEngine itself.
        if (!c.entryLeft)
            ++destroyed;
        EXPECT_EQ(Destroyed(), destroyed);
        if (c.entryLeft) {
            // Still open: its blocks are decoded.
            const size_t before = Decoded();
            Feed(stream, 1);
            ASSERT_TRUE(WaitUntil([&] { return Decoded() == before + 1; }));
        }
    }
}

TEST_F(DecodeProcTest, EntryWithoutEngineStaysClosed)
{
    dec.OpenEngine(600, 0); // the factory makes no engine
    Feed(600, 1);
    dec.CloseEngine(600);
    // Unlike an entry with an engine, this one is still found after its close, marked as not open.
    CDecodeProc::_stream_decode_info info;
    ASSERT_TRUE(dec.GetChannelDecodeInfo(600, info));
    EXPECT_FALSE(info.open);
    EXPECT_EQ(info.engine, nullptr);
}

TEST_F(DecodeProcTest, CloseDuringADecodeWaitsForTheBlock)
{
    dec.OpenEngine(700, 0x102);
    {
        // Set before the first block is fed; otherwise the engine could run through it before the
        // close below.
        std::lock_guard<std::mutex> guard(s.m);
        s.hold = true;
    }
    Feed(700, 1);
    Feed(700, 2); // stays pending
    {
        std::unique_lock<std::mutex> lock(s.m);
        // Without this wait the close could come before the decode has begun, and the engine would
        // be idle instead of in use.
        s.cv.wait(lock, [&] { return s.inside; });
    }
    dec.CloseEngine(700);
    EXPECT_TRUE(HasEntry(700)) << "the engine is in use";
    EXPECT_EQ(Destroyed(), 0);
    {
        std::lock_guard<std::mutex> guard(s.m);
        s.hold = false;
        s.cv.notify_all();
    }
    // The engine goes after the held block returns, on the other thread, so the test has to wait
    // for it.
    ASSERT_TRUE(WaitUntil([&] { return Destroyed() == 1; }));
    EXPECT_FALSE(HasEntry(700));
    // The pool drains the second run without an entry: the pending block is not decoded.
    Feed(701, 9);
    // Stream 702 is the marker: the pool has one thread, so once its block is decoded the earlier
    // ones have had their turn. Tag 2 of stream 700 and tag 9 of the unopened 701 must be missing
    // from the list.
    dec.OpenEngine(702, 0x102);
    Feed(702, 3);
    ASSERT_TRUE(WaitUntil([&] { return Decoded() == 2; }));
    std::lock_guard<std::mutex> guard(s.m);
    EXPECT_EQ(s.decoded, (std::vector<std::pair<unsigned int, int>>{{700, 1}, {702, 3}}));
}

TEST_F(DecodeProcTest, BlocksOutsideTheOpeningsAreDiscarded)
{
    Feed(800, 1); // before the open
    dec.OpenEngine(800, 0x102);
    Feed(800, 2);
    Feed(800, 3);
    // Both blocks must be through before the close, since a close drops what is still pending.
    ASSERT_TRUE(WaitUntil([&] { return Decoded() == 2; }));
    dec.CloseEngine(800);
    Feed(800, 4); // after the last close
    // Stream 801 shows that block 4 was dropped and is not just late: it was fed before block 5,
    // and the single thread would have reached it first.
    dec.OpenEngine(801, 0x102);
    Feed(801, 5);
    ASSERT_TRUE(WaitUntil([&] { return Decoded() == 3; }));
    std::lock_guard<std::mutex> guard(s.m);
    EXPECT_EQ(s.decoded, (std::vector<std::pair<unsigned int, int>>{{800, 2}, {800, 3}, {801, 5}}));
}

TEST_F(DecodeProcTest, ArrivalOrderAcrossStreamsAndRestart)
{
    dec.OpenEngine(900, 0x102);
    dec.OpenEngine(901, 0x102);
    std::vector<std::pair<unsigned int, int>> expected;
    for (int i = 0; i < 50; ++i) {
        // Every third block goes to stream 901: tags 0, 3, 6 and so on to 48, 17 in all, and the
        // other 33 to stream 900. The whole list is compared, so order is checked between the
        // streams as well as within each.
        const unsigned int stream = (i % 3 == 0) ? 901 : 900;
        Feed(stream, i);
        expected.emplace_back(stream, i);
    }
    ASSERT_TRUE(WaitUntil([&] { return Decoded() == expected.size(); }));
    {
        std::lock_guard<std::mutex> guard(s.m);
        EXPECT_EQ(s.decoded, expected);
    }

    // While stopped a block leaves nothing behind; started again, the decoder decodes.
    dec.Stop();
    Feed(900, 100);
    CDecodeProc::_stream_decode_info info;
    // The entry of stream 900 survives the stop, which is why tag 101 is decoded later without
    // another open. A kept tag 100 would appear before it.
    ASSERT_TRUE(dec.GetChannelDecodeInfo(900, info));
    EXPECT_TRUE(info.pending->empty());
    ASSERT_TRUE(dec.Start());
    Feed(900, 101);
    expected.emplace_back(900, 101);
    ASSERT_TRUE(WaitUntil([&] { return Decoded() == expected.size(); }));
    std::lock_guard<std::mutex> guard(s.m);
    EXPECT_EQ(s.decoded, expected);
}

// The engine of the system's own devices plays audio blocks through one audio-only port.
TEST_F(DecodeProcTest, OwnDeviceEnginePlaysAudioOnOnePort)
{
    CBEXDecodeEngine engine;
    CDecodeFrameData* out = nullptr;
    struct Case
    {
        const char* name;
        std::vector<char> bytes;
        int result;
    };
    std::vector<char> shortPacket = Packet(1, 0);
    // One byte less than the 56 bytes of the two headers.
    shortPacket.resize(55);
    // The refused blocks come first, so the call list below also shows that they create no port
    // and pass on no data.
    const std::vector<Case> cases = {
        {"video frame", Packet(0, 0), 1},
        {"shorter than the frame header", shortPacket, 1},
        {"first audio block", Packet(1, 1), 0},
        {"second audio block", Packet(1, 2), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFrameData block(c.bytes.data(), int(c.bytes.size()), 1);
        EXPECT_EQ(engine.StreamDecode(&block, out), c.result);
    }
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(zorvan_fake::Names(),
              (std::vector<std::string>{"ZORVAN_CreatePort", "ZORVAN_SetStreamOpenMode", "ZORVAN_OpenStream",
                                        "ZORVAN_PlaySound", "ZORVAN_InputData", "ZORVAN_InputData"}));
    const auto mode = zorvan_fake::CallsOf("ZORVAN_SetStreamOpenMode");
    ASSERT_EQ(mode.size(), 1u);
    EXPECT_EQ(mode[0].args[1], 3);
    const auto input = zorvan_fake::CallsOf("ZORVAN_InputData");
    // The port is given the packet whole, headers included: the 76 bytes of the second audio
    // block.
    EXPECT_EQ(input[1].data, std::vector<uint8_t>(cases[3].bytes.begin(), cases[3].bytes.end()));
}

TEST_F(DecodeProcTest, OwnDeviceEngineRetriesAPortThatFailed)
{
    CBEXDecodeEngine engine;
    CDecodeFrameData* out = nullptr;
    auto p = Packet(1, 1);
    CFrameData block(p.data(), int(p.size()), 1);
    zorvan_fake::FailCreatePort(true);
    // A failed creation must not be remembered: the next block asks for a port again, which makes
    // two creations. The block that met the failure is not passed on later, so there is one input.
    EXPECT_EQ(engine.StreamDecode(&block, out), 1);
    zorvan_fake::FailCreatePort(false);
    EXPECT_EQ(engine.StreamDecode(&block, out), 0);
    EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_CreatePort").size(), 2u);
    EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_InputData").size(), 1u);
}

TEST(DecodeFactoryTest, EngineFollowsTheNodeType)
{
    TANDREL_Initial(0x1201);
    struct Case
    {
        unsigned int node;
        unsigned short type;
        bool engine;
    };
    const std::vector<Case> cases = {
        {0x3001, 0x102, true}, {0x3002, 0x103, true}, {0x3003, 0x104, true},
        {0x3004, 0x105, false}, {0x3005, 0x106, false},
    };
    std::vector<CONFIGPACK_STRUCT::_ncfg_device_info> devices;
    for (const Case& c : cases) {
        CONFIGPACK_STRUCT::_ncfg_device_info d;
        // Zeroes the fields that the test does not set.
        std::memset(&d, 0, sizeof(d));
        d.nodeID = c.node;
        d.nodeType = c.type;
        std::strcpy(d.name, "dev");
        devices.push_back(d);
    }
    CConfigPack nodes;
    const unsigned long item = 513; // devices
    const unsigned int dest = 0;
    nodes.AddListItemInfo(devices, item, CONFIGPACK_STRUCT::OPERATOR_ADD, dest);
    TANDREL_UpdateNodeInfo(&nodes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CDecodeEngineBase* engine = CDecodeFactory_Soft::CreateEngineForNode(c.node);
        EXPECT_EQ(engine != nullptr, c.engine);
        // The cast is tried for a non-null engine; for the last two types null is the expected
        // result and passes.
        EXPECT_TRUE(!engine || dynamic_cast<CBEXDecodeEngine*>(engine));
        delete engine;
    }
    EXPECT_EQ(CDecodeFactory_Soft::CreateEngineForNode(0x3999), nullptr) << "no node";
    CDecodeFactory_Soft factory;
    EXPECT_EQ(factory.CreateDecodeEngine(4711, 0x102), nullptr) << "no task";
    EXPECT_EQ(factory.CreateDecodeEngine(nullptr, 0), nullptr);

    // The stream's node comes from the resolver that the stream control sets; the type passed
    // in is not used.
    const CDecodeFactory_Soft::TaskNodeResolver live = CDecodeFactory_Soft::SetTaskNodeResolver(
        [](unsigned int stream, unsigned int& node) {
            // Maps 4711 to a node of type 0x102, which has an engine, and 4712 to one of type
            // 0x105, which has none. Any other stream gives node 0 and false.
            node = stream == 4711 ? 0x3001 : stream == 4712 ? 0x3004 : 0;
            return node != 0;
        });
    // The type passed in contradicts the node's on purpose: 0x105 alone would give no engine, but
    // node 0x3001 has type 0x102. The call for 4712 turns this round.
    std::unique_ptr<CDecodeEngineBase> own(factory.CreateDecodeEngine(4711, 0x105));
    EXPECT_TRUE(dynamic_cast<CBEXDecodeEngine*>(own.get())) << "the node's own type";
    EXPECT_EQ(factory.CreateDecodeEngine(4712, 0x102), nullptr) << "another maker's device";
    EXPECT_EQ(factory.CreateDecodeEngine(4713, 0x102), nullptr) << "no task";
    CDecodeFactory_Soft::SetTaskNodeResolver(nullptr);
    EXPECT_EQ(factory.CreateDecodeEngine(4711, 0x102), nullptr) << "none set";
    // The resolver is static and outlives this test, so the one found at the start is put back.
    CDecodeFactory_Soft::SetTaskNodeResolver(live);
    TANDREL_Quit();
}

} // namespace
