// The simulated device's streaming, driven through a link without a socket.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/brasko/WireCodec.h"
#include "tools/clippack/ClipPacketiser.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimStream.h"

namespace w = brasko_wire;

namespace {

struct Sent {
    w::FrameHeader header;
    std::vector<uint8_t> payload;
};

// Collects what the device sends on one connection.
class FakeLink {
public:
    devsim::StreamLink Link() {
        devsim::StreamLink l;
        l.send = [this](const std::vector<uint8_t>& f) {
            Sent s;
            if (w::DecodeHeader(f.data(), f.size(), s.header) != w::Decode::kOk) return false;
            s.payload.assign(f.begin() + w::kHeaderSize, f.end());
            std::lock_guard<std::mutex> g(m);
            sent.push_back(std::move(s));
            cv.notify_all();
            return open.load();
        };
        l.alive = [this] { return open.load(); };
        return l;
    }
    // Waits until `n` frames of `command` have come (at most 5 s) and returns them.
    std::vector<Sent> Wait(uint32_t command, size_t n) {
        std::unique_lock<std::mutex> g(m);
        cv.wait_for(g, std::chrono::seconds(5), [&] { return OfLocked(command).size() >= n; });
        return OfLocked(command);
    }
    // The frames of `command` sent so far; the stream threads may still be sending.
    std::vector<Sent> Of(uint32_t command) {
        std::lock_guard<std::mutex> g(m);
        return OfLocked(command);
    }
    std::vector<Sent> All() {
        std::lock_guard<std::mutex> g(m);
        return sent;
    }
    void Clear() {
        std::lock_guard<std::mutex> g(m);
        sent.clear();
    }
    std::atomic<bool> open{true};

private:
    std::vector<Sent> OfLocked(uint32_t command) const {
        std::vector<Sent> out;
        for (const Sent& x : sent)
            if (x.header.command == command) out.push_back(x);
        return out;
    }
    std::mutex m;
    std::condition_variable cv;
    std::vector<Sent> sent;
};

w::FrameHeader Request(uint32_t command, uint8_t guidByte, uint32_t length) {
    w::FrameHeader h;
    h.kind = w::kRequest;
    h.command = command;
    h.target = 900;
    h.guid[0] = guidByte;
    h.length = length;
    return h;
}

std::vector<uint8_t> LivePayload(uint32_t channel, uint8_t type, uint8_t number = 0) {
    std::vector<uint8_t> p(8, 0);
    w::PutU32(p.data(), channel);
    p[4] = type;
    p[5] = number;
    return p;
}

std::vector<uint8_t> PlayPayload(uint64_t start, uint64_t end, std::vector<uint32_t> channels) {
    std::vector<uint8_t> p(20 + 8 * channels.size(), 0);
    w::PutU64(p.data(), start);
    w::PutU64(p.data() + 8, end);
    p[16] = uint8_t(channels.size());
    for (size_t k = 0; k < channels.size(); ++k) {
        w::PutU32(p.data() + 20 + 8 * k, channels[k]);
        p[24 + 8 * k] = 7;
        p[25 + 8 * k] = uint8_t(k);
        p[26 + 8 * k] = 1;
    }
    return p;
}

class DevsimStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        devsim::StreamOptions o = server.Options();
        o.speed = 20;
        o.followRecordings = false;  // the cases of one pass of the clip; the others set it
        server.SetOptions(o);
        ASSERT_TRUE(server.LoadClips()) << "the build makes the clips";
    }
    void TearDown() override { server.StopAll(); }
    bool Handle(uint32_t command, uint8_t guidByte, const std::vector<uint8_t>& payload) {
        return server.Handle(link.Link(), Request(command, guidByte, uint32_t(payload.size())), payload.data());
    }
    // The client's frame index notice (0x808) of the task.
    bool FrameIndex(uint8_t guidByte, uint32_t value) {
        uint8_t index[4];
        w::PutU32(index, value);
        w::FrameHeader h = Request(0x808, guidByte, 4);
        h.kind = w::kNotice;
        return server.Handle(link.Link(), h, index);
    }
    devsim::StreamServer server;
    FakeLink link;
};

}  // namespace

