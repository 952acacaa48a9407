/*
 * Records one video track and at most one audio track into a Matroska file through libavformat,
 * whose output goes through the WritePacket and Seek callbacks here. Take holds packets from the
 * first video key frame on until the tracks can be settled; then OpenFile writes the header, the
 * held packets go out through WriteOne, and later packets go there directly. An error ends the
 * recording through Fail and a normal end through Finish; both call Close and set m_ended, after
 * which packets are ignored. The report callback runs once per written packet and once more, with
 * null data, at the end.
 */
#include "platform/zorvan/ZorvanRecorder.h"
#include "platform/zorvan/zorvan_testing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace zorvan {

namespace {
// Packet times are in 100 ns ticks, so a difference of 400000 becomes 40 ms.
constexpr uint64_t kTicksPerMs = 10000;
constexpr uint64_t kAudioWindow = 10000000; // one second of frame time

// Parameter sets of an Annex B key frame (those before its first slice), with start codes.
std::vector<uint8_t> ParameterSets(const uint8_t* p, int n, bool hevc)
{
    std::vector<int> starts;
    for (int i = 0; i + 2 < n; ++i)
        if (p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 1) {
            // A zero right before 00 00 01 is counted into the start code: 00 00 00 01 67 starts
            // at 0, not 1, and the p[begin + 2] test below then finds a four-byte code.
            starts.push_back(i > 0 && p[i - 1] == 0 ? i - 1 : i);
            i += 2;
        }
    std::vector<uint8_t> out;
    for (size_t k = 0; k < starts.size(); ++k) {
        const int begin = starts[k];
        const int end = k + 1 < starts.size() ? starts[k + 1] : n;
        const int sc = p[begin + 2] == 1 ? 3 : 4;
        if (begin + sc >= end)
            continue;
        const uint8_t h = p[begin + sc];
        // H.265 keeps the type in bits 1 to 6 of the header byte, H.264 in the low five bits: 0x40
        // gives 32 (VPS), 0x67 gives 7 (SPS).
        const int type = hevc ? (h >> 1) & 0x3F : h & 0x1F;
        const bool slice = hevc ? type < 32 : (type >= 1 && type <= 5);
        if (slice)
            break;
        if (hevc ? (type >= 32 && type <= 34) : (type == 7 || type == 8))
            out.insert(out.end(), p + begin, p + end);
    }
    return out;
}
} // namespace

Recorder* Recorder::Create(std::string path, Report report)
{
    if (path.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    // O_EXCL makes an existing path fail, so no earlier file is overwritten. On failure errno
    // still tells the caller why; on success the Recorder owns the descriptor until Close.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    return new Recorder(std::move(path), fd, std::move(report));
}

Recorder::Recorder(std::string path, int fd, Report report)
    : m_path(std::move(path)), m_report(std::move(report)), m_fd(fd)
{
    m_packet = av_packet_alloc();
}

int Recorder::WritePacket(void* opaque, uint8_t* buf, int size)
{
    auto* self = static_cast<Recorder*>(opaque);
    const int64_t limit = zorvan_testing::RecordWriteLimit();
    int done = 0;
    while (done < size) {
        int chunk = size - done;
        // With a limit set, the chunk is cut to end exactly on it: limit 1000 with 900 written
        // turns 300 into 100, and the next round returns ENOSPC. m_bytes counts bytes written, so
        // parts rewritten after a seek count again.
        if (limit >= 0 && self->m_bytes + chunk > limit)
            chunk = int(std::max<int64_t>(0, limit - self->m_bytes));
        if (chunk == 0)
            return AVERROR(ENOSPC);
        const ssize_t n = ::write(self->m_fd, buf + done, size_t(chunk));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return AVERROR(errno);
        }
        done += int(n);
        self->m_bytes += n;
    }
    return size;
}

