// Ports without a GUI: numbering, intake, decoding, key frames, callbacks and destruction.
#include <gtest/gtest.h>

#include <fstream>

#include <dirent.h>

#include <cstring>
#include <set>

#include "tests/platform/zorvan/ZorvanTestUtil.h"

using namespace zt;

namespace {

// The layer is started fresh for a test and quit after it, and the audio backend is chosen before
// ZORVAN_Initial. No test clock is installed here, so tests wait for counters and logged frames
// instead of moving time on.
class ZorvanPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::NoDevice);
        ASSERT_TRUE(ZORVAN_Initial());
    }
    // The result is ignored because a test may already have quit the layer itself, and a second
    // ZORVAN_Quit answers false.
    void TearDown() override { ZORVAN_Quit(); }

    // The stream is left unopened, so that a test can install its callback or feed packets first.
    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    int NewPort(int mode = ZORVAN_MODE_LIVE)
    {
        int port = 0;
        EXPECT_TRUE(ZORVAN_CreatePort(port));
        EXPECT_TRUE(ZORVAN_SetStreamOpenMode(port, mode));
        return port;
    }
};

// Overwrites four bytes in the byte order of the host. The caller must keep at + 4 within the
// vector, since nothing here checks it; memcpy allows any alignment.
void Patch(std::vector<uint8_t>& p, size_t at, uint32_t v)
{
    std::memcpy(p.data() + at, &v, 4);
}

} // namespace

TEST_F(ZorvanPortTest, NumbersCountUpAndAreNeverReused)
{
    int a = 0, b = 0;
    ASSERT_TRUE(ZORVAN_CreatePort(a));
    ASSERT_TRUE(ZORVAN_CreatePort(b));
    EXPECT_GE(a, 1);
    EXPECT_EQ(b, a + 1);
    EXPECT_TRUE(ZORVAN_DestroyPort(a));
    // The number stops naming a port once it is destroyed, so destroying it again answers false.
    EXPECT_FALSE(ZORVAN_DestroyPort(a));
    int g1 = 0, g2 = 0, s1 = 0;
    ASSERT_TRUE(ZORVAN_CreateSyncStartPlay(g1));
    ASSERT_TRUE(ZORVAN_CreateSyncStartPlay(g2));
    ASSERT_TRUE(ZORVAN_CreateSyncPlay(s1));
    // The number tells the kind of handle: sync-start groups lie from 0x40000000 up to below
    // 0x50000000, and sync-play groups start at 0x50000000. Calls such as ZORVAN_Pause, which take
    // a port or a group, depend on these ranges staying apart.
    EXPECT_GE(g1, 0x40000000);
    EXPECT_LT(g1, 0x50000000);
    EXPECT_EQ(g2, g1 + 1);
    EXPECT_GE(s1, 0x50000000);

    ZORVAN_Quit();
    ASSERT_TRUE(ZORVAN_Initial());
    ASSERT_TRUE(ZORVAN_Initial()) << "may repeat";
    int c = 0;
    ASSERT_TRUE(ZORVAN_CreatePort(c));
    // The port counter must survive ZORVAN_Quit. If it started again, a caller still holding b
    // could reach a stranger's port.
    EXPECT_GT(c, b) << "no number comes back within a run";
    EXPECT_FALSE(ZORVAN_Pause(b)) << "Quit destroyed the port";
}

