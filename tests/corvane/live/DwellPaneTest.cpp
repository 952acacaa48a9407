// The channel-group and scheme panes: rebuilds on the dwell notice, repeated IDs, the current
// ID, member rows, and the drag payloads.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QThread>

#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/config/DWellPackBuilder.h"
#include "corvane/live/LiveDragData.h"
#include "corvane/live/Zanth_LiveDwellPanes.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/config/ConfigFixture.h"
#include "tests/tandrel/PackFixture.h"
#include "tests/corvane/widgets/CellFit.h"
#include "tests/corvane/PageClicks.h"

using namespace tandrel_test;
using namespace CONFIGPACK_STRUCT;
using DW = CCfgItem_DWellSolution;

namespace {

// Channels 11 and 12 of "DVR" in area 100 "Site"; channel 13 in no area.
class DwellPaneTest : public ConfigTest
{
protected:
    // The base fixture and the manager start first and TANDREL_Initial comes before the node pack,
    // so each test begins with the same device, channels and area already loaded. TearDown undoes
    // this in reverse.
    void SetUp() override
    {
        ConfigTest::SetUp();
        StartManager();
        TANDREL_Initial(0x1201);
        PackBuilder b;
        // The third argument of Channel is the ID that area relations and group members use.
        // Channel 11 is tied to area 100 by Relation(11, 100), so a group holding it gives the row
        // "DVR_CH1|Site".
        b.Add(DEV, OPERATOR_ADD, Device(1, "DVR"))
            .Add(CH, OPERATOR_ADD,
                 std::vector<_ncfg_device_ch_info>{Channel(1, 0, 11, "CH1"), Channel(1, 1, 12, "CH2"),
                                                   Channel(1, 2, 13, "CH3")})
            .Add(AREA, OPERATOR_ADD, Area(100, "Site"))
            .Add(ATREE, OPERATOR_ADD, std::vector<_ncfg_disptch_device_info>{Relation(11, 100), Relation(12, 100)});
        TANDREL_UpdateNodeInfo(&b);
    }
    void TearDown() override
    {
        TANDREL_Quit();
        ConfigTest::TearDown();
    }
    // Adds a group or a scheme and returns its ID, which Create writes through the pointer. The
    // members are channel IDs for a group but group IDs for a scheme, so the groups of a scheme
    // have to be made first.
    unsigned Make(int kind, const char* name, const std::vector<unsigned>& members)
    {
        unsigned id = 0;
        // The pack is a temporary that lives until the end of this statement, so it outlasts the
        // Update call that reads it. Panes that already exist pick up the new item from this call.
        CLocalConfigManager::Instance()->Update(CDWellPackBuilder::Create(kind, name, 10, members, &id).get());
        return id;
    }
    static QStringList Texts(QTreeWidget* tree, int column = 0)
    {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out << tree->topLevelItem(i)->text(column);
        return out;
    }
    // Joins both columns so that one comparison covers the text, the second column and the row
    // order together.
    static QStringList Rows(QTreeWidget* tree)
    {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out << tree->topLevelItem(i)->text(0) + "|" + tree->topLevelItem(i)->text(1);
        return out;
    }
    // Finds a row by the ID stored under Qt::UserRole, which still works after a rename. Tests
    // look the row up again for each press, because a rebuild may replace the items and leave an
    // old pointer dangling.
    static QTreeWidgetItem* ItemOf(QTreeWidget* tree, unsigned id)
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->data(0, Qt::UserRole).toUInt() == id)
                return tree->topLevelItem(i);
        return nullptr;
    }
};

} // namespace

