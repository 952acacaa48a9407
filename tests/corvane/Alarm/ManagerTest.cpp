// The alarm manager: life cycle, rules from the trigger library, states from the network
// library, the timing of the notices and the schedules.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <thread>

#include "corvane/Alarm/AlarmManager.h"
#include "layer3_abstract/DebugLog.h"
#include "layer3_abstract/RightTypeDef.h"
#include "platform/brasko/Brasko.h"
#include "platform/ospry/Ospry.h"
#include "platform/wendle/Wendle.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/Alarm/AlarmTestSupport.h"
#include "tests/platform/carrow/observers/PackBuilder.h"
#include "tests/tandrel/PackFixture.h"

using namespace alarm_test;

namespace {

enum : uint32_t {
    kDevice = 0x1000,
    kCh1 = 0x1001, // motion schedule kSchedule
    kCh2 = 0x1002, // no schedule
    kCh3 = 0x1003,
    kSensor1 = 0x1101, // sensor schedule kSchedule
    kSensor2 = 0x1102, // no schedule
    kUnknown = 0x7777,
    kSchedule = 900,
    kUser = 100,
};
const unsigned int kWednesday = 3;
// Noon is 43200 s into the day, inside the Wednesday section from 28800 to 64800, so scheduled
// sources count unless a test moves the clock.
const AlarmClockTime kInside{kWednesday, 12 * 3600};

CAlarmManager* Mgr()
{
    return CAlarmManager::Instance();
}

// Feeds rules through the trigger library, in one block under the operation op. They reach the
// manager at once only while it is registered, between Ready and UnReady; rules added before that
// are replayed by Ready.
void ApplyRules(uint16_t op, const std::vector<CTriggerNode>& rules)
{
    std::vector<CONFIGPACK_STRUCT::_alarm_trigger_info> records;
    for (const CTriggerNode& r : rules)
        records.push_back(r.GetAlarmTriggerInfo());
    CConfigPack pack;
    TEST_PACK::AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_ALARM_TRIGGER_INFO, op, records);
    HALVARD_UpdateInfo(&pack);
}

// Builds one device with three channels and two sensors, and binds kSchedule to kCh1 for motion
// and to kSensor1 for its sensor alarm. kCh2 and kSensor2 get no binding, so their alarms count at
// any time.
void LoadTree()
{
    using namespace tandrel_test;
    PackBuilder nodes;
    nodes.Add(DEV, OPERATOR_ADD, Device(kDevice, "DVR-1"));
    nodes.Add(CH, OPERATOR_ADD,
              std::vector<_ncfg_device_ch_info>{Channel(kDevice, 0, kCh1, "Cam1"), Channel(kDevice, 1, kCh2, "Cam2"),
                                                Channel(kDevice, 2, kCh3, "Cam3")});
    nodes.Add(SENSOR, OPERATOR_ADD,
              std::vector<_ncfg_device_sensor_info>{Sensor(kDevice, 0, kSensor1, "Door"),
                                                    Sensor(kDevice, 1, kSensor2, "Window")});
    nodes.Add(MOTSCH, OPERATOR_ADD, Schedule(kCh1, kSchedule));
    nodes.Add(SENSCH, OPERATOR_ADD, Schedule(kSensor1, kSchedule));
    TANDREL_UpdateNodeInfo(&nodes);

    // Wednesday 08:00 to 18:00, and the whole of Saturday.
    CONFIGPACK_STRUCT::_schedule_name name{};
    name.scheduleID = kSchedule;
    std::strncpy(name.name, "work", sizeof(name.name) - 1);
    // Start and end are seconds of the day, with the end left out: 64800 makes 17:59:59 the last
    // second that counts on Wednesday, and 86400 takes in 86399, the last second of Saturday.
    std::vector<CONFIGPACK_STRUCT::_schedule_time_section> sections = {
        {kSchedule, 0, kWednesday, 8 * 3600, 18 * 3600, 0},
        {kSchedule, 0, 6, 0, 86400, 0},
    };
    CConfigPack schedules;
    TEST_PACK::AddBlock(schedules, CONFIGPACK_DATA_ITEM_ID::ITEM_SCHEDULE_NAME, TEST_PACK::ADD,
                        std::vector<CONFIGPACK_STRUCT::_schedule_name>{name});
    TEST_PACK::AddBlock(schedules, CONFIGPACK_DATA_ITEM_ID::ITEM_SCHEDULE_TIME_SECTION, TEST_PACK::ADD, sections);
    SCHE_UpdateInfo(&schedules);
}