TEST_F(DevsimStreamTest, LiveServesTheClipOfTheStreamTypeAndChannelNumberUnderTheRequestedChannel) {
    // A channel number without a clip of its own gets the stream type's clip.
    struct Row {
        uint8_t type;
        uint8_t number;
        const char* clip;
    } rows[] = {{1, 0, "devsim_main_ch1.h264"}, {0, 1, "devsim_sub_ch2.h264"}, {2, 15, "devsim_sub_ch16.h264"},
                {1, 16, "devsim_main.h264"},    {2, 200, "devsim_sub.h264"}};
    uint8_t guid = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.clip);
        link.Clear();
        clippack::ClipOptions co;
        co.audio = false;
        const auto clip = clippack::ReadAll(std::string(DEVSIM_TEST_CLIP_DIR) + "/" + row.clip, co);
        ASSERT_GE(clip.size(), 30u);
        ASSERT_TRUE(Handle(0x501, guid, LivePayload(77, row.type, row.number)));
        const auto replies = link.Wait(0x501, 1);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].header.kind, w::kReply);
        EXPECT_EQ(replies[0].header.status, 0u);
        const auto data = link.Wait(0x10001, 30);
        ASSERT_GE(data.size(), 30u);
        for (size_t i = 0; i < 30; ++i) {
            const auto& p = data[i].payload;
            EXPECT_EQ(data[i].header.kind, w::kData);
            EXPECT_EQ(data[i].header.guid[0], guid);
            ASSERT_EQ(p.size(), clip[i].bytes.size()) << i;
            EXPECT_TRUE(std::equal(p.begin() + 56, p.end(), clip[i].bytes.begin() + 56)) << "the clip's picture " << i;
            EXPECT_EQ(w::GetU32(p.data()), 0x4C464853u);
            EXPECT_EQ(p[6], row.type);
            EXPECT_EQ(w::GetU32(p.data() + 8), 77u);
            EXPECT_EQ(w::GetU32(p.data() + 24), uint32_t(i)) << "send index";
            EXPECT_EQ(p[32], clippack::kKindVideo);
            EXPECT_EQ(w::GetU16(p.data() + 58), clippack::kVideoH264);
        }
        EXPECT_NE(data[0].payload[7], 0) << "starts with a key frame";
        ASSERT_TRUE(Handle(0x502, guid, LivePayload(77, row.type)));
        EXPECT_EQ(server.OpenLiveTasks(), 0u);
        ++guid;
    }
}

TEST_F(DevsimStreamTest, LiveLimitAndEndOnCommand) {
    devsim::StreamOptions o = server.Options();
    o.liveLimit = 1;
    server.SetOptions(o);
    ASSERT_TRUE(Handle(0x501, 1, LivePayload(5, 0)));
    ASSERT_TRUE(Handle(0x501, 2, LivePayload(6, 0)));
    const auto replies = link.Wait(0x501, 2);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].header.status, 0u);
    EXPECT_EQ(replies[1].header.status, 0x20000021u);
    EXPECT_EQ(w::GetU32(replies[1].payload.data()), 0x20000021u);
    server.EndLive(0xABCD);
    const auto ends = link.Of(0x10002);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].header.kind, w::kNotice);
    EXPECT_EQ(ends[0].header.guid[0], 1);
    EXPECT_EQ(w::GetU32(ends[0].payload.data()), 0xABCDu);
    EXPECT_EQ(server.OpenLiveTasks(), 0u);
}

TEST_F(DevsimStreamTest, TalkSendsAudioAndEndsOnCommand) {
    ASSERT_TRUE(Handle(0x701, 3, LivePayload(900, 8)));
    const auto audio = link.Wait(0x30001, 5);
    ASSERT_GE(audio.size(), 5u);
    const auto& p = audio[0].payload;
    EXPECT_EQ(p[6], 8);
    EXPECT_EQ(w::GetU32(p.data() + 8), 900u);
    EXPECT_EQ(p[32], clippack::kKindAudio);
    EXPECT_EQ(w::GetU16(p.data() + 58), clippack::kAudioAlaw);
    server.EndTalk(0);
    ASSERT_EQ(link.Of(0x30002).size(), 1u);
    EXPECT_EQ(server.OpenTalkTasks(), 0u);
}

