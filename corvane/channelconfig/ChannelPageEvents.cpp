#include "corvane/channelconfig/ChannelPageEvents.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "corvane/channelconfig/DeviceMonitorSpotConfigBaseDlg.h"

typedef MV_INTERACTION_DEF::event_notify_param EventParam;

namespace {

class PageEventHub : public CSyncObserver<EventParam>
{
public:
    ~PageEventHub() override { LeaveAllObservables(); }

    // Library threads. The pages only compare, copy and post while the walk holds the list.
    void Update(EventParam event, CSyncObservable<EventParam>* source) override
    {
        std::shared_lock<std::shared_mutex> walk(m_pagesLock);
        for (DeviceMonitorSpotConfigBaseDlg* page : m_pages)
            page->Update(event, source);
    }

    // Listed with the source again when the source dropped its observers (a new controller).
    void Observe(CSyncObservable<EventParam>* source)
    {
        m_lock.Lock();
        const bool listed = std::find(m_observables.begin(), m_observables.end(), source) != m_observables.end();
        m_lock.Unlock();
        if (!listed)
            source->AddObserver(this);
    }

    void Add(DeviceMonitorSpotConfigBaseDlg* page)
    {
        std::unique_lock<std::shared_mutex> change(m_pagesLock);
        if (std::find(m_pages.begin(), m_pages.end(), page) == m_pages.end())
            m_pages.push_back(page);
    }

    // Waits for a walk in progress; true when no page is left.
    bool Remove(DeviceMonitorSpotConfigBaseDlg* page)
    {
        std::unique_lock<std::shared_mutex> change(m_pagesLock);
        m_pages.erase(std::remove(m_pages.begin(), m_pages.end(), page), m_pages.end());
        return m_pages.empty();
    }

private:
    std::shared_mutex m_pagesLock;
    std::vector<DeviceMonitorSpotConfigBaseDlg*> m_pages;
};

std::mutex& HubsLock()
{
    static std::mutex lock;
    return lock;
}

std::map<CSyncObservable<EventParam>*, std::unique_ptr<PageEventHub>>& Hubs()
{
    static std::map<CSyncObservable<EventParam>*, std::unique_ptr<PageEventHub>> hubs;
    return hubs;
}

} // namespace

namespace ChannelPageEvents {

void Join(CSyncObservable<EventParam>* source, DeviceMonitorSpotConfigBaseDlg* page)
{
    if (!source || !page)
        return;
    std::lock_guard<std::mutex> guard(HubsLock());
    std::unique_ptr<PageEventHub>& hub = Hubs()[source];
    if (!hub)
        hub.reset(new PageEventHub);
    hub->Add(page);
    hub->Observe(source);
}

void Leave(DeviceMonitorSpotConfigBaseDlg* page)
{
    std::vector<std::unique_ptr<PageEventHub>> idle;
    {
        std::lock_guard<std::mutex> guard(HubsLock());
        auto& hubs = Hubs();
        for (auto it = hubs.begin(); it != hubs.end();) {
            if (it->second->Remove(page)) {
                idle.push_back(std::move(it->second));
                it = hubs.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Outside the lock: a hub leaves its source once no call to it runs on another thread.
    idle.clear();
}

} // namespace ChannelPageEvents
