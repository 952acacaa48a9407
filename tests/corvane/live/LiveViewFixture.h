// A live view controller over the cells of an 800 x 600 frame, with channels of one recorder in
// the node tree (devsim's, or a closed port), the settings store in a temporary folder, a user
// holding the live right, the real player manager and the stream tasks' events and log hooks
// recorded. What the fixture made goes in Release, once the library has stopped.
#pragma once

#include <QTemporaryDir>
#include <QWidget>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "corvane/config/LocalConfigManager.h"
#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "corvane/live/LivePreviewOPCtrl.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "layer3_abstract/HelperBase.h"
#include "layer3_abstract/Observer.h"
#include "tests/corvane/live/LiveTestSupport.h"
#include "tests/quillet/DevsimFixture.h"

namespace live_view_test {

constexpr unsigned kDev = 600;
constexpr unsigned kView = 4321;
constexpr unsigned kUser = 77;
inline unsigned Ch(unsigned n) { return kDev + 1 + n; }

// The log hooks as text: "start <ch> <ok>", "close <ch>", "dwell-start [..]", "dwell-close [..]",
// "scheme-start [..]", "scheme-close [..]".
class HookLog : public CHelperBase
{
public:
    void AddLogLiveChannelStart(unsigned int node, signed char ok) override;
    void AddLogLiveChannelClose(unsigned int node, signed char ok) override;
    void AddLogLiveDwellGroupStart(const std::list<unsigned int>& nodes, signed char ok) override;
    void AddLogLiveDwellGroupClose(const std::list<unsigned int>& nodes, signed char ok) override;
    void AddLogLiveDwellChannelStart(const std::list<unsigned int>& nodes, signed char ok) override;
    void AddLogLiveDwellChannelClose(const std::list<unsigned int>& nodes, signed char ok) override;
    std::vector<std::string> lines;
};

// The controller's own events as (code, cell).
class ViewEvents : public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    void Update(MV_INTERACTION_DEF::event_notify_param v, CObservable<MV_INTERACTION_DEF::event_notify_param>*) override
    {
        events.push_back({unsigned(v.words[0]), unsigned(v.words[2])});
    }
    std::vector<std::pair<unsigned, unsigned>> events;
};

// Decoded video frames of one player.
class FrameCounter : public CSyncObserver<CDecodeFrameData*>
{
public:
    void Update(CDecodeFrameData* f, CSyncObservable<CDecodeFrameData*>*) override
    {
        if (f->m_frameKind == CDecodeFrameData::KIND_VIDEO)
            ++frames;
    }
    std::atomic<int> frames{0};
};

class LiveViewTest : public DevsimTest
{
protected:
    void SetUp() override;
    // Runs once the library has stopped (DevsimTest::TearDown).
    void Release() override;

    // The channels are devsim's recorder, started in SetUp (`dev`); else a closed port.
    virtual bool Simulated() { return false; }
    // The recorder before the tree names it (its presets, say).
    virtual void Configure(devsim::Device&) {}
    // Starts the library; true once the recorder and all its channels are connected.
    bool ConnectRecorder() { return Connect(kDev, Channels()); }
    virtual unsigned Channels() { return 8; }
    // Stream texts of every channel, first stream first.
    virtual std::vector<std::string> StreamNames() { return {"1080P", "CIF"}; }
    // Records run through the fake instead of the network.
    virtual bool FakeNet() { return true; }

    void SetStreamNames(unsigned channel, const std::vector<std::string>& names);
    void GrantLive(const std::vector<unsigned>& channels);
    // Replaces the user's rights by these (node, right) pairs.
    void Grant(const std::vector<std::pair<unsigned, unsigned long long>>& nodeRights);
    // A dwell item (kind 1 scheme, 2 group) through the store.
    void AddDwell(unsigned id, int kind, int seconds, const std::vector<unsigned>& members);
    // The channels with a request sent (0x303), in order.
    std::vector<unsigned> Requests();
    // The channel each cell shows, 0 for none (cells 0 .. count - 1).
    std::vector<unsigned> Shown(int count);
    unsigned TaskOfCell(int cell) { return ctrl->TaskOf(cell); }

    QTemporaryDir dir;
    CCfgItemFactory_MC configFactory;
    CStreamCtrlConcreteFactory playerFactory;
    FakeNetCalls fake;
    EventLog streamEvents;
    HookLog hooks;
    ViewEvents viewEvents;
    std::unique_ptr<QWidget> top;
    QWidget* frame = nullptr;
    std::unique_ptr<CViewUIManagerBase> ui;
    CViewElement element;
    std::unique_ptr<CLivePreviewOPCtrl> ctrl;
};

} // namespace live_view_test