TEST_F(ZorvanPortTest, UnknownPortOrGroupAnswersFalse)
{
    // Lies just below the group range and far above what counting up from 1 reaches in a test. The
    // 0x4FFFFFF0 and 0x5FFFFFF0 used below do the same for the two group ranges.
    const int bad = 0x3FFFFFF0;
    int w = 0, h = 0;
    unsigned short v = 0;
    tWAVEFORMATEX fmt{};
    int n = 0;
    tagRECT r{0, 0, 10, 10};
    const uint8_t pcm[4] = {};
    uint8_t out[8];
    // The calls are kept as lambdas so that one loop can check them; a failure reports the
    // position in this list, counted from 0.
    const std::vector<std::function<bool()>> calls = {
        [&] { return ZORVAN_DestroyPort(bad); },
        [&] { return ZORVAN_SetStreamOpenMode(bad, 1); },
        [&] { return ZORVAN_OpenStream(bad, 0); },
        [&] { return ZORVAN_InputData(bad, pcm, 4); },
        [&] { return ZORVAN_Play(bad, nullptr); },
        [&] { return ZORVAN_Stop(bad); },
        [&] { return ZORVAN_Pause(bad); },
        [&] { return ZORVAN_Fast(0x4FFFFFF0); },
        [&] { return ZORVAN_Slow(0x5FFFFFF0); },
        [&] { return ZORVAN_OneByOneForward(bad); },
        [&] { return ZORVAN_RefreshPlay(bad); },
        [&] { return ZORVAN_SetDisplayCBFun(bad, nullptr, nullptr); },
        [&] { return ZORVAN_SetDrawFun(bad, nullptr, nullptr); },
        [&] { return ZORVAN_OriginalRatioModel(bad, true); },
        [&] { return ZORVAN_GetPictureSize(bad, w, h); },
        [&] { return ZORVAN_Resize(bad, 1, 1); },
        [&] { return ZORVAN_SetDisplayRegion(bad, 0, &r, nullptr, true); },
        [&] { return ZORVAN_ShowText(bad, "x"); },
        [&] { return ZORVAN_ShowStatePicture(bad, 0x100); },
        [&] { return ZORVAN_HideStatePicture(bad, 0x100); },
        [&] { return ZORVAN_PlaySound(bad); },
        [&] { return ZORVAN_DestroySyncPlay(0x5FFFFFF0); },
        [&] { return ZORVAN_DestroySyncStartPlay(0x4FFFFFF0); },
        [&] { return ZORVAN_OpenSyncStartStream(bad, 0, 0x4FFFFFF0); },
        [&] { return ZORVAN_StartAudioCapture(bad, nullptr, nullptr, 0, fmt); },
        [&] { return ZORVAN_StartAudioEncode(bad, 6, fmt); },
        [&] { return ZORVAN_AudioEncode(bad, pcm, 4, out, 8, n); },
        [&] { return ZORVAN_StartDataRecord(bad, "/tmp/x", 0); },
        [&] { return ZORVAN_SetWriteFileCBFun(bad, nullptr, nullptr); },
    };
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_FALSE(calls[i]()) << "call " << i;
    EXPECT_FALSE(ZORVAN_GetPictureSize(bad, w, h));

    // After Quit every call answers false until the next Initial.
    ZORVAN_Quit();
    // A failed create must also leave the output number alone, so n still holds its 0.
    EXPECT_FALSE(ZORVAN_CreatePort(n));
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(ZORVAN_SetVolume(10));
    EXPECT_FALSE(ZORVAN_GetVolume(v));
    EXPECT_FALSE(ZORVAN_Quit());
}

// A packet that can never be decoded is answered with true, because false means a full queue and
// makes the feeding loops offer the same packet again. A false here would have a caller retry a
// broken packet without end.
TEST_F(ZorvanPortTest, UnusablePacketsAreTakenAndDropped)
{
    const int port = NewPort();
    ASSERT_TRUE(ZORVAN_OpenStream(port, 0));
    const std::vector<uint8_t> good = VideoOnly("h264_small.mkv").front().bytes;
    // The spoilers work on the packet's layout: a 32-byte stream header with the rest length at
    // 12, a 24-byte frame header with the kind at 32, the extra length at 33 and the payload
    // length at 36, then 4 bytes of extra data at 56 and the payload from 60. The cut lengths 31,
    // 32, 55, 56 and 58 fall on or just inside these borders.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"empty", [](std::vector<uint8_t>& p) { p.clear(); }},
        {"inside the magic", [](std::vector<uint8_t>& p) { p.resize(3); }},
        {"inside the stream header", [](std::vector<uint8_t>& p) { p.resize(31); }},
        {"stream header only", [](std::vector<uint8_t>& p) { p.resize(32); }},
        {"short", [](std::vector<uint8_t>& p) { p.resize(55); }},
        {"frame header only", [](std::vector<uint8_t>& p) { p.resize(56); }},
        {"inside the extra data", [](std::vector<uint8_t>& p) { p.resize(58); }},
        {"inside the payload", [](std::vector<uint8_t>& p) { p.resize(p.size() - 1); }},
        {"negative rest length", [](std::vector<uint8_t>& p) { Patch(p, 12, 0xFFFFFFF0u); }},
        {"stream type 12", [](std::vector<uint8_t>& p) { p[6] = 12; }},
        {"no magic", [](std::vector<uint8_t>& p) { p[0] = 'X'; }},
        {"rest length past the packet", [](std::vector<uint8_t>& p) { Patch(p, 12, uint32_t(p.size())); }},
        {"payload past the packet", [](std::vector<uint8_t>& p) { Patch(p, 36, uint32_t(p.size())); }},
        {"negative payload", [](std::vector<uint8_t>& p) { Patch(p, 36, 0x80000000u); }},
        {"extra past the packet", [](std::vector<uint8_t>& p) { p[33] = 255; p.resize(80); Patch(p, 36, 0); }},
        {"end-of-task stream type", [](std::vector<uint8_t>& p) { p[6] = 9; }},
        {"stream type 11", [](std::vector<uint8_t>& p) { p[6] = 11; }},
        {"unknown kind", [](std::vector<uint8_t>& p) { p[32] = 5; }},
        {"unknown video encoding", [](std::vector<uint8_t>& p) { p[58] = 0x10; }},
        {"audio of unknown encoding", [](std::vector<uint8_t>& p) { p[32] = 1; p[58] = 99; }},
        {"above the maximum payload", [](std::vector<uint8_t>& p) {
             // Both length fields are rewritten to agree with the grown buffer, so the size is
             // what is being tested: 4194305 bytes in all, 4194273 after the stream header and
             // 4194245 from offset 60.
             p.resize(4 * 1024 * 1024 + 1);
             Patch(p, 12, uint32_t(p.size() - 32));
             Patch(p, 36, uint32_t(p.size() - 60));
         }},
    };
    uint64_t dropped = 0;
    for (const Case& c : cases) {
        // A new copy for each case, so that one defect does not carry over into the next.
        std::vector<uint8_t> p = good;
        c.spoil(p);
        EXPECT_TRUE(ZORVAN_InputData(port, p.data(), int(p.size()))) << c.what;
        // The counter is read straight after the call without waiting, so the drop has to be
        // decided and counted before ZORVAN_InputData returns. It must rise by exactly one per
        // case.
        EXPECT_EQ(Counters(port).dropped, ++dropped) << c.what;
    }
    EXPECT_TRUE(ZORVAN_InputData(port, nullptr, 100)) << "null data is dropped too";
    std::vector<uint8_t> noExtra = good; // audio without extra data has no encoding
    noExtra[32] = 1;
    noExtra[33] = 0;
    EXPECT_TRUE(ZORVAN_InputData(port, noExtra.data(), int(noExtra.size())));
    EXPECT_EQ(Counters(port).decoded, 0u);
}

