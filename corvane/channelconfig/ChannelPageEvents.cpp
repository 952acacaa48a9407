#include "corvane/channelconfig/ChannelPageEvents.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "corvane/channelconfig/DeviceMonitorSpotConfigBaseDlg.h"
#include "layer3_abstract/ReadSlots.h"

typedef MV_INTERACTION_DEF::event_notify_param EventParam;

namespace {

class PageEventHub : public CSyncObserver<EventParam>
{
public:
    ~PageEventHub() override { LeaveAllObservables(); }

    // Library threads. A page is called only for its own task, and then only copies and posts
    // while the walk reads the list.
    void Update(EventParam event, CSyncObservable<EventParam>* source) override
    {
        Pages::Reader walk(m_pages);
        for (DeviceMonitorSpotConfigBaseDlg* page : walk.value())
            if (page->Awaits(event))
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
        std::lock_guard<std::mutex> change(m_pages.shared()->Mutex());
        const PageList& now = m_pages.Current();
        if (std::find(now.begin(), now.end(), page) != now.end())
            return;
        PageList* next = new PageList(now);
        next->push_back(page);
        m_pages.Publish(next);
    }

    // Waits for a walk in progress on another thread; true when no page is left.
    bool Remove(DeviceMonitorSpotConfigBaseDlg* page)
    {
        bool empty = false;
        m_pages.ChangeAndWait([&](const PageList& now) -> const PageList* {
            empty = now.empty();
            if (std::find(now.begin(), now.end(), page) == now.end())
                return nullptr;
            PageList* next = new PageList(now);
            next->erase(std::remove(next->begin(), next->end(), page), next->end());
            empty = next->empty();
            return next;
        });
        return empty;
    }

private:
    typedef std::vector<DeviceMonitorSpotConfigBaseDlg*> PageList;
    typedef CReadSlots<PageList> Pages;
    Pages m_pages;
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
