// Observer list of a data library. Calls run without any lock of the library held; an observer
// may remove itself (or another) inside a call, and once Remove has returned the observer is
// never called again: Remove waits while another thread is inside a call to it.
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
class CLayerObserverList
{
public:
    CLayerObserverList() = default;
    CLayerObserverList(const CLayerObserverList&) = delete;
    CLayerObserverList& operator=(const CLayerObserverList&) = delete;

    // An observer stands in the list once; false when it already did (or is null).
    bool Add(T* observer)
    {
        if (!observer)
            return false;
        std::lock_guard<std::mutex> guard(m_mutex);
        if (Find(observer) != m_entries.end())
            return false;
        m_entries.push_back(std::make_shared<Entry>(Entry{observer, false}));
        return true;
    }

    // False when it was not registered. Returns only when no other thread is inside a call to
    // it; a call on this thread (a removal from inside the observer's own call) is not waited for.
    bool Remove(T* observer)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        auto it = Find(observer);
        if (it == m_entries.end())
            return false;
        std::shared_ptr<Entry> entry = *it;
        entry->removed = true;
        m_entries.erase(it);
        const std::thread::id self = std::this_thread::get_id();
        m_idle.wait(lock, [&] {
            return std::none_of(m_calls.begin(), m_calls.end(), [&](const ActiveCall& c) {
                return c.first == entry.get() && c.second != self;
            });
        });
        return true;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        for (auto& entry : m_entries)
            entry->removed = true;
        m_entries.clear();
    }

private:
    struct Entry {
        T* observer;
        bool removed;
    };

public:
    // A registered observer as a walk sees it; it stays safe to call after a removal (the call
    // is then skipped).
    typedef std::shared_ptr<Entry> Handle;

    // The observers registered now, in registration order.
    std::vector<Handle> Snapshot()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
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
            std::lock_guard<std::mutex> guard(m_mutex);
            auto it = Find(observer);
            if (it == m_entries.end())
                return;
            handle = *it;
        }
        Invoke(*handle, fn);
    }

private:
    typedef std::pair<const Entry*, std::thread::id> ActiveCall;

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
            std::lock_guard<std::mutex> guard(m_mutex);
            if (entry.removed)
                return;
            m_calls.push_back(call);
        }
        struct Done {
            CLayerObserverList* list;
            ActiveCall call;
            ~Done()
            {
                std::lock_guard<std::mutex> guard(list->m_mutex);
                list->m_calls.erase(std::find(list->m_calls.begin(), list->m_calls.end(), call));
                list->m_idle.notify_all();
            }
        } done{this, call};
        fn(entry.observer);
    }

    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::list<std::shared_ptr<Entry>> m_entries;
    std::vector<ActiveCall> m_calls; // calls in progress
};