int64_t Recorder::Seek(void* opaque, int64_t offset, int whence)
{
    auto* self = static_cast<Recorder*>(opaque);
    // libavformat asks for the file size this way; the write position must not move.
    if (whence & AVSEEK_SIZE) {
        struct stat st{};
        return ::fstat(self->m_fd, &st) == 0 ? int64_t(st.st_size) : AVERROR(errno);
    }
    const off_t at = ::lseek(self->m_fd, off_t(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : int64_t(at);
}

Recorder::~Recorder()
{
    // Does nothing if the recording has already ended; otherwise the final report runs from inside
    // the destructor.
    Finish();
    av_packet_free(&m_packet);
}

void Recorder::Take(const PacketView& packet)
{
    if (m_ended)
        return;
    if (!m_started) {
        // The first held packet is therefore a video key frame, which OpenFile relies on for the
        // parameter sets and picture size.
        if (packet.kind != kKindVideo || !packet.key)
            return;
        m_started = true;
        m_firstTime = packet.time;
        m_videoType = packet.encoding;
    }
    if (!m_open) {
        if (packet.kind == kKindAudio && !m_audioType)
            m_audioType = packet.encoding;
        Held h;
        h.bytes.assign(packet.payload, packet.payload + packet.payloadLen);
        h.view = packet;
        // The view pointed into the caller's buffer; OpenAndWriteHeld points it at the held copy
        // instead.
        h.view.payload = nullptr;
        m_held.push_back(std::move(h));
        // Tracks must be declared before the header, so writing waits for audio, for a packet one
        // second past the first, or for 64 held packets. Packets with time 0 can only end the wait
        // by count.
        const bool windowOver = packet.time && m_firstTime && packet.time >= m_firstTime + kAudioWindow;
        if (!m_audioType && !windowOver && m_held.size() < 64)
            return;
        OpenAndWriteHeld();
        return;
    }
    WriteOne(packet);
}

bool Recorder::OpenAndWriteHeld()
{
    if (!OpenFile()) {
        Fail(int(m_held.front().bytes.size()));
        return false;
    }
    std::vector<Held> held;
    // Moved out first because a failing WriteOne calls Fail, which clears m_held and would
    // invalidate this loop.
    held.swap(m_held);
    for (Held& h : held) {
        h.view.payload = h.bytes.data();
        if (!WriteOne(h.view))
            return false;
    }
    return true;
}

bool Recorder::OpenFile()
{
    if (avformat_alloc_output_context2(&m_fmt, nullptr, "matroska", nullptr) < 0 || !m_fmt)
        return false;
    AVStream* vs = avformat_new_stream(m_fmt, nullptr);
    if (!vs)
        return false;
    const bool hevc = m_videoType == kVideoH265;
    vs->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    vs->codecpar->codec_id = hevc ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264;
    vs->time_base = AVRational{1, 1000};
    const Held& first = m_held.front();
    std::vector<uint8_t> ps = ParameterSets(first.bytes.data(), int(first.bytes.size()), hevc);
    if (!ps.empty()) {
        vs->codecpar->extradata =
            static_cast<uint8_t*>(av_mallocz(ps.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!vs->codecpar->extradata)
            return false;
        std::memcpy(vs->codecpar->extradata, ps.data(), ps.size());
        vs->codecpar->extradata_size = int(ps.size());
    }
    // The muxer wants the picture size; read it from the first key frame.
    {
        const AVCodec* dec = avcodec_find_decoder(vs->codecpar->codec_id);
        AVCodecContext* ctx = dec ? avcodec_alloc_context3(dec) : nullptr;
        AVPacket* pkt = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        if (ctx && pkt && frame && avcodec_open2(ctx, dec, nullptr) == 0 &&
            av_new_packet(pkt, int(first.bytes.size())) == 0) {
            // The decoder may read past the payload, so it gets a copy in a padded packet rather
            // than the vector's bytes.
            std::memcpy(pkt->data, first.bytes.data(), first.bytes.size());
            if (avcodec_send_packet(ctx, pkt) == 0) {
                // The null packet drains the decoder, which could otherwise wait for more input
                // before giving out the picture.
                avcodec_send_packet(ctx, nullptr);
                if (avcodec_receive_frame(ctx, frame) == 0) {
                    vs->codecpar->width = frame->width;
                    vs->codecpar->height = frame->height;
                }
            }
        }
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&ctx);
    }
    m_videoStream = vs->index;
    if (m_audioType) {
        AVStream* as = avformat_new_stream(m_fmt, nullptr);
        if (!as)
            return false;
        as->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
        as->codecpar->codec_id = m_audioType == kAudioAlaw    ? AV_CODEC_ID_PCM_ALAW
                                 : m_audioType == kAudioMulaw ? AV_CODEC_ID_PCM_MULAW
                                                              : AV_CODEC_ID_PCM_S16LE;
        as->codecpar->sample_rate = 8000;
        av_channel_layout_default(&as->codecpar->ch_layout, 1);
        as->codecpar->bits_per_coded_sample = m_audioType == kAudioPcm ? 16 : 8;
        as->codecpar->block_align = m_audioType == kAudioPcm ? 2 : 1;
        as->time_base = AVRational{1, 1000};
        m_audioStream = as->index;
    }
    const int bufferSize = 64 * 1024;
    auto* buffer = static_cast<unsigned char*>(av_malloc(bufferSize));
    if (!buffer)
        return false;
    // Once this succeeds the context holds the buffer, and Close frees both. It also keeps this
    // pointer, so the Recorder must stay at its address while the file is open.
    m_fmt->pb = avio_alloc_context(buffer, bufferSize, 1, this, nullptr, &Recorder::WritePacket, &Recorder::Seek);
    if (!m_fmt->pb) {
        av_free(buffer);
        return false;
    }
    m_fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Small clusters reach the disk soon: a cut file loses little and a full disk shows early.
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "cluster_size_limit", "262144", 0);
    av_dict_set(&opts, "cluster_time_limit", "1000", 0);
    m_fmt->flush_packets = 1;
    const int r = avformat_write_header(m_fmt, &opts);
    av_dict_free(&opts);
    if (r < 0)
        return false;
    // Set only after the header succeeded, since a trailer may be written only then.
    m_open = true;
    return true;
}

bool Recorder::WriteOne(const PacketView& packet)
{
    const bool audio = packet.kind == kKindAudio;
    // Audio that first appears after the header was written is dropped without a report, and that
    // is not an error.
    if (audio && (m_audioStream < 0 || packet.encoding != m_audioType))
        return true; // no track for it: not written
    if (!audio && packet.encoding != m_videoType)
        return true;
    const int slot = audio ? 1 : 0;
    int64_t ms;
    if (packet.time && packet.time >= m_firstTime)
        ms = int64_t((packet.time - m_firstTime) / kTicksPerMs);
    else
        ms = m_lastMs + 40;
    // Keeps timestamps rising within each track: a second video packet at 40 ms is written at 41.
    if (ms <= m_lastTs[slot])
        ms = m_lastTs[slot] + 1;
    m_lastTs[slot] = ms;
    m_lastMs = std::max(m_lastMs, ms);
    av_packet_unref(m_packet);
    if (av_new_packet(m_packet, packet.payloadLen) < 0) {
        Fail(packet.payloadLen);
        return false;
    }
    std::memcpy(m_packet->data, packet.payload, size_t(packet.payloadLen));
    m_packet->stream_index = audio ? m_audioStream : m_videoStream;
    // The muxer may have replaced the stream's time base while writing the header, so milliseconds
    // are converted to the one in use.
    m_packet->pts = m_packet->dts = av_rescale_q(ms, AVRational{1, 1000},
                                                 m_fmt->streams[m_packet->stream_index]->time_base);
    if (!audio && packet.key)
        m_packet->flags |= AV_PKT_FLAG_KEY;
    const int r = av_write_frame(m_fmt, m_packet);
    // A failed disk write can show up only in the I/O context's error field, so both are checked.
    if (r < 0 || m_fmt->pb->error < 0) {
        Fail(packet.payloadLen);
        return false;
    }
    ++m_frames;
    FRAME_TYPE f{reinterpret_cast<const char*>(packet.payload), packet.payloadLen,
                 packet.sendIndex, uint8_t(audio ? 1 : 0)};
    m_report(f, packet.time);
    return true;
}

void Recorder::Close()
{
    if (m_fmt) {
        if (m_open) {
            av_write_trailer(m_fmt);
        }
        if (m_fmt->pb) {
            avio_flush(m_fmt->pb);
            // libavformat may have swapped the buffer for another, so the context's current one is
            // freed, not the one first allocated.
            av_freep(&m_fmt->pb->buffer);
            avio_context_free(&m_fmt->pb);
        }
        avformat_free_context(m_fmt);
        m_fmt = nullptr;
    }
    m_open = false;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        // A recording without a written frame leaves no empty file behind.
        if (m_frames == 0)
            ::unlink(m_path.c_str());
    }
}

void Recorder::Fail(int length)
{
    // Closes the file before reporting, so it is already complete or removed when the callback
    // runs.
    Close();
    m_held.clear();
    m_ended = true;
    // Null data with a positive length signals failure, hence at least 1; a good end reports
    // length 0.
    FRAME_TYPE f{nullptr, length > 0 ? length : 1, 0, 0};
    m_report(f, 0);
}

void Recorder::Finish()
{
    if (m_ended)
        return;
    // A recording shorter than the audio wait is still only in memory and is written now. If that
    // fails, Fail has already sent the final report.
    if (!m_open && !m_held.empty() && !OpenAndWriteHeld())
        return;
    bool failed = false;
    if (m_fmt && m_open) {
        // Written here rather than in Close so that its result can be reported; clearing m_open
        // keeps Close from writing a second trailer.
        if (av_write_trailer(m_fmt) < 0)
            failed = true;
        m_open = false;
        if (m_fmt->pb) {
            avio_flush(m_fmt->pb);
            if (m_fmt->pb->error < 0)
                failed = true;
        }
    }
    Close();
    m_ended = true;
    FRAME_TYPE f{nullptr, failed ? 1 : 0, 0, 0};
    m_report(f, 0);
}

} // namespace zorvan
