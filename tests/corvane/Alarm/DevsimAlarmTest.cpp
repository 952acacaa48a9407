// The engine against the simulated device: a recorder logged in through libquillet, rules, a
// schedule and a user made by packs that the real database manager applies on its thread.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "corvane/Alarm/AlarmManager.h"
#include "layer3_abstract/FrameData.h"
#include "layer3_abstract/RightTypeDef.h"
#include "platform/brasko/Brasko.h"
#include "platform/carrow/Carrow.h"
#include "quillet/Quillet.h"
#include "quillet/QuilletStream.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/Alarm/AlarmTestSupport.h"
#include "tests/corvane/Alarm/RecorderFixture.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimCommands.h"

using namespace alarm_test;

namespace {

const unsigned int kWeekday = 3;
const AlarmClockTime kInside{kWeekday, 12 * 3600};
const AlarmClockTime kOutside{kWeekday, 20 * 3600};

// Packets of the live streams.
struct PacketCounter : CStreamCaptureObserver {
    std::atomic<uint64_t> packets{0};
    void StreamCapture(unsigned int, const char*, unsigned long length, unsigned int) override
    {
        if (length)
            ++packets;
    }
};

// The real factory; while `logging` is set, the outputs it makes note each notice they publish,
// in publication order, just before publishing it.
class LoggingFactory : public CAlarmServerFactory
{
public:
    using CAlarmServerFactory::CAlarmServerFactory;
    CAlarmOut* CreateAlarmOut(unsigned char action, unsigned int target, unsigned int parameter) override
    {
        CAlarmOut* out = CAlarmServerFactory::CreateAlarmOut(action, target, parameter);
        if (!out || !logging || action == VEYRA_DEFINE::TRIGGER_AUDIO)
            return out;
        return new LoggedOut(out, action, target, *this);
    }
    void DestroyAlarmOut(CAlarmOut*& out) override
    {
        if (auto* logged = dynamic_cast<LoggedOut*>(out)) {
            CAlarmServerFactory::DestroyAlarmOut(logged->inner);
            delete logged;
            out = nullptr;
            return;
        }
        CAlarmServerFactory::DestroyAlarmOut(out);
    }
    std::vector<Notice> Published()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return published;
    }
    bool logging = false;

private:
    struct LoggedOut : CAlarmOut {
        LoggedOut(CAlarmOut* out, unsigned int a, unsigned int t, LoggingFactory& f)
            : inner(out), action(a), target(t), factory(f) {}
        bool Action() override { return inner->Action(); }
        bool OpenAlarmOut(const _net_alarm_state_info& s) override
        {
            state = s;
            opened = true;
            factory.Note({s, action, target, 0, 1});
            return inner->OpenAlarmOut(s);
        }
        void CloseAlarmOut() override
        {
            if (opened) {
                opened = false;
                state.state = 0;
                factory.Note({state, action, target, 0, 0});
            }
            inner->CloseAlarmOut();
        }
        CAlarmOut* inner;
        const unsigned int action, target;
        LoggingFactory& factory;
        _net_alarm_state_info state{};
        bool opened = false;
    };
    void Note(const Notice& n)
    {
        std::lock_guard<std::mutex> guard(mutex);
        published.push_back(n);
    }
    std::mutex mutex;
    std::vector<Notice> published;
};

class DevsimAlarmTest : public RecorderTest
{
protected:
    void SetUp() override
    {
        RecorderTest::SetUp();
        factory.reset(new LoggingFactory(backend = new FakeSoundBackend,
                                         QString(KORVEL_SOURCE_DIR "/data/alarm_audio.wav")));
        CAppNetTriggerCtrl::Instance()->RemoveAll();
        CAppNetTriggerCtrl::Instance()->AddObserver(&recorder);
        Engine()->Initial(factory.get());
        Engine()->SetScheduleClock([this] { return clock; });
        Engine()->Ready();
    }
    void TearDown() override
    {
        StopRecorder();
        CAppNetTriggerCtrl::Instance()->Stop();
        CAlarmManager::Release();
        factory.reset();
        CAppNetTriggerCtrl::Instance()->DeleteObserver(&recorder);
        CAppNetTriggerCtrl::Instance()->RemoveAll();
        QuitRecorder();
        LoginAs(0);
        DbMgrTest::TearDown();
    }
    static CAlarmManager* Engine() { return CAlarmManager::Instance(); }

