// The area and channel tree: its fill, node changes batched per update, connection looks, drag
// bytes, check lists, and a node out of the tree keeping its dwell groups.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMimeData>

#include <functional>
#include <memory>

#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/config/DWellPackBuilder.h"
#include "corvane/playback/AreaChannelTree.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/config/ConfigFixture.h"
#include "tests/tandrel/PackFixture.h"

using namespace tandrel_test;
using namespace CONFIGPACK_STRUCT;

namespace {

class OneTree : public AreaChannelTree
{
public:
    OneTree(bool checks, bool drags) : AreaChannelTree(nullptr, checks, drags) {}
};

std::unique_ptr<CConfigPack> Group(const char* name, const std::vector<unsigned>& members, unsigned& id)
{
    return CDWellPackBuilder::Create(CCfgItem_DWellSolution::TYPE_CH_GROUP, name, 10, members, &id);
}

QImage Look(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Area 7 "Site" holds device 1 "DVR" (channels 1234 "Gate", 12 "Yard") and area 8 "Sub", which
// holds channel 21 "Door" of device 2 "IPC".
class AreaTreeTest : public ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        StartManager();
        TANDREL_Initial(0x1201);
    }
    void TearDown() override
    {
        trees.clear();
        TANDREL_Quit();
        ConfigTest::TearDown();
    }
    void Fill()
    {
        PackBuilder b;
        b.Add(DEV, OPERATOR_ADD, std::vector<_ncfg_device_info>{Device(1, "DVR"), Device(2, "IPC", 0x103)})
            .Add(CH, OPERATOR_ADD,
                 std::vector<_ncfg_device_ch_info>{Channel(1, 0, 1234, "Gate"), Channel(1, 1, 12, "Yard"),
                                                   Channel(2, 0, 21, "Door")})
            .Add(AREA, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(7, "Site"), Area(8, "Sub")})
            .Add(ATREE, OPERATOR_ADD,
                 std::vector<_ncfg_disptch_device_info>{Relation(1, 7), Relation(8, 7), Relation(21, 8)});
        Apply(b);
    }
    OneTree* Make(bool checks = false, bool drags = true)
    {
        trees.emplace_back(new OneTree(checks, drags));
        QCoreApplication::processEvents();
        return trees.back().get();
    }
    void Apply(PackBuilder& b)
    {
        TANDREL_UpdateNodeInfo(&b);
        QCoreApplication::processEvents();
    }
    // The tree as "text(id<parent)" lines, children indented.
    static std::vector<std::string> Shape(AreaChannelTree* tree)
    {
        std::vector<std::string> lines;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
            lines.push_back(std::string(size_t(depth * 2), ' ') + item->text(0).toStdString() + "("
                            + std::to_string(AreaChannelTree::itemNodeID(item)) + "<"
                            + std::to_string(AreaChannelTree::itemParentID(item)) + ")");
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i), 0);
        return lines;
    }

    std::vector<std::unique_ptr<OneTree>> trees;
};

const std::vector<std::string> kFilled = {
    "Site(7<0)", "  DVR(1<7)", "    DVR_Gate(1234<1)", "    DVR_Yard(12<1)", "  Sub(8<7)", "    IPC_Door(21<8)",
};

} // namespace

