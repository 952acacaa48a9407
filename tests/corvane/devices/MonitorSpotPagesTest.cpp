// The pages that change the area of cameras, on the real database and node tree: the packs they
// build are compared byte for byte with the edits they stand for.
#include <gtest/gtest.h>

#include "PageFixture.h"
#include "corvane/devices/MonitorSpotPages.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/WaitingDlg.h"
#include "layer3_abstract/TypeCheck.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tests/corvane/shell/BoxCloser.h"

#include <QLabel>
#include <QStandardItem>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

namespace {

// The area that holds the node, 0 when none does.
unsigned int AreaOf(unsigned int id)
{
    COneNodeIterator it(id);
    CLocalNode* node = it.GetNode();
    if (!node)
        return 0;
    const unsigned int parent = node->GetAreaParentNodeID();
    COneNodeIterator p(parent);
    return p.GetNode() && CTypeCheck::IsArea_s(p.GetNode()->GetNodeType()) ? parent : 0;
}

QByteArray Bytes(const CConfigPack* pack)
{
    if (!pack)
        return QByteArray();
    char* buffer = nullptr;
    const int length = pack->GetBlockBuf(buffer);
    QByteArray out(buffer, length);
    pack->ReleaseConfigData(buffer);
    return out;
}

std::vector<unsigned int> Ids(const QList<QTreeWidgetItem*>& items)
{
    std::vector<unsigned int> out;
    for (QTreeWidgetItem* item : items)
        out.push_back(item->data(0, TreeItemExchangeBaseDlg::ROLE_KEY).toUInt());
    return out;
}

QTreeWidgetItem* ItemOf(const QList<QTreeWidgetItem*>& items, unsigned int id)
{
    for (QTreeWidgetItem* item : items)
        if (item->data(0, TreeItemExchangeBaseDlg::ROLE_KEY).toUInt() == id)
            return item;
    return nullptr;
}

// Lobby holds ch[0] and, in its sub-area Side, ch[1]; Yard holds ch[2]; ch[3] is in no area.
// Both cameras of the second device are in Lobby.
class CameraAreaPages : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        lobby = CreateArea("Lobby");
        side = CreateArea("Side", lobby);
        yard = CreateArea("Yard");
        ASSERT_TRUE(lobby && side && yard);
        ASSERT_TRUE(Save([&](CConfigPack& pack) {
            front = CARROW_CreateDev(pack, 0, 0x102, "Front", "127.0.10.2", 6036, "admin", "x", 2, 4, 0, 0, 2, nullptr,
                                     0, 0);
            back = CARROW_CreateDev(pack, 0, 0x102, "Back", "127.0.10.3", 6036, "admin", "x", 2, 2, 0, 0, 2, nullptr, 0,
                                    0);
        }));
        ch = Channels(front);
        other = Channels(back);
        ASSERT_EQ(ch.size(), 4u);
        ASSERT_EQ(other.size(), 2u);
        // New channels have no names: "CH1", "CH2", ... as a device reports them.
        ASSERT_TRUE(Save([&](CConfigPack& pack) {
            std::vector<CONFIGPACK_STRUCT::_ncfg_device_ch_info> named;
            for (unsigned int device : {front, back}) {
                CDevCHIterator it(device);
                while (CLocalNode* node = it.GetNext()) {
                    CONFIGPACK_STRUCT::_ncfg_device_ch_info r{};
                    std::memcpy(&r, node->GetNodeInfo(), std::min<size_t>(sizeof r, node->GetNodeInfoLen()));
                    std::snprintf(r.name, sizeof r.name, "CH%u", unsigned(r.channelNumber + 1));
                    named.push_back(r);
                }
            }
            const unsigned int dest = 0;
            pack.AddListItemInfo(named, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, CONFIGPACK_STRUCT::OPERATOR_MODIFY,
                                 dest);
        }));
        ASSERT_TRUE(WaitUntil([&] { return DEVICE::NodeName(Node(other[1]), false) == "CH2"; }));
        ASSERT_TRUE(PlaceAll());
    }
    // Every camera back in its area of the start.
    bool PlaceAll()
    {
        const std::pair<unsigned int, unsigned int> places[] = {{ch[0], lobby},    {ch[1], side},
                                                                {ch[2], yard},     {ch[3], 0},
                                                                {other[0], lobby}, {other[1], lobby}};
        std::vector<std::pair<unsigned int, unsigned int>> moves;
        for (const auto& p : places)
            if (AreaOf(p.first) != p.second)
                moves.push_back(p);
        bool ok = moves.empty() || Save([&](CConfigPack& pack) {
            for (const auto& m : moves)
                CARROW_ChangeAreaOfChannel(pack, m.first, m.second);
        });
        for (const auto& p : places)
            ok = ok && WaitUntil([&] { return AreaOf(p.first) == p.second; });
        return ok;
    }
    // A recorder of two cameras added into the yard, as the add-device page adds it.
    void AddIntoYard(unsigned int& added, std::vector<unsigned int>& cameras)
    {
        ASSERT_TRUE(Save([&](CConfigPack& pack) {
            added = CARROW_CreateDev(pack, yard, 0x102, "Hand", "127.0.10.4", 6036, "admin", "x", 2, 2, 0, 0, 2,
                                     nullptr, 0, 0);
        }));
        cameras = Channels(added);
        ASSERT_EQ(cameras.size(), 2u);
    }
    // The cameras of an area's subtree, in walk order.
    static std::vector<unsigned int> Walk(unsigned int area)
    {
        std::vector<unsigned int> out;
        CAreaTreeNLRIterator it(area);
        while (CLocalNode* node = it.GetNext())
            if (CTypeCheck::IsChannel_s(node->GetNodeType()))
                out.push_back(node->GetNodeID());
        return out;
    }
    static CLocalNode* Node(unsigned int id)
    {
        COneNodeIterator it(id);
        return it.GetNode();
    }
    static std::vector<unsigned int> Channels(unsigned int device)
    {
        std::vector<unsigned int> out;
        CDevCHIterator it(device);
        while (CLocalNode* node = it.GetNext())
            out.push_back(node->GetNodeID());
        return out;
    }
    // The bytes of a pack holding these edits, read now (before any of them is applied).
    static QByteArray Edits(const std::vector<std::pair<unsigned int, unsigned int>>& edits)
    {
        CConfigPack pack;
        for (const auto& e : edits)
            EXPECT_TRUE(CARROW_ChangeAreaOfChannel(pack, e.first, e.second));
        return Bytes(&pack);
    }
    static void Check(const QList<QTreeWidgetItem*>& items, unsigned int id)
    {
        QTreeWidgetItem* item = ItemOf(items, id);
        ASSERT_NE(item, nullptr) << id;
        item->setCheckState(0, Qt::Checked);
    }
    unsigned int lobby = 0, side = 0, yard = 0, front = 0, back = 0;
    std::vector<unsigned int> ch, other;
};

