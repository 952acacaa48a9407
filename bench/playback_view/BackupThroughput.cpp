// The backup writer's throughput. The packets of a range of the simulated recorder's main clip,
// captured once in memory, go through the stream control's fan-out to a writer and the media
// library's recorder into a Matroska file; the baseline of the same run is a bare copy of the same
// bytes, one write() per packet, into a new file of the same folder; both timed up to an fsync of
// their file. Then real downloads of that range from the recorder, through the backup page's
// helper into a file and, as the baseline, into a receiver that discards.
#include "bench/playback_view/BackupThroughput.h"

#include <fcntl.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "bench/playback_view/BackupBenchRoad.h"
#include "corvane/playback/PB_DeviceStreamCtrl.h"
#include "layer3_abstract/VeyraDefine.h"
#include "corvane/playback/PlaybackQuilletApi.h"
#include "platform/zorvan/zorvan.h"
#include "platform/zorvan/zorvan_testing.h"
#include "tandrel/Tandrel.h"

namespace {

using namespace backupbench;

// libquillet, except while offline: then searches and backups get IDs of their own and nothing
// reaches the device (the runs over the packets in memory).
class SwitchableQuillet : public CPlaybackQuilletApi
{
public:
    // Offline, the request ends here: a new ID is handed out and noted in last, and the observer
    // is not used. No results follow on their own, so OfflineStream::Open has to put the answer
    // into the stream control itself.
    unsigned int PlaybackRequestEvent(unsigned int channel, unsigned char mask, unsigned long long start,
                                      unsigned long long end, void* user, signed char toDevice,
                                      CWaitObserver* observer) override
    {
        if (offline)
            return last = ++m_next;
        return m_real.PlaybackRequestEvent(channel, mask, start, end, user, toDevice, observer);
    }
    // Forwarded whether offline or not; the runs over the packets in memory open only a search and
    // a backup stream.
    unsigned int PlaybackControlPlay(unsigned int channel, unsigned char mask, unsigned long long start,
                                     unsigned long long end, unsigned char entry, void* user, signed char toDevice,
                                     CWaitObserver* observer) override
    {
        return m_real.PlaybackControlPlay(channel, mask, start, end, entry, user, toDevice, observer);
    }
    unsigned int RecDataBackupStart(unsigned int channel, unsigned char mask, unsigned long long start,
                                    unsigned long long end, unsigned char entry, void* user, signed char toDevice,
                                    CWaitObserver* observer) override
    {
        if (offline)
            return last = ++m_next;
        return m_real.RecDataBackupStart(channel, mask, start, end, entry, user, toDevice, observer);
    }
    // An ID made here has no libquillet task behind it, so there is nothing to start.
    void Run(unsigned int id) override
    {
        if (!Mine(id))
            m_real.Run(id);
    }
    // Own IDs report success without a call, so the stream control can end an offline stream along
    // its normal path. The test goes by the ID and not by the offline flag, so an ID made offline
    // stays cut off from libquillet after the flag is cleared.
    bool RecDataBackupStop(unsigned int id, signed char wait) override
    {
        return Mine(id) || m_real.RecDataBackupStop(id, wait);
    }
    bool PlaybackControlStop(unsigned int id, signed char wait) override
    {
        return Mine(id) || m_real.PlaybackControlStop(id, wait);
    }
    bool PlaybackControlPause(unsigned int id, signed char wait) override
    {
        return Mine(id) || m_real.PlaybackControlPause(id, wait);
    }
    bool PlaybackControlResume(unsigned int id, signed char wait) override
    {
        return Mine(id) || m_real.PlaybackControlResume(id, wait);
    }
    bool PlaybackControlSendFrameIndex(unsigned int id, unsigned int index) override
    {
        return Mine(id) || m_real.PlaybackControlSendFrameIndex(id, index);
    }
    bool OpenOnlyKeyFrame(unsigned int id) override { return Mine(id) || m_real.OpenOnlyKeyFrame(id); }
    bool CloseOnlyKeyFrame(unsigned int id) override { return Mine(id) || m_real.CloseOnlyKeyFrame(id); }
    // Observers are registered with libquillet even while offline. Offline packets do not come
    // through them; OfflineStream::Feed calls the stream control's StreamCapture directly.
    void AddPlaybackStreamObserver(CStreamCaptureObserver* o) override { m_real.AddPlaybackStreamObserver(o); }
    void DelPlaybackStreamObserver(CStreamCaptureObserver* o) override { m_real.DelPlaybackStreamObserver(o); }

    // Set by OfflineStream::Open and cleared by its Close. The real downloads need it false,
    // otherwise their requests would never reach the recorder.
    bool offline = false;
    // The ID handed out by the latest offline request; forwarded requests leave it alone. The next
    // offline request overwrites it, so read it straight after the call of interest.
    unsigned int last = 0;

private:
    // Own IDs start just above this value. Telling them apart relies on libquillet giving out no
    // IDs in the same range.
    static constexpr unsigned int kFirst = 0x7F000000u;
    // With no offline request yet, m_next equals kFirst and no ID matches. After two requests,
    // 0x7F000001 and 0x7F000002 are own IDs and 0x7F000003 is not.
    bool Mine(unsigned int id) const { return id > kFirst && id <= m_next; }