TEST_F(ZorvanPortTest, QueueRefusesOnlyWhenFullAndKeepsPacketsGivenBeforeOpen)
{
    const int port = NewPort();
    FrameLog log;
    ZORVAN_SetDisplayCBFun(port, &FrameLog::Callback, &log);
    const auto packets = VideoOnly("h264_alaw.mkv");
    std::vector<clippack::Packet> many;
    // The clip is repeated so that there are more packets than the queue can hold; otherwise the
    // loop below would end without a refusal.
    for (int i = 0; i < 4; ++i)
        many.insert(many.end(), packets.begin(), packets.end());
    size_t taken = 0;
    // Stops at the first refusal, which is why the refused counter must be exactly 1. Nothing
    // drains the queue meanwhile, as the stream is not open yet.
    while (taken < many.size() && Feed(port, many[taken]))
        ++taken;
    EXPECT_EQ(taken, 128u) << "bounded queue";
    EXPECT_EQ(Counters(port).refused, 1u);
    ASSERT_TRUE(ZORVAN_OpenStream(port, 0));
    // All 128 packets queued before the open must come out as frames; losing the first would lose
    // the key frame that the following ones build on.
    ASSERT_TRUE(WaitFor([&] { return log.Count() == taken; }));
    EXPECT_EQ(log.Video().front().index, 1u) << "the first key frame was kept";
}

TEST_F(ZorvanPortTest, FramesReachTheCallbackAsI420WithIndexAndTime)
{
    const int port = NewPort();
    FrameLog log;
    // Set before the callback is installed, so that the pixels of the first frame are kept as
    // well.
    log.keepData = true;
    ASSERT_TRUE(ZORVAN_SetDisplayCBFun(port, &FrameLog::Callback, &log));
    ASSERT_TRUE(ZORVAN_OpenStream(port, 0));
    int w = 0, h = 0;
    EXPECT_FALSE(ZORVAN_GetPictureSize(port, w, h)) << "no frame yet";
    const auto packets = Packets("h264_cif.mkv");
    FeedAll(port, packets);
    // Holds pointers into packets, which must therefore stay unchanged until the comparison below
    // is done.
    std::vector<const clippack::Packet*> video;
    for (const auto& p : packets)
        if (p.fields.kind == clippack::kKindVideo)
            video.push_back(&p);
    ASSERT_TRUE(WaitFor([&] { return log.Count() == video.size(); }));
    EXPECT_EQ(log.Count(true), 0u) << "audio is decoded only on the sound port";
    const auto frames = log.Video();
    // Compares by position, so this also checks that frames arrive in sending order, with the
    // index and time of the packet they came from.
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].index, video[i]->fields.sendIndex);
        EXPECT_EQ(frames[i].time, video[i]->fields.time);
        EXPECT_EQ(frames[i].width, 352);
        EXPECT_EQ(frames[i].height, 288);
        EXPECT_EQ(frames[i].format, ZORVAN_FOURCC_I420);
        // I420 has a full luma plane and two chroma planes of a quarter size each: 101376 + 2 *
        // 25344 = 152064 bytes.
        EXPECT_EQ(frames[i].length, 352 * 288 * 3 / 2);
        EXPECT_NE(frames[i].thread, std::this_thread::get_id());
    }
    // The test picture is not flat: the luma plane varies.
    const auto& y = frames.front().data;
    // Sizes alone would also pass for a blank picture. The first 352 * 288 bytes are the luma
    // plane, where a decoded picture must show more than one value.
    EXPECT_NE(*std::min_element(y.begin(), y.begin() + 352 * 288),
              *std::max_element(y.begin(), y.begin() + 352 * 288));
    EXPECT_TRUE(ZORVAN_GetPictureSize(port, w, h));
    EXPECT_EQ(w, 352);
    EXPECT_EQ(h, 288);
}

