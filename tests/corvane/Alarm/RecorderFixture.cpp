/*
 * Runs a simulated recorder against the real database manager and libquillet. Apply hands a pack
 * to the manager and blocks until Saver, told from the database thread, has seen that pack's
 * context. StartRecorder builds on this: the device pack must be applied before the iterators can
 * find its channels and sensors. On the way down libquillet is stopped, then ended, and the
 * database goes last.
 */
#include "tests/corvane/Alarm/RecorderFixture.h"

#include "platform/carrow/Carrow.h"
#include "quillet/Quillet.h"
#include "tandrel/NodeIterator.h"

namespace alarm_test {

void Saver::Update(void* context, CSyncObservable<void*>*)
{
    std::lock_guard<std::mutex> lock(mutex);
    contexts.insert(context);
    told.notify_all();
}

bool Saver::WaitFor(void* context)
{
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate also covers a telling that came before the wait began. After 20 seconds the
    // answer is false and the caller's assertion fails.
    if (!told.wait_for(lock, std::chrono::seconds(20), [&] { return contexts.count(context) > 0; }))
        return false;
    // Taken: the next pack handed over with the same address (a caller's stack) waits for its own.
    contexts.erase(context);
    return true;
}

void RecorderTest::SetUp()
{
    DbMgrTest::SetUp();
    ASSERT_TRUE(m_manager->CreateDefaultInfo("super", "super-secret"));
    m_manager->ChangePackObservable()->AddObserver(&m_forwarder);
    m_manager->SaveResultObservable()->AddObserver(&m_saver);
    ASSERT_TRUE(m_manager->Start());
    BRASKO_SetCurrentAppNodeID(1);
    QUILLET_Initial(0x1201, 0);
    BRASKO_AddAlarmStateObserver(&m_counter);
}

void RecorderTest::StopRecorder()
{
    QUILLET_Stop();
}

void RecorderTest::QuitRecorder()
{
    // The counter is a fixture member, so it is detached before it can be destroyed.
    BRASKO_DelAlarmStateObserver(&m_counter);
    QUILLET_Quit();
    dev.reset();
}

void RecorderTest::TearDown()
{
    StopRecorder();
    QuitRecorder();
    DbMgrTest::TearDown();
}

void RecorderTest::Apply(CConfigPack& pack)
{
    // Only the address matters: it identifies this pack, and the variable lives until the wait
    // ends.
    int context = 0;
    m_manager->UpdateCfgData(&pack, &context);
    ASSERT_TRUE(m_saver.WaitFor(&context));
}

void RecorderTest::StartRecorder(unsigned channels, unsigned sensors)
{
    devsim::DeviceConfig config;
    config.channels = channels;
    config.sensors = sensors;
    config.accounts = {{"admin", "secret"}};
    dev.reset(new devsim::Device(config));
    ASSERT_TRUE(dev->Start());
    CConfigPack pack;
    device = CARROW_CreateDev(pack, 0, 0x102, "DVR-1", "127.0.0.1", dev->Port(), "admin", "secret", 2,
                              int(channels), int(sensors), 1, 0, nullptr, 0, 0);
    ASSERT_NE(device, 0u);
    Apply(pack);
    channel.clear();
    sensor.clear();
    for (CDevCHIterator it(device); CLocalNode* n = it.GetNext();)
        channel[n->GetChannelNum()] = n->GetNodeID();
    // The input number is the low 16 bits; the bits above are masked off so that the map's keys
    // start at 0.
    for (CDevSensorIterator it(device); CLocalNode* n = it.GetNext();)
        sensor[n->GetSensorInNum() & 0xFFFF] = n->GetNodeID();
    ASSERT_EQ(channel.size(), channels);
    ASSERT_EQ(sensor.size(), sensors);
    if (sensors) {
        CConfigPack names;
        ASSERT_TRUE(CARROW_ModifySensorName(names, sensor[0], "Door"));
        Apply(names);
    }
    ASSERT_TRUE(QUILLET_Start());
    ASSERT_TRUE(Eventually([&] { return BRASKO_HasNetNode(device) && dev->LoggedInConnections() == 1; }));
}

} // namespace alarm_test
