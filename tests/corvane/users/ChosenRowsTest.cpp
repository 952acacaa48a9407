// The account and schedule pages' buttons act on the rows the operator highlighted, whatever row
// Qt holds as current: real clicks, then the IDs the page a button opens is handed.
#include <gtest/gtest.h>

#include <QTreeWidgetItemIterator>

#include <memory>

#include "corvane/users/AddResourceBox.h"
#include "corvane/users/DeviceRightSetDlg.h"
#include "corvane/users/MonitorspotRightDlg.h"
#include "corvane/users/Rights.h"
#include "corvane/users/ScheduleAddModifyDeleteDlg.h"
#include "corvane/users/ScheduleSelectLocalDlg.h"
#include "corvane/users/UserManagerBodyDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "layer3_abstract/RightTypeDef.h"
#include "tests/corvane/HandedIDs.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/corvane/PageClicks.h"
#include "tests/corvane/users/ScheduleFixture.h"
#include "tests/corvane/users/ScheduleTestSupport.h"

using namespace users_test;

namespace {

// Picks the widget the test body builds. Schedules has no branch of its own there: it is the final
// else, so a kind added here without a branch would open the schedule list.
enum PageKind { Accounts, Schedules, MonitorPoints, DeviceRights, ResourceBox, SchedulePicker };

// One step of operator input. The test plays a case's steps in order on the page's list before it
// looks at the button.
struct Click
{
    // Plain and Ctrl click the row named below. Focus drops the selection and the current row,
    // then gives the list the focus. Down and Space are key presses sent to the list.
    enum Kind { Plain, Ctrl, Focus, Down, Space } kind;
    const char* row; // the text of the row's first column; unused for Focus, Down and Space
};

// One case: the input to play, the control to use and the result to expect. What ids means follows
// from shortcut: IDs handed to an opened page, nodes whose entry changes, or the one ID a box
// returns.
struct Row
{
    const char* name;
    PageKind page;
    std::vector<Click> clicks;
    const char* button;          // its text key; "ticks": a tick in the panel's rights tree; "keys": the
                                 // same by the keyboard (focus, Down to the first right, Space); "none": no tick
    unsigned int shortcut;       // the page it opens; 0: the rights entries it changes; 1: the node the box
                                 // returns; 2: the schedule the picker returns
    std::vector<const char*> ids; // rows handed on; none: the button is disabled
};

// gtest finds this overload through the argument's namespace and prints the case's name in its
// messages instead of a dump of the struct's bytes.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

// Returns the first row whose first column equals the text, or null if there is none. The iterator
// also goes down into child rows, so nested rows are found.
QTreeWidgetItem* RowNamed(QTreeWidget* tree, const char* text)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0) == QString::fromUtf8(text))
            return *it;
    }
    return nullptr;
}

// Compares the text shown for the key with buttons at any depth under the page. The first match
// wins, so two buttons sharing one text could not be told apart.
QAbstractButton* ButtonNamed(QWidget* page, const char* key)
{
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
        if (b->text() == USER_RIGHT::Text(key))
            return b;
    }
    return nullptr;
}

// Puts a recording page behind the shortcuts that the account and schedule buttons open, and holds
// the rights the two panels edit. Both are fixture members, so they outlive the page, which is
// local to the test body.
class ChosenRows : public SchedulePages, public ::testing::WithParamInterface<Row>
{
protected:
    void SetUp() override
    {
        SchedulePages::SetUp();
        // A case whose shortcut is a page ID needs that ID in this list: the test's last lines
        // look it up with operator[], which would create a null pointer for an ID missing here.
        for (unsigned int id : {0x102006u, 0x10200eu, 0x102010u, 0x102011u, 0x102012u, 0x102041u, 0x102044u}) {
            auto& page = opened[id];
            page.reset(new HandedIDs);
            // Base 16 gives each ID its own command name: 0x102006 becomes "CMD_102006".
            const QString cmd = QString("CMD_%1").arg(id, 0, 16);
            // The manager receives a bare pointer; the map keeps the ownership.
            CFunPageShortcutManager::Instance()->RegisterShortcut(id, cmd, cmd, page.get(), 0, 3);
        }
    }
    std::map<unsigned int, std::unique_ptr<HandedIDs>> opened;
    // The panels are given this object's address, so reading it before and after an action shows
    // what they changed.
    CRights rights;
};

