// Live stream tasks: creation, events of each attempt, the failure and end rows, the re-request
// pass through the recording fake, the thread's start and stop, and the order against devsim.
#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <thread>

#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "layer3_abstract/Singleton.h"
#include "layer3_abstract/SysHelper.h"
#include "quillet/QuilletRequest.h"
#include "quillet/QuilletStream.h"
#include "quillet/StreamCtrl.h"
#include "tests/corvane/live/LiveTestSupport.h"
#include "tests/quillet/DevsimFixture.h"
#include "tools/devsim/DevSimStream.h"

namespace {

// Drives CAppLiveAndTalkbackStreamCtrl in two ways. LiveStreamCtrlTest plugs in a recording fake
// for the network calls and hands results in through OnWaitForResult and StreamCapture, so the
// failure rules and the re-request list can be checked step by step with RunRequestPass. The
// devsim fixtures leave the real calls in place and let a simulated recorder answer, end streams
// or lose its connection while the controller's own thread does the passes. Both read the
// published events from an EventLog, where the order of codes for one task ID is what counts. The
// controller goes in Release, ahead of the logs and the fake it points to.
constexpr unsigned kDev = 700;
constexpr unsigned kCh0 = 701;
constexpr unsigned kCh1 = 702;
constexpr unsigned kBusy = 0x20000021u;
using Ctrl = CAppLiveAndTalkbackStreamCtrl;
using VEYRA_DEFINE::OSSIC_STREAM_TYPE;

// Counts the requests held by the library's own controller, not by the one under test; an
// unchanged count shows that a refused creation left nothing behind.
size_t Pending() { return CSingleton<CAppStreamCtrl>::Instance()->PendingCount(); }

// The fixture without a peer: the device sits on a closed port and results are injected by the
// tests. `ctrl` is declared last, so even without Release it would be destroyed before `fake` and
// `log`, whose addresses it was given.
class LiveStreamCtrlTest : public DevsimTest
{
protected:
    void SetUp() override
    {
        DevsimTest::SetUp();
        device = {kDev, 0x102, "127.0.0.1", ClosedPort(), 2, 2};
        AddDevices({device});
        ctrl.reset(new Ctrl);
        ctrl->SetNetCalls(&fake);
        ctrl->AddObserver(&log);
    }
    // After the library stopped: a result on its way reaches the controller.
    void Release() override { ctrl.reset(); }
    // A task that has been run once, with the log cleared.
    unsigned RunTask(unsigned node, OSSIC_STREAM_TYPE type, unsigned broadcast = 0)
    {
        // `this` goes in as the caller's pointer and comes back as the second word of each event,
        // which Me() is compared with.
        const unsigned id = ctrl->CreateRealStream(node, type, this, broadcast);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(ctrl->ExecuteTask(id));
        log.Clear();
        // Drops the recorded calls only: `times` and `connected` keep what a test has set, and
        // several tests set them before calling this.
        fake.Clear();
        return id;
    }
    void Fail(unsigned id, unsigned error)
    {
        // The result carries no error of its own; the controller takes it from the last error, so
        // it has to be set directly before the call. The third argument below is 0 for failure,
        // while the tests pass 1 for success.
        CSysHelper::SetLastError(error);
        ctrl->OnWaitForResult(id, 0, 0, nullptr, this);
    }
    unsigned long long Me() { return reinterpret_cast<uintptr_t>(this); }

    DeviceSpec device;
    FakeNetCalls fake;
    EventLog log;
    std::unique_ptr<Ctrl> ctrl;
};

} // namespace

TEST_F(LiveStreamCtrlTest, UnsupportedTypesSendNothingAndKeepTheLastError)
{
    for (unsigned type : {0u, 7u, 9u}) {
        // A marker value: finding 0x1234 again afterwards shows that an unsupported type is turned
        // away without touching the last error.
        CSysHelper::SetLastError(0x1234);
        const size_t before = Pending();
        EXPECT_EQ(ctrl->CreateRealStream(kCh0, OSSIC_STREAM_TYPE(type), nullptr, 0), 0u) << type;
        EXPECT_EQ(CSysHelper::GetLastError(), 0x1234u) << type;
        EXPECT_EQ(Pending(), before) << type;
    }
    // Refused by the library: its last error stays for the caller.
    EXPECT_EQ(ctrl->CreateRealStream(12345, VEYRA_DEFINE::OSSIC_STREAM_MAIN, nullptr, 0), 0u);
    // The marker is still the one from the last round of the loop, so a different value here must
    // come from the refused creation.
    EXPECT_NE(CSysHelper::GetLastError(), 0x1234u);
    EXPECT_TRUE(log.Events().empty());
}

