// The device page on a node tree and a user library filled through packs.
#include <gtest/gtest.h>

#include "NodeTreeFixture.h"
#include "OpenLog.h"
#include "corvane/devices/DeviceChangeDlg.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/LinkBoard.h"
#include "corvane/views/TaskPanel.h"
#include "platform/ospry/Ospry.h"
#include "tests/corvane/shell/BoxCloser.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Adds one record to the pack as a block of its own, so records of different kinds can travel in
// the same pack. The record is copied as raw bytes, so T must be a plain struct.
template <class T>
void AddRecord(CConfigPack& pack, unsigned int item, const T& record)
{
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = item;
    head.recordCount = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
    head.recordSize = sizeof record;
    head.dataLength = sizeof record;
    pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&record), int(sizeof record));
}

// Keeps the order of the links, so comparing the result checks order as well as presence.
// GoogleTest prints std::string readably when a comparison fails.
std::vector<std::string> Commands(const QList<LinkButton*>& links)
{
    std::vector<std::string> out;
    for (LinkButton* link : links)
        out.push_back(link->CMDID().toStdString());
    return out;
}


// The devices differ in what the page has to leave out: Front has everything, Quiet has no user
// name and lacks functions, and Van has a number in place of address and port.
class DevicePage : public ::testing::Test
{
protected:
    // Runs once for the tests of this class. The node tree is filled first, because the right
    // record below refers to device 1.
    static void SetUpTestSuite()
    {
        TANDREL_Initial(0x1201);
        nodetree::AddDevice({1, 0x102, "Front", "127.0.10.2", 6036, "admin", {11}});
        nodetree::AddDevice({2, 0x102, "Quiet", "127.0.10.3", 6036, "", {21}});
        nodetree::AddDevice({3, 0x102, "Van", "17", 0, "", {}});
        // Device 2 lacks log, disk, alarm inputs and outputs, exceptions, users and DDNS.
        auto info = nodetree::Zeroed<CONFIGPACK_STRUCT::_ncfg_ch_stream_info>();
        info.nodeID = 2;
        // Seven entries between the tags, which take seven of the eleven configuration links away
        // from device 2.
        std::strcpy(info.streamInfo, "<nofunc>l:d:s:o:e:u:n:</nofunc>");
        nodetree::Apply(std::vector<CONFIGPACK_STRUCT::_ncfg_ch_stream_info>{info},
                        CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO, CONFIGPACK_STRUCT::OPERATOR_MODIFY);
        OSPRY_Initial(0x1201);
        CConfigPack pack;
        CONFIGPACK_STRUCT::_user_info user;
        std::memset(&user, 0, sizeof user);
        std::strcpy(user.name, "viewer");
        user.userID = 7;
        user.userLevel = 2;
        AddRecord(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, user);
        CONFIGPACK_STRUCT::_node_access_rights right{};
        right.userID = 7;
        right.nodeID = 1;
        // The single right of user 7, on device 1 alone. The tests below use it to open the log
        // there and to be refused the basic configuration.
        right.rightMask = 0x80;
        AddRecord(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, right);
        // The account and its right arrive together in one pack.
        OSPRY_UpdateNodeInfo(&pack);
    }
    static void TearDownTestSuite()
    {
        OSPRY_Quit();
        TANDREL_Quit();
    }
    // The tests register recorders that are local variables and are gone by now. Dropping the
    // manager keeps its pointers to them from reaching the next test.
    void TearDown() override { CFunPageShortcutManager::Release(); }
};

