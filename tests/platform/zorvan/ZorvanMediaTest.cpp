// Snapshots, recording, talk-audio encoding, sound output and capture.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include <QString>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "tests/platform/zorvan/ZorvanTestUtil.h"
#include "tests/TempFolder.h"

using namespace zt;

namespace {

// Drives the library through its public ZORVAN_ calls and checks what comes out: bitmap bytes,
// recorded files, encoded talk audio and sound blocks. The fixture starts the library with the
// chosen sound backend and gives each test its own folder, which TearDown removes after the
// library has stopped. Tests feed clip packets to a port, wait until its counters or a callback
// log show the work is done, and then inspect files or logs. Callback logs live on the test's
// stack, so a port must stop calling them before they go.
class ZorvanMediaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backend must be set before ZORVAN_Initial. That is why a derived fixture assigns the
        // backend field first and calls this SetUp afterwards.
        zorvan_testing::SetAudioBackend(backend);
        ASSERT_TRUE(ZORVAN_Initial());
        dir = MakeTempFolder("zorvan-test-");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override
    {
        ZORVAN_Quit();
        // ZorvanSinkTest registers a clock that is a member of the fixture and dies with it.
        // Clearing the pointer here, once the library has stopped, keeps it from outliving that
        // object.
        zorvan_testing::SetClock(nullptr);
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    std::vector<std::string> Files()
    {
        std::vector<std::string> out;
        // The -A option also lists names that begin with a dot, so a hidden temporary file left
        // behind would show up in the comparison.
        FILE* ls = popen(("ls -A '" + dir + "'").c_str(), "r");
        char line[512];
        while (ls && fgets(line, sizeof line, ls)) {
            std::string s(line);
            // fgets keeps the newline at the end of each name, so the last character is dropped.
            s.pop_back();
            out.push_back(s);
        }
        if (ls)
            pclose(ls);
        return out;
    }

    zorvan_testing::AudioBackend backend = zorvan_testing::AudioBackend::NoDevice;
    std::string dir;
};

// A file that can't be opened gives an empty vector and no error. Callers therefore assert the
// size before they index into the result.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Reads four bytes in the machine's own byte order, which matches BMP fields on a little-endian
// machine. The copy avoids an unaligned read, as BMP fields at offsets 2 and 10 are not on a
// 4-byte boundary. The caller must make sure that at + 4 lies within the buffer.
uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Builds a picture of one flat colour with tightly packed planes. Chroma sizes are rounded up for
// odd dimensions: 3 x 2 gives 6 luma bytes and two chroma planes of 2 x 1, 10 bytes in all, while
// 4 x 4 gives 16 + 4 + 4 = 24.
std::vector<uint8_t> I420(int w, int h, uint8_t y, uint8_t u, uint8_t v)
{
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;
    std::vector<uint8_t> p(size_t(w * h + 2 * cw * ch));
    std::fill(p.begin(), p.begin() + w * h, y);
    std::fill(p.begin() + w * h, p.begin() + w * h + cw * ch, u);
    std::fill(p.begin() + w * h + cw * ch, p.end(), v);
    return p;
}

} // namespace

// ---- snapshots ----

TEST_F(ZorvanMediaTest, SnapshotIsABottomUp24BitBmpAtExactlyThatPath)
{
    // 3 x 2: rows of 9 bytes padded to 12; top row white, bottom row black.
    std::vector<uint8_t> pic = I420(3, 2, 16, 128, 128);
    // With a width of 3 the first three luma bytes are the top row. In limited-range video 235 is
    // white and 16 is black, and chroma 128 adds no colour.
    pic[0] = pic[1] = pic[2] = 235;
    const std::string path = dir + "/snap"; // no extension is added
    FRAME_INFO info{3, 2, 0, ZORVAN_FOURCC_I420};
    ASSERT_TRUE(ZORVAN_ConvertToBMPFile(pic.data(), int(pic.size()), info, path.c_str()));
    EXPECT_EQ(Files(), std::vector<std::string>{"snap"}) << "no temporary file is left";
    const std::vector<uint8_t> b = ReadFile(path);
    ASSERT_EQ(b.size(), 14u + 40 + 12 * 2);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    // Offset 2 holds the file size, 10 the start of the pixels (14 + 40 = 54), 14 the size of the
    // second header, 18 the width, 22 the height and 28 the bits per pixel.
    EXPECT_EQ(U32(b, 2), b.size());
    EXPECT_EQ(U32(b, 10), 54u);
    EXPECT_EQ(U32(b, 14), 40u);
    EXPECT_EQ(U32(b, 18), 3u);
    EXPECT_EQ(U32(b, 22), 2u) << "positive height: bottom-up";
    EXPECT_EQ(b[28], 24);
    // The first stored row is the bottom (black) one, the second the top (white) one.
    EXPECT_LT(b[54], 10);
    EXPECT_GT(b[54 + 12], 245);
    // The three pixels fill bytes 54 to 62 of the first stored row, so byte 63 is the first of its
    // three padding bytes.
    EXPECT_EQ(b[54 + 9], 0) << "padding";
}

