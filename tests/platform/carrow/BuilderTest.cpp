// Each builder's pack, written and forwarded, seen through the libraries; modify blocks keep the
// fields they do not name.
#include <unistd.h>

#include <list>

#include "layer3_abstract/SysHelper.h"
#include "platform/carrow/Carrow.h"
#include "platform/halvard/Halvard.h"
#include "platform/ospry/NodeRight.h"
#include "platform/ospry/Ospry.h"
#include "platform/pwhash/PwHash.h"
#include "platform/wendle/Wendle.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/DatabaseManager/DbMgrFixture.h"

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

namespace {

class BuilderTest : public DbMgrTest
{
protected:
    void SetUp() override
    {
        DbMgrTest::SetUp();
        ASSERT_TRUE(m_manager->CreateDefaultInfo("admin", "pw1"));
        m_manager->ChangePackObservable()->AddObserver(&m_forwarder);
        ASSERT_TRUE(m_manager->Start());
        m_manager->Stop();
    }

    // Builds with fn, writes and forwards; the builder's result must be non-zero.
    template <class Fn> auto Apply(Fn fn)
    {
        CConfigPack pack;
        auto result = fn(pack);
        EXPECT_TRUE(result);
        EXPECT_TRUE(WriteAndForward(pack));
        return result;
    }

    static const CUserNode* User(CUserIterator& it) { return it.GetNext(); }
    static std::string NodeName(unsigned int id)
    {
        COneNodeIterator it(id);
        char name[128] = {};
        if (CLocalNode* node = it.GetNode())
            node->GetNodeName(name, sizeof name);
        return name;
    }
    static bool Exists(unsigned int id)
    {
        COneNodeIterator it(id);
        return it.GetNode() != nullptr;
    }
    static unsigned int AreaOf(unsigned int id)
    {
        COneNodeIterator it(id);
        CLocalNode* node = it.GetNode();
        return node ? node->GetAreaParentNodeID() : 0xFFFFFFFFu;
    }
    unsigned int Device(unsigned int area = 0, int channels = 2, int sensors = 1)
    {
        return Apply([&](CConfigPack& p) {
            return CARROW_CreateDev(p, area, 0x102, "dvr", "10.0.0.5", 9000, "admin", "Dev!Pw", 2, channels,
                                    sensors, 1, 2, nullptr, 0, 0);
        });
    }
    // The area walk from a node, pre-order.
    static std::vector<unsigned int> Walk(unsigned int from)
    {
        std::vector<unsigned int> ids;
        CAreaTreeNLRIterator it(from);
        while (CLocalNode* node = it.GetNext())
            ids.push_back(node->GetNodeID());
        return ids;
    }
    // The node tree as the next start loads it from the database.
    void Reload()
    {
        TANDREL_Quit();
        TANDREL_Initial(0x1201);
        ASSERT_TRUE(m_manager->Start());
        m_manager->Stop();
    }
    static std::vector<unsigned int> Channels(unsigned int device)
    {
        std::vector<unsigned int> ids;
        CDevCHIterator it(device);
        while (CLocalNode* node = it.GetNext())
            ids.push_back(node->GetNodeID());
        return ids;
    }
};

} // namespace

TEST_F(BuilderTest, SuperAdminAndUsersHaveHashedPasswords)
{
    CUserIterator all;
    const CUserNode* admin = all.GetNext();
    ASSERT_NE(admin, nullptr);
    EXPECT_TRUE(admin->IsSuperAdmin());
    EXPECT_TRUE(admin->IsEnableRightCtrl());
    EXPECT_FALSE(admin->IsLock());
    EXPECT_TRUE(admin->CheckPassword("pw1"));
    EXPECT_TRUE(admin->GetNodeRightMap().empty());

    const unsigned int id = Apply([](CConfigPack& p) { return CARROW_CreateUser(p, "op", "s3cret", 0, 1, "e@x", "12", "d", 0); });
    CUserIterator it(id);
    const CUserNode* user = User(it);
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(user->IsOperator());
    EXPECT_TRUE(user->IsLock());
    char stored[128];
    user->GetAccountPSW(stored, sizeof stored);
    EXPECT_TRUE(PwHash::IsHashed(stored));
    EXPECT_TRUE(user->CheckPassword("s3cret"));
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_USER_INFO WHERE PWD LIKE '%s3cret%'"), 0);

    Apply([&](CConfigPack& p) { return CARROW_ModifyUserPwd(p, id, "n3w"); });
    CUserIterator again(id);
    const CUserNode* changed = User(again);
    EXPECT_TRUE(changed->CheckPassword("n3w"));
    EXPECT_FALSE(changed->CheckPassword("s3cret"));
}