TEST_F(DevicePage, DescriptionAndLinksFollowTheDevice)
{
    struct Case {
        unsigned int device;
        QString description;
        std::vector<std::string> fields;
        std::vector<std::string> configs;
    };
    // The full set in display order; a device without restrictions must show exactly these.
    const std::vector<std::string> allConfigs{
        "CMDID_DEVICE_BASIC_CONFIG",      "CMDID_DEVICE_TIME_CONFIG",       "CMDID_DEVICE_LOOKUP_LOG",
        "CMDID_DEVICE_DISK_MANAGE",       "CMDID_DEVICE_NETWORK_CONFIG",    "CMDID_DEVICE_ALARM_IN_CONFIG",
        "CMDID_DEVICE_ALARM_OUT_CONFIG",  "CMDID_DEVICE_OTHER_ALARM_CONFIG", "CMDID_DEVICE_USERS_MANAGE",
        "CMDID_DEVICE_EMAIL_CONFIG",      "CMDID_DEVICE_DDNS_CONFIG"};
    const std::vector<std::string> addressFields{"CMDID_CHANGE_DEVICE_NAME", "CMDID_CHANGE_DEVICE_ADDRESS",
                                                 "CMDID_CHANGE_DEVICE_PORT", "CMDID_CHANGE_DEVICE_USERNAME",
                                                 "CMDID_CHANGE_DEVICE_PASS", "CMDID_CHANGE_DEVICE_STREAM"};
    // Device 2 loses the seven links for its missing functions, leaving four of eleven, and its
    // empty user name adds no line. Device 3 offers the number link where the others have address,
    // port, user name and password.
    const Case cases[] = {
        {1, "Front\n127.0.10.2\n6036\nadmin", addressFields, allConfigs},
        {2, "Quiet\n127.0.10.3\n6036", addressFields,
         {"CMDID_DEVICE_BASIC_CONFIG", "CMDID_DEVICE_TIME_CONFIG", "CMDID_DEVICE_NETWORK_CONFIG",
          "CMDID_DEVICE_EMAIL_CONFIG"}},
        {3, "Van\nIDCS_AUTO_REPORT\nSN:17",
         {"CMDID_CHANGE_DEVICE_NAME", "CMDID_CHANGE_DEVICE_SN", "CMDID_CHANGE_DEVICE_STREAM"}, allConfigs},
    };
    // One page serves all cases, so links hidden for device 2 must come back for device 3.
    DeviceChangeDlg page;
    for (const Case& c : cases) {
        page.SetExeParam(c.device, _tagFunc_Page_Jump_Param());
        EXPECT_EQ(page.description(), c.description) << c.device;
        EXPECT_EQ(Commands(page.shownFieldLinks()), c.fields) << c.device;
        EXPECT_EQ(Commands(page.shownConfigLinks()), c.configs) << c.device;
    }
    // A device deleted while the page is in the history: nothing of the one shown before stays.
    page.SetExeParam(99, _tagFunc_Page_Jump_Param());
    // An unknown ID empties the page rather than keeping the text and links of Van, the last
    // device shown.
    EXPECT_EQ(page.description(), QString());
    EXPECT_TRUE(page.shownConfigLinks().empty());
}

TEST_F(DevicePage, LogRightAloneOpensOnlyTheLog)
{
    // Each link gets its own recorder, so the test sees which page was opened and with which
    // device.
    OpenLog log, basic, name;
    CFunPageShortcutManager::Instance()->RegisterShortcut(0x102030, "CMDID_DEVICE_LOOKUP_LOG", "log", &log, 0, 1);
    CFunPageShortcutManager::Instance()->RegisterShortcut(0x10202d, "CMDID_DEVICE_BASIC_CONFIG", "basic", &basic, 0, 1);
    CFunPageShortcutManager::Instance()->RegisterShortcut(0x102026, "CMDID_CHANGE_DEVICE_NAME", "name", &name, 0, 1);
    // The rights are looked up for the account set here, so it has to be in place before the links
    // are used.
    CAppBasicConfig::Instance()->SetCurrLoginUserID(7);
    DeviceChangeDlg page;
    page.SetExeParam(1, _tagFunc_Page_Jump_Param());
    BoxCloser closer;
    page.slot_CMDIDSel("CMDID_DEVICE_LOOKUP_LOG");
    page.slot_CMDIDSel("CMDID_DEVICE_BASIC_CONFIG");
    page.slot_CMDIDSel("CMDID_CHANGE_DEVICE_NAME");  // the page checks nothing for a field link
    // The log right lets the first link through. The basic configuration is refused with a box,
    // and the name link opens without a check.
    EXPECT_EQ(log.opened, std::vector<unsigned int>{1});
    EXPECT_TRUE(basic.opened.empty());
    EXPECT_EQ(name.opened, std::vector<unsigned int>{1});
    EXPECT_EQ(closer.texts, std::vector<QString>{"IDCS_NO_PERMISSION_S IDCS_CHANGE_DEVICE_BASE_CONFIG"});

    // An unknown account must be treated as having no right, not as unrestricted: the count of
    // opened logs stays at 1.
    CAppBasicConfig::Instance()->SetCurrLoginUserID(4242);  // no such account: no right
    page.slot_CMDIDSel("CMDID_DEVICE_LOOKUP_LOG");
    EXPECT_EQ(log.opened.size(), 1u);
    // The login is global state that outlives the test, so it is put back to none.
    CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
}