class ManagerTest : public ::testing::Test
{
protected:
    // The libraries and the tree come before the manager, and the factory before Initial, which is
    // handed a bare pointer to it. Ready is left to the tests, so that each decides whether rules
    // come from the library or by direct calls.
    void SetUp() override
    {
        TANDREL_Initial(0x1201);
        HALVARD_Initial(0x1201);
        SCHE_Initial();
        OSPRY_Initial(0x1201);
        BRASKO_Initial(0x1201);
        LoadTree();
        std::map<uint32_t, uint64_t> rights;
        for (uint32_t node : {kCh1, kCh2, kCh3})
            rights[node] = RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE;
        SetUser(kUser, false, rights);
        LoginAs(kUser);
        factory.reset(new CAlarmServerFactory(backend = new FakeSoundBackend, QString(KORVEL_SOURCE_DIR "/data/alarm_audio.wav")));
        CAppNetTriggerCtrl::Instance()->RemoveAll();
        CAppNetTriggerCtrl::Instance()->AddObserver(&recorder);
        Mgr()->Initial(factory.get());
        // The lambda reads the member at each call, so setting clock is enough to move the
        // manager's time. It also refers to the fixture, so the manager must not outlive it;
        // TearDown releases it.
        Mgr()->SetScheduleClock([this] { return clock; });
    }
    void TearDown() override
    {
        // Release may still close open outputs and publish their notices, so it comes while the
        // factory, the observer and the libraries are there. The RemoveAll further down then
        // discards what it queued.
        CAlarmManager::Release();
        factory.reset();
        CAppNetTriggerCtrl::Instance()->DeleteObserver(&recorder);
        CAppNetTriggerCtrl::Instance()->RemoveAll();
        HALVARD_Quit();
        SCHE_Quit();
        OSPRY_Quit();
        TANDREL_Quit();
        LoginAs(0);
    }
    void State(uint32_t node, uint8_t type, bool on, uint32_t value = 0)
    {
        Mgr()->UpdateState(0, value, ALARM_INDEX(node, type), on ? 1 : 0);
    }
    // One pass on the test's own thread. As long as the alarm thread is not running, the test
    // thereby decides which states fall into the same pass.
    void Pass() { Mgr()->TimeElapseProc(500); }
    std::vector<Notice> Delivered()
    {
        DrainNotifier();
        return recorder.Take();
    }

    AlarmClockTime clock = kInside;
    FakeSoundBackend* backend = nullptr;
    std::unique_ptr<CAlarmServerFactory> factory;
    NoticeRecorder recorder;
};

} // namespace