// Switching pixels off must only leave out the picture data. Decoding goes on, so switching them
// on in the middle of the stream loses no frame.
TEST_F(ZorvanPortTest, FramesWithoutPixelsKeepTheirSizeIndexAndTime)
{
    const int port = NewPort();
    FrameLog log;
    log.keepData = true;
    ASSERT_TRUE(ZORVAN_SetDisplayCBFun(port, &FrameLog::Callback, &log));
    ASSERT_TRUE(ZORVAN_SetDisplayPixels(port, false));
    EXPECT_FALSE(ZORVAN_SetDisplayPixels(port + 1000, false)) << "unknown port";
    ASSERT_TRUE(ZORVAN_OpenStream(port, 0));
    const auto packets = VideoOnly("h264_cif.mkv");
    ASSERT_GE(packets.size(), 4u);
    const size_t half = packets.size() / 2;
    FeedAll(port, std::vector<clippack::Packet>(packets.begin(), packets.begin() + long(half)));
    // The first half has to be shown before the switch, or frames still on their way could arrive
    // with pixels and break the split at half.
    ASSERT_TRUE(WaitFor([&] { return log.Count() == half; }));
    ASSERT_TRUE(ZORVAN_SetDisplayPixels(port, true));
    FeedAll(port, std::vector<clippack::Packet>(packets.begin() + long(half), packets.end()));
    ASSERT_TRUE(WaitFor([&] { return log.Count() == packets.size(); }));
    const auto frames = log.Video();
    for (size_t i = 0; i < frames.size(); ++i) {
        const bool pixels = i >= half;
        EXPECT_EQ(frames[i].pixels, pixels) << i;
        // Length and data drop to 0 without pixels, while width and height below still report 352
        // x 288. A callback must not work out the buffer size from the dimensions.
        EXPECT_EQ(frames[i].length, pixels ? 352 * 288 * 3 / 2 : 0) << i;
        EXPECT_EQ(frames[i].data.size(), pixels ? size_t(352 * 288 * 3 / 2) : 0u) << i;
        EXPECT_EQ(frames[i].index, packets[i].fields.sendIndex) << i;
        EXPECT_EQ(frames[i].time, packets[i].fields.time) << i;
        EXPECT_EQ(frames[i].width, 352) << i;
        EXPECT_EQ(frames[i].height, 288) << i;
    }
}

TEST_F(ZorvanPortTest, DecodingStartsAtTheFirstKeyFrame)
{
    const int port = NewPort();
    FrameLog log;
    ZORVAN_SetDisplayCBFun(port, &FrameLog::Callback, &log);
    ZORVAN_OpenStream(port, 0);
    const auto packets = VideoOnly("h264_small.mkv");
    // The clip has 50 frames with key frames at positions 0 and 25. Without the first packet,
    // positions 1 to 24 are skipped as 24 key frame waits, and positions 25 to 49 give the 25
    // frames expected.
    FeedAll(port, std::vector<clippack::Packet>(packets.begin() + 1, packets.end()));
    ASSERT_TRUE(WaitFor([&] { return log.Count() == 25; }));
    EXPECT_EQ(log.Video().front().index, packets[25].fields.sendIndex);
    EXPECT_EQ(Counters(port).keyFrameWaits, 24u);
}

