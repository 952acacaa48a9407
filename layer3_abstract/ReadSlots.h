// A value that threads read without a lock while changes replace it. A change publishes a new
// copy through an atomic pointer; a reader names the copy it reads (and, if it likes, what it is
// calling) in one of a few slots, so an old copy is freed only when no slot names it any more.
// Taking a slot costs one atomic exchange; a reader that finds every slot taken (readers nested
// deeper than the slots on one thread, or more threads than slots) uses one of its own, listed
// under the lock.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

template <class V>
class CReadSlots
{
    // One reader in progress: the copy it reads, what it calls and its thread. Taken while
    // `value` is not null.
    struct alignas(64) Slot {
        std::atomic<const V*> value{nullptr};
        std::atomic<const void*> current{nullptr};
        std::atomic<std::thread::id> thread{std::thread::id()};
    };
    static constexpr unsigned kSlots = 8;

public:
    // The slots and the lock of changes; kept by whoever waits on readers after the owner is gone.
    class Shared
    {
    public:
        std::mutex& Mutex() { return mutex; }

        // A reader on another thread names `current` (set by Reader::Name). The mutex must not be
        // held.
        bool Calling(const void* current, std::thread::id self)
        {
            return Any([&](const Slot& s) {
                // What it calls first: a slot that names it shows its thread from then on.
                return s.current.load() == current && s.thread.load(std::memory_order_relaxed) != self;
            });
        }

        // Polls, yielding first, while a reader on another thread names `current`.
        void WaitWhileCalling(const void* current)
        {
            const std::thread::id self = std::this_thread::get_id();
            for (unsigned round = 0; Calling(current, self); ++round)
                Pause(round);
        }

    private:
        friend class CReadSlots;

        template <class Pred>
        bool Any(Pred pred)
        {
            if (std::any_of(std::begin(table), std::end(table), pred))
                return true;
            std::lock_guard<std::mutex> guard(mutex);
            return std::any_of(overflow.begin(), overflow.end(), [&](const Slot* s) { return pred(*s); });
        }

        // The mutex is held.
        bool Named(const V* value) const
        {
            const auto names = [&](const Slot& s) { return s.value.load() == value; };
            return std::any_of(std::begin(table), std::end(table), names) ||
                   std::any_of(overflow.begin(), overflow.end(), [&](const Slot* s) { return names(*s); });
        }

        static void Pause(unsigned round)
        {
            if (round < 64)
                std::this_thread::yield();
            else
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }

        std::mutex mutex;
        Slot table[kSlots];
        std::vector<Slot*> overflow;  // readers that found every slot taken, under the mutex
        const V none{};               // what a reader that reads no copy names
    };

    explicit CReadSlots(V* first = new V) : m_current(first) {}
    CReadSlots(const CReadSlots&) = delete;
    CReadSlots& operator=(const CReadSlots&) = delete;

    // No reader may be in progress.
    ~CReadSlots()
    {
        delete m_current.load();
        for (const V* value : m_retired)
            delete value;
    }

    const std::shared_ptr<Shared>& shared() const { return m_shared; }

    // The copy readers see now; under the mutex.
    const V& Current() const { return *m_current.load(std::memory_order_relaxed); }

    // Under the mutex. The old copy goes at once unless a reader still names it.
    void Publish(const V* next) { Retire(m_current.exchange(next)); }

    // Publishes make(current copy) (nothing when it returns null) under the mutex, then, with the
    // mutex released, returns when no reader on another thread reads the old copy (one on this
    // thread keeps it until it ends).
    template <class Fn>
    void ChangeAndWait(Fn make)
    {
        const V* old;
        {
            std::lock_guard<std::mutex> guard(m_shared->mutex);
            const V* next = make(Current());
            if (!next)
                return;
            old = m_current.exchange(next);
        }
        // Kept out of the retired copies while waiting, so that its address is not reused.
        const std::thread::id self = std::this_thread::get_id();
        const auto reading = [&](const Slot& s) {
            return s.value.load() == old && s.thread.load(std::memory_order_relaxed) != self;
        };
        for (unsigned round = 0; m_shared->Any(reading); ++round)
            Shared::Pause(round);
        std::lock_guard<std::mutex> guard(m_shared->mutex);
        Retire(old);
    }

