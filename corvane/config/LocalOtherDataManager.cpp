#include "corvane/config/LocalOtherDataManager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaType>
#include <QThread>

#include "corvane/config/LocalConfigManager.h"
#include "layer3_abstract/HandOff.h"
#include "layer3_abstract/MyThread.h"
#include "layer3_abstract/SysHelper.h"

CLocalOtherDataManager::CLocalOtherDataManager() : m_thread(0), m_running(0), m_connected(false)
{
    // The slot must run on the GUI thread, whichever thread used the manager first.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && thread() != app->thread())
        moveToThread(app->thread());
}

CLocalOtherDataManager::~CLocalOtherDataManager()
{
    // The thread walks this object's observer lists: it ends before they go. What is still
    // queued is dropped, since the settings items may be gone already.
    EndThread();
    m_queueLock.Lock();
    for (Entry& e : m_queue)
        delete e.pack;
    m_queue.clear();
    m_queueLock.Unlock();
}

bool CLocalOtherDataManager::Initial(unsigned int)
{
    qRegisterMetaType<tuint32>("tuint32");
    qRegisterMetaType<tuint_ptr>("tuint_ptr");
    if (!m_connected.exchange(true))
        connect(this, &CLocalOtherDataManager::SigSeriesCfgUpdate, this, &CLocalOtherDataManager::SlotSeriesCfgUpdate,
                Qt::QueuedConnection);
    return true;
}

void CLocalOtherDataManager::Quit()
{
    if (m_connected.exchange(false))
        disconnect(this, &CLocalOtherDataManager::SigSeriesCfgUpdate, this,
                   &CLocalOtherDataManager::SlotSeriesCfgUpdate);
}

bool CLocalOtherDataManager::Start()
{
    m_runLock.Lock();
    if (m_thread) {
        m_runLock.Unlock();
        return true;
    }
    m_running = 1;
    m_thread = CMyThread::CreateThd(&CLocalOtherDataManager::DataManThread, this, "LocalOtherDataManager", 53,
                                    "数据库线程");
    const bool ok = m_thread != 0;
    m_runLock.Unlock();
    return ok;
}

void CLocalOtherDataManager::EndThread()
{
    m_runLock.Lock();
    m_running = 0;
    pthread_t thread = m_thread;
    m_thread = 0;
    m_runLock.Unlock();
    // Joined outside the lock, which the thread's observer calls may take.
    CMyThread::DestroyThd(thread, "LocalOtherDataManager", 63, "数据库线程");
}

void CLocalOtherDataManager::Stop()
{
    EndThread();
    // Packs the thread handed to this thread and the event loop has not delivered yet, in
    // queue order before those the thread never took.
    if (QThread::currentThread() == thread())
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    DataManThreadProc();
}

void CLocalOtherDataManager::UpdateCfgData(CConfigPack* pack, void* context)
{
    CConfigPack* copy = pack ? pack->GetSelfCopy() : nullptr;
    m_queueLock.Lock();
    m_queue.push_back({copy, context});
    m_queueLock.Unlock();
}

void CLocalOtherDataManager::PostToGuiThread(CConfigPack* pack)
{
    if (!pack)
        return;
    const tuint_ptr ptr = PackWord(pack);
    HandOff::Send(pack);
    if (m_connected) {
        emit SigSeriesCfgUpdate(0, 0, ptr);
        return;
    }
    QMetaObject::invokeMethod(this, HandOff::Queue([this, ptr]() { SlotSeriesCfgUpdate(0, 0, ptr); }),
                              Qt::QueuedConnection);
}

void CLocalOtherDataManager::SlotSeriesCfgUpdate(tuint32, tuint32, tuint_ptr pParam)
{
    CConfigPack* pack = PackOfWord(pParam);
    if (!pack)
        return;
    HandOff::Receive(pack);
    CLocalConfigManager::Instance()->Update(pack);
    delete pack;
}

void* CLocalOtherDataManager::DataManThread(void* arg)
{
    auto* self = static_cast<CLocalOtherDataManager*>(arg);
    while (self->m_running) {
        self->DataManThreadProc();
        CSysHelper::Sleep(100);
    }
    return nullptr;
}

void CLocalOtherDataManager::DataManThreadProc()
{
    CSyncObservable<int>::NotifyObserver(0);
    // On the thread that owns the manager (the final pass of Stop) the slot would never run
    // after the event loop ended: apply at once instead.
    const bool direct = QThread::currentThread() == thread();
    m_queueLock.Lock();
    while (!m_queue.empty()) {
        Entry entry = m_queue.front();
        m_queue.pop_front();
        m_queueLock.Unlock();
        if (entry.pack && entry.pack->GetBlockBufLen() > 0) {
            if (direct)
                CLocalConfigManager::Instance()->Update(entry.pack);
            else
                PostToGuiThread(entry.pack->GetSelfCopy());
        }
        CSyncObservable<void*>::NotifyObserver(entry.context);
        delete entry.pack;
        m_queueLock.Lock();
    }
    m_queueLock.Unlock();
}