// Each case takes the same path: build the page and its data, wait for the rows, play the clicks,
// compare the button's enabled state, then press it and compare IDs. Expectations follow the
// highlight, so a page that went by the current row fails wherever the two differ.
TEST_P(ChosenRows, TheButtonActsOnTheHighlightedRows)
{
    const Row& row = GetParam();
    std::unique_ptr<QWidget> page;
    QTreeWidget* list = nullptr;
    // Stays null except on the two rights panels, so a case working on ticks must name one of
    // them. The null check on the button catches a wrong pairing.
    QTreeWidget* ticks = nullptr;
    if (row.page == Accounts) {
        auto* accounts = new UserManagerBodyDlg;
        page.reset(accounts);
        list = accounts->userTree();
    } else if (row.page == MonitorPoints) {
        auto* panel = new MonitorspotRightDlg;
        page.reset(panel);
        list = panel->list();
        ticks = panel->rightTree();
        // Three nodes get entries of their own before updateShow hands the object to the panel, so
        // there are rows to highlight and an entry for Remove to drop.
        rights.SetNodeRight(CH_A1, 0x3F);
        rights.SetNodeRight(AREA_TOP, 0x1FF);
        // Recording without live: the tree shows live ticked above its ticked child.
        rights.SetNodeRight(CH_B1, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_RECORD);
        panel->updateShow(&rights, true);
    } else if (row.page == ResourceBox) {
        auto* box = new USER::AddResourceBox(true);
        page.reset(box);
        list = box->deviceTree();
    } else if (row.page == DeviceRights) {
        auto* panel = new DeviceRightSetDlg;
        page.reset(panel);
        list = panel->list();
        ticks = panel->rightTree();
        // dvr-a's own talkback equals what its area grants.
        rights.SetNodeRight(AREA_SUB, RIGHT_TYPE_DEF::DEVICE_RIGHT_TALKBACK);
        rights.SetNodeRight(DEV_A, RIGHT_TYPE_DEF::DEVICE_RIGHT_TALKBACK);
        panel->updateShow(&rights, true);
    } else if (row.page == SchedulePicker) {
        AddSchedule("Day", {{1, H(8), H(12)}});
        const unsigned int night = AddSchedule("Night", {{6, H(20), H(24)}});
        auto* picker = new ScheduleSelectLocalDlg(night);
        page.reset(picker);
        list = picker->list();
    } else {
        AddSchedule("Day", {{1, H(8), H(12)}});
        AddSchedule("Night", {{6, H(20), H(24)}});
        auto* schedules = new ScheduleAddModifyDeleteDlg;
        page.reset(schedules);
        list = schedules->list();
    }
    // Real clicks need rows that are laid out, so the page gets a fixed size and is shown first.
    page->resize(1400, 900);
    page->show();
    // The schedules reach the list through the library's notice.
    ASSERT_TRUE(WaitFor([&] { return list->topLevelItemCount() >= (row.page == ResourceBox ? 1 : 2); }));
    QCoreApplication::processEvents();
    // The rights entries, read before the clicks: highlighting a row changes none.
    const unsigned int nodes[] = {AREA_TOP, DEV_A, CH_A1, DEV_B, CH_B1};
    // Pairs the has-entry flag with the mask, because an own entry with mask 0, {true, 0}, must
    // not compare equal to no entry, {false, 0}.
    auto entries = [&]() {
        std::vector<std::pair<bool, unsigned long long>> out;
        for (unsigned int id : nodes) {
            unsigned long long mask = 0;
            const bool has = rights.GetNodeDirectRight(id, mask);
            out.push_back({has, mask});
        }
        return out;
    };
    const auto before = entries();
    for (const Click& c : row.clicks) {
        // Builds the state where a row is current but not highlighted. NoUpdate keeps the call
        // from touching the selection, and a Qt item view that gains the focus without a current
        // row makes one current without selecting it.
        if (c.kind == Click::Focus) {
            list->clearSelection();
            list->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
            page_clicks::FocusList(list);
            continue;
        }
        if (c.kind == Click::Down || c.kind == Click::Space) {
            if (c.kind == Click::Down)
                page_clicks::PressDown(list);
            else
                page_clicks::PressSpace(list);
            continue;
        }
        QTreeWidgetItem* item = RowNamed(list, c.row);
        ASSERT_NE(item, nullptr) << c.row;
        // Ctrl toggles the highlight and also makes the row current. So bob, then root twice with
        // Ctrl, leaves root current and only bob highlighted.
        page_clicks::ClickRow(list, page_clicks::IndexOf(list, item),
                              c.kind == Click::Ctrl ? Qt::ControlModifier : Qt::NoModifier);
    }
    // The key is wrapped in std::string because == on two char pointers would compare addresses,
    // not text.
    const bool byKeys = std::string(row.button) == "keys";
    const bool noTick = std::string(row.button) == "none";
    const bool byTick = byKeys || noTick || std::string(row.button) == "ticks";
    // For the tick cases the rights tree itself stands in for the button, so one enabled check
    // below serves both.
    QWidget* button = byTick ? static_cast<QWidget*>(ticks) : ButtonNamed(page.get(), row.button);
    ASSERT_NE(button, nullptr) << row.button;
    // The resource box's and the schedule picker's OK stay on and pick nothing when no row is
    // chosen; "none" rows have a row highlighted and the ticks on.
    const bool staysOn = row.page == ResourceBox || row.page == SchedulePicker || noTick;
    // An empty ids list means the control must be off, unless the page is one that stays on. A
    // disabled control ends the case here, as there is nothing to press.
    ASSERT_EQ(button->isEnabled(), staysOn || !row.ids.empty());
    if (!button->isEnabled())
        return;
    // Names become IDs before the press, while the rows are still there: Remove may take its row
    // out of the list.
    std::vector<unsigned int> expected;
    for (const char* name : row.ids)
        expected.push_back(RowNamed(list, name)->data(0, Qt::UserRole).toUInt());
    if (row.shortcut == 2) {
        QTest::mouseClick(static_cast<QAbstractButton*>(button), Qt::LeftButton);
        // 0 means nothing was picked. It is turned into an empty list so that it compares equal to
        // a case without ids.
        const unsigned int picked = static_cast<ScheduleSelectLocalDlg*>(page.get())->GetCurScheduleID();
        EXPECT_EQ(picked ? std::vector<unsigned int>{picked} : std::vector<unsigned int>{}, expected);
        return;
    }
    if (row.shortcut == 1) {
        QTest::mouseClick(static_cast<QAbstractButton*>(button), Qt::LeftButton);
        const unsigned int picked = static_cast<USER::AddResourceBox*>(page.get())->GetCurNodeID();
        EXPECT_EQ(picked ? std::vector<unsigned int>{picked} : std::vector<unsigned int>{}, expected);
        return;
    }
    if (row.shortcut == 0) {
        // Set up before the action, so that a question the page asks is answered with Yes.
        BoxCloser yes({Zanth_MessageBox::BTN_YES});
        if (byKeys) {
            // Focus makes the first top-level row current and Down moves to its first child. The
            // assertion proves this before Space is pressed, since Space acts on the current row.
            page_clicks::FocusList(ticks);
            page_clicks::PressDown(ticks);
            ASSERT_EQ(ticks->currentItem(), ticks->topLevelItem(0)->child(0));
            // Kept to prove that Space really switched the tick; otherwise an unchanged entry
            // could not be told from a key that never arrived.
            const Qt::CheckState shown = ticks->currentItem()->checkState(0);
            page_clicks::PressSpace(ticks);
            ASSERT_NE(ticks->currentItem()->checkState(0), shown) << "Space did not tick";
        } else if (noTick) {
            // Only the highlight moved: whatever the panel shows must change nothing.
            QApplication::processEvents();
        } else if (byTick)
            page_clicks::TickRow(ticks, page_clicks::IndexOf(ticks, ticks->topLevelItem(0)->child(0)));
        else
            QTest::mouseClick(static_cast<QAbstractButton*>(button), Qt::LeftButton);
        const auto after = entries();
        // Collected in the order of nodes, so a case expecting several changed nodes would have to
        // list them in that order too. A change to any node other than the expected one fails as
        // well.
        std::vector<unsigned int> changed;
        for (size_t i = 0; i < before.size(); ++i) {
            if (before[i] != after[i])
                changed.push_back(nodes[i]);
        }
        EXPECT_EQ(changed, expected);
        return;
    }
    QTest::mouseClick(static_cast<QAbstractButton*>(button), Qt::LeftButton);
    // Exactly one opening, and the whole list is compared, so an extra ID fails just as a missing
    // one does.
    EXPECT_EQ(opened[row.shortcut]->opened, 1);
    EXPECT_EQ(opened[row.shortcut]->ids, expected);
}