TEST_F(ManagerTest, LifeCycleInTheMainWindowsOrder)
{
    // SetUp has already called Initial, so the test starts over with a new manager to see what the
    // calls answer without it.
    CAlarmManager::Release();
    EXPECT_FALSE(Mgr()->StartupAlarmProc()); // before Initial
    EXPECT_FALSE(Mgr()->IsRunning());
    ScriptedFactory first;
    ScriptedFactory second;
    EXPECT_TRUE(Mgr()->Initial(&first));
    EXPECT_TRUE(Mgr()->Initial(&second)); // the first factory stays
    CTriggerNode rule = Rule(kCh1, 1, 2, kCh2);
    Mgr()->AddAlarmTrigger(&rule);
    EXPECT_NE(first.lastIn, nullptr);
    EXPECT_EQ(second.lastIn, nullptr);

    Mgr()->Ready();
    EXPECT_TRUE(Mgr()->StartupAlarmProc());
    EXPECT_TRUE(Mgr()->IsRunning());
    EXPECT_TRUE(Mgr()->StartupAlarmProc()); // already running
    Mgr()->StopAlarmProc();
    EXPECT_FALSE(Mgr()->IsRunning());
    Mgr()->UnReady();
    EXPECT_EQ(Mgr()->GetAlarmCount(), 0u);
    EXPECT_EQ(first.destroyed, 1);
    Mgr()->Quit();
    EXPECT_FALSE(Mgr()->StartupAlarmProc());
    CAlarmManager::Release();
}

TEST_F(ManagerTest, RulesArriveByReplayAtReadyAndByPacksOnTheDatabaseThread)
{
    ApplyRules(TEST_PACK::ADD, {Rule(kCh1, 1, 2, kCh2, 0, 1), Rule(kSensor1, 2, 3, 0, 0, 2)});
    EXPECT_EQ(Mgr()->GetAlarmCount(), 0u);
    Mgr()->Ready();
    EXPECT_EQ(Mgr()->GetAlarmCount(), 2u);
    std::thread database([] {
        ApplyRules(TEST_PACK::ADD, {Rule(kCh3, 3, 5, kCh3, 0, 3)});
        ApplyRules(TEST_PACK::DEL, {Rule(kCh1, 1, 2, kCh2, 0, 1)});
    });
    database.join();
    // One rule came and one went, 2 + 1 - 1, so the count alone proves little; the two walks below
    // check that the alarm of kCh1 left and the one of kCh3 arrived. Joining the thread is enough
    // of a wait, as the packs are handled within ApplyRules.
    EXPECT_EQ(Mgr()->GetAlarmCount(), 2u);
    size_t onCh1 = 0;
    Mgr()->ForEachAlarm({kCh1, 1}, [&](CAlarm*) { ++onCh1; });
    size_t onCh3 = 0;
    Mgr()->ForEachAlarm({kCh3, 3}, [&](CAlarm*) { ++onCh3; });
    EXPECT_EQ(onCh1, 0u);
    EXPECT_EQ(onCh3, 1u);
    // A modified rule is a removal and an addition.
    ApplyRules(TEST_PACK::MOD, {Rule(kCh3, 3, 1, kCh3, 0, 3)});
    // Rule 3 went from action 5 to action 1. A missed removal would leave three alarms here, a
    // missed addition one.
    EXPECT_EQ(Mgr()->GetAlarmCount(), 2u);
    Mgr()->UnReady();
    EXPECT_EQ(Mgr()->GetAlarmCount(), 0u);
    ApplyRules(TEST_PACK::ADD, {Rule(kCh2, 1, 2, kCh2, 0, 4)});
    EXPECT_EQ(Mgr()->GetAlarmCount(), 0u); // no longer registered
}

// Alarms are not made unique: each announcement makes one, and each removal takes at most one that
// equals the rule in source, type, action, target and parameter.
TEST_F(ManagerTest, ARuleAnnouncedTwiceMakesTwoAlarmsAndOneRemovalTakesOne)
{
    CTriggerNode rule = Rule(kCh1, 1, 2, kCh2, 7);
    Mgr()->AddAlarmTrigger(&rule);
    Mgr()->AddAlarmTrigger(&rule);
    EXPECT_EQ(Mgr()->GetAlarmCount(), 2u);
    CTriggerNode otherParameter = Rule(kCh1, 1, 2, kCh2, 8);
    Mgr()->DelAlarmTrigger(&otherParameter); // all five fields must match
    EXPECT_EQ(Mgr()->GetAlarmCount(), 2u);
    Mgr()->DelAlarmTrigger(&rule);
    EXPECT_EQ(Mgr()->GetAlarmCount(), 1u);
    Mgr()->DelAlarmTrigger(&rule);
    Mgr()->DelAlarmTrigger(&rule);
    EXPECT_EQ(Mgr()->GetAlarmCount(), 0u);
}