TEST_F(DevsimStreamTest, PlaybackCountsFrameTimesFromTheStartAndEnds) {
    devsim::StreamOptions o = server.Options();
    o.endCode = 7;
    o.endAsRequest = true;
    server.SetOptions(o);
    const uint64_t start = 1700000000;
    ASSERT_TRUE(Handle(0x803, 4, PlayPayload(start, start + 2, {11, 12})));
    const auto ends = link.Wait(0x20002, 1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].header.kind, w::kRequest);
    EXPECT_EQ(w::GetU32(ends[0].payload.data()), 7u);
    const auto data = link.Of(0x20001);
    ASSERT_EQ(data.size(), 100u) << "2 s of 25 frames, two channels";
    const uint64_t base = start * 10000000ull + clippack::kEpoch1601;
    for (size_t i = 0; i < data.size(); ++i) {
        const auto& p = data[i].payload;
        EXPECT_EQ(w::GetU32(p.data() + 8), i % 2 ? 12u : 11u);
        EXPECT_EQ(w::GetU32(p.data() + 24), uint32_t(i));
        EXPECT_EQ(w::GetU64(p.data() + 40), base + uint64_t(i / 2) * 400000) << i;
    }
}

TEST_F(DevsimStreamTest, KeyFramesOnlyAndFrameIndexes) {
    devsim::StreamOptions o = server.Options();
    o.speed = 2;
    server.SetOptions(o);
    ASSERT_TRUE(Handle(0x803, 5, PlayPayload(0, 0, {11})));
    ASSERT_TRUE(server.Handle(link.Link(), [] {
        w::FrameHeader h = Request(0x80B, 5, 0);
        h.kind = w::kNotice;
        return h;
    }(), nullptr));
    uint8_t index[4];
    w::PutU32(index, 321);
    w::FrameHeader h = Request(0x808, 5, 4);
    h.kind = w::kNotice;
    ASSERT_TRUE(server.Handle(link.Link(), h, index));
    const auto ends = link.Wait(0x20002, 1);
    ASSERT_EQ(ends.size(), 1u);
    const auto data = link.Of(0x20001);
    ASSERT_LT(data.size(), 30u);
    for (size_t i = 3; i < data.size(); ++i) EXPECT_NE(data[i].payload[7], 0) << "key frames only";
    const auto controls = server.Controls();
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[1].command, 0x808u);
    EXPECT_EQ(controls[1].value, 321u);
}

TEST_F(DevsimStreamTest, RefusedOpensAnswerTheirCodeAndCountDown) {
    server.RefuseOpen(0x501, 5, 2, 0x20000021u, 2);
    server.RefuseOpen(0x501, 6, 1, 0x2000001Fu, -1);
    server.RefuseOpen(0x701, 900, 0, 0x20000030u, 1);
    struct Row {
        uint32_t command;
        uint32_t node;
        uint8_t type;
        uint32_t status;
    } rows[] = {
        {0x501, 5, 2, 0x20000021u}, {0x501, 5, 1, 0}, // the other stream type of the channel opens
        {0x501, 7, 2, 0},           {0x501, 5, 2, 0x20000021u},
        {0x501, 5, 2, 0},           // the two refusals are used up
        {0x501, 6, 1, 0x2000001Fu}, {0x501, 6, 1, 0x2000001Fu}, // negative: always
        {0x703, 900, 8, 0},         // broadcast is not talk
        {0x701, 900, 8, 0x20000030u}, {0x701, 900, 8, 0},
    };
    uint8_t guid = 1;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(guid));
        const size_t before = link.Of(r.command).size();
        ASSERT_TRUE(Handle(r.command, guid++, LivePayload(r.node, r.type)));
        const auto replies = link.Wait(r.command, before + 1);
        ASSERT_EQ(replies.size(), before + 1);
        EXPECT_EQ(replies.back().header.status, r.status);
        if (r.status) {
            ASSERT_EQ(replies.back().payload.size(), 4u);
            EXPECT_EQ(w::GetU32(replies.back().payload.data()), r.status);
        }
    }
    EXPECT_EQ(server.OpenLiveTasks(), 3u);
    EXPECT_EQ(server.OpenTalkTasks(), 2u);
    // A new call replaces the old one; times 0 lifts it.
    server.RefuseOpen(0x501, 6, 1, 0, 0);
    ASSERT_TRUE(Handle(0x501, guid, LivePayload(6, 1)));
    EXPECT_EQ(link.Wait(0x501, 8).back().header.status, 0u);
}

