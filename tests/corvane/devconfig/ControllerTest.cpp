// The configuration request controller: its results called directly, and its requests against
// simulated devices through libquillet.
#include <cstring>

#include "layer3_abstract/FrameData.h"
#include "layer3_abstract/SysHelper.h"
#include "platform/brasko/Brasko.h"
#include "quillet/Quillet.h"
#include "tests/corvane/devconfig/DevConfigFixture.h"

using namespace devconfig_test;
using namespace APP_CONFIG_EVENT;

namespace {

// AddTreeDevices numbers channels from id + 1, so kDev with four channels also takes nodes 901 to
// 904 and kOffline with one takes 951. Keep a gap larger than the channel count between device
// ids, or the nodes collide.
constexpr unsigned kDev = 900;
constexpr unsigned kOffline = 950;
// An array rather than a pointer, so sizeof kGet is the text length plus the terminating NUL, and
// the requests below are sent with that NUL.
const char kGet[] = "<device_config_info><device_name/></device_config_info>";

using Words = std::vector<unsigned long long>;

Words WordsOf(const MV_INTERACTION_DEF::event_notify_param& e)
{
    // All six words are compared together: word 0 is the event code, word 2 the task, word 3 the
    // error and word 4 the node. Words 1 and 5 are expected to stay 0.
    return Words(e.words, e.words + 6);
}

class ControllerTest : public DevConfigTest
{
protected:
    void SetUp() override
    {
        DevConfigTest::SetUp();
        // The observer can be added only after the base SetUp has prepared the controller.
        // TearDown removes it in the reverse order, because the base TearDown releases the
        // controller.
        Ctrl()->AddObserver(&m_events);
    }
    void TearDown() override
    {
        Ctrl()->DeleteObserver(&m_events);
        DevConfigTest::TearDown();
    }
    // One logged-in recorder kDev and a device kOffline whose port refuses.
    devsim::Device& Online()
    {
        // The simulator has to be started first, because its port goes into the tree record and
        // Login waits only for devices whose port belongs to a simulator. kOffline matches none,
        // so Login does not wait for it.
        devsim::Device& sim = AddSim();
        Login({{kDev, 0x102, sim.Port(), 4, ""}, {kOffline, 0x102, ClosedPort(), 1, ""}});
        return sim;
    }
    // Serves one task per test: WaitCount(1) is met by the first event ever logged, and front()
    // returns that one. If nothing arrives, an empty Seen comes back, so the caller's checks fail
    // instead of reading past an empty vector.
    Seen RunOne(unsigned task)
    {
        EXPECT_NE(task, 0u);
        EXPECT_TRUE(Ctrl()->ExecuteTask(task));
        EXPECT_TRUE(m_events.WaitCount(1, 8000));
        std::vector<Seen> seen = m_events.Events();
        return seen.empty() ? Seen() : seen.front();
    }

    EventLog m_events;
};

} // namespace

