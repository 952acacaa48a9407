// The channel tree pane: the initial fill, each node change, connection states, which nodes may
// be opened, the talkback menu, and a deleted channel leaving its groups.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/config/DWellPackBuilder.h"
#include "corvane/live/LiveDragData.h"
#include "corvane/live/Zanth_LiveChannelUI.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/ChannelPlacement.h"
#include "tests/corvane/config/ConfigFixture.h"
#include "tests/tandrel/PackFixture.h"

using namespace tandrel_test;
using namespace CONFIGPACK_STRUCT;

namespace {

// Area 100 "Site" holds device 1 "DVR" (channels 11, 12) and area 101 "Sub", which holds
// channel 21 of device 2 "IPC"; area 102 "Empty" holds nothing; area 103 "Hall" holds area
// 104 "Inner" (empty) and channel 22.
class ChannelPaneTest : public ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        StartManager();
        TANDREL_Initial(0x1201);
        PackBuilder b;
        b.Add(DEV, OPERATOR_ADD, std::vector<_ncfg_device_info>{Device(1, "DVR"), Device(2, "IPC", 0x103)})
            .Add(CH, OPERATOR_ADD,
                 std::vector<_ncfg_device_ch_info>{Channel(1, 0, 11, "CH1"), Channel(1, 1, 12, "CH2"),
                                                   Channel(2, 0, 21, "Gate"), Channel(2, 1, 22, "Yard")})
            .Add(AREA, OPERATOR_ADD,
                 std::vector<_ncfg_area_info>{Area(100, "Site"), Area(101, "Sub"), Area(102, "Empty"),
                                              Area(103, "Hall"), Area(104, "Inner")})
            .Add(ATREE, OPERATOR_ADD,
                 std::vector<_ncfg_disptch_device_info>{Relation(1, 100), Relation(101, 100), Relation(21, 101),
                                                        Relation(104, 103), Relation(22, 103)});
        TANDREL_UpdateNodeInfo(&b);
        groups.reset(new DeletedChannelGroupsHeard);
    }
    void TearDown() override
    {
        pane.reset();
        groups.reset();
        TANDREL_Quit();
        ConfigTest::TearDown();
    }
    void Make()
    {
        pane.reset(new Zanth_LiveChannelUI(7));
        QCoreApplication::processEvents();
    }
    void Apply(PackBuilder& b) { Apply(b.Pack()); }
    void Apply(CConfigPack& pack)
    {
        TANDREL_UpdateNodeInfo(&pack);
        QCoreApplication::processEvents();
    }
    QTreeWidgetItem* Item(unsigned id) const { return pane->GetTreeItemByItemData(id); }
    // The tree as "text(id)" lines, children indented.
    std::vector<std::string> Shape() const
    {
        std::vector<std::string> lines;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
            lines.push_back(std::string(size_t(depth * 2), ' ') + item->text(0).toStdString() + "("
                            + std::to_string(item->data(0, Qt::UserRole).toUInt()) + ")");
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < pane->Tree()->topLevelItemCount(); ++i)
            walk(pane->Tree()->topLevelItem(i), 0);
        return lines;
    }

    // As the program runs: the groups' side of a deletion beside the pages.
    std::unique_ptr<DeletedChannelGroupsHeard> groups;
    std::unique_ptr<Zanth_LiveChannelUI> pane;
};

} // namespace

TEST_F(ChannelPaneTest, InitialFillFollowsTheAreaTreeInOneCall)
{
    pane.reset(new Zanth_LiveChannelUI(7));
    // Queued during construction, applied by one queued call.
    EXPECT_EQ(pane->Tree()->topLevelItemCount(), 0);
    QCoreApplication::processEvents();
    const std::vector<std::string> expected = {
        "Site(100)", "  DVR(1)", "    DVR_CH1(11)", "    DVR_CH2(12)", "  Sub(101)", "    IPC_Gate(21)",
        "Empty(102)", "Hall(103)", "  Inner(104)", "  IPC_Yard(22)",
    };
    EXPECT_EQ(Shape(), expected);
    QTreeWidgetItem* area = Item(100);
    QTreeWidgetItem* channel = Item(11);
    ASSERT_TRUE(area && channel);
    EXPECT_EQ(area->foreground(0).color(), QColor(192, 193, 194));
    EXPECT_EQ(channel->foreground(0).color(), QColor(Qt::gray)); // nothing is connected
    EXPECT_TRUE(channel->flags() & Qt::ItemIsDragEnabled);
    EXPECT_EQ(channel->data(0, Qt::UserRole).type(), QVariant::UInt);
}