TEST_F(DevsimStreamTest, StreamTypeSixIsTheChannelsAudio) {
    clippack::ClipOptions co;
    co.video = false;
    co.audio = true;
    const auto clip = clippack::ReadAll(std::string(DEVSIM_TEST_CLIP_DIR) + "/devsim_talk.wav", co);
    ASSERT_GE(clip.size(), 5u);
    ASSERT_TRUE(Handle(0x501, 4, LivePayload(33, 6)));
    const auto data = link.Wait(0x10001, 5);
    ASSERT_GE(data.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const auto& p = data[i].payload;
        ASSERT_EQ(p.size(), clip[i].bytes.size()) << i;
        EXPECT_EQ(p[6], 6);
        EXPECT_EQ(w::GetU32(p.data() + 8), 33u);
        EXPECT_EQ(p[32], clippack::kKindAudio);
        EXPECT_EQ(w::GetU16(p.data() + 58), clippack::kAudioAlaw);
    }
}

namespace {
// Frame times of the data frames sent, in seconds since 1970 (fractions kept).
std::vector<double> FrameSeconds(const std::vector<Sent>& data) {
    std::vector<double> out;
    for (const Sent& s : data)
        out.push_back(double(w::GetU64(s.payload.data() + 40) - clippack::kEpoch1601) / 1e7);
    return out;
}
}  // namespace

TEST_F(DevsimStreamTest, RecordedStreamsFollowTheRecordingsInEachGapBehaviour) {
    devsim::StreamOptions o = server.Options();
    o.followRecordings = true;
    o.speed = 0;  // unpaced
    server.SetOptions(o);
    // Two recordings of the channel, the second reaching past the requested end.
    server.SetRecordingSource([](uint32_t node, uint8_t number, uint8_t, uint64_t, uint64_t) {
        EXPECT_EQ(node, 11u);
        EXPECT_EQ(number, 0u);
        return std::vector<devsim::RecordSpan>{{1010, 1012}, {1000, 1002}};
    });
    clippack::ClipOptions co;
    co.audio = false;
    const auto clip = clippack::ReadAll(std::string(DEVSIM_TEST_CLIP_DIR) + "/devsim_main_ch1.h264", co);
    ASSERT_FALSE(clip.empty());
    struct Case {
        const char* what;
        devsim::RecordGap gap;
        uint64_t from, to;
        double first;       // at most this, and a key frame
        double firstAtLeast;
        double last;        // the last frame lies before this
        bool jumps;         // one step from the first recording's end to 1010
    } cases[] = {
        {"jump", devsim::RecordGap::kJump, 1001, 1011, 1001, 1000, 1012, true},
        {"end each", devsim::RecordGap::kEndEach, 1001, 1011, 1001, 1000, 1003, false},
        {"stamp gaps", devsim::RecordGap::kStampGaps, 1001, 1011, 1001, 1000, 1012, false},
        {"from a gap", devsim::RecordGap::kJump, 1005, 1020, 1010, 1010, 1013, false},
    };
    uint8_t guid = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link.Clear();
        server.SetRecordGap(11, c.gap);
        ASSERT_TRUE(Handle(0x803, ++guid, PlayPayload(c.from, c.to, {11})));
        ASSERT_EQ(link.Wait(0x20002, 1).size(), 1u);
        std::vector<Sent> data = link.Of(0x20001);
        const std::vector<double> t = FrameSeconds(data);
        ASSERT_GT(t.size(), 10u);
        EXPECT_LE(t.front(), c.first);
        EXPECT_GE(t.front(), c.firstAtLeast);
        EXPECT_NE(data.front().payload[7], 0) << "starts at a key frame";
        EXPECT_LT(t.back(), c.last);
        size_t jumps = 0;
        for (size_t i = 1; i < t.size(); ++i) {
            const double step = t[i] - t[i - 1];
            if (step > 0.05) {
                ++jumps;
                EXPECT_DOUBLE_EQ(t[i], 1010.0) << "the next recording's start";
            } else {
                EXPECT_NEAR(step, 0.04, 1e-6) << i;
            }
            EXPECT_EQ(w::GetU32(data[i].payload.data() + 24), uint32_t(i));
        }
        EXPECT_EQ(jumps, c.jumps ? 1u : 0u);
        if (c.gap == devsim::RecordGap::kStampGaps) {
            EXPECT_GT(t.size(), 250u) << "frames through the gap";
        }
        // The clip is looped: frame k of a recording is clip packet k.
        if (c.gap == devsim::RecordGap::kJump && c.jumps) {
            for (size_t i = 1; i < t.size(); ++i) {
                if (t[i] == 1010.0) {
                    EXPECT_EQ(data[i].payload.size(), clip[0].bytes.size());
                }
            }
        }
    }
}