TEST_F(LiveStreamCtrlTest, CreateRunsNothingAndExecutePublishesBeforeItRuns)
{
    const unsigned id = ctrl->CreateRealStream(kCh0, VEYRA_DEFINE::OSSIC_STREAM_SUB, this, 0);
    ASSERT_NE(id, 0u);
    // True does not mean that a stream is flowing: a task answers true before its first run, false
    // from ExecuteTask until a result, and true again after a successful one.
    EXPECT_TRUE(ctrl->IsSuccessOpend(id)); // created, never run
    EXPECT_TRUE(fake.Runs().empty());
    unsigned node = 0;
    OSSIC_STREAM_TYPE type = VEYRA_DEFINE::OSSIC_STREAM_NONE;
    EXPECT_TRUE(ctrl->GetTaskNodeID(id, node));
    EXPECT_TRUE(ctrl->GetTaskStreamType(id, type));
    EXPECT_EQ(node, kCh0);
    EXPECT_EQ(type, VEYRA_DEFINE::OSSIC_STREAM_SUB);

    EXPECT_TRUE(ctrl->ExecuteTask(id));
    // The fields are the code, the caller's pointer, the task, the error, the node and the stream
    // type; 0x303 marks an attempt and has error 0.
    EXPECT_EQ(log.Events(), (std::vector<StreamEvent>{{0x303, Me(), id, 0, kCh0, 2}}));
    EXPECT_EQ(fake.Runs(), std::vector<unsigned>{id});
    EXPECT_FALSE(ctrl->IsSuccessOpend(id)); // under way

    // The result is handed in by hand, as the fake only records the run and answers nothing.
    ctrl->OnWaitForResult(id, 0, 1, nullptr, this);
    EXPECT_EQ(log.Events().back(), (StreamEvent{0x304, Me(), id, 0, kCh0, 2}));
    EXPECT_TRUE(ctrl->IsSuccessOpend(id));
    EXPECT_TRUE(ctrl->QueuedEntries().empty());

    // Unknown IDs: false or nothing, no event, no last error.
    log.Clear();
    CSysHelper::SetLastError(0x55);
    const unsigned unknown = id + 1000;
    EXPECT_FALSE(ctrl->ExecuteTask(unknown));
    EXPECT_FALSE(ctrl->GetTaskNodeID(unknown, node));
    EXPECT_FALSE(ctrl->GetTaskStreamType(unknown, type));
    EXPECT_FALSE(ctrl->IsSuccessOpend(unknown));
    // Unlike the calls above it returns nothing, so the empty log below is the only sign that an
    // unknown ID was ignored.
    ctrl->DestroyStream(unknown);
    EXPECT_TRUE(log.Events().empty());
    EXPECT_EQ(CSysHelper::GetLastError(), 0x55u);
}