TEST_F(ManagerTest, RulesWithoutAnInputOrAnOutputAreNeverMadeOrDriven)
{
    int debugLines = 0;
    CDebugLog::SetSink([&](CDebugLog::Kind, const char*, const char*, int) { ++debugLines; });
    struct Case {
        uint8_t type;
        uint8_t action;
    };
    // Types 9 and 0 have no input, actions 4, 0 and 6 no output. The last case lacks both and must
    // still give one debug line, not one for each missing half.
    for (const Case& c : {Case{9, 2}, Case{0, 2}, Case{1, 4}, Case{1, 0}, Case{1, 6}, Case{9, 4}}) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.action));
        debugLines = 0;
        CTriggerNode rule = Rule(kCh1, c.type, c.action, kCh2);
        Mgr()->AddAlarmTrigger(&rule);
        EXPECT_EQ(Mgr()->GetAlarmCount(), 0u);
        EXPECT_EQ(debugLines, 1);
        State(kCh1, c.type, true);
        Pass();
        Pass();
        Mgr()->DelAlarmTrigger(&rule);
    }
    CDebugLog::SetSink({});
    EXPECT_TRUE(Delivered().empty());
}

TEST_F(ManagerTest, PreviewNoticesFollowThePassesThatApplyTheStates)
{
    CTriggerNode rule = Rule(kCh2, 1, 2, kCh3);
    Mgr()->AddAlarmTrigger(&rule);
    Mgr()->Ready();

    // An on through the network library is applied in the next pass, which publishes the open.
    BRASKO_SetAlarmState(kDevice, 0x55, kCh2, 1, 1);
    EXPECT_TRUE(Delivered().empty());
    Pass();
    auto notices = Delivered();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].state.nodeID, kCh2);
    EXPECT_EQ(notices[0].state.alarmType, 1);
    EXPECT_EQ(notices[0].state.value, 0x55u);
    EXPECT_EQ(notices[0].state.state, 1);
    EXPECT_EQ(notices[0].action, 2u);
    EXPECT_EQ(notices[0].target, kCh3);
    EXPECT_EQ(notices[0].on, 1);

    // An off applied in a later pass closes one pass after it.
    Pass();
    State(kCh2, 1, false);
    Pass();
    EXPECT_TRUE(Delivered().empty());
    Pass();
    notices = Delivered();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].on, 0);
    EXPECT_EQ(notices[0].state.state, 0);
    EXPECT_EQ(notices[0].target, kCh3);

    // Off then on before the next pass: neither a close nor a second open.
    State(kCh2, 1, true);
    Pass();
    ASSERT_EQ(Delivered().size(), 1u);
    State(kCh2, 1, false);
    State(kCh2, 1, true);
    // A close would lag one pass behind the off, so a single pass could not show that none comes.
    Pass();
    Pass();
    Pass();
    EXPECT_TRUE(Delivered().empty());

    // A state of a source without rules is dropped.
    State(kCh1, 1, true);
    State(kCh2, 3, true);
    Pass();
    EXPECT_TRUE(Delivered().empty());
    // Seven states by now, one through the network library and six through State. The two without
    // a rule are counted too, though they had no effect.
    EXPECT_GE(Mgr()->GetStatesReceived(), 7u);
}