// By default a device serves the range asked from its day of recordings: a backup or a playback
// of 10:00:00-10:02:22 runs 142 s of frames, not one pass of the clip.
TEST(DevsimRecordedDay, BackupAndPlaybackServeTheRangeAskedByDefault) {
    EXPECT_TRUE(devsim::StreamOptions().followRecordings);
    devsim::DeviceConfig c;
    c.channels = 2;
    devsim::Device dev(c);
    devsim::StreamOptions o = dev.Streams().Options();
    o.speed = 0;                // unpaced
    o.backupWindow = 1u << 20;  // no acknowledgements to wait for
    dev.Streams().SetOptions(o);
    ASSERT_TRUE(dev.Streams().LoadClips());
    struct tm at = {};
    at.tm_year = 2026 - 1900;
    at.tm_mon = 2;
    at.tm_mday = 2;
    at.tm_hour = 10;
    at.tm_isdst = -1;
    const uint64_t start = uint64_t(mktime(&at));
    const uint64_t end = start + 142;
    uint8_t guid = 60;
    for (uint32_t command : {0x809u, 0x803u}) {
        SCOPED_TRACE(command);
        FakeLink link;
        const std::vector<uint8_t> payload = PlayPayload(start, end, {11});
        ASSERT_TRUE(dev.Streams().Handle(link.Link(), Request(command, ++guid, uint32_t(payload.size())), payload.data()));
        ASSERT_EQ(link.Wait(0x20002, 1).size(), 1u);
        const std::vector<double> t = FrameSeconds(link.Of(0x20001));
        ASSERT_FALSE(t.empty());
        EXPECT_LE(t.front(), double(start));
        EXPECT_GT(t.front(), double(start) - 10) << "from the key frame before the start";
        // The end second is the range's own, as a recording's last second is.
        EXPECT_GE(t.back(), double(end));
        EXPECT_LT(t.back(), double(end) + 1);
        EXPECT_GE(t.size(), size_t(142 * 25));
    }
    dev.Streams().StopAll();
}

TEST_F(DevsimStreamTest, FlowControlledPlaybackRunsAtMostTheWindowAheadOfTheFrameIndex) {
    devsim::StreamOptions o = server.Options();
    o.followRecordings = true;
    o.playbackFlowControl = true;
    o.playbackWindow = 4;
    server.SetOptions(o);
    server.SetRecordingSource([](uint32_t, uint8_t, uint8_t, uint64_t, uint64_t) {
        return std::vector<devsim::RecordSpan>{{1000, 2000}};
    });
    ASSERT_TRUE(Handle(0x803, 60, PlayPayload(1000, 2000, {11, 12})));
    ASSERT_GE(link.Wait(0x20001, 8).size(), 8u) << "4 a channel before any frame index";
    ASSERT_TRUE(FrameIndex(60, 20));
    ASSERT_GE(link.Wait(0x20001, 29).size(), 29u);
    // Stopping joins the task: what it sent is final.
    ASSERT_TRUE(Handle(0x807, 60, PlayPayload(0, 0, {0})));
    const auto data = link.Of(0x20001);
    EXPECT_EQ(data.size(), 30u) << "send indexes up to 20 + 2 x 4 and the rest of that round";
    EXPECT_EQ(w::GetU32(data.back().payload.data() + 24), 29u);
}