TEST_F(BuilderTest, UserModifiesKeepEveryOtherField)
{
    // A bound MAC in bytes 128-133, as the tables keep it.
    const unsigned int id = Apply([](CConfigPack& p) { return CARROW_CreateUser(p, "op", "pw", 1, 0, "e@x", "12", "desc", 0); });
    CUserIterator it(id);
    _user_info info = User(it)->GetUserInfo();
    const unsigned char mac[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(info.reserved0, mac, 6);
    info.macLimited = 1;
    CConfigPack bind;
    AddBlock(bind, ITEM_USER_INFO, OPERATOR_MODIFY, std::vector<_user_info>{info});
    ASSERT_TRUE(WriteAndForward(bind));

    struct Case {
        const char* what;
        std::function<bool(CConfigPack&)> build;
        std::function<void(_user_info&)> expect;
    };
    const Case cases[] = {
        {"name", [&](CConfigPack& p) { return CARROW_ModifyUserName(p, id, "renamed"); },
         [](_user_info& u) { std::strcpy(u.name, "renamed"); }},
        {"phone", [&](CConfigPack& p) { return CARROW_ModifyUserPhone(p, id, "999"); },
         [](_user_info& u) { std::strcpy(u.tel, "999"); }},
        {"email", [&](CConfigPack& p) { return CARROW_ModifyUserEmail(p, id, "f@y"); },
         [](_user_info& u) { std::strcpy(u.email, "f@y"); }},
        {"description", [&](CConfigPack& p) { return CARROW_ModifyUserDesc(p, id, "other"); },
         [](_user_info& u) { std::strcpy(u.description, "other"); }},
        {"right control", [&](CConfigPack& p) { return CARROW_EnableUserRightCtrl(p, id, 0); },
         [](_user_info& u) { u.rightsCtrlEnable = 0; }},
        {"lock", [&](CConfigPack& p) { return CARROW_LockUser(p, id, 1); }, [](_user_info& u) { u.lockFlag = 1; }},
    };
    for (const Case& c : cases) {
        CUserIterator before(id);
        _user_info expected = User(before)->GetUserInfo();
        c.expect(expected);
        Apply(c.build);
        CUserIterator after(id);
        const CUserNode* user = User(after);
        EXPECT_EQ(std::memcmp(&user->GetUserInfo(), &expected, sizeof expected), 0) << c.what;
        EXPECT_EQ(std::memcmp(user->GetLimitedMAC(), mac, 6), 0) << c.what;
        EXPECT_TRUE(user->CheckPassword("pw")) << c.what;
    }
}

TEST_F(BuilderTest, UnknownIDsAppendNothing)
{
    const std::function<bool(CConfigPack&)> builders[] = {
        [](CConfigPack& p) { return CARROW_ModifyUserName(p, 77777, "x"); },
        [](CConfigPack& p) { return CARROW_DeleteUser(p, 77777); },
        [](CConfigPack& p) { return CARROW_ModifyDevPort(p, 77777, 1); },
        [](CConfigPack& p) { return CARROW_ModifyAreaName(p, 77777, "x"); },
        [](CConfigPack& p) { return CARROW_ModifySensorName(p, 77777, "x"); },
        [](CConfigPack& p) { return CARROW_ModifyScheduleName(p, 77777, "x"); },
        [](CConfigPack& p) { return CARROW_DelAlarmTrigger(p, 77777); },
        [](CConfigPack& p) { return CARROW_SetRecStream(p, 77777, 1); },
    };
    for (const auto& build : builders) {
        CConfigPack pack;
        CSysHelper::SetLastError(0);
        EXPECT_FALSE(build(pack));
        EXPECT_EQ(pack.GetBlockBufLen(), 0u);
        EXPECT_EQ(CSysHelper::GetLastError(), 0x2000000Bu);
    }
}

TEST_F(BuilderTest, TextsAreCutAtACharacterBoundary)
{
    // 62 ASCII bytes and a three-byte character: 65 bytes, the field holds 63.
    const std::string name = std::string(62, 'a') + "\xE5\x8C\xBA";
    const unsigned int area = Apply([&](CConfigPack& p) { return CARROW_CreateArea(p, 0, name.c_str()); });
    EXPECT_EQ(NodeName(area), std::string(62, 'a'));
}

TEST_F(BuilderTest, DefaultRightsCoverTopAreasAndUnplacedDevices)
{
    const unsigned int top = Apply([](CConfigPack& p) { return CARROW_CreateArea(p, 0, "top"); });
    const unsigned int inner = Apply([&](CConfigPack& p) { return CARROW_CreateArea(p, top, "inner"); });
    const unsigned int free = Device();
    // Inside the area tree: the area's entry covers it.
    Device(inner);
    const unsigned int id = Apply([](CConfigPack& p) { return CARROW_CreateUser(p, "adm", "pw", 1, 0, "", "", "", 1); });
    CUserIterator it(id);
    const NodeRightMap expected{{id, 0x8DF}, {top, 0x1FF}, {free, 0x1FF}};
    EXPECT_EQ(User(it)->GetNodeRightMap(), expected);

    Apply([&](CConfigPack& p) { return CARROW_ClearUserRight(p, id); });
    CUserIterator cleared(id);
    EXPECT_TRUE(User(cleared)->GetNodeRightMap().empty());
    Apply([&](CConfigPack& p) { return CARROW_DefaultUserRight(p, id); });
    CUserIterator reset(id);
    EXPECT_EQ(User(reset)->GetNodeRightMap(), expected);

    Apply([&](CConfigPack& p) { return CARROW_ModifyUserRight(p, id, top, 0x3); });
    Apply([&](CConfigPack& p) { return CARROW_DeleteUserRight(p, id, free); });
    Apply([&](CConfigPack& p) { return CARROW_AddUserRight(p, id, inner, 0x2); });
    CUserIterator edited(id);
    EXPECT_EQ(User(edited)->GetNodeRightMap(), (NodeRightMap{{id, 0x8DF}, {top, 0x3}, {inner, 0x2}}));

    Apply([&](CConfigPack& p) { return CARROW_DeleteUser(p, id); });
    CUserIterator gone(id);
    EXPECT_EQ(gone.GetNext(), nullptr);
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_USER_RIGHT_INFO"), 0);

    // An operator's defaults hold neither camera nor device configuration, also after a restore.
    const unsigned int op = Apply([](CConfigPack& p) { return CARROW_CreateUser(p, "op", "pw", 0, 0, "", "", "", 1); });
    const NodeRightMap operatorDefaults{{op, 0x41}, {top, 0xDF}, {free, 0xDF}};
    CUserIterator created(op);
    EXPECT_EQ(User(created)->GetNodeRightMap(), operatorDefaults);
    Apply([&](CConfigPack& p) { return CARROW_DefaultUserRight(p, op); });
    CUserIterator restored(op);
    EXPECT_EQ(User(restored)->GetNodeRightMap(), operatorDefaults);
}

TEST_F(BuilderTest, DevicesKeepTheirPasswordsAndUnnamedFields)
{
    const unsigned int area = Apply([](CConfigPack& p) { return CARROW_CreateArea(p, 0, "a"); });
    const unsigned int dev = Device(area);
    EXPECT_EQ(Text("SELECT USER_PWD FROM T_DEVICE_NODE"), "Dev!Pw");
    EXPECT_EQ(Channels(dev).size(), 2u);
    EXPECT_EQ(AreaOf(dev), area);
    CConfigPack none;
    EXPECT_EQ(CARROW_CreateDev(none, 0, 0x82, "area?", "x", 1, "", "", 1, 1, 0, 0, 2, nullptr, 0, 0), 0u);
    EXPECT_EQ(none.GetBlockBufLen(), 0u);

    Apply([&](CConfigPack& p) { return CARROW_ModifyDevPort(p, dev, 9001); });
    Apply([&](CConfigPack& p) { return CARROW_ModifyDevName(p, dev, "renamed"); });
    COneNodeIterator it(dev);
    CLocalNode* node = it.GetNode();
    unsigned short port = 0;
    node->GetPort(port);
    char user[64] = {}, pwd[64] = {}, a1[128] = {}, a2[128] = {};
    node->GetUserName(user, sizeof user);
    node->GetPassword(pwd, sizeof pwd);
    node->GetConnectIP(a1, sizeof a1, a2, sizeof a2);
    EXPECT_EQ(port, 9001);
    EXPECT_STREQ(user, "admin");
    EXPECT_STREQ(pwd, "Dev!Pw");
    EXPECT_STREQ(a1, "10.0.0.5");
    EXPECT_EQ(NodeName(dev), "renamed");
    EXPECT_EQ(Scalar("SELECT DEVICE_CHANNELS FROM T_DEVICE_NODE"), 2);
}

TEST_F(BuilderTest, UpdateAndDeleteOfADeviceTakeTheirLinks)
{
    const unsigned int dev = Device(0, 3, 1);
    const std::vector<unsigned int> channels = Channels(dev);
    ASSERT_EQ(channels.size(), 3u);
    const unsigned int schedule = Apply([](CConfigPack& p) {
        const SCHE_TIME_SECTION all{1, 0, 86400};
        return CARROW_CreateSchedule(p, "s", &all, 1);
    });
    Apply([&](CConfigPack& p) { return CARROW_ApplyRecSchedule(p, channels[2], schedule); });
    const unsigned int rule = Apply([&](CConfigPack& p) { return CARROW_CreateAlarmTrigger(p, channels[2], 1, 2, channels[0], 0); });
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_RECORD_SCHEDULE_INFO"), 1);

    Apply([&](CConfigPack& p) { return CARROW_UpdateDev(p, dev, 2, 2, 2, 1, 2); });
    EXPECT_EQ(Channels(dev).size(), 2u);
    EXPECT_FALSE(Exists(channels[2]));
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_RECORD_SCHEDULE_INFO"), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_ALARM_TRIGGER"), 0);
    CAlarmTriggerIterator rules(channels[2], 1);
    EXPECT_FALSE(rules.HasNext());
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_DEVICE_SENSOR_INFO"), 2);
    (void)rule;

    Apply([&](CConfigPack& p) { return CARROW_DelDev(p, dev); });
    EXPECT_FALSE(Exists(dev));
    EXPECT_FALSE(Exists(channels[0]));
    for (const char* table : {"T_DEVICE_NODE", "T_DEVICE_CHLS_INFO", "T_DEVICE_SENSOR_INFO", "T_AREA_TREE"})
        EXPECT_EQ(Scalar(std::string("SELECT count(*) FROM ") + table), 0) << table;
}

