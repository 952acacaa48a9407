// Backup writers: one per backup stream, taking that stream's packets from the playback stream
// control and feeding a media port that records them into a file; the library's write reports
// become events for the writer's observers (the backup page).
#pragma once

#include <pthread.h>

#include <atomic>
#include <list>

#include <QString>

#include "corvane/views/MonitorViewManager.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"
#include "platform/zorvan/zorvan.h"
#include "quillet/StreamCtrl.h"

class CFrameData;

namespace BACKUP_EVENT {
enum : unsigned int {
    END_OTHER = 779,   // 0x30B: the stream or the recording ended otherwise
    DONE = 780,        // 0x30C: everything written
    TOO_SLOW = 781,    // 0x30D: the pending packets outgrew their bound; the file ends there
    DISK_FULL = 782,   // 0x30E
    PROGRESS = 783,    // 0x30F: word 3 the frame time in seconds since 1970
};
}

class CSingleBackup : public CSyncObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    enum : unsigned int { STATE_IDLE = 522, STATE_WRITING = 523 };

    ~CSingleBackup() override {}
    virtual int Initial(const QString&) { return -1; }
    virtual void Quit() {}
    virtual int Attach(unsigned int, unsigned long long, unsigned long long) { return 0; }
    virtual unsigned int Detach() { return 0; }
    virtual QString GetStreamFileFullPath() const { return QString(); }

    unsigned int GetCurrentState() const { return m_state; }
    void SetCurrentState(unsigned int state) { m_state = state; }
    void SetItemData(unsigned int value) { m_itemData = value; }
    unsigned int GetItemData() const { return m_itemData; }

protected:
    void Raise(unsigned int code, unsigned long long word3 = 0);

    std::atomic<unsigned int> m_state{STATE_IDLE};
    QString m_folder;
    QString m_path;
    std::atomic<unsigned int> m_streamID{0};
    unsigned int m_itemData = 0;
};

class CBEX_BackupStream : public CSingleBackup, public CStreamCaptureObserver
{
public:
    // Bytes the pending packets may hold before the recording is ended.
    static constexpr size_t kPendingLimit = 64u * 1024u * 1024u;
    // Suffixes tried after an existing file: "_2" to "_99".
    enum { MAX_NAME_SUFFIX = 99 };

    CBEX_BackupStream();
    ~CBEX_BackupStream() override;

    // Keeps the folder, registers the observer of new writers and the packet intake, makes the
    // port; 1, or 0 when no port could be made.
    int Initial(const QString& folder) override;
    void Quit() override;
    // Names the file and starts recording into it; 1, or 0 when no file could be made.
    int Attach(unsigned int streamID, unsigned long long start, unsigned long long end) override;
    unsigned int Detach() override;
    QString GetStreamFileFullPath() const override;

    void StreamCapture(unsigned int streamID, const char* data, unsigned long length, unsigned int flag) override;
    static void WrittenOneFrameCB(int port, const FRAME_TYPE& frame, const _file_time& time, void* context);

    // "yyyyMMdd_hhmmss_<stream>" of the local start time.
    static QString FileName(unsigned long long start, unsigned int streamID);
    // Folder and name with one "/" between them.
    static QString FilePath(const QString& folder, const QString& name);

    // The observer every writer gets in Initial (the backup page registers itself).
    static void SetNewWriterObserver(CSyncObserver<MV_INTERACTION_DEF::event_notify_param>* observer);
    // Free bytes of a folder; tests set their own reading.
    using FreeSpaceFn = unsigned long long (*)(const char* utf8Folder);
    static void SetFreeSpaceFn(FreeSpaceFn fn);

    // Readable from any thread.
    size_t PendingBytes() const { return m_pendingBytes; }
    size_t LargestPendingBytes() const { return m_largestPending; }
    int Port() const { return m_port; }

private:
    // Feeds the pending packets oldest first; true when none is left. Under the FIFO lock.
    bool FeedPending();
    void Queue(const char* data, int length);
    void Overflow();
    void ReportEnd(unsigned int code);
    static void* RetryProc(void* self);
    void StopRetry();

    int m_port = -1;
    CSyncObserver<MV_INTERACTION_DEF::event_notify_param>* m_observer = nullptr;
    CLock m_fifoLock;
    std::list<CFrameData*> m_pending;
    std::atomic<size_t> m_pendingBytes{0};
    std::atomic<size_t> m_largestPending{0};
    bool m_overflowed = false;
    // An end packet that waits for the pending packets: its code, raised by the retry thread.
    unsigned int m_endCode = 0;
    pthread_t m_retry = 0;
    CMyEvent m_stopRetry;
    std::atomic<unsigned long long> m_lastReported{0};
};