// Every channel of one multi-channel task follows its own recordings and gap behaviour.
TEST_F(DevsimStreamTest, MultiChannelTasksFollowEachChannelsOwnRecordings) {
    devsim::StreamOptions o = server.Options();
    o.followRecordings = true;
    o.speed = 0;  // unpaced
    server.SetOptions(o);
    using Spans = std::vector<devsim::RecordSpan>;
    struct Channel {
        devsim::RecordGap gap;
        Spans spans;
        size_t frames;  // sent under this channel
        double first, last;
        size_t jumps;  // steps of more than one frame interval
    };
    struct Case {
        const char* what;
        Channel ch11, ch12;
    } cases[] = {
        {"the channel whose recordings end first goes quiet, the other goes on",
         {devsim::RecordGap::kJump, {{1000, 1001}}, 50, 1000, 1001.96, 0},
         {devsim::RecordGap::kJump, {{1000, 1003}}, 100, 1000, 1003.96, 0}},
        {"each channel crosses its gap by its own behaviour",
         {devsim::RecordGap::kJump, {{1000, 1000}, {1003, 1003}}, 50, 1000, 1003.96, 1},
         {devsim::RecordGap::kStampGaps, {{1000, 1000}, {1003, 1003}}, 100, 1000, 1003.96, 0}},
        {"a channel that ends each recording ends the task for all",
         {devsim::RecordGap::kEndEach, {{1000, 1000}, {1003, 1003}}, 25, 1000, 1000.96, 0},
         {devsim::RecordGap::kJump, {{1000, 1005}}, 25, 1000, 1000.96, 0}},
        {"a channel without recordings in the range sends nothing",
         {devsim::RecordGap::kJump, {{900, 950}}, 0, 0, 0, 0},
         {devsim::RecordGap::kJump, {{1000, 1001}}, 50, 1000, 1001.96, 0}},
        {"a channel starting later joins at its own recording",
         {devsim::RecordGap::kJump, {{1002, 1002}}, 25, 1002, 1002.96, 0},
         {devsim::RecordGap::kJump, {{1000, 1003}}, 100, 1000, 1003.96, 0}},
    };
    uint8_t guid = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link.Clear();
        server.SetRecordingSource([&c](uint32_t node, uint8_t number, uint8_t, uint64_t, uint64_t) {
            EXPECT_EQ(number, node == 11 ? 0u : 1u) << "each entry's own channel number";
            return node == 11 ? c.ch11.spans : c.ch12.spans;
        });
        server.SetRecordGap(11, c.ch11.gap);
        server.SetRecordGap(12, c.ch12.gap);
        ASSERT_TRUE(Handle(0x803, ++guid, PlayPayload(1000, 1010, {11, 12})));
        ASSERT_EQ(link.Wait(0x20002, 1).size(), 1u);
        std::vector<Sent> sent = link.All();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().header.command, 0x20002u) << "the end comes after the last channel's frames";
        uint32_t index = 0;
        for (const auto* ch : {&c.ch11, &c.ch12}) {
            const uint32_t node = ch == &c.ch11 ? 11 : 12;
            SCOPED_TRACE(node);
            std::vector<Sent> data;
            for (const Sent& s : sent)
                if (s.header.command == 0x20001 && w::GetU32(s.payload.data() + 8) == node) data.push_back(s);
            ASSERT_EQ(data.size(), ch->frames);
            if (data.empty()) continue;
            const std::vector<double> t = FrameSeconds(data);
            EXPECT_NEAR(t.front(), ch->first, 1e-6);
            EXPECT_NEAR(t.back(), ch->last, 1e-6);
            size_t jumps = 0;
            for (size_t i = 1; i < t.size(); ++i) {
                if (t[i] - t[i - 1] > 0.05) ++jumps;
                else EXPECT_NEAR(t[i] - t[i - 1], 0.04, 1e-6) << i;
            }
            EXPECT_EQ(jumps, ch->jumps);
        }
        for (const Sent& s : sent) {
            if (s.header.command != 0x20001) continue;
            EXPECT_EQ(w::GetU32(s.payload.data() + 24), index) << "one send index run over the channels";
            ++index;
        }
    }
}

// The flow-control window is W for each channel that still sends.
TEST_F(DevsimStreamTest, FlowControlWindowShrinksWhenAChannelsRecordingsEnd) {
    devsim::StreamOptions o = server.Options();
    o.followRecordings = true;
    o.playbackFlowControl = true;
    o.playbackWindow = 4;
    server.SetOptions(o);
    server.SetRecordingSource([](uint32_t node, uint8_t, uint8_t, uint64_t, uint64_t) {
        return node == 11 ? std::vector<devsim::RecordSpan>{{1000, 1000}} : std::vector<devsim::RecordSpan>{{1000, 2000}};
    });
    ASSERT_TRUE(Handle(0x803, 90, PlayPayload(1000, 2000, {11, 12})));
    ASSERT_GE(link.Wait(0x20001, 8).size(), 8u);
    ASSERT_TRUE(FrameIndex(90, 60));
    ASSERT_GE(link.Wait(0x20001, 65).size(), 65u);
    ASSERT_TRUE(Handle(0x807, 90, PlayPayload(0, 0, {0})));
    const auto data = link.Of(0x20001);
    EXPECT_EQ(data.size(), 65u) << "channel 11's 25 frames, then channel 12 alone up to index 60 + 4";
    size_t of11 = 0;
    for (const Sent& s : data) of11 += w::GetU32(s.payload.data() + 8) == 11 ? 1 : 0;
    EXPECT_EQ(of11, 25u);
}
