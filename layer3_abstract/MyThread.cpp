#include "layer3_abstract/MyThread.h"

#include <cerrno>
#include <cstring>

pthread_t CMyThread::CreateThd(MY_THREAD_FUNC func, void* arg, const char* sourceFile, int line,
                               const char* threadName)
{
    return CreateThd(func, arg, nullptr, sourceFile, line, threadName);
}

pthread_t CMyThread::CreateThd(MY_THREAD_FUNC func, void* arg, pthread_t* handle,
                               const char* /*sourceFile*/, int /*line*/, const char* threadName)
{
    pthread_t thread = 0;
    if (pthread_create(&thread, nullptr, func, arg) != 0)
        thread = 0;
    if (thread != 0)
        SetThreadName(thread, threadName);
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

void CMyThread::SetThreadName(pthread_t thread, const char* threadName)
{
    char name[16];
    SystemThreadName(threadName, name);
    if (name[0] == '\0')
        return;
    // The caller's last error is errno: naming a thread that has already ended fails, and that
    // must not change it.
    const int lastError = errno;
    pthread_setname_np(thread, name);
    errno = lastError;
}

void CMyThread::SystemThreadName(const char* threadName, char out[16])
{
    size_t n = threadName ? std::strlen(threadName) : 0;
    if (n > 15) {
        n = 15;
        // Back to the first byte of the character that the cut would split.
        while (n > 0 && (static_cast<unsigned char>(threadName[n]) & 0xC0) == 0x80)
            --n;
    }
    if (n > 0)
        std::memcpy(out, threadName, n);
    out[n] = '\0';
}