    // A reader of the copy published when it starts, holding a slot until it ends.
    class Reader
    {
    public:
        // A reader that reads no copy only names what it calls.
        explicit Reader(CReadSlots& owner, bool readsValue = true) : m_owner(owner), m_shared(*owner.m_shared)
        {
            const std::thread::id self = std::this_thread::get_id();
            const V* want = readsValue ? owner.m_current.load(std::memory_order_acquire) : &m_shared.none;
            m_slot = Take(self, want);
            if (m_slot) {
                // A change may have published another copy meanwhile; the reader reads the one it
                // names while the pointer still holds it.
                while (readsValue) {
                    const V* now = owner.m_current.load();
                    if (now == want)
                        break;
                    want = now;
                    m_slot->value.store(want);
                }
            } else {
                m_own.reset(new Slot);
                m_own->thread.store(self, std::memory_order_relaxed);
                std::lock_guard<std::mutex> guard(m_shared.mutex);
                want = readsValue ? owner.m_current.load(std::memory_order_relaxed) : &m_shared.none;
                m_own->value.store(want, std::memory_order_relaxed);
                m_shared.overflow.push_back(m_own.get());
                m_slot = m_own.get();
            }
            m_value = want;
        }

        ~Reader()
        {
            m_slot->current.store(nullptr, std::memory_order_release);
            m_slot->thread.store(std::thread::id(), std::memory_order_relaxed);
            if (m_own) {
                std::lock_guard<std::mutex> guard(m_shared.mutex);
                m_shared.overflow.erase(std::find(m_shared.overflow.begin(), m_shared.overflow.end(), m_own.get()));
            } else {
                m_slot->value.store(nullptr, std::memory_order_release);
            }
            if (m_owner.m_retiredLeft.load(std::memory_order_acquire))
                m_owner.Reclaim();
        }

        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;

        const V& value() const { return *m_value; }

        // What this reader calls from now on; a change that reads the mark after this sees it.
        void Name(const void* current) { m_slot->current.store(current); }

    private:
        Slot* Take(std::thread::id self, const V* want)
        {
            const size_t h = std::hash<std::thread::id>()(self);
            const size_t start = (h ^ (h >> 12) ^ (h >> 21)) % kSlots;
            for (unsigned i = 0; i < kSlots; ++i) {
                Slot& s = m_shared.table[(start + i) % kSlots];
                const V* free = nullptr;
                if (s.value.load(std::memory_order_relaxed) == nullptr && s.value.compare_exchange_strong(free, want)) {
                    s.thread.store(self, std::memory_order_relaxed);
                    return &s;
                }
            }
            return nullptr;
        }

        CReadSlots& m_owner;
        Shared& m_shared;
        Slot* m_slot = nullptr;
        const V* m_value = nullptr;
        std::unique_ptr<Slot> m_own;  // the slot of a reader that found every slot taken
    };

private:
    // The mutex is held.
    void Retire(const V* old)
    {
        if (!m_shared->Named(old)) {
            delete old;
            return;
        }
        m_retired.push_back(old);
        m_retiredLeft.store(true, std::memory_order_release);
    }

    void Reclaim()
    {
        std::lock_guard<std::mutex> guard(m_shared->mutex);
        auto kept = std::remove_if(m_retired.begin(), m_retired.end(), [&](const V* value) {
            if (m_shared->Named(value))
                return false;
            delete value;
            return true;
        });
        m_retired.erase(kept, m_retired.end());
        m_retiredLeft.store(!m_retired.empty(), std::memory_order_release);
    }

    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    std::atomic<const V*> m_current;
    std::vector<const V*> m_retired;  // published before, still named by a reader; under the mutex
    std::atomic<bool> m_retiredLeft{false};
};
