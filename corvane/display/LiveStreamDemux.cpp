#include "corvane/display/LiveStreamDemux.h"

#include <algorithm>

#include "quillet/QuilletStream.h"

CLiveStreamDemux& CLiveStreamDemux::Instance()
{
    static CLiveStreamDemux demux;
    return demux;
}

void CLiveStreamDemux::Join(Sink* sink)
{
    std::lock_guard<std::mutex> join(m_joinMutex);
    bool first = false;
    {
        std::unique_lock<std::shared_mutex> guard(m_mapLock);
        if (m_sinks.count(sink))
            return;
        first = m_sinks.empty();
        m_sinks[sink] = Ids();
    }
    // Outside the map lock: the library's delivery holds its list lock while it takes ours.
    if (first)
        QUILLET_AddLiveStreamObserver(this);
}

void CLiveStreamDemux::Leave(Sink* sink)
{
    std::lock_guard<std::mutex> join(m_joinMutex);
    bool last = false;
    {
        std::unique_lock<std::shared_mutex> guard(m_mapLock);
        auto it = m_sinks.find(sink);
        if (it == m_sinks.end())
            return;
        Unroute(sink, it->second);
        m_sinks.erase(it);
        last = m_sinks.empty();
    }
    if (last)
        QUILLET_DelLiveStreamObserver(this);
}

void CLiveStreamDemux::Route(Sink* sink, uint32_t videoID, uint32_t audioID)
{
    std::unique_lock<std::shared_mutex> guard(m_mapLock);
    auto it = m_sinks.find(sink);
    if (it == m_sinks.end())
        return;
    Unroute(sink, it->second);
    it->second.video = videoID;
    it->second.audio = audioID;
    Add(videoID, sink);
    if (audioID != videoID)
        Add(audioID, sink);
}

void CLiveStreamDemux::Unroute(Sink* sink, const Ids& ids)
{
    for (uint32_t id : {ids.video, ids.audio}) {
        auto r = m_routes.find(id);
        if (r == m_routes.end())
            continue;
        std::vector<Sink*>& list = r->second;
        list.erase(std::remove(list.begin(), list.end(), sink), list.end());
        if (list.empty())
            m_routes.erase(r);
    }
}

void CLiveStreamDemux::Add(uint32_t id, Sink* sink)
{
    if (id == 0)
        return;
    m_routes[id].push_back(sink);
}

void CLiveStreamDemux::StreamCapture(unsigned int streamID, const char* data, unsigned long length, unsigned int)
{
    // The end of a live stream is the live controller's business.
    if (!data || length == 0)
        return;
    std::shared_lock<std::shared_mutex> guard(m_mapLock);
    auto r = m_routes.find(streamID);
    if (r == m_routes.end())
        return;
    for (Sink* sink : r->second)
        sink->Feed(data, length);
}

size_t CLiveStreamDemux::Joined() const
{
    std::shared_lock<std::shared_mutex> guard(m_mapLock);
    return m_sinks.size();
}
