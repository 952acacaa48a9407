// An object handed from one thread to another through Qt's event queue. Qt is not built with
// ThreadSanitizer, so the ordering its queue gives is invisible to it; the sender marks the
// object before posting it, the receiver before touching it. Nothing in other builds.
#pragma once

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace HandOff {

inline void Send(const void* object)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(object));
#else
    (void)object;
#endif
}

inline void Receive(const void* object)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(object));
#else
    (void)object;
#endif
}

} // namespace HandOff
