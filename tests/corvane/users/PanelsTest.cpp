// The right display pane, the system, device and monitor-point panels and the resource picker.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

#include "tests/corvane/users/UsersFixture.h"
#include "corvane/users/AddResourceBox.h"
#include "corvane/users/DeviceRightSetDlg.h"
#include "corvane/users/MonitorspotRightDlg.h"
#include "corvane/users/Rights.h"
#include "corvane/users/SystemRightSetDlg.h"
#include "corvane/users/UserManagerPaneDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "tests/corvane/shell/BoxCloser.h"

using namespace users_test;

namespace {

// Looks the wording up by key at run time, so the expectations below compare against the loaded
// language instead of fixed text.
QString T(const char* key)
{
    return LANGUAGE_SRC_GetResourceString(key);
}

// Searches the whole tree, but only rows that have a parent can match, so the root is never
// returned. Null when no row carries the bit, which lets a test notice a right that has no row.
QTreeWidgetItem* ItemOf(QTreeWidget* tree, unsigned long long bit)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toULongLong() == bit && (*it)->parent())
            return *it;
    }
    return nullptr;
}

// Looks at top-level rows only, since the lists here are flat. Null means the node is not listed.
QTreeWidgetItem* RowOf(QTreeWidget* list, unsigned int node)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toUInt() == node)
            return list->topLevelItem(i);
    }
    return nullptr;
}

// Counts every item at every level, the root included: a tree with a root and five rights gives 6.
int Rows(QTreeWidget* tree)
{
    int n = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++n;
    return n;
}

// A click on a box: its new state, then the panel's click handler.
template <class Panel>
void Tick(Panel& panel, QTreeWidgetItem* item, Qt::CheckState state)
{
    item->setCheckState(0, state);
    panel.slot_itemChecked(item);
}

// Reads the entry stored on the node itself and leaves out anything inherited from an area. A
// missing entry gives ~0 and not 0, because an entry with mask 0 is a valid state that revokes
// inherited rights and must be told apart from no entry.
unsigned long long Own(const CRights& rights, unsigned int node, bool* found = nullptr)
{
    unsigned long long mask = 0;
    const bool has = rights.GetNodeDirectRight(node, mask);
    if (found)
        *found = has;
    return has ? mask : ~0ull;
}

} // namespace

TEST_F(UsersTest, PaneShowsWordsTypesAndSystemRows)
{
    UserManagerPaneDlg pane;
    // The words come in a fixed display order and not in bit order: device configuration (0x100)
    // stands before the log view, which has a lower bit.
    EXPECT_EQ(UserManagerPaneDlg::GetRightText(0x1C0),
              T("IDCS_DEVICE_TALKBACK") + "; " + T("IDCS_DEVICE_CONFIG") + "; " + T("IDCS_DEVICE_LOG_VIEW"));
    EXPECT_EQ(UserManagerPaneDlg::GetRightText(0x3F),
              QStringList({T("IDCS_LIVE_PREVIEW"), T("IDCS_RECORD"), T("IDCS_PTZ_CTRL"), T("IDCS_PLAYBACK"),
                           T("IDCS_BACKUP"), T("IDCS_CAMERA_CONFIG")})
                  .join("; "));
    EXPECT_EQ(UserManagerPaneDlg::GetRightText(0), QString());
    const struct {
        unsigned int type;
        const char* key;
    } types[] = {{0x102, "IDCS_BEX_DVR"}, {0x103, "IDCS_BEX_IPC"}, {0x105, "IDCS_HIKVISION_DVR"},
                 {0x107, "IDCS_HB7000_DVR"}, {0x106, nullptr}, {0x82, nullptr}};
    // A null key stands for a type without a name, for which an empty string is expected.
    for (const auto& t : types)
        EXPECT_EQ(UserManagerPaneDlg::GetDeviceType(t.type), t.key ? T(t.key) : QString()) << t.type;

    // Operator: its channel and device rows; the system key adds no row; two system rows.
    pane.showUserRight(OPER);
    ASSERT_EQ(pane.resourceList()->topLevelItemCount(), 2);
    QTreeWidgetItem* device = RowOf(pane.resourceList(), DEV_A);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->text(1), T("IDCS_BEX_DVR"));
    // Stored 0x1C0: device configuration is no operator's right, so it is not shown as held.
    EXPECT_EQ(device->text(2), T("IDCS_DEVICE_TALKBACK") + "; " + T("IDCS_DEVICE_LOG_VIEW"));
    EXPECT_EQ(RowOf(pane.resourceList(), CH_A1)->text(1), T("IDCS_MP"));
    EXPECT_EQ(RowOf(pane.resourceList(), CH_A1)->text(2), T("IDCS_LIVE_PREVIEW") + "; " + T("IDCS_PLAYBACK"));
    QTreeWidgetItem* root = pane.systemTree()->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(root->child(1)->checkState(0), Qt::Checked);

    // Administrator with the same mask: eight rows, two checked; nothing is checkable.
    pane.showSystemRight(true, 0x41);
    root = pane.systemTree()->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 8);
    int checked = 0;
    // The pane only displays rights, so no row, the root included, may carry the checkable flag.
    // The parent test keeps the root out of the count of checked rights.
    for (QTreeWidgetItemIterator it(pane.systemTree()); *it; ++it) {
        EXPECT_FALSE((*it)->flags() & Qt::ItemIsUserCheckable);
        checked += ((*it)->parent() && (*it)->checkState(0) == Qt::Checked) ? 1 : 0;
    }
    EXPECT_EQ(checked, 2);
    // Two of eight children are checked, so the root shows the state in between.
    EXPECT_EQ(root->checkState(0), Qt::PartiallyChecked);

    // User 0 must empty both views; otherwise the rows of the account shown before would stay on
    // screen.
    pane.showUserRight(0);
    EXPECT_EQ(pane.resourceList()->topLevelItemCount(), 0);
    EXPECT_EQ(pane.systemTree()->topLevelItemCount(), 0);
}

