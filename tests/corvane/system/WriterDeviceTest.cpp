// The writer's online, offline and alarm records from a simulated device, through the real
// network libraries and the real log library.
#include "corvane/config/ConfigItemBase.h"
#include "corvane/shell/ShellMain.h"
#include "corvane/config/AppLogCtrl.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "platform/brasko/Brasko.h"
#include "platform/quenby/Quenby.h"
#include "quillet/Quillet.h"
#include "tandrel/Tandrel.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimCommands.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <list>
#include <thread>
#include <vector>

namespace {

constexpr unsigned int kDevice = 700;
constexpr unsigned int kFirstChannel = 701;  // channels 701..704, numbers 0..3
constexpr unsigned int kFirstSensor = 711;   // inputs 711..714, numbers 0..3

// Describes one device with four channels and four sensor inputs and hands it to the node library
// in a single pack. The names and IDs have to agree with the simulated device that the test
// starts.
void addDevice(unsigned short port)
{
    CONFIGPACK_STRUCT::_ncfg_device_info d;
    // Zeroing first means that copying at most size minus one characters leaves each string
    // terminated.
    std::memset(&d, 0, sizeof d);
    d.nodeID = kDevice;
    d.nodeType = 0x102;
    std::strncpy(d.name, "dev", sizeof d.name - 1);
    std::strncpy(d.address, "127.0.0.1", sizeof d.address - 1);
    d.port = port;
    // Has to equal the number of channel records built in the loop below.
    d.channelCount = 4;
    // The same account must be listed in the simulated device's configuration, or the login would
    // not match.
    std::strncpy(d.userName, "admin", sizeof d.userName - 1);
    std::strncpy(d.password, "secret", sizeof d.password - 1);
    std::vector<CONFIGPACK_STRUCT::_ncfg_device_info> devices{d};
    std::vector<CONFIGPACK_STRUCT::_ncfg_device_ch_info> channels;
    std::vector<CONFIGPACK_STRUCT::_ncfg_device_sensor_info> sensors;
    for (unsigned int n = 0; n < 4; ++n) {
        CONFIGPACK_STRUCT::_ncfg_device_ch_info c;
        std::memset(&c, 0, sizeof c);
        c.deviceID = kDevice;
        c.channelNumber = n;
        // Node IDs follow the channel numbers, so number 2 becomes node 703; the sensor with that
        // number becomes 713.
        c.nodeID = kFirstChannel + n;
        c.streamCount = 2;
        channels.push_back(c);
        CONFIGPACK_STRUCT::_ncfg_device_sensor_info s;
        std::memset(&s, 0, sizeof s);
        s.deviceID = kDevice;
        s.sensorNumber = n;
        s.nodeID = kFirstSensor + n;
        sensors.push_back(s);
    }
    CConfigPack pack;
    const unsigned int none = 0;
    pack.AddListItemInfo(devices, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, none);
    pack.AddListItemInfo(channels, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, none);
    pack.AddListItemInfo(sensors, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_SENSOR_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD,
                         none);
    TANDREL_UpdateNodeInfo(&pack);
}

// Whether the log holds a record of that code on that node; waits a bounded time for it.
bool logged(unsigned int code, unsigned int node, unsigned int nodeType)
{
    // Up to 500 tries with a 20 ms pause after each, so about ten seconds plus the time spent in
    // flushes and queries. A record that is already there returns at once.
    for (int waited = 0; waited < 10000; waited += 20) {
        LOG_Flush();
        std::list<OSSIC_LOG_DEF::_alarm_log_info> rows;
        // The query takes the code with its low four bits cleared, for instance 0x40000 for
        // 0x40001, so the rows can include neighbouring codes. The loop below then picks the exact
        // code, node and node type.
        LOG_QueryRecord(code & ~0xFu, 0, 0xFFFFFFFFu, 0, rows);
        for (const auto& r : rows)
            if (r.code == code && r.nodeID == node && r.nodeType == nodeType)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(WriterDeviceTest, OnlineOfflineAndAlarmsOfARealDeviceReachTheLog)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CConfigPaths::SetProgramFolder(folder.path());
    devsim::DeviceConfig config;
    config.channels = 4;
    config.sensors = 4;
    config.accounts = {{"admin", "secret"}};
    devsim::Device device(config);
    // Has to run before addDevice, which needs the port the simulator listens on.
    ASSERT_TRUE(device.Start());

    CAppLogCtrl* writer = CAppLogCtrl::Instance();
    ASSERT_TRUE(writer->Initial());
    TANDREL_Initial(0x1201);
    BRASKO_SetCurrentAppNodeID(1);
    QUILLET_Initial(0x1201, 0);
    // The writer is readied and the device registered before the network library starts, so the
    // first connection falls after both.
    writer->Ready();
    addDevice(device.Port());
    ASSERT_TRUE(QUILLET_Start());

    // Also serves as the wait for the connection; the alarms below need a connected device to
    // travel over.
    EXPECT_TRUE(logged(0x40001, kDevice, 0x102));
    struct Alarm {
        unsigned char kind;
        // The node and type expected in the log record: channel alarms carry 0x81, sensor alarms
        // 0x302.
        unsigned int node, code, type;
    } alarms[] = {
        {1, kFirstChannel + 2, 0x40, 0x81},
        {2, kFirstSensor + 1, 0x80, 0x302},
        {3, kFirstChannel + 3, 0x100, 0x81},
    };
    for (const Alarm& a : alarms) {
        // The device sends a zero-based number, not a node ID. Kind 2 counts from the first
        // sensor, so node 712 is sent as 1; the other kinds count from the first channel, so node
        // 703 is sent as 2.
        const unsigned char index = static_cast<unsigned char>(
            a.kind == 2 ? a.node - kFirstSensor : a.node - kFirstChannel);
        devsim::SendAlarm(device, 55, a.kind, index, 1);
        EXPECT_TRUE(logged(a.code, a.node, a.type)) << "kind " << int(a.kind);
    }
    device.Drop();
    EXPECT_TRUE(logged(0x40002, kDevice, 0x102));

    // Channels are announced too, with their own type, and give no online record.
    std::list<OSSIC_LOG_DEF::_alarm_log_info> online;
    // Asks for the whole connection group, which by now holds online and offline rows; the device
    // must be the sole node among them.
    LOG_QueryRecord(0x40000, 0, 0xFFFFFFFFu, 0, online);
    for (const auto& r : online)
        EXPECT_EQ(r.nodeID, kDevice);

    // The writer is taken out of service before the network stops, so the shutdown falls outside
    // its active time. It still needs Quit before Release, and the pointer must not be used after
    // that.
    writer->UnReady();
    QUILLET_Stop();
    QUILLET_Quit();
    TANDREL_ClearNodeInfo();
    writer->Quit();
    CAppLogCtrl::Release();
    device.Stop();
    CConfigPaths::SetProgramFolder(QString());
}

} // namespace

// The run_log handler also puts critical messages into the abnormal log, once each.
TEST(WriterAbnormalTest, CriticalMessagesReachTheAbnormalLog)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray sys = (folder.path() + QStringLiteral("/SystemLog.dat")).toUtf8();
    const QByteArray abn = (folder.path() + QStringLiteral("/AbnormalLog.dat")).toUtf8();
    // The log library is opened directly here, without the writer, because logOutput is the part
    // under test.
    ASSERT_TRUE(LOG_Initial(sys.constData(), abn.constData(), 0x1201));
    const QMessageLogContext context("corvane/shell/SomeVeryLongFileNameForTheTest.cpp", 321,
                                     "void SomeClass::SomeFunction()", "default");
    // Sent first so that the single row expected below shows that a warning is left out.
    logOutput(QtWarningMsg, context, QStringLiteral("only a warning"));
    logOutput(QtCriticalMsg, context, QStringLiteral("database gone \xE2\x80\x94 stop"));
    LOG_Flush();
    std::list<OSSIC_LOG_DEF::_abnormal_log_info> rows;
    ASSERT_TRUE(LOG_QueryRecord(0, 0xFFFFFFFFu, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_STREQ(rows.front().source, "Korvel");
    EXPECT_EQ(rows.front().number, 321u);
    // The location is cut to 39 characters. The path alone has 48, so the row ends in "ForTh" and
    // the function name drops out entirely.
    EXPECT_EQ(std::string(rows.front().location),
              std::string("corvane/shell/SomeVeryLongFileNameForTheTest.cpp:void").substr(0, 39));
    // The text holds characters outside ASCII, so this also checks that the description is stored
    // as UTF-8 and comes back unchanged.
    EXPECT_EQ(QString::fromUtf8(rows.front().description), QStringLiteral("database gone \xE2\x80\x94 stop"));
    LOG_Quit();
}
