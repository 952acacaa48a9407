// The status bar's manual alarm-output pulse against a simulated device on loopback.
#include <gtest/gtest.h>

#include "BoxCloser.h"
#include "FakeViewManager.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/shell/FrameStatusBar.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/shell/ProgramFolder.h"
#include "corvane/system/MonitorSpotAlarmOutWnd.h"
#include "corvane/system/SystemManualTriggerCmdDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"
#include "platform/brasko/Brasko.h"
#include "quillet/Quillet.h"
#include "tandrel/Tandrel.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimCommands.h"

#include <QTemporaryDir>
#include <QTextEdit>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

// kDevice is served by the simulated device, and kOffline points at a port that refuses
// connections. addDevice numbers the channels straight after their device (901 to 904 and 951 to
// 954), so device IDs must lie at least five apart.
constexpr unsigned int kDevice = 900;
constexpr unsigned int kOffline = 950;
// Only frames with one of these two commands count as switches in these tests; the other traffic a
// login causes is ignored.
constexpr uint32_t kOn = 0xD01;
constexpr uint32_t kOff = 0xD02;

using Switch = std::pair<uint32_t, uint32_t>; // command, output index

// The user name and password must match the account given to devsim in SetUp, or the login that
// SetUp waits for does not happen.
void addDevice(unsigned int id, unsigned short port)
{
    CONFIGPACK_STRUCT::_ncfg_device_info r;
    // Zeroing the record first means that each strncpy, limited to one byte less than its field,
    // leaves a terminated string.
    std::memset(&r, 0, sizeof r);
    r.nodeID = id;
    std::strncpy(r.name, "dev", sizeof r.name - 1);
    std::strncpy(r.address, "127.0.0.1", sizeof r.address - 1);
    r.port = port;
    r.channelCount = 4;
    r.alarmOutCount = 4;
    std::strncpy(r.userName, "admin", sizeof r.userName - 1);
    std::strncpy(r.password, "secret", sizeof r.password - 1);
    r.nodeType = 0x102;
    // A device logs in once all its channels are in the tree.
    std::vector<CONFIGPACK_STRUCT::_ncfg_device_ch_info> channels;
    for (unsigned int n = 0; n < r.channelCount; ++n) {
        CONFIGPACK_STRUCT::_ncfg_device_ch_info c;
        std::memset(&c, 0, sizeof c);
        c.deviceID = id;
        c.channelNumber = n;
        // For device 900, channels 0 to 3 get the node IDs 901 to 904.
        c.nodeID = id + 1 + n;
        std::strncpy(c.name, "ch", sizeof c.name - 1);
        c.streamCount = 2;
        channels.push_back(c);
    }
    CConfigPack pack;
    std::vector<CONFIGPACK_STRUCT::_ncfg_device_info> recs{r};
    pack.AddListItemInfo(recs, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, 0u);
    pack.AddListItemInfo(channels, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, 0u);
    TANDREL_UpdateNodeInfo(&pack);
}

// A loopback port that is bound but not listening, so every connect to it is refused.
unsigned short refusingPort(int& fd)
{
    // The socket is handed out through fd and must stay open while the port is in use, because
    // closing it would let another process take the port. TearDown closes it.
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    // sin_port is still 0 at the bind, so the system picks a free port, and getsockname is what
    // tells which one.
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    return ntohs(sa.sin_port);
}

// Stores one manual trigger record as a local configuration change. The window observes the
// manager since SetUp, so the status bar has the new setting when this returns, and the tests
// check the button without waiting.
void setManualOut(unsigned int device, int index, int enable)
{
    _tagAlarm_Manual_Trigger_Param r;
    std::memset(&r, 0, sizeof r);
    r.deviceID = device;
    r.alarmOutIndex = index;
    r.alarmEnable = enable;
    std::strncpy(r.alarmName, "Siren", sizeof r.alarmName - 1);
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = CONFIGPACK_DATA_ITEM_ID::ITEM_MANUAL_TRIGGER_ALARM_SET;
    head.recordCount = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_MODIFY;
    head.recordSize = sizeof r;
    // The block holds a single record, so its data length equals the record size.
    head.dataLength = sizeof r;
    CConfigPack pack;
    pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&r), static_cast<int>(sizeof r));
    CLocalConfigManager::Instance()->Update(&pack);
}

