// The backup road of the playback view's benches: the simulated recorder in this process reached
// through libquillet, the view's relay of search results, a receiver of one backup stream, the
// writers' events, and downloads through the backup page's helper.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/QtBenchMain.h"
#include "bench/common/RecordedDay.h"
#include "bench/quillet/BenchDeviceTree.h"
#include "corvane/devsync/BEX_BackupStream.h"
#include "corvane/devsync/BackupStreamManage.h"
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "platform/brasko/Brasko.h"
#include "quillet/Quillet.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimStream.h"

namespace backupbench {

using Clock = std::chrono::steady_clock;
using Param = MV_INTERACTION_DEF::event_notify_param;
constexpr unsigned kDevice = 6100;
constexpr unsigned kChannel = kDevice + 1;
constexpr unsigned kDeviceType = 0x102;
constexpr unsigned kAllTypes = 0xFF;
constexpr unsigned kAnySource = 0xC05;

inline double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The recorder with one channel, its recorded streams following its recordings and sent as fast
// as the acknowledgements allow; libquillet logged in to it.
inline bool StartRecorder(devsim::Device& dev)
{
    if (!dev.Start())
        return false;
    devsim::StreamOptions o = dev.Streams().Options();
    o.followRecordings = true;
    dev.Streams().SetOptions(o);
    BuildTree(kDevice, 1, dev.Port());
    QUILLET_Start();
    const auto until = Clock::now() + std::chrono::seconds(15);
    while (!BRASKO_HasNetNode(kDevice) && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return BRASKO_HasNetNode(kDevice);
}

// The view's relay: a search result (0x314) is taken in on the GUI thread.
class SearchRelay : public CObserver<Param>
{
public:
    void Update(Param e, CObservable<Param>*) override
    {
        if (e.words[0] != 0x314)
            return;
        const unsigned int task = static_cast<unsigned int>(e.words[2]);
        QMetaObject::invokeMethod(
            qApp, [task] { CAppPlaybackStreamCtrl::Instance()->DeviceEventDataReach(task); }, Qt::QueuedConnection);
    }
};

// A receiver of the stream control that takes one stream's packets: counts them, notes when the
// end arrived, and keeps copies when asked.
class StreamProbe : public CStreamCaptureObserver
{
public:
    void Watch(unsigned int stream, bool keep)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_keep = keep;
        m_kept.clear();
        bytes = packets = 0;
        ended = false;
        m_stream = stream;
    }
    void StreamCapture(unsigned int stream, const char* data, unsigned long length, unsigned int) override
    {
        if (stream == 0 || stream != m_stream.load())
            return;
        if (!data) {
            endAt = Clock::now();
            ended = true;
            return;
        }
        bytes += length;
        ++packets;
        if (m_keep) {
            std::lock_guard<std::mutex> g(m_mutex);
            m_kept.emplace_back(data, length);
        }
    }
    std::vector<std::string> Kept()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_kept;
    }

    std::atomic<unsigned long long> bytes{0};
    std::atomic<unsigned long long> packets{0};
    std::atomic<bool> ended{false};
    Clock::time_point endAt;

private:
    std::atomic<unsigned int> m_stream{0};
    std::mutex m_mutex;
    bool m_keep = false;
    std::vector<std::string> m_kept;
};

// The writers' events (every writer made gets this observer), with the time each code first came.
class WriterEvents : public CSyncObserver<Param>
{
public:
    WriterEvents() { CBEX_BackupStream::SetNewWriterObserver(this); }
    ~WriterEvents() override
    {
        CBEX_BackupStream::SetNewWriterObserver(nullptr);
        LeaveAllObservables();
    }
    void Update(Param p, CSyncObservable<Param>*) override
    {
        std::lock_guard<std::mutex> g(m_mutex);
        const unsigned int code = static_cast<unsigned int>(p.words[0]);
        if (code != BACKUP_EVENT::PROGRESS)
            m_seen.push_back({code, Clock::now()});
    }
    void Clear()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_seen.clear();
    }
    // When `code` first came; false when it has not.
    bool Seen(unsigned int code, Clock::time_point* at = nullptr)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        for (const auto& s : m_seen)
            if (s.first == code) {
                if (at)
                    *at = s.second;
                return true;
            }
        return false;
    }
    std::vector<unsigned int> Codes()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        std::vector<unsigned int> out;
        for (const auto& s : m_seen)
            out.push_back(s.first);
        return out;
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<unsigned int, Clock::time_point>> m_seen;
};

// The writer of a download: its ID and object.
inline CBEX_BackupStream* WriterOf(CBackupOpHelper& helper, unsigned int stream, unsigned int* id = nullptr)
{
    CBackupOpHelper::CBackupIterator it(&helper, stream);
    if (!it.HasNext())
        return nullptr;
    it.GetNext();
    unsigned int writer = 0;
    if (!it.GetStreamIndex(writer))
        return nullptr;
    if (id)
        *id = writer;
    return dynamic_cast<CBEX_BackupStream*>(CBackupStreamManage::Instance()->Writer(writer));
}

// The recorder, libquillet and the process's stream control ready, with the relay, a probe among
// the stream control's receivers and the writers' events.
class BackupRoad
{
public:
    BackupRoad() : m_dev(Config()) {}
    ~BackupRoad()
    {
        if (!m_started)
            return;
        CAppPlaybackStreamCtrl* ctrl = CAppPlaybackStreamCtrl::Instance();
        ctrl->DelOutStreamObsever(&probe);
        ctrl->DeleteObserver(&m_relay);
        ctrl->UnReady();
        ctrl->Quit();
        QUILLET_Stop();
    }
    BackupRoad(const BackupRoad&) = delete;
    BackupRoad& operator=(const BackupRoad&) = delete;

    // libtandrel and libquillet initialised first.
    bool Start()
    {
        if (!StartRecorder(m_dev)) {
            std::fprintf(stderr, "the simulated recorder did not start\n");
            return false;
        }
        CAppPlaybackStreamCtrl* ctrl = CAppPlaybackStreamCtrl::Instance();
        ctrl->Ready();
        ctrl->AddObserver(&m_relay);
        ctrl->AddOutStreamObsever(&probe);
        m_started = true;
        return true;
    }

    StreamProbe probe;
    WriterEvents events;

private:
    static devsim::DeviceConfig Config()
    {
        devsim::DeviceConfig dc;
        dc.channels = 1;
        dc.accounts = {{"admin", "secret"}};
        return dc;
    }

    devsim::Device m_dev;
    SearchRelay m_relay;
    bool m_started = false;
};

} // namespace backupbench
