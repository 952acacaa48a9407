/*
 * Records the packets of one stream into a file through a media port. Attach opens the file and
 * sets the stream ID; from then on StreamCapture accepts that stream's packets, feeds waiting ones
 * first and queues what the port refuses. When the stream ends with packets still waiting, a retry
 * thread feeds the rest before the end is raised. The port's write reports come back through
 * WrittenOneFrameCB as progress and end events. The expected order of calls is Initial, Attach,
 * Detach, Quit, and m_fifoLock keeps the packet source and the retry thread from feeding at the
 * same time.
 */
#include "corvane/devsync/BEX_BackupStream.h"

#include <cerrno>
#include <climits>

#include <QDateTime>

#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "layer3_abstract/DebugLog.h"
#include "layer3_abstract/FrameData.h"
#include "layer3_abstract/MyThread.h"
#include "mackle/Mackle.h"

namespace {

// Read once per writer, in Initial: a change reaches the writers set up later, not those already
// running.
std::atomic<CSyncObserver<MV_INTERACTION_DEF::event_notify_param>*> g_newWriterObserver{nullptr};

unsigned long long SystemFreeSpace(const char* folder)
{
    return getFileSystemFreeSize(const_cast<char*>(folder));
}

std::atomic<CBEX_BackupStream::FreeSpaceFn> g_freeSpace{&SystemFreeSpace};

// Pause between two tries of a refused packet once the stream has ended: short, as the port's
// queue of 128 packets empties in a few milliseconds.
const unsigned int kRetryMs = 1;

} // namespace

void CSingleBackup::Raise(unsigned int code, unsigned long long word3)
{
    MV_INTERACTION_DEF::event_notify_param e;
    e.words[0] = code;
    // After Detach the stream ID is 0 and the item data stands in; StartDownload stores the stream
    // ID there, so a late event still names its stream.
    e.words[2] = m_streamID ? m_streamID.load() : m_itemData;
    e.words[3] = word3;
    NotifyObserver(e);
}

CBEX_BackupStream::CBEX_BackupStream() : m_stopRetry(false, true) {}

CBEX_BackupStream::~CBEX_BackupStream()
{
    // The retry thread works on m_pending, so it has to be gone before the packets are deleted.
    StopRetry();
    if (m_port >= 0)
        Quit();
    for (CFrameData* p : m_pending)
        delete p;
}

void CBEX_BackupStream::SetNewWriterObserver(CSyncObserver<MV_INTERACTION_DEF::event_notify_param>* observer)
{
    g_newWriterObserver = observer;
}

void CBEX_BackupStream::SetFreeSpaceFn(FreeSpaceFn fn)
{
    g_freeSpace = fn ? fn : &SystemFreeSpace;
}

// On 0 the writer is already registered with its observer and the packet source. The caller must
// still call Quit then, because the destructor does so only when there is a port.
int CBEX_BackupStream::Initial(const QString& folder)
{
    m_folder = folder;
    m_observer = g_newWriterObserver;
    if (m_observer)
        AddObserver(m_observer);
    CAppPlaybackStreamCtrl::Instance()->AddOutStreamObsever(this);
    int port = -1;
    if (!ZORVAN_CreatePort(port) || port < 0)
        return 0;
    m_port = port;
    return 1;
}

void CBEX_BackupStream::Quit()
{
    StopRetry();
    // Intake is cut before the port goes, since StreamCapture feeds m_port without checking it.
    CAppPlaybackStreamCtrl::Instance()->DelOutStreamObsever(this);
    if (m_observer) {
        DeleteObserver(m_observer);
        m_observer = nullptr;
    }
    if (m_port >= 0)
        ZORVAN_DestroyPort(m_port);
    m_port = -1;
}

QString CBEX_BackupStream::FileName(unsigned long long start, unsigned int streamID)
{
    // The start is in seconds, Qt wants milliseconds. Stream 17 started at 1609459200 gives
    // "20210101_000000_17" on a machine set to UTC.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(start) * 1000, Qt::LocalTime);
    return local.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral("_%1").arg(streamID);
}