TEST_F(ChannelPaneTest, NodeChangesAreAppliedInPlace)
{
    Make();
    // A new area at the top, a channel placed in it, a channel moved there from "Sub".
    PackBuilder add;
    add.Add(AREA, OPERATOR_ADD, Area(105, "Gate area")).Add(ATREE, OPERATOR_ADD, Relation(105, 102));
    Apply(add);
    ASSERT_TRUE(Item(105));
    EXPECT_EQ(Item(105)->parent(), Item(102));
    EXPECT_EQ(Item(105)->icon(0).isNull(), false);
    PackBuilder move;
    move.Add(ATREE, OPERATOR_MODIFY, Relation(21, 105));
    Apply(move);
    ASSERT_TRUE(Item(21));
    EXPECT_EQ(Item(21)->parent(), Item(105));
    EXPECT_EQ(Item(101)->childCount(), 0);
    // Renaming the device renames its channels that lie in an area.
    PackBuilder rename;
    rename.Add(DEV, OPERATOR_MODIFY, Device(2, "Cam", 0x103));
    Apply(rename);
    EXPECT_EQ(Item(21)->text(0), "Cam_Gate");
    EXPECT_EQ(Item(22)->text(0), "Cam_Yard");
    // A device that an area holds shows its new name too.
    PackBuilder renameHeld;
    renameHeld.Add(DEV, OPERATOR_MODIFY, Device(1, "Rec"));
    Apply(renameHeld);
    EXPECT_EQ(Item(1)->text(0), "Rec");
    EXPECT_EQ(Item(11)->text(0), "Rec_CH1");
    // Removing an area removes its item with its children.
    PackBuilder del;
    del.Add(ATREE, OPERATOR_DELETE, Relation(101, 100));
    Apply(del);
    EXPECT_EQ(Item(101), nullptr);
    EXPECT_EQ(Item(100)->childCount(), 1);
}

// A device placed in an area shows as a fresh pane shows it: the device with the channels that no
// area holds; taken out, it goes with them.
TEST_F(ChannelPaneTest, APlacedDeviceComesAndGoesWithItsChannels)
{
    PackBuilder device;
    device.Add(DEV, OPERATOR_ADD, Device(3, "NVR"))
        .Add(CH, OPERATOR_ADD, std::vector<_ncfg_device_ch_info>{Channel(3, 0, 31, "A"), Channel(3, 1, 32, "B")})
        .Add(ATREE, OPERATOR_ADD, Relation(32, 102));
    Apply(device);
    Make();
    PackBuilder place;
    place.Add(ATREE, OPERATOR_ADD, Relation(3, 103));
    Apply(place);
    const std::vector<std::string> placed = {
        "Site(100)", "  DVR(1)", "    DVR_CH1(11)", "    DVR_CH2(12)", "  Sub(101)", "    IPC_Gate(21)",
        "Empty(102)", "  NVR_B(32)", "Hall(103)", "  Inner(104)", "  IPC_Yard(22)", "  NVR(3)", "    NVR_A(31)",
    };
    EXPECT_EQ(Shape(), placed);
    pane.reset();
    Make();
    EXPECT_EQ(Shape(), placed);

    PackBuilder out;
    out.Add(ATREE, OPERATOR_DELETE, Relation(3, 103));
    Apply(out);
    EXPECT_EQ(Item(3), nullptr);
    EXPECT_EQ(Item(31), nullptr);
    ASSERT_TRUE(Item(32));
    EXPECT_EQ(Item(32)->parent(), Item(102));
}