// The left task panel's device links act on the device shown, as the page's own links do (with
// their right check); a link the device does not offer, or any for no device, is disabled.
TEST_F(DevicePage, TaskPanelLinksActOnTheShownDevice)
{
    // The panel's definition is copied into a folder of its own, and the program folder is pointed
    // there before the page is built.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORVEL_SOURCE_DIR "/data/FuncPaneCfg.xml"), dir.filePath("FuncPaneCfg.xml")));
    CConfigPaths::SetProgramFolder(dir.path());
    // The position in this table is the index for the recorders and for the expected values in
    // each case.
    const struct {
        unsigned int id;
        const char* cmd;
    } links[] = {{0x102026, "CMDID_CHANGE_DEVICE_NAME"}, {0x102028, "CMDID_CHANGE_DEVICE_ADDRESS"},
                 {0x10202c, "CMDID_CHANGE_DEVICE_SN"}, {0x10202d, "CMDID_DEVICE_BASIC_CONFIG"},
                 {0x102022, "CMDID_CHANGE_AND_DELETE_DEVICE"}};
    OpenLog opened[5];
    for (int i = 0; i < 5; ++i)
        CFunPageShortcutManager::Instance()->RegisterShortcut(links[i].id, links[i].cmd, links[i].cmd, &opened[i], 0, 1);
    CAppBasicConfig::Instance()->SetCurrLoginUserID(7); // the log right on device 1 only
    using Opened = std::vector<unsigned int>;
    const struct {
        unsigned int device;
        bool on[5];           // name, address, number, basic configuration, device list
        // The device list link is opened with 0, since it belongs to no single device. The others
        // are opened with the device shown.
        Opened after[5];      // what each click opened
        // Devices 1 and 3 offer the basic configuration, but user 7 may not open it, which gives
        // one box. For device 99 the link is off, so not even the refusal appears.
        size_t boxes;         // the refused configuration link
    } cases[] = {
        {1, {true, true, false, true, true}, {{1}, {1}, {}, {}, {0}}, 1},
        {3, {true, false, true, true, true}, {{3}, {}, {3}, {}, {0}}, 1},
        {99, {false, false, false, false, true}, {{}, {}, {}, {}, {0}}, 0},
    };
    DeviceChangeDlg page;
    page.resize(1000, 600);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        // The recorders are registered once and reused, so what the previous device opened is
        // cleared first.
        for (OpenLog& log : opened)
            log.opened.clear();
        page.SetExeParam(c.device, _tagFunc_Page_Jump_Param());
        page.show();
        BoxCloser closer;
        for (int i = 0; i < 5; ++i) {
            CTaskButton* link = page.taskPane()->button(QString::fromLatin1(links[i].cmd));
            ASSERT_NE(link, nullptr) << links[i].cmd;
            EXPECT_EQ(link->isEnabled(), c.on[i]) << links[i].cmd;
            // Goes through the slot for disabled links too: being greyed out is not enough, the
            // command itself must open nothing. For device 1 the number link is such a case.
            page.taskPane()->slot_CMDIDSel(link->CMDID());
        }
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(opened[i].opened, c.after[i]) << links[i].cmd;
        EXPECT_EQ(closer.texts.size(), c.boxes);
        page.hide();
    }
    // Both settings outlast the test. The temporary folder is removed when it ends, so the program
    // folder must no longer point there.
    CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
    CConfigPaths::SetProgramFolder(QString());
}

} // namespace