TEST_F(DwellPaneTest, GroupListFollowsTheNoticeAndKeepsTheCurrentGroup)
{
    Zanth_LiveChannelGroupUI pane(7);
    EXPECT_EQ(pane.List()->topLevelItemCount(), 0);
    // All bits set stands for "no current ID", here with an empty list and later after the current
    // group is deleted.
    EXPECT_EQ(pane.CurrentID(), 0xFFFFFFFFu);
    // Channel 13 sits between two channels that have an area, so the expected rows show that it is
    // skipped without disturbing the order of 11 and 12.
    const unsigned g1 = Make(DW::TYPE_CH_GROUP, "Gate", {11, 13, 12});
    const unsigned g2 = Make(DW::TYPE_CH_GROUP, "Yard", {13});
    EXPECT_EQ(Texts(pane.List()), (QStringList{"Gate", "Yard"}));
    // Pressing lists the members that lie in an area.
    pane.slot_itemPressed(ItemOf(pane.List(), g1), 0);
    EXPECT_EQ(pane.CurrentID(), g1);
    EXPECT_EQ(Rows(pane.Members()), (QStringList{"DVR_CH1|Site", "DVR_CH2|Site"}));
    EXPECT_EQ(pane.Members()->topLevelItem(0)->textAlignment(0), int(Qt::AlignHCenter | Qt::AlignVCenter));
    // Yard holds only channel 13, so an empty list here also shows that the rows of Gate were
    // cleared by the press.
    pane.slot_itemPressed(ItemOf(pane.List(), g2), 0);
    EXPECT_TRUE(Rows(pane.Members()).isEmpty());
    // A rename rebuilds, keeps the group current under its new name, and empties the members.
    pane.slot_itemPressed(ItemOf(pane.List(), g1), 0);
    // The item is copied out by value and the iterator ends with the inner block, before the
    // manager is updated. The copy keeps its ID, so the same info serves for the rename and then
    // for the deletion.
    DW::CItemInfo info;
    {
        DW::CDWellCHGroupIter it(g1);
        info = it.GetNext();
    }
    info.m_name = "Front gate";
    CLocalConfigManager::Instance()->Update(CDWellPackBuilder::Modify(info).get());
    EXPECT_EQ(Texts(pane.List()), (QStringList{"Front gate", "Yard"}));
    EXPECT_EQ(pane.CurrentID(), g1);
    EXPECT_EQ(pane.List()->currentItem()->text(0), "Front gate");
    EXPECT_EQ(pane.Members()->topLevelItemCount(), 0);
    // Deleting the current group leaves no current ID.
    CLocalConfigManager::Instance()->Update(CDWellPackBuilder::DeleteGroup(info).get());
    EXPECT_EQ(Texts(pane.List()), QStringList{"Yard"});
    EXPECT_EQ(pane.CurrentID(), 0xFFFFFFFFu);
}