    // A user with live rights on every channel, logged in.
    void LogInUser()
    {
        CConfigPack pack;
        user = CARROW_CreateUser(pack, "operator", "operator-pw", 0, 0, "", "", "", 0);
        ASSERT_NE(user, 0u);
        Apply(pack);
        CConfigPack rights;
        for (const auto& c : channel)
            ASSERT_TRUE(CARROW_AddUserRight(rights, user, c.second, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE));
        Apply(rights);
        LoginAs(user);
    }
    // Sends one alarm and waits until the manager has it.
    void Alarm(uint8_t kind, uint8_t index, bool on)
    {
        const uint64_t before = Engine()->GetStatesReceived();
        devsim::SendAlarm(*dev, ++m_value, kind, index, on ? 1 : 0);
        ASSERT_TRUE(Eventually([&] { return Engine()->GetStatesReceived() > before; }));
    }
    void Pass() { Engine()->TimeElapseProc(500); }
    std::vector<Notice> Delivered()
    {
        DrainNotifier();
        return recorder.Take();
    }
    int SoundCount() { return CAlarmOutToAudio::m_instance->GetOpenCount(); }

    // Rounds over the motion and video-loss sources of the first `cameras` channels, on and off in
    // turn, so that rules open and close while the notifier delivers; an odd number of them: the
    // storm ends with every alarm on. Returns once a pass has opened every rule of those sources;
    // `watch` runs meanwhile.
    template <class W> void StormUntilAllOpen(unsigned cameras, W watch)
    {
        ASSERT_TRUE(CAppNetTriggerCtrl::Instance()->Start());
        ASSERT_TRUE(Engine()->StartupAlarmProc());
        std::vector<devsim::AlarmSource> sources;
        for (unsigned i = 0; i < cameras; ++i) {
            sources.push_back({1, uint8_t(i)});
            sources.push_back({3, uint8_t(i)});
        }
        const uint64_t count = sources.size() * 41;
        const uint64_t statesBefore = m_counter.states.load();
        devsim::AlarmStorm storm(*dev, sources, 10000, count);
        storm.Start();
        while (!storm.Wait(5))
            watch();
        EXPECT_TRUE(EventuallyWith([&] { return m_counter.states.load() - statesBefore == count; }, watch, 20000))
            << m_counter.states.load() - statesBefore;
        auto allOpen = [&] {
            bool all = true;
            for (unsigned i = 0; i < cameras; ++i)
                for (unsigned char type : {1, 3})
                    Engine()->ForEachAlarm({channel[i], type},
                                           [&](CAlarm* alarm) { all = all && alarm->GetState() == CAlarmIn::STATE_YES; });
            return all;
        };
        EXPECT_TRUE(EventuallyWith(allOpen, watch, 20000));
        std::printf("storm over %u cameras: %llu alarms sent and received\n", cameras,
                    static_cast<unsigned long long>(count));
    }

    unsigned int user = 0;
    AlarmClockTime clock = kInside;
    FakeSoundBackend* backend = nullptr;
    std::unique_ptr<LoggingFactory> factory;
    NoticeRecorder recorder;
    uint32_t m_value = 0;
};

// The four rules of the recorder and the motion schedule of channel 1.
struct Rules {
    unsigned int motionPreview, doorSound, doorRecord, lossEmail, schedule;
};

std::string Key(const Notice& n)
{
    return std::to_string(n.state.nodeID) + "/" + std::to_string(n.state.alarmType) + " a" + std::to_string(n.action) +
           " t" + std::to_string(n.target) + " on" + std::to_string(n.on) + " s" + std::to_string(n.state.state);
}

std::multiset<std::string> Keys(const std::vector<Notice>& notices)
{
    std::multiset<std::string> out;
    for (const Notice& n : notices)
        out.insert(Key(n));
    return out;
}

