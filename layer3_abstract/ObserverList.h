// Observer list for observers called from any thread. Calls run without the list's lock (or any
// other) held; an observer stands in the list once; an observer may remove itself (or another)
// inside a call, and once Remove has returned the observer is never called again: Remove waits
// while another thread is inside a call to it, but not for a call on its own thread.
//
// A walk takes no lock: it reads the array of observers that the last change published
// (CReadSlots) and names in its slot each observer before it calls it; a removal marks the
// observer, then waits while a slot of another thread names it. A walk costs one atomic exchange
// to take a slot and one per observer called.
#pragma once

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "layer3_abstract/ReadSlots.h"

template <class T>
class CObserverList
{
    struct Entry {
        explicit Entry(T* o) : observer(o) {}
        T* const observer;
        std::atomic<bool> removed{false};
    };
    typedef std::vector<std::shared_ptr<Entry>> Array;
    typedef typename CReadSlots<Array>::Reader Walk;

public:
    CObserverList() = default;
    CObserverList(const CObserverList&) = delete;
    CObserverList& operator=(const CObserverList&) = delete;

    // An observer stands in the list once; false when it already did (or is null).
    bool Add(T* observer)
    {
        if (!observer)
            return false;
        std::lock_guard<std::mutex> guard(m_array.shared()->Mutex());
        const Array& now = m_array.Current();
        if (Find(now, observer) != now.end())
            return false;
        Array* next = new Array(now);
        next->push_back(std::make_shared<Entry>(observer));
        m_array.Publish(next);
        return true;
    }

    // An observer taken out of the list and never called again; Wait returns when no other thread
    // is inside a call to it (a call on the waiting thread is not waited for). It may wait after
    // the list itself is gone.
    class Removal
    {
    public:
        explicit operator bool() const { return entry != nullptr; }
        void Wait()
        {
            if (entry)
                shared->WaitWhileCalling(entry.get());
        }

    private:
        friend class CObserverList;
        std::shared_ptr<typename CReadSlots<Array>::Shared> shared;
        std::shared_ptr<Entry> entry;
    };

    // Takes the observer out without waiting; false (an empty removal) when it was not listed.
    Removal Detach(T* observer)
    {
        Removal removal;
        std::lock_guard<std::mutex> guard(m_array.shared()->Mutex());
        const Array& now = m_array.Current();
        auto it = Find(now, observer);
        if (it == now.end())
            return removal;
        removal.shared = m_array.shared();
        removal.entry = *it;
        // Before any slot is read: a walk that names the entry later sees the mark and skips it.
        removal.entry->removed.store(true);
        Array* next = new Array;
        next->reserve(now.size() - 1);
        for (const auto& entry : now)
            if (entry != removal.entry)
                next->push_back(entry);
        m_array.Publish(next);
        return removal;
    }

    // False when it was not registered. Returns only when no other thread is inside a call to
    // it; a call on this thread (a removal from inside the observer's own call) is not waited for.
    bool Remove(T* observer)
    {
        Removal removal = Detach(observer);
        removal.Wait();
        return static_cast<bool>(removal);
    }

    size_t Size() const
    {
        std::lock_guard<std::mutex> guard(m_array.shared()->Mutex());
        return m_array.Current().size();
    }

    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_array.shared()->Mutex());
        for (const auto& entry : m_array.Current())
            entry->removed.store(true);
        m_array.Publish(new Array);
    }

    // A registered observer as a walk sees it; it stays safe to call after a removal (the call
    // is then skipped).
    typedef std::shared_ptr<Entry> Handle;

    // The observers registered now, in registration order.
    std::vector<Handle> Snapshot()
    {
        std::lock_guard<std::mutex> guard(m_array.shared()->Mutex());
        return m_array.Current();
    }

    // fn(observer) unless it has been removed meanwhile.
    template <class Fn>
    void Call(const Handle& handle, Fn fn)
    {
        Walk walk(m_array, false);
        Invoke(walk, *handle, fn);
    }

    // fn(observer) for each observer registered when the walk starts, skipping those removed
    // before their turn.
    template <class Fn>
    void ForEach(Fn fn)
    {
        Walk walk(m_array);
        for (const auto& entry : walk.value())
            Invoke(walk, *entry, fn);
    }

    // fn(observer) when it is registered.
    template <class Fn>
    void ForOne(T* observer, Fn fn)
    {
        Walk walk(m_array);
        auto it = Find(walk.value(), observer);
        if (it != walk.value().end())
            Invoke(walk, **it, fn);
    }

private:
    static typename Array::const_iterator Find(const Array& array, T* observer)
    {
        return std::find_if(array.begin(), array.end(),
                            [&](const std::shared_ptr<Entry>& e) { return e->observer == observer; });
    }

    template <class Fn>
    static void Invoke(Walk& walk, const Entry& entry, Fn& fn)
    {
        // Named before the mark is read: a removal either sees this call or it is skipped.
        walk.Name(&entry);
        if (entry.removed.load())
            return;
        fn(entry.observer);
    }

    CReadSlots<Array> m_array;
};
