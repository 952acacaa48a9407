#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <thread>
#include <vector>

#include "layer3_abstract/FrameData.h"

namespace {

struct PacketFields {
    int len;
    bool magic;
    uint8_t streamType;
    uint8_t key;
    uint32_t channel;
    uint8_t exLen;
    uint32_t payloadLen;
};

std::vector<unsigned char> MakePacket(const PacketFields& p)
{
    std::vector<unsigned char> bytes(size_t(p.len), 0xEE);
    auto put = [&](int offset, const void* v, int n) {
        if (offset + n <= p.len)
            std::memcpy(bytes.data() + offset, v, size_t(n));
    };
    const uint32_t magic = p.magic ? VEYRA_DEFINE::STREAM_HEADER_MAGIC : 0x12345678u;
    put(0, &magic, 4);
    put(6, &p.streamType, 1);
    put(7, &p.key, 1);
    put(8, &p.channel, 4);
    put(33, &p.exLen, 1);
    put(36, &p.payloadLen, 4);
    return bytes;
}

// Detects the deletion of an owning frame.
class CountedFrame : public CFrameData
{
public:
    CountedFrame(const void* data, int len, signed char copy, int* deleted)
        : CFrameData(data, len, copy), m_deleted(deleted) {}
    ~CountedFrame() override { ++*m_deleted; }

private:
    int* m_deleted;
};

} // namespace

TEST(FrameData, HeaderGettersStayInsideThePacket)
{
    struct Case {
        const char* what;
        PacketFields fields;
        unsigned char type;
        unsigned int channel;
        bool key;
        int exLen;
        int exOffset;   // -1: null
        int dataLen;
        int dataOffset; // -1: null
    };
    const Case cases[] = {
        {"shorter than the stream header", {31, true, 2, 1, 7, 0, 0}, 0, 0, false, 0, -1, 0, -1},
        {"40 bytes of stream type 2", {40, true, 2, 1, 7, 0, 0}, 2, 7, true, 0, -1, 0, -1},
        {"no magic", {80, false, 2, 1, 7, 0, 8}, 0, 0, false, 0, 56, 8, 56},
        {"type 11 carries its payload from 32", {100, true, 11, 0, 9, 5, 3}, 11, 9, false, 0, -1, 68, 32},
        {"type 12 with no payload", {32, true, 12, 0, 9, 0, 0}, 12, 9, false, 0, -1, 0, -1},
        {"extra data of 12", {88, true, 1, 1, 3, 12, 20}, 1, 3, true, 12, 56, 20, 68},
        {"payload length beyond the packet", {100, true, 1, 0, 3, 0, 1000}, 1, 3, false, 0, 56, 44, 56},
        {"payload length near 2^32", {100, true, 1, 0, 3, 4, 0xFFFFFFF0u}, 1, 3, false, 4, 56, 40, 60},
        {"extra length beyond the packet", {70, true, 1, 0, 3, 200, 4}, 1, 3, false, 14, 56, 0, -1},
        {"frame header and nothing else", {56, true, 1, 0, 3, 12, 5}, 1, 3, false, 0, -1, 0, -1},
        {"audio packet of the encoder", {68 + 64, true, 8, 1, 0x501, 12, 64}, 8, 0x501, true, 12, 56, 64, 68},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An exact-size heap copy, so that any read past the end shows under a sanitizer.
        const auto bytes = MakePacket(c.fields);
        CFrameData frame(bytes.data(), int(bytes.size()), 1);
        const unsigned char* base = frame.GetFrameData();
        EXPECT_EQ(frame.GetStreamType(), c.type);
        EXPECT_EQ(frame.GetChannelID(), c.channel);
        EXPECT_EQ(frame.IsKeyframe(), c.key);
        VEYRA_DEFINE::_frame_header_info header{};
        EXPECT_EQ(frame.GetHeaderInfoOfFrame(header), c.fields.len >= 56); // whatever the stream type
        EXPECT_EQ(frame.GetHeaderInfoOfFrame(), c.fields.len >= 56 ? base + 32 : nullptr);
        EXPECT_EQ(frame.GetExDataLen(), c.exLen);
        EXPECT_EQ(frame.GetExData(), c.exOffset < 0 ? nullptr : base + c.exOffset);
        EXPECT_EQ(frame.GetDataLen(), c.dataLen);
        EXPECT_EQ(frame.GetData(), c.dataOffset < 0 ? nullptr : base + c.dataOffset);
        if (frame.GetData()) {
            EXPECT_LE(frame.GetData() + frame.GetDataLen(), base + c.fields.len);
        }
    }
}

TEST(FrameData, HeaderCopies)
{
    auto bytes = MakePacket({60, true, 3, 1, 0x77, 2, 2});
    CFrameData frame(bytes.data(), int(bytes.size()), 0);
    VEYRA_DEFINE::_stream_header_info stream{};
    ASSERT_TRUE(frame.GetStreamInfoOfFrame(stream));
    EXPECT_EQ(stream.channelID, 0x77u);
    EXPECT_EQ(stream.streamType, 3);
    EXPECT_EQ(frame.GetStreamInfoOfFrame(), bytes.data());
    VEYRA_DEFINE::_frame_header_info header{};
    ASSERT_TRUE(frame.GetHeaderInfoOfFrame(header));
    EXPECT_EQ(header.exDataLen, 2);
    EXPECT_EQ(header.dataLen, 2u);

    auto shortBytes = MakePacket({31, true, 3, 1, 0x77, 0, 0});
    CFrameData shortFrame(shortBytes.data(), int(shortBytes.size()), 0);
    EXPECT_FALSE(shortFrame.GetStreamInfoOfFrame(stream));
    EXPECT_EQ(shortFrame.GetStreamInfoOfFrame(), nullptr);
}

