/*
 * Reads a media clip through FFmpeg and cuts it into packets, each with a stream header, a frame
 * header and a small extra area before the payload. Open picks at most one video and one audio
 * stream and sets up a converting filter where the video needs one. Next takes packets from a
 * queue in Impl, which Fill tops up from the container whenever it is empty. Video keeps one
 * packet per access unit while audio is recut into 40 ms blocks, and both draw their send index
 * from the same counter. Rewind starts the clip again on the same object, and ReadAll runs the
 * whole sequence once.
 */
#include "tools/clippack/ClipPacketiser.h"

#include <cstring>
#include <deque>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/bsf.h>
#include <libavformat/avformat.h>
}

#include "layer3_abstract/VeyraDefine.h"

namespace clippack {

// The packet's parts follow each other without gaps. The stream header's length counts everything
// after that header, while the frame header's dataLen counts the payload alone. A payload of 320
// bytes with an extra area of 4 gives a dataLen of 320 and a length of 324 plus the frame header's
// size.
std::vector<uint8_t> BuildPacket(const PacketFields& f, const uint8_t* payload, size_t length)
{
    using VEYRA_DEFINE::_frame_header_info;
    using VEYRA_DEFINE::_stream_header_info;
    // The encoding is written to bytes 2 and 3 of the extra area, so it needs at least 4 bytes: an
    // extraLen of 0 becomes 4, and 12 stays 12.
    const uint8_t extra = f.extraLen < 4 ? 4 : f.extraLen;
    std::vector<uint8_t> out(sizeof(_stream_header_info) + sizeof(_frame_header_info) + extra + length, 0);
    _stream_header_info sh{};
    sh.magic = VEYRA_DEFINE::STREAM_HEADER_MAGIC;
    sh.streamType = f.streamType;
    sh.keyFrame = f.keyFrame ? 1 : 0;
    sh.channelID = f.channelID;
    sh.length = uint32_t(sizeof(_frame_header_info) + extra + length);
    sh.sendIndex = f.sendIndex;
    _frame_header_info fh{};
    fh.frameKind = f.kind;
    fh.exDataLen = extra;
    fh.dataLen = uint32_t(length);
    fh.time = f.time;
    std::memcpy(out.data(), &sh, sizeof sh);
    std::memcpy(out.data() + sizeof sh, &fh, sizeof fh);
    uint8_t* ex = out.data() + sizeof sh + sizeof fh;
    // Written byte by byte, low byte first, so the order does not depend on the host.
    ex[2] = uint8_t(f.encoding);
    ex[3] = uint8_t(f.encoding >> 8);
    if (length)
        std::memcpy(ex + extra, payload, length);
    return out;
}

namespace {

// NAL units of an Annex B access unit, each with its start code.
std::vector<std::pair<size_t, size_t>> SplitNals(const uint8_t* p, size_t n)
{
    // Bytes before the first start code belong to no unit and are left out; input without a start
    // code gives an empty list.
    std::vector<size_t> starts;
    for (size_t i = 0; i + 2 < n; ++i)
        if (p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 1) {
            // A four-byte start code matches at its second zero. In 00 00 00 01 67 the match is at
            // 1, and the step back makes the unit begin at 0.
            starts.push_back(i > 0 && p[i - 1] == 0 ? i - 1 : i);
            i += 2;
        }
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t k = 0; k < starts.size(); ++k)
        out.emplace_back(starts[k], (k + 1 < starts.size() ? starts[k + 1] : n) - starts[k]);
    return out;
}

// Expects a unit as SplitNals cuts it, with its start code in front. A unit with nothing behind
// the start code gives -1, which counts as no parameter set.
int NalType(const uint8_t* nal, size_t len, bool hevc)
{
    const size_t sc = nal[2] == 1 ? 3 : 4;
    if (len <= sc)
        return -1;
    // H.265 keeps the type in six bits below the top bit, so 0x40 gives 32. H.264 keeps it in the
    // low five bits, so 0x67 gives 7.
    return hevc ? (nal[sc] >> 1) & 0x3F : nal[sc] & 0x1F;
}

bool IsParameterSet(int type, bool hevc)
{
    // H.265 has VPS, SPS and PPS as 32 to 34; H.264 has SPS as 7 and PPS as 8.
    return hevc ? (type >= 32 && type <= 34) : (type == 7 || type == 8);
}

// A key frame begins with its parameter sets: they move ahead of any SEI or delimiter.
std::vector<uint8_t> ParameterSetsFirst(const uint8_t* p, size_t n, bool hevc)
{
    std::vector<uint8_t> out;
    out.reserve(n);
    const auto nals = SplitNals(p, n);
    // The first pass copies the parameter sets and the second the rest, each in their old order:
    // delimiter, SEI, SPS, PPS, slice becomes SPS, PPS, delimiter, SEI, slice.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& nal : nals)
            if (IsParameterSet(NalType(p + nal.first, nal.second, hevc), hevc) == (pass == 0))
                out.insert(out.end(), p + nal.first, p + nal.first + nal.second);
    return out;
}

} // namespace