// Saving rebuilds the mask from the rows on display, so a stored bit without a row is lost on
// save. The three parts cover an operator, an administrator and an account with no entry yet.
TEST_F(UsersTest, SystemPanelShowsAndSavesTheShownRightsOnly)
{
    SystemRightSetDlg panel;
    // 0x847 is 0x800, 0x40, 0x4, 0x2 and 0x1. An operator has just two rows, for 0x40 and 0x1, so
    // the save below leaves 0x41.
    CRights rights(OPER, 0x847ull);
    panel.updateShow(&rights, OPER, false);
    QTreeWidgetItem* root = panel.tree()->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(root->child(1)->checkState(0), Qt::Checked);
    panel.saveCurrRight();
    EXPECT_EQ(Own(rights, OPER), 0x41u);

    CRights admin(ADMIN, 0x8FFull);
    panel.updateShow(&admin, ADMIN, true);
    root = panel.tree()->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 8);
    EXPECT_EQ(root->checkState(0), Qt::Checked);
    root->child(3)->setCheckState(0, Qt::Unchecked); // schedule management
    // The root follows its children without any call to the panel: changing the child's box is
    // enough.
    EXPECT_EQ(root->checkState(0), Qt::PartiallyChecked);
    panel.saveCurrRight();
    // 0x8FF has nine bits but the panel shows eight rows. One of the two bits removed here belongs
    // to the unticked row, the other has no row at all, so the result is 0x8DB.
    EXPECT_EQ(Own(admin, ADMIN), 0x8FFu & ~0x20u & ~0x4u);

    CRights none;
    panel.updateShow(&none, OTHER, false);
    panel.saveCurrRight();
    bool found = false;
    EXPECT_EQ(Own(none, OTHER, &found), 0u);
    EXPECT_TRUE(found) << "an entry is written also for mask 0";
}

