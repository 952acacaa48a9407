/*
 * Records, under a mutex, what the stream code asks of the network and which stream events reach
 * the log, so that a test can compare them afterwards. The overrides append their argument to a
 * list and answer from values the test has set; the getters hand back copies, so a caller may
 * iterate while further calls still append. Clearing drops the recordings but leaves the
 * configured answers.
 */
#include "tests/corvane/live/LiveTestSupport.h"

int FakeNetCalls::GetConnectState(unsigned int nodeID)
{
    std::lock_guard<std::mutex> l(m);
    stateQueries.push_back(nodeID);
    return connected;
}

int FakeNetCalls::GetNodeConnectTimes(unsigned int deviceID)
{
    std::lock_guard<std::mutex> l(m);
    timesQueries.push_back(deviceID);
    auto it = times.find(deviceID);
    // Looking up through find leaves the map unchanged: a device without an entry answers 0 and
    // gains none.
    return it == times.end() ? 0 : it->second;
}

void FakeNetCalls::Run(unsigned int taskID)
{
    std::lock_guard<std::mutex> l(m);
    runs.push_back(taskID);
}

std::vector<unsigned> FakeNetCalls::StateQueries()
{
    std::lock_guard<std::mutex> l(m);
    return stateQueries;
}

std::vector<unsigned> FakeNetCalls::TimesQueries()
{
    std::lock_guard<std::mutex> l(m);
    return timesQueries;
}

std::vector<unsigned> FakeNetCalls::Runs()
{
    std::lock_guard<std::mutex> l(m);
    return runs;
}

void FakeNetCalls::Clear()
{
    std::lock_guard<std::mutex> l(m);
    stateQueries.clear();
    timesQueries.clear();
    runs.clear();
}

void EventLog::Update(MV_INTERACTION_DEF::event_notify_param v, CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    std::lock_guard<std::mutex> l(mx);
    events.push_back({unsigned(v.words[0]), v.words[1], unsigned(v.words[2]), v.words[3], unsigned(v.words[4]),
                      unsigned(v.words[5])});
}

std::vector<StreamEvent> EventLog::Events()
{
    std::lock_guard<std::mutex> l(mx);
    return events;
}

std::vector<unsigned> EventLog::Codes(unsigned task)
{
    std::lock_guard<std::mutex> l(mx);
    std::vector<unsigned> out;
    for (auto& e : events)
        if (e.task == task)
            out.push_back(e.code);
    return out;
}

void EventLog::Clear()
{
    std::lock_guard<std::mutex> l(mx);
    events.clear();
}