std::string K(unsigned int node, int type, int action, unsigned int target, int on)
{
    return std::to_string(node) + "/" + std::to_string(type) + " a" + std::to_string(action) + " t" +
           std::to_string(target) + " on" + std::to_string(on) + " s" + std::to_string(on);
}

} // namespace

class DevsimAlarmRecorderTest : public DevsimAlarmTest
{
protected:
    void SetUp() override
    {
        DevsimAlarmTest::SetUp();
        StartRecorder(4, 2);
        LogInUser();
        CConfigPack pack;
        const SCHE_TIME_SECTION section{kWeekday, 8 * 3600, 18 * 3600};
        rules.schedule = CARROW_CreateSchedule(pack, "day shift", &section, 1);
        ASSERT_NE(rules.schedule, 0u);
        AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_MOTION_SCHEDULE, CONFIGPACK_STRUCT::OPERATOR_ADD,
                 std::vector<CONFIGPACK_STRUCT::_node_schedule_info>{{channel[0], rules.schedule}});
        rules.motionPreview = CARROW_CreateAlarmTrigger(pack, channel[0], 1, 2, channel[1], 0);
        rules.doorSound = CARROW_CreateAlarmTrigger(pack, sensor[0], 2, 3, 0, 0);
        rules.doorRecord = CARROW_CreateAlarmTrigger(pack, sensor[0], 2, 1, channel[2], 0);
        rules.lossEmail = CARROW_CreateAlarmTrigger(pack, channel[3], 3, 5, channel[3], 0);
        ASSERT_NE(rules.motionPreview * rules.doorSound * rules.doorRecord * rules.lossEmail, 0u);
        Apply(pack);
        ASSERT_TRUE(Eventually([] { return Engine()->GetAlarmCount() == 4; }));
    }
    Rules rules{};
};

TEST_F(DevsimAlarmRecorderTest, AlarmsInsideAndOutsideTheScheduleGiveTheirNotices)
{
    const unsigned int ch1 = channel[0], ch2 = channel[1], ch3 = channel[2], ch4 = channel[3], door = sensor[0];
    for (bool inside : {true, false}) {
        SCOPED_TRACE(inside ? "inside the schedule" : "outside the schedule");
        clock = inside ? kInside : kOutside;
        Alarm(1, 0, true);
        Pass();
        std::multiset<std::string> expected;
        if (inside)
            expected.insert(K(ch1, 1, 2, ch2, 1));
        EXPECT_EQ(Keys(Delivered()), expected);

        Alarm(2, 0, true);
        Pass();
        EXPECT_EQ(Keys(Delivered()), (std::multiset<std::string>{K(door, 2, 1, ch3, 1)}));
        QCoreApplication::processEvents();
        EXPECT_EQ(SoundCount(), 1);
        EXPECT_TRUE(CAlarmOutToAudio::m_instance->IsPlaying());

        Alarm(3, 3, true);
        Pass();
        EXPECT_EQ(Keys(Delivered()), (std::multiset<std::string>{K(ch4, 3, 5, ch4, 1)}));

        Alarm(1, 0, false);
        Alarm(2, 0, false);
        Alarm(3, 3, false);
        Pass();
        EXPECT_TRUE(Delivered().empty()); // closes come one pass after the offs
        EXPECT_EQ(SoundCount(), 1);
        Pass();
        expected = {K(door, 2, 1, ch3, 0), K(ch4, 3, 5, ch4, 0)};
        if (inside)
            expected.insert(K(ch1, 1, 2, ch2, 0));
        EXPECT_EQ(Keys(Delivered()), expected);
        QCoreApplication::processEvents();
        EXPECT_EQ(SoundCount(), 0);
        EXPECT_FALSE(CAlarmOutToAudio::m_instance->IsPlaying());
    }
}

