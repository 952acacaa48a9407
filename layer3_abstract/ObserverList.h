// Observer list for observers called from any thread. Calls run without the list's lock (or any
// other) held; an observer stands in the list once; an observer may remove itself (or another)
// inside a call, and once Remove has returned the observer is never called again: Remove waits
// while another thread is inside a call to it, but not for a call on its own thread.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

template <class T>
class CObserverList
{
    struct Entry {
        T* observer;
        bool removed;
    };
    typedef std::pair<const Entry*, std::thread::id> ActiveCall;
    // The lock and the calls in progress; a removal may wait on them after the list is gone.
    struct Shared {
        std::mutex mutex;
        std::condition_variable idle;
        std::vector<ActiveCall> calls;
    };

public:
    CObserverList() = default;
    CObserverList(const CObserverList&) = delete;
    CObserverList& operator=(const CObserverList&) = delete;

    // An observer stands in the list once; false when it already did (or is null).
    bool Add(T* observer)
    {
        if (!observer)
            return false;
        std::lock_guard<std::mutex> guard(m_shared->mutex);
        if (Find(observer) != m_entries.end())
            return false;
        m_entries.push_back(std::make_shared<Entry>(Entry{observer, false}));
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
            if (!entry)
                return;
            const std::thread::id self = std::this_thread::get_id();
            std::unique_lock<std::mutex> lock(shared->mutex);
            shared->idle.wait(lock, [&] {
                return std::none_of(shared->calls.begin(), shared->calls.end(), [&](const ActiveCall& c) {
                    return c.first == entry.get() && c.second != self;
                });
            });
        }

    private:
        friend class CObserverList;
        std::shared_ptr<Shared> shared;
        std::shared_ptr<Entry> entry;
    };

    // Takes the observer out without waiting; false (an empty removal) when it was not listed.
    Removal Detach(T* observer)
    {
        Removal removal;
        std::lock_guard<std::mutex> guard(m_shared->mutex);
        auto it = Find(observer);
        if (it == m_entries.end())
            return removal;
        removal.shared = m_shared;
        removal.entry = *it;
        removal.entry->removed = true;
        m_entries.erase(it);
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
        std::lock_guard<std::mutex> guard(m_shared->mutex);
        return m_entries.size();
    }

    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_shared->mutex);
        for (auto& entry : m_entries)
            entry->removed = true;
        m_entries.clear();
    }

    // A registered observer as a walk sees it; it stays safe to call after a removal (the call
    // is then skipped).
    typedef std::shared_ptr<Entry> Handle;

    // The observers registered now, in registration order.
    std::vector<Handle> Snapshot()
    {
        std::lock_guard<std::mutex> guard(m_shared->mutex);
        return std::vector<Handle>(m_entries.begin(), m_entries.end());
    }

    // fn(observer) unless it has been removed meanwhile.
    template <class Fn>
    void Call(const Handle& handle, Fn fn)
    {
        Invoke(*handle, fn);
    }

    // fn(observer) for each observer registered when the walk starts, skipping those removed
    // before their turn.
    template <class Fn>
    void ForEach(Fn fn)
    {
        for (const Handle& handle : Snapshot())
            Invoke(*handle, fn);
    }

    // fn(observer) when it is registered.
    template <class Fn>
    void ForOne(T* observer, Fn fn)
    {
        Handle handle;
        {
            std::lock_guard<std::mutex> guard(m_shared->mutex);
            auto it = Find(observer);
            if (it == m_entries.end())
                return;
            handle = *it;
        }
        Invoke(*handle, fn);
    }

private:
    typename std::list<std::shared_ptr<Entry>>::iterator Find(T* observer)
    {
        return std::find_if(m_entries.begin(), m_entries.end(),
                            [&](const std::shared_ptr<Entry>& e) { return e->observer == observer; });
    }

    template <class Fn>
    void Invoke(Entry& entry, Fn& fn)
    {
        const ActiveCall call(&entry, std::this_thread::get_id());
        {
            std::lock_guard<std::mutex> guard(m_shared->mutex);
            if (entry.removed)
                return;
            m_shared->calls.push_back(call);
        }
        struct Done {
            Shared* shared;
            ActiveCall call;
            ~Done()
            {
                std::lock_guard<std::mutex> guard(shared->mutex);
                shared->calls.erase(std::find(shared->calls.begin(), shared->calls.end(), call));
                shared->idle.notify_all();
            }
        } done{m_shared.get(), call};
        fn(entry.observer);
    }

    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    std::list<std::shared_ptr<Entry>> m_entries;
};