TEST_F(ZorvanPortTest, LostPacketWaitsForTheNextKeyFrameButARetryDoesNot)
{
    const int port = NewPort();
    FrameLog log;
    ZORVAN_SetDisplayCBFun(port, &FrameLog::Callback, &log);
    const auto packets = VideoOnly("h264_small.mkv");
    // Fill the queue before opening, so that packet 'refused' is refused.
    size_t i = 0;
    // Runs round the clip with the modulo, because the queue takes more packets than one clip has,
    // and ends at the first refusal.
    while (Feed(port, packets[i % packets.size()]))
        ++i;
    ZORVAN_Stop(port); // drops the queue
    ZORVAN_OpenStream(port, 0);
    // Case 1: the refused packet is given again: nothing is lost.
    FeedAll(port, std::vector<clippack::Packet>(packets.begin(), packets.begin() + 10));
    // Ten frames shown means that nothing is left in the queue, so the count in the second case
    // starts from a known 10.
    ASSERT_TRUE(WaitFor([&] { return log.Count() == 10; }));

    // Case 2: a refused packet that never comes back breaks the picture until the next key.
    std::vector<clippack::Packet> all(packets.begin(), packets.end());
    // The further copies are numbered from 51, 101 and 151, so the 200 packets have consecutive
    // send indexes and the only gap is the one made below.
    for (uint32_t first : {51u, 101u, 151u}) {
        const auto more = VideoOnly("h264_small.mkv", first);
        all.insert(all.end(), more.begin(), more.end());
    }
    // A paused port stops taking packets off its queue, so the queue fills up and a refusal is
    // certain. The second ZORVAN_Pause further down resumes it.
    ZORVAN_Pause(port);
    size_t k = 10;
    while (k < all.size() && Feed(port, all[k]))
        ++k;
    ASSERT_LT(k, all.size());
    // Key frames stand at multiples of 25. If k were 141, key would be (141 / 25 + 1) * 25 = 150.
    // If the lost packet is itself a key frame, say 150, the result is the one after it, 175.
    const size_t key = (k / 25 + 1) * 25; // the next key frame after the lost packet
    ZORVAN_Pause(port);
    // The + 1 leaves out packet k, the refused one, so the port sees a gap in the send indexes.
    FeedAll(port, std::vector<clippack::Packet>(all.begin() + long(k) + 1, all.end()));
    // The k frames before the loss are shown, and then those from key to the end. With k = 141 and
    // key = 150 that is 141 + 200 - 150 = 191.
    ASSERT_TRUE(WaitFor([&] { return log.Count() == k + all.size() - key; })) << log.Count();
    EXPECT_EQ(log.Video()[k].index, all[key].fields.sendIndex) << "resumes at the key frame";
}

TEST_F(ZorvanPortTest, CorruptKeyFrameShowsNothingUntilTheNextKeyFrame)
{
    const int port = NewPort();
    FrameLog log;
    ZORVAN_SetDisplayCBFun(port, &FrameLog::Callback, &log);
    ZORVAN_OpenStream(port, 0);
    auto packets = VideoOnly("h264_small.mkv");
    FeedAll(port, std::vector<clippack::Packet>(packets.begin(), packets.begin() + 5));
    ASSERT_TRUE(WaitFor([&] { return log.Count() == 5; }));
    // Garbage as a key frame: decoder errors stay inside the port.
    clippack::PacketFields f = packets[0].fields;
    f.sendIndex = 1000;
    std::vector<uint8_t> junk(400);
    // A fixed pattern instead of random bytes, so that a failure can be repeated. The values wrap
    // at 256: position 7 gives 7 * 37 + 11 = 270, stored as 14.
    for (size_t j = 0; j < junk.size(); ++j)
        junk[j] = uint8_t(j * 37 + 11);
    // A start code followed by the header byte of an H.264 IDR slice (0x65 & 0x1F is 5), so that
    // the decoder tries the garbage as a key frame instead of skipping it.
    junk[0] = junk[1] = junk[2] = 0;
    junk[3] = 1;
    junk[4] = 0x65;
    auto bad = clippack::BuildPacket(f, junk.data(), junk.size());
    ASSERT_TRUE(ZORVAN_InputData(port, bad.data(), int(bad.size())));
    FeedAll(port, std::vector<clippack::Packet>(packets.begin() + 5, packets.end()));
    // Taken counts the 50 clip packets and the garbage. At least 30 frames are due: the 5 shown
    // before it and the 25 from the second key frame on.
    ASSERT_TRUE(WaitFor([&] { return Counters(port).taken == packets.size() + 1 &&
                                     log.Count() >= 5 + 25; }));
    EXPECT_TRUE(WaitFor([&] { return Counters(port).decoded >= 5 + 25; }));
    const auto c = Counters(port);
    // Either sign will do: the decoder may report an error at the garbage itself, or the port may
    // skip the frames after it while it waits for a key.
    EXPECT_GT(c.decodeErrors + c.keyFrameWaits, 0u);
    const auto frames = log.Video();
    // Every frame after the garbage and before the next key frame was held back.
    for (size_t j = 5; j < frames.size(); ++j)
        EXPECT_TRUE(frames[j].index < packets[5].fields.sendIndex ||
                    frames[j].index >= packets[25].fields.sendIndex)
            << frames[j].index;
}

