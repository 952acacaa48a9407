// The data of a library behind its one lock, as an immutable snapshot: readers take the current
// snapshot and keep it as long as they like; a change copies it, edits the copy and puts the copy
// in its place. Nothing outside the library is called under the lock.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

template <class Store>
class CLayerStore
{
public:
    CLayerStore() : m_store(std::make_shared<const Store>()) {}
    CLayerStore(const CLayerStore&) = delete;
    CLayerStore& operator=(const CLayerStore&) = delete;

    std::shared_ptr<const Store> Snapshot() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_store;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_store = std::make_shared<const Store>();
    }

    // edit(Store&) works on a copy and returns whether it changed anything; only then does the
    // copy become the data. Returns what edit returned.
    template <class Edit>
    bool Change(Edit edit)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        auto next = std::make_shared<Store>(*m_store);
        if (!edit(*next))
            return false;
        m_store = std::move(next);
        return true;
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const Store> m_store;
};