// The state of one open clip, which owns the FFmpeg objects. A stream index of -1 means that the
// clip has no such stream or that the options left it out.
struct ClipPacketiser::Impl {
    AVFormatContext* fmt = nullptr;
    AVBSFContext* bsf = nullptr;
    AVPacket* pkt = nullptr;
    int videoIndex = -1;
    int audioIndex = -1;
    uint16_t videoType = 0;
    uint16_t audioType = 0;
    int audioBytesPerSample = 1;
    ClipOptions options;
    // Counts on through Rewind, so a clip played in a loop does not repeat its indices.
    uint32_t sendIndex = 0;
    std::deque<Packet> ready;
    std::vector<uint8_t> audioPending;
    uint64_t audioTime = 0; // of the first pending sample
    bool eof = false;

    ~Impl()
    {
        // These calls accept null pointers, so an Impl that Open gave up half-way can be destroyed
        // as well.
        av_bsf_free(&bsf);
        av_packet_free(&pkt);
        avformat_close_input(&fmt);
    }

    uint64_t TimeOf(const AVPacket* p, int stream) const
    {
        int64_t ts = p->pts != AV_NOPTS_VALUE ? p->pts : p->dts;
        if (ts == AV_NOPTS_VALUE)
            ts = 0;
        const AVStream* st = fmt->streams[stream];
        const int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
        // Converts to units of 100 ns counted from the stream's own start. At a 90 kHz time base,
        // 3600 ticks past the start give 400000, which is 40 ms. Earlier times are raised to 0, so
        // the unsigned sum cannot wrap.
        const int64_t ticks = av_rescale_q(ts - start, st->time_base, AVRational{1, 10000000});
        return options.startTime + uint64_t(ticks > 0 ? ticks : 0);
    }

    // Copies the data into the new packet; the caller keeps p and has to unref it.
    void PushVideo(const AVPacket* p)
    {
        Packet out;
        out.fields.streamType = options.streamType;
        out.fields.channelID = options.channelID;
        out.fields.keyFrame = (p->flags & AV_PKT_FLAG_KEY) != 0;
        out.fields.kind = kKindVideo;
        out.fields.encoding = videoType;
        out.fields.time = TimeOf(p, videoIndex);
        out.fields.sendIndex = sendIndex++;
        if (out.fields.keyFrame) {
            const std::vector<uint8_t> au =
                ParameterSetsFirst(p->data, size_t(p->size), videoType == kVideoH265);
            out.bytes = BuildPacket(out.fields, au.data(), au.size());
        } else {
            out.bytes = BuildPacket(out.fields, p->data, size_t(p->size));
        }
        ready.push_back(std::move(out));
    }

