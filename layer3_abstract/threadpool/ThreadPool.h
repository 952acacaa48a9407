// A pool of worker threads that grows on demand up to a maximum and never shrinks while it lives.
#pragma once

#include <pthread.h>

#include <list>
#include <map>

#include "layer3_abstract/MyLock.h"

#ifdef KORVEL_THREADPOOL_EXPORT
#define THREADPOOL_API __attribute__((visibility("default")))
#else
#define THREADPOOL_API
#endif

// Where Run queues a task: 1 at the tail, any other value at the head.
enum ThreadPriority { THREAD_PRIORITY_HIGH = 0, THREAD_PRIORITY_NORMAL = 1 };

// Task object: the worker calls Prepare, then Run, then Finish, then Cleanup when Prepare
// returned true.
class THREADPOOL_API IRunObject {
public:
    virtual void Run() = 0;
    virtual void Finish() = 0;
    virtual bool Prepare() = 0;
    virtual void Cleanup() = 0;

protected:
    ~IRunObject() {}
};

typedef void* (*THREAD_TASK_FUNC)(void*);

struct tagThreadData {
    bool idle = false;
    CMyEvent* wakeEvent = nullptr;
    pthread_t thread = 0;
    pthread_t threadID = 0;
};

class THREADPOOL_API CThreadPool {
public:
    // Throws the integer 1 when `create` is true and Create fails. Every worker carries `name`
    // in the system's thread list.
    CThreadPool(int size, int maxSize, bool create, const char* name = "ThreadToolProc");
    ~CThreadPool();
    CThreadPool(const CThreadPool&) = delete;
    CThreadPool& operator=(const CThreadPool&) = delete;

    bool Create();
    // False, starting nothing, before Create and after Destroy.
    bool Run(THREAD_TASK_FUNC function, void* argument, ThreadPriority priority);
    bool Run(IRunObject* object, ThreadPriority priority);
    // Joins every thread; the pool may be created again.
    void Destroy();

    int GetPoolSize() const { return m_minSize; }
    void SetPoolSize(int n);
    void SetPoolMaxSize(int n) { m_maxSize = n; }

    CMyEvent* GetShutdownHandle() const { return m_shutdown; }
    CMyEvent* GetWaitHandle(pthread_t thread);
    bool GetThreadProc(pthread_t thread, THREAD_TASK_FUNC& function, void** argument, IRunObject** object);
    void BusyNotify(pthread_t thread);
    void FinishNotify(pthread_t thread);

private:
    struct Task {
        THREAD_TASK_FUNC function;
        void* argument;
        IRunObject* object;
    };
    bool CreateThread(bool idle);
    bool Queue(const Task& task, ThreadPriority priority);
    static void* _ThreadProc(void* pool);

    std::list<Task> m_tasks;
    std::map<pthread_t, tagThreadData> m_threads;
    const char* m_name;
    int m_minSize;
    int m_maxSize;
    CMyEvent* m_shutdown = nullptr;  // set while the pool is created
    bool m_stopping = false;         // Destroy is joining the threads
    CLock m_lock;
};
