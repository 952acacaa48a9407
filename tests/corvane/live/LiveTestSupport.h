// Shared pieces of the live view tests: a recording fake of the re-request path's outside calls
// and a log of the stream events.
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"

class FakeNetCalls : public CLiveStreamNetCalls
{
public:
    int GetConnectState(unsigned int nodeID) override;
    int GetNodeConnectTimes(unsigned int deviceID) override;
    void Run(unsigned int taskID) override;

    std::vector<unsigned> StateQueries();
    std::vector<unsigned> TimesQueries();
    std::vector<unsigned> Runs();
    void Clear();

    std::mutex m;
    int connected = 0;
    std::map<unsigned, int> times; // connection count per device, 0 when absent
    std::vector<unsigned> stateQueries, timesQueries, runs;
};

struct StreamEvent
{
    unsigned code;
    unsigned long long user;
    unsigned task;
    unsigned long long word3;
    unsigned node;
    unsigned type;
    bool operator==(const StreamEvent& o) const
    {
        return code == o.code && user == o.user && task == o.task && word3 == o.word3 && node == o.node
            && type == o.type;
    }
};

class EventLog : public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    ~EventLog() override { LeaveAllObservables(); }
    void Update(MV_INTERACTION_DEF::event_notify_param value,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*) override;
    std::vector<StreamEvent> Events();
    std::vector<unsigned> Codes(unsigned task);
    void Clear();

    std::mutex mx;
    std::vector<StreamEvent> events;
};