TEST_F(ManagerTest, TwoPreviewRulesOpenedInOnePassGiveTwoNoticesOnePerNotifierPass)
{
    CTriggerNode toCh2 = Rule(kCh1, 3, 2, kCh2);
    CTriggerNode toCh3 = Rule(kCh3, 3, 2, kCh3);
    // Rules and states both come with kCh3 first, so kCh2 being heard first must come from the
    // order of the sources, 0x1001 before 0x1003.
    Mgr()->AddAlarmTrigger(&toCh3);
    Mgr()->AddAlarmTrigger(&toCh2);
    State(kCh3, 3, true);
    State(kCh1, 3, true);
    Pass();
    EXPECT_EQ(CAppNetTriggerCtrl::Instance()->GetQueueLength(), 2u);
    EXPECT_TRUE(CAppNetTriggerCtrl::Instance()->TriggerProc());
    auto first = recorder.Take();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].target, kCh2); // the pass opens in map order: kCh1 before kCh3
    EXPECT_TRUE(CAppNetTriggerCtrl::Instance()->TriggerProc());
    auto second = recorder.Take();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].target, kCh3);
}

TEST_F(ManagerTest, UnReadyAndDeletingTheManagerCloseOpenOutputs)
{
    CTriggerNode rule = Rule(kCh2, 1, 1, kCh3);
    Mgr()->AddAlarmTrigger(&rule);
    Mgr()->Ready();
    State(kCh2, 1, true);
    Pass();
    ASSERT_EQ(Delivered().size(), 1u);
    Mgr()->UnReady();
    auto notices = Delivered();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].on, 0);

    // Deleted while running and registered, without the stop calls.
    ApplyRules(TEST_PACK::ADD, {Rule(kCh2, 1, 1, kCh3, 0, 11)});
    Mgr()->Ready();
    ASSERT_TRUE(Mgr()->StartupAlarmProc());
    State(kCh2, 1, true);
    // If the thread has already applied the on, the pass by hand finds the alarm open and
    // publishes no second open, so one notice is right in either case.
    Mgr()->StopAlarmProc(); // makes the pass below the only one
    Pass();
    ASSERT_EQ(Delivered().size(), 1u);
    ASSERT_TRUE(Mgr()->StartupAlarmProc());
    // Release has to do what StopAlarmProc and UnReady would: end the thread, leave the libraries
    // and close the output that is still open.
    CAlarmManager::Release();
    notices = Delivered();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].on, 0);
    BRASKO_SetAlarmState(kDevice, 0, kCh2, 1, 1); // reaches no deleted manager
    ApplyRules(TEST_PACK::ADD, {Rule(kCh2, 1, 1, kCh3, 0, 12)});
}

// Both rules drive one shared sound, which counts its open alarms: it starts when the count leaves
// 0 and stops when it is back at 0. The count here goes 0, 2, 1, 0.
TEST_F(ManagerTest, SoundRulesShareTheSoundAndTheManagerDrivesItsCount)
{
    CTriggerNode door = Rule(kSensor2, 2, 3, 0);
    CTriggerNode motion = Rule(kCh2, 1, 3, 0);
    Mgr()->AddAlarmTrigger(&door);
    Mgr()->AddAlarmTrigger(&motion);
    auto* sound = CAlarmOutToAudio::m_instance;
    State(kSensor2, 2, true);
    State(kCh2, 1, true);
    Pass();
    QCoreApplication::processEvents();
    EXPECT_EQ(sound->GetOpenCount(), 2);
    EXPECT_EQ(backend->calls, (std::vector<std::string>{"open", "start"}));
    State(kSensor2, 2, false);
    Pass();
    Pass();
    QCoreApplication::processEvents();
    EXPECT_EQ(sound->GetOpenCount(), 1);
    EXPECT_TRUE(sound->IsPlaying());
    // The motion alarm is still open, so removing its rule has to give back its share of the
    // count, 1 to 0, without an off.
    Mgr()->DelAlarmTrigger(&motion);
    QCoreApplication::processEvents();
    EXPECT_EQ(sound->GetOpenCount(), 0);
    EXPECT_EQ(backend->calls, (std::vector<std::string>{"open", "start", "stop"}));
}