    CPlaybackQuilletApi& m_real = CPlaybackQuilletApi::Quillet();
    unsigned int m_next = kFirst;
};

// The one binding shared by the stream control, which calls through it, and OfflineStream, which
// switches it. It is built on the first call and lasts until the process exits, so the reference
// given to the stream control stays valid.
SwitchableQuillet& Quillet()
{
    static SwitchableQuillet q;
    return q;
}

// Takes a copy because it sorts. With five rounds it returns the third smallest; with an even
// count the upper of the two middle values, so {1, 2, 3, 4} gives 3. An empty list gives 0.
double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Megabytes of 10^6 bytes: 50,000,000 bytes in 0.5 s give 100. A zero time, or the negative one of
// a failed run, gives 0 rather than a division.
double MBps(unsigned long long bytes, double seconds)
{
    return seconds > 0 ? static_cast<double>(bytes) / 1e6 / seconds : 0.0;
}

// Counts whole packets, device headers included. The in-memory runs' rates are worked out from
// this one total, also for the bare mux, which writes only the frames, so their figures compare as
// times over the same input.
unsigned long long TotalBytes(const std::vector<std::string>& packets)
{
    unsigned long long n = 0;
    for (const auto& p : packets)
        n += p.size();
    return n;
}

// Runs the GUI thread until the condition holds, at most limitMs.
bool Until(const std::function<bool()>& done, int limitMs)
{
    // Waiting has to keep the event loop going: the relay posts search results to the GUI thread
    // as queued calls, which a plain sleep would leave undelivered.
    return benchbase::WaitGui(done, limitMs);
}

// A backup stream of the range from the recorder into the probe, which keeps the packets when
// asked; the seconds from the start to the end packet, negative when the stream did not end.
double BareDownload(unsigned long long start, unsigned long long end, StreamProbe& probe, bool keep)
{
    CAppPlaybackStreamCtrl* ctrl = CAppPlaybackStreamCtrl::Instance();
    const Clock::time_point t0 = Clock::now();
    // The search comes first because the backup stream is created from its ID; 0 from either call
    // means failure.
    const unsigned int search = ctrl->CreateFindBackupEventInfo(kChannel, start, end, -1, kAllTypes, kAnySource);
    const unsigned int stream = search ? ctrl->BackupStreamStart(kChannel, start, end, -1, kAllTypes, search) : 0;
    if (stream == 0)
        return -1;
    // The probe is reset and set to this stream before the task runs, so the first packet is
    // already counted and an end noted for an earlier stream cannot finish the wait below.
    probe.Watch(stream, keep);
    ctrl->ExecuteTask(stream);
    const bool ended = Until([&] { return probe.ended.load(); }, 120000);
    // The stream is stopped before its record is deleted, and the search it was made from goes
    // last.
    ctrl->BackupStreamStop(stream, 0);
    ctrl->DeleteStreamTask(stream);
    ctrl->DeleteStreamTask(search);
    return ended ? Seconds(probe.endAt - t0) : -1;
}

// A time left at -1 means that point was not reached; RunBackupThroughput takes that as a failed
// round.
struct DownloadRun
{
    double toEnd = -1;    // start to the end packet at the stream control
    double toClosed = -1; // start to the file closed
    size_t largestFifo = 0;
    unsigned long long bytes = 0, packets = 0;
    std::vector<unsigned int> codes;
};

// A download of the range through the backup page's helper into the folder, as the page starts
// and ends it (at 780).
DownloadRun WriterDownload(const QString& folder, unsigned long long start, unsigned long long end,
                           StreamProbe& probe, WriterEvents& events)
{
    DownloadRun r;
    CBackupOpHelper helper;
    // WriterEvents keeps codes until it is cleared, so a DONE left from the previous round would
    // end the second wait below at once.
    events.Clear();
    const Clock::time_point t0 = Clock::now();
    unsigned int stream = 0;
    if (!helper.StartDownload(folder, kChannel, start, end, -1, kAllTypes, kAnySource, &stream))
        return r;
    probe.Watch(stream, false);
    const bool ended = Until([&] { return probe.ended.load(); }, 120000);
    // Two waits in a row, each of up to two minutes: first for the end packet at the stream
    // control, then for the writer to report that it is done. The second is skipped when the first
    // runs out.
    const bool done = ended && Until([&] { return events.Seen(BACKUP_EVENT::DONE); }, 120000);
    // Read before StopDownload, while the writer can still be looked up through the helper's
    // download.
    if (CBEX_BackupStream* w = WriterOf(helper, stream))
        r.largestFifo = w->LargestPendingBytes();
    helper.StopDownload(stream);
    // Stamped after StopDownload returns, so the time includes ending the writer and not just its
    // DONE event.
    const Clock::time_point closed = Clock::now();
    if (ended)
        r.toEnd = Seconds(probe.endAt - t0);
    if (done)
        r.toClosed = Seconds(closed - t0);
    r.bytes = probe.bytes;
    r.packets = probe.packets;
    r.codes = events.Codes();
    return r;
}

// The media library has written and closed the file by now, so a descriptor of its own is opened
// for the sync; fsync works on the file, whichever descriptor wrote it. An empty or missing path
// fails at open and returns false.
bool FsyncPath(const QString& path)
{
    const int fd = open(path.toUtf8().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

// The two times count from the run's start and stay at -1 when the run fails, which is how the
// round loop recognises a failure.
struct WriteRun
{
    double written = -1; // to the file complete, before the fsync
    double synced = -1;  // to the fsync's end
    // The writer's run: the feed loop through the fan-out into the port, the port's drain (muxing
    // and writes) after the end packet.
    double open = 0, feed = 0, drain = 0;
    size_t largestFifo = 0;
    qint64 fileBytes = 0;
};

// Fills the run's times and file size from its stamps, then removes its file.
void Finish(WriteRun& r, bool ok, Clock::time_point t0, Clock::time_point written, Clock::time_point synced,
            const QString& path)
{
    // A failed run keeps its -1 times. The size has to be read here, before the file is removed
    // below.
    if (ok) {
        r.written = Seconds(written - t0);
        r.synced = Seconds(synced - t0);
        r.fileBytes = QFileInfo(path).size();
    }
    // The file goes even after a failed run, which keeps the folder small between rounds. An empty
    // path stands for a run that had no file.
    if (!path.isEmpty())
        QFile::remove(path);
}

// One write() per packet into a new file of the folder, then fsync.
WriteRun BareCopy(const QString& folder, int round, const std::vector<std::string>& packets)
{
    WriteRun r;
    const QString path = folder + QStringLiteral("/copy_%1").arg(round);
    const Clock::time_point t0 = Clock::now();
    // O_EXCL makes the open fail if the name exists, so the copy is timed on a new file and never
    // on overwriting old blocks; the round number keeps the names apart.
    const int fd = open(path.toUtf8().constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return r;
    bool ok = true;
    for (const auto& p : packets) {
        size_t done = 0;
        while (ok && done < p.size()) {
            // write() may take only part of a packet, so the rest is offered again from done
            // onwards. One call per packet is the normal case.
            const ssize_t n = write(fd, p.data() + done, p.size() - done);
            // An interrupted call is repeated and does not count as a failure. Any other error, or
            // a result of 0, clears ok, and the remaining packets are then passed over.
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            done += n > 0 ? static_cast<size_t>(n) : 0;
        }
    }
    const Clock::time_point written = Clock::now();
    // fsync stands first in the condition so that it also runs after a failed write; the run still
    // counts as failed.
    ok = fsync(fd) == 0 && ok;
    const Clock::time_point synced = Clock::now();
    close(fd);
    Finish(r, ok, t0, written, synced, path);
    return r;
}

// The video frames of the packets (the device's headers taken off), with their times in ms from
// the first one.
struct Frame
{
    // Points into the packet's own bytes, so the packets must outlive the frames and stay
    // unchanged.
    const uint8_t* data = nullptr;
    int length = 0;
    int64_t ms = 0;
    bool key = false;
};

std::vector<Frame> VideoFrames(const std::vector<std::string>& packets)
{
    std::vector<Frame> out;
    uint64_t first = 0;
    for (const auto& p : packets) {
        VEYRA_DEFINE::_stream_header_info sh;
        VEYRA_DEFINE::_frame_header_info fh;
        // Too short to hold both headers, so there is nothing to read from it. The headers are
        // then copied out with memcpy because the packet's bytes need not be aligned for the
        // structs.
        if (p.size() < sizeof sh + sizeof fh)
            continue;
        std::memcpy(&sh, p.data(), sizeof sh);
        std::memcpy(&fh, p.data() + sizeof sh, sizeof fh);
        // The frame's bytes follow the two headers and exDataLen extra bytes. With exDataLen 16
        // and dataLen 1000, the packet must hold at least 1016 bytes after the headers, or it is
        // skipped.
        const size_t at = sizeof sh + sizeof fh + fh.exDataLen;
        if (fh.frameKind == 1 || at + fh.dataLen > p.size() || fh.dataLen == 0)
            continue;
        // Frames before the first key frame are dropped: they cannot be decoded on their own, and
        // BareMux takes the parameter sets from the first frame of the list.
        if (out.empty() && !sh.keyFrame)
            continue;
        if (!first)
            first = fh.time;
        Frame f;
        f.data = reinterpret_cast<const uint8_t*>(p.data()) + at;
        f.length = static_cast<int>(fh.dataLen);
        // The division by 10000 turns the device's time into milliseconds: a difference of 400000
        // becomes 40. A frame dated before the first gets 0, since the unsigned subtraction would
        // wrap to a huge value.
        f.ms = fh.time >= first ? static_cast<int64_t>((fh.time - first) / 10000) : 0;
        f.key = sh.keyFrame != 0;
        out.push_back(f);
    }
    return out;
}

// The parameter sets in front of the first key frame's picture (Annex B).
std::vector<uint8_t> ParameterSets(const Frame& key)
{
    // Looks for a 00 00 01 start code followed by a NAL unit of type 5 (the low five bits of its
    // first byte), the H.264 slice of a key picture. What stands before it is returned.
    for (int i = 0; i + 4 < key.length; ++i) {
        const bool start = key.data[i] == 0 && key.data[i + 1] == 0 && key.data[i + 2] == 1;
        if (start && (key.data[i + 3] & 0x1F) == 5) {
            // Start codes may have a leading zero, which belongs to the picture and not to the
            // parameter sets. If 00 00 00 01 65 begins at offset 40, the match is at 41, the byte
            // at 40 is 0, and the first 40 bytes are returned.
            const int end = i > 0 && key.data[i - 1] == 0 ? i - 1 : i;
            return std::vector<uint8_t>(key.data, key.data + end);
        }
    }
    // No key picture was found; BareMux then writes the stream with empty extradata.
    return {};
}

// The muxer's output as libavformat's I/O callbacks see it. Position and size are tracked here
// even when the bytes are discarded, so the muxer can seek and ask for the size in the run without
// a file too.
struct MuxSink
{
    int fd = -1; // -1: the bytes are discarded
    int64_t size = 0, at = 0;

    static int Write(void* opaque, uint8_t* buf, int size)
    {
        auto* self = static_cast<MuxSink*>(opaque);
        if (self->fd >= 0) {
            int done = 0;
            while (done < size) {
                const ssize_t n = ::write(self->fd, buf + done, size_t(size - done));
                if (n < 0 && errno == EINTR)
                    continue;
                // The muxer gets a negative error code, which makes the header, frame or trailer
                // call in progress fail and so ends the run.
                if (n <= 0)
                    return AVERROR(EIO);
                done += int(n);
            }
        }
        self->at += size;
        // The size grows only when a write passes the end. Going back to rewrite 8 bytes at offset
        // 100 of a 1000-byte output leaves it at 1000.
        self->size = std::max(self->size, self->at);
        return size;
    }
    static int64_t Seek(void* opaque, int64_t offset, int whence)
    {
        auto* self = static_cast<MuxSink*>(opaque);
        // libavformat asks for the size through the seek callback; the position must not move for
        // that.
        if (whence & AVSEEK_SIZE)
            return self->size;
        // AVSEEK_FORCE is a flag added to the origin; left in, it would keep the comparisons below
        // from matching.
        whence &= ~AVSEEK_FORCE;
        const int64_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? self->at + offset : self->size + offset;
        // The descriptor moves before at is changed, so after a failed lseek the recorded position
        // still matches the file.
        if (self->fd >= 0 && ::lseek(self->fd, off_t(to), SEEK_SET) < 0)
            return AVERROR(errno);
        return self->at = to;
    }
};

// libavformat's Matroska muxer alone, with the recorder's options, over the video frames on this
// thread into a new file of the folder (fsync at the end) or, without a folder, into nothing.
WriteRun BareMux(const QString& folder, int round, const std::vector<Frame>& frames)
{
    WriteRun r;
    if (frames.empty())
        return r;
    // Without a folder the path stays empty, the sink keeps fd -1, and Finish has no file to
    // measure or remove.
    const QString path = folder.isEmpty() ? QString() : folder + QStringLiteral("/mux_%1").arg(round);
    const Clock::time_point t0 = Clock::now();
    MuxSink sink;
    if (!path.isEmpty()) {
        sink.fd = open(path.toUtf8().constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (sink.fd < 0)
            return r;
    }
    AVFormatContext* fmt = nullptr;
    bool ok = avformat_alloc_output_context2(&fmt, nullptr, "matroska", nullptr) >= 0 && fmt;
    AVStream* vs = ok ? avformat_new_stream(fmt, nullptr) : nullptr;
    ok = ok && vs;
    if (ok) {
        vs->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        vs->codecpar->codec_id = AV_CODEC_ID_H264;
        vs->codecpar->width = 704;
        vs->codecpar->height = 576;
        // Only a request: avformat_write_header may choose another time base, which is why the
        // packets' times are rescaled to the stream's own below.
        vs->time_base = AVRational{1, 1000};
        const std::vector<uint8_t> ps = ParameterSets(frames.front());
        // Allocated with FFmpeg's allocator because the stream's codec parameters own it and
        // avformat_free_context frees it. The zeroed padding after the data is required by
        // libavcodec's bit readers.
        vs->codecpar->extradata = static_cast<uint8_t*>(av_mallocz(ps.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        std::memcpy(vs->codecpar->extradata, ps.data(), ps.size());
        vs->codecpar->extradata_size = int(ps.size());
        const int bufferSize = 64 * 1024;
        auto* buffer = static_cast<unsigned char*>(av_malloc(bufferSize));
        // Opened for writing, with no read callback. The sink must outlive this context, since the
        // muxer calls back into it until the cleanup below.
        fmt->pb = avio_alloc_context(buffer, bufferSize, 1, &sink, nullptr, &MuxSink::Write, &MuxSink::Seek);
        // Marks the I/O context as the caller's, so libavformat leaves closing it to the cleanup
        // below.
        fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
        // Has the output flushed after each packet, so bytes reach the sink steadily and do not
        // gather up to the buffer's 64 KiB.
        fmt->flush_packets = 1;
        AVDictionary* opts = nullptr;
        // Limits a Matroska cluster to 256 KiB or, with the next option, 1000 ms, whichever is
        // reached first.
        av_dict_set(&opts, "cluster_size_limit", "262144", 0);
        av_dict_set(&opts, "cluster_time_limit", "1000", 0);
        ok = fmt->pb && avformat_write_header(fmt, &opts) >= 0;
        av_dict_free(&opts);
    }
    AVPacket* pkt = av_packet_alloc();
    int64_t last = -1;
    for (const Frame& f : frames) {
        if (!ok)
            break;
        av_packet_unref(pkt);
        ok = av_new_packet(pkt, f.length) == 0;
        if (!ok)
            break;
        std::memcpy(pkt->data, f.data, size_t(f.length));
        // Times must strictly increase: 0, 40, 40 becomes 0, 40, 41. Starting last at -1 lets the
        // first frame have time 0.
        last = std::max(last + 1, f.ms);
        pkt->pts = pkt->dts = av_rescale_q(last, AVRational{1, 1000}, vs->time_base);
        if (f.key)
            pkt->flags |= AV_PKT_FLAG_KEY;
        // There is a single stream, so the packets are written directly without libavformat's
        // interleaving queue.
        ok = av_write_frame(fmt, pkt) >= 0;
    }
    av_packet_free(&pkt);
    // The trailer is written only after a header and frames that succeeded; calling it without a
    // written header is not allowed.
    if (ok)
        ok = av_write_trailer(fmt) >= 0;
    if (fmt) {
        if (fmt->pb) {
            // Sends the rest of the buffer to the sink, so it has to come before the written stamp
            // and the fsync. The buffer is then freed through the context, as libavformat may have
            // replaced the one given to it, and the context before the format that points to it.
            avio_flush(fmt->pb);
            av_freep(&fmt->pb->buffer);
            avio_context_free(&fmt->pb);
        }
        avformat_free_context(fmt);
    }
    const Clock::time_point written = Clock::now();
    if (sink.fd >= 0) {
        ok = fsync(sink.fd) == 0 && ok;
        close(sink.fd);
    }
    const Clock::time_point synced = Clock::now();
    Finish(r, ok, t0, written, synced, path);
    // Replaces the size from Finish with the sink's own count, which also exists when the bytes
    // were discarded.
    r.fileBytes = sink.size;
    return r;
}

// The media library's recorder alone: a port fed the packets on this thread, each refused one
// tried again at once, then closed and its file synced.
WriteRun RecorderAlone(const QString& folder, int round, const std::vector<std::string>& packets)
{
    WriteRun r;
    const QString path = folder + QStringLiteral("/port_%1").arg(round);
    const Clock::time_point t0 = Clock::now();
    int port = -1;
    if (!ZORVAN_CreatePort(port) || port < 0)
        return r;
    // The port is fed directly, without stream control, fan-out or writer, so comparing this run
    // with WriterRun shows what those add.
    bool ok = ZORVAN_StartDataRecord(port, path.toUtf8().constData(), 0);
    for (const auto& p : packets) {
        while (ok && !ZORVAN_InputData(port, p.data(), static_cast<int>(p.size())))
            std::this_thread::yield();
    }
    const Clock::time_point fed = Clock::now();
    // Closing the port makes it finish the file, so the time of this call is the run's drain, and
    // the sync must come after it.
    ZORVAN_DestroyPort(port);
    const Clock::time_point written = Clock::now();
    ok = FsyncPath(path) && ok;
    const Clock::time_point synced = Clock::now();
    r.feed = Seconds(fed - t0);
    r.drain = Seconds(written - fed);
    Finish(r, ok, t0, written, synced, path);
    return r;
}

// The stream control's record of a backup stream over the offline binding: a search answered
// with one recording round the range, and its backup stream, not run; the task ID of the stream.
struct OfflineStream
{
    // stream is the stream control's ID and task the binding's. Packets go in under task, as from
    // libquillet, while the probe and the writer are set to stream.
    unsigned int search = 0, stream = 0, task = 0;

    bool Open(unsigned long long start, unsigned long long end)
    {
        CAppPlaybackStreamCtrl* ctrl = CAppPlaybackStreamCtrl::Instance();
        // Must be set before the first request, or the search would go to the recorder.
        Quillet().offline = true;
        search = ctrl->CreateFindBackupEventInfo(kChannel, start, end, -1, kAllTypes, kAnySource);
        // Taken now, because BackupStreamStart overwrites last with its own ID.
        const unsigned int searchTask = Quillet().last;
        // Stands in for the device's answer: one recording from an hour before the range to an
        // hour after it, so the range lies well inside. DeviceEventDataReach is then called
        // directly, without the relay's queued call, so the result is in place before the stream
        // is created.
        ctrl->RequestLayer()->_SetEventTimeSectionVec(searchTask, {{start - 3600, end + 3600}});
        ctrl->DeviceEventDataReach(searchTask);
        stream = search ? ctrl->BackupStreamStart(kChannel, start, end, -1, kAllTypes, search) : 0;
        task = Quillet().last;
        return stream != 0;
    }
    // Also called after a failed Open, which has already switched the binding offline by then;
    // without it the later downloads would get made-up IDs and no packets.
    void Close()
    {
        CAppPlaybackStreamCtrl* ctrl = CAppPlaybackStreamCtrl::Instance();
        ctrl->BackupStreamStop(stream, 0);
        ctrl->DeleteStreamTask(stream);
        ctrl->DeleteStreamTask(search);
        Quillet().offline = false;
    }
    // Plays the packet source on the calling thread. It sends no end packet; WriterRun sends that
    // itself.
    void Feed(const std::vector<std::string>& packets) const
    {
        CAppPlaybackStreamCtrl* ctrl = CAppPlaybackStreamCtrl::Instance();
        for (const auto& p : packets)
            ctrl->StreamCapture(task, p.data(), p.size(), 0);
    }
};

// The packets through the fan-out to a writer and the recorder into the folder, then fsync.
WriteRun WriterRun(const QString& folder, unsigned long long start, unsigned long long end,
                   const std::vector<std::string>& packets, WriterEvents& events)
{
    WriteRun r;
    OfflineStream s;
    if (!s.Open(start, end)) {
        s.Close();
        return r;
    }
    // Removes the DONE of an earlier round, which would otherwise end the wait below before this
    // writer has finished.
    events.Clear();
    CBackupStreamManage* writers = CBackupStreamManage::Instance();
    const Clock::time_point t0 = Clock::now();
    const unsigned int writer = writers->SaveStreamToFile(s.stream, start, end, kDeviceType, folder);
    // Null both when no writer was made and when it is of another class, so this one test covers
    // both failures.
    auto* w = dynamic_cast<CBEX_BackupStream*>(writers->Writer(writer));
    if (!w) {
        s.Close();
        return r;
    }
    const Clock::time_point opened = Clock::now();
    s.Feed(packets);
    const Clock::time_point fed = Clock::now();
    // Null data marks the stream's end, as StreamProbe also reads it. It is sent after the fed
    // stamp, so what it sets off counts as drain and not as feed.
    CAppPlaybackStreamCtrl::Instance()->StreamCapture(s.task, nullptr, 0, 0);
    // 780 once the pending packets have reached the port; closing the port writes the rest.
    const bool done = Until([&] { return events.Seen(BACKUP_EVENT::DONE); }, 120000);
    // The writer is last used here; StopSaveFile below ends it, so w must not be touched
    // afterwards.
    r.largestFifo = w->LargestPendingBytes();
    QString path;
    // Fills in path with the file's name, which the sync and Finish need.
    writers->StopSaveFile(writer, path);
    const Clock::time_point written = Clock::now();
    const bool synced = FsyncPath(path);
    const Clock::time_point syncedAt = Clock::now();
    s.Close();
    // The three parts share their stamps and add up to written: 2 ms to open, 30 ms to feed and 68
    // ms to drain make 100 ms.
    r.open = Seconds(opened - t0);
    r.feed = Seconds(fed - opened);
    r.drain = Seconds(written - fed);
    // Without DONE the run counts as failed even if the file was synced, since pending packets may
    // not have reached the port.
    Finish(r, done && synced, t0, written, syncedAt, path);
    return r;
}

// The same packets through the fan-out into a receiver that discards.
double FanOutOnly(unsigned long long start, unsigned long long end, const std::vector<std::string>& packets,
                  StreamProbe& probe)
{
    // Only Feed is timed. The probe keeps no copies, so the figure is the fan-out plus a little
    // counting; it stays at -1 when the stream could not be opened.
    OfflineStream s;
    double seconds = -1;
    if (s.Open(start, end)) {
        probe.Watch(s.stream, false);
        const Clock::time_point t0 = Clock::now();
        s.Feed(packets);
        seconds = Seconds(Clock::now() - t0);
    }
    s.Close();
    return seconds;
}

} // namespace

// Puts a stream control built over the switchable binding in place as the process's instance.
// RunBackupThroughput does not call this itself and its offline runs depend on it, so it has to
// come first: otherwise switching Quillet() would have no effect on the control in use.
void BindBackupBenchStreamControl()
{
    CSingleton<CAppPlaybackStreamCtrl>::m_instance = new CAppPlaybackStreamCtrl(Quillet());
    ++CSingleton<CAppPlaybackStreamCtrl>::m_Count;
}

int RunBackupThroughput(bool smoke)
{
    // The smoke run goes through the same steps over a shorter range and a single round, so its
    // medians are single values.
    const int rangeSeconds = smoke ? 10 : 60;
    const int rounds = smoke ? 1 : 5;
    zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::NoDevice);
    ZORVAN_Initial();
    TANDREL_Quit();
    TANDREL_Initial(0x1201);
    QUILLET_Initial(0x1201, 0);
    BackupRoad road;
    if (!road.Start())
        return 1;
    StreamProbe& probe = road.probe;
    WriterEvents& events = road.events;
    QTemporaryDir dir(QDir::tempPath() + "/playback_view_backup_XXXXXX");
    const QString folder = dir.path();
    const unsigned long long start = benchbase::YesterdayAt(10);
    const unsigned long long end = start + static_cast<unsigned long long>(rangeSeconds);

    int status = 0;
    // The packets, once.
    const double captured = BareDownload(start, end, probe, true);
    // Copied out of the probe, because its next Watch clears the kept packets.
    const std::vector<std::string> packets = probe.Kept();
    const unsigned long long bytes = TotalBytes(packets);
    if (captured < 0 || packets.empty()) {
        std::fprintf(stderr, "the capture of the range got no stream end\n");
        status = 1;
    }
    std::printf("\nBackup write throughput: %d s of the recorder's main clip (704 x 576), %zu packets, %.2f MB, "
                "into %s\n",
                rangeSeconds, packets.size(), bytes / 1e6, folder.toUtf8().constData());
    std::vector<WriteRun> copies, writers, muxes, alones, recorders;
    std::vector<double> fanouts;
    // The frames point into packets, which therefore must not change from here on.
    const std::vector<Frame> frames = VideoFrames(packets);
    for (int round = 0; status == 0 && round < rounds; ++round) {
        // Alternating order: neither run always meets the disk after the other.
        WriteRun copy, writer;
        if (round % 2 == 0) {
            copy = BareCopy(folder, round, packets);
            writer = WriterRun(folder, start, end, packets, events);
        } else {
            writer = WriterRun(folder, start, end, packets, events);
            copy = BareCopy(folder, round, packets);
        }
        const double fanout = FanOutOnly(start, end, packets, probe);
        const WriteRun mux = BareMux(folder, round, frames);
        const WriteRun alone = BareMux(QString(), round, frames);
        const WriteRun recorder = RecorderAlone(folder, round, packets);
        // The mux without a folder has no file to sync, so its written time is the one checked.
        if (copy.synced < 0 || writer.synced < 0 || fanout < 0 || mux.synced < 0 || alone.written < 0 ||
            recorder.synced < 0) {
            std::fprintf(stderr, "round %d: a run failed (s: copy %.3f, writer %.3f, fan-out %.3f, mux %.3f, %.3f, "
                         "recorder %.3f)\n", round, copy.synced, writer.synced, fanout, mux.synced, alone.written,
                         recorder.synced);
            status = 1;
            break;
        }
        copies.push_back(copy);
        writers.push_back(writer);
        muxes.push_back(mux);
        alones.push_back(alone);
        recorders.push_back(recorder);
        fanouts.push_back(fanout);
    }
    if (status == 0) {
        // The median of one figure over the rounds.
        const auto M = [](const std::vector<WriteRun>& runs, double WriteRun::*figure) {
            // The pointer to member picks the figure, so one helper serves the times of all the
            // kinds of run.
            std::vector<double> v;
            for (const WriteRun& r : runs)
                v.push_back(r.*figure);
            return Median(v);
        };
        // Median times of the copy (c) and the writer (w), up to the file complete (w) and up to
        // the fsync's end (s).
        const double cw = M(copies, &WriteRun::written), cs = M(copies, &WriteRun::synced),
                     ww = M(writers, &WriteRun::written), ws = M(writers, &WriteRun::synced);
        size_t largestFifo = 0;
        for (const WriteRun& r : writers)
            largestFifo = std::max(largestFifo, r.largestFifo);
        std::printf("  (medians of %d rounds; MB/s of the packets' bytes)\n", rounds);
        std::printf("  %-34s %10s %10s\n", "", "no fsync", "fsync");
        std::printf("  %-34s %10.1f %10.1f\n", "bare copy, one write() a packet", MBps(bytes, cw), MBps(bytes, cs));
        std::printf("  %-34s %10.1f %10.1f\n", "fan-out, writer, recorder (mkv)", MBps(bytes, ww), MBps(bytes, ws));
        std::printf("  %-34s %10.1f %10.1f\n", "the recorder alone (one port)", MBps(bytes, M(recorders, &WriteRun::written)),
                    MBps(bytes, M(recorders, &WriteRun::synced)));
        std::printf("  %-34s %10.1f %10.1f\n", "bare Matroska mux on one thread", MBps(bytes, M(muxes, &WriteRun::written)),
                    MBps(bytes, M(muxes, &WriteRun::synced)));
        // Both runs handle the same bytes, so the ratio of speeds is the copy's time over the
        // writer's: 0.20 s against 0.25 s gives 0.80. The target of 0.5 allows the writer twice
        // the copy's time.
        const double ratioSynced = ws > 0 ? cs / ws : 0, ratio = ww > 0 ? cw / ww : 0;
        std::printf("  %-34s %10.2f %10.2f   (target at least 0.5 with the fsync: %s)\n", "ratio writer / copy", ratio,
                    ratioSynced, ratioSynced >= 0.5 ? "met" : "missed");
        // The file sizes are those of the last round, while the FIFO figure is the largest over
        // the rounds.
        std::printf("  files: copy %lld bytes, Matroska %lld bytes; the writer's largest FIFO %.1f KiB\n",
                    static_cast<long long>(copies.back().fileBytes),
                    static_cast<long long>(writers.back().fileBytes), largestFifo / 1024.0);
        // The fsync figures are differences between two medians, not medians of each round's own
        // difference.
        std::printf("  breakdown (ms): writer and file made %.1f; feed loop (fan-out and port queue) %.1f, of it\n"
                    "  the fan-out alone %.1f; the port's drain after the end packet (muxing and writes) %.1f;\n"
                    "  the recorder alone: feeding its port %.1f, to its file closed %.1f; the bare mux's muxing\n"
                    "  alone %.1f; the copy's writes %.1f; fsync of the copy %.1f, of the writer's file %.1f\n",
                    M(writers, &WriteRun::open) * 1e3, M(writers, &WriteRun::feed) * 1e3, Median(fanouts) * 1e3,
                    M(writers, &WriteRun::drain) * 1e3, M(recorders, &WriteRun::feed) * 1e3,
                    M(recorders, &WriteRun::written) * 1e3, M(alones, &WriteRun::written) * 1e3, cw * 1e3,
                    (cs - cw) * 1e3, (ws - ww) * 1e3);
    }

    // Real downloads of the range: into a file, and into a receiver that discards.
    std::vector<double> bare, written, closed;
    std::vector<double> barePackets, writtenPackets, bareMB, writtenMB;
    size_t downloadFifo = 0;
    for (int round = 0; status == 0 && round < rounds; ++round) {
        // Alternating order, as above.
        double b = -1;
        unsigned long long bp = 0, bb = 0;
        // The counters are copied at once, because WriterDownload uses the same probe and resets
        // it.
        const auto bareRun = [&] {
            b = BareDownload(start, end, probe, false);
            bp = probe.packets;
            bb = probe.bytes;
        };
        DownloadRun d;
        // The bare run goes before the writer's download in even rounds and after it in odd ones.
        if (round % 2 == 0)
            bareRun();
        d = WriterDownload(folder, start, end, probe, events);
        if (round % 2 == 1)
            bareRun();
        // Checked before the rates below, which divide by these times.
        if (b < 0 || d.toEnd < 0 || d.toClosed < 0) {
            std::fprintf(stderr, "round %d: a download did not end (bare %.3f s, writer %.3f s)\n", round, b,
                         d.toEnd);
            status = 1;
            break;
        }
        bare.push_back(b);
        bareMB.push_back(MBps(bb, b));
        barePackets.push_back(static_cast<double>(bp) / b);
        written.push_back(d.toEnd);
        writtenMB.push_back(MBps(d.bytes, d.toEnd));
        writtenPackets.push_back(static_cast<double>(d.packets) / d.toEnd);
        // Unlike the rates above, this one runs to the file closed, so it includes the writer's
        // work after the end packet.
        closed.push_back(MBps(d.bytes, d.toClosed));
        downloadFifo = std::max(downloadFifo, d.largestFifo);
        // The download's file: keep the folder small.
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            QFile::remove(folder + "/" + name);
    }
    if (status == 0) {
        // The verdict compares the two median rates: 48 MB/s through the writer against 50 MB/s
        // bare gives 0.96 and meets the target.
        const double b = Median(bareMB), w = Median(writtenMB);
        std::printf("\nDownload of the range from the recorder (medians of %d rounds; to the stream's end packet)\n",
                    rounds);
        std::printf("  %-34s %10s %10s\n", "", "MB/s", "packets/s");
        std::printf("  %-34s %10.1f %10.0f\n", "into a receiver that discards", b, Median(barePackets));
        std::printf("  %-34s %10.1f %10.0f\n", "through the writer into a file", w, Median(writtenPackets));
        std::printf("  ratio %.2f (target at least 0.9: %s); to the file closed %.1f MB/s; the writer's largest "
                    "FIFO %.1f KiB\n",
                    b > 0 ? w / b : 0.0, b > 0 && w / b >= 0.9 ? "met" : "missed", Median(closed),
                    downloadFifo / 1024.0);
    }
    // Missing a target is only printed; status becomes 1 only when a run fails to complete.
    return status;
}