// A device added into an area, as the add-device page builds it, shows there at once with its
// channels, as the next start does; channels it reports later join it, one it loses goes, and one
// taken out of the area leaves its siblings there.
TEST_F(ChannelPaneTest, ADeviceAddedIntoAnAreaShowsWithEveryChannelAtOnce)
{
    Make();
    CARROW_SetExePath(QFile::encodeName(m_dir.path()).constData());
    const auto build = [&](auto edit) {
        CConfigPack pack;
        const auto result = edit(pack);
        EXPECT_TRUE(result);
        Apply(pack);
        return result;
    };
    const unsigned dev = build([](CConfigPack& p) {
        return CARROW_CreateDev(p, 102, 0x102, "NVR", "127.0.0.1", 6036, "admin", "pw", 2, 2, 0, 0, 2, nullptr, 0, 0);
    });
    const auto channels = [&] {
        std::vector<unsigned> ids;
        CDevCHIterator it(dev);
        while (CLocalNode* node = it.GetNext())
            ids.push_back(node->GetNodeID());
        return ids;
    };
    const auto under = [&](unsigned id) {
        std::vector<unsigned> ids;
        for (int i = 0; Item(id) && i < Item(id)->childCount(); ++i)
            ids.push_back(Item(id)->child(i)->data(0, Qt::UserRole).toUInt());
        return ids;
    };
    EXPECT_EQ(under(102), std::vector<unsigned>{dev});
    EXPECT_EQ(under(dev), channels());
    // The device reports two more.
    build([&](CConfigPack& p) { return CARROW_UpdateDev(p, dev, 2, 4, 0, 0, 2); });
    std::vector<unsigned> ch = channels();
    ASSERT_EQ(ch.size(), 4u);
    EXPECT_EQ(under(dev), ch);
    build([&](CConfigPack& p) { return CARROW_UpdateDev(p, dev, 2, 3, 0, 0, 2); });
    EXPECT_EQ(Item(ch[3]), nullptr);
    // Out of the area, alone; then into another.
    build([&](CConfigPack& p) { return CARROW_ChangeAreaOfChannel(p, ch[1], 0); });
    EXPECT_EQ(Item(ch[1]), nullptr);
    EXPECT_EQ(under(dev), (std::vector<unsigned>{ch[0], ch[2]}));
    const std::vector<std::string> shape = Shape();
    pane.reset();
    Make();
    EXPECT_EQ(Shape(), shape);
    build([&](CConfigPack& p) { return CARROW_ChangeAreaOfChannel(p, ch[1], 104); });
    ASSERT_TRUE(Item(ch[1]));
    EXPECT_EQ(Item(ch[1])->parent(), Item(104));
    EXPECT_EQ(under(dev), (std::vector<unsigned>{ch[0], ch[2]}));
    CARROW_SetExePath("");
}

TEST_F(ChannelPaneTest, RecordsWithoutAParentItem)
{
    Make();
    CConfigPack unused;
    COneNodeIterator ch11(11), ch12(12), sub(101);
    // An area added without a parent lands at the top level; a channel added so has left every
    // area, its device's included.
    PackBuilder loose;
    loose.Add(AREA, OPERATOR_ADD, Area(106, "Loose"));
    Apply(loose);
    COneNodeIterator area(106);
    pane->AddAreaTree(nullptr, area.GetNode(), unused);
    pane->AddAreaTree(nullptr, ch12.GetNode(), unused);
    pane->slot_UpdateResource(0, 0);
    ASSERT_TRUE(Item(106));
    EXPECT_EQ(Item(106)->parent(), nullptr);
    EXPECT_EQ(Item(12), nullptr);
    // A channel a device reports joins its device's item only where the tree shows the device.
    pane->AddItem(ch12.GetNode(), unused);
    pane->slot_UpdateResource(0, 0);
    ASSERT_TRUE(Item(12));
    EXPECT_EQ(Item(12)->parent(), Item(1));
    COneNodeIterator gate(21);
    pane->DeleteAreaTree(nullptr, gate.GetNode(), unused);
    pane->AddItem(gate.GetNode(), unused);
    pane->slot_UpdateResource(0, 0);
    EXPECT_EQ(Item(21), nullptr);
    // A move re-creates the item under the new parent.
    pane->ModifyAreaTree(nullptr, sub.GetNode(), ch11.GetNode(), unused);
    pane->slot_UpdateResource(0, 0);
    ASSERT_TRUE(Item(11));
    EXPECT_EQ(Item(11)->parent(), Item(101));
    // A move to no parent item hides the channel.
    pane->ModifyAreaTree(nullptr, nullptr, ch11.GetNode(), unused);
    pane->slot_UpdateResource(0, 0);
    EXPECT_EQ(Item(11), nullptr);
}