TEST_F(DevsimAlarmRecorderTest, RulesDeletedAndAddedWhileOpenFollowTheirPacks)
{
    const unsigned int ch1 = channel[0], ch3 = channel[2], ch4 = channel[3], door = sensor[0];
    Alarm(2, 0, true);
    Alarm(3, 3, true);
    Pass();
    ASSERT_EQ(Delivered().size(), 2u);
    QCoreApplication::processEvents();
    ASSERT_EQ(SoundCount(), 1);

    // Deleting the open record rule closes it at once; the sound rule of the input stays open.
    CConfigPack del;
    ASSERT_TRUE(CARROW_DelAlarmTrigger(del, rules.doorRecord));
    Apply(del);
    ASSERT_TRUE(Eventually([] { return Engine()->GetAlarmCount() == 3; }));
    EXPECT_EQ(Keys(Delivered()), (std::multiset<std::string>{K(door, 2, 1, ch3, 0)}));
    EXPECT_EQ(SoundCount(), 1);

    // A new rule on the open video loss hears only the states that come after it.
    CConfigPack add;
    const unsigned int lossPreview = CARROW_CreateAlarmTrigger(add, ch4, 3, 2, ch1, 0);
    ASSERT_NE(lossPreview, 0u);
    Apply(add);
    ASSERT_TRUE(Eventually([] { return Engine()->GetAlarmCount() == 4; }));
    Pass();
    EXPECT_TRUE(Delivered().empty());
    Alarm(3, 3, false);
    Alarm(3, 3, true);
    Pass();
    EXPECT_EQ(Keys(Delivered()), (std::multiset<std::string>{K(ch4, 3, 2, ch1, 1)}));

    Alarm(2, 0, false);
    Alarm(3, 3, false);
    Pass();
    Pass();
    EXPECT_EQ(Keys(Delivered()), (std::multiset<std::string>{K(ch4, 3, 5, ch4, 0), K(ch4, 3, 2, ch1, 0)}));
    QCoreApplication::processEvents();
    EXPECT_EQ(SoundCount(), 0);
}

TEST_F(DevsimAlarmTest, TheEngineSurvivesAnAlarmStormBesideALiveStream)
{
    const unsigned kSources = 64;
    StartRecorder(kSources, kSources);
    LogInUser();
    // A preview, an e-mail, a sound and a record rule on each of the 192 sources.
    CConfigPack pack;
    for (unsigned i = 0; i < kSources; ++i) {
        const std::pair<unsigned int, unsigned char> sources[] = {{channel[i], 1}, {channel[i], 3}, {sensor[i], 2}};
        for (const auto& s : sources) {
            for (unsigned char action : {2, 5, 3, 1})
                ASSERT_NE(CARROW_CreateAlarmTrigger(pack, s.first, s.second, action, channel[i], 0), 0u);
        }
    }
    Apply(pack);
    ASSERT_TRUE(Eventually([] { return Engine()->GetAlarmCount() == 768; }));

    PacketCounter live;
    QUILLET_AddLiveStreamObserver(&live);
    const unsigned int stream = QUILLET_RequestOpenLiveStream(channel[0], 0, 0, nullptr, nullptr);
    ASSERT_NE(stream, 0u);
    QUILLET_Run(stream);
    ASSERT_TRUE(Eventually([&] { return live.packets.load() > 0; }));

    WarningCapture warnings;
    ASSERT_TRUE(CAppNetTriggerCtrl::Instance()->Start());
    ASSERT_TRUE(Engine()->StartupAlarmProc());
    std::vector<devsim::AlarmSource> sources;
    for (unsigned i = 0; i < kSources; ++i) {
        sources.push_back({1, uint8_t(i)});
        sources.push_back({3, uint8_t(i)});
        sources.push_back({2, uint8_t(i)});
    }
    const uint64_t count = 50000;
    const uint64_t statesBefore = m_counter.states.load();
    const uint64_t packetsBefore = live.packets.load();
    devsim::AlarmStorm storm(*dev, sources, 10000, count);
    storm.Start();
    ASSERT_TRUE(storm.Wait(60000));
    const uint64_t packetsDuring = live.packets.load() - packetsBefore;
    EXPECT_TRUE(Eventually([&] { return m_counter.states.load() - statesBefore == count; }, 20000))
        << m_counter.states.load() - statesBefore;
    Engine()->StopAlarmProc();
    CAppNetTriggerCtrl::Instance()->Stop();
    QUILLET_RequestCloseLiveStream(stream, 0);
    QUILLET_DelLiveStreamObserver(&live);
    EXPECT_GT(packetsDuring, 0u);

    // The bounds held, and the drops were counted and told.
    EXPECT_LE(Engine()->GetLongestQueue(), size_t(CAlarm::MAX_QUEUED_STATES));
    EXPECT_LE(CAppNetTriggerCtrl::Instance()->GetLongestQueue(), size_t(CAppNetTriggerCtrl::MAX_QUEUED_NOTICES));
    EXPECT_GT(CAppNetTriggerCtrl::Instance()->GetDroppedCount(), 0u);
    EXPECT_GE(warnings.CountContaining("notices dropped, queue full"), 1);

    // Every rule stands where its source's last state puts it, once the delays have run.
    Pass();
    Pass();
    for (size_t i = 0; i < sources.size(); ++i) {
        const unsigned int node = sources[i].kind == 2 ? sensor[sources[i].index] : channel[sources[i].index];
        const CAlarmIn::State expected = storm.LastState(i) ? CAlarmIn::STATE_YES : CAlarmIn::STATE_NO;
        size_t rulesSeen = 0;
        Engine()->ForEachAlarm({node, sources[i].kind}, [&](CAlarm* alarm) {
            ++rulesSeen;
            EXPECT_EQ(alarm->GetState(), expected) << "source " << i;
        });
        EXPECT_EQ(rulesSeen, 4u);
    }
    CAppNetTriggerCtrl::Instance()->RemoveAll();
}