TEST(FrameData, WritersNeedOnlyTheStreamHeader)
{
    auto bytes = MakePacket({40, false, 2, 0, 0, 0, 0});
    CFrameData frame(bytes.data(), int(bytes.size()), 0);
    EXPECT_TRUE(frame.SetSendIndex(0xA1B2C3D4u));
    uint32_t index;
    std::memcpy(&index, bytes.data() + 24, 4);
    EXPECT_EQ(index, 0xA1B2C3D4u);
    frame.SetStreamType(9);
    EXPECT_EQ(bytes[6], 9);
    EXPECT_EQ(frame.GetStreamType(), 0); // still no magic

    auto shortBytes = MakePacket({31, true, 2, 0, 0, 0, 0});
    const auto before = shortBytes;
    CFrameData shortFrame(shortBytes.data(), int(shortBytes.size()), 0);
    EXPECT_FALSE(shortFrame.SetSendIndex(1));
    shortFrame.SetStreamType(9);
    EXPECT_EQ(shortBytes, before);
}

TEST(FrameData, OwningFrameDeletesItselfAtTheLastDec)
{
    const auto bytes = MakePacket({64, true, 1, 1, 5, 0, 8});
    int deleted = 0;
    auto* frame = new CountedFrame(bytes.data(), int(bytes.size()), 1, &deleted);
    EXPECT_NE(frame->GetFrameData(), bytes.data());
    EXPECT_EQ(std::memcmp(frame->GetFrameData(), bytes.data(), bytes.size()), 0);
    EXPECT_EQ(frame->Add(), 1u);
    EXPECT_EQ(frame->Add(), 2u);
    EXPECT_EQ(frame->Dec(), 1u);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(frame->Dec(), 0u);
    EXPECT_EQ(deleted, 1);
}

TEST(FrameData, WrappingFrameIsNeverDeletedByDec)
{
    auto bytes = MakePacket({64, true, 1, 1, 5, 0, 8});
    int deleted = 0;
    {
        CountedFrame frame(bytes.data(), int(bytes.size()), 0, &deleted);
        EXPECT_EQ(frame.GetFrameData(), bytes.data());
        EXPECT_EQ(frame.Add(), 1u);
        EXPECT_EQ(frame.Dec(), 0u);
        EXPECT_EQ(frame.Dec(), UINT_MAX); // a Dec without an Add wraps the count
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 1);
}

TEST(FrameData, ReferencesFromSeveralThreadsDeleteOnce)
{
    const auto bytes = MakePacket({64, true, 1, 1, 5, 0, 8});
    int deleted = 0;
    auto* frame = new CountedFrame(bytes.data(), int(bytes.size()), 1, &deleted);
    frame->Add();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([frame] {
            for (int i = 0; i < 20000; ++i) {
                frame->Add();
                EXPECT_EQ(frame->GetChannelID(), 5u);
                frame->Dec();
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(frame->Dec(), 0u);
    EXPECT_EQ(deleted, 1);
}

// Two holders on two threads let go of each frame at once: whichever is last deletes it, and the
// other reads nothing of it after its own release (ThreadSanitizer reports such a read).
TEST(FrameData, TwoHoldersReleasingAtOnceDeleteEachFrameOnce)
{
    const auto bytes = MakePacket({64, true, 1, 1, 5, 0, 8});
    constexpr int kFrames = 20000;
    std::vector<int> deleted(kFrames, 0);
    std::vector<CountedFrame*> frames;
    for (int i = 0; i < kFrames; ++i) {
        frames.push_back(new CountedFrame(bytes.data(), int(bytes.size()), 1, &deleted[i]));
        frames.back()->Add();
        frames.back()->Add();
    }
    auto release = [&] {
        for (CountedFrame* f : frames)
            f->Dec();
    };
    std::thread other(release);
    release();
    other.join();
    EXPECT_EQ(std::count(deleted.begin(), deleted.end(), 1), kFrames);
}

TEST(FrameData, NegativeOrMissingLengthCountsAsEmpty)
{
    const auto bytes = MakePacket({64, true, 1, 1, 5, 0, 8});
    CFrameData negative(bytes.data(), -5, 0);
    EXPECT_EQ(negative.GetFrameDataLen(), 0);
    EXPECT_EQ(negative.GetStreamType(), 0);
    EXPECT_EQ(negative.GetData(), nullptr);
    CFrameData copied(bytes.data(), -5, 1);
    EXPECT_EQ(copied.GetFrameDataLen(), 0);
    CFrameData null(nullptr, 64, 0);
    EXPECT_EQ(null.GetFrameDataLen(), 0);
    EXPECT_EQ(null.GetChannelID(), 0u);
}

TEST(BufferData, HoldsOrWrapsTheReply)
{
    const char reply[] = "reply bytes";
    int len = int(sizeof(reply));
    auto* owned = new CBufferData(reply, len, 1);
    EXPECT_NE(owned->GetBufferData(), reinterpret_cast<const unsigned char*>(reply));
    EXPECT_EQ(owned->GetBufferDataLen(), len);
    EXPECT_EQ(std::memcmp(owned->GetBufferData(), reply, size_t(len)), 0);
    EXPECT_EQ(owned->Add(), 1u);
    EXPECT_EQ(owned->Dec(), 0u); // deleted here; a leak shows under the sanitizer

    CBufferData wrapped(reply, len, 0);
    EXPECT_EQ(wrapped.GetBufferData(), reinterpret_cast<const unsigned char*>(reply));
    EXPECT_EQ(wrapped.Dec(), UINT_MAX);
}