TEST_F(CameraAreaPages, AddPageListsTheAreasCamerasAndTheFreeOnes)
{
    DeviceMonitorSpotAddDlg page;
    page.SetExeParam(lobby, _tagFunc_Page_Jump_Param());
    EXPECT_EQ(page.mainTitle()->text(), "IDCS_ADD_MP_TO_AREA_S Lobby");
    ASSERT_EQ(page.rightTree()->topLevelItemCount(), 1);
    QTreeWidgetItem* top = page.rightTree()->topLevelItem(0);
    EXPECT_EQ(top->text(0), "Lobby");
    // The sub-area's camera stands directly under the area, in walk order.
    EXPECT_EQ(top->childCount(), 4);
    std::vector<unsigned int> right = Ids(page.m_rightLeaves);
    std::sort(right.begin(), right.end());
    std::vector<unsigned int> expected{ch[0], ch[1], other[0], other[1]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(right, expected);
    EXPECT_EQ(ItemOf(page.m_rightLeaves, ch[1])->text(0), "Front_CH2");
    EXPECT_EQ(ItemOf(page.m_rightLeaves, ch[1])->data(0, TreeItemExchangeBaseDlg::ROLE_GROUP_KEY).toUInt(), front);
    // Only the device with a free camera is offered, with that camera by its plain name.
    EXPECT_EQ(Ids(page.m_leftGroups), std::vector<unsigned int>{front});
    EXPECT_EQ(Ids(page.m_leftLeaves), std::vector<unsigned int>{ch[3]});
    EXPECT_EQ(page.m_leftLeaves[0]->text(0), "CH4");
    EXPECT_FALSE(page.moveLeftButton()->isEnabled());
    EXPECT_FALSE(page.moveRightButton()->isEnabled());
}

TEST_F(CameraAreaPages, AddPageMovesGiveTheirEdits)
{
    struct Case {
        const char* name;
        std::vector<std::pair<bool, unsigned int>> moves;  // (to the right, camera index of `all`)
        std::vector<std::pair<int, int>> edits;             // (camera index, 0 out or 1 into Lobby)
    };
    // Indexes: 0..3 the first device's cameras, 4 and 5 the second's.
    const Case cases[] = {
        {"a sub-area camera taken out", {{false, 1}}, {{1, 0}}},
        {"a free camera put in", {{true, 3}}, {{3, 1}}},
        {"in and out again", {{true, 3}, {false, 3}}, {}},
        {"out and in again", {{false, 4}, {true, 4}}, {}},
        {"two out, one in", {{false, 0}, {false, 5}, {true, 3}}, {{3, 1}, {0, 0}, {5, 0}}},
    };
    std::vector<unsigned int> all = ch;
    all.insert(all.end(), other.begin(), other.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceMonitorSpotAddDlg page;
        page.SetExeParam(lobby, _tagFunc_Page_Jump_Param());
        for (const auto& move : c.moves) {
            if (move.first) {
                Check(page.m_leftLeaves, all[move.second]);
                emit page.leftTree()->itemClicked(page.leftTree()->topLevelItem(0), 0);
                EXPECT_TRUE(page.moveRightButton()->isEnabled());
                page.moveRightButton()->click();
                EXPECT_FALSE(page.moveRightButton()->isEnabled());
            } else {
                Check(page.m_rightLeaves, all[move.second]);
                emit page.rightTree()->itemClicked(page.rightTree()->topLevelItem(0), 0);
                EXPECT_TRUE(page.moveLeftButton()->isEnabled());
                page.moveLeftButton()->click();
                EXPECT_FALSE(page.moveLeftButton()->isEnabled());
            }
        }
        // Cameras put in come first, then those taken out, in the area's walk order.
        const std::vector<unsigned int> walk = Walk(lobby);
        std::vector<std::pair<unsigned int, unsigned int>> edits;
        for (const auto& e : c.edits)
            if (e.second)
                edits.push_back({all[e.first], lobby});
        for (unsigned int id : walk)
            for (const auto& e : c.edits)
                if (!e.second && all[e.first] == id)
                    edits.push_back({id, 0});
        const QByteArray expected = edits.empty() ? QByteArray() : Edits(edits);
        page.slot_Enter();
        EXPECT_EQ(Bytes(page.configPack()), expected);
        EXPECT_EQ(page.isSaving(), !edits.empty());
        ASSERT_TRUE(WaitUntil([&] { return !page.isSaving(); }));
        for (const auto& e : edits)
            EXPECT_TRUE(WaitUntil([&] { return AreaOf(e.first) == e.second; })) << e.first;
        ASSERT_TRUE(PlaceAll());
    }
}

TEST_F(CameraAreaPages, DeviceItemsComeAndGoWithTheirCameras)
{
    DeviceMonitorSpotAddDlg page;
    page.SetExeParam(lobby, _tagFunc_Page_Jump_Param());
    Check(page.m_rightLeaves, other[0]);
    Check(page.m_rightLeaves, other[1]);
    page.slot_MoveToLeft();
    ASSERT_EQ(Ids(page.m_leftGroups), (std::vector<unsigned int>{front, back}));
    QTreeWidgetItem* backItem = page.m_leftGroups[1];
    EXPECT_EQ(backItem->text(0), "Back");
    EXPECT_EQ(backItem->childCount(), 2);
    EXPECT_EQ(ItemOf(page.m_leftLeaves, other[0])->text(0), "CH1");
    // Back again, one at a time: the device item goes with the last.
    Check(page.m_leftLeaves, other[0]);
    page.slot_MoveToRight();
    EXPECT_EQ(Ids(page.m_leftGroups).size(), 2u);
    EXPECT_EQ(ItemOf(page.m_rightLeaves, other[0])->text(0), "Back_CH1");
    Check(page.m_leftLeaves, other[1]);
    page.slot_MoveToRight();
    EXPECT_EQ(Ids(page.m_leftGroups), std::vector<unsigned int>{front});
    EXPECT_EQ(page.leftTree()->topLevelItemCount(), 1);
    EXPECT_EQ(page.rightTree()->topLevelItem(0)->childCount(), 4);
    page.slot_Enter();
    EXPECT_EQ(page.configPack(), nullptr);
    EXPECT_FALSE(page.isSaving());
}

// Opened for no area (none chosen, a device, an ID gone) after the lobby: the page says so, shows
// neither the lobby's name nor a channel to move, and its OK says so again and assigns nothing.
TEST_F(CameraAreaPages, AddPageForANodeThatIsNoAreaSaysSoAndAssignsNothing)
{
    DeviceMonitorSpotAddDlg page;
    for (unsigned int node : {0u, front, 0x7FFFFFu}) {
        SCOPED_TRACE(node);
        page.SetExeParam(lobby, _tagFunc_Page_Jump_Param());
        ASSERT_FALSE(page.m_leftLeaves.isEmpty());
        BoxCloser closer;
        page.SetExeParam(node, _tagFunc_Page_Jump_Param());
        EXPECT_EQ(closer.texts, std::vector<QString>{"IDCS_PROMPT_AREA_NOT_EXIST"});
        EXPECT_EQ(page.rightTree()->topLevelItemCount(), 0);
        EXPECT_EQ(page.mainTitle()->text(), "IDCS_ADD_MP_TO_AREA_S ");  // no area's name, no bare placeholder
        EXPECT_EQ(page.leftTree()->topLevelItemCount(), 0);
        EXPECT_TRUE(page.m_leftLeaves.isEmpty());
        page.slot_Enter();
        EXPECT_EQ(closer.texts, std::vector<QString>(2, "IDCS_PROMPT_AREA_NOT_EXIST"));
        EXPECT_EQ(page.configPack(), nullptr);
        EXPECT_FALSE(page.isSaving());
    }
    EXPECT_EQ(AreaOf(ch[3]), 0u);
}

TEST_F(CameraAreaPages, RemovePageTakesTheCameraOutOfEveryArea)
{
    DeviceMonitorSpotDeleteDlg page;
    page.SetExeParam(ch[1], _tagFunc_Page_Jump_Param());
    EXPECT_EQ(page.mainTitle()->text(), "IDCS_SURE_TO_REMOVE_MONITOR_POINT Front_CH2");
    const QByteArray expected = Edits({{ch[1], 0}});
    page.slot_Enter();
    EXPECT_EQ(Bytes(page.configPack()), expected);
    ASSERT_NE(page.waitWnd(), nullptr);
    EXPECT_EQ(page.waitWnd()->textLabel()->text(), "IDCS_REMOVING_MONITOR_POINT");
    EXPECT_TRUE(WaitUntil([&] { return !page.isSaving() && AreaOf(ch[1]) == 0; }));
    EXPECT_EQ(AreaOf(ch[0]), lobby);
}

// A device added with an area, as the add-device page adds it, is in the area with its cameras:
// one camera leaves the area through the remove page, without a failure, the other stays.
TEST_F(CameraAreaPages, RemovePageTakesOutACameraOfADeviceAddedWithItsArea)
{
    unsigned int added = 0;
    std::vector<unsigned int> cameras;
    ASSERT_NO_FATAL_FAILURE(AddIntoYard(added, cameras));
    EXPECT_EQ(Walk(yard), (std::vector<unsigned int>{ch[2], cameras[0], cameras[1]}));
    EXPECT_EQ(AreaOf(added), yard);

    DeviceMonitorSpotDeleteDlg page;
    page.SetExeParam(cameras[0], _tagFunc_Page_Jump_Param());
    EXPECT_EQ(page.mainTitle()->text(), "IDCS_SURE_TO_REMOVE_MONITOR_POINT Hand_");
    BoxCloser closer;
    page.slot_Enter();
    EXPECT_TRUE(WaitUntil([&] { return !page.isSaving(); }));
    EXPECT_TRUE(closer.texts.empty()) << closer.texts.front().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return Walk(yard) == std::vector<unsigned int>{ch[2], cameras[1]}; }));
    EXPECT_EQ(AreaOf(added), yard);
}