TEST_F(DevsimAlarmTest, AStormOverManyCamerasLeavesAtMostOnePreviewOpenWaitingPerCamera)
{
    const unsigned kCameras = 256;
    StartRecorder(kCameras, 0);
    LogInUser();
    // Motion and video loss of each channel preview it: two rules per camera.
    CConfigPack pack;
    for (unsigned i = 0; i < kCameras; ++i) {
        for (unsigned char type : {1, 3})
            ASSERT_NE(CARROW_CreateAlarmTrigger(pack, channel[i], type, 2, channel[i], 0), 0u);
    }
    Apply(pack);
    ASSERT_TRUE(Eventually([&] { return Engine()->GetAlarmCount() == 2 * kCameras; }));

    CAppNetTriggerCtrl* notifier = CAppNetTriggerCtrl::Instance();
    size_t longest = 0;
    auto watch = [&] { longest = std::max(longest, notifier->GetQueueLength()); };
    // Once a pass has applied the last states every rule is open; what waits then is one open per
    // camera at most, each close having been taken away by its rule's open.
    StormUntilAllOpen(kCameras, watch);
    const auto stormEnd = std::chrono::steady_clock::now();
    const size_t afterStorm = notifier->GetQueueLength();
    EXPECT_LE(afterStorm, size_t(kCameras));
    // Drained at one notice a pass; the deadline is far beyond 256 passes.
    EXPECT_TRUE(EventuallyWith([&] { return notifier->GetQueueLength() == 0; }, watch, 120000));
    const double drainSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - stormEnd).count();
    Engine()->StopAlarmProc();
    notifier->Stop();
    std::printf("queue %zu after the storm (longest %zu), drained in %.1f s\n", afterStorm, longest, drainSeconds);

    // Every camera's last word to the observers is an open.
    std::map<unsigned int, int> last;
    for (const Notice& n : recorder.Take())
        last[n.target] = n.on;
    EXPECT_EQ(last.size(), size_t(kCameras));
    for (const auto& camera : last)
        EXPECT_EQ(camera.second, 1) << camera.first;
}