// The members shown and the current ID follow the highlighted group, by the mouse or the arrow keys.
TEST_F(DwellPaneTest, MembersFollowTheHighlightedGroup)
{
    using namespace page_clicks;
    const unsigned gate = Make(DW::TYPE_CH_GROUP, "Gate", {11, 13});
    const unsigned yard = Make(DW::TYPE_CH_GROUP, "Yard", {12});
    // Gate is row 0 and Yard is row 1. Click then Down therefore ends on Yard with "DVR_CH2|Site",
    // and focus followed by Down must end there too, with no press at all.
    const struct {
        std::vector<Step> steps;
        unsigned current;
        QStringList members;
    } rows[] = {
        {{{Act::Click, 0}}, gate, {"DVR_CH1|Site"}},
        {{{Act::Click, 0}, {Act::Down, 0}}, yard, {"DVR_CH2|Site"}},
        {{{Act::Focus, 0}, {Act::Down, 0}}, yard, {"DVR_CH2|Site"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Describe(row.steps));
        // A new pane for each case keeps the current group of one case out of the next. Both
        // groups exist already, so the list must be filled on construction, without a notice.
        Zanth_LiveChannelGroupUI pane(7);
        pane.resize(400, 600);
        pane.show();
        QTreeWidget* list = pane.List();
        ASSERT_EQ(list->topLevelItemCount(), 2);
        Play(list, row.steps, [&](int i) { return list->model()->index(i, 0); });
        // A fatal assertion inside a helper returns only from that helper, so the test has to stop
        // itself here.
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(pane.CurrentID(), row.current);
        EXPECT_EQ(Rows(pane.Members()), row.members);
    }
}

TEST_F(DwellPaneTest, OnlyTheDwellNoticeRebuilds)
{
    Zanth_LiveChannelGroupUI pane(7);
    Make(DW::TYPE_CH_GROUP, "Gate", {11});
    ASSERT_EQ(pane.List()->topLevelItemCount(), 1);
    // The altered text is a probe: a rebuild puts "Gate" back, so "marked" surviving means that
    // none took place.
    pane.List()->topLevelItem(0)->setText(0, "marked");
    // Info_Type is placed after another element, so the pane must find it by name and not by
    // position.
    auto notice = [](const char* type) {
        QDomDocument doc;
        doc.setContent(QString("<Notice><Other>x</Other><Info_Type>%1</Info_Type></Notice>").arg(type));
        return doc;
    };
    QDomDocument other = notice("Basic_Config");
    pane.Update(other, nullptr);
    EXPECT_EQ(Texts(pane.List()), QStringList{"marked"});
    QDomDocument dwell = notice("DWell_Solution");
    pane.Update(dwell, nullptr);
    EXPECT_EQ(Texts(pane.List()), QStringList{"Gate"});
    // From another thread the rebuild is posted to the pane's thread.
    pane.List()->topLevelItem(0)->setText(0, "marked");
    // Joining first means the call has finished, yet the text is unchanged because this thread has
    // not run its events. The rebuild happens only in processEvents below.
    std::thread([&] { pane.Update(dwell, nullptr); }).join();
    EXPECT_EQ(Texts(pane.List()), QStringList{"marked"});
    QCoreApplication::processEvents();
    EXPECT_EQ(Texts(pane.List()), QStringList{"Gate"});
}

// The member lists of both panes show their headers and rows whole: a long group name widens its
// column at the next press.
TEST_F(DwellPaneTest, MemberHeadersAndRowsShowWhole)
{
    const unsigned group = Make(DW::TYPE_CH_GROUP, "North gate and loading dock cameras", {11});
    const unsigned scheme = Make(DW::TYPE_SCHEME, "Night tour", {group});
    Zanth_LiveSchemeUI schemes(7);
    Zanth_LiveChannelGroupUI groups(7);
    // The casts give both entries one type, which a braced list in a range-for needs.
    for (Zanth_LiveDwellPaneBase* pane : {static_cast<Zanth_LiveDwellPaneBase*>(&schemes),
                                          static_cast<Zanth_LiveDwellPaneBase*>(&groups)}) {
        QTreeWidget* members = pane->Members();
        // Nothing has been pressed yet, so these widths must already suit the headers with no rows
        // to widen them.
        for (int c = 0; c < 2; ++c) {
            const QString header = members->headerItem()->text(c);
            SCOPED_TRACE(header.toStdString());
            EXPECT_GE(members->columnWidth(c), members->header()->fontMetrics().horizontalAdvance(header) + 8);
        }
    }
    schemes.slot_itemPressed(ItemOf(schemes.List(), scheme), 0);
    ASSERT_EQ(schemes.Members()->topLevelItemCount(), 1);
    EXPECT_EQ(cellfit::CutCells(schemes.Members()), QStringList());
}

TEST_F(DwellPaneTest, SchemeRowsAndPayloads)
{
    const unsigned g1 = Make(DW::TYPE_CH_GROUP, "Gate", {11});
    const unsigned g2 = Make(DW::TYPE_CH_GROUP, "Yard", {12});
    Zanth_LiveSchemeUI schemes(7);
    Zanth_LiveChannelGroupUI groups(7);
    // The groups are listed against their creation order, so the rows below prove that the
    // scheme's own order is kept.
    const unsigned s1 = Make(DW::TYPE_SCHEME, "Tour", {g2, g1});
    EXPECT_EQ(Texts(schemes.List()), QStringList{"Tour"});
    EXPECT_EQ(schemes.Members()->headerItem()->text(0), LANGUAGE_SRC_GetResourceString("IDCS_GROUP_NAME"));
    schemes.slot_itemPressed(ItemOf(schemes.List(), s1), 0);
    EXPECT_EQ(Rows(schemes.Members()),
              (QStringList{"Yard|" + QString::number(g2), "Gate|" + QString::number(g1)}));
    // A deleted member group gives no row.
    DW::CItemInfo gate;
    {
        DW::CDWellCHGroupIter it(g1);
        gate = it.GetNext();
    }
    CLocalConfigManager::Instance()->Update(CDWellPackBuilder::DeleteGroup(gate).get());
    schemes.slot_itemPressed(ItemOf(schemes.List(), s1), 0);
    EXPECT_EQ(Rows(schemes.Members()), QStringList{"Yard|" + QString::number(g2)});
    // Each list drags its own format with the item's ID.
    std::unique_ptr<QMimeData> s(schemes.List()->buildMimeData(ItemOf(schemes.List(), s1)));
    std::unique_ptr<QMimeData> g(groups.List()->buildMimeData(ItemOf(groups.List(), g2)));
    quint32 v = 0;
    // A failed read must stop the test, since v is shared by both reads and could hold an earlier
    // value.
    ASSERT_TRUE(LiveDragData::Read(s.get(), LiveDragData::kScheme, v));
    EXPECT_EQ(v, s1);
    EXPECT_FALSE(LiveDragData::Carries(s.get(), LiveDragData::kChannelGroup));
    ASSERT_TRUE(LiveDragData::Read(g.get(), LiveDragData::kChannelGroup, v));
    EXPECT_EQ(v, g2);
}

// A group's members of a device added into an area name that area, as those placed one by one do.
TEST_F(DwellPaneTest, MembersOfADeviceAddedIntoAnAreaNameThatArea)
{
    PackBuilder b;
    b.Add(DEV, OPERATOR_ADD, Device(2, "NVR"))
        .Add(CH, OPERATOR_ADD, std::vector<_ncfg_device_ch_info>{Channel(2, 0, 21, "CH1"), Channel(2, 1, 22, "CH2")})
        .Add(AREA, OPERATOR_ADD, Area(201, "Hall"))
        .Add(ATREE, OPERATOR_ADD, Relation(2, 201));
    TANDREL_UpdateNodeInfo(&b);
    Zanth_LiveChannelGroupUI pane(7);
    // Mixing the two devices checks that each row takes its own area, and that the two channels
    // called CH1 are told apart by the device name.
    const unsigned g = Make(DW::TYPE_CH_GROUP, "Round", {21, 11, 22});
    pane.slot_itemPressed(ItemOf(pane.List(), g), 0);
    EXPECT_EQ(Rows(pane.Members()), (QStringList{"NVR_CH1|Hall", "DVR_CH1|Site", "NVR_CH2|Hall"}));
}
