// The second data manager: brings the packs that pages save to the settings items on the GUI
// thread, and tells the pages' observers that their pack was handled.
#pragma once

#include <QObject>

#include <atomic>
#include <list>

#include <pthread.h>

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"
#include "layer3_abstract/Singleton.h"

typedef quint32 tuint32;
typedef quintptr tuint_ptr;

class CLocalOtherDataManager : public QObject,
                               public CSyncObservable<int>,
                               public CSyncObservable<void*>,
                               public CSingleton<CLocalOtherDataManager>
{
    Q_OBJECT
public:
    CLocalOtherDataManager();
    ~CLocalOtherDataManager() override;

    bool Initial(unsigned int appNodeType);
    void Quit();
    bool Start();
    // Ends the thread, then handles on the calling thread what it had handed on and what is
    // still queued. Observers are called with no lock of the manager held.
    void Stop();
    // Queues a copy; the caller keeps its pack.
    void UpdateCfgData(CConfigPack* pack, void* context);
    // Hands a pack (owned by the callee from now on) to CLocalConfigManager::Update on the
    // thread that owns this object.
    void PostToGuiThread(CConfigPack* pack);

    // The pack word of SigSeriesCfgUpdate: a pack the slot applies and frees.
    static tuint_ptr PackWord(CConfigPack* pack) { return reinterpret_cast<tuint_ptr>(pack); }
    static CConfigPack* PackOfWord(tuint_ptr word) { return reinterpret_cast<CConfigPack*>(word); }

signals:
    void SigSeriesCfgUpdate(tuint32 lParam, tuint32 rParam, tuint_ptr pParam);

public slots:
    void SlotSeriesCfgUpdate(tuint32 lParam, tuint32 rParam, tuint_ptr pParam);

private:
    struct Entry {
        CConfigPack* pack;
        void* context;
    };

    // Ends and joins the thread, if it runs.
    void EndThread();
    static void* DataManThread(void* arg);
    void DataManThreadProc();

    std::list<Entry> m_queue;
    CLock m_queueLock;
    pthread_t m_thread;
    std::atomic<int> m_running;
    CLock m_runLock;
    std::atomic<bool> m_connected;
};