// Each case spoils one thing in a call that would otherwise succeed. A 4 x 4 picture needs exactly
// 24 bytes, so a length of 23 is one short.
TEST_F(ZorvanMediaTest, SnapshotRefusesBadInputAndLeavesNoFile)
{
    const std::vector<uint8_t> pic = I420(4, 4, 100, 128, 128);
    const std::string path = dir + "/x.bmp";
    struct Case {
        const char* what;
        const uint8_t* data;
        int length;
        FRAME_INFO info;
        std::string path;
    } cases[] = {
        {"null buffer", nullptr, 24, {4, 4, 0, ZORVAN_FOURCC_I420}, path},
        {"short buffer", pic.data(), 23, {4, 4, 0, ZORVAN_FOURCC_I420}, path},
        {"zero width", pic.data(), 24, {0, 4, 0, ZORVAN_FOURCC_I420}, path},
        {"too tall", pic.data(), 24, {4, 8193, 0, ZORVAN_FOURCC_I420}, path},
        {"negative height", pic.data(), 24, {4, -4, 0, ZORVAN_FOURCC_I420}, path},
        {"other format", pic.data(), 24, {4, 4, 0, 0x32315659}, path},
        {"empty path", pic.data(), 24, {4, 4, 0, ZORVAN_FOURCC_I420}, ""},
        {"missing folder", pic.data(), 24, {4, 4, 0, ZORVAN_FOURCC_I420}, dir + "/no/x.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ZORVAN_ConvertToBMPFile(c.data, c.length, c.info, c.path.c_str())) << c.what;
    EXPECT_TRUE(Files().empty()) << "no file and no folder";
    // The same buffer and path with nothing spoiled are accepted, which ties each refusal above to
    // the one value that was changed.
    EXPECT_TRUE(ZORVAN_ConvertToBMPFile(pic.data(), 24, {4, 4, 0, ZORVAN_FOURCC_I420}, path.c_str()));
}

TEST_F(ZorvanMediaTest, SnapshotOfADecodedPictureKeepsItsColours)
{
    int port = 0;
    ASSERT_TRUE(ZORVAN_CreatePort(port));
    FrameLog log;
    // The pixels are needed after the callback has returned, because the snapshot is made from the
    // logged frame once the port is gone.
    log.keepData = true;
    ZORVAN_SetDisplayCBFun(port, &FrameLog::Callback, &log);
    ZORVAN_OpenStream(port, 0);
    FeedAll(port, VideoOnly("redblue.mkv")); // red left half, blue right half
    ASSERT_TRUE(WaitFor([&] { return log.Count() >= 1; }));
    const Frame f = log.Video().front();
    ASSERT_TRUE(ZORVAN_DestroyPort(port)); // before the log goes
    const std::string path = dir + "/redblue.bmp";
    ASSERT_TRUE(ZORVAN_ConvertToBMPFile(f.data.data(), f.length, {f.width, f.height, f.time, f.format},
                                        path.c_str()));
    const std::vector<uint8_t> b = ReadFile(path);
    // A row of 320 pixels takes 960 bytes, already a multiple of 4, so there is no padding. The
    // pixel at x 40, y 10 is in stored row 239 - 10 = 229, at byte 54 + 229 * 960 + 120 = 220014.
    ASSERT_EQ(b.size(), 54u + 320 * 3 * 240);
    // Pixels stored bottom-up as B, G, R.
    const auto at = [&](int x, int y) { return b.data() + 54 + size_t(239 - y) * 960 + size_t(x) * 3; };
    // Columns 40 and 280 lie far from the colour edge at 160, where chroma shared between
    // neighbouring pixels would blend red and blue. The limits of 200 and 60 leave room for coding
    // loss.
    for (int y : {10, 120, 230}) {
        const uint8_t* red = at(40, y);
        EXPECT_TRUE(red[2] > 200 && red[1] < 60 && red[0] < 60) << y;
        const uint8_t* blue = at(280, y);
        EXPECT_TRUE(blue[0] > 200 && blue[1] < 60 && blue[2] < 60) << y;
    }
}

// ---- recording ----

namespace {
// Collects what the write callback reports. A call without a data pointer marks the end of the
// recording, and its length tells how it ended. The initial endLength of -1 can't be mistaken for
// the 0 of a normal end.
struct WriteLog {
    std::mutex mutex;
    std::vector<FRAME_TYPE> frames;
    std::vector<uint64_t> times;
    int ends = 0;
    int endLength = -1;
    static void Callback(int, const FRAME_TYPE& f, const _file_time& t, void* ctx)
    {
        auto* self = static_cast<WriteLog*>(ctx);
        std::lock_guard<std::mutex> g(self->mutex);
        if (!f.pDataBuf) {
            self->ends++;
            self->endLength = f.nDataLen;
            return;
        }
        FRAME_TYPE copy = f;
        // Only the frame's fields are kept. Dropping the pointer means that the log never holds an
        // address whose lifetime it does not control.
        copy.pDataBuf = nullptr;
        self->frames.push_back(copy);
        self->times.push_back(t.nTime);
    }
    int Ends()
    {
        std::lock_guard<std::mutex> g(mutex);
        return ends;
    }
};

struct Probe {
    std::vector<AVCodecID> codecs;
    std::vector<int> packets;
    bool increasing = true;
};

// Reads a recording back with libavformat, giving the codec and packet count of each stream and
// whether timestamps rise. If the file can't be opened the lists stay empty, so callers check the
// number of streams before indexing.
Probe ProbeFile(const std::string& path)
{
    Probe out;
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0)
        return out;
    avformat_find_stream_info(fmt, nullptr);
    for (unsigned i = 0; i < fmt->nb_streams; ++i)
        out.codecs.push_back(fmt->streams[i]->codecpar->codec_id);
    out.packets.assign(fmt->nb_streams, 0);
    // Starting from the lowest value lets a first timestamp of 0 pass. libavformat marks a missing
    // timestamp with that same value, so a packet without one also counts as not increasing.
    std::vector<int64_t> last(fmt->nb_streams, INT64_MIN);
    AVPacket* pkt = av_packet_alloc();
    while (av_read_frame(fmt, pkt) >= 0) {
        out.packets[pkt->stream_index]++;
        // Equal timestamps fail too. Packets come in file order, so this check suits clips whose
        // frames are stored in the order they are shown.
        if (pkt->pts <= last[pkt->stream_index])
            out.increasing = false;
        last[pkt->stream_index] = pkt->pts;
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    avformat_close_input(&fmt);
    return out;
}

// One clip and the codecs its recording should hold. AV_CODEC_ID_NONE stands for a clip without
// audio, where the audio checks are skipped.
struct RecordCase {
    const char* clip;
    AVCodecID video;
    AVCodecID audio;
};
} // namespace

class ZorvanRecordTest : public ZorvanMediaTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(ZorvanRecordTest, PacketsAreMuxedUnchangedIntoMatroska)
{
    const RecordCase c = GetParam();
    int port = 0;
    ASSERT_TRUE(ZORVAN_CreatePort(port));
    const std::string path = dir + "/20260101_101010_7";
    ASSERT_TRUE(ZORVAN_StartDataRecord(port, path.c_str(), 0));
    WriteLog log;
    ASSERT_TRUE(ZORVAN_SetWriteFileCBFun(port, &WriteLog::Callback, &log));
    const auto packets = Packets(c.clip);
    // Frames before the first key frame are not written.
    auto late = packets;
    // Removing the opening key frame leaves 24 video frames that depend on it, and these must be
    // skipped up to the next key frame. For h264_small.mkv, with 50 packets, 49 are fed and 49 -
    // 24 = 25 are written.
    late.erase(late.begin());
    FeedAll(port, late);
    size_t video = 0, audio = 0;
    for (const auto& p : late)
        (p.fields.kind == clippack::kKindVideo ? video : audio)++;
    // Waiting until every packet is taken keeps the expected counts independent of what happens to
    // packets still queued when the port is destroyed.
    ASSERT_TRUE(WaitFor([&] { return Counters(port).taken == late.size(); }));
    // The end of the recording is reported by the time this returns, so the log can be read below
    // without its lock and the file is complete for probing.
    ASSERT_TRUE(ZORVAN_DestroyPort(port));
    EXPECT_EQ(log.ends, 1);
    EXPECT_EQ(log.endLength, 0) << "normal end";
    size_t writtenVideo = 0;
    for (const FRAME_TYPE& f : log.frames)
        writtenVideo += f.bIsAudio ? 0 : 1;
    EXPECT_EQ(writtenVideo, video - 24) << "from the key frame at packet 25 on";
    const Probe probe = ProbeFile(path);
    ASSERT_EQ(probe.codecs.size(), audio ? 2u : 1u);
    EXPECT_EQ(probe.codecs[0], c.video);
    EXPECT_EQ(probe.packets[0], int(video - 24));
    if (audio) {
        EXPECT_EQ(probe.codecs[1], c.audio);
        EXPECT_GT(probe.packets[1], 0);
    }
    EXPECT_TRUE(probe.increasing);
}

INSTANTIATE_TEST_SUITE_P(Clips, ZorvanRecordTest,
                         ::testing::Values(RecordCase{"h264_alaw.mkv", AV_CODEC_ID_H264, AV_CODEC_ID_PCM_ALAW},
                                           RecordCase{"h265_mulaw.mkv", AV_CODEC_ID_HEVC, AV_CODEC_ID_PCM_MULAW},
                                           RecordCase{"h264_pcm.mkv", AV_CODEC_ID_H264, AV_CODEC_ID_PCM_S16LE},
                                           RecordCase{"h264_small.mkv", AV_CODEC_ID_H264, AV_CODEC_ID_NONE}),
                         [](const ::testing::TestParamInfo<RecordCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in test
                             // names, so the extension is cut off: h264_alaw.mkv becomes
                             // h264_alaw.
                             std::string n = info.param.clip;
                             return n.substr(0, n.find('.'));
                         });

TEST_F(ZorvanMediaTest, WriteErrorEndsTheRecordingOnceAndLaterPacketsAreTaken)
{
    int port = 0;
    ASSERT_TRUE(ZORVAN_CreatePort(port));
    // The file system fills up after the header and the first cluster.
    zorvan_testing::SetRecordWriteLimit(64 * 1024);
    const std::string path = dir + "/full";
    ASSERT_TRUE(ZORVAN_StartDataRecord(port, path.c_str(), 0));
    WriteLog log;
    ZORVAN_SetWriteFileCBFun(port, &WriteLog::Callback, &log);
    const auto packets = VideoOnly("h264_alaw.mkv");
    // The clip is fed six times so that the data passes the 64 KB limit. The extra round after the
    // error brings the total taken to 7 times the clip, showing that a failed recording doesn't
    // block the port.
    for (int round = 0; round < 6; ++round)
        FeedAll(port, packets);
    ASSERT_TRUE(WaitFor([&] { return log.Ends() == 1; }));
    EXPECT_GT(log.endLength, 0) << "the failed frame's length tells an error from a normal end";
    FeedAll(port, packets);
    ASSERT_TRUE(WaitFor([&] { return Counters(port).taken == 7 * packets.size(); }));
    ZORVAN_DestroyPort(port);
    // The limit is set without naming a port or file, so it is put back to -1 here and not left
    // for the tests that follow.
    zorvan_testing::SetRecordWriteLimit(-1);
    EXPECT_EQ(log.ends, 1) << "reported once";
}

TEST_F(ZorvanMediaTest, RecordingsNeverWriteOverWhatExists)
{
    const std::string existing = dir + "/existing";
    {
        std::ofstream out(existing);
        out << "keep";
    }
    const std::string link = dir + "/dangling";
    // The link points to a file that does not exist. Creating a file through it would make the
    // target, whereas an exclusive create fails with EEXIST on the link itself.
    ASSERT_EQ(symlink((dir + "/nowhere").c_str(), link.c_str()), 0);
    const struct {
        std::string path;
        int error;
    } cases[] = {{existing, EEXIST}, {link, EEXIST}, {dir + "/missing/folder/file", ENOENT}};
    int port = 0;
    ASSERT_TRUE(ZORVAN_CreatePort(port));
    for (const auto& c : cases) {
        // The first two cases expect the same error, so without this reset a value left by the
        // first could satisfy the second.
        errno = 0;
        EXPECT_FALSE(ZORVAN_StartDataRecord(port, c.path.c_str(), 0)) << c.path;
        EXPECT_EQ(errno, c.error) << c.path;
    }
    ZORVAN_DestroyPort(port);
    std::ifstream in(existing);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "keep");
    struct stat st{};
    EXPECT_NE(stat((dir + "/nowhere").c_str(), &st), 0) << "the link's target was not made";
    EXPECT_NE(stat((dir + "/missing").c_str(), &st), 0);
}

// The file is created as soon as recording starts, which claims the path, and is removed again
// when the port goes without having received a frame.
TEST_F(ZorvanMediaTest, ARecordingWithoutFramesLeavesNoFile)
{
    int port = 0;
    ASSERT_TRUE(ZORVAN_CreatePort(port));
    const std::string path = dir + "/empty";
    ASSERT_TRUE(ZORVAN_StartDataRecord(port, path.c_str(), 0));
    struct stat st{};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << "made at once";
    ZORVAN_DestroyPort(port);
    EXPECT_NE(stat(path.c_str(), &st), 0);
}

TEST_F(ZorvanMediaTest, RecordingCutToHalfStillDecodesItsFirstFrames)
{
    int port = 0;
    ASSERT_TRUE(ZORVAN_CreatePort(port));
    const std::string path = dir + "/cut";
    ASSERT_TRUE(ZORVAN_StartDataRecord(port, path.c_str(), 0));
    const auto packets = Packets("h264_alaw.mkv");
    FeedAll(port, packets);
    ASSERT_TRUE(WaitFor([&] { return Counters(port).taken == packets.size(); }));
    ASSERT_TRUE(ZORVAN_DestroyPort(port));
    struct stat st{};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    ASSERT_EQ(truncate(path.c_str(), st.st_size / 2), 0); // as a crash or a full disk leaves it

    AVFormatContext* fmt = nullptr;
    ASSERT_GE(avformat_open_input(&fmt, path.c_str(), nullptr, nullptr), 0);
    avformat_find_stream_info(fmt, nullptr);
    const int video = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    ASSERT_GE(video, 0);
    const AVCodec* codec = avcodec_find_decoder(fmt->streams[video]->codecpar->codec_id);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(ctx, fmt->streams[video]->codecpar);
    ASSERT_EQ(avcodec_open2(ctx, codec, nullptr), 0);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int decoded = 0;
    // The decoder is not drained at the end, so frames it still holds back are not counted. The
    // limit of 10 is a lower bound and not the exact number of frames before the cut.
    while (av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == video && avcodec_send_packet(ctx, pkt) >= 0)
            while (avcodec_receive_frame(ctx, frame) >= 0)
                decoded += frame->width == 320 && frame->height == 240 ? 1 : 0;
        av_packet_unref(pkt);
    }
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    avformat_close_input(&fmt);
    EXPECT_GE(decoded, 10) << "the frames before the cut";
}