TEST_F(UsersTest, DevicePanelTickReplacesTheDeviceBits)
{
    DeviceRightSetDlg panel;
    CRights rights;
    // The only entry is on the area. DEV_A lies under it and inherits, DEV_B does not, which gives
    // one inherited row and one row without rights. The area's 0x1FF is cut to the device bits,
    // 0x1FF & 0x1C0 = 0x1C0, for the text.
    rights.SetNodeRight(AREA_SUB, 0x1FF);
    panel.updateShow(&rights, false);
    EXPECT_EQ(panel.list()->topLevelItemCount(), 2) << "every device is listed";
    QTreeWidgetItem* row = RowOf(panel.list(), DEV_A);
    ASSERT_NE(row, nullptr);
    // The area's right reaches the device: shown, marked as inherited.
    EXPECT_EQ(row->text(2), T("IDCS_PERMISSION_INHERITED_S").replace("%1", DeviceRightSetDlg::GetRightText(0x1C0)));
    EXPECT_EQ(RowOf(panel.list(), DEV_B)->text(1), T("IDCS_BEX_IPC"));
    EXPECT_EQ(RowOf(panel.list(), DEV_B)->text(2), T("IDCS_NO_ANY_PERMISSION")) << "nothing to inherit";

    // Until a row is current, a click changes nothing.
    Tick(panel, ItemOf(panel.rightTree(), 0x40), Qt::Unchecked);
    EXPECT_EQ(rights.Entries().size(), 1u);

    struct Case {
        const char* name;
        bool admin;
        bool ownEntry;
        // Written to the device only when ownEntry is set; in the other cases the device takes the
        // area's 0x1FF.
        unsigned long long stored;
        // A click keeps the channel bits and rebuilds the device bits from the boxes. For an
        // operator both configuration bits drop out: 0x1FF gives 0x1F from the channel part plus
        // 0xC0 from the two boxes, so 0xDF. An administrator's 0x1FF comes out unchanged and
        // equals the area's mask, so no entry is stored.
        unsigned long long afterClick; // ~0: no entry
    } cases[] = {
        {"inherited 0x1FF, operator", false, false, 0x1FF, 0xDF},
        {"inherited 0x1FF, administrator: the own entry would equal it", true, false, 0x1FF, ~0ull},
        {"own 0x13F, administrator", true, true, 0x13F, 0x13F},
        {"own 0x13F, operator", false, true, 0x13F, 0x1F},
        {"own 0x1C0, operator", false, true, 0x1C0, 0xC0},
    };
    for (const Case& c : cases) {
        CRights r;
        r.SetNodeRight(AREA_SUB, 0x1FF);
        if (c.ownEntry)
            r.SetNodeRight(DEV_A, c.stored);
        // The panel edits the rights object passed here in place. Each block therefore hands over
        // its own object before it clicks, and that object has to live as long as the panel works
        // on it.
        panel.updateShow(&r, c.admin);
        // The click handler writes to the current row, so the row has to be chosen before the
        // click.
        panel.list()->setCurrentItem(RowOf(panel.list(), DEV_A));
        // A click on an item's text: its box stays as shown.
        QTreeWidgetItem* talk = ItemOf(panel.rightTree(), 0x40);
        panel.slot_itemChecked(talk);
        EXPECT_EQ(Own(r, DEV_A), c.afterClick) << c.name;
        // The change goes to the device alone; the area it inherits from keeps its mask.
        EXPECT_EQ(Own(r, AREA_SUB), 0x1FFu) << c.name;
    }

    // Unticking all three under an area that grants them keeps an own entry 0: the revocation
    // holds. A click that changes nothing on an own entry 0 keeps it.
    struct Untick {
        const char* name;
        unsigned long long area;
        bool ownZero;
        std::vector<unsigned long long> untick;
    } unticks[] = {
        {"area 0x1C0, all three unticked", 0x1C0, false, {0x40, 0x80, 0x100}},
        {"area 0x1FF, own entry 0, a click on an item text", 0x1FF, true, {}},
    };
    for (const Untick& c : unticks) {
        CRights r;
        r.SetNodeRight(AREA_SUB, c.area);
        if (c.ownZero)
            r.SetNodeRight(DEV_A, 0);
        panel.updateShow(&r, true);
        panel.list()->setCurrentItem(RowOf(panel.list(), DEV_A));
        // One click per right: the device goes from the inherited 0x1C0 to 0x180, 0x100 and then
        // 0. Dropping the entry at 0 would let the area's 0x1C0 through again, so the 0 has to be
        // stored.
        for (unsigned long long bit : c.untick)
            Tick(panel, ItemOf(panel.rightTree(), bit), Qt::Unchecked);
        if (c.untick.empty())
            panel.slot_itemChecked(ItemOf(panel.rightTree(), 0x40));
        bool own = false;
        EXPECT_EQ(Own(r, DEV_A, &own), 0u) << c.name;
        EXPECT_TRUE(own) << c.name;
        // Starts at ~0 so that a lookup that writes nothing cannot pass for an effective mask of
        // 0.
        unsigned long long effective = ~0ull;
        r.GetNodeRight(DEV_A, effective);
        EXPECT_EQ(effective, 0u) << c.name;
        EXPECT_EQ(RowOf(panel.list(), DEV_A)->text(2), T("IDCS_NO_ANY_PERMISSION")) << c.name;
    }

    // Unticking every device right of a device with only device bits removes its entry.
    CRights r(DEV_A, 0xC0ull);
    // No area entry exists here, so the device has nothing to inherit. After the second click the
    // mask is 0, the same as without an entry, and the entry goes away instead of staying as 0.
    panel.updateShow(&r, false);
    panel.list()->setCurrentItem(RowOf(panel.list(), DEV_A));
    Tick(panel, ItemOf(panel.rightTree(), 0x40), Qt::Unchecked);
    EXPECT_EQ(Own(r, DEV_A), 0x80u);
    Tick(panel, ItemOf(panel.rightTree(), 0x80), Qt::Unchecked);
    bool found = true;
    Own(r, DEV_A, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(RowOf(panel.list(), DEV_A)->text(2), T("IDCS_NO_ANY_PERMISSION"));
}

TEST_F(UsersTest, MonitorPointTicksFollowTheDependencies)
{
    MonitorspotRightDlg panel;
    CRights rights;
    // An entry with mask 0 still makes a row. With the area that gives two rows from three
    // entries.
    rights.SetNodeRight(CH_A1, 0);
    rights.SetNodeRight(AREA_TOP, 0x1FF);
    rights.SetNodeRight(DEV_A, 0x1C0); // a device: not listed here
    panel.updateShow(&rights, true);
    ASSERT_EQ(panel.list()->topLevelItemCount(), 2);
    EXPECT_FALSE(panel.removeButton()->isEnabled());
    EXPECT_EQ(RowOf(panel.list(), AREA_TOP)->text(1), T("IDCS_AREA"));

    panel.list()->setCurrentItem(RowOf(panel.list(), CH_A1));
    EXPECT_TRUE(panel.removeButton()->isEnabled());
    QTreeWidgetItem* root = panel.rightTree()->rootItem();
    Tick(panel, ItemOf(panel.rightTree(), 0x10), Qt::Checked);
    EXPECT_EQ(ItemOf(panel.rightTree(), 0x2)->checkState(0), Qt::Checked);
    // The root is fully checked with only two rights ticked. Unlike the system panel, this tree
    // ticks the parents of a ticked right, so the root does not mean that all rights are held.
    EXPECT_EQ(root->checkState(0), Qt::Checked);
    EXPECT_EQ(Own(rights, CH_A1), 0x12u);
    // Record (0x10) depends on live (0x2): ticking record brought live with it, giving 0x12, and
    // unticking live takes record away again, giving 0.
    Tick(panel, ItemOf(panel.rightTree(), 0x2), Qt::Unchecked);
    EXPECT_EQ(ItemOf(panel.rightTree(), 0x10)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Own(rights, CH_A1), 0u);
    EXPECT_NE(RowOf(panel.list(), CH_A1), nullptr) << "the row stays";
    EXPECT_EQ(RowOf(panel.list(), CH_A1)->text(2), QString());

    // Unticking first makes the following tick start from an empty tree, so 0x3F can only come
    // from the root passing its state down to all six rights.
    Tick(panel, root, Qt::Unchecked);
    Tick(panel, root, Qt::Checked);
    EXPECT_EQ(Own(rights, CH_A1), 0x3Fu);
    // The area's device bits stay across ticks.
    panel.list()->setCurrentItem(RowOf(panel.list(), AREA_TOP));
    // Only backup goes: 0x1FF & ~0x8 = 0x1F7. Unticking the root then clears the six channel bits
    // and leaves 0x1C0, which has no rows in this panel.
    Tick(panel, ItemOf(panel.rightTree(), 0x8), Qt::Unchecked);
    EXPECT_EQ(Own(rights, AREA_TOP), 0x1F7u);
    Tick(panel, root, Qt::Unchecked);
    EXPECT_EQ(Own(rights, AREA_TOP), 0x1C0u);

    // Others: no camera configuration row, and a tick drops 0x20.
    CRights op(CH_A1, 0x3Full);
    panel.updateShow(&op, false);
    // The root and five rights; an administrator's tree has one row more.
    EXPECT_EQ(Rows(panel.rightTree()), 6);
    panel.list()->setCurrentItem(RowOf(panel.list(), CH_A1));
    Tick(panel, panel.rightTree()->rootItem(), Qt::Checked);
    EXPECT_EQ(Own(op, CH_A1), 0x1Fu);
}

// Camera configuration (0x20) and device configuration (0x100) are an administrator's alone,
// however the account's rights were made: created with the default rights, restored to them,
// changed by one click in the device or the monitor-point panel, or stored so by an earlier
// version (0x1FF on the top area and on the device in no area, the old default).
TEST_F(UsersTest, ConfigurationRightsAreAnAdministratorsAlone)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CARROW_SetExePath(folder.path().toUtf8().constData());
    // The order matters: the ways from DEVICE_CLICK on start from stored masks, which the check at
    // the end selects with >=, and wayNames is indexed by these values.
    enum Way { CREATED, RESTORED, DEVICE_CLICK, AREA_CLICK, STORED };
    const char* const wayNames[] = {"created", "restored", "device click", "area click", "stored"};
    const unsigned long long both = RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG | RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG;
    unsigned int legacyID = 300;
    // The CARROW calls put their changes into a pack. It has to be applied before the account is
    // looked up again, or the lookup would not see them.
    auto apply = [](CConfigPack& pack) { OSPRY_UpdateNodeInfo(&pack); };
    for (const bool admin : {false, true}) {
        for (const Way way : {CREATED, RESTORED, DEVICE_CLICK, AREA_CLICK, STORED}) {
            const std::string name = std::string(admin ? "admin " : "operator ") + wayNames[way];
            SCOPED_TRACE(name);
            unsigned int id = 0;
            if (way == CREATED || way == RESTORED) {
                CConfigPack created;
                // The last argument asks for the default rights. The RESTORED way creates the
                // account without them, so that what it ends up with comes from
                // CARROW_DefaultUserRight.
                id = CARROW_CreateUser(created, name.c_str(), "pw", admin, 0, "", "", "", way == CREATED);
                ASSERT_NE(id, 0u);
                apply(created);
                if (way == RESTORED) {
                    CConfigPack restored;
                    ASSERT_TRUE(CARROW_DefaultUserRight(restored, id));
                    apply(restored);
                }
            } else {
                // Counts up from 300, so each of the six passes that store an account directly
                // gets an ID of its own, 301 to 306.
                id = ++legacyID;
                // The entry under the account's own ID holds its system rights. The other two are
                // 0x1FF for operators too, so both configuration bits are really stored for
                // accounts that must not have them.
                AddAccounts({{id, name.c_str(), uint8_t(admin ? 4 : 2)}},
                            {{id, id, admin ? 0x8DFull : 0x41ull}, {id, AREA_TOP, 0x1FF}, {id, DEV_B, 0x1FF}});
            }
            // Stays 0 in the STORED way, where no panel writes anything.
            unsigned int clicked = 0;
            if (way == DEVICE_CLICK || way == AREA_CLICK) {
                CUserIterator before(id);
                CRights rights(before.GetNext());
                DeviceRightSetDlg devices;
                MonitorspotRightDlg points;
                // A click on an item's text: every box stays as shown.
                if (way == DEVICE_CLICK) {
                    clicked = DEV_B;
                    devices.updateShow(&rights, admin);
                    devices.list()->setCurrentItem(RowOf(devices.list(), DEV_B));
                    devices.slot_itemChecked(ItemOf(devices.rightTree(), RIGHT_TYPE_DEF::DEVICE_RIGHT_TALKBACK));
                } else {
                    clicked = AREA_TOP;
                    points.updateShow(&rights, admin);
                    points.list()->setCurrentItem(RowOf(points.list(), AREA_TOP));
                    points.slot_itemChecked(ItemOf(points.rightTree(), RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE));
                }
                CConfigPack saved;
                // Only the clicked node's mask is written back. For an operator that is 0x1FF
                // without 0x120, so 0xDF; the entry that was not clicked keeps its 0x1FF.
                ASSERT_TRUE(CARROW_ModifyUserRight(saved, id, clicked, Own(rights, clicked)));
                apply(saved);
            }
            CUserIterator it(id);
            const CUserNode* user = it.GetNext();
            ASSERT_NE(user, nullptr);
            // For an operator the stored mask may still hold the bit, as in the STORED way, so the
            // check itself has to refuse it. The nodes under the area and those outside it are
            // both asked, because their rights come from different entries.
            EXPECT_EQ(user->CheckNodeRight(CH_A1, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG), admin);
            EXPECT_EQ(user->CheckNodeRight(CH_FREE, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG), admin);
            EXPECT_EQ(user->CheckNodeRight(DEV_A, RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG), admin);
            EXPECT_EQ(user->CheckNodeRight(DEV_B, RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG), admin);
            // The rest of the default rights stays.
            EXPECT_TRUE(user->CheckNodeRight(CH_A1, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE | RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_BACKUP));
            EXPECT_TRUE(user->CheckNodeRight(DEV_A, RIGHT_TYPE_DEF::DEVICE_RIGHT_TALKBACK | RIGHT_TYPE_DEF::DEVICE_RIGHT_LOG_VIEW));
            EXPECT_TRUE(user->CheckNodeRight(DEV_B, RIGHT_TYPE_DEF::DEVICE_RIGHT_TALKBACK | RIGHT_TYPE_DEF::DEVICE_RIGHT_LOG_VIEW));
            // What was written holds them only for an administrator.
            for (const auto& entry : user->GetNodeRightMap()) {
                // The account's own entry is left out because its bits are system rights, where
                // 0x20 and 0x100 do not mean configuration. After a click only the clicked entry
                // counts, and in the STORED way none does, since those masks were put in by the
                // test.
                if (entry.first == id || (way >= DEVICE_CLICK && entry.first != clicked))
                    continue;
                EXPECT_EQ(entry.second & both, admin ? both : 0u) << "node " << entry.first;
            }
        }
    }
    CARROW_SetExePath("");
}

