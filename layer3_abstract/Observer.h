// Observer templates over the notified type T.
// CObserver/CObservable: unlocked, one thread. CSyncObserver/CSyncObservable: for any thread; the
// two sides keep links to each other, so either may be destroyed first, on any thread. Notify
// calls no observer under a lock (CObserverList).
#pragma once

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <list>

#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/ObserverList.h"

template <class T>
class CObservable;
template <class T>
class CSyncObservable;

template <class T>
class CObserver
{
public:
    virtual ~CObserver() {}
    virtual void Update(T /*value*/, CObservable<T>* /*source*/) {}
};

template <class T>
class CObservable
{
public:
    virtual ~CObservable() {}

    // Null is ignored; an observer stands in the list once, re-adding moves it to the end.
    void AddObserver(CObserver<T>* observer)
    {
        if (!observer)
            return;
        DeleteObserver(observer);
        m_observers.push_back(observer);
    }

    void DeleteObserver(CObserver<T>* observer)
    {
        auto it = std::find(m_observers.begin(), m_observers.end(), observer);
        if (it != m_observers.end())
            m_observers.erase(it);
    }

    // An observer may delete itself inside Update; the next entry is read before each call.
    void NotifyObserver(T value)
    {
        for (auto it = m_observers.begin(); it != m_observers.end();) {
            CObserver<T>* observer = *it++;
            observer->Update(value, this);
        }
    }

protected:
    std::list<CObserver<T>*> m_observers;
};

template <class T>
class CSyncObserver
{
public:
    CSyncObserver() {}
    CSyncObserver(const CSyncObserver&) = delete;
    CSyncObserver& operator=(const CSyncObserver&) = delete;

    virtual ~CSyncObserver() { LeaveAllObservables(); }

    virtual void Update(T /*value*/, CSyncObservable<T>* /*source*/) {}

    // Called by the observable's add and delete operations.
    virtual void AddObservable(CSyncObservable<T>* observable)
    {
        m_lock.Lock();
        m_observables.push_back(observable);
        m_lock.Unlock();
    }

    virtual void DelObservable(CSyncObservable<T>* observable)
    {
        m_lock.Lock();
        auto it = std::find(m_observables.begin(), m_observables.end(), observable);
        if (it != m_observables.end())
            m_observables.erase(it);
        m_lock.Unlock();
    }

protected:
    // Leaves every observable it is registered with, then waits while another thread is inside a
    // call to it; an observable being destroyed at the same time removes itself first.
    // The destructor calls it; a derived observer that may be destroyed on another thread while
    // a notify runs calls it first in its own destructor, before its own members go.
    void LeaveAllObservables()
    {
        for (unsigned int attempt = 0;; ++attempt) {
            m_lock.Lock();
            if (m_observables.empty()) {
                m_lock.Unlock();
                return;
            }
            CSyncObservable<T>* observable = m_observables.front();
            // The observable stays alive while it is listed here: its destructor must take this
            // lock to leave. Taking its lock without waiting avoids the reverse lock order.
            if (observable->m_lock.TryLock() == 0) {
                m_observables.pop_front();
                auto removal = observable->RemoveObserverEntry(this);
                observable->m_lock.Unlock();
                m_lock.Unlock();
                // Outside both locks: a call in progress may add or delete observers.
                removal.Wait();
                attempt = 0;
                continue;
            }
            m_lock.Unlock();
            if (attempt < 16) {
                sched_yield();
            } else {
                const timespec pause = {0, 1000000};
                nanosleep(&pause, nullptr);
            }
        }
    }

    std::list<CSyncObservable<T>*> m_observables;
    CLock m_lock;
};

template <class T>
class CSyncObservable
{
public:
    CSyncObservable() {}
    CSyncObservable(const CSyncObservable&) = delete;
    CSyncObservable& operator=(const CSyncObservable&) = delete;

    virtual ~CSyncObservable()
    {
        m_lock.Lock();
        while (!m_observers.empty()) {
            CSyncObserver<T>* observer = m_observers.front();
            m_observers.pop_front();
            observer->DelObservable(this);
        }
        m_lock.Unlock();
        m_calls.Clear();
    }

    // An observer stands in the list once: a second Add adds nothing.
    void AddObserver(CSyncObserver<T>* observer)
    {
        if (!observer)
            return;
        m_lock.Lock();
        const bool listed = std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
        m_lock.Unlock();
        if (listed)
            return;
        observer->AddObservable(this);
        m_lock.Lock();
        m_observers.push_back(observer);
        m_calls.Add(observer);
        m_lock.Unlock();
    }

    // Returns when no other thread is inside a call to the observer (not waiting for a call on
    // this thread: an observer may delete itself inside Update).
    void DeleteObserver(CSyncObserver<T>* observer)
    {
        if (!observer)
            return;
        observer->DelObservable(this);
        m_lock.Lock();
        auto removal = RemoveObserverEntry(observer);
        m_lock.Unlock();
        removal.Wait();
    }

    // Calls every observer without a lock held; one deleted before its turn is not called.
    void NotifyObserver(T value)
    {
        m_calls.ForEach([&](CSyncObserver<T>* observer) { observer->Update(value, this); });
    }

protected:
    std::list<CSyncObserver<T>*> m_observers;  // the links, under m_lock
    CLock m_lock;

private:
    friend class CSyncObserver<T>;

    typename CObserverList<CSyncObserver<T>>::Removal RemoveObserverEntry(CSyncObserver<T>* observer)
    {
        auto it = std::find(m_observers.begin(), m_observers.end(), observer);
        if (it != m_observers.end())
            m_observers.erase(it);
        return m_calls.Detach(observer);
    }

    CObserverList<CSyncObserver<T>> m_calls;  // the calls
};