// Each row runs a task once, fails it with one error and checks three things: whether 0x305 is
// published, what is put on the re-request list, and that the task does not count as opened.
TEST_F(LiveStreamCtrlTest, FailureTable)
{
    // None leaves the list empty, Skip expects the entry {id, 1}, which is run without asking for
    // the connection state, and Plain expects {id, 0}, which waits until the device is connected.
    enum Queued { None, Skip, Plain };
    struct Case {
        const char* what;
        unsigned node;
        OSSIC_STREAM_TYPE type;
        unsigned broadcast;
        unsigned error;
        int times;       // connection count of the device
        bool deleteNode; // the device leaves the tree before the result
        bool event;      // 0x305 published
        Queued queued;
    };
    // Talk and the invalid parameter error end the matter whatever the count. For other types
    // 0x20000017 depends on the node and the count: 0 or 1 gives a silent Skip entry, 2 an event
    // and a Plain one. The talk row uses a count of 5 so that its type alone explains the missing
    // entry, and the last row a count of 0 to show that other errors do not get the first dial
    // treatment.
    const Case cases[] = {
        {"talk never again", kDev, VEYRA_DEFINE::OSSIC_STREAM_TALK, 0, 0x20000017u, 5, false, true, None},
        {"broadcast never again", kDev, VEYRA_DEFINE::OSSIC_STREAM_TALK, 1, kBusy, 5, false, true, None},
        {"invalid parameter is final", kCh0, VEYRA_DEFINE::OSSIC_STREAM_MAIN, 0, 0x2000001Fu, 5, false, true, None},
        {"not connected, node gone", kCh0, VEYRA_DEFINE::OSSIC_STREAM_MAIN, 0, 0x20000017u, 5, true, false, None},
        {"first dial, count 0", kCh0, VEYRA_DEFINE::OSSIC_STREAM_MAIN, 0, 0x20000017u, 0, false, false, Skip},
        {"first dial, count 1", kCh1, VEYRA_DEFINE::OSSIC_STREAM_AUDIO, 0, 0x20000017u, 1, false, false, Skip},
        {"not connected after two dials", kCh0, VEYRA_DEFINE::OSSIC_STREAM_SUB, 0, 0x20000017u, 2, false, true, Plain},
        {"any other error", kCh0, VEYRA_DEFINE::OSSIC_STREAM_FIFTH, 0, kBusy, 0, false, true, Plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row needs a fresh controller and device tree, since a row may delete the device or
        // leave an entry queued. The framework has already called SetUp once, so the tear-down
        // comes first; it also tears down the last row.
        TearDown();
        SetUp();
        fake.times[kDev] = c.times;
        const unsigned id = RunTask(c.node, c.type, c.broadcast);
        // The node must exist for the run and be gone when the result arrives, so the deletion
        // stands between the two.
        if (c.deleteNode)
            DeleteDevice(device);
        Fail(id, c.error);
        if (c.event) {
            EXPECT_EQ(log.Events(), (std::vector<StreamEvent>{{0x305, Me(), id, c.error, c.node, c.type}}));
        } else {
            EXPECT_TRUE(log.Events().empty());
        }
        const auto queued = ctrl->QueuedEntries();
        if (c.queued == None) {
            EXPECT_TRUE(queued.empty());
        } else {
            // The second half of an entry is the skip flag.
            const unsigned char skip = c.queued == Skip ? 1 : 0;
            EXPECT_EQ(queued, (std::list<std::pair<unsigned, unsigned char>>{{id, skip}}));
        }
        // The connection count is that of the channel's device.
        if (c.error == 0x20000017u && c.type != VEYRA_DEFINE::OSSIC_STREAM_TALK && !c.deleteNode) {
            // Asked once, and with the device's ID: the rows name channel 701 or 702, yet the
            // query is for 700.
            EXPECT_EQ(fake.TimesQueries(), std::vector<unsigned>{kDev});
        }
        EXPECT_FALSE(ctrl->IsSuccessOpend(id));
    }
}

TEST_F(LiveStreamCtrlTest, FirstDialRerunSkipsTheStateQueryAndLaterWaitsForTheDevice)
{
    // The same error is taken through both kinds of entry: first with a count of 0, then with a
    // count of 2.
    const unsigned id = RunTask(kCh0, VEYRA_DEFINE::OSSIC_STREAM_MAIN);
    Fail(id, 0x20000017u); // count 0: silent, skip entry
    // The pass returns how many entries it took, here the one. The fake still reports the device
    // as not connected, so a state query would have put the entry back instead of running it.
    EXPECT_EQ(ctrl->RunRequestPass(), 1);
    EXPECT_TRUE(fake.StateQueries().empty());
    EXPECT_EQ(fake.Runs(), std::vector<unsigned>{id});
    EXPECT_EQ(log.Codes(id), std::vector<unsigned>{0x303});

    // With two dials behind it, the same failure is now published and queued without the skip
    // flag.
    fake.times[kDev] = 2;
    fake.Clear();
    log.Clear();
    Fail(id, 0x20000017u);
    EXPECT_EQ(log.Codes(id), std::vector<unsigned>{0x305});
    // Not connected: back to the list, met again within the same pass up to its bound.
    EXPECT_EQ(ctrl->RunRequestPass(), 100);
    // The single entry is taken, found not connected and appended again 100 times; without the
    // bound the pass would never end. This query names the channel, whereas the count query names
    // the device.
    EXPECT_EQ(fake.StateQueries(), std::vector<unsigned>(100, kCh0));
    EXPECT_TRUE(fake.Runs().empty());
    EXPECT_EQ(ctrl->QueuedEntries().size(), 1u);
    fake.connected = 1;
    EXPECT_EQ(ctrl->RunRequestPass(), 1);
    EXPECT_EQ(fake.Runs(), std::vector<unsigned>{id});
    EXPECT_TRUE(ctrl->QueuedEntries().empty());
}

TEST_F(LiveStreamCtrlTest, DestroyPublishesOnceAndLateResultsAndEntriesAreDropped)
{
    const unsigned id = RunTask(kCh0, VEYRA_DEFINE::OSSIC_STREAM_MAIN);
    // The entry made here outlives the task, because DestroyStream leaves the list alone; the pass
    // at the end has to cope with it.
    Fail(id, kBusy); // queued
    log.Clear();
    ctrl->DestroyStream(id);
    ctrl->DestroyStream(id);
    EXPECT_EQ(log.Events(), (std::vector<StreamEvent>{{0x306, Me(), id, 0, kCh0, 1}}));
    log.Clear();
    // From here on a failure, a success and a stream end arrive for a task that no longer exists,
    // as can happen when the close overtakes them.
    Fail(id, kBusy);
    ctrl->OnWaitForResult(id, 0, 1, nullptr, this);
    ctrl->StreamCapture(id, nullptr, 0, 0x20000013u);
    EXPECT_TRUE(log.Events().empty());
    // The entry left in the list is dropped without a query or a run.
    EXPECT_EQ(ctrl->RunRequestPass(), 1);
    EXPECT_TRUE(fake.StateQueries().empty());
    EXPECT_TRUE(fake.Runs().empty());
    EXPECT_TRUE(ctrl->QueuedEntries().empty());
}

// The end of a running stream follows other rules than a failed attempt: talk is queued again here
// though its failures are not, and a deleted channel still gets its event, only without an entry.
TEST_F(LiveStreamCtrlTest, StreamEnds)
{
    struct Case {
        const char* what;
        unsigned node;
        OSSIC_STREAM_TYPE type;
        bool deleteNode;
        bool queued;
    };
    const Case cases[] = {
        {"live", kCh0, VEYRA_DEFINE::OSSIC_STREAM_MAIN, false, true},
        {"talk is asked for again", kDev, VEYRA_DEFINE::OSSIC_STREAM_TALK, false, true},
        {"channel deleted", kCh1, VEYRA_DEFINE::OSSIC_STREAM_SUB, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const unsigned id = RunTask(c.node, c.type);
        ctrl->OnWaitForResult(id, 0, 1, nullptr, this);
        log.Clear();
        const char packet[64] = {};
        // A packet with data is no state change; only the call with a null pointer below reports
        // the end.
        ctrl->StreamCapture(id, packet, sizeof packet, 0); // data: nothing
        EXPECT_TRUE(log.Events().empty());
        if (c.deleteNode)
            DeleteDevice(device);
        // Here the error comes as an argument and not through the last error; 0x77 must reach the
        // event unchanged.
        ctrl->StreamCapture(id, nullptr, 0, 0x77);
        EXPECT_EQ(log.Events(), (std::vector<StreamEvent>{{0x307, Me(), id, 0x77, c.node, c.type}}));
        EXPECT_EQ(ctrl->QueuedEntries().size(), c.queued ? 1u : 0u);
        EXPECT_FALSE(ctrl->IsSuccessOpend(id));
    }
}

TEST_F(LiveStreamCtrlTest, PassTakesAtMostAHundredEntries)
{
    std::vector<unsigned> ids;
    // A count of 2 makes each failure leave a Plain entry, which goes back to the list as long as
    // the device is not connected.
    fake.times[kDev] = 2;
    for (int i = 0; i < 150; ++i) {
        ids.push_back(RunTask(i % 2 ? kCh1 : kCh0, VEYRA_DEFINE::OSSIC_STREAM_MAIN));
        Fail(ids.back(), 0x20000017u);
    }
    fake.Clear();
    ASSERT_EQ(ctrl->QueuedEntries().size(), 150u);
    // 100 entries are taken and 100 put back, so the list keeps its 150.
    EXPECT_EQ(ctrl->RunRequestPass(), 100);
    EXPECT_EQ(ctrl->QueuedEntries().size(), 150u);
    EXPECT_EQ(fake.StateQueries().size(), 100u);
    EXPECT_TRUE(fake.Runs().empty());
    // The entries moved to the back in their order; the next pass starts with the 50 not reached.
    std::list<std::pair<unsigned, unsigned char>> expected;
    // The pass took ids[0] to ids[99] from the front and appended them, so the list now reads 100
    // to 149, then 0 to 99, all with flag 0.
    for (int i = 100; i < 150; ++i)
        expected.emplace_back(ids[i], 0);
    for (int i = 0; i < 100; ++i)
        expected.emplace_back(ids[i], 0);
    EXPECT_EQ(ctrl->QueuedEntries(), expected);

    fake.connected = 1;
    fake.Clear();
    // Connected entries are run and not put back: 150 go as 100, then 50, then 0.
    EXPECT_EQ(ctrl->RunRequestPass(), 100);
    EXPECT_EQ(ctrl->RunRequestPass(), 50);
    EXPECT_EQ(ctrl->RunRequestPass(), 0);
    auto runs = fake.Runs();
    ASSERT_EQ(runs.size(), 150u);
    // The first 50 runs belong to the entries the earlier pass did not reach, so a long list
    // starves nobody.
    EXPECT_EQ(std::vector<unsigned>(runs.begin(), runs.begin() + 50), std::vector<unsigned>(ids.begin() + 100, ids.end()));
}

// Answers 1 for a count of 0 or 1, 0 from 2 upwards and -1 for a node that is not in the tree. A
// caller must not treat the result as a plain boolean, since -1 would read as true.
TEST_F(LiveStreamCtrlTest, IsFirstConnecting)
{
    struct Case {
        unsigned node;
        int times;
        int expected;
    };
    for (const Case& c : {Case{kCh0, 0, 1}, Case{kCh1, 1, 1}, Case{kCh0, 2, 0}, Case{kDev, 7, 0}, Case{4242, 0, -1}}) {
        // The count is always stored under the device, so the channel rows pass only if the
        // channel is first resolved to its device.
        fake.times[kDev] = c.times;
        fake.Clear();
        EXPECT_EQ(ctrl->IsFirstConnecting(c.node), c.expected) << c.node << " " << c.times;
        if (c.expected >= 0) {
            EXPECT_EQ(fake.TimesQueries(), std::vector<unsigned>{kDev});
        }
    }
}

TEST_F(LiveStreamCtrlTest, StopEndsTheWaitingThreadAndStartMakesANewOne)
{
    // The task is under way and has no entry, so the thread started next finds nothing to run.
    const unsigned id = RunTask(kCh0, VEYRA_DEFINE::OSSIC_STREAM_MAIN);
    EXPECT_TRUE(ctrl->Start());
    EXPECT_TRUE(ctrl->IsThreadRunning());
    ctrl->Stop(); // the thread waits on its stop event; a hang fails by the test's time-out
    EXPECT_FALSE(ctrl->IsThreadRunning());

    // Queued while no thread is running, so only the thread of the second Start can pick it up.
    Fail(id, 0x20000017u); // a skip entry, run by the new thread's first pass
    EXPECT_TRUE(ctrl->Start());
    EXPECT_TRUE(ctrl->IsThreadRunning());
    // The run happens on the other thread, so the condition is polled instead of checked once.
    EXPECT_TRUE(Eventually([&] { return fake.Runs() == std::vector<unsigned>{id}; }));
    ctrl->Stop();
    EXPECT_FALSE(ctrl->IsThreadRunning());
}

// ---- against the simulated device ---------------------------------------------------------------

namespace {

// The same controller with its real network calls, against a simulated recorder with two channels;
// requests, results and stream ends arrive from other threads.
class LiveStreamDevsimTest : public DevsimTest
{
protected:
    void SetUp() override
    {
        DevsimTest::SetUp();
        AddRecorder(kDev, 2);
        ctrl.reset(new Ctrl);
        ctrl->AddObserver(&log);
        // A fatal failure in SetUp keeps the test body from running, so the tests may take the
        // connection for granted.
        ASSERT_TRUE(Connect(kDev, 2));
    }
    // After the library stopped: a result on its way reaches the controller.
    void Release() override { ctrl.reset(); }
    EventLog log;
    std::unique_ptr<Ctrl> ctrl;
};

} // namespace

TEST_F(LiveStreamDevsimTest, EachAttemptRequestsBeforeItsResultAndCloseIsPublishedOnce)
{
    ctrl->Start();
    const unsigned a = ctrl->CreateRealStream(kCh0, VEYRA_DEFINE::OSSIC_STREAM_MAIN, nullptr, 0);
    const unsigned b = ctrl->CreateRealStream(kCh1, VEYRA_DEFINE::OSSIC_STREAM_SUB, nullptr, 0);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_TRUE(ctrl->ExecuteTask(a));
    EXPECT_TRUE(ctrl->ExecuteTask(b));
    // Both attempts are started before either is waited for; results may come in any order between
    // the tasks, so the codes are compared per task.
    ASSERT_TRUE(Eventually([&] { return log.Codes(a).size() >= 2 && log.Codes(b).size() >= 2; }));
    EXPECT_EQ(log.Codes(a), (std::vector<unsigned>{0x303, 0x304}));
    EXPECT_EQ(log.Codes(b), (std::vector<unsigned>{0x303, 0x304}));
    EXPECT_TRUE(ctrl->IsSuccessOpend(a));
    ctrl->DestroyStream(a);
    ctrl->DestroyStream(a);
    EXPECT_EQ(log.Codes(a), (std::vector<unsigned>{0x303, 0x304, 0x306}));
    // A result for a destroyed task publishes nothing.
    ctrl->OnWaitForResult(a, 0, 1, nullptr, nullptr);
    // Still the three codes from above: the late success adds no 0x304 after the 0x306.
    EXPECT_EQ(log.Codes(a).size(), 3u);
    ctrl->DestroyStream(b);
    ctrl->Stop();
}

TEST_F(LiveStreamDevsimTest, AnEndedStreamIsAskedForAgainByTheThread)
{
    ctrl->Start();
    const unsigned a = ctrl->CreateRealStream(kCh0, VEYRA_DEFINE::OSSIC_STREAM_MAIN, nullptr, 0);
    ASSERT_TRUE(ctrl->ExecuteTask(a));
    ASSERT_TRUE(Eventually([&] { return log.Codes(a).size() >= 2; }));
    dev->Streams().EndLive(0x55);
    // The two codes of the first attempt plus 0x307, 0x303 and 0x304 make five. The longer limit
    // leaves room for the thread's next pass and a new request.
    ASSERT_TRUE(Eventually([&] { return log.Codes(a).size() >= 5; }, 10000));
    EXPECT_EQ(log.Codes(a), (std::vector<unsigned>{0x303, 0x304, 0x307, 0x303, 0x304}));
    EXPECT_TRUE(ctrl->IsSuccessOpend(a));
    ctrl->DestroyStream(a);
    ctrl->Stop();
}

// ---- a lost connection, through the library's own reconnection --------------------------------

namespace {

// The error word expected in 0x307 when the connection is lost, whether by a drop or by a stall.
constexpr unsigned kLost = 0x20000013u;

// Packets per stream, and the connection state seen when each attempt was published.
class Watch : public EventLog, public CStreamCaptureObserver
{
public:
    void Update(MV_INTERACTION_DEF::event_notify_param v,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override
    {
        if (v.words[0] == 0x303) {
            // The lock covers only this block: `mx` comes from EventLog and a std::mutex is not
            // recursive, so it is released before the base class handles the event. Word 4 is the
            // node.
            std::lock_guard<std::mutex> l(mx);
            statesAtRequest.push_back(BRASKO_GetConnectState(unsigned(v.words[4])));
        }
        EventLog::Update(v, source);
    }
    void StreamCapture(unsigned int id, const char* data, unsigned long, unsigned int) override
    {
        // A null pointer reports the end of a stream and is not a packet.
        if (!data)
            return;
        std::lock_guard<std::mutex> l(mx);
        ++packets[id];
    }
    size_t Packets(unsigned id)
    {
        std::lock_guard<std::mutex> l(mx);
        // Looking up an unknown task inserts a zero, so this writes to the map too and needs the
        // lock for that as well.
        return packets[id];
    }
    std::vector<int> statesAtRequest;
    std::map<unsigned, size_t> packets;
};

// The parameter picks how the connection is lost: false drops it, true makes the device fall
// silent.
class LiveStreamLossTest : public DevsimTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        DevsimTest::SetUp();
        // A silent device is noticed only through the keepalive, so its times are set before the
        // recorder is added and the library started.
        if (Stalls())
            BRASKO_SetKeepalive(100, 600);
        AddRecorder(kDev, 4);
        ASSERT_TRUE(dev);
        // The options are read, changed and written back, so that only the speed differs from the
        // device's defaults.
        devsim::StreamOptions o = dev->Streams().Options();
        o.speed = 4;
        dev->Streams().SetOptions(o);
        // `watch` is registered twice: here for the packets, and with the controller below for the
        // events.
        QUILLET_AddLiveStreamObserver(&watch);
        ctrl.reset(new Ctrl);
        ctrl->AddObserver(&watch);
        ASSERT_TRUE(QUILLET_Start());
        ctrl->Start();
    }
    // After the library stopped: a result or packet on its way reaches the controller.
    void Release() override
    {
        ctrl.reset();
        // The library holds a plain pointer to `watch`, so it has to be taken out before the
        // fixture is destroyed.
        QUILLET_DelLiveStreamObserver(&watch);
    }
    bool Stalls() const { return GetParam(); }

    Watch watch;
    std::unique_ptr<Ctrl> ctrl;
};

} // namespace

TEST_P(LiveStreamLossTest, TasksComeBackUnderTheirIDsOnceTheDeviceIsConnected)
{
    // SetUp does not connect by itself; the library's own reconnection makes the first connection
    // too.
    ASSERT_TRUE(Eventually([] { return BRASKO_GetConnectState(kCh0) != 0; }, 10000));
    std::vector<unsigned> ids;
    for (unsigned n = 0; n < 4; ++n) {
        // Nodes 701 to 704, with the main stream on the even rounds and the sub stream on the odd
        // ones.
        ids.push_back(ctrl->CreateRealStream(kDev + 1 + n, n % 2 ? VEYRA_DEFINE::OSSIC_STREAM_SUB
                                                                 : VEYRA_DEFINE::OSSIC_STREAM_MAIN, nullptr, 0));
        ASSERT_NE(ids.back(), 0u);
        ASSERT_TRUE(ctrl->ExecuteTask(ids.back()));
    }
    for (unsigned id : ids)
        ASSERT_TRUE(Eventually([&] { return ctrl->IsSuccessOpend(id) && watch.Packets(id) > 0; })) << id;
    ASSERT_EQ(dev->Streams().OpenLiveTasks(), 4u);
    watch.Clear();
    {
        std::lock_guard<std::mutex> l(watch.mx);
        // Clear belongs to EventLog and knows nothing of this list, so the states of the first
        // attempts are removed by hand.
        watch.statesAtRequest.clear();
    }

    if (Stalls())
        dev->Stall(true);
    else
        dev->Drop();
    for (unsigned id : ids) {
        // Every task must have noticed the loss before the stall is lifted below; a device that
        // answers again too early might never be counted as lost.
        EXPECT_TRUE(Eventually([&] { return !watch.Codes(id).empty(); }, 10000)) << id;
        const auto events = watch.Events();
        for (const StreamEvent& e : events)
            if (e.task == id && e.code == 0x307) {
                EXPECT_EQ(e.word3, kLost);
            }
    }
    if (Stalls())
        dev->Stall(false);

    // The reconnection thread dials on its own passes; each task is run once more.
    for (unsigned id : ids)
        EXPECT_TRUE(Eventually([&] { return watch.Codes(id).size() >= 3; }, 10000)) << id;
    EXPECT_TRUE(Eventually([&] { return dev->Streams().OpenLiveTasks() == 4; }, 10000));
    for (unsigned id : ids) {
        // Exactly one end, one attempt and one success: an attempt made before the device was back
        // would show up as further codes.
        EXPECT_EQ(watch.Codes(id), (std::vector<unsigned>{0x307, 0x303, 0x304})) << id;
        // The packet counts run on from before the loss, so only growth from this point proves
        // that data flows again.
        const size_t before = watch.Packets(id);
        EXPECT_TRUE(Eventually([&] { return watch.Packets(id) > before; })) << id;
    }
    std::lock_guard<std::mutex> l(watch.mx);
    // The states were taken while each 0x303 was being published, which is why a later
    // reconnection cannot hide an early attempt.
    for (int state : watch.statesAtRequest)
        EXPECT_NE(state, 0) << "a task was run while its device was not connected";
}

// The generator turns the parameter into the test's suffix, so a failure names Drop or Stall
// instead of an index.
INSTANTIATE_TEST_SUITE_P(DropAndStall, LiveStreamLossTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Stall" : "Drop"; });

// Opens and closes on one thread while the device ends streams and drops its connection on two
// others: the close is made outside the task lock, so neither side waits for the other.
TEST_F(LiveStreamDevsimTest, AResultArrivingAfterItsControllerIsGoneReachesNobody)
{
    // With the device silent, the request stays open long enough for its controller to be
    // destroyed first.
    dev->Stall(true);
    const unsigned id = ctrl->CreateRealStream(kCh0, VEYRA_DEFINE::OSSIC_STREAM_MAIN, nullptr, 0);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(ctrl->ExecuteTask(id));
    // The open waits in libquillet for the silent device while its controller goes (the
    // sanitizer builds report any touch of the freed controller; the next one is made first, so
    // that it does not take the freed one's place).
    EventLog later;
    std::unique_ptr<Ctrl> next(new Ctrl);
    next->AddObserver(&later);
    ctrl.reset();
    ctrl = std::move(next);
    dev->Stall(false);
    // Returns once no result is being delivered; then the request pool goes on.
    CSingleton<CAppStreamCtrl>::Instance()->Stop();
    CSingleton<CAppStreamCtrl>::Instance()->Start();
    EXPECT_TRUE(Eventually([&] { return dev->Streams().OpenLiveTasks() == 1; }, 10000));
    // The new controller does not know this task, so the stream is closed in the library directly.
    QUILLET_RequestCloseLiveStream(id, 0);
    EXPECT_TRUE(later.Codes(id).empty());
    EXPECT_FALSE(ctrl->IsSuccessOpend(id));
}

TEST_F(LiveStreamDevsimTest, ClosesWhileTheDeviceEndsAndDropsStreams)
{
    std::atomic<bool> finished{false};
    std::thread watchdog([&] {
        // 600 steps of 100 ms allow a minute, and the flag ends the wait early once all is done.
        for (int i = 0; i < 600 && !finished; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!finished) {
            ADD_FAILURE() << "opens and closes hang";
            // Threads that wait for each other can never be joined, so a recorded failure alone
            // would not end the test.
            std::abort();
        }
    });
    ctrl->Start();
    std::atomic<bool> opening{true};
    // Needs no lock: only the opener writes it, and it is read after the join.
    std::vector<unsigned> made;
    std::thread opener([&] {
        for (int i = 0; i < 300; ++i) {
            const unsigned id = ctrl->CreateRealStream(i % 2 ? kCh1 : kCh0, VEYRA_DEFINE::OSSIC_STREAM_MAIN, nullptr, 0);
            // A creation may be refused while the connection is down; such a round has no task to
            // close.
            if (!id)
                continue;
            made.push_back(id);
            ctrl->ExecuteTask(id);
            // Two rounds in three wait 2 ms, every third closes at once, so closes meet both
            // requests under way and streams already delivering.
            if (i % 3)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ctrl->DestroyStream(id);
        }
        opening = false;
    });
    std::thread ender([&] {
        while (opening) {
            dev->Streams().EndLive(0x66);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    std::thread dropper([&] {
        // At most three drops, 150 ms apart, and fewer if the opener finishes first.
        for (int i = 0; i < 3 && opening; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            dev->Drop();
        }
    });
    opener.join();
    ender.join();
    dropper.join();
    ctrl->Stop();
    // Set only after Stop, so that a hang in stopping the controller's thread is caught as well.
    finished = true;
    watchdog.join();
    ASSERT_FALSE(made.empty());
    for (unsigned id : made) {
        EXPECT_FALSE(ctrl->IsSuccessOpend(id)) << id;
        const auto codes = log.Codes(id);
        // The other codes depend on timing, but the close must be published exactly once per task,
        // however many ends and retries came before it.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 0x306u), 1) << id;
    }
}