TEST_F(AreaTreeTest, FillsAfterOneEventLoopPassParentsFirst)
{
    Fill();
    trees.emplace_back(new OneTree(false, true));
    AreaChannelTree* tree = trees.back().get();
    EXPECT_EQ(tree->topLevelItemCount(), 0); // queued while registering
    QCoreApplication::processEvents();
    EXPECT_EQ(Shape(tree), kFilled);
    EXPECT_TRUE(tree->isHeaderHidden());
    EXPECT_EQ(tree->dragDropMode(), QAbstractItemView::DragOnly);

    QTreeWidgetItem* area = tree->GetTreeItemByNodeID(7);
    QTreeWidgetItem* device = tree->GetTreeItemByNodeID(1);
    QTreeWidgetItem* channel = tree->GetTreeItemByNodeID(1234);
    ASSERT_TRUE(area && device && channel);
    EXPECT_EQ(Look(area->icon(0)), Look(QIcon(":/skin/home.png")));
    EXPECT_EQ(area->foreground(0).color(), QColor(192, 193, 194));
    EXPECT_TRUE(device->icon(0).isNull());
    EXPECT_TRUE(device->data(0, Qt::ForegroundRole).isNull());
    EXPECT_EQ(Look(channel->icon(0)), Look(QIcon(":/skin/camera_disconnect.png"))); // nothing connected
    EXPECT_EQ(channel->foreground(0).color(), QColor(Qt::gray));
    EXPECT_EQ(AreaChannelTree::itemNodeType(channel), 0x81u);
    EXPECT_TRUE(channel->flags() & Qt::ItemIsDragEnabled);
    EXPECT_EQ(channel->data(0, Qt::CheckStateRole), QVariant()); // no check boxes here
    EXPECT_EQ(tree->GetTreeItemByNodeID(999), nullptr);
    EXPECT_EQ(tree->curItemNodeID(), 0u);
    tree->setCurrentItem(channel);
    EXPECT_EQ(tree->curItemParentID(), 1u);
    EXPECT_EQ(tree->curItemNodeID(), 1234u);
    EXPECT_EQ(tree->curItemNodeType(), 0x81u);
}

TEST_F(AreaTreeTest, EmptyNodeTreeShowsNothingUntilAnAdd)
{
    AreaChannelTree* tree = Make();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    Fill();
    // Only placements in the area tree are told: the root area has no add, so the device, with its
    // channels, and the sub-area, whose parent has no item, stand at the top.
    EXPECT_EQ(Shape(tree), (std::vector<std::string>{"DVR(1<7)", "  DVR_Gate(1234<1)", "  DVR_Yard(12<1)",
                                                      "Sub(8<7)", "  IPC_Door(21<8)"}));
}

TEST_F(AreaTreeTest, RecordsOfOneUpdateAreAppliedTogether)
{
    Fill();
    AreaChannelTree* tree = Make();
    AreaChannelTree* second = Make(true, false);
    CConfigPack unused;
    COneNodeIterator yard(12), sub(8);
    // Nothing shows before the update's end.
    tree->ModifyAreaTree(nullptr, sub.GetNode(), yard.GetNode(), unused);
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->GetTreeItemByNodeID(12)->parent(), tree->GetTreeItemByNodeID(1));
    tree->UpdateCompleted();
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->GetTreeItemByNodeID(12)->parent(), tree->GetTreeItemByNodeID(8));
    EXPECT_EQ(AreaChannelTree::itemParentID(tree->GetTreeItemByNodeID(12)), 8u);

    // A renamed device renames its channels in every tree.
    PackBuilder rename;
    rename.Add(DEV, OPERATOR_MODIFY, Device(2, "Cam", 0x103));
    Apply(rename);
    EXPECT_EQ(tree->GetTreeItemByNodeID(21)->text(0), "Cam_Door");
    EXPECT_EQ(second->GetTreeItemByNodeID(21)->text(0), "Cam_Door");
    // A device that an area holds shows its new name too.
    PackBuilder held;
    held.Add(DEV, OPERATOR_MODIFY, Device(1, "Rec"));
    Apply(held);
    for (AreaChannelTree* t : {tree, second}) {
        EXPECT_EQ(t->GetTreeItemByNodeID(1)->text(0), "Rec");
        EXPECT_EQ(t->GetTreeItemByNodeID(1234)->text(0), "Rec_Gate");
    }
    PackBuilder area;
    area.Add(AREA, OPERATOR_MODIFY, Area(8, "Hall"));
    Apply(area);
    EXPECT_EQ(tree->GetTreeItemByNodeID(8)->text(0), "Hall");
}