// A device added into an area is there itself, with every channel it has at the add, reports at
// its report-in or gains later; channels it loses, and the device when it goes, leave the area.
TEST_F(BuilderTest, ADeviceAddedIntoAnAreaHoldsEveryChannelItEverHas)
{
    struct Case {
        const char* what;
        bool reportsIn; // short form, no channels until the device reports in
        int first;      // channels at the add, or at the report-in
        int grown;
    };
    for (const Case c : {Case{"with its counts", false, 3, 5}, Case{"reporting in", true, 4, 6}}) {
        SCOPED_TRACE(c.what);
        const unsigned int area = Apply([](CConfigPack& p) { return CARROW_CreateArea(p, 0, "Site"); });
        const unsigned int dev = c.reportsIn ? Apply([&](CConfigPack& p) {
            return CARROW_CreateDev(p, area, 0x102, "auto", "17", 0, 0);
        }) : Device(area, c.first, 1);
        EXPECT_EQ(AreaOf(dev), area);
        if (c.reportsIn) {
            EXPECT_EQ(Walk(area), (std::vector<unsigned int>{area, dev}));
            Apply([&](CConfigPack& p) { return CARROW_UpdateDev(p, dev, 2, c.first, 1, 1, 2); });
        }
        std::vector<unsigned int> channels = Channels(dev);
        ASSERT_EQ(channels.size(), size_t(c.first));
        std::vector<unsigned int> expected{area, dev};
        expected.insert(expected.end(), channels.begin(), channels.end());
        EXPECT_EQ(Walk(area), expected);

        Apply([&](CConfigPack& p) { return CARROW_UpdateDev(p, dev, 2, c.grown, 1, 1, 2); });
        channels = Channels(dev);
        ASSERT_EQ(channels.size(), size_t(c.grown));
        expected = {area, dev};
        expected.insert(expected.end(), channels.begin(), channels.end());
        EXPECT_EQ(Walk(area), expected);
        for (unsigned int ch : channels)
            EXPECT_EQ(AreaOf(ch), dev) << ch;
        // One row: the device's.
        const std::string rows = "SELECT count(*) FROM T_AREA_TREE WHERE DISPTCH_PARENT_ID = " + std::to_string(area);
        EXPECT_EQ(Scalar(rows), 1);
        Reload();
        EXPECT_EQ(Walk(area), expected);

        Apply([&](CConfigPack& p) { return CARROW_UpdateDev(p, dev, 2, 1, 1, 1, 2); });
        EXPECT_EQ(Walk(area), (std::vector<unsigned int>{area, dev, channels[0]}));
        Apply([&](CConfigPack& p) { return CARROW_DelDev(p, dev); });
        EXPECT_EQ(Walk(area), std::vector<unsigned int>{area});
        EXPECT_EQ(Scalar(rows), 0);
    }
    const unsigned int none = Device(0, 2, 0);
    EXPECT_EQ(AreaOf(none), 0u);
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_AREA_TREE WHERE DISPTCH_CHILD_ID = " + std::to_string(none)), 0);
}