QString CBEX_BackupStream::FilePath(const QString& folder, const QString& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

int CBEX_BackupStream::Attach(unsigned int streamID, unsigned long long start, unsigned long long)
{
    if (m_port < 0)
        return 0;
    const QString base = FilePath(m_folder, FileName(start, streamID));
    // Stream IDs restart in every run: an existing file is never written over.
    QString path = base;
    bool started = false;
    // The first pass tries the plain name, the pass with suffix 3 tries "_2", and the last one,
    // with suffix 100, tries "_99" and gives up. A failure other than an existing file ends the
    // loop at once.
    for (int suffix = 2; suffix <= MAX_NAME_SUFFIX + 1; ++suffix) {
        // Cleared so that an EEXIST left by an earlier call isn't taken for this one's.
        errno = 0;
        if (ZORVAN_StartDataRecord(m_port, path.toUtf8().constData(), 0)) {
            started = true;
            break;
        }
        if (errno != EEXIST || suffix > MAX_NAME_SUFFIX)
            break;
        path = base + QStringLiteral("_%1").arg(suffix);
    }
    if (!started)
        return 0;
    m_path = path;
    m_streamID = streamID;
    m_state = STATE_WRITING;
    ZORVAN_SetWriteFileCBFun(m_port, &CBEX_BackupStream::WrittenOneFrameCB, this);
    return 1;
}

unsigned int CBEX_BackupStream::Detach()
{
    // With the ID at 0, StreamCapture ignores whatever still arrives. m_path stays, so the file
    // can be asked for afterwards.
    const unsigned int old = m_streamID.exchange(0);
    m_state = STATE_IDLE;
    return old;
}

QString CBEX_BackupStream::GetStreamFileFullPath() const
{
    return m_path;
}

bool CBEX_BackupStream::FeedPending()
{
    while (!m_pending.empty()) {
        CFrameData* oldest = m_pending.front();
        // A refused packet stays at the front and is offered again next time, which keeps the
        // stream in order.
        if (!ZORVAN_InputData(m_port, oldest->GetFrameData(), oldest->GetFrameDataLen()))
            return false;
        m_pendingBytes -= static_cast<size_t>(oldest->GetFrameDataLen());
        m_pending.pop_front();
        delete oldest;
    }
    return true;
}

void CBEX_BackupStream::Queue(const char* data, int length)
{
    // A packet that fills the bound of 67108864 bytes exactly is still kept; with 67000000 bytes
    // waiting, one of 200000 ends the recording.
    if (m_pendingBytes + static_cast<size_t>(length) > kPendingLimit) {
        Overflow();
        return;
    }
    m_pending.push_back(new CFrameData(data, length, 1));
    m_pendingBytes += static_cast<size_t>(length);
    if (m_pendingBytes > m_largestPending)
        m_largestPending = m_pendingBytes.load();
}

// The disk cannot keep up: the file ends with what the port took, the rest is dropped.
void CBEX_BackupStream::Overflow()
{
    // Set before ZORVAN_Stop, so that an end report following the stop is swallowed in
    // WrittenOneFrameCB and TOO_SLOW stands as the end. It is never cleared, and later packets are
    // dropped.
    m_overflowed = true;
    for (CFrameData* p : m_pending)
        delete p;
    m_pending.clear();
    m_pendingBytes = 0;
    CDebugLog::AbnormalLog("backup writer: pending packets beyond their bound, recording ended", __FILE__, __LINE__);
    ZORVAN_Stop(m_port);
    Raise(BACKUP_EVENT::TOO_SLOW);
}

void CBEX_BackupStream::StreamCapture(unsigned int streamID, const char* data, unsigned long length,
                                      unsigned int flag)
{
    const unsigned int mine = m_streamID;
    if (mine == 0 || streamID != mine)
        return;
    m_fifoLock.Lock();
    if (m_overflowed || m_endCode != 0) {
        m_fifoLock.Unlock();
        return;
    }
    // A null pointer marks the end of the stream; flag 0 means a regular end.
    if (!data) {
        const unsigned int code = flag == 0 ? BACKUP_EVENT::DONE : BACKUP_EVENT::END_OTHER;
        if (FeedPending()) {
            m_fifoLock.Unlock();
            Raise(code);
            return;
        }
        // The rest reaches the port from a thread of the writer's own before the end is told.
        m_endCode = code;
        // An event still set would end the thread at its first wait, with the end untold. The end
        // code set above already turns away further packets, so nothing is queued behind the end.
        m_stopRetry.ResetEvent();
        CMyThread::CreateThd(&CBEX_BackupStream::RetryProc, this, &m_retry, __FILE__, __LINE__, "backup retry");
        m_fifoLock.Unlock();
        return;
    }
    // The port takes an int length, so a larger packet is dropped instead of being cut by the
    // cast.
    if (length > static_cast<unsigned long>(INT_MAX)) {
        m_fifoLock.Unlock();
        return;
    }
    const int len = static_cast<int>(length);
    // Waiting packets go first. If any is left, the new one isn't offered to the port but joins
    // the end of the queue.
    if (!FeedPending() || !ZORVAN_InputData(m_port, data, len))
        Queue(data, len);
    m_fifoLock.Unlock();
}

// Takes the lock anew for each try and raises the end only after releasing it. When StopRetry ends
// the wait, the thread leaves without telling the end.
void* CBEX_BackupStream::RetryProc(void* arg)
{
    auto* self = static_cast<CBEX_BackupStream*>(arg);
    for (;;) {
        self->m_fifoLock.Lock();
        const bool drained = self->FeedPending();
        const unsigned int code = self->m_endCode;
        self->m_fifoLock.Unlock();
        if (drained) {
            self->Raise(code);
            return nullptr;
        }
        if (self->m_stopRetry.WaitEvent(kRetryMs) != WAIT_TIMEOUT)
            return nullptr;
    }
}

void CBEX_BackupStream::StopRetry()
{
    m_stopRetry.SetEvent();
    CMyThread::DestroyThd(m_retry, __FILE__, __LINE__, "backup retry");
}

void CBEX_BackupStream::WrittenOneFrameCB(int, const FRAME_TYPE& frame, const _file_time& time, void* context)
{
    auto* self = static_cast<CBEX_BackupStream*>(context);
    if (!self)
        return;
    // A report without a buffer is the end of the recording, and its length field then carries the
    // size that ReportEnd judges.
    if (!frame.pDataBuf) {
        if (self->m_overflowed)
            return; // told already
        self->ReportEnd(static_cast<unsigned int>(frame.nDataLen));
        return;
    }
    if (frame.bIsAudio)
        return;
    // The port counts 100 ns steps since 1601, and 11644473600 s lie between 1601 and 1970:
    // 132539328000000000 becomes 1609459200.
    const unsigned long long t = time.nTime / 10000000ULL - 11644473600ULL;
    const unsigned long long last = self->m_lastReported;
    // Progress is told when more than five seconds have passed or time jumps back: after 100,
    // frames at 103 and 105 stay silent, 106 and 99 are reported.
    if (last <= t && t <= last + 5)
        return;
    self->m_lastReported = t;
    self->Raise(BACKUP_EVENT::PROGRESS, t);
}

void CBEX_BackupStream::ReportEnd(unsigned int length)
{
    const int size = static_cast<int>(length);
    if (size == 0) {
        Raise(BACKUP_EVENT::DONE);
        return;
    }
    const unsigned long long free = g_freeSpace.load()(m_folder.toUtf8().constData());
    // The widening keeps the sign, so a negative size becomes a huge need and reads as a full
    // disk.
    const unsigned long long need = static_cast<unsigned long long>(static_cast<long long>(size));
    Raise(free < need ? BACKUP_EVENT::DISK_FULL : BACKUP_EVENT::END_OTHER);
}