TEST_F(ZorvanMediaTest, StopEndsTheRecordingNormally)
{
    int port = 0;
    ASSERT_TRUE(ZORVAN_CreatePort(port));
    const std::string path = dir + "/rec";
    ZORVAN_StartDataRecord(port, path.c_str(), 0);
    WriteLog log;
    ZORVAN_SetWriteFileCBFun(port, &WriteLog::Callback, &log);
    FeedAll(port, VideoOnly("h264_small.mkv"));
    ASSERT_TRUE(WaitFor([&] { return Counters(port).taken == 50; }));
    ASSERT_TRUE(ZORVAN_Stop(port));
    // The port still exists here, so the end report and the readable file must come from
    // ZORVAN_Stop and not from destroying the port.
    EXPECT_EQ(log.Ends(), 1);
    EXPECT_EQ(log.endLength, 0);
    EXPECT_EQ(ProbeFile(path).packets, std::vector<int>{50});
    EXPECT_EQ(Counters(port).decoded, 0u) << "a recording port never decodes";
}

// ---- encoding ----

TEST_F(ZorvanMediaTest, TalkAudioEncodingTypes)
{
    int port = 0;
    ASSERT_TRUE(ZORVAN_CreatePort(port));
    // 640 bytes are 320 samples of 16 bits, or 40 ms at 8 kHz. Types 6 and 7 give one G.711 byte
    // per sample, hence 320 bytes, with 0xD5 as A-law silence and 0xFF as mu-law silence. Type 1
    // passes all 640 bytes through.
    std::vector<uint8_t> pcm(640, 0); // silence
    uint8_t out[1212];
    int n = -1;
    EXPECT_FALSE(ZORVAN_AudioEncode(port, pcm.data(), 640, out, 1212, n)) << "before StartAudioEncode";
    struct Case {
        unsigned short type;
        tWAVEFORMATEX format;
        int outLen;
        uint8_t silence;
    } cases[] = {
        {6, {6, 1, 8000, 8000, 1, 8, 0}, 320, 0xD5},
        {7, {7, 1, 8000, 8000, 1, 8, 0}, 320, 0xFF},
        {1, {1, 1, 8000, 16000, 2, 16, 0}, 640, 0},
    };
    for (const Case& c : cases) {
        tWAVEFORMATEX f{};
        // The encoder is started again on the same port for each type without a stop in between,
        // so a new start must replace the earlier setting.
        ASSERT_TRUE(ZORVAN_StartAudioEncode(port, c.type, f)) << c.type;
        EXPECT_EQ(std::memcmp(&f, &c.format, sizeof f), 0) << c.type;
        ASSERT_TRUE(ZORVAN_AudioEncode(port, pcm.data(), 640, out, 1212, n));
        EXPECT_EQ(n, c.outLen);
        EXPECT_EQ(out[0], c.silence);
        EXPECT_FALSE(ZORVAN_AudioEncode(port, pcm.data(), 639, out, 1212, n)) << "odd length";
        // One byte less than the result needs is refused, for example 319 bytes for type 6.
        EXPECT_FALSE(ZORVAN_AudioEncode(port, pcm.data(), 640, out, c.outLen - 1, n)) << "too small";
    }
    tWAVEFORMATEX f{};
    EXPECT_FALSE(ZORVAN_StartAudioEncode(port, 2, f));
    EXPECT_FALSE(ZORVAN_StartAudioEncode(port, 0x1B, f));
}