// A channel of a device that an area holds leaves that area on its own, its siblings stay; it
// moves between areas and back into its device's area, and a restart keeps each place.
TEST_F(BuilderTest, AChannelLeavesItsDevicesAreaAloneAndComesBack)
{
    const unsigned int site = Apply([](CConfigPack& p) { return CARROW_CreateArea(p, 0, "Site"); });
    const unsigned int yard = Apply([](CConfigPack& p) { return CARROW_CreateArea(p, 0, "Yard"); });
    const unsigned int dev = Device(site, 3, 0);
    const std::vector<unsigned int> ch = Channels(dev);
    ASSERT_EQ(ch.size(), 3u);

    Apply([&](CConfigPack& p) { return CARROW_ChangeAreaOfChannel(p, ch[1], 0); });
    EXPECT_EQ(Walk(site), (std::vector<unsigned int>{site, dev, ch[0], ch[2]}));
    EXPECT_EQ(Walk(yard), std::vector<unsigned int>{yard});
    // In no area, its device decides its rights.
    EXPECT_EQ(AreaOf(ch[1]), dev);
    Reload();
    EXPECT_EQ(Walk(site), (std::vector<unsigned int>{site, dev, ch[0], ch[2]}));

    Apply([&](CConfigPack& p) { return CARROW_ChangeAreaOfChannel(p, ch[1], yard); });
    EXPECT_EQ(Walk(yard), (std::vector<unsigned int>{yard, ch[1]}));
    EXPECT_EQ(Walk(site), (std::vector<unsigned int>{site, dev, ch[0], ch[2]}));
    // Out of the area it was moved to: back in none, not in its device's.
    Apply([&](CConfigPack& p) { return CARROW_ChangeAreaOfChannel(p, ch[1], 0); });
    EXPECT_EQ(Walk(yard), std::vector<unsigned int>{yard});
    EXPECT_EQ(Walk(site), (std::vector<unsigned int>{site, dev, ch[0], ch[2]}));
    Apply([&](CConfigPack& p) { return CARROW_ChangeAreaOfChannel(p, ch[1], site); });
    EXPECT_EQ(Walk(site), (std::vector<unsigned int>{site, dev, ch[0], ch[2], ch[1]}));
    Reload();
    EXPECT_EQ(Walk(site), (std::vector<unsigned int>{site, dev, ch[0], ch[2], ch[1]}));
    EXPECT_EQ(AreaOf(ch[1]), site);

    // The device's deletion takes the channels' rows with it.
    Apply([&](CConfigPack& p) { return CARROW_DelDev(p, dev); });
    EXPECT_EQ(Walk(site), std::vector<unsigned int>{site});
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_AREA_TREE WHERE DISPTCH_PARENT_ID <> 0"), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_AREA_TREE"), 2);
}