// The result handler on its own: tag, success and error give the event words and the hook calls.
TEST_F(ControllerTest, ResultsGiveEventWordsAndHookCallsByTagSuccessAndError)
{
    AddTreeDevices({{kOffline, 0x102, ClosedPort(), 1, ""}});
    // A failed save with ERR_LINK_LOST still counts as saved, with SAVE_CONFIG_OK and hook value
    // 1, while the same error on a restore is a failure. The last row uses a tag that none of the
    // others has: its event is still announced, but with code 0 and no hook call.
    struct Row {
        unsigned tag;
        int ok;
        unsigned long error;
        unsigned code;
        const char* hook;  // null: none
        int hookOk;
    } rows[] = {
        {TAG_GET, 1, 0, GET_CONFIG_OK, nullptr, 0},
        {TAG_GET, 0, ERR_NOT_ONLINE, GET_CONFIG_FAIL, nullptr, 0},
        {TAG_SAVE, 1, 0, SAVE_CONFIG_OK, "save", 1},
        {TAG_SAVE, 0, ERR_LINK_LOST, SAVE_CONFIG_OK, "save", 1},
        {TAG_SAVE, 0, ERR_NOT_ONLINE, SAVE_CONFIG_FAIL, "save", 0},
        {TAG_RESTORE, 1, 0, RESTORE_OK, "restore", 1},
        {TAG_RESTORE, 0, ERR_LINK_LOST, RESTORE_FAIL, "restore", 0},
        {TAG_LOG, 1, 0, SEARCH_LOG_OK, "log", 1},
        {TAG_LOG, 0, 0x20000002, SEARCH_LOG_FAIL, "log", 0},
        {TAG_DISK, 1, 0, DISK_INFO_OK, nullptr, 0},
        {TAG_DISK, 0, ERR_NOT_SUPPORTED, DISK_INFO_FAIL, nullptr, 0},
        {9, 1, 0, 0, nullptr, 0},
    };
    // The inner NUL is deliberate: sizeof also counts "tail" and the final NUL, so the comparison
    // of replies below fails if the reply is cut at its first NUL.
    const char bytes[] = "<device_config_info>x</device_config_info>\0tail";
    for (const Row& row : rows) {
        SCOPED_TRACE("tag " + std::to_string(row.tag) + " ok " + std::to_string(row.ok));
        // Both logs keep growing over the rows, so each row compares against the counts taken just
        // before it.
        const size_t before = m_events.Events().size();
        const size_t hooksBefore = m_hook.Calls().size();
        // A queued task that is never run, so only this call answers it.
        const unsigned task = Ctrl()->GetDeviceDiskInfo(kOffline);
        ASSERT_NE(task, 0u);
        CBufferData reply(bytes, int(sizeof bytes), 1);
        // The result handler has no error parameter; the last error is the only way in for
        // row.error, which must come back in word 3. It is set directly before the call so that no
        // other call comes between.
        CSysHelper::SetLastError(row.error);
        // The task was queued by GetDeviceDiskInfo in every row, yet the expected code follows the
        // tag passed as the last argument. Likewise 12345 is not the node: the event must name
        // kOffline, which comes from the task.
        Ctrl()->OnWaitForResult(task, 12345, static_cast<signed char>(row.ok), &reply,
                                reinterpret_cast<void*>(static_cast<uintptr_t>(row.tag)));
        std::vector<Seen> seen = m_events.Events();
        // There is no wait here because the announcement happens inside OnWaitForResult, on this
        // thread.
        ASSERT_EQ(seen.size(), before + 1);
        EXPECT_EQ(WordsOf(seen.back().event), (Words{row.code, 0, task, row.error, kOffline, 0}));
        EXPECT_TRUE(seen.back().fetched);
        // Only a successful get, log search or disk query keeps its reply. For a save, a restore
        // or a failure the fetch still succeeds but gives an empty text, although a buffer was
        // passed in.
        const bool kept = row.ok && (row.tag == TAG_GET || row.tag == TAG_LOG || row.tag == TAG_DISK);
        EXPECT_EQ(seen.back().reply, kept ? std::string(bytes, sizeof bytes) : std::string());
        CMarkupSTL after;
        EXPECT_FALSE(Ctrl()->GetResultInfo(task, after)) << "erased after the announcement";
        std::vector<HookCall> hooks = m_hook.Calls();
        if (row.hook) {
            ASSERT_EQ(hooks.size(), hooksBefore + 1);
            EXPECT_EQ(hooks.back().name, row.hook);
            EXPECT_EQ(hooks.back().node, kOffline);
            EXPECT_EQ(hooks.back().ok, row.hookOk);
        } else {
            EXPECT_EQ(hooks.size(), hooksBefore);
        }
    }
    // A successful get without a reply buffer: 0x701 and an empty reply.
    const unsigned task = Ctrl()->GetConfig(kOffline, kGet, sizeof kGet);
    CSysHelper::SetLastError(0);
    Ctrl()->OnWaitForResult(task, kOffline, 1, nullptr, reinterpret_cast<void*>(uintptr_t(TAG_GET)));
    std::vector<Seen> seen = m_events.Events();
    EXPECT_EQ(seen.back().event.words[0], GET_CONFIG_OK);
    EXPECT_TRUE(seen.back().fetched);
    EXPECT_TRUE(seen.back().reply.empty());
    // A task not in the table announces nothing.
    Ctrl()->OnWaitForResult(task, kOffline, 1, nullptr, reinterpret_cast<void*>(uintptr_t(TAG_GET)));
    // The copy in seen was taken before the repeated call, whose task the first call had already
    // erased, so an equal size means no event was added.
    EXPECT_EQ(m_events.Events().size(), seen.size());
}