TEST_F(ZorvanPortTest, SizeAndCodecChangesAreFollowed)
{
    const int port = NewPort();
    FrameLog log;
    log.keepData = true;
    ZORVAN_SetDisplayCBFun(port, &FrameLog::Callback, &log);
    ZORVAN_OpenStream(port, 0);
    // 176 x 144 -> 352 x 288 within one H.264 stream, then H.265 Main 10 at 160 x 120.
    FeedAll(port, VideoOnly("h264_resize.mkv", 1));
    // The numbering jumps to 100 here although the first clip ends earlier. The 100 frames
    // expected show that the jump and the change of codec cost none.
    FeedAll(port, VideoOnly("h265_10bit.mkv", 100));
    ASSERT_TRUE(WaitFor([&] { return log.Count() == 100; }));
    const auto frames = log.Video();
    EXPECT_EQ(frames[24].width, 176);
    EXPECT_EQ(frames[24].height, 144);
    EXPECT_EQ(frames[25].width, 352);
    EXPECT_EQ(frames[25].height, 288);
    EXPECT_EQ(frames[25].length, 352 * 288 * 3 / 2);
    EXPECT_EQ(frames[25].index, 26u) << "no frame lost at the change";
    const Frame& tenBit = frames[50];
    EXPECT_EQ(tenBit.width, 160);
    EXPECT_EQ(tenBit.height, 120);
    // One byte per sample: 160 * 120 * 3 / 2 = 28800. Samples left in 16-bit form would take
    // 57600.
    EXPECT_EQ(tenBit.length, 160 * 120 * 3 / 2) << "10-bit pictures are packed as 8-bit I420";
    EXPECT_EQ(tenBit.format, ZORVAN_FOURCC_I420);
    // Guards the conversion to 8 bits: a wrong shift could flatten the luma plane and still give
    // the right length.
    EXPECT_NE(*std::min_element(tenBit.data.begin(), tenBit.data.begin() + 160 * 120),
              *std::max_element(tenBit.data.begin(), tenBit.data.begin() + 160 * 120));
    int w = 0, h = 0;
    ASSERT_TRUE(ZORVAN_GetPictureSize(port, w, h));
    // The size reported is that of the latest picture, not of the first one.
    EXPECT_EQ(w, 160);
}

TEST_F(ZorvanPortTest, AudioOnlyModeSkipsVideo)
{
    const int port = NewPort(ZORVAN_MODE_AUDIO);
    FrameLog log;
    ZORVAN_SetDisplayCBFun(port, &FrameLog::Callback, &log);
    ZORVAN_OpenStream(port, 0);
    const auto packets = Packets("h264_alaw.mkv");
    FeedAll(port, packets);
    size_t audio = 0;
    for (const auto& p : packets)
        audio += p.fields.kind == clippack::kKindAudio ? 1 : 0;
    // In this mode audio reaches the callback without ZORVAN_PlaySound, unlike in live mode, where
    // it is decoded only on the sound port.
    ASSERT_TRUE(WaitFor([&] { return log.Count(true) == audio; }));
    EXPECT_EQ(log.Count(false), 0u);
    // The frames are read directly here, so the log's mutex is taken against the callback's
    // thread.
    std::lock_guard<std::mutex> g(log.mutex);
    // G.711 has one byte per sample, so 640 bytes are 320 samples of two bytes each.
    EXPECT_EQ(log.frames.front().length, 640) << "G.711 decoded to 16-bit PCM";
}

// ---- callbacks and destruction ----

namespace {
// Destroys its own port from inside the third callback. The counters are atomic because the
// callback runs on the port's thread while the test reads them.
struct SelfDestroy {
    std::atomic<int> calls{0};
    std::atomic<bool> destroyed{false};
    static void Callback(int port, const FRAME_TYPE&, const FRAME_INFO&, void* user)
    {
        auto* self = static_cast<SelfDestroy*>(user);
        // The post-increment yields the old value, so the calls see 0, 1, 2 and the third one
        // destroys the port.
        if (self->calls++ == 2)
            self->destroyed = ZORVAN_DestroyPort(port);
    }
};

// A callback that lasts 20 ms, so that a test can make a call while it is running. It counts
// before it clears inside; whoever sees inside false after a call also sees that call counted.
struct Slow {
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};
    static void Callback(int, const FRAME_TYPE&, const FRAME_INFO&, void* user)
    {
        auto* self = static_cast<Slow*>(user);
        self->inside = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        self->calls++;
        self->inside = false;
    }
};
} // namespace