TEST_F(DevsimAlarmTest, AMixedStormDrainsAtOnePassPerCameraAndKeepsTheOrderOfTheNotices)
{
    const unsigned kCameras = 256;
    StartRecorder(kCameras, 0);
    LogInUser();
    // Motion of each channel previews and records it, its video loss previews it and sends e-mail:
    // two preview rules per camera, whose opens merge into the camera's one waiting open, beside
    // two whose notices are never merged.
    factory->logging = true;
    CConfigPack pack;
    for (unsigned i = 0; i < kCameras; ++i) {
        for (unsigned char action : {2, 1})
            ASSERT_NE(CARROW_CreateAlarmTrigger(pack, channel[i], 1, action, channel[i], 0), 0u);
        for (unsigned char action : {2, 5})
            ASSERT_NE(CARROW_CreateAlarmTrigger(pack, channel[i], 3, action, channel[i], 0), 0u);
    }
    Apply(pack);
    ASSERT_TRUE(Eventually([&] { return Engine()->GetAlarmCount() == 4 * kCameras; }));

    CAppNetTriggerCtrl* notifier = CAppNetTriggerCtrl::Instance();
    const uint64_t droppedBefore = notifier->GetDroppedCount();
    size_t longest = 0;
    auto watch = [&] { longest = std::max(longest, notifier->GetQueueLength()); };
    StormUntilAllOpen(kCameras, watch);
    const auto stormEnd = std::chrono::steady_clock::now();
    const size_t afterStorm = notifier->GetQueueLength();
    // A pass per waiting preview open, and a second for the notices after the last one.
    const unsigned deadlineMs = kCameras * CAppNetTriggerCtrl::PASS_PERIOD_MS + 1000;
    EXPECT_TRUE(EventuallyWith([&] { return notifier->GetQueueLength() == 0; }, watch, deadlineMs))
        << notifier->GetQueueLength() << " notices still wait";
    const double drainSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - stormEnd).count();
    Engine()->StopAlarmProc();
    notifier->Stop();
    const size_t left = notifier->GetQueueLength();
    std::printf("queue %zu after the storm (longest %zu, %llu dropped), drained in %.1f s\n", afterStorm, longest,
                static_cast<unsigned long long>(notifier->GetDroppedCount() - droppedBefore), drainSeconds);

    // Every notice is told apart by its rule, its alarm's value and its on. The record and e-mail
    // notices the observers heard are those published, in the same order, less the drops of the
    // full queue; they are never merged. A camera's preview notices are its published ones in
    // their order, less those merged away (a waiting open shows the newest open of the camera's
    // rules) and dropped.
    auto key = [](const Notice& n) { return Key(n) + " v" + std::to_string(n.state.value); };
    auto preview = [](const Notice& n) { return n.action == VEYRA_DEFINE::TRIGGER_PREVIEW; };
    const std::vector<Notice> published = factory->Published();
    const std::vector<Notice> heard = recorder.Take();
    auto inOrder = [&](const std::function<bool(const Notice&)>& take) {
        size_t at = 0, count = 0;
        for (const Notice& n : heard) {
            if (!take(n))
                continue;
            const std::string k = key(n);
            while (at < published.size() && (!take(published[at]) || key(published[at]) != k))
                ++at;
            if (at == published.size()) {
                ADD_FAILURE() << "heard out of order or never published: " << k;
                return count;
            }
            ++at;
            ++count;
        }
        return count;
    };
    const size_t othersHeard = inOrder([&](const Notice& n) { return !preview(n); });
    size_t previewsHeard = 0;
    for (unsigned i = 0; i < kCameras; ++i)
        previewsHeard += inOrder([&](const Notice& n) { return preview(n) && n.target == channel[i]; });
    const size_t others = size_t(std::count_if(published.begin(), published.end(), [&](const Notice& n) { return !preview(n); }));
    const size_t previews = published.size() - others;
    const uint64_t dropped = notifier->GetDroppedCount() - droppedBefore;
    EXPECT_GT(othersHeard, 0u);
    EXPECT_LE(others - othersHeard, dropped);
    // What neither reached the observers nor was dropped nor still waits was merged.
    const uint64_t previewDrops = dropped - (others - othersHeard);
    EXPECT_GT(previews - previewsHeard, previewDrops + left) << "no preview notice merged";
    // Every camera's last preview word is an open.
    std::map<unsigned int, int> last;
    for (const Notice& n : heard)
        if (n.action == VEYRA_DEFINE::TRIGGER_PREVIEW)
            last[n.target] = n.on;
    EXPECT_EQ(last.size(), size_t(kCameras));
    for (const auto& camera : last)
        EXPECT_EQ(camera.second, 1) << camera.first;
}