// A get against the device: nothing is sent before ExecuteTask; the reply can be fetched only while
// its event is announced; unknown nodes and tasks are refused.
TEST_F(ControllerTest, GetRunsOnlyWhenExecutedAndItsReplyIsFetchedDuringTheEvent)
{
    devsim::Device& sim = Online();
    const unsigned task = Ctrl()->GetConfig(kDev, kGet, sizeof kGet);
    ASSERT_NE(task, 0u);
    // The absence of a request cannot be polled for, so a fixed pause gives one sent too early the
    // time to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(Received(sim, 0x903).empty()) << "queued, not sent";
    // No task with this number was handed out. The refusal must leave the real task queued, since
    // RunOne executes it next.
    EXPECT_FALSE(Ctrl()->ExecuteTask(task + 7));
    const Seen seen = RunOne(task);
    EXPECT_EQ(WordsOf(seen.event)[0], GET_CONFIG_OK);
    EXPECT_EQ(seen.event.words[2], task);
    EXPECT_EQ(seen.event.words[4], kDev);
    EXPECT_TRUE(seen.fetched);
    EXPECT_NE(seen.reply.find("</device_config_info>"), std::string::npos) << seen.reply;
    CMarkupSTL after;
    // Polled because EventLog wakes this thread from inside the announcement, when the controller
    // may not yet have erased the task.
    EXPECT_TRUE(Eventually([&] { return !Ctrl()->GetResultInfo(task, after); })) << "erased after delivery";
    EXPECT_FALSE(Ctrl()->ExecuteTask(task)) << "the task is gone";
    ASSERT_EQ(Received(sim, 0x903).size(), 1u);

    // Cleared first, so that the code read below can only come from the refused GetConfig. Node
    // 4242 is not in the tree, and 0 is the answer for "no task".
    CSysHelper::SetLastError(0);
    EXPECT_EQ(Ctrl()->GetConfig(4242, kGet, sizeof kGet), 0u);
    EXPECT_EQ(CSysHelper::GetLastError(), 0x2000000Bu);
    EXPECT_EQ(Ctrl()->SaveConfig(4242, kGet, sizeof kGet), 0u);
    EXPECT_EQ(Ctrl()->SearchLog(4242, 0, 100), 0u);
    EXPECT_EQ(Ctrl()->GetDeviceDiskInfo(4242), 0u);
}

