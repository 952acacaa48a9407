// The engine's threads at once: states from two threads, rule packs on a database thread, the
// real timer and notifier threads, and observers coming and going on the test's thread.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <thread>

#include "corvane/Alarm/AlarmManager.h"
#include "layer3_abstract/RightTypeDef.h"
#include "platform/brasko/Brasko.h"
#include "platform/ospry/Ospry.h"
#include "tests/corvane/Alarm/AlarmTestSupport.h"
#include "tests/platform/carrow/observers/PackBuilder.h"

using namespace alarm_test;

namespace {

void ApplyRule(uint16_t op, const CTriggerNode& rule)
{
    CConfigPack pack;
    TEST_PACK::AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_ALARM_TRIGGER_INFO, op,
                        std::vector<CONFIGPACK_STRUCT::_alarm_trigger_info>{rule.GetAlarmTriggerInfo()});
    HALVARD_UpdateInfo(&pack);
}

} // namespace

TEST(AlarmStress, StatesRulesPassesAndObserversAtOnce)
{
    HALVARD_Initial(0x1201);
    OSPRY_Initial(0x1201);
    std::map<uint32_t, uint64_t> rights;
    for (uint32_t n = 1; n <= 16; ++n)
        rights[0x3000 + n] = RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE;
    SetUser(100, false, rights);
    LoginAs(100);
    auto* factory = new CAlarmServerFactory(new FakeSoundBackend, QString(KORVEL_SOURCE_DIR "/data/alarm_audio.wav"));
    CAlarmManager* manager = CAlarmManager::Instance();
    manager->Initial(factory);
    // Video loss ignores schedules, so every on counts.
    for (uint32_t n = 1; n <= 16; ++n) {
        ApplyRule(TEST_PACK::ADD, Rule(0x3000 + n, 3, 2, 0x3000 + n, 0, n));
        ApplyRule(TEST_PACK::ADD, Rule(0x3000 + n, 3, 5, 0x3000 + n, 0, 100 + n));
    }
    manager->Ready();
    ASSERT_TRUE(manager->StartupAlarmProc());
    ASSERT_TRUE(CAppNetTriggerCtrl::Instance()->Start());

    std::atomic<int> running{3};
    auto states = [&](uint32_t salt) {
        for (uint32_t i = 0; i < 200000; ++i)
            manager->UpdateState(0, i ^ salt, ALARM_INDEX(0x3001 + i % 16, 3), (i / 16) % 2 == 0 ? 1 : 0);
        --running;
    };
    std::thread network(states, 0);
    std::thread second(states, 0x5555);
    std::thread database([&] {
        for (uint32_t round = 0; round < 300; ++round) {
            const uint32_t n = 1 + round % 16;
            ApplyRule(TEST_PACK::DEL, Rule(0x3000 + n, 3, 2, 0x3000 + n, 0, n));
            ApplyRule(TEST_PACK::ADD, Rule(0x3000 + n, 3, 2, 0x3000 + n, 0, n));
            BRASKO_SetAlarmState(0x3000, round, 0x3000 + n, 3, round % 2 == 0 ? 1 : 0);
        }
        --running;
    });
    // Observers come and go on this thread while the notifier delivers.
    for (int i = 0; i < 20 || running.load() > 0; ++i) {
        NoticeRecorder recorder;
        CAppNetTriggerCtrl::Instance()->AddObserver(&recorder);
        for (int k = 0; k < 20; ++k)
            manager->TimeElapseProc(500);
        CAppNetTriggerCtrl::Instance()->DeleteObserver(&recorder);
        QCoreApplication::processEvents();
    }
    network.join();
    second.join();
    database.join();

    CAppNetTriggerCtrl::Instance()->Stop();
    manager->StopAlarmProc();
    EXPECT_LE(manager->GetLongestQueue(), size_t(CAlarm::MAX_QUEUED_STATES));
    EXPECT_LE(CAppNetTriggerCtrl::Instance()->GetLongestQueue(), size_t(CAppNetTriggerCtrl::MAX_QUEUED_NOTICES));
    EXPECT_EQ(manager->GetAlarmCount(), 32u);
    manager->UnReady();
    CAlarmManager::Release();
    delete factory;
    CAppNetTriggerCtrl::Instance()->RemoveAll();
    HALVARD_Quit();
    OSPRY_Quit();
    LoginAs(0);
}