// ---- sound ----

namespace {
struct CaptureLog {
    std::mutex mutex;
    std::vector<std::vector<uint8_t>> blocks;
    std::thread::id thread;
    static void Callback(int, const void* pcm, int len, void* user)
    {
        auto* self = static_cast<CaptureLog*>(user);
        std::lock_guard<std::mutex> g(self->mutex);
        self->thread = std::this_thread::get_id();
        // The block is copied inside the callback, so the tests can examine it later without
        // relying on the caller's buffer.
        self->blocks.emplace_back(static_cast<const uint8_t*>(pcm), static_cast<const uint8_t*>(pcm) + len);
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> g(mutex);
        return blocks.size();
    }
};
} // namespace

// A Qt message handler is a plain function with no user pointer, so the warnings have to be
// gathered in globals. The lock is there because Qt may call the handler from any thread that
// logs.
std::mutex g_warningMutex;
std::vector<std::string> g_warnings;

void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    std::lock_guard<std::mutex> g(g_warningMutex);
    if (type == QtWarningMsg)
        g_warnings.push_back(text.toStdString());
}

TEST_F(ZorvanMediaTest, WithoutDevicesSoundIsRefusedAndNothingIsCaptured)
{
    // The fixture has already started the library. It is stopped and started again so that the
    // handler is in place for the whole of the run being checked.
    ZORVAN_Quit();
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&CollectWarnings);
    ASSERT_TRUE(ZORVAN_Initial());
    int port = 0;
    ASSERT_TRUE(ZORVAN_CreatePort(port));
    EXPECT_FALSE(ZORVAN_PlaySound(port));
    EXPECT_EQ(zorvan_testing::OutputBackendInUse(), zorvan_testing::OutputInUse::NullFallback);
    CaptureLog log;
    // The fields start as ones so that the comparison with zeros below proves the refused call
    // cleared them.
    tWAVEFORMATEX f{1, 1, 1, 1, 1, 1, 1};
    EXPECT_FALSE(ZORVAN_StartAudioCapture(port, &CaptureLog::Callback, &log, 0, f));
    const tWAVEFORMATEX zero{};
    EXPECT_EQ(std::memcmp(&f, &zero, sizeof f), 0);
    qInstallMessageHandler(previous);
    {
        std::lock_guard<std::mutex> g(g_warningMutex);
        ASSERT_EQ(g_warnings.size(), 2u) << "one for the output, one for the input";
        EXPECT_NE(g_warnings[0].find("sound output"), std::string::npos);
        EXPECT_NE(g_warnings[1].find("sound input"), std::string::npos);
    }
    EXPECT_TRUE(ZORVAN_SetVolume(30)) << "the volume is kept without a device";
    unsigned short v = 0;
    ASSERT_TRUE(ZORVAN_GetVolume(v));
    EXPECT_EQ(v, 30);
}

