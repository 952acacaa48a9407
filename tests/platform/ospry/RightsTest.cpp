// The rule of effective rights, over a node world given by a lookup, and once over libtandrel.
#include "platform/ospry/NodeRight.h"
#include "platform/ospry/Ospry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "layer3_abstract/RightTypeDef.h"
#include "tandrel/Tandrel.h"
#include "tests/platform/carrow/observers/PackBuilder.h"

namespace {

enum : unsigned int {
    AREA = 0x82, CHANNEL = 0x81, RECORDER = 0x102, ALARM_IN = 0x301, ALARM_OUT = 0x401, SERVER = 0xB,
};

// Areas 1 (top) > 2 > 3; recorder 10 in area 1 with channel 11 in area 3, channel 12 and alarm
// input 13 in no area; recorder 20 in no area with channel 21 and alarm input 22; alarm output
// 14 of recorder 10 in area 2; a server 30; areas 40 and 41 each other's parent.
const std::map<unsigned int, RightNodeInfo> kWorld = {
    {1, {AREA, 0, 0}},        {2, {AREA, 1, 0}},          {3, {AREA, 2, 0}},
    {10, {RECORDER, 1, 0}},   {11, {CHANNEL, 3, 10}},     {12, {CHANNEL, 10, 10}},
    {13, {ALARM_IN, 10, 10}}, {14, {ALARM_OUT, 2, 10}},   {20, {RECORDER, 0, 0}},
    {21, {CHANNEL, 20, 20}},  {22, {ALARM_IN, 20, 20}},   {30, {SERVER, 0, 0}},
    {40, {AREA, 41, 0}},      {41, {AREA, 40, 0}},        {42, {CHANNEL, 40, 20}},
};

// Plays the node manager for the rule: an unknown ID returns false and leaves info untouched. In
// the table a parent of 0 ends the walk, and a channel or alarm input outside any area has its
// device as parent, as 12 has 10.
bool LookUp(unsigned int id, RightNodeInfo& info)
{
    auto it = kWorld.find(id);
    if (it == kWorld.end())
        return false;
    info = it->second;
    return true;
}

// One account's entries, the node asked for, and the expected answer. The flag found is separate
// from the mask because a stored 0 is a decision: it gives true with mask 0, whereas no applicable
// entry gives false with mask 0.
struct RightCase {
    // Used as the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    NodeRightMap rights;
    unsigned int node;
    bool found;
    unsigned long long mask;
};

class NodeRightRule : public ::testing::TestWithParam<RightCase>
{
};

TEST_P(NodeRightRule, GivesTheEffectiveRight)
{
    const RightCase& c = GetParam();
    // A value that no case expects, so a call that leaves the mask unwritten fails. Where nothing
    // is found the rule still has to set it to 0.
    unsigned long long mask = 0xDEAD;
    EXPECT_EQ(OSPRY_GetNodeRight(c.rights, c.node, mask, LookUp), c.found);
    EXPECT_EQ(mask, c.mask);
}

// The nearest entry decides and masks are not combined. Channel 11 is looked up as 11, 3, 2, 1, so
// with 0x1 on area 1 and 0x2 on area 2 it gets 0x2, and a zero on area 2 hides whatever area 1
// grants. Channel 12 and alarm input 13 go to recorder 10 and then to its area 1. Alarm outputs
// and servers count only their own entry. Channel 42 leads into areas 40 and 41, which point at
// each other, so the walk has to notice the circle and give up.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeRightRule,
    ::testing::Values(
        RightCase{"ChannelTakesItsAreasMask", {{3, 0x6}}, 11, true, 0x6},
        RightCase{"NearestAncestorWins", {{1, 0x1}, {2, 0x2}}, 11, true, 0x2},
        RightCase{"TopAreaReachesDeepChannel", {{1, 0x3F}}, 11, true, 0x3F},
        RightCase{"ChannelInAreaIgnoresItsDevice", {{10, 0x1FF}}, 11, false, 0},
        RightCase{"ChannelInNoAreaTakesItsDevice", {{10, 0x4}, {1, 0x1}}, 12, true, 0x4},
        RightCase{"ChannelInNoAreaThenDevicesAreas", {{1, 0x8}}, 12, true, 0x8},
        RightCase{"OwnZeroEntryStopsInheritance", {{11, 0}, {3, 0x3F}, {10, 0x1FF}}, 11, true, 0},
        RightCase{"ZeroOnAncestorEndsWalk", {{2, 0}, {1, 0x3F}}, 11, true, 0},
        RightCase{"AlarmInputYieldsItsDevice", {{10, 0x40}}, 13, true, 0x40},
        RightCase{"AlarmInputYieldsDevicesAreas", {{1, 0x10}}, 13, true, 0x10},
        RightCase{"AlarmInputOwnEntryWins", {{13, 0x2}, {10, 0x40}}, 13, true, 0x2},
        RightCase{"AlarmInputOfDeviceInNoArea", {{1, 0x10}}, 22, false, 0},
        RightCase{"AlarmOutputGetsNothing", {{2, 0x3F}, {10, 0x1FF}}, 14, false, 0},
        RightCase{"AlarmOutputOwnEntryCounts", {{14, 0x1}}, 14, true, 0x1},
        RightCase{"ServerGetsNothing", {{1, 0x7}}, 30, false, 0},
        RightCase{"DeviceWalksItsAreas", {{1, 0x100}}, 10, true, 0x100},
        RightCase{"DeviceInNoAreaWithoutEntry", {{1, 0x100}}, 20, false, 0},
        RightCase{"AreaWalksUp", {{1, 0x7}}, 3, true, 0x7},
        RightCase{"UnknownNodeWithoutEntry", {{1, 0x7}}, 999, false, 0},
        RightCase{"UnknownNodeWithEntry", {{999, 0x41}}, 999, true, 0x41},
        RightCase{"EmptyMap", {}, 11, false, 0},
        RightCase{"AreaCycleEnds", {{1, 0x7}}, 42, false, 0}),
    [](const ::testing::TestParamInfo<RightCase>& info) { return std::string(info.param.name); });