// The layout the program wrote for a while: the device outside the area tree, a row for each of
// its channels. The channels stay where they are, and each leaves its area alone.
TEST_F(BuilderTest, ChannelsPlacedWithoutTheirDeviceStayWhereTheyAre)
{
    const unsigned int site = Apply([](CConfigPack& p) { return CARROW_CreateArea(p, 0, "Site"); });
    const unsigned int dev = Device(0, 2, 0);
    const std::vector<unsigned int> ch = Channels(dev);
    ASSERT_EQ(ch.size(), 2u);
    CConfigPack rows;
    AddBlock(rows, ITEM_AREA_TREE, OPERATOR_ADD,
             std::vector<_ncfg_disptch_device_info>{{ch[0], site}, {ch[1], site}});
    ASSERT_TRUE(WriteAndForward(rows));
    Reload();
    EXPECT_EQ(Walk(site), (std::vector<unsigned int>{site, ch[0], ch[1]}));
    EXPECT_EQ(AreaOf(dev), 0u);
    Apply([&](CConfigPack& p) { return CARROW_ChangeAreaOfChannel(p, ch[0], 0); });
    EXPECT_EQ(Walk(site), (std::vector<unsigned int>{site, ch[1]}));
    EXPECT_EQ(AreaOf(ch[0]), dev);
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_AREA_TREE WHERE DISPTCH_CHILD_ID = " + std::to_string(ch[0])), 0);
}

// An account whose entry sits on an area, or above it, holds through it every device added into
// it afterwards and each of their channels, reported ones included: talk, the device log, and for
// an administrator the device configuration.
TEST_F(BuilderTest, RightsOnAnAreaReachTheDevicesAddedIntoItLater)
{
    const unsigned int top = Apply([](CConfigPack& p) { return CARROW_CreateArea(p, 0, "top"); });
    const unsigned int inner = Apply([&](CConfigPack& p) { return CARROW_CreateArea(p, top, "inner"); });
    struct Case {
        const char* name;
        uint8_t level;
        unsigned long long mask;
    };
    std::vector<std::pair<unsigned int, unsigned long long>> accounts;
    for (const Case c : {Case{"adm", 1, 0x1FF}, Case{"op", 0, 0xDF}}) {
        const unsigned int id =
            Apply([&](CConfigPack& p) { return CARROW_CreateUser(p, c.name, "pw", c.level, 0, "", "", "", 1); });
        accounts.push_back({id, c.mask});
    }
    const unsigned int counted = Device(inner, 2, 0);
    const unsigned int reported = Apply([&](CConfigPack& p) {
        return CARROW_CreateDev(p, inner, 0x102, "auto", "17", 0, 0);
    });
    Apply([&](CConfigPack& p) { return CARROW_UpdateDev(p, reported, 2, 2, 0, 0, 2); });
    std::vector<unsigned int> nodes{counted, reported};
    for (unsigned int dev : {counted, reported})
        for (unsigned int ch : Channels(dev))
            nodes.push_back(ch);
    ASSERT_EQ(nodes.size(), 6u);
    for (const auto& account : accounts) {
        CUserIterator it(account.first);
        const CUserNode* user = User(it);
        ASSERT_NE(user, nullptr);
        for (unsigned int node : nodes) {
            unsigned long long mask = 0;
            EXPECT_TRUE(OSPRY_GetNodeRight(user->GetNodeRightMap(), node, mask)) << node;
            EXPECT_EQ(mask, account.second) << node;
        }
        EXPECT_TRUE(user->CheckNodeRight(counted, RIGHT_TYPE_DEF::DEVICE_RIGHT_TALKBACK));
        EXPECT_TRUE(user->CheckNodeRight(reported, RIGHT_TYPE_DEF::DEVICE_RIGHT_LOG_VIEW));
        EXPECT_EQ(user->CheckNodeRight(reported, RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG), account.second == 0x1FF);
    }
}

