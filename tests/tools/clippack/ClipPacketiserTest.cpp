/*
 * Checks the packets that a clip file is cut into: a 32-byte stream header, a 24-byte frame
 * header, the extra data and then the payload. One test builds a packet from known fields and
 * reads each part back at its fixed offset. The parameterised test opens real clips, walks them to
 * the end with Next, compares each packet with the expected encodings, indexes and times, and then
 * rewinds. The helpers at the top copy headers out of the raw bytes, so the tests depend on the
 * same layout as the receiving side.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "layer3_abstract/VeyraDefine.h"
#include "tools/clippack/ClipPacketiser.h"

using namespace clippack;

namespace {

std::string Clip(const char* name)
{
    return std::string(KORVEL_CLIP_DIR) + "/" + name;
}

// Copies the header out instead of casting the pointer, so the alignment of the bytes does not
// matter. The packet must hold at least the size of the struct; nothing here checks it.
VEYRA_DEFINE::_stream_header_info StreamHeader(const std::vector<uint8_t>& p)
{
    VEYRA_DEFINE::_stream_header_info h;
    std::memcpy(&h, p.data(), sizeof h);
    return h;
}

VEYRA_DEFINE::_frame_header_info FrameHeader(const std::vector<uint8_t>& p)
{
    VEYRA_DEFINE::_frame_header_info h;
    std::memcpy(&h, p.data() + 32, sizeof h);
    return h;
}

// The extra data starts at 56 (32 + 24), and its bytes 2 and 3 hold the encoding type, low byte
// first. Bytes 0x34 0x12 there give 0x1234.
uint16_t Encoding(const std::vector<uint8_t>& p)
{
    return uint16_t(p[56 + 2] | (p[56 + 3] << 8));
}

} // namespace

TEST(ClippackTest, BuildPacketLaysOutHeadersExtraAndPayload)
{
    PacketFields f;
    f.streamType = 3;
    f.keyFrame = true;
    f.channelID = 0x01020304;
    f.sendIndex = 77;
    f.kind = kKindAudio;
    f.encoding = kAudioAlaw;
    f.time = 0x1122334455667788ull;
    f.extraLen = 12;
    const uint8_t payload[5] = {9, 8, 7, 6, 5};
    const std::vector<uint8_t> p = BuildPacket(f, payload, sizeof payload);
    ASSERT_EQ(p.size(), 32u + 24 + 12 + 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data()), 4), "SHFL");
    const auto sh = StreamHeader(p);
    EXPECT_EQ(sh.streamType, 3);
    EXPECT_EQ(sh.keyFrame, 1);
    EXPECT_EQ(sh.channelID, 0x01020304u);
    // The length counts what follows the stream header, so the 32 bytes of that header are not in
    // it: 24 + 12 + 5 = 41.
    EXPECT_EQ(sh.length, 24u + 12 + 5);
    EXPECT_EQ(sh.sendIndex, 77u);
    const auto fh = FrameHeader(p);
    EXPECT_EQ(fh.frameKind, kKindAudio);
    EXPECT_EQ(fh.exDataLen, 12);
    EXPECT_EQ(fh.dataLen, 5u);
    EXPECT_EQ(fh.time, 0x1122334455667788ull);
    EXPECT_EQ(Encoding(p), kAudioAlaw);
    // The payload starts at 68: both headers (56) and the 12 bytes of extra data asked for.
    EXPECT_EQ(std::memcmp(p.data() + 68, payload, 5), 0);

    f.extraLen = 0; // never below the 4 bytes that carry the encoding type
    EXPECT_EQ(FrameHeader(BuildPacket(f, payload, 1)).exDataLen, 4);
}

TEST(ClippackTest, MissingClipFailsWithReason)
{
    ClipPacketiser clip;
    EXPECT_FALSE(clip.Open(Clip("none.mkv")));
    EXPECT_FALSE(clip.error().empty());
    Packet p;
    EXPECT_FALSE(clip.Next(p));
}

// One clip and what opening it must report. An audio value of 0 stands for a clip without sound,
// for which no audio packet may appear.
struct ClipCase {
    const char* name;
    uint16_t video;
    uint16_t audio;
    int width;
};

class ClippackReadTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClippackReadTest, PacketsCarryKindsEncodingsIndexesAndTimes)
{
    const ClipCase c = GetParam();
    ClipOptions o;
    o.channelID = 42;
    o.streamType = 2;
    o.firstSendIndex = 100;
    ClipPacketiser clip;
    ASSERT_TRUE(clip.Open(Clip(c.name), o)) << clip.error();
    EXPECT_EQ(clip.videoEncoding(), c.video);
    EXPECT_EQ(clip.audioEncoding(), c.audio);
    EXPECT_EQ(clip.width(), c.width);

    Packet p;
    uint32_t expectIndex = 100;
    int video = 0, audio = 0, keys = 0;
    uint64_t lastVideoTime = 0;
    bool first = true;
    while (clip.Next(p)) {
        const auto sh = StreamHeader(p.bytes);
        const auto fh = FrameHeader(p.bytes);
        EXPECT_EQ(sh.sendIndex, expectIndex++);
        EXPECT_EQ(sh.channelID, 42u);
        EXPECT_EQ(sh.length + 32, p.bytes.size());
        EXPECT_EQ(size_t(fh.dataLen) + 56 + fh.exDataLen, p.bytes.size());
        if (fh.frameKind == kKindVideo) {
            EXPECT_EQ(Encoding(p.bytes), c.video);
            // The payload starts at 60 as a video packet carries the minimum of 4 extra bytes
            // after the 56 bytes of headers.
            const uint8_t* pay = p.bytes.data() + 60;
            EXPECT_TRUE(pay[0] == 0 && pay[1] == 0 && (pay[2] == 1 || (pay[2] == 0 && pay[3] == 1)))
                << "Annex B start code";
            if (first) {
                EXPECT_TRUE(sh.keyFrame) << "the clip starts with a key frame";
                // Parameter sets first: SPS (7) for H.264, VPS (32) for H.265.
                const int sc = pay[2] == 1 ? 3 : 4;
                // The NAL unit type sits in the first byte after the start code. H.265 keeps it in
                // bits 1 to 6, so 0x40 gives 32; H.264 keeps it in the low five bits, so 0x67
                // gives 7.
                const int type = c.video == kVideoH265 ? (pay[sc] >> 1) & 0x3F : pay[sc] & 0x1F;
                EXPECT_EQ(type, c.video == kVideoH265 ? 32 : 7);
                first = false;
            }
            keys += sh.keyFrame ? 1 : 0;
            EXPECT_GE(fh.time, lastVideoTime);
            lastVideoTime = fh.time;
            ++video;
        } else {
            EXPECT_EQ(fh.frameKind, kKindAudio);
            EXPECT_EQ(Encoding(p.bytes), c.audio);
            // At 8000 samples a second, 40 ms are 320 samples: one byte each in A-law and mu-law,
            // two bytes each in 16-bit PCM.
            EXPECT_EQ(fh.dataLen, c.audio == kAudioPcm ? 640u : 320u) << "40-ms blocks";
            ++audio;
        }
    }
    EXPECT_EQ(video, 50);
    EXPECT_EQ(keys, 2);
    EXPECT_EQ(audio > 0, c.audio != 0);
    // Times count in units of 100 ns, so a frame of 40 ms is 400000. Fifty frames have 49 steps
    // between the first, at the start time, and the last.
    EXPECT_EQ(lastVideoTime - o.startTime, 49u * 400000) << "25 frames per second";

    // Rewind starts the clip again and keeps counting send indexes.
    ASSERT_TRUE(clip.Rewind());
    ASSERT_TRUE(clip.Next(p));
    // The loop raised expectIndex past the last packet read, so it already holds the index that
    // the first packet after the rewind must carry.
    EXPECT_EQ(StreamHeader(p.bytes).sendIndex, expectIndex);
    EXPECT_EQ(FrameHeader(p.bytes).time, o.startTime);
}

INSTANTIATE_TEST_SUITE_P(Clips, ClippackReadTest,
                         ::testing::Values(ClipCase{"h264_alaw.mkv", kVideoH264, kAudioAlaw, 320},
                                           ClipCase{"h265_mulaw.mkv", kVideoH265, kAudioMulaw, 320},
                                           ClipCase{"h264_pcm.mkv", kVideoH264, kAudioPcm, 320},
                                           ClipCase{"h264_small.mkv", kVideoH264, 0, 176}),
                         [](const ::testing::TestParamInfo<ClipCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the part from the dot on is cut off.
                             std::string n = info.param.name;
                             return n.substr(0, n.find('.'));
                         });

TEST(ClippackTest, OptionsLeaveOutAStream)
{
    ClipOptions o;
    o.audio = false;
    for (const Packet& p : ReadAll(Clip("h264_alaw.mkv"), o))
        EXPECT_EQ(FrameHeader(p.bytes).frameKind, kKindVideo);
}