// The same rule over the node manager's tree.
class TandrelRights : public ::testing::Test
{
protected:
    // Builds a smaller tree in the node manager: area 1 holds recorder 10 and area 2, and area 2
    // holds channel 11. Channel 12 and alarm input 13 belong to the recorder but to no area.
    void SetUp() override
    {
        TANDREL_Initial(0x1201);
        using namespace CONFIGPACK_STRUCT;
        auto area = [](unsigned int id) {
            _ncfg_area_info a{};
            a.nodeID = id;
            std::strcpy(a.name, "area");
            return a;
        };
        _ncfg_device_info device{};
        device.nodeID = 10;
        device.nodeType = RECORDER;
        device.channelCount = 2;
        device.sensorCount = 1;
        std::strcpy(device.name, "dvr");
        _ncfg_device_ch_info inArea{}, free{};
        inArea.deviceID = free.deviceID = 10;
        inArea.nodeID = 11;
        free.nodeID = 12;
        free.channelNumber = 1;
        _ncfg_device_sensor_info sensor{};
        sensor.deviceID = 10;
        sensor.nodeID = 13;
        CConfigPack pack;
        TEST_PACK::AddBlock(pack, 524, OPERATOR_ADD, std::vector<_ncfg_area_info>{area(1), area(2)});
        TEST_PACK::AddBlock(pack, 513, OPERATOR_ADD, std::vector<_ncfg_device_info>{device});
        TEST_PACK::AddBlock(pack, 514, OPERATOR_ADD, std::vector<_ncfg_device_ch_info>{inArea, free});
        TEST_PACK::AddBlock(pack, 526, OPERATOR_ADD, std::vector<_ncfg_device_sensor_info>{sensor});
        // Each pair is a node and its parent area, with 0 for the top. Nodes 12 and 13 are left
        // out on purpose: that is what puts them in no area and sends their lookup to the
        // recorder.
        TEST_PACK::AddBlock(pack, 525, OPERATOR_ADD,
                            std::vector<_ncfg_disptch_device_info>{{1, 0}, {2, 1}, {10, 1}, {11, 2}});
        TANDREL_UpdateNodeInfo(&pack);
    }
    void TearDown() override { TANDREL_Quit(); }
};