// A new alarm input is named with its number, in the program's language once it is set.
TEST_F(BuilderTest, AlarmInputsAreNamedWithTheirNumbers)
{
    const auto names = [](unsigned int dev) {
        std::vector<std::string> out;
        CDevSensorIterator it(dev);
        while (CLocalNode* node = it.GetNext())
            out.push_back(NodeName(node->GetNodeID()));
        return out;
    };
    const unsigned int dev = Device(0, 1, 2);
    EXPECT_EQ(names(dev), (std::vector<std::string>{"Alarm input 1", "Alarm input 2"}));
    CARROW_SetAlarmInName("报警输入");
    Apply([&](CConfigPack& p) { return CARROW_UpdateDev(p, dev, 2, 1, 3, 1, 2); });
    CARROW_SetAlarmInName("Alarm input");
    EXPECT_EQ(names(dev), (std::vector<std::string>{"Alarm input 1", "Alarm input 2", "报警输入 3"}));
    Reload();
    EXPECT_EQ(names(dev), (std::vector<std::string>{"Alarm input 1", "Alarm input 2", "报警输入 3"}));
}

// Counts past what a device may have (or negative) are refused with nothing appended; the largest
// that a device may have are taken.
TEST_F(BuilderTest, DeviceCountsBeyondTheirFieldsAreRefused)
{
    const unsigned int dev = Device(0, 2, 1);
    struct Counts {
        int streams, channels, sensors, alarmOuts;
    };
    // 257 channels: the last would be numbered 256, which the wire's byte turns into channel 0.
    const Counts refused[] = {{2, 65536, 1, 1}, {2, 2, 65536, 1}, {2, 2, 1, 65536}, {256, 2, 1, 1},
                              {2, 257, 1, 1},   {2, 2, 257, 1},   {2, 2, 1, 257},   {17, 2, 1, 1},
                              {2, 65535, 1, 1}, {2, 2, 65535, 65535}, {-1, 2, 1, 1}, {2, -1, 1, 1},
                              {2, 2, -1, 1},    {2, 2, 1, -1}};
    for (const Counts& c : refused) {
        SCOPED_TRACE(testing::Message() << c.streams << " " << c.channels << " " << c.sensors << " " << c.alarmOuts);
        CConfigPack update;
        EXPECT_FALSE(CARROW_UpdateDev(update, dev, c.streams, c.channels, c.sensors, c.alarmOuts, 2));
        EXPECT_EQ(update.GetBlockBufLen(), CConfigPack().GetBlockBufLen()) << "nothing appended";
        CConfigPack create;
        EXPECT_EQ(CARROW_CreateDev(create, 0, 0x102, "big", "10.0.0.6", 9000, "admin", "pw", c.streams, c.channels,
                                   c.sensors, c.alarmOuts, 2, nullptr, 0, 0),
                  0u);
        EXPECT_EQ(create.GetBlockBufLen(), CConfigPack().GetBlockBufLen()) << "nothing appended";
    }
    EXPECT_EQ(Channels(dev).size(), 2u) << "the device keeps its channels";

    CConfigPack fits;
    ASSERT_TRUE(CARROW_UpdateDev(fits, dev, 16, 256, 256, 256, 2));
    EXPECT_GT(fits.GetBlockBufLen(), CConfigPack().GetBlockBufLen());
    // Numbers 0 to 255: every one fits the wire's byte.
    const unsigned int full = Device(0, 256, 0);
    ASSERT_NE(full, 0u);
    EXPECT_EQ(Channels(full).size(), 256u);
}

