// Thread creation and joining over POSIX threads. A handle of 0 means that there is no thread.
#pragma once

#include <pthread.h>

typedef void* (*MY_THREAD_FUNC)(void*);

class CMyThread
{
public:
    // Starts a joinable thread running func(arg); returns its handle, 0 when none was created.
    // The thread carries threadName (its first 15 bytes, cut at a character) in the system's
    // thread list; the source file and line are accepted for the caller's records.
    static pthread_t CreateThd(MY_THREAD_FUNC func, void* arg, const char* sourceFile, int line,
                               const char* threadName);
    // The same; the handle is also written to *handle when handle is not null.
    static pthread_t CreateThd(MY_THREAD_FUNC func, void* arg, pthread_t* handle,
                               const char* sourceFile, int line, const char* threadName);
    // Joins the thread when handle is not 0 and sets handle to 0.
    static void DestroyThd(pthread_t& handle, const char* sourceFile, int line,
                           const char* threadName);
    static pthread_t GetCurrentThreadID();
    // Names a thread as CreateThd names its threads (for threads made otherwise); the caller's
    // last error is kept.
    static void SetThreadName(pthread_t thread, const char* threadName);
    static void SetCurrentThreadName(const char* threadName) { SetThreadName(pthread_self(), threadName); }
    // The name the system shows for the thread: threadName cut to 15 bytes, never inside a
    // UTF-8 character; empty for a null name.
    static void SystemThreadName(const char* threadName, char out[16]);
};
