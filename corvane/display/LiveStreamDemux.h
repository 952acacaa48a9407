#pragma once

#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include "quillet/StreamCtrl.h"

// Receives every live packet once from the network library and hands it only to the players
// attached to its stream ID. Joined by each live player; registered with the library while at
// least one player has joined.
class CLiveStreamDemux : public CStreamCaptureObserver
{
public:
    // What a joined player is fed.
    class Sink
    {
    public:
        virtual ~Sink() {}
        virtual void Feed(const char* data, unsigned long length) = 0;
    };

    static CLiveStreamDemux& Instance();

    void Join(Sink* sink);
    // Once this returns, no delivery to the sink is in progress and none follows.
    void Leave(Sink* sink);
    // The stream IDs whose packets the sink gets from now on; 0 for none.
    void Route(Sink* sink, uint32_t videoID, uint32_t audioID);

    void StreamCapture(unsigned int streamID, const char* data, unsigned long length, unsigned int flag) override;

    size_t Joined() const;

private:
    struct Ids
    {
        uint32_t video = 0;
        uint32_t audio = 0;
    };
    void Unroute(Sink* sink, const Ids& ids); // exclusive lock held
    void Add(uint32_t id, Sink* sink);        // exclusive lock held

    std::mutex m_joinMutex; // never taken by a delivery
    mutable std::shared_mutex m_mapLock;
    std::unordered_map<uint32_t, std::vector<Sink*>> m_routes;
    std::unordered_map<Sink*, Ids> m_sinks;
};