TEST_F(ZorvanMediaTest, QtOutputWithoutAnApplicationFallsBackToTheSilentSink)
{
    ZORVAN_Quit();
    // The backend is changed only while the library is stopped. The next test isn't affected,
    // since its SetUp chooses a backend again.
    zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::Qt);
    ASSERT_TRUE(ZORVAN_Initial());
    int port = 0;
    ASSERT_TRUE(ZORVAN_CreatePort(port));
    EXPECT_FALSE(ZORVAN_PlaySound(port)) << "never reported as success";
    EXPECT_EQ(zorvan_testing::OutputBackendInUse(), zorvan_testing::OutputInUse::NullFallback);
}

// Runs the library against a sink that records what it is given and a clock that moves only when a
// test advances it. Clock and backend are set before the base SetUp starts the library, and the
// recorded sink is cleared afterwards so that output from an earlier test is not counted.
class ZorvanSinkTest : public ZorvanMediaTest {
protected:
    void SetUp() override
    {
        zorvan_testing::SetClock(&clock);
        backend = zorvan_testing::AudioBackend::RecordingSink;
        ZorvanMediaTest::SetUp();
        zorvan_testing::ClearRecordedSink();
    }
    zorvan_testing::ManualClock clock;
};

TEST_F(ZorvanSinkTest, VolumeStartsAt70AndIsClampedTo100)
{
    unsigned short v = 0;
    ASSERT_TRUE(ZORVAN_GetVolume(v));
    EXPECT_EQ(v, 70);
    ASSERT_TRUE(ZORVAN_SetVolume(150));
    ASSERT_TRUE(ZORVAN_GetVolume(v));
    EXPECT_EQ(v, 100);
    EXPECT_EQ(zorvan_testing::RecordedSink().volume, 100u);
}