TEST_F(AreaTreeTest, RecordsForMissingItemsAndSecondAdds)
{
    Fill();
    AreaChannelTree* tree = Make();
    CConfigPack unused;
    COneNodeIterator gate(1234), site(7), sub(8);
    // A move of a top-level item changes nothing; a move to a parent without item takes it out.
    tree->ModifyAreaTree(nullptr, sub.GetNode(), site.GetNode(), unused); // not a channel: ignored
    tree->slot_UpdateResource(1);
    EXPECT_EQ(Shape(tree), kFilled);
    // A second add makes a second item; lookups keep the first in tree order.
    tree->AddAreaTree(site.GetNode(), gate.GetNode(), unused);
    tree->slot_UpdateResource(1);
    QTreeWidgetItem* first = tree->GetTreeItemByNodeID(1234);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), tree->GetTreeItemByNodeID(1));
    EXPECT_EQ(tree->GetTreeItemByNodeID(7)->childCount(), 3);
    // Moving the first copy below the second one's position makes the second the first.
    tree->ModifyAreaTree(nullptr, sub.GetNode(), gate.GetNode(), unused);
    tree->slot_UpdateResource(1);
    EXPECT_EQ(first->parent(), tree->GetTreeItemByNodeID(8));
    EXPECT_EQ(tree->GetTreeItemByNodeID(1234), first); // Sub comes before the copy under Site
    // An add whose parent has no item becomes top-level.
    tree->AddAreaTree(nullptr, sub.GetNode(), unused);
    tree->slot_UpdateResource(1);
    EXPECT_EQ(tree->topLevelItemCount(), 2);
    // Move to no parent item: the first copy leaves the tree.
    tree->ModifyAreaTree(nullptr, nullptr, gate.GetNode(), unused);
    tree->slot_UpdateResource(1);
    EXPECT_EQ(tree->GetTreeItemByNodeID(8)->childCount(), 1);
    EXPECT_EQ(tree->GetTreeItemByNodeID(1234)->parent(), tree->GetTreeItemByNodeID(7));
    // A channel added without an area has left every area, its device's included.
    tree->AddAreaTree(nullptr, gate.GetNode(), unused);
    tree->slot_UpdateResource(1);
    EXPECT_EQ(tree->GetTreeItemByNodeID(1234), nullptr);
    // A channel a device reports joins its device's item only, where the tree shows the device.
    COneNodeIterator door(21);
    tree->AddItem(gate.GetNode(), unused);
    tree->AddItem(door.GetNode(), unused);
    tree->slot_UpdateResource(1);
    ASSERT_TRUE(tree->GetTreeItemByNodeID(1234));
    EXPECT_EQ(tree->GetTreeItemByNodeID(1234)->parent(), tree->GetTreeItemByNodeID(1));
    EXPECT_EQ(tree->GetTreeItemByNodeID(21)->parent(), tree->GetTreeItemByNodeID(8));
    EXPECT_EQ(tree->GetTreeItemByNodeID(8)->childCount(), 1);
}