    void PushAudio(const AVPacket* p, bool flush)
    {
        if (p) {
            // The clip's time is taken only when nothing is pending. Otherwise the pending bytes
            // came first and their time stays valid.
            if (audioPending.empty())
                audioTime = TimeOf(p, audioIndex);
            audioPending.insert(audioPending.end(), p->data, p->data + p->size);
        }
        const size_t block = size_t(320 * audioBytesPerSample); // 40 ms at 8000 Hz
        // Only whole blocks leave until the flush. 1000 bytes of G.711 give three blocks of 320,
        // and the remaining 40 wait for more data or for the end of the clip.
        while (audioPending.size() >= block || (flush && !audioPending.empty())) {
            const size_t n = std::min(block, audioPending.size());
            Packet out;
            out.fields.streamType = options.streamType;
            out.fields.channelID = options.channelID;
            out.fields.keyFrame = false;
            out.fields.kind = kKindAudio;
            out.fields.encoding = audioType;
            out.fields.time = audioTime;
            out.fields.sendIndex = sendIndex++;
            out.bytes = BuildPacket(out.fields, audioPending.data(), n);
            ready.push_back(std::move(out));
            audioPending.erase(audioPending.begin(), audioPending.begin() + long(n));
            // Moves on by the samples sent: a full block is 320 samples, which makes 400000 units
            // of 100 ns.
            audioTime += uint64_t(n / size_t(audioBytesPerSample)) * 10000000 / 8000;
        }
    }

    bool Fill()
    {
        // One container packet may yield nothing, when it belongs to another stream, is held by
        // the filter or fills no audio block, so reading goes on until something is queued.
        while (ready.empty() && !eof) {
            const int r = av_read_frame(fmt, pkt);
            if (r < 0) {
                eof = true;
                if (bsf) {
                    // A null packet tells the filter that the input has ended, so that it hands
                    // out what it still holds.
                    av_bsf_send_packet(bsf, nullptr);
                    while (av_bsf_receive_packet(bsf, pkt) == 0) {
                        PushVideo(pkt);
                        av_packet_unref(pkt);
                    }
                }
                PushAudio(nullptr, true);
                break;
            }
            if (pkt->stream_index == videoIndex) {
                if (bsf) {
                    // On success the filter takes over the packet's data, which leaves pkt blank
                    // for the receive calls below. On failure the data is still ours and has to be
                    // released, and the packet is skipped.
                    if (av_bsf_send_packet(bsf, pkt) < 0) {
                        av_packet_unref(pkt);
                        continue;
                    }
                    while (av_bsf_receive_packet(bsf, pkt) == 0) {
                        PushVideo(pkt);
                        av_packet_unref(pkt);
                    }
                } else {
                    PushVideo(pkt);
                }
            } else if (pkt->stream_index == audioIndex) {
                PushAudio(pkt, false);
            }
            av_packet_unref(pkt);
        }
        return !ready.empty();
    }
};

// Both are defined here because Impl is a complete type only in this file, and destroying it needs
// that.
ClipPacketiser::ClipPacketiser() = default;
ClipPacketiser::~ClipPacketiser() = default;