TEST_F(ZorvanSinkTest, OnePortIsHeardAtATimeAndAtMost200MsQueue)
{
    int a = 0, b = 0;
    ASSERT_TRUE(ZORVAN_CreatePort(a));
    ASSERT_TRUE(ZORVAN_CreatePort(b));
    for (int p : {a, b}) {
        ZORVAN_SetStreamOpenMode(p, ZORVAN_MODE_AUDIO);
        ZORVAN_OpenStream(p, 0);
    }
    ASSERT_TRUE(ZORVAN_PlaySound(a));
    ASSERT_TRUE(ZORVAN_PlaySound(b));
    EXPECT_EQ(zorvan_testing::RecordedSink().port, b) << "the previous one falls silent";
    std::vector<clippack::Packet> audio;
    for (const auto& p : Packets("h264_alaw.mkv"))
        if (p.fields.kind == clippack::kKindAudio)
            audio.push_back(p);
    ASSERT_GE(audio.size(), 25u);
    FeedAll(a, audio); // not heard
    FeedAll(b, audio); // 1 s and more at once: only the newest 200 ms stay queued
    ASSERT_TRUE(WaitFor([&] { return Counters(b).taken == audio.size() && Counters(a).taken == audio.size(); }));
    // Each packet decodes to 640 bytes, or 40 ms, and 200 ms is 3200 bytes. With 25 packets, 16000
    // bytes arrive and at least 12800 must be dropped. The clock stands still until then, so
    // playback can't drain the queue first.
    ASSERT_TRUE(WaitFor([&] { return zorvan_testing::RecordedSink().droppedBytes >= uint64_t(audio.size() * 640 - 3200); }));
    // Thirty steps of 20 ms cover 600 ms, well beyond the 200 ms queued. The short real sleep
    // gives the library's threads time to act on each step. Exactly 3200 bytes must come out, so
    // sound from the other port would show as excess.
    for (int i = 0; i < 30; ++i) {
        clock.Advance(20 * 1000000);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    ASSERT_TRUE(WaitFor([&] { return zorvan_testing::RecordedSink().pcm.size() == 3200; }));
    EXPECT_TRUE(ZORVAN_StopSound());
    EXPECT_EQ(zorvan_testing::RecordedSink().port, 0);
}

TEST_F(ZorvanSinkTest, ALawReachesTheSinkAsTheSamplesLibavcodecDecodes)
{
    int port = 0;
    ASSERT_TRUE(ZORVAN_CreatePort(port));
    ZORVAN_SetStreamOpenMode(port, ZORVAN_MODE_AUDIO);
    ZORVAN_OpenStream(port, 0);
    ASSERT_TRUE(ZORVAN_PlaySound(port));
    std::vector<clippack::Packet> audio;
    for (const auto& p : Packets("h264_alaw.mkv"))
        if (p.fields.kind == clippack::kKindAudio && audio.size() < 4) // 160 ms: nothing dropped
            audio.push_back(p);
    ASSERT_EQ(audio.size(), 4u);
    ASSERT_EQ(audio[0].fields.encoding, clippack::kAudioAlaw);
    std::vector<uint8_t> expected;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_PCM_ALAW);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->sample_rate = 8000;
    av_channel_layout_default(&ctx->ch_layout, 1);
    ASSERT_EQ(avcodec_open2(ctx, codec, nullptr), 0);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    for (const auto& p : audio) {
        // The payload starts after 56 bytes plus the number held in byte 33. What remains is 320
        // A-law bytes per packet, each decoding to one 16-bit sample, which gives the 640 bytes
        // per packet asserted below.
        std::vector<uint8_t> payload(p.bytes.begin() + 56 + p.bytes[33], p.bytes.end());
        // The packet borrows the vector's memory and has no reference-counted buffer.
        // avcodec_send_packet copies such data, so the vector may go at the end of each pass.
        pkt->data = payload.data();
        pkt->size = int(payload.size());
        ASSERT_GE(avcodec_send_packet(ctx, pkt), 0);
        while (avcodec_receive_frame(ctx, frame) >= 0)
            expected.insert(expected.end(), frame->data[0], frame->data[0] + frame->nb_samples * 2);
    }
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    ASSERT_EQ(expected.size(), 4u * 640);

    FeedAll(port, audio);
    ASSERT_TRUE(WaitFor([&] { return Counters(port).taken == 4; }));
    for (int i = 0; i < 100 && zorvan_testing::RecordedSink().pcm.size() < expected.size(); ++i) {
        clock.Advance(20 * 1000000);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    EXPECT_TRUE(zorvan_testing::RecordedSink().pcm == expected);
    EXPECT_EQ(zorvan_testing::RecordedSink().sampleRate, 8000);
    EXPECT_EQ(zorvan_testing::RecordedSink().channels, 1);
}

TEST_F(ZorvanSinkTest, NoCaptureBlockAfterDestroyPortReturns)
{
    // The two loops advance the clock by at most 2 s and 1 s, less than the 4 s of source. If the
    // blocks stop coming, it is because the port was destroyed and not because the source ran out.
    zorvan_testing::SetCaptureSource(std::vector<uint8_t>(8000 * 2 * 4, 0), 8000, 1); // 4 s
    int port = 0;
    ASSERT_TRUE(ZORVAN_CreatePort(port));
    CaptureLog log;
    tWAVEFORMATEX f{};
    ASSERT_TRUE(ZORVAN_StartAudioCapture(port, &CaptureLog::Callback, &log, 0, f));
    for (int i = 0; i < 50 && log.Count() < 2; ++i) {
        clock.Advance(40 * 1000000);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    ASSERT_GE(log.Count(), 2u);
    ASSERT_TRUE(ZORVAN_DestroyPort(port));
    const size_t n = log.Count();
    for (int i = 0; i < 25; ++i) {
        clock.Advance(40 * 1000000);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(log.Count(), n);
}

TEST_F(ZorvanSinkTest, CaptureDeliversThe8kMonoBlocksOfTheSource)
{
    // 0.4 s of a 16 kHz stereo source becomes ten 40-ms blocks of 8 kHz mono.
    std::vector<uint8_t> src(16000 * 4 * 4 / 10, 0);
    zorvan_testing::SetCaptureSource(src, 16000, 2);
    int port = 0;
    ASSERT_TRUE(ZORVAN_CreatePort(port));
    CaptureLog log;
    tWAVEFORMATEX f{};
    ASSERT_TRUE(ZORVAN_StartAudioCapture(port, &CaptureLog::Callback, &log, 0, f));
    const tWAVEFORMATEX pcm{1, 1, 8000, 16000, 2, 16, 0};
    EXPECT_EQ(std::memcmp(&f, &pcm, sizeof f), 0);
    for (int i = 0; i < 12 && log.Count() < 9; ++i) {
        clock.Advance(40 * 1000000);
        // Step i waits for i blocks after i + 1 advances, which keeps the clock from running far
        // ahead of the capture thread. The result is ignored because the assertion after the loop
        // decides.
        WaitFor([&] { return log.Count() >= size_t(i); }, 200);
    }
    ASSERT_TRUE(WaitFor([&] { return log.Count() >= 9; }));
    // The port is still capturing, so the lock is held while the blocks are read; the callback
    // could otherwise append to the list during the loop.
    std::lock_guard<std::mutex> g(log.mutex);
    for (const auto& b : log.blocks)
        EXPECT_EQ(b.size(), 640u);
    // Blocks arrive on a thread other than the one that started the capture, so a callback must
    // guard whatever it shares with its caller.
    EXPECT_NE(log.thread, std::this_thread::get_id());
}
