// An object handed from one thread to another through Qt's event queue. Qt is not built with
// ThreadSanitizer, so the ordering its queue gives is invisible to it; the sender marks the
// object before posting it, the receiver before touching it. Nothing in other builds.
#pragma once

#include <utility>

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

// A function posted to another thread (QMetaObject::invokeMethod with a queued connection): the
// queued call holds this wrapper, which marks itself once its function is stored and again before
// the function runs. Every function posted that way is wrapped.
template <class F>
class Queued
{
public:
    explicit Queued(F fn) : m_fn(std::move(fn)) { Send(this); }
    Queued(const Queued& other) : m_fn(other.m_fn) { Send(this); }
    Queued(Queued&& other) : m_fn(std::move(other.m_fn)) { Send(this); }
    Queued& operator=(const Queued&) = delete;
    Queued& operator=(Queued&&) = delete;
    void operator()()
    {
        Receive(this);
        m_fn();
    }

private:
    F m_fn;
};

template <class F>
Queued<F> Queue(F fn)
{
    return Queued<F>(std::move(fn));
}

} // namespace HandOff