TEST_F(UsersTest, MonitorPointRemoveAsksFirst)
{
    MonitorspotRightDlg panel;
    CRights rights(CH_A1, 0x6ull);
    panel.updateShow(&rights, false);
    panel.list()->setCurrentItem(RowOf(panel.list(), CH_A1));
    {
        // The closer has to exist before the slot runs, because the slot waits in the question box
        // until it is answered. It records the box's text and presses the given button.
        BoxCloser no({Zanth_MessageBox::BTN_NO});
        panel.slot_removeResource();
        ASSERT_EQ(no.texts.size(), 1u);
        EXPECT_EQ(no.texts[0], T("IDCS_SURE_TO_REMOVE_PERMISSION"));
    }
    // Answering no leaves the entry with its mask as it was.
    EXPECT_EQ(Own(rights, CH_A1), 0x6u);
    {
        BoxCloser yes({Zanth_MessageBox::BTN_YES});
        panel.slot_removeResource();
    }
    bool found = true;
    Own(rights, CH_A1, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(panel.list()->topLevelItemCount(), 0);
    // The removed row was the current one; without a current row there is nothing to remove, so
    // the button goes back to disabled.
    EXPECT_FALSE(panel.removeButton()->isEnabled());
}

TEST_F(UsersTest, PickerYieldsAreasAndChannelsWithTheirRights)
{
    USER::AddResourceBox withConfig(true);
    USER::AddResourceBox without(false);
    EXPECT_EQ(Rows(without.rightTree()), 6);
    // A new picker starts with every right ticked, hence 0x3F with camera configuration and 0x1F
    // without. slot_enter accepts even without a current row and then yields node 0.
    withConfig.slot_enter();
    without.slot_enter();
    EXPECT_EQ(withConfig.result(), QDialog::Accepted);
    EXPECT_EQ(withConfig.GetCurNodeID(), 0u) << "no current row";
    EXPECT_EQ(withConfig.GetCurRight(), 0x3Fu);
    EXPECT_EQ(without.GetCurRight(), 0x1Fu);

    // The tree follows the area tree; devices are not accepted.
    QTreeWidgetItem* area = withConfig.GetTreeItemByItemData(AREA_SUB);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->parent(), withConfig.GetTreeItemByItemData(AREA_TOP));
    withConfig.deviceTree()->setCurrentItem(withConfig.GetTreeItemByItemData(DEV_A));
    // The device is in the tree because its channels hang below the same structure, but it cannot
    // be picked itself, so OK is disabled on it and enabled again on a channel.
    EXPECT_FALSE(withConfig.okButton()->isEnabled());
    withConfig.deviceTree()->setCurrentItem(withConfig.GetTreeItemByItemData(CH_A1));
    EXPECT_TRUE(withConfig.okButton()->isEnabled());

    struct Case {
        const char* name;
        // The start is 0x3F each time. Without record it is 0x2F, without backup 0x37. Live also
        // takes the rights below it, 0x1, 0x10 and 0x20, so 0x33 goes and 0x0C, playback and
        // backup, remains.
        unsigned long long unticked;
        unsigned long long expected;
    } cases[] = {
        {"record alone keeps live", 0x10, 0x2F},
        {"backup alone keeps playback", 0x8, 0x37},
        {"live takes its children", 0x2, 0x0C},
    };
    for (const Case& c : cases) {
        USER::AddResourceBox box(true);
        // No click handler is called here: the tree passes the change on to the dependent rights
        // by itself.
        ItemOf(box.rightTree(), c.unticked)->setCheckState(0, Qt::Unchecked);
        box.deviceTree()->setCurrentItem(box.GetTreeItemByItemData(CH_A1));
        box.slot_enter();
        EXPECT_EQ(box.GetCurNodeID(), unsigned(CH_A1)) << c.name;
        EXPECT_EQ(box.GetCurRight(), c.expected) << c.name;
    }
}