TEST_F(BuilderTest, SchedulesAreSeenByTheIterator)
{
    const SCHE_TIME_SECTION sections[2] = {{0, 0, 3600}, {6, 7200, 86400}};
    const unsigned int id = Apply([&](CConfigPack& p) { return CARROW_CreateSchedule(p, "work", sections, 2); });
    EXPECT_TRUE(SCHE_IsInSchedule(id, 6, 86399));
    Apply([&](CConfigPack& p) { return CARROW_ModifyScheduleName(p, id, "night"); });
    CSchItemIterator it(id);
    ASSERT_TRUE(it.GetNext());
    char name[64];
    it.GetItemName(name, sizeof name);
    EXPECT_STREQ(name, "night");
    std::list<_schedule_time_section> kept;
    it.GetSchTimeSection(kept);
    EXPECT_EQ(kept.size(), 2u);

    const SCHE_TIME_SECTION one{3, 10, 20};
    Apply([&](CConfigPack& p) { return CARROW_ModifyScheduleTimeSect(p, id, &one, 1); });
    EXPECT_FALSE(SCHE_IsInSchedule(id, 6, 86399));
    EXPECT_TRUE(SCHE_IsInSchedule(id, 3, 10));

    Apply([&](CConfigPack& p) { return CARROW_DeleteSchedule(p, id); });
    CSchItemIterator gone(id);
    EXPECT_FALSE(gone.GetNext());
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_SCHEDULE_INFO WHERE ITEM_ID = " + std::to_string(id)), 0);
}

TEST_F(BuilderTest, AreasSensorsAndChannelsMove)
{
    const unsigned int area = Apply([](CConfigPack& p) { return CARROW_CreateArea(p, 0, "a"); });
    const unsigned int other = Apply([](CConfigPack& p) { return CARROW_CreateArea(p, 0, "b"); });
    const unsigned int dev = Device();
    const unsigned int channel = Channels(dev).front();
    Apply([&](CConfigPack& p) { return CARROW_ChangeAreaOfChannel(p, channel, area); });
    EXPECT_EQ(AreaOf(channel), area);
    Apply([&](CConfigPack& p) { return CARROW_ChangeAreaOfChannel(p, channel, other); });
    EXPECT_EQ(AreaOf(channel), other);
    Apply([&](CConfigPack& p) { return CARROW_ChangeAreaOfChannel(p, channel, 0); });
    EXPECT_EQ(AreaOf(channel), dev); // a channel in no area reports its device

    CDevSensorIterator sensors(dev);
    const unsigned int sensor = sensors.GetNext()->GetNodeID();
    Apply([&](CConfigPack& p) { return CARROW_ModifySensorName(p, sensor, "door"); });
    EXPECT_EQ(NodeName(sensor), "door");
    Apply([&](CConfigPack& p) { return CARROW_ChangeAreaOfSensor(p, sensor, area); });
    EXPECT_EQ(AreaOf(sensor), area);

    Apply([&](CConfigPack& p) { return CARROW_SetRecStream(p, channel, 3); });
    COneNodeIterator ch(channel);
    EXPECT_EQ(ch.GetNode()->GetRecordStream(), 3);

    Apply([&](CConfigPack& p) { return CARROW_ModifyAreaName(p, area, "renamed"); });
    EXPECT_EQ(NodeName(area), "renamed");
    Apply([&](CConfigPack& p) { return CARROW_DeleteArea(p, other); });
    EXPECT_FALSE(Exists(other));
}

TEST_F(BuilderTest, OnlyAnEmptyAreaIsDeleted)
{
    const unsigned int dev = Device();
    const unsigned int channel = Channels(dev).front();
    CDevSensorIterator sensors(dev);
    const unsigned int sensor = sensors.GetNext()->GetNodeID();
    const unsigned int withChannel = Apply([](CConfigPack& p) { return CARROW_CreateArea(p, 0, "ch"); });
    const unsigned int withSensor = Apply([](CConfigPack& p) { return CARROW_CreateArea(p, 0, "in"); });
    const unsigned int withArea = Apply([](CConfigPack& p) { return CARROW_CreateArea(p, 0, "outer"); });
    const unsigned int inner = Apply([&](CConfigPack& p) { return CARROW_CreateArea(p, withArea, "inner"); });
    Apply([&](CConfigPack& p) { return CARROW_ChangeAreaOfChannel(p, channel, withChannel); });
    Apply([&](CConfigPack& p) { return CARROW_ChangeAreaOfSensor(p, sensor, withSensor); });

    for (unsigned int area : {withChannel, withSensor, withArea}) {
        CConfigPack pack;
        CSysHelper::SetLastError(0);
        EXPECT_FALSE(CARROW_DeleteArea(pack, area)) << area;
        EXPECT_EQ(pack.GetBlockBufLen(), 0u);
        EXPECT_EQ(CSysHelper::GetLastError(), static_cast<unsigned long>(CARROW_ERROR_AREA_NOT_EMPTY));
        EXPECT_TRUE(Exists(area));
    }
    EXPECT_EQ(AreaOf(channel), withChannel);
    EXPECT_EQ(AreaOf(inner), withArea);

    // Emptied, they go; the inner area first, then its parent.
    Apply([&](CConfigPack& p) { return CARROW_ChangeAreaOfChannel(p, channel, 0); });
    Apply([&](CConfigPack& p) { return CARROW_ChangeAreaOfSensor(p, sensor, 0); });
    for (unsigned int area : {withChannel, withSensor, inner, withArea}) {
        Apply([&](CConfigPack& p) { return CARROW_DeleteArea(p, area); });
        EXPECT_FALSE(Exists(area)) << area;
    }
    EXPECT_TRUE(Exists(channel));
    EXPECT_TRUE(Exists(sensor));
}