TEST_F(ChannelPaneTest, ConnectionStatesChangeTheLookOnly)
{
    Make();
    const QString text = Item(11)->text(0);
    pane->UpdateState(0, 0x81, 11, 1);
    EXPECT_EQ(Item(11)->foreground(0).color(), QColor(Qt::gray)); // posted, not direct
    QCoreApplication::processEvents();
    EXPECT_EQ(Item(11)->foreground(0).color(), QColor(192, 193, 194));
    EXPECT_EQ(Item(11)->text(0), text);
    pane->UpdateState(0, 0x81, 11, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(Item(11)->foreground(0).color(), QColor(Qt::gray));
    // A device notice and a notice naming an area are ignored.
    pane->UpdateState(0, 0x102, 11, 1);
    pane->UpdateState(0, 0x81, 100, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(Item(11)->foreground(0).color(), QColor(Qt::gray));
    EXPECT_EQ(Item(100)->foreground(0).color(), QColor(192, 193, 194));
}

TEST_F(ChannelPaneTest, WhichNodesMayBeOpened)
{
    const struct {
        unsigned id;
        bool can;
    } cases[] = {
        {11, true},   // a channel
        {22, true},   // a channel in an area with a sub-area
        {101, true},  // an area with a channel and no sub-area
        {100, false}, // an area with a sub-area and channels
        {103, false}, // a channel and an empty sub-area
        {102, false}, // no channel
        {1, true},    // a device below an area: its channels, no area
        {999, false}, // no such node
    };
    for (const auto& c : cases)
        EXPECT_EQ(LiveChannelTreeWidget::isNodeCanDrag(c.id), c.can) << c.id;
}

// A double click on an area that may be opened leaves its expansion; on one that holds a
// sub-area it expands and collapses it as any tree does.
TEST_F(ChannelPaneTest, DoubleClickTogglesOnlyAreasThatCannotBeOpened)
{
    Make();
    pane->resize(300, 400);
    pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    QTreeWidget* tree = pane->Tree();
    const struct {
        unsigned id;
        bool toggles;
    } cases[] = {
        {101, false}, // a channel, no sub-area: opened instead
        {100, true},  // holds the sub-area "Sub"
        {103, true},  // holds the empty sub-area "Inner"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        tree->expandAll();
        QTreeWidgetItem* item = Item(c.id);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isExpanded());
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(tree->viewport(), &e);
        }
        EXPECT_EQ(tree->currentItem(), item);
        EXPECT_EQ(item->isExpanded(), !c.toggles);
        EXPECT_TRUE(tree->expandsOnDoubleClick());
    }
}

TEST_F(ChannelPaneTest, DragPayloadOnlyForOpenableNodes)
{
    Make();
    std::unique_ptr<QMimeData> mime(pane->Tree()->buildMimeData(Item(101)));
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->data(LiveDragData::kLiveChannel), QByteArray::fromHex("00000065"));
    EXPECT_EQ(pane->Tree()->buildMimeData(Item(100)), nullptr);
    EXPECT_FALSE(pane->Tree()->dragPixmap(Item(11)).isNull());
}