// The port's thread cannot wait for itself, so destroying from the callback has to return at once,
// let the callback finish and then show nothing more, though packets are still queued.
TEST_F(ZorvanPortTest, DestroyFromItsOwnCallbackEndsAfterTheCallback)
{
    const int port = NewPort();
    SelfDestroy s;
    ZORVAN_SetDisplayCBFun(port, &SelfDestroy::Callback, &s);
    ZORVAN_OpenStream(port, 0);
    // The results are ignored, as the port may be gone before the last packet is offered.
    for (const auto& p : VideoOnly("h264_small.mkv"))
        Feed(port, p);
    ASSERT_TRUE(WaitFor([&] { return s.destroyed.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(s.calls.load(), 3);
    // A live port answers true even for null data, so false here shows that the port no longer
    // exists.
    EXPECT_FALSE(ZORVAN_InputData(port, nullptr, 0));
}

// Whoever ends the callbacks may free the user object as soon as the call returns. The call must
// therefore wait for a running callback and let no further one start; s itself goes out of scope
// at the end of each round.
TEST_F(ZorvanPortTest, NoCallbackRunsAfterTheCallThatEndsThemReturns)
{
    const std::vector<std::function<void(int)>> enders = {
        [](int port) { ZORVAN_SetDisplayCBFun(port, nullptr, nullptr); },
        [](int port) { ZORVAN_Stop(port); },
        [](int port) { ZORVAN_DestroyPort(port); },
        [](int) { ZORVAN_Quit(); },
    };
    for (size_t i = 0; i < enders.size(); ++i) {
        ASSERT_TRUE(ZORVAN_Initial());
        const int port = NewPort();
        Slow s;
        ZORVAN_SetDisplayCBFun(port, &Slow::Callback, &s);
        ZORVAN_OpenStream(port, 0);
        for (const auto& p : VideoOnly("h264_small.mkv"))
            Feed(port, p);
        // The ender has to be called while a callback is sleeping; between two callbacks the test
        // would prove nothing about waiting.
        ASSERT_TRUE(WaitFor([&] { return s.inside.load(); }));
        enders[i](port);
        const int after = s.calls;
        EXPECT_FALSE(s.inside.load()) << "ender " << i << " waited for the running callback";
        // Three times the length of one callback, enough for a late one to show up in the count.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_EQ(s.calls.load(), after) << "ender " << i;
    }
}

namespace {
// Linux lists one directory per thread in /proc/self/task. Names starting with a dot are the
// directory's own entries and are not counted; if it cannot be opened the result is 0.
size_t Threads()
{
    size_t n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            n += e->d_name[0] != '.' ? 1 : 0;
        closedir(d);
    }
    return n;
}

// Threads listed under that name.
size_t ThreadsNamed(const std::string& name)
{
    size_t n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            // A thread may end between the listing and this open. The read then fails, shown stays
            // empty and the thread is not counted. Linux keeps at most 15 characters of a name,
            // which ZorvanDecode fits.
            std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
            std::string shown;
            std::getline(comm, shown);
            n += shown == name ? 1 : 0;
        }
        closedir(d);
    }
    return n;
}
} // namespace

TEST_F(ZorvanPortTest, QuitWithLivePortsJoinsEveryThread)
{
    // The layer that SetUp started is ended first, so that the count below is taken without its
    // threads.
    ZORVAN_Quit();
    const size_t before = Threads();
    ASSERT_TRUE(ZORVAN_Initial());
    const auto packets = VideoOnly("h264_small.mkv");
    std::vector<int> ports;
    for (int i = 0; i < 6; ++i) {
        // Even ports are recorded and odd ones live, so quitting meets threads that wait for a
        // frame's time as well as threads that decode freely.
        ports.push_back(NewPort(i % 2 ? ZORVAN_MODE_LIVE : ZORVAN_MODE_RECORDED));
        ZORVAN_OpenStream(ports.back(), 0);
        for (const auto& p : packets)
            Feed(ports.back(), p); // decoding, some of them paced
    }
    EXPECT_GE(Threads(), before + 6);
    EXPECT_GE(ThreadsNamed("ZorvanDecode"), 6u) << "each port decodes on a thread named for it";
    ASSERT_TRUE(ZORVAN_Quit());
    // A thread of an earlier test may still have been on its way out when the count was taken, so
    // the count may fall below it; none of the layer's threads may stay.
    size_t after = Threads();
    // An ended thread may stay listed for a moment, so the count is read again for up to 200 * 10
    // ms = 2 s before it is judged.
    for (int i = 0; i < 200 && after > before; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        after = Threads();
    }
    EXPECT_LE(after, before) << "every thread of the layer has ended";
    EXPECT_EQ(ThreadsNamed("ZorvanDecode"), 0u);
    for (int port : ports)
        EXPECT_FALSE(ZORVAN_InputData(port, packets[0].bytes.data(), int(packets[0].bytes.size())));
    // Leaves the layer running again, as TearDown expects to quit it.
    ASSERT_TRUE(ZORVAN_Initial());
}