bool ClipPacketiser::Open(const std::string& path, const ClipOptions& options)
{
    // Opening again drops the former clip. Each failure below resets the pointer, after which Next
    // returns false and the getters return 0 or false.
    m_impl.reset(new Impl);
    Impl& d = *m_impl;
    d.options = options;
    d.sendIndex = options.firstSendIndex;
    d.pkt = av_packet_alloc();
    if (!d.pkt || avformat_open_input(&d.fmt, path.c_str(), nullptr, nullptr) < 0) {
        m_error = "cannot open " + path;
        m_impl.reset();
        return false;
    }
    if (avformat_find_stream_info(d.fmt, nullptr) < 0) {
        m_error = "cannot read the streams of " + path;
        m_impl.reset();
        return false;
    }
    // The first suitable stream of each kind wins and later ones are ignored. Audio has to be 8000
    // Hz mono because PushAudio computes its block size and time steps from that.
    for (unsigned i = 0; i < d.fmt->nb_streams; ++i) {
        const AVCodecParameters* par = d.fmt->streams[i]->codecpar;
        if (options.video && d.videoIndex < 0 &&
            (par->codec_id == AV_CODEC_ID_H264 || par->codec_id == AV_CODEC_ID_HEVC)) {
            d.videoIndex = int(i);
            d.videoType = par->codec_id == AV_CODEC_ID_HEVC ? kVideoH265 : kVideoH264;
        } else if (options.audio && d.audioIndex < 0 && par->sample_rate == 8000 &&
                   par->ch_layout.nb_channels == 1 &&
                   (par->codec_id == AV_CODEC_ID_PCM_S16LE || par->codec_id == AV_CODEC_ID_PCM_ALAW ||
                    par->codec_id == AV_CODEC_ID_PCM_MULAW)) {
            d.audioIndex = int(i);
            d.audioType = par->codec_id == AV_CODEC_ID_PCM_S16LE ? kAudioPcm
                          : par->codec_id == AV_CODEC_ID_PCM_ALAW ? kAudioAlaw
                                                                  : kAudioMulaw;
            d.audioBytesPerSample = d.audioType == kAudioPcm ? 2 : 1;
        }
    }
    if (d.videoIndex < 0 && d.audioIndex < 0) {
        m_error = "no H.264/H.265 video or 8000 Hz mono PCM/G.711 audio in " + path;
        m_impl.reset();
        return false;
    }
    if (d.videoIndex >= 0) {
        const AVCodecParameters* par = d.fmt->streams[d.videoIndex]->codecpar;
        // Length-prefixed video (MP4, Matroska) becomes Annex B with parameter sets at key frames.
        if (par->extradata_size > 0 && par->extradata[0] == 1) {
            // A first extradata byte of 1 is the version of the length-prefixed configuration
            // record; Annex B extradata begins with the zeros of a start code and needs no filter.
            const AVBitStreamFilter* f = av_bsf_get_by_name(
                d.videoType == kVideoH265 ? "hevc_mp4toannexb" : "h264_mp4toannexb");
            if (!f || av_bsf_alloc(f, &d.bsf) < 0 ||
                avcodec_parameters_copy(d.bsf->par_in, par) < 0 || av_bsf_init(d.bsf) < 0) {
                m_error = "cannot convert the video of " + path;
                m_impl.reset();
                return false;
            }
        }
    }
    m_error.clear();
    return true;
}

bool ClipPacketiser::Next(Packet& packet)
{
    // At the end of the clip this stays false until Rewind, and packet is left untouched.
    if (!m_impl || !m_impl->Fill())
        return false;
    packet = std::move(m_impl->ready.front());
    m_impl->ready.pop_front();
    return true;
}

bool ClipPacketiser::Rewind()
{
    if (!m_impl)
        return false;
    Impl& d = *m_impl;
    // If the plain seek to 0 fails, the second call accepts any position the demuxer can reach.
    // When both fail nothing has been cleared yet.
    if (av_seek_frame(d.fmt, -1, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(d.fmt, -1, INT64_MIN, 0, INT64_MAX, 0) < 0)
        return false;
    // The filter may have been told that the input ended, and it takes no new packets until it is
    // flushed.
    if (d.bsf)
        av_bsf_flush(d.bsf);
    // Packets and samples read before the seek must not come out after it. Times start again near
    // options.startTime.
    d.ready.clear();
    d.audioPending.clear();
    d.eof = false;
    return true;
}

bool ClipPacketiser::hasVideo() const { return m_impl && m_impl->videoIndex >= 0; }
bool ClipPacketiser::hasAudio() const { return m_impl && m_impl->audioIndex >= 0; }
uint16_t ClipPacketiser::videoEncoding() const { return m_impl ? m_impl->videoType : 0; }
uint16_t ClipPacketiser::audioEncoding() const { return m_impl ? m_impl->audioType : 0; }

int ClipPacketiser::width() const
{
    // hasVideo() covers both a clip that is not open and one without video, so the stream lookup
    // is valid.
    return hasVideo() ? m_impl->fmt->streams[m_impl->videoIndex]->codecpar->width : 0;
}

int ClipPacketiser::height() const
{
    return hasVideo() ? m_impl->fmt->streams[m_impl->videoIndex]->codecpar->height : 0;
}

// An empty result means either that the clip could not be opened or that it gave no packets; the
// caller cannot tell which.
std::vector<Packet> ReadAll(const std::string& path, const ClipOptions& options)
{
    std::vector<Packet> out;
    ClipPacketiser clip;
    if (!clip.Open(path, options))
        return out;
    Packet p;
    while (clip.Next(p))
        out.push_back(std::move(p));
    return out;
}

} // namespace clippack
