#include "layer3_abstract/MyThread.h"

pthread_t CMyThread::CreateThd(MY_THREAD_FUNC func, void* arg, const char* sourceFile, int line,
                               const char* threadName)
{
    return CreateThd(func, arg, nullptr, sourceFile, line, threadName);
}

pthread_t CMyThread::CreateThd(MY_THREAD_FUNC func, void* arg, pthread_t* handle,
                               const char* /*sourceFile*/, int /*line*/, const char* /*threadName*/)
{
    pthread_t thread = 0;
    if (pthread_create(&thread, nullptr, func, arg) != 0)
        thread = 0;
    if (handle)
        *handle = thread;
    return thread;
}

void CMyThread::DestroyThd(pthread_t& handle, const char* /*sourceFile*/, int /*line*/,
                           const char* /*threadName*/)
{
    if (handle == 0)
        return;
    pthread_join(handle, nullptr);
    handle = 0;
}

pthread_t CMyThread::GetCurrentThreadID()
{
    return pthread_self();
}