// A device added into an area shows there at once with its channels, as a fresh tree shows it;
// channels it reports join it, one it loses goes, one taken out of the area leaves alone.
TEST_F(AreaTreeTest, ADeviceAddedIntoAnAreaShowsWithEveryChannelAtOnce)
{
    Fill();
    AreaChannelTree* tree = Make();
    CARROW_SetExePath(QFile::encodeName(m_dir.path()).constData());
    const auto build = [&](auto edit) {
        CConfigPack pack;
        const auto result = edit(pack);
        EXPECT_TRUE(result);
        TANDREL_UpdateNodeInfo(&pack);
        QCoreApplication::processEvents();
        return result;
    };
    const unsigned dev = build([](CConfigPack& p) { return CARROW_CreateDev(p, 8, 0x102, "NVR", "17", 0, 0); });
    build([&](CConfigPack& p) { return CARROW_UpdateDev(p, dev, 2, 3, 0, 0, 2); });
    std::vector<unsigned> ch;
    {
        CDevCHIterator it(dev);
        while (CLocalNode* node = it.GetNext())
            ch.push_back(node->GetNodeID());
    }
    ASSERT_EQ(ch.size(), 3u);
    const auto under = [&](unsigned id) {
        std::vector<unsigned> ids;
        QTreeWidgetItem* item = tree->GetTreeItemByNodeID(id);
        for (int i = 0; item && i < item->childCount(); ++i)
            ids.push_back(AreaChannelTree::itemNodeID(item->child(i)));
        return ids;
    };
    EXPECT_EQ(under(8), (std::vector<unsigned>{21, dev}));
    EXPECT_EQ(under(dev), ch);
    EXPECT_EQ(Shape(tree), Shape(Make()));
    build([&](CConfigPack& p) { return CARROW_UpdateDev(p, dev, 2, 2, 0, 0, 2); });
    EXPECT_EQ(tree->GetTreeItemByNodeID(ch[2]), nullptr);
    build([&](CConfigPack& p) { return CARROW_ChangeAreaOfChannel(p, ch[0], 0); });
    EXPECT_EQ(tree->GetTreeItemByNodeID(ch[0]), nullptr);
    EXPECT_EQ(under(dev), std::vector<unsigned>{ch[1]});
    EXPECT_EQ(Shape(tree), Shape(Make()));
    build([&](CConfigPack& p) { return CARROW_ChangeAreaOfChannel(p, ch[0], 7); });
    ASSERT_TRUE(tree->GetTreeItemByNodeID(ch[0]));
    EXPECT_EQ(tree->GetTreeItemByNodeID(ch[0])->parent(), tree->GetTreeItemByNodeID(7));
    EXPECT_EQ(Shape(tree), Shape(Make()));
    CARROW_SetExePath("");
}

TEST_F(AreaTreeTest, DeletingAnAreaTakesItsSubtreeAndMovesTheCurrentItemUp)
{
    Fill();
    AreaChannelTree* tree = Make();
    AreaChannelTree* other = Make();
    tree->setCurrentItem(tree->GetTreeItemByNodeID(8));
    other->setCurrentItem(other->GetTreeItemByNodeID(21));
    PackBuilder del;
    del.Add(ATREE, OPERATOR_DELETE, Relation(8, 7));
    Apply(del);
    for (AreaChannelTree* t : {tree, other}) {
        EXPECT_EQ(t->GetTreeItemByNodeID(8), nullptr);
        EXPECT_EQ(t->GetTreeItemByNodeID(21), nullptr);
        EXPECT_EQ(t->GetTreeItemByNodeID(7)->childCount(), 1);
    }
    EXPECT_EQ(tree->currentItem(), tree->GetTreeItemByNodeID(7));
}

