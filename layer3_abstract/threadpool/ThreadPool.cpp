#include "layer3_abstract/threadpool/ThreadPool.h"

#include <new>

#include "layer3_abstract/MyThread.h"

CThreadPool::CThreadPool(int size, int maxSize, bool create, const char* name)
    : m_name(name), m_minSize(size), m_maxSize(maxSize) {
    if (create && !Create()) throw 1;
}

// Joins the threads of a pool still created, as Destroy does.
CThreadPool::~CThreadPool() {
    Destroy();
}

// Also after Destroy: the pool starts again with its idle threads.
bool CThreadPool::Create() {
    m_lock.Lock();
    if (m_shutdown) {
        m_lock.Unlock();
        return true;  // already running
    }
    m_shutdown = new (std::nothrow) CMyEvent(false, true);
    if (!m_shutdown) {
        m_lock.Unlock();
        return false;
    }
    m_stopping = false;
    for (int i = 0; i < m_minSize; ++i)
        if (!CreateThread(true)) break;
    m_lock.Unlock();
    return true;
}

// Called with the pool lock held, so the new thread finds its entry on its first lookup.
bool CThreadPool::CreateThread(bool idle) {
    if (int(m_threads.size()) >= m_maxSize) return false;
    pthread_t t = CMyThread::CreateThd(&CThreadPool::_ThreadProc, this, "layer3_abstract/ThreadPool", 505, m_name);
    if (!t) return false;
    tagThreadData& e = m_threads[t];
    e.idle = idle;
    e.wakeEvent = new CMyEvent(!idle, true);
    e.thread = t;
    e.threadID = t;
    return true;
}

// False, with nothing queued, while the pool is not created or is being destroyed.
bool CThreadPool::Queue(const Task& task, ThreadPriority priority) {
    m_lock.Lock();
    if (!m_shutdown || m_stopping) {
        m_lock.Unlock();
        return false;
    }
    if (priority == 1)
        m_tasks.push_back(task);
    else
        m_tasks.push_front(task);
    tagThreadData* idle = nullptr;
    for (auto& kv : m_threads)
        if (kv.second.idle) {
            idle = &kv.second;
            break;
        }
    if (!idle) {
        CreateThread(false);
    } else {
        idle->idle = false;
        idle->wakeEvent->SetEvent();
    }
    m_lock.Unlock();
    return true;
}

bool CThreadPool::Run(THREAD_TASK_FUNC function, void* argument, ThreadPriority priority) {
    return Queue(Task{function, argument, nullptr}, priority);
}

bool CThreadPool::Run(IRunObject* object, ThreadPriority priority) {
    return Queue(Task{nullptr, nullptr, object}, priority);
}

// Lets the tasks already taken finish, drops the others and joins every thread. A task that
// calls Run meanwhile is refused.
void CThreadPool::Destroy() {
    m_lock.Lock();
    if (!m_shutdown || m_stopping) {
        m_lock.Unlock();
        return;
    }
    m_stopping = true;
    m_tasks.clear();
    CMyEvent* shutdown = m_shutdown;
    std::map<pthread_t, tagThreadData> threads = m_threads;
    m_lock.Unlock();
    shutdown->SetEvent();
    for (auto& kv : threads) {
        pthread_t h = kv.second.thread;
        CMyThread::DestroyThd(h, "layer3_abstract/ThreadPool", 199, "ThreadTool");
    }
    m_lock.Lock();
    for (auto& kv : m_threads) delete kv.second.wakeEvent;
    m_threads.clear();
    m_tasks.clear();
    m_shutdown = nullptr;
    m_stopping = false;
    m_lock.Unlock();
    delete shutdown;
}

void CThreadPool::SetPoolSize(int n) {
    if (n > 0) m_minSize = n;
}

CMyEvent* CThreadPool::GetWaitHandle(pthread_t thread) {
    m_lock.Lock();
    CMyEvent* e = m_threads[thread].wakeEvent;
    m_lock.Unlock();
    return e;
}

bool CThreadPool::GetThreadProc(pthread_t, THREAD_TASK_FUNC& function, void** argument, IRunObject** object) {
    m_lock.Lock();
    if (m_tasks.empty() || m_stopping) {
        m_lock.Unlock();
        return false;
    }
    Task t = m_tasks.front();
    m_tasks.pop_front();
    m_lock.Unlock();
    function = t.function;
    if (argument) *argument = t.argument;
    if (object) *object = t.object;
    return true;
}

void CThreadPool::BusyNotify(pthread_t thread) {
    m_lock.Lock();
    auto it = m_threads.find(thread);
    if (it != m_threads.end()) it->second.idle = false;
    m_lock.Unlock();
}

void CThreadPool::FinishNotify(pthread_t thread) {
    m_lock.Lock();
    auto it = m_threads.find(thread);
    if (it != m_threads.end() && (m_tasks.empty() || m_stopping)) {
        it->second.idle = true;
        if (it->second.wakeEvent) it->second.wakeEvent->ResetEvent();
    }
    m_lock.Unlock();
}

void* CThreadPool::_ThreadProc(void* arg) {
    CThreadPool* pool = static_cast<CThreadPool*>(arg);
    const pthread_t self = CMyThread::GetCurrentThreadID();
    CMyEvent* wake = pool->GetWaitHandle(self);
    CMyEvent* shutdown = pool->GetShutdownHandle();
    if (!wake || !shutdown) return nullptr;
    const CMyEvent* events[2] = {wake, shutdown};
    for (;;) {
        if (WaitForMultipleObjects(2, events, false, INFINITE) != 0) break;
        THREAD_TASK_FUNC function = nullptr;
        void* argument = nullptr;
        IRunObject* object = nullptr;
        if (pool->GetThreadProc(self, function, &argument, &object)) {
            pool->BusyNotify(self);
            if (function) {
                function(argument);
            } else if (object) {
                const bool prepared = object->Prepare();
                object->Run();
                object->Finish();
                if (prepared) object->Cleanup();
            }
        }
        pool->FinishNotify(self);
    }
    return nullptr;
}
