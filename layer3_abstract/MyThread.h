// Thread creation and joining over POSIX threads. A handle of 0 means that there is no thread.
#pragma once

#include <pthread.h>

typedef void* (*MY_THREAD_FUNC)(void*);

class CMyThread
{
public:
    // Starts a joinable thread running func(arg); returns its handle, 0 when none was created.
    // The source file, line and name are accepted for the caller's records and not used.
    static pthread_t CreateThd(MY_THREAD_FUNC func, void* arg, const char* sourceFile, int line,
                               const char* threadName);
    // The same; the handle is also written to *handle when handle is not null.
    static pthread_t CreateThd(MY_THREAD_FUNC func, void* arg, pthread_t* handle,
                               const char* sourceFile, int line, const char* threadName);
    // Joins the thread when handle is not 0 and sets handle to 0.
    static void DestroyThd(pthread_t& handle, const char* sourceFile, int line,
                           const char* threadName);
    static pthread_t GetCurrentThreadID();
};