TEST_F(ManagerTest, OnStatesCountOnlyInsideTheSourcesSchedule)
{
    struct Source {
        const char* name;
        uint32_t node;
        uint8_t type;
        uint32_t target;
    };
    // Type 1 asks the motion schedule and type 2 the sensor schedule, while type 3 ignores the
    // schedule even on kCh1. A source without a schedule counts at any time; one whose node is not
    // in the tree counts at none of the times tried.
    const Source sources[] = {
        {"motion, scheduled", kCh1, 1, kCh1},
        {"sensor, scheduled", kSensor1, 2, kCh2},
        {"video loss on the scheduled channel", kCh1, 3, kCh3},
        {"motion, no schedule", kCh2, 1, kCh2},
        {"sensor, no schedule", kSensor2, 2, kCh3},
        {"motion, unknown node", kUnknown, 1, kCh1},
        {"sensor, unknown node", kUnknown + 1, 2, kCh1},
    };
    // E-mail rules: several sources share a target, whose waiting preview opens would merge.
    for (const Source& s : sources) {
        CTriggerNode rule = Rule(s.node, s.type, 5, s.target);
        Mgr()->AddAlarmTrigger(&rule);
    }
    struct Time {
        const char* name;
        AlarmClockTime at;
        bool inside;
    };
    // The boundaries are tried to the second: 28799 is outside and 28800 inside, 64799 inside and
    // 64800 outside. Day 0 is Sunday, and its first second follows the Saturday section directly.
    const Time times[] = {
        {"Wed 12:00", {kWednesday, 12 * 3600}, true},
        {"Wed 08:00:00", {kWednesday, 8 * 3600}, true},
        {"Wed 07:59:59", {kWednesday, 8 * 3600 - 1}, false},
        {"Wed 17:59:59", {kWednesday, 18 * 3600 - 1}, true},
        {"Wed 18:00:00", {kWednesday, 18 * 3600}, false},
        {"Wed 00:00:00", {kWednesday, 0}, false},
        {"Wed 23:59:59", {kWednesday, 86399}, false},
        {"Tue 12:00", {2, 12 * 3600}, false},
        {"Thu 12:00", {4, 12 * 3600}, false},
        {"Sat 00:00:00", {6, 0}, true},
        {"Sat 23:59:59", {6, 86399}, true},
        {"Sun 00:00:00", {0, 0}, false},
    };
    for (const Time& t : times) {
        SCOPED_TRACE(t.name);
        clock = t.at;
        for (const Source& s : sources)
            State(s.node, s.type, true);
        Pass();
        std::set<std::string> opened;
        for (const Notice& n : Delivered()) {
            for (const Source& s : sources) {
                if (n.state.nodeID == s.node && n.state.alarmType == s.type && n.on)
                    opened.insert(s.name);
            }
        }
        std::set<std::string> expected = {"video loss on the scheduled channel", "motion, no schedule",
                                          "sensor, no schedule"};
        if (t.inside) {
            expected.insert("motion, scheduled");
            expected.insert("sensor, scheduled");
        }
        EXPECT_EQ(opened, expected);
        // The next time must start with closed alarms, since one still open would publish no new
        // open. The offs need two passes, one to apply them and one to close, and the closes are
        // then thrown away.
        for (const Source& s : sources)
            State(s.node, s.type, false);
        Pass();
        Pass();
        Delivered();
    }
}

TEST_F(ManagerTest, AnOffOutsideTheScheduleStillEndsAnOpenAlarm)
{
    CTriggerNode rule = Rule(kCh1, 1, 2, kCh2);
    Mgr()->AddAlarmTrigger(&rule);
    State(kCh1, 1, true);
    Pass();
    ASSERT_EQ(Delivered().size(), 1u);
    // 72000 s is past the section's end at 64800, so an on would be ignored now. An off must get
    // through, or the alarm opened at noon would stay open.
    clock = {kWednesday, 20 * 3600};
    State(kCh1, 1, false);
    Pass();
    Pass();
    auto notices = Delivered();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].on, 0);
}