// Reads the output index from a payload, lowest byte first: 02 00 00 00 gives 2. A payload under
// four bytes gives 0xFFFFFFFF, which equals no index expected here, so a truncated command fails
// the comparison.
uint32_t le32(const std::vector<uint8_t>& p)
{
    return p.size() < 4 ? 0xFFFFFFFFu : uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Flattens the frames of all connections into one list, in the order of the records. Comparing the
// whole list therefore checks the order and the number of switches as well as their content.
std::vector<Switch> switches(const std::vector<devsim::ConnectionRecord>& records)
{
    std::vector<Switch> out;
    for (const auto& c : records)
        for (const auto& f : c.frames)
            if (f.command == kOn || f.command == kOff)
                out.emplace_back(f.command, le32(f.payload));
    return out;
}

// Each test gets a shown main window, a running devsim device that is already logged in, and an
// offline device. Settings enter through setManualOut, clicks go to the status bar, and the result
// is read back from what devsim recorded.
class ShellManualPulse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        // The folders are set before the window is built, so that it finds its settings in the
        // temporary folder and its data in the source tree.
        CConfigPaths::SetProgramFolder(m_config.path());
        ProgramFolder::setPath(QStringLiteral(KORVEL_SOURCE_DIR "/data"));
        fakeViews().reset();
        window.reset(new MainWindow);
        window->show();
        bar = window->statusBarWidget();

        devsim::DeviceConfig config;
        config.channels = 4;
        config.alarmOuts = 4;
        config.accounts = {{"admin", "secret"}};
        device.reset(new devsim::Device(config));
        // The device has to be started before its port is passed to addDevice below.
        ASSERT_TRUE(device->Start());

        TANDREL_Initial(0x1201);
        BRASKO_SetCurrentAppNodeID(1);
        QUILLET_Initial(0x1201, 0);
        addDevice(kDevice, device->Port());
        addDevice(kOffline, refusingPort(m_refusing));
        ASSERT_TRUE(QUILLET_Start());
        // Without this wait, a click could come before the login and be treated as a click for an
        // offline device.
        ASSERT_TRUE(connected(kDevice)) << device->Records().size() << " connections, logged in "
                                        << device->LoggedInConnections();

        CLocalConfigManager::Instance()->Initial(&m_items);
        CLocalConfigManager::Instance()->AddObserver(window.get());
    }
    void TearDown() override
    {
        // The test that destroys the window leaves this pointer empty, and bar must not be used
        // then.
        if (window) {
            // A pulse still running is ended while the network library is up.
            bar->StopManualPulse();
            QUILLET_Stop();
            window.reset();
        }
        // The zero timer ends the event loop as soon as it has started, which gives events already
        // queued a chance to run before the rest is taken down.
        QTimer::singleShot(0, qApp, []() { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        AlertMessageBox::forceDestroy();
        device->Stop();
        ::close(m_refusing);
        // These settings belong to the process, not to the fixture, so they are put back for the
        // next test.
        BRASKO_SetCommandTimeout(15000);
        fakeViews().reset();
        ProgramFolder::setPath(QString());
        CConfigPaths::SetProgramFolder(QString());
        LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    }
    // Polls every 10 ms, 1000 times at most, so it gives up after about 10 seconds. It sleeps
    // without running the Qt event loop, so the login has to proceed on another thread.
    static bool connected(unsigned int id)
    {
        for (int waited = 0; waited < 10000; waited += 10) {
            if (BRASKO_HasNetNode(id))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The switches devsim has received, once it has received `count` of them.
    std::vector<Switch> received(size_t count)
    {
        // The result of the wait is not checked: if it runs out, the list returned is too short
        // and the caller's comparison fails.
        device->WaitFor([count](const std::vector<devsim::ConnectionRecord>& r) { return switches(r).size() >= count; },
                        5000);
        return switches(device->Records());
    }

    QTemporaryDir m_config;
    CCfgItemFactory_MC m_items;
    int m_refusing = -1;
    std::unique_ptr<MainWindow> window;
    // Taken from window, and valid only as long as window is.
    CFrameStatusBar* bar = nullptr;
    std::unique_ptr<devsim::Device> device;
};

TEST_F(ShellManualPulse, ButtonFollowsTheSetting)
{
    // The button shows only with an output index of 0 or more and the setting enabled. The first
    // row shows it, so the second row also proves that it is hidden again.
    struct Row
    {
        int index;
        int enable;
        bool shown;
    } rows[] = {{2, 1, true}, {-1, 1, false}, {2, 0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "index " << row.index << " enable " << row.enable);
        setManualOut(kDevice, row.index, row.enable);
        EXPECT_EQ(!bar->manualAlarmButton()->isHidden(), row.shown);
        if (row.shown) {
            EXPECT_EQ(bar->manualAlarmButton()->toolTip(), QStringLiteral("Siren"));
        }
    }
    // A negative index switches nothing even when clicked.
    setManualOut(kDevice, -1, 1);
    // The slot is called directly because the button is hidden at this point.
    bar->slManualTrigger();
    EXPECT_FALSE(bar->IsPulseRunning());
    EXPECT_TRUE(switches(device->Records()).empty());
}

TEST_F(ShellManualPulse, ClickSwitchesOnThenOffAtTheTimer)
{
    setManualOut(kDevice, 2, 1);
    ASSERT_FALSE(bar->manualAlarmButton()->isHidden());
    bar->manualAlarmButton()->click();
    // Waiting for the command here means that the device has it before its output state is
    // checked.
    EXPECT_EQ(received(1), (std::vector<Switch>{{kOn, 2}}));
    EXPECT_TRUE(device->Requests().AlarmOut(2));
    EXPECT_TRUE(bar->IsPulseRunning());
    EXPECT_TRUE(bar->pulseTimer()->isActive());
    EXPECT_EQ(bar->pulseTimer()->interval(), 3000);
    // The pulse timer's tick.
    bar->slManualTriggerTimeout();
    // The slot was called by hand, so the test does not have to wait out the 3000 ms.
    EXPECT_EQ(received(2), (std::vector<Switch>{{kOn, 2}, {kOff, 2}}));
    EXPECT_FALSE(device->Requests().AlarmOut(2));
    EXPECT_FALSE(bar->IsPulseRunning());
    EXPECT_FALSE(bar->pulseTimer()->isActive());
    // A late tick switches nothing more.
    bar->slManualTriggerTimeout();
    EXPECT_EQ(switches(device->Records()).size(), 2u);
}

TEST_F(ShellManualPulse, SecondClickEndsTheFirstPulseAndStartsAgain)
{
    setManualOut(kDevice, 2, 1);
    bar->manualAlarmButton()->click();
    ASSERT_EQ(received(1).size(), 1u);
    // One second later the first pulse has 2000 ms left.
    bar->pulseTimer()->start(2000);
    bar->manualAlarmButton()->click();
    // The off between the two ons shows that the first pulse was ended and not merely extended.
    EXPECT_EQ(received(3), (std::vector<Switch>{{kOn, 2}, {kOff, 2}, {kOn, 2}}));
    EXPECT_TRUE(bar->pulseTimer()->isActive());
    EXPECT_EQ(bar->pulseTimer()->interval(), 3000);
    EXPECT_TRUE(device->Requests().AlarmOut(2));
    bar->slManualTriggerTimeout();
    EXPECT_EQ(received(4), (std::vector<Switch>{{kOn, 2}, {kOff, 2}, {kOn, 2}, {kOff, 2}}));
    EXPECT_FALSE(device->Requests().AlarmOut(2));
}

TEST_F(ShellManualPulse, OfflineDeviceShowsTheErrorAndRecordsNoPulse)
{
    setManualOut(kOffline, 2, 1);
    // The button depends on the setting alone, so it shows although the device is not connected.
    ASSERT_FALSE(bar->manualAlarmButton()->isHidden());
    bar->manualAlarmButton()->click();
    ASSERT_NE(AlertMessageBox::instance(), nullptr);
    const QString offline = LANGUAGE_SRC_GetResourceString("IDCS_NODE_NOT_ONLINE");
    // Every text contains the empty string, so a missing resource would let the check below pass.
    ASSERT_FALSE(offline.isEmpty());
    EXPECT_TRUE(AlertMessageBox::instance()->textArea()->toPlainText().contains(offline))
        << AlertMessageBox::instance()->textArea()->toPlainText().toStdString();
    EXPECT_FALSE(bar->IsPulseRunning());
    EXPECT_FALSE(bar->pulseTimer()->isActive());
    EXPECT_TRUE(switches(device->Records()).empty());
}

TEST_F(ShellManualPulse, ClosingDuringAPulseSwitchesTheOutputOff)
{
    setManualOut(kDevice, 2, 1);
    bar->manualAlarmButton()->click();
    ASSERT_EQ(received(1).size(), 1u);
    // The closer has to exist before close(), which does not return until the exit question is
    // answered.
    BoxCloser closer({1}); // Yes to the exit question
    window->close();
    ASSERT_EQ(closer.texts.size(), 1u);
    EXPECT_EQ(received(2), (std::vector<Switch>{{kOn, 2}, {kOff, 2}}));
    EXPECT_FALSE(device->Requests().AlarmOut(2));
    EXPECT_FALSE(bar->IsPulseRunning());
}

TEST_F(ShellManualPulse, DestroyingTheWindowDuringAPulseSwitchesTheOutputOff)
{
    setManualOut(kDevice, 2, 1);
    bar->manualAlarmButton()->click();
    ASSERT_EQ(received(1).size(), 1u);
    // No exit question is asked on this path, so the off command has to come from the destruction
    // itself.
    window.reset();
    EXPECT_EQ(received(2), (std::vector<Switch>{{kOn, 2}, {kOff, 2}}));
    EXPECT_FALSE(device->Requests().AlarmOut(2));
}

} // namespace

// End to end: the manual alarm page stores device and output; the status bar's button follows
// with the stored name, and its click switches that output of the device.
TEST_F(ShellManualPulse, ThePageSettingDrivesTheButtonAndTheDevice)
{
    // Starts from a hidden button, so that its later appearance can only come from the page.
    setManualOut(0, -1, 0);
    ASSERT_TRUE(bar->manualAlarmButton()->isHidden());
    SystemManualTriggerCmdDlg page;
    QShowEvent shown;
    // Delivers the show event straight to the page, which runs its show handling without putting
    // it on the screen.
    QApplication::sendEvent(&page, &shown);
    const int index = page.deviceBox()->findData(kDevice);
    ASSERT_GE(index, 0);
    page.deviceBox()->setCurrentIndex(index);
    page.enableBox()->setChecked(true);
    // The spaces around the name are there to be trimmed: the tooltip below is expected without
    // them.
    page.nameEdit()->setText(QStringLiteral(" Gate siren "));
    ASSERT_EQ(page.outputsPanel()->items().size(), 4u);
    // The panel has one item for each of the four alarm outputs set in addDevice, and item 2 is
    // expected to switch output index 2.
    page.outputsPanel()->items()[2]->click();
    {
        // Catches a box that OK might show; an empty list means that the input was accepted
        // without a message.
        BoxCloser boxes;
        page.slot_Enter();
        EXPECT_TRUE(boxes.texts.empty());
    }
    ASSERT_FALSE(bar->manualAlarmButton()->isHidden());
    EXPECT_EQ(bar->manualAlarmButton()->toolTip(), QStringLiteral("Gate siren"));
    bar->manualAlarmButton()->click();
    EXPECT_EQ(received(1), (std::vector<Switch>{{kOn, 2}}));
    EXPECT_TRUE(device->Requests().AlarmOut(2));
}