TEST_F(TandrelRights, WalksTheNodeManagersAreaTree)
{
    RightNodeInfo info{};
    ASSERT_TRUE(OSPRY_LookupTandrelNode(11, info));
    // The parent comes from the pair {11, 2} and the device from the channel's own record, so the
    // lookup has to join two blocks.
    EXPECT_EQ(info.areaParentID, 2u);
    EXPECT_EQ(info.deviceID, 10u);
    EXPECT_FALSE(OSPRY_LookupTandrelNode(999, info));

    struct Case {
        NodeRightMap rights;
        unsigned int node;
        bool found;
        unsigned long long mask;
    } cases[] = {
        {{{1, 0x6}}, 11, true, 0x6},        // area > area > channel
        {{{10, 0x1FF}}, 11, false, 0},      // its device does not count
        {{{10, 0x4}}, 12, true, 0x4},       // channel in no area: its device
        {{{1, 0x8}}, 12, true, 0x8},        // then the device's areas
        {{{10, 0x40}}, 13, true, 0x40},     // alarm input: its device
        {{{2, 0x1}}, 999, false, 0},
    };
    for (const Case& c : cases) {
        unsigned long long mask = 0;
        // No lookup is passed, so this runs the default one, which has to read the node manager's
        // tree to give these answers.
        EXPECT_EQ(OSPRY_GetNodeRight(c.rights, c.node, mask), c.found) << c.node;
        EXPECT_EQ(mask, c.mask) << c.node;
    }
}

// Node entries count as stored for every level but the two configuration bits, which only an
// administrator holds: an operator's channel right from its area, whatever an older default or
// an import stored with it.
TEST_F(TandrelRights, OperatorsNodeEntriesCountButConfiguration)
{
    using namespace CONFIGPACK_STRUCT;
    const _user_info op = [] {
        _user_info u{};
        u.userID = 30;
        u.userLevel = 2;
        std::strcpy(u.name, "op");
        return u;
    }();
    // Both accounts differ only in ID, name and level and get the same entries below, so any
    // difference in the answers comes from the level.
    _user_info admin = op;
    admin.userID = 31;
    admin.userLevel = 4;
    std::strcpy(admin.name, "admin");
    CConfigPack pack;
    TEST_PACK::AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, OPERATOR_ADD, std::vector<_user_info>{op, admin});
    // Channel 11 has no entry and takes 0x22 from area 2, while 10, 12 and 13 use their own. The
    // two bits of 0x22 are live view and configuration: the administrator gets both, the operator
    // only live view, and playback is refused to both because it is not stored.
    TEST_PACK::AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, OPERATOR_ADD,
                        std::vector<_node_access_rights>{{30, 2, 0x22}, {30, 10, 0x1C0}, {30, 12, 0x3F}, {30, 13, 0x100},
                                                         {31, 2, 0x22}, {31, 10, 0x1C0}, {31, 12, 0x3F}, {31, 13, 0x100}});
    OSPRY_UpdateNodeInfo(&pack);
    for (unsigned int id : {30u, 31u}) {
        SCOPED_TRACE(id);
        const bool isAdmin = id == 31;
        CUserIterator it(id);
        CUserNode* user = it.GetNext();
        ASSERT_NE(user, nullptr);
        EXPECT_TRUE(user->CheckNodeRight(11, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE));
        EXPECT_FALSE(user->CheckNodeRight(11, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PLAYBACK));
        EXPECT_EQ(user->CheckNodeRight(11, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG), isAdmin);
        EXPECT_EQ(user->CheckNodeRight(12, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG), isAdmin);
        EXPECT_TRUE(user->CheckNodeRight(12, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_BACKUP));
        EXPECT_TRUE(user->CheckNodeRight(10, RIGHT_TYPE_DEF::DEVICE_RIGHT_TALKBACK | RIGHT_TYPE_DEF::DEVICE_RIGHT_LOG_VIEW));
        EXPECT_EQ(user->CheckNodeRight(10, RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG), isAdmin);
        // The alarm input's own entry grants configuration only: no operator's right at all.
        EXPECT_EQ(user->HasNodeRight(13), isAdmin);
    }
    // The fixture's TearDown closes only the node manager, so the accounts added here have to be
    // removed by the test itself.
    OSPRY_Quit();
}

} // namespace