// Each name states the input and the outcome. Most inputs come in pairs: a row clicked, where the
// button acts on it, and the same row toggled off with Ctrl or made current by focus alone, where
// the button is off or picks nothing.
INSTANTIATE_TEST_SUITE_P(
    Pages, ChosenRows,
    ::testing::Values(
        Row{"bob clicked, root Ctrl+clicked twice: Change opens bob", Accounts,
            {{Click::Plain, "bob"}, {Click::Ctrl, "root"}, {Click::Ctrl, "root"}}, "IDCS_CHANGE", 0x102006, {"bob"}},
        Row{"bob clicked, root Ctrl+clicked twice: Set rights opens bob", Accounts,
            {{Click::Plain, "bob"}, {Click::Ctrl, "root"}, {Click::Ctrl, "root"}}, "IDCS_SET_ACCOUNT_PERMISSION",
            0x102010, {"bob"}},
        Row{"bob and carol highlighted: Delete hands both", Accounts, {{Click::Plain, "bob"}, {Click::Ctrl, "carol"}},
            "IDCS_DEVC_DELETE", 0x10200e, {"bob", "carol"}},
        Row{"carol Ctrl+clicked twice after bob: Clear hands bob", Accounts,
            {{Click::Plain, "bob"}, {Click::Ctrl, "carol"}, {Click::Ctrl, "carol"}}, "IDCS_CLEAR_ACCOUNT_PERMISSION",
            0x102012, {"bob"}},
        Row{"focus makes a row current only: Change is off", Accounts, {{Click::Focus, ""}}, "IDCS_CHANGE", 0x102006,
            {}},
        Row{"Night clicked: Change opens Night", Schedules, {{Click::Plain, "Night"}}, "IDCS_CHANGE_SCHEDULE",
            0x102041, {"Night"}},
        Row{"Night Ctrl+clicked off: Change is off", Schedules, {{Click::Plain, "Night"}, {Click::Ctrl, "Night"}},
            "IDCS_CHANGE_SCHEDULE", 0x102041, {}},
        Row{"Night Ctrl+clicked off: Delete is off", Schedules, {{Click::Plain, "Night"}, {Click::Ctrl, "Night"}},
            "IDCS_DELETE_SCHEDULE", 0x102044, {}},
        Row{"focus makes a row current only: Delete is off", Schedules, {{Click::Focus, ""}},
            "IDCS_DELETE_SCHEDULE", 0x102044, {}},
        Row{"North clicked: Remove drops North's entry", MonitorPoints, {{Click::Plain, "North"}}, "IDCS_REMOVE_RESOURCE", 0,
            {"North"}},
        Row{"North Ctrl+clicked off: Remove is off", MonitorPoints, {{Click::Plain, "North"}, {Click::Ctrl, "North"}},
            "IDCS_REMOVE_RESOURCE", 0, {}},
        Row{"North clicked: a tick changes North", MonitorPoints, {{Click::Plain, "North"}}, "ticks", 0, {"North"}},
        Row{"North Ctrl+clicked off: the ticks are off", MonitorPoints,
            {{Click::Plain, "North"}, {Click::Ctrl, "North"}}, "ticks", 0, {}},
        Row{"focus makes a resource current only: the ticks are off", MonitorPoints, {{Click::Focus, ""}}, "ticks", 0,
            {}},
        Row{"North clicked: live taken away by Space changes North", MonitorPoints, {{Click::Plain, "North"}},
            "keys", 0, {"North"}},
        Row{"North clicked, Down to door: Space changes door", MonitorPoints,
            {{Click::Plain, "North"}, {Click::Down, ""}}, "keys", 0, {"dvr-a_door"}},
        Row{"North Ctrl+clicked off: Space is off", MonitorPoints, {{Click::Plain, "North"}, {Click::Ctrl, "North"}},
            "keys", 0, {}},
        Row{"hall highlighted, no tick: the shown ticks change nothing", MonitorPoints,
            {{Click::Plain, "North"}, {Click::Plain, "ipc-b_hall"}}, "none", 0, {}},
        Row{"dvr-a clicked: a tick changes dvr-a", DeviceRights, {{Click::Plain, "dvr-a"}}, "ticks", 0, {"dvr-a"}},
        Row{"dvr-a clicked: talkback taken away by Space changes dvr-a", DeviceRights, {{Click::Plain, "dvr-a"}},
            "keys", 0, {"dvr-a"}},
        Row{"dvr-a clicked, Down to ipc-b: Space changes ipc-b", DeviceRights,
            {{Click::Plain, "dvr-a"}, {Click::Down, ""}}, "keys", 0, {"ipc-b"}},
        Row{"dvr-a highlighted, no tick: its own entry stays", DeviceRights, {{Click::Plain, "dvr-a"}}, "none", 0, {}},
        Row{"dvr-a Ctrl+clicked off: the ticks are off", DeviceRights,
            {{Click::Plain, "dvr-a"}, {Click::Ctrl, "dvr-a"}}, "ticks", 0, {}},
        Row{"North clicked: the resource box picks North", ResourceBox, {{Click::Plain, "North"}}, "IDCS_OK", 1,
            {"North"}},
        Row{"North Ctrl+clicked off: the resource box picks nothing", ResourceBox,
            {{Click::Plain, "North"}, {Click::Ctrl, "North"}}, "IDCS_OK", 1, {}},
        Row{"focus makes a row current only: the resource box picks nothing", ResourceBox, {{Click::Focus, ""}},
            "IDCS_OK", 1, {}},
        Row{"Day clicked, Down to Night and Space: the picker returns Night", SchedulePicker,
            {{Click::Plain, "Day"}, {Click::Down, ""}, {Click::Space, ""}}, "IDCS_OK", 2, {"Night"}},
        Row{"Night picked, its tick taken away by Space: the picker returns none", SchedulePicker,
            {{Click::Plain, "Night"}, {Click::Space, ""}}, "IDCS_OK", 2, {}}));

} // namespace
