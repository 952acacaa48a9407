// The pictures the simulated device streams over its socket, decoded: each channel shows its own
// name, live and recorded.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/brasko/WireCodec.h"
#include "tests/tools/devsim/WireClient.h"
#include "tools/clippack/ClipPacketiser.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimStream.h"

namespace w = brasko_wire;

namespace {

constexpr uint32_t kDeviceNode = 900;
constexpr uint32_t kChannel1 = 901;  // channel number 0, "CH1"
constexpr uint32_t kChannel2 = 902;  // channel number 1, "CH2"
constexpr uint64_t kStart = 1700000000;

// Brightness plane of a decoded picture, with rows of exactly width bytes and no gaps. It stays
// empty when decoding fails, so callers check luma before they use At, which does no range check.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> luma;
    uint8_t At(int x, int y) const { return luma[size_t(y) * size_t(width) + size_t(x)]; }
};

// The picture of one H.264 access unit (a key frame with its parameter sets).
Picture Decode(const std::vector<uint8_t>& accessUnit) {
    Picture out;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* ctx = codec ? avcodec_alloc_context3(codec) : nullptr;
    // A missing decoder and a failed open both end here with an empty picture.
    // avcodec_free_context accepts a null context, so one call serves both cases.
    if (!ctx || avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return out;
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::vector<uint8_t> data(accessUnit);
    // FFmpeg may read past the end of the data, so zeroed padding must follow it. The packet size
    // below leaves the padding out.
    data.resize(data.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    // The packet only borrows this buffer, so the vector has to outlive the decoding and is not
    // freed with the packet.
    packet->data = data.data();
    packet->size = int(accessUnit.size());
    // The null packet tells the decoder that the input has ended. Without it, a decoder that holds
    // frames back for reordering could ask for more data instead of giving out the single picture.
    if (avcodec_send_packet(ctx, packet) >= 0 && avcodec_send_packet(ctx, nullptr) >= 0 &&
        avcodec_receive_frame(ctx, frame) >= 0) {
        out.width = frame->width;
        out.height = frame->height;
        out.luma.resize(size_t(out.width) * size_t(out.height));
        // Copied row by row because linesize can be larger than the width; one copy of the whole
        // plane would take the row padding along and shear the picture.
        for (int y = 0; y < out.height; ++y)
            std::memcpy(&out.luma[size_t(y) * size_t(out.width)], frame->data[0] + y * frame->linesize[0],
                        size_t(out.width));
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    return out;
}

// The video payload of a media packet: after the stream and frame headers and the extra data.
std::vector<uint8_t> VideoPayload(const std::vector<uint8_t>& packet) {
    // Both headers take 56 bytes. Byte 33 gives the length of the extra data and bytes 36 to 39
    // that of the payload. With 4 extra bytes the payload starts at 60. A packet shorter than its
    // lengths claim gives an empty result.
    if (packet.size() < 56) return {};
    const size_t at = 56 + packet[33];
    const size_t length = w::GetU32(packet.data() + 36);
    if (at + length > packet.size()) return {};
    return {packet.begin() + long(at), packet.begin() + long(at + length)};
}

// Shares of the pixels that differ clearly (by more than a quarter of the range), inside the middle
// of the picture where the name is drawn and outside a wider margin around it.
struct Difference {
    double middle = 0;
    double outside = 0;
};

// Pictures of different sizes, or an empty first one, count as wholly different, so a check for a
// small difference outside the middle fails on them instead of passing by accident.
Difference Compare(const Picture& a, const Picture& b) {
    Difference d;
    if (a.width != b.width || a.height != b.height || a.luma.empty()) return {1, 1};
    size_t middle = 0, middleDiffer = 0, outside = 0, outsideDiffer = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const bool differ = std::abs(int(a.At(x, y)) - int(b.At(x, y))) > 64;
            const double fx = double(x) / a.width, fy = double(y) / a.height;
            // In a picture 320 pixels wide the middle takes columns 113 to 207, and the outside
            // takes those below 48 and above 272, with similar bands for the rows. Pixels between
            // the two regions count for neither, so the edge of a name cannot disturb the outside
            // share.
            if (fx > 0.35 && fx < 0.65 && fy > 0.42 && fy < 0.58) {
                ++middle;
                middleDiffer += differ;
            } else if (fx < 0.15 || fx > 0.85 || fy < 0.25 || fy > 0.75) {
                ++outside;
                outsideDiffer += differ;
            }
        }
    }
    d.middle = double(middleDiffer) / double(middle);
    d.outside = double(outsideDiffer) / double(outside);
    return d;
}

// The first picture of the device's plain clip (no name drawn in).
Picture PlainPicture(const std::string& path) {
    // With the sound left out, the first packet is a video packet. It has to be a key frame, since
    // Decode gets nothing else to build the picture from.
    clippack::ClipOptions o;
    o.audio = false;
    const auto packets = clippack::ReadAll(path, o);
    return packets.empty() ? Picture() : Decode(VideoPayload(packets[0].bytes));
}

// Payload of a live open request: the channel's node ID in bytes 0 to 3, the stream type in byte
// 4, the channel number in byte 5 and zeros after that.
std::vector<uint8_t> LiveOpen(uint32_t channel, uint8_t streamType, uint8_t number) {
    std::vector<uint8_t> p(8, 0);
    w::PutU32(p.data(), channel);
    p[4] = streamType;
    p[5] = number;
    return p;
}

// A playback of the first 2 s from kStart, one entry per channel node with its channel number.
std::vector<uint8_t> PlayOpen(const std::vector<std::pair<uint32_t, uint8_t>>& entries) {
    // A head of 20 bytes is followed by 8 bytes for each channel. Two channels make 36 bytes, with
    // the second entry at 28. Byte 16 holds the number of entries and has to agree with the size.
    std::vector<uint8_t> p(20 + 8 * entries.size(), 0);
    w::PutU64(p.data(), kStart);
    w::PutU64(p.data() + 8, kStart + 2);
    p[16] = uint8_t(entries.size());
    for (size_t k = 0; k < entries.size(); ++k) {
        w::PutU32(p.data() + 20 + 8 * k, entries[k].first);
        p[24 + 8 * k] = 7;
        p[25 + 8 * k] = entries[k].second;
        p[26 + 8 * k] = 1;
    }
    return p;
}

struct Open {
    uint32_t command;
    std::vector<uint8_t> payload;
};

// One way of asking for pictures: the requests to send, the command under which the media comes
// back, and the clip that shows the same picture without names.
struct Case {
    const char* what;
    std::vector<Open> opens;
    uint32_t dataCommand;
    const char* plainClip;
    bool followRecordings;
};

}  // namespace