// Failures as the device or the link gives them.
TEST_F(ControllerTest, FailuresCarryTheReasonOfTheDeviceOrTheLink)
{
    devsim::Device& sim = Online();
    // arrange runs before the request is made; whileWaiting, if set, runs once the device has
    // received the request.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool save;
        unsigned device;
        std::function<void()> whileWaiting;
        unsigned code;
        unsigned long error;
    };
    // The order of the cases matters, because the time-out and the no-reply switches stay in force
    // from one case to the next.
    const std::vector<Case> cases = {
        {"device not logged in", [] {}, false, kOffline, nullptr, GET_CONFIG_FAIL, ERR_NOT_ONLINE},
        {"get refused: not supported", [&] { sim.Requests().Refuse(0x903, ERR_NOT_SUPPORTED, 1); }, false, kDev,
         nullptr, GET_CONFIG_FAIL, ERR_NOT_SUPPORTED},
        {"save refused: link lost counts as saved", [&] { sim.Requests().Refuse(0x904, ERR_LINK_LOST, 1); }, true,
         kDev, nullptr, SAVE_CONFIG_OK, ERR_LINK_LOST},
        {"get unanswered: time-out", [&] {
             // One second is well inside the 8000 ms that the loop waits for the event.
             BRASKO_SetCommandTimeout(1000);
             sim.Requests().SetNoReply(0x903, true);
         },
         false, kDev, nullptr, GET_CONFIG_FAIL, 0x20000002},
        // The drop, not the time-out, ends this wait.
        {"save waiting when the link drops", [&] {
             // 15000 ms is longer than the 8000 ms the loop waits, so a time-out could not produce
             // the event in time. The next line undoes the silence on 0x903 left by the case
             // before.
             BRASKO_SetCommandTimeout(15000);
             sim.Requests().SetNoReply(0x903, false);
             sim.Requests().SetNoReply(0x904, true);
         },
         true, kDev, [&] { sim.Drop(); }, SAVE_CONFIG_FAIL, ERR_NOT_ONLINE},
    };
    // Saves the device has received so far: the drop waits for this case's own.
    const auto savesSent = [&sim] {
        // Counts over all connections of the device. An earlier case also sends a save, so the
        // loop looks for a rise in this number rather than for a fixed value.
        size_t n = 0;
        for (const auto& r : sim.Records())
            for (const auto& f : r.frames)
                n += f.command == 0x904;
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs kDev logged in at its start, whichever device it then addresses.
        ASSERT_TRUE(Eventually([] { return BRASKO_HasNetNode(kDev); }));
        c.arrange();
        const size_t before = m_events.Events().size();
        const size_t savesBefore = savesSent();
        const unsigned task = c.save ? Ctrl()->SaveConfig(c.device, kGet, sizeof kGet)
                                     : Ctrl()->GetConfig(c.device, kGet, sizeof kGet);
        ASSERT_NE(task, 0u);
        ASSERT_TRUE(Ctrl()->ExecuteTask(task));
        if (c.whileWaiting) {
            // Dropping the link before the save has arrived would test an unsent request instead
            // of one waiting for its answer.
            ASSERT_TRUE(Eventually([&] { return savesSent() > savesBefore; }));
            c.whileWaiting();
        }
        ASSERT_TRUE(m_events.WaitCount(before + 1, 8000));
        // With `before` events already logged, this index is the first event of the current case.
        const Seen seen = m_events.Events()[before];
        EXPECT_EQ(WordsOf(seen.event), (Words{c.code, 0, task, c.error, c.device, 0}));
    }
}

// A result for an observer destroyed meanwhile reaches nobody, and the task is erased.
TEST_F(ControllerTest, AResultForADestroyedPageReachesNobody)
{
    Online();
    const unsigned task = Ctrl()->GetConfig(kDev, kGet, sizeof kGet);
    {
        // The block ends with the task still queued and without a DeleteObserver call, so the page
        // is gone before the result exists. m_events stays registered and shows that the result
        // was announced all the same.
        EventLog page;
        Ctrl()->AddObserver(&page);
    }
    const Seen seen = RunOne(task);
    EXPECT_EQ(seen.event.words[0], GET_CONFIG_OK);
    CMarkupSTL after;
    EXPECT_TRUE(Eventually([&] { return !Ctrl()->GetResultInfo(task, after); }));
}