TEST_F(UsersTest, AddingUnderAnEntryIsRefused)
{
    MonitorspotRightDlg panel;
    CRights rights(AREA_SUB, 0x2ull);
    panel.updateShow(&rights, true);
    // Picks the channel under the area in the modal picker, then OK.
    QTimer picker;
    picker.setInterval(5);
    // slot_addResource blocks while its picker is open, so the choice has to come from a timer
    // that fires inside the dialog's event loop. The timer repeats, as the picker may not be up
    // yet at a given tick; when another modal widget or none is active, the cast gives null and
    // the tick does nothing.
    QObject::connect(&picker, &QTimer::timeout, [&]() {
        auto* box = qobject_cast<USER::AddResourceBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        box->deviceTree()->setCurrentItem(box->GetTreeItemByItemData(CH_A1));
        box->slot_enter();
    });
    picker.start();
    // Answers the refusal box, which would otherwise keep the slot from returning, and collects
    // its text.
    BoxCloser closer;
    panel.slot_addResource();
    ASSERT_EQ(closer.texts.size(), 1u);
    EXPECT_EQ(closer.texts[0], T("IDCS_RESOURCE_PERMISSION_EXIST"));
    // Still only the area's entry: the refused channel was not stored.
    EXPECT_EQ(rights.Entries().size(), 1u);

    // Once the area's entry is gone the channel is added with the picked rights.
    rights.RemoveNodeRight(AREA_SUB);
    // The entry was removed directly on the rights object and not through the panel, so the panel
    // has to be filled again. The timer is still running and picks the same channel in the second
    // picker.
    panel.updateShow(&rights, true);
    panel.slot_addResource();
    // 0x3F is the picker's starting state for an administrator, as the timer changes no box.
    EXPECT_EQ(Own(rights, CH_A1), 0x3Fu);
    EXPECT_NE(RowOf(panel.list(), CH_A1), nullptr);
}