TEST_F(AreaTreeTest, ConnectNoticesChangeChannelLooksOnly)
{
    Fill();
    AreaChannelTree* tree = Make();
    QTreeWidgetItem* gate = tree->GetTreeItemByNodeID(1234);
    const QString text = gate->text(0);
    tree->UpdateState(0, 0x81, 1234, 1);
    EXPECT_EQ(gate->foreground(0).color(), QColor(Qt::gray)); // posted
    QCoreApplication::processEvents();
    EXPECT_EQ(gate->foreground(0).color(), QColor(192, 193, 194));
    EXPECT_EQ(Look(gate->icon(0)), Look(QIcon(":/skin/camera.png")));
    tree->UpdateState(0, 0x81, 1234, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(gate->foreground(0).color(), QColor(Qt::gray));
    EXPECT_EQ(Look(gate->icon(0)), Look(QIcon(":/skin/camera_disconnect.png")));
    EXPECT_EQ(gate->text(0), text);
    // A device notice, and a channel notice naming an area, change nothing.
    tree->UpdateState(0, 0x102, 1, 1);
    tree->UpdateState(0, 0x81, 7, 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tree->GetTreeItemByNodeID(1)->data(0, Qt::ForegroundRole).isNull());
    EXPECT_TRUE(tree->GetTreeItemByNodeID(1)->icon(0).isNull());
    EXPECT_EQ(Look(tree->GetTreeItemByNodeID(7)->icon(0)), Look(QIcon(":/skin/home.png")));
}

TEST_F(AreaTreeTest, DragBytesForChannelsAndDevicesNotAreas)
{
    Fill();
    AreaChannelTree* tree = Make();
    // The channel moved into area 7 directly: parent 7.
    CConfigPack unused;
    COneNodeIterator gate(1234), site(7);
    tree->ModifyAreaTree(nullptr, site.GetNode(), gate.GetNode(), unused);
    tree->slot_UpdateResource(1);
    std::unique_ptr<QMimeData> mime(tree->buildDragData(tree->GetTreeItemByNodeID(1234)));
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->formats(), QStringList{"VEYRA-TWO/PlaybackChannelData"});
    EXPECT_EQ(mime->data("VEYRA-TWO/PlaybackChannelData"), QByteArray::fromHex("00000007000004D200000081"));
    std::unique_ptr<QMimeData> device(tree->buildDragData(tree->GetTreeItemByNodeID(1)));
    ASSERT_TRUE(device);
    EXPECT_EQ(device->data("VEYRA-TWO/PlaybackChannelData"), QByteArray::fromHex("000000070000000100000102"));
    EXPECT_EQ(tree->buildDragData(tree->GetTreeItemByNodeID(7)), nullptr);
    EXPECT_EQ(tree->buildDragData(nullptr), nullptr);
}

TEST_F(AreaTreeTest, CheckListFollowsTheTriState)
{
    Fill();
    AreaChannelTree* tree = Make(true, false);
    QTreeWidgetItem* gate = tree->GetTreeItemByNodeID(1234);
    EXPECT_EQ(gate->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(tree->itemCheckList().isEmpty());
    tree->GetTreeItemByNodeID(7)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(tree->itemCheckList(), (QList<unsigned int>{7, 1, 1234, 12, 8, 21}));
    gate->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(tree->GetTreeItemByNodeID(7)->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(tree->itemCheckList(), (QList<unsigned int>{12, 8, 21}));
}

// A node out of the tree keeps its groups, whatever trees are open; the channel's deletion takes it
// out of them once.
TEST_F(AreaTreeTest, NodesOutOfTheTreeKeepTheirGroupsTillTheChannelIsDeleted)
{
    using DW = CCfgItem_DWellSolution;
    Fill();
    DeletedChannelGroupsHeard heard;
    unsigned g1 = 0, g2 = 0;
    CLocalConfigManager::Instance()->Update(Group("G1", {21, 12}, g1).get());
    CLocalConfigManager::Instance()->Update(Group("G2", {21}, g2).get());
    OneTree* tree = Make();
    OneTree* second = Make(true, false);
    auto members = [](unsigned id) {
        DW::CDWellCHGroupIter it(id);
        return it.HasNext() ? it.GetNext().m_members : std::vector<unsigned>{99};
    };
    PackBuilder out;
    out.Add(ATREE, OPERATOR_DELETE, std::vector<_ncfg_disptch_device_info>{Relation(21, 8), Relation(1, 7)});
    Apply(out);
    for (OneTree* t : {tree, second}) {
        EXPECT_EQ(t->GetTreeItemByNodeID(21), nullptr);
        EXPECT_EQ(t->GetTreeItemByNodeID(12), nullptr);
    }
    EXPECT_EQ(members(g1), (std::vector<unsigned>{21, 12}));
    EXPECT_EQ(members(g2), std::vector<unsigned>{21});
    PackBuilder del;
    del.Add(CH, OPERATOR_DELETE, Channel(2, 0, 21, "Door"));
    Apply(del);
    EXPECT_EQ(members(g1), std::vector<unsigned>{12});
    EXPECT_EQ(members(g2), std::vector<unsigned>{});
}