TEST_F(BuilderTest, RulesGoToTheAlarmServer)
{
    const unsigned int dev = Device();
    const unsigned int sensorNode = [&] {
        CDevSensorIterator it(dev);
        return it.GetNext()->GetNodeID();
    }();
    const unsigned int rule = Apply([&](CConfigPack& p) { return CARROW_CreateAlarmTrigger(p, sensorNode, 2, 3, 0, 7); });
    CAlarmTriggerIterator it(sensorNode, 2);
    CTriggerNode* node = it.GetNext();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetAlarmGroupID(), rule);
    EXPECT_EQ(node->GetAlarmServerID(), TANDREL_GetADUNodeID());
    EXPECT_EQ(node->GetTriggerType(), 3);
    EXPECT_EQ(node->GetTriggerPara(), 7u);
    Apply([&](CConfigPack& p) { return CARROW_DelAlarmTrigger(p, rule); });
    CAlarmTriggerIterator none(sensorNode, 2);
    EXPECT_FALSE(none.HasNext());
}

TEST_F(BuilderTest, AReportingDeviceIsFoundByItsNumber)
{
    const unsigned int dev = Apply([](CConfigPack& p) { return CARROW_CreateDev(p, 0, 0x104, "mobile", "4294967295", 0, 0); });
    COneNodeIterator it(dev);
    CLocalNode* node = it.GetNode();
    ASSERT_NE(node, nullptr);
    unsigned short port = 1;
    char a1[128] = {}, a2[128] = {};
    node->GetPort(port);
    node->GetConnectIP(a1, sizeof a1, a2, sizeof a2);
    EXPECT_EQ(port, 0);
    EXPECT_STREQ(a1, "4294967295");
    Apply([&](CConfigPack& p) { return CARROW_ModifyDevSN(p, dev, "17"); });
    COneNodeIterator again(dev);
    again.GetNode()->GetConnectIP(a1, sizeof a1, a2, sizeof a2);
    EXPECT_STREQ(a1, "17");
    // A device reached by its port has no number to change.
    const unsigned int dialled = Device();
    CConfigPack pack;
    EXPECT_FALSE(CARROW_ModifyDevSN(pack, dialled, "18"));
    EXPECT_EQ(pack.GetBlockBufLen(), 0u);
}

TEST_F(BuilderTest, ACreatedRuleReachesTheTriggerObservers)
{
    struct Rules : CTrigggerUpdate {
        std::vector<unsigned int> added, removed;
        void AddAlarmTrigger(CTriggerNode* node) override { added.push_back(node->GetAlarmGroupID()); }
        void DelAlarmTrigger(CTriggerNode* node) override { removed.push_back(node->GetAlarmGroupID()); }
    } observer;
    HALVARD_AddTriggerUpdateObserver(&observer);
    const unsigned int rule = Apply([](CConfigPack& p) { return CARROW_CreateAlarmTrigger(p, 5, 1, 2, 6, 0); });
    Apply([&](CConfigPack& p) { return CARROW_DelAlarmTrigger(p, rule); });
    HALVARD_DelTriggerUpdateObserver(&observer);
    EXPECT_EQ(observer.added, std::vector<unsigned int>{rule});
    EXPECT_EQ(observer.removed, std::vector<unsigned int>{rule});
}

// At the counter's end no device, channel or alarm input takes ID 0: the builder refuses and the
// device keeps what it has.
TEST_F(BuilderTest, TheCounterEndMakesNoDeviceChannelOrAlarmInput)
{
    const unsigned int dev = Device(0, 2, 1);
    struct Case {
        const char* what;
        int channels, sensors;
    } cases[] = {{"channels", 4, 0}, {"alarm inputs", 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One value is left: the new device takes it, and its first channel or input finds none.
        // Each case starts from a counter file of its own: the one before ran its counter out.
        unlink((m_dir + "/NodeIDValue.dat").c_str());
        CARROW_SetExePath(m_dir.c_str());
        CARROW_EnsureNodeIDAbove(CARROW_LAST_NODE_ID - 2);
        CConfigPack create;
        EXPECT_EQ(CARROW_CreateDev(create, 0, 0x102, "last", "10.0.0.6", 9000, "admin", "pw", 2, c.channels,
                                   c.sensors, 1, 2, nullptr, 0, 0),
                  0u);
        CConfigPack update;
        EXPECT_FALSE(CARROW_UpdateDev(update, dev, 2, 2 + c.channels, 1 + c.sensors, 1, 2));
    }
    CARROW_SetExePath(m_dir.c_str());
    EXPECT_EQ(Channels(dev).size(), 2u);
}