TEST(DevsimChannelPicture, EachChannelShowsItsNameLiveAndRecorded) {
    const std::string clips = DEVSIM_TEST_CLIP_DIR;
    const Case cases[] = {
        {"live main stream",
         {{0x501, LiveOpen(kChannel1, 1, 0)}, {0x501, LiveOpen(kChannel2, 1, 1)}},
         0x10001, "devsim_main.h264", false},
        {"live sub stream",
         {{0x501, LiveOpen(kChannel1, 2, 0)}, {0x501, LiveOpen(kChannel2, 2, 1)}},
         0x10001, "devsim_sub.h264", false},
        {"one playback of both channels",
         {{0x803, PlayOpen({{kChannel1, 0}, {kChannel2, 1}})}},
         0x20001, "devsim_main.h264", false},
        {"a playback of each channel along its recordings",
         {{0x803, PlayOpen({{kChannel1, 0}})}, {0x803, PlayOpen({{kChannel2, 1}})}},
         0x20001, "devsim_main.h264", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        devsim::DeviceConfig config;
        config.accounts = {{"admin", "secret"}};
        config.channels = 2;
        devsim::Device dev(config);
        // The options are read, changed and set back, so those not touched here keep their
        // defaults.
        devsim::StreamOptions o = dev.Streams().Options();
        o.followRecordings = c.followRecordings;
        dev.Streams().SetOptions(o);
        // Every channel gets one recording from a minute before to a minute after kStart, which
        // covers the 2 seconds that PlayOpen asks for.
        dev.Streams().SetRecordingSource([](uint32_t, uint8_t, uint8_t, uint64_t, uint64_t) {
            return std::vector<devsim::RecordSpan>{{kStart - 60, kStart + 60}};
        });
        ASSERT_TRUE(dev.Start());
        devsim_testing::Client client(dev.Port());
        ASSERT_TRUE(client.connected());
        w::FrameHeader h;
        std::vector<uint8_t> payload;
        devsim_testing::LogIn(client, "admin", "secret", h, payload);
        ASSERT_EQ(h.status, 0u);
        uint32_t sequence = 10;
        for (const Open& open : c.opens) client.Send(w::kRequest, open.command, sequence++, kDeviceNode, open.payload);

        // The first key frame under each channel.
        std::map<uint32_t, Picture> pictures;
        while (pictures.size() < 2 && client.Read(h, payload, 5000)) {
            // Skips other commands, payloads too short for a stream header and packets without the
            // key frame flag, as a later frame cannot be decoded by itself.
            if (h.command != c.dataCommand || payload.size() < 32 || payload[7] == 0) continue;
            const uint32_t channel = w::GetU32(payload.data() + 8);
            // Only the first key frame of a channel is decoded. The loop ends once two channels
            // have a picture, or when Read gives up.
            if (!pictures.count(channel)) pictures[channel] = Decode(VideoPayload(payload));
        }
        ASSERT_EQ(pictures.size(), 2u);
        // If the packets carried other node IDs, this lookup would add an empty picture, which the
        // luma checks below catch. Adding to a map leaves earlier references valid.
        const Picture& one = pictures[kChannel1];
        const Picture& two = pictures[kChannel2];
        ASSERT_FALSE(one.luma.empty());
        ASSERT_FALSE(two.luma.empty());

        const Difference between = Compare(one, two);
        // The two names share most of their letters, so only a small part of the middle differs; 3
        // percent is enough here, while a name against the plain clip must change more than 20
        // percent.
        EXPECT_GT(between.middle, 0.03) << "the names differ";
        EXPECT_LT(between.outside, 0.002) << "the same picture around the names";
        const Picture plain = PlainPicture(clips + "/" + c.plainClip);
        for (const Picture* p : {&one, &two}) {
            const Difference named = Compare(*p, plain);
            EXPECT_GT(named.middle, 0.2) << "a name is drawn in the middle";
            EXPECT_LT(named.outside, 0.002);
        }
    }
}