// On the area's add page the cameras of a device added into the area are the area's, not free
// ones; one taken out there leaves the area alone.
TEST_F(CameraAreaPages, AddPageListsACameraOfADeviceInTheAreaOnceAndTakesItOut)
{
    unsigned int added = 0;
    std::vector<unsigned int> cameras;
    ASSERT_NO_FATAL_FAILURE(AddIntoYard(added, cameras));
    DeviceMonitorSpotAddDlg page;
    page.SetExeParam(yard, _tagFunc_Page_Jump_Param());
    EXPECT_EQ(Ids(page.m_rightLeaves), (std::vector<unsigned int>{ch[2], cameras[0], cameras[1]}));
    for (unsigned int camera : cameras)
        EXPECT_EQ(ItemOf(page.m_leftLeaves, camera), nullptr) << camera;
    EXPECT_FALSE(Ids(page.m_leftGroups).empty());
    for (unsigned int group : Ids(page.m_leftGroups))
        EXPECT_NE(group, added);

    Check(page.m_rightLeaves, cameras[0]);
    page.slot_MoveToLeft();
    BoxCloser closer;
    page.slot_Enter();
    EXPECT_EQ(Bytes(page.configPack()), Edits({{cameras[0], 0}}));
    EXPECT_TRUE(WaitUntil([&] { return !page.isSaving(); }));
    EXPECT_TRUE(closer.texts.empty()) << closer.texts.front().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return Walk(yard) == std::vector<unsigned int>{ch[2], cameras[1]}; }));
}