// The one-phase calls: the clock and the colour reach the device, Reboot sends nothing, a restore
// is the reboot request.
TEST_F(ControllerTest, OnePhaseCallsAndTheRestoreRequest)
{
    devsim::Device& sim = Online();
    // The clock is read back without polling, so the call must not return before the device has
    // taken the time. The colour below is polled for instead.
    EXPECT_TRUE(Ctrl()->ModifyDeviceTime(kDev, 2026, 2, 28, 23, 59, 30));
    EXPECT_EQ(sim.Requests().Time(), (std::vector<uint16_t>{2026, 2, 28, 23, 59, 30}));
    EXPECT_TRUE(Ctrl()->SetChannelColor(kDev + 1, 10, 20, 30, 40));
    ASSERT_TRUE(Eventually([&] { return !Received(sim, 0x913).empty(); }));
    // The wire carries saturation before hue.
    EXPECT_EQ(sim.Requests().Colour(kDev + 1), (std::vector<uint32_t>{10, 20, 40, 30}));
    EXPECT_EQ(Ctrl()->Reboot(kDev), 0u);
    const unsigned task = Ctrl()->RestoreDefault(kDev);
    const Seen seen = RunOne(task);
    EXPECT_EQ(seen.event.words[0], RESTORE_OK);
    // Reboot and RestoreDefault were both called, yet one reboot request arrived: the one from the
    // restore, as Reboot returned 0 and sent nothing.
    EXPECT_EQ(sim.Requests().RebootCount(), 1u);
    EXPECT_TRUE(Received(sim, 0x909).empty());
}

// Start listens, Stop closes; a node without a port starts the listener only while it is not
// running and not after Stop.
TEST_F(ControllerTest, ListenerFollowsStartStopAndPortlessNodes)
{
    // Started directly instead of through Login, because this test has no device to log in to;
    // here the simulator connects to the controller.
    ASSERT_TRUE(QUILLET_Start());
    const unsigned short port = FreePort();
    Ctrl()->SetAutoReportPort(port);
    devsim::DeviceConfig config;
    config.number = 77;
    devsim::Device reporter(config);
    ASSERT_TRUE(reporter.Start());
    EXPECT_FALSE(reporter.ConnectOut("127.0.0.1", port));
    AddTreeDevices({{500, 0x102, 0, 0, ""}});
    EXPECT_TRUE(reporter.ConnectOut("127.0.0.1", port)) << "a port-0 device started the listener";
    // Ends the first connection, so that the later attempts each depend on whether the port is
    // listening at that moment.
    reporter.Drop();
    Ctrl()->Stop();
    EXPECT_FALSE(reporter.ConnectOut("127.0.0.1", port));
    // The same kind of node started the listener above; after Stop it must not, and only the
    // explicit Start below opens the port again.
    AddTreeDevices({{510, 0x102, 0, 0, ""}});
    EXPECT_FALSE(reporter.ConnectOut("127.0.0.1", port)) << "nothing starts after Stop";
    EXPECT_TRUE(Ctrl()->Start());
    EXPECT_TRUE(reporter.ConnectOut("127.0.0.1", port));
    reporter.Stop();
}

// A save carries its text with the terminating NUL; the device takes it.
TEST_F(ControllerTest, ASaveWithItsTrailingNulIsTaken)
{
    devsim::Device& sim = Online();
    const std::string before = sim.Requests().ConfigDocument();
    const size_t at = before.find("</device_config_info>");
    ASSERT_NE(at, std::string::npos);
    // The new element is put into the device's own document, before the closing tag. substr also
    // leaves out whatever follows that tag.
    const std::string text = before.substr(0, at) + "<id>77</id></device_config_info>";
    const unsigned task = Ctrl()->SaveConfig(kDev, text.c_str(), int(text.size() + 1));
    const Seen seen = RunOne(task);
    EXPECT_EQ(seen.event.words[0], SAVE_CONFIG_OK);
    const auto payloads = Received(sim, 0x904);
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_EQ(payloads[0].size(), text.size() + 1);
    EXPECT_EQ(payloads[0].back(), 0);
    EXPECT_NE(sim.Requests().ConfigDocument().find("<id>77</id>"), std::string::npos);
}
