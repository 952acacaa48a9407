// The device list's and the area page's buttons act on the rows the operator ticked or
// highlighted, whatever row Qt holds as current: real clicks, then the node IDs the page a button
// opens is handed (the area page's camera pane counts as a button handing on its camera).
#include <gtest/gtest.h>

#include "NodeTreeFixture.h"
#include "SearchBackendFake.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/devices/AreaBodyDlg.h"
#include "corvane/devices/DeviceBodyDlg.h"
#include "corvane/devices/DeviceSearchOnLiveDlg.h"
#include "corvane/devices/MonitorSpotBoxes.h"
#include "corvane/devices/MonitorSpotFuncItemWnd.h"
#include "corvane/playback/AreaChannelTree.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "layer3_abstract/RightTypeDef.h"
#include "platform/ospry/Ospry.h"
#include "tests/corvane/HandedIDs.h"
#include "tests/corvane/PageClicks.h"
#include "tests/corvane/shell/BoxCloser.h"

#include <QApplication>
#include <QTreeWidgetItemIterator>

#include <map>
#include <memory>

namespace {

// The same number serves as the account ID and, in the first right record of SetUpTestSuite, as
// the node ID the system right is granted on. SetUp logs this account in for each case, and
// TearDown logs it out again.
const unsigned int kManager = 51; // monitor-point management, configuration of camera 1101 only

// Picker and RecordPicker open the same dialog class, built with 2 and 1; the first reads one
// highlighted camera, the second a list of ticked ones.
enum PageKind { Devices, Areas, Search, Picker, RecordPicker };
// Pane is no button to press: such a case ends after the clicks with a look at the area page's
// camera pane. OK serves the search dialog and both pickers.
enum ButtonKind { Change, Delete, Rename, Move, Pane, OK };

// One step of the operator. Plain, Ctrl and Tick need a row and look it up by node; Focus, Down
// and Space go to the list as a whole, so the table gives them node 0.
struct Click
{
    enum Kind { Plain, Ctrl, Tick, Focus, Down, Space } kind;
    unsigned int node; // the search dialog's rows: the device's port; unused for Focus, Down and Space
};

// One case of the table: the page to build, the clicks to replay in order, the button pressed
// afterwards and the IDs that must come out.
struct Row
{
    const char* name;
    PageKind page;
    std::vector<Click> clicks;
    ButtonKind button;
    // Zero for the Pane and OK cases, which return before the opened pages are looked at.
    unsigned int shortcut;         // the page it opens
    // Compared in order as well as by content, so {1102, 1101} does not match {1101, 1102}.
    std::vector<unsigned int> ids; // none: the button is off, or it only asks for a choice
};

// GoogleTest finds this overload by the argument's namespace and prints the case name with it;
// otherwise a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

class ChosenRows : public ::testing::TestWithParam<Row>
{
protected:
    // Runs once for all cases, so they share one node tree and one set of rights, and a case must
    // leave both as it found them. The nodes are in place before the rights that refer to them are
    // applied.
    static void SetUpTestSuite()
    {
        TANDREL_Initial(0x1201);
        nodetree::AddArea(200, "Hall");
        nodetree::AddDevice({11, 0x102, "Front", "127.0.10.2", 6036, "admin", {1101, 1102}});
        nodetree::AddDevice({12, 0x102, "Back", "127.0.10.3", 6036, "admin", {}});
        nodetree::Place(1101, 200);
        nodetree::Place(1102, 200);
        OSPRY_Initial(0x1201);
        CConfigPack pack;
        // Camera 1102 gets no configuration right. That difference lets the cases tell a camera
        // that shows its pane from one that hides it while Move still accepts it.
        nodetree::AddUser(pack, kManager, "manager",
                          {{kManager, kManager, RIGHT_TYPE_DEF::SYSTEM_RIGHT_MONITOR_SPOT_MANAGE},
                           {kManager, 1101, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG}},
                          4);
        OSPRY_UpdateNodeInfo(&pack);
    }
    // Shuts down in the reverse order of the setup.
    static void TearDownTestSuite()
    {
        OSPRY_Quit();
        TANDREL_Quit();
    }
    void SetUp() override
    {
        // Each page ID gets its own recorder. The manager is handed the address of the map
        // element, which works because a std::map does not move its elements when more are
        // inserted. For 0x102024 the command text becomes CMD_102024.
        for (unsigned int id : {0x102024u, 0x102025u, 0x10203bu, 0x10203du, 0x10203eu, 0x102047u, 0x102056u}) {
            const QString cmd = QString("CMD_%1").arg(id, 0, 16);
            CFunPageShortcutManager::Instance()->RegisterShortcut(id, cmd, cmd, &opened[id], 0, 9);
        }
        CAppBasicConfig::Instance()->SetCurrLoginUserID(kManager);
    }
    // The manager is shared between cases while the recorders belong to this fixture object, so
    // each shortcut is taken out before the map it points into is destroyed. The 9 matches the one
    // used for registering.
    void TearDown() override
    {
        for (auto& entry : opened) {
            CExeShortcutCmdObject* cmd = nullptr;
            CFunPageShortcutManager::Instance()->UnRegisterShortcut(entry.first, 9, cmd);
        }
        CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
    }
    // Keyed by page ID and filled in SetUp, so the lookups at the end of the test find the entry
    // the page wrote to.
    std::map<unsigned int, HandedIDs> opened;
};

TEST_P(ChosenRows, TheButtonActsOnTheChosenRows)
{
    const Row& row = GetParam();
    // One page is built per case and the other pointers stay null; the choice of button further
    // down tests them to see which page is open. The backend is declared before the search dialog
    // and therefore outlives it.
    std::unique_ptr<DeviceBodyDlg> devices;
    std::unique_ptr<AreaBodyDlg> areas;
    std::unique_ptr<SearchBackendFake> backend;
    std::unique_ptr<DeviceSearchOnLiveDlg> search;
    std::unique_ptr<DEVICE::MonitorspotRecordResBox> picker;
    QTreeWidget* list = nullptr;
    // Turns the number in a Click into a row of the page under test, so that the replay loop need
    // not know which page it drives.
    std::function<QTreeWidgetItem*(unsigned int)> item;
    QWidget* page = nullptr;
    if (row.page == Devices) {
        devices.reset(new DeviceBodyDlg);
        page = devices.get();
        list = devices->deviceList();
        item = [&](unsigned int node) { return devices->GetTreeItemByItemData(node); };
    } else if (row.page == Search) {
        backend.reset(new SearchBackendFake);
        search.reset(new DeviceSearchOnLiveDlg(nullptr));
        page = search.get();
        list = search->resultList();
        // Two found devices that differ in address, MAC and port. They are fed straight into the
        // dialog's slot with its current generation, so no network search is needed.
        for (unsigned short port : {80, 6036}) {
            _DEVICE_ONLIVE_INFO_ r;
            r.ip = port == 80 ? "192.0.2.7" : "192.0.2.9";
            r.mac = port == 80 ? "aa" : "bb";
            r.nodeType = 0x102;
            r.port = port;
            search->slot_recvOnlineDeviceInfo(r, 1, search->generation());
        }
        item = [&](unsigned int port) {
            for (int i = 0; i < search->resultList()->topLevelItemCount(); ++i) {
                QTreeWidgetItem* at = search->resultList()->topLevelItem(i);
                // Column 1 shows the port as text, so Click number 6036 finds the row reading
                // "6036".
                if (at->text(1) == QString::number(port))
                    return at;
            }
            // The cast is needed because all return statements of a lambda without a declared
            // return type must yield the same type, and a bare nullptr has its own.
            return static_cast<QTreeWidgetItem*>(nullptr);
        };
    } else if (row.page == Picker || row.page == RecordPicker) {
        // The camera picker: the big-screen target by highlight, the record cameras by ticks.
        picker.reset(new DEVICE::MonitorspotRecordResBox(row.page == Picker ? 2 : 1, nullptr));
        page = picker.get();
        list = picker->tree();
        item = [&](unsigned int node) {
            // Walks the tree at all depths, not just the top level, and compares the node ID kept
            // under UserRole + 1. An item without that value reads as 0, which is no camera's ID
            // here.
            for (QTreeWidgetItemIterator it(picker->tree()); *it; ++it)
                if ((*it)->data(0, Qt::UserRole + 1).toUInt() == node)
                    return *it;
            return static_cast<QTreeWidgetItem*>(nullptr);
        };
    } else {
        areas.reset(new AreaBodyDlg);
        page = areas.get();
        list = areas->tree();
        item = [&](unsigned int node) { return areas->tree()->GetTreeItemByNodeID(node); };
        // The tree builds its items in the first pass of the event loop.
        QApplication::processEvents();
    }
    // The mouse clicks aim at positions on the screen, so the page needs a size, has to be shown
    // and must have handled its layout events before a row can be hit.
    page->resize(1400, 900);
    page->show();
    QApplication::processEvents();
    // Stands by before the first click and stays until the end of the test, since a button pressed
    // without a chosen row asks for a choice.
    BoxCloser closer;
    // The clicks depend on their order: Plain on 1101 followed by Ctrl on 1101 leaves nothing
    // selected, while Plain on 1101 followed by Down ends on 1102.
    for (const Click& c : row.clicks) {
        if (c.kind == Click::Focus) {
            page_clicks::FocusList(list);
            continue;
        }
        if (c.kind == Click::Down) {
            page_clicks::PressDown(list);
            continue;
        }
        if (c.kind == Click::Space) {
            page_clicks::PressSpace(list);
            continue;
        }
        QTreeWidgetItem* at = item(c.node);
        // ASSERT leaves the test here, so a row that was not found is never passed on to the click
        // helpers as null.
        ASSERT_NE(at, nullptr) << c.node;
        const QModelIndex index = page_clicks::IndexOf(list, at);
        // Tick aims at the row's check box, the other two at the row itself; Ctrl differs from
        // Plain by the modifier key alone.
        if (c.kind == Click::Tick)
            page_clicks::TickRow(list, index);
        else
            page_clicks::ClickRow(list, index, c.kind == Click::Ctrl ? Qt::ControlModifier : Qt::NoModifier);
    }
    if (row.button == Pane) {
        // The pane's node ID is read just when the pane is visible, so a hidden pane counts as no
        // camera whatever ID it still holds. After 1101 and then 1102 the pane must be hidden,
        // giving an empty list.
        const bool shown = areas->paneArea()->isVisible();
        EXPECT_EQ(shown ? std::vector<unsigned int>{areas->cameraPane()->nodeID()} : std::vector<unsigned int>{},
                  row.ids);
        return;
    }
    QAbstractButton* button = nullptr;
    // Relies on the table pairing each button with a page that has it: Change with the device
    // list, Rename and Move with the area page. Any other pairing would go through a null page
    // pointer.
    switch (row.button) {
    case Change: button = devices->changeButton(); break;
    case Delete: button = devices ? devices->deleteButton() : areas->deleteButton(); break;
    case Rename: button = areas->renameButton(); break;
    case Move: button = areas->moveButton(); break;
    // The cast gives both arms of the conditional one common type.
    case OK: button = search ? static_cast<QAbstractButton*>(search->okButton()) : picker->okButton(); break;
    // Pane cases have already returned; the label keeps the switch complete over the enum.
    case Pane: break;
    }
    ASSERT_NE(button, nullptr);
    // The area page's buttons and the search dialog's OK stay on and ask for a choice when there is none.
    const bool asks = (row.page == Areas && row.button != Move) || row.page == Search || picker;
    // Front clicked and Ctrl+clicked off: the device list does not ask, the IDs are empty, so
    // Change must be off and the case ends. Focus alone on the area page: Rename does ask, so it
    // must be on and is pressed.
    ASSERT_EQ(button->isEnabled(), asks || !row.ids.empty());
    if (!button->isEnabled())
        return;
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    if (row.page == Picker) {
        std::list<unsigned int> chosen;
        picker->GetRecordChIDList(chosen);
        ASSERT_EQ(picker->result(), QDialog::Accepted);
        // An empty list and a leading 0 both mean that no camera was taken, and both become the
        // empty vector the table expects.
        const unsigned int camera = chosen.empty() ? 0 : chosen.front();
        EXPECT_EQ(camera ? std::vector<unsigned int>{camera} : std::vector<unsigned int>{}, row.ids);
        return;
    }
    if (row.page == RecordPicker) {
        std::list<unsigned int> chosen;
        picker->GetRecordChIDList(chosen);
        ASSERT_EQ(picker->result(), QDialog::Accepted);
        // The whole list is compared, so the cameras must come in the order they were ticked, not
        // in tree order.
        EXPECT_EQ(std::vector<unsigned int>(chosen.begin(), chosen.end()), row.ids);
        return;
    }
    if (row.page == Search) {
        _DEVICE_ONLIVE_INFO_ chosen;
        // The device is asked for after the dialog was accepted, and both must succeed. With focus
        // alone this gives false and the result is the empty list.
        const bool accepted = search->result() == QDialog::Accepted && search->GetCurDevInfo(chosen);
        EXPECT_EQ(accepted ? std::vector<unsigned int>{chosen.port} : std::vector<unsigned int>{}, row.ids);
        return;
    }
    // Reached when the button was on but nothing was chosen: pressing it must not open the page.
    if (row.ids.empty()) {
        EXPECT_EQ(opened[row.shortcut].opened, 0);
        return;
    }
    // Exactly one opening, so a button that fires twice fails even if it hands on the right IDs.
    EXPECT_EQ(opened[row.shortcut].opened, 1);
    EXPECT_EQ(opened[row.shortcut].ids, row.ids);
}

// Each entry reads: name, page, clicks, button, page ID, expected IDs. In the third one a click
// highlights Front (11), a tick adds Back (12), and Delete must open 0x102025 with {11, 12}.
INSTANTIATE_TEST_SUITE_P(
    Pages, ChosenRows,
    ::testing::Values(
        Row{"Back ticked by its box: Change opens Back", Devices, {{Click::Tick, 12}}, Change, 0x102024, {12}},
        Row{"focus, then Back ticked: Change opens Back, not the first row", Devices,
            {{Click::Focus, 0}, {Click::Tick, 12}}, Change, 0x102024, {12}},
        Row{"Front clicked, Back ticked: Delete hands both", Devices, {{Click::Plain, 11}, {Click::Tick, 12}}, Delete,
            0x102025, {11, 12}},
        Row{"Front clicked, then Ctrl+clicked off: Change is off", Devices, {{Click::Plain, 11}, {Click::Ctrl, 11}},
            Change, 0x102024, {}},
        Row{"a camera without the configuration right after one with it: no pane of the first", Areas,
            {{Click::Plain, 1101}, {Click::Plain, 1102}}, Pane, 0, {}},
        Row{"a camera without the configuration right: Move takes it", Areas,
            {{Click::Plain, 1101}, {Click::Plain, 1102}}, Move, 0x102056, {1102}},
        Row{"a configurable camera shows its pane", Areas, {{Click::Plain, 1101}}, Pane, 0, {1101}},
        Row{"the camera Ctrl+clicked off: Move is off", Areas, {{Click::Plain, 1101}, {Click::Ctrl, 1101}}, Move,
            0x102056, {}},
        Row{"the camera Ctrl+clicked off: no pane", Areas, {{Click::Plain, 1101}, {Click::Ctrl, 1101}}, Pane, 0, {}},
        Row{"focus makes a row current only: Rename asks for a choice", Areas, {{Click::Focus, 0}}, Rename, 0x10203b,
            {}},
        Row{"the area clicked: Rename opens it", Areas, {{Click::Plain, 200}}, Rename, 0x10203b, {200}},
        Row{"the second found device clicked: OK takes it", Search, {{Click::Plain, 6036}}, OK, 0, {6036}},
        Row{"focus makes a found device current only: OK takes none", Search, {{Click::Focus, 0}}, OK, 0, {}},
        Row{"a found device Ctrl+clicked off: OK takes none", Search, {{Click::Plain, 80}, {Click::Ctrl, 80}}, OK, 0,
            {}},
        Row{"camera 1101 clicked: the picker takes it", Picker, {{Click::Plain, 1101}}, OK, 0, {1101}},
        Row{"camera 1101 clicked, Down to 1102: the picker takes 1102", Picker,
            {{Click::Plain, 1101}, {Click::Down, 0}}, OK, 0, {1102}},
        Row{"camera 1101 Ctrl+clicked off: the picker takes none", Picker,
            {{Click::Plain, 1101}, {Click::Ctrl, 1101}}, OK, 0, {}},
        Row{"camera 1102 ticked by Space, then 1101 by its box: the record cameras in that order", RecordPicker,
            {{Click::Plain, 1102}, {Click::Space, 0}, {Click::Tick, 1101}}, OK, 0, {1102, 1101}}));

} // namespace