TEST_F(CameraAreaPages, MovePagePreselectsOnlyATopLevelArea)
{
    DeviceMonitorSpotChangeAreaDlg page;
    page.SetExeParam(ch[0], _tagFunc_Page_Jump_Param());
    EXPECT_EQ(page.mainTitle()->text(), "IDCS_CHANGE_MP_AREA_S Front_CH1");
    EXPECT_EQ(page.currentArea(), lobby);
    ASSERT_NE(page.areaBox()->currentItem(), nullptr);
    EXPECT_EQ(page.areaBox()->currentItem()->text(), "Lobby");
    // Lobby with Side below it, and Yard.
    QStandardItemModel* model = page.areaBox()->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->item(0)->child(0)->text(), "Side");
    // Its own area: nothing saved.
    page.slot_Enter();
    EXPECT_EQ(page.configPack(), nullptr);

    // A camera of a sub-area: nothing current, and OK moves it nowhere.
    page.SetExeParam(ch[1], _tagFunc_Page_Jump_Param());
    EXPECT_EQ(page.currentArea(), side);
    EXPECT_EQ(page.areaBox()->currentItem(), nullptr);
    EXPECT_FALSE(page.areaBox()->treeView()->currentIndex().isValid());
    page.slot_Enter();
    EXPECT_EQ(page.configPack(), nullptr);
    EXPECT_FALSE(page.isSaving());
    EXPECT_EQ(AreaOf(ch[1]), side);

    // Chosen: Yard.
    page.SetExeParam(ch[0], _tagFunc_Page_Jump_Param());
    DEVICE::SelectChoice(page.areaBox(), model->item(1)->index());
    const QByteArray expected = Edits({{ch[0], yard}});
    page.slot_Enter();
    EXPECT_EQ(Bytes(page.configPack()), expected);
    ASSERT_NE(page.waitWnd(), nullptr);
    EXPECT_EQ(page.waitWnd()->textLabel()->text(), "IDCS_REMOVING_MONITOR_POINT");
    EXPECT_TRUE(WaitUntil([&] { return !page.isSaving() && AreaOf(ch[0]) == yard; }));
}

} // namespace