TEST_F(ZorvanPortTest, StopDropsTheQueueAndThePortOpensAgain)
{
    const int port = NewPort();
    FrameLog log;
    ZORVAN_SetDisplayCBFun(port, &FrameLog::Callback, &log);
    const auto packets = VideoOnly("h264_small.mkv");
    FeedAll(port, packets);
    ASSERT_TRUE(ZORVAN_Stop(port));
    // The callback is not set again: it stays with the port across ZORVAN_Stop, and the frames fed
    // later must reach the same log.
    ASSERT_TRUE(ZORVAN_OpenStream(port, 0));
    // That nothing is shown cannot be waited for, so the test gives queued input 30 ms to appear.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(log.Count(), 0u) << "queued input was dropped";
    FeedAll(port, packets);
    EXPECT_TRUE(WaitFor([&] { return log.Count() == packets.size(); }));
}

// Each port decodes on a thread of its own; a closed port's thread goes on to a port opened
// later instead of ending, also one opened before it has left the closed port's loop (opening
// and closing start and join no thread on the caller's).
TEST_F(ZorvanPortTest, ClosedPortsHandTheirThreadsToPortsOpenedLater)
{
    ZORVAN_Quit(); // no thread of an earlier test waits
    ASSERT_TRUE(ZORVAN_Initial());
    EXPECT_EQ(zorvan_testing::IdlePortThreads(), 0);
    const auto packets = VideoOnly("h264_small.mkv");
    constexpr int kPorts = 4;
    // Runs one full round of opening, feeding, checking and destroying four ports, and returns the
    // ids of the threads that called back, so that rounds can be compared.
    auto decode = [&] {
        // Sized once and never grown, because the ports hold pointers to its elements. The ports
        // are destroyed before it goes out of scope.
        std::vector<FrameLog> logs(kPorts);
        std::vector<int> ports;
        for (int i = 0; i < kPorts; ++i) {
            ports.push_back(NewPort());
            ZORVAN_SetDisplayCBFun(ports.back(), &FrameLog::Callback, &logs[size_t(i)]);
            ZORVAN_OpenStream(ports.back(), 0);
        }
        // Packets go round the ports in turn, so that the four are busy at the same time. Feed is
        // repeated while a queue is full.
        for (const auto& p : packets)
            for (int port : ports)
                WaitFor([&] { return Feed(port, p); });
        std::set<std::thread::id> threads;
        for (int i = 0; i < kPorts; ++i) {
            FrameLog& log = logs[size_t(i)];
            EXPECT_TRUE(WaitFor([&] { return log.Count() == packets.size(); })) << "port " << i;
            std::set<std::thread::id> own;
            for (const Frame& f : log.Video())
                own.insert(f.thread);
            EXPECT_EQ(own.size(), 1u) << "port " << i << " decodes on one thread";
            threads.insert(own.begin(), own.end());
            EXPECT_FALSE(own.count(std::this_thread::get_id()));
        }
        // With one thread per port, four distinct ids in the union mean that no two ports shared a
        // thread.
        EXPECT_EQ(threads.size(), size_t(kPorts)) << "one thread per port";
        for (int port : ports)
            EXPECT_TRUE(ZORVAN_DestroyPort(port));
        return threads;
    };
    const std::set<std::thread::id> first = decode();
    // Waits until the four threads are idle, so that the second round tests reuse of waiting
    // threads. The third round leaves this wait out on purpose.
    ASSERT_TRUE(WaitFor([] { return zorvan_testing::IdlePortThreads() == kPorts; }));
    const std::set<std::thread::id> second = decode();
    // Sets are compared because it does not matter which thread serves which port, only that no
    // new one appears.
    EXPECT_EQ(second, first) << "the closed ports' threads ran the new ones";
    // Opened at once after the closes, as a split screen's step does: the threads still leaving
    // the closed ports' loops run the new ones, and no thread is started.
    const std::set<std::thread::id> third = decode();
    EXPECT_EQ(third, first) << "the threads leaving their loops ran the new ones";
    EXPECT_TRUE(WaitFor([] { return zorvan_testing::IdlePortThreads() == kPorts; }));
    ASSERT_TRUE(ZORVAN_Quit());
    EXPECT_EQ(zorvan_testing::IdlePortThreads(), 0) << "quitting ends them";
    ASSERT_TRUE(ZORVAN_Initial());
}