TEST_F(ChannelPaneTest, TalkbackMenuOnLeavesOnly)
{
    Make();
    pane->resize(300, 400);
    pane->show();
    pane->Tree()->expandAll();
    QSignalSpy talk(pane.get(), &Zanth_LiveChannelUI::sig_PTZTalkBack);
    auto rightClick = [&](QTreeWidgetItem* item) -> QStringList {
        QStringList seen;
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions())
                    seen << a->text();
                if (!menu->actions().isEmpty())
                    menu->actions().first()->trigger();
                menu->close();
            }
        });
        const QRect r = pane->Tree()->visualItemRect(item);
        const QPoint at = pane->Tree()->viewport()->mapTo(pane.get(), r.center());
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, pane->mapToGlobal(at));
        QCoreApplication::sendEvent(pane.get(), &e);
        QCoreApplication::processEvents();
        return seen;
    };
    EXPECT_EQ(rightClick(Item(12)), QStringList{LANGUAGE_SRC_GetResourceString("IDCS_PTZ_TALKBACK")});
    ASSERT_EQ(talk.count(), 1);
    EXPECT_EQ(talk.at(0).at(0).toUInt(), 12u);
    // An area without children offers it too; one with children shows nothing.
    EXPECT_EQ(rightClick(Item(102)).size(), 1);
    EXPECT_TRUE(rightClick(Item(100)).isEmpty());
    EXPECT_EQ(talk.count(), 2);
}

TEST_F(ChannelPaneTest, DeletedChannelLeavesEveryGroup)
{
    using DW = CCfgItem_DWellSolution;
    unsigned g1 = 0, g2 = 0, g3 = 0;
    CLocalConfigManager::Instance()->Update(CDWellPackBuilder::Create(DW::TYPE_CH_GROUP, "G1", 10, {21, 11}, &g1).get());
    CLocalConfigManager::Instance()->Update(CDWellPackBuilder::Create(DW::TYPE_CH_GROUP, "G2", 10, {21}, &g2).get());
    CLocalConfigManager::Instance()->Update(CDWellPackBuilder::Create(DW::TYPE_CH_GROUP, "G3", 10, {11}, &g3).get());
    Make();
    // Two live pages open: the groups change once, by the deletion alone.
    Zanth_LiveChannelUI second(8);
    QCoreApplication::processEvents();
    // The channel deleted: its row first, as the builders write it.
    PackBuilder del;
    del.Add(ATREE, OPERATOR_DELETE, Relation(21, 101)).Add(CH, OPERATOR_DELETE, Channel(2, 0, 21, "Gate"));
    Apply(del);
    EXPECT_EQ(Item(21), nullptr);
    EXPECT_EQ(second.GetTreeItemByItemData(21), nullptr);
    auto members = [](unsigned id) {
        DW::CDWellCHGroupIter it(id);
        return it.HasNext() ? it.GetNext().m_members : std::vector<unsigned>{99};
    };
    EXPECT_EQ(members(g1), std::vector<unsigned>{11});
    EXPECT_EQ(members(g2), std::vector<unsigned>{});
    EXPECT_EQ(members(g3), std::vector<unsigned>{11});
}

namespace {

class ChannelGroupDeletionTest : public ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        StartManager();
    }
};

} // namespace

// A channel leaves its groups when it, or its device, is deleted, however it was placed; taken out
// of its area or moved, it keeps them.
TEST_F(ChannelGroupDeletionTest, DeletionNotPlacementTakesChannelsOutOfTheGroups)
{
    using namespace channel_placement;
    using DW = CCfgItem_DWellSolution;
    using Members = std::vector<unsigned>;
    ForEachCase([](Layout layout, const Case& c) {
        SCOPED_TRACE(Trace(layout, c));
        const std::vector<Members> groups = {{11, 21}, {12}, {21, 12, 11}};
        std::vector<unsigned> ids;
        for (const Members& m : groups) {
            unsigned id = 0;
            CLocalConfigManager::Instance()->Update(CDWellPackBuilder::Create(DW::TYPE_CH_GROUP, "G", 10, m, &id).get());
            ids.push_back(id);
        }
        DeletedChannelGroupsHeard heard;
        Zanth_LiveChannelUI pane(7);
        QCoreApplication::processEvents();
        ASSERT_TRUE(c.change());
        QCoreApplication::processEvents();
        for (size_t i = 0; i < groups.size(); ++i) {
            Members expected;
            for (unsigned ch : groups[i])
                if (!c.ended.count(ch))
                    expected.push_back(ch);
            DW::CDWellCHGroupIter it(ids[i]);
            ASSERT_TRUE(it.HasNext());
            EXPECT_EQ(it.GetNext().m_members, expected) << "group " << i;
        }
    });
}
