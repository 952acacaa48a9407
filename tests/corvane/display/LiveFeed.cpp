/*
 * Keeps the observers as plain pointers in one list, guarded by a single lock that registering,
 * removing, counting and delivering all take. Delivery runs on the caller's thread, in the order
 * of registration.
 */
#include "tests/corvane/display/LiveFeed.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "quillet/QuilletStream.h"

namespace {
// Recursive, so a callback can ask for the observer count during a delivery without blocking
// itself.
std::recursive_mutex g_lock;
std::vector<CStreamCaptureObserver*> g_observers;
} // namespace

void QUILLET_AddLiveStreamObserver(CStreamCaptureObserver* observer)
{
    std::lock_guard<std::recursive_mutex> guard(g_lock);
    g_observers.push_back(observer);
}

void QUILLET_DelLiveStreamObserver(CStreamCaptureObserver* observer)
{
    std::lock_guard<std::recursive_mutex> guard(g_lock);
    // An unknown observer is ignored; one added twice loses a single entry.
    auto it = std::find(g_observers.begin(), g_observers.end(), observer);
    if (it != g_observers.end())
        g_observers.erase(it);
}

namespace livefeed {
void Deliver(unsigned int streamID, const char* data, unsigned long length)
{
    std::lock_guard<std::recursive_mutex> guard(g_lock);
    for (CStreamCaptureObserver* o : g_observers)
        o->StreamCapture(streamID, data, length, 0);
}

int Observers()
{
    std::lock_guard<std::recursive_mutex> guard(g_lock);
    return static_cast<int>(g_observers.size());
}
} // namespace livefeed
