// Decoded pictures against libavcodec's own decode of the same packets, and damaged streams: no
// corrupt picture is presented and the picture comes back at the next key frame.
#include <gtest/gtest.h>

#include <map>
#include <random>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
}

#include "tests/platform/zorvan/ZorvanTestUtil.h"

using namespace zt;

namespace {

// The clean decode of a clip, packed as I420, by send index.
std::map<uint32_t, std::vector<uint8_t>> Reference(const std::vector<clippack::Packet>& packets)
{
    std::map<uint32_t, std::vector<uint8_t>> out;
    const bool hevc = packets.front().fields.encoding == clippack::kVideoH265;
    const AVCodec* codec = avcodec_find_decoder(hevc ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->thread_count = 1;
    ctx->flags |= AV_CODEC_FLAG_LOW_DELAY;
    EXPECT_EQ(avcodec_open2(ctx, codec, nullptr), 0);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* f = av_frame_alloc();
    for (const clippack::Packet& p : packets) {
        std::vector<uint8_t> payload(p.bytes.begin() + 56 + p.bytes[33], p.bytes.end());
        payload.resize(payload.size() + AV_INPUT_BUFFER_PADDING_SIZE);
        pkt->data = payload.data();
        pkt->size = int(payload.size() - AV_INPUT_BUFFER_PADDING_SIZE);
        pkt->pts = p.fields.sendIndex;
        if (avcodec_send_packet(ctx, pkt) < 0)
            continue;
        while (avcodec_receive_frame(ctx, f) >= 0) {
            EXPECT_EQ(f->format, AV_PIX_FMT_YUV420P);
            const int w = f->width, h = f->height, cw = (w + 1) / 2, ch = (h + 1) / 2;
            std::vector<uint8_t> pic(size_t(w * h + 2 * cw * ch));
            av_image_copy_plane(pic.data(), w, f->data[0], f->linesize[0], w, h);
            av_image_copy_plane(pic.data() + w * h, cw, f->data[1], f->linesize[1], cw, ch);
            av_image_copy_plane(pic.data() + w * h + cw * ch, cw, f->data[2], f->linesize[2], cw, ch);
            out[uint32_t(f->pts)] = std::move(pic);
            av_frame_unref(f);
        }
    }
    av_frame_free(&f);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    return out;
}

class ZorvanDamageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::NoDevice);
        ASSERT_TRUE(ZORVAN_Initial());
        ASSERT_TRUE(ZORVAN_CreatePort(port));
        ZORVAN_SetStreamOpenMode(port, ZORVAN_MODE_LIVE);
        log.keepData = true;
        ZORVAN_SetDisplayCBFun(port, &FrameLog::Callback, &log);
        ASSERT_TRUE(ZORVAN_OpenStream(port, 0));
    }
    void TearDown() override { ZORVAN_Quit(); }

    // Feeds the packets and waits for the picture of the last one (an undamaged packet).
    void FeedAndSettle(const std::vector<clippack::Packet>& packets)
    {
        FeedAll(port, packets);
        const uint32_t last = packets.back().fields.sendIndex;
        ASSERT_TRUE(WaitFor([&] {
            const auto v = log.Video();
            return !v.empty() && v.back().index == last;
        }));
    }

    int port = 0;
    FrameLog log;
};

std::vector<clippack::Packet> Rebuilt(const clippack::Packet& p, std::vector<uint8_t> payload)
{
    clippack::Packet out = p;
    out.bytes = clippack::BuildPacket(p.fields, payload.data(), payload.size());
    return {out};
}

} // namespace

class ZorvanDecodeTest : public ZorvanDamageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ZorvanDecodeTest, PicturesEqualLibavcodecsOwnDecode)
{
    const auto packets = VideoOnly(GetParam());
    const auto reference = Reference(packets);
    ASSERT_EQ(reference.size(), packets.size());
    FeedAndSettle(packets);
    const auto frames = log.Video();
    ASSERT_EQ(frames.size(), packets.size());
    for (const Frame& f : frames) {
        ASSERT_EQ(reference.count(f.index), 1u) << f.index;
        EXPECT_TRUE(f.data == reference.at(f.index)) << "frame " << f.index;
    }
}

// CIF H.264, H.265, and a size change 176 x 144 -> 352 x 288 within one H.264 stream.
INSTANTIATE_TEST_SUITE_P(Clips, ZorvanDecodeTest,
                         ::testing::Values("h264_cif.mkv", "h265_1s.mkv", "h264_resize.mkv"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             const std::string n = info.param;
                             return n.substr(0, n.find('.'));
                         });

// Eight key-frame groups of 25 frames; some P-frames get random bytes, one key frame is cut short.
// Every picture presented equals the clean decode of its packet, and the picture comes back at
// the key frame after each damage.
TEST_F(ZorvanDamageTest, CorruptPFramesAndATruncatedKeyFrameShowNoBrokenPicture)
{
    std::vector<clippack::Packet> clean;
    for (uint32_t first : {1u, 51u, 101u, 151u}) {
        const auto more = VideoOnly("h264_small.mkv", first);
        clean.insert(clean.end(), more.begin(), more.end());
    }
    ASSERT_EQ(clean.size(), 200u);
    const auto reference = Reference(clean);
    std::mt19937 random(20261216);
    std::vector<clippack::Packet> fed;
    std::vector<size_t> damagedAt(8, 25); // first damaged position within each group, 25 for none
    for (size_t g = 0; g < 8; ++g) {
        for (size_t j = 0; j < 25; ++j) {
            const clippack::Packet& p = clean[g * 25 + j];
            ASSERT_EQ(p.fields.keyFrame, j == 0);
            std::vector<uint8_t> payload(p.bytes.begin() + 56 + p.bytes[33], p.bytes.end());
            if (g == 3 && j == 0) {
                payload.resize(payload.size() / 2); // the key frame cut short
                damagedAt[g] = 0;
            } else if (g % 2 == 0 && j == 5 + g) {
                // Random bytes over the middle of the slice data.
                const size_t from = payload.size() / 3, n = std::max<size_t>(8, payload.size() / 3);
                for (size_t k = from; k < from + n && k < payload.size(); ++k)
                    payload[k] = uint8_t(random());
                damagedAt[g] = j;
            }
            const auto rebuilt = damagedAt[g] == j ? Rebuilt(p, payload) : std::vector<clippack::Packet>{p};
            fed.insert(fed.end(), rebuilt.begin(), rebuilt.end());
        }
    }
    FeedAndSettle(fed);
    std::map<uint32_t, const Frame*> shown;
    const auto frames = log.Video();
    for (const Frame& f : frames) {
        shown[f.index] = &f;
        ASSERT_EQ(reference.count(f.index), 1u);
        EXPECT_TRUE(f.data == reference.at(f.index)) << "a broken picture was presented: " << f.index;
    }
    for (size_t g = 0; g < 8; ++g)
        for (size_t j = 0; j < damagedAt[g]; ++j)
            EXPECT_EQ(shown.count(clean[g * 25 + j].fields.sendIndex), 1u)
                << "group " << g << " frame " << j << " before the damage, or after recovery";
    EXPECT_EQ(shown.count(clean[75].fields.sendIndex), 0u) << "the truncated key frame";
    EXPECT_GT(Counters(port).decodeErrors, 0u);
}
