// The area page on a node tree and a user library filled through packs: what each button opens
// or refuses for a selection, and what a selection shows.
#include <gtest/gtest.h>

#include "NodeTreeFixture.h"
#include "OpenLog.h"
#include "corvane/devices/AreaBodyDlg.h"
#include "corvane/devices/MonitorSpotFuncItemWnd.h"
#include "corvane/playback/AreaChannelTree.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/TaskPanel.h"
#include "corvane/widgets/BEXWidgets.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/RightTypeDef.h"
#include "platform/ospry/Ospry.h"
#include "tests/corvane/shell/BoxCloser.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstring>
#include <map>
#include <memory>

namespace {

const unsigned int kManager = 41;   // an administrator: monitor-point management, configuration of camera 1001
const unsigned int kViewer = 42;    // an administrator without monitor-point management: camera 1001's configuration only

// The node tree and the users are built once and shared by all tests of the suite. That works
// because the page IDs lead to OpenLog entries, which record the requested node instead of
// changing the tree. The page and the logs are new for each test.
class AreaBodyPage : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        TANDREL_Initial(0x1201);
        // Lobby holds camera 1001 and the empty sub-area Side; Yard is empty.
        nodetree::AddArea(100, "Lobby");
        // The third argument is the parent, so Lobby has to be added before Side. Lobby and Yard
        // are given none.
        nodetree::AddArea(101, "Side", 100);
        nodetree::AddArea(102, "Yard");
        // The device brings the channels 1001 and 1002, which are then placed into areas. A later
        // test meets the second one under the name Front_CH2.
        nodetree::AddDevice({1, 0x102, "Front", "127.0.10.2", 6036, "admin", {1001, 1002}});
        nodetree::Place(1001, 100);
        nodetree::Place(1002, 102);
        OSPRY_Initial(0x1201);
        CConfigPack pack;
        // Each right names the user, the node it applies to and the right itself. The system right
        // carries the user's own ID as its node, the camera right the camera's ID. Neither user
        // gets a right on camera 1002, which the test of the refused pane depends on.
        nodetree::AddUser(pack, kManager, "manager",
                {{kManager, kManager, RIGHT_TYPE_DEF::SYSTEM_RIGHT_MONITOR_SPOT_MANAGE},
                 {kManager, 1001, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG}},
                          4);
        nodetree::AddUser(pack, kViewer, "viewer", {{kViewer, 1001, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG}}, 4);
        OSPRY_UpdateNodeInfo(&pack);
    }
    static void TearDownTestSuite()
    {
        // Shut down in the reverse order of SetUpTestSuite.
        OSPRY_Quit();
        TANDREL_Quit();
    }
    void SetUp() override
    {
        const std::pair<unsigned int, const char*> pages[] = {
            {0x102039, "CMDID_CREATE_AREA"},
            {0x10203b, "CMDID_CHANGE_AREA_NAME"},
            {0x10203c, "CMDID_ADD_MONITOR_SPOT_TO_AREA"},
            {0x10203d, "CMDID_DELETE_MONITOR_SPOT_FROM_AREA"},
            {0x10203e, "CMDID_DELETE_AREA"},
            {0x102047, "CMDID_MONITOR_SPOT_IMG_DISPLAY"},
            {0x102056, "CMDID_MONITOR_SPOT_CHANGE_AREA"}};
        // Indexing the map creates the log for each ID. The registry keeps the log's address,
        // which stays valid while further entries are added because std::map never moves its
        // elements.
        for (const auto& p : pages)
            CFunPageShortcutManager::Instance()->RegisterShortcut(p.first, p.second, p.second, &opened[p.first], 0, 9);
        CAppBasicConfig::Instance()->SetCurrLoginUserID(kManager);
        page.reset(new AreaBodyDlg);
        page->resize(1400, 900);
        // The tree builds its items in the first pass of the event loop.
        QApplication::processEvents();
        page->show();
    }
    void TearDown() override
    {
        // The page goes first, while the entries its buttons lead to are still registered.
        page.reset();
        for (auto& entry : opened) {
            CExeShortcutCmdObject* cmd = nullptr;
            CFunPageShortcutManager::Instance()->UnRegisterShortcut(entry.first, 9, cmd);
        }
        // The login is shared by the whole process, so it is put back to 0 and no test inherits
        // the user of the one before.
        CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
    }
    QTreeWidgetItem* Item(unsigned int id) { return page->tree()->GetTreeItemByNodeID(id); }
    bool Select(unsigned int id)
    {
        // An ID missing from the tree gives false and leaves the selection alone. Passing the null
        // item on would clear the current item and look like a deliberate deselection.
        QTreeWidgetItem* item = Item(id);
        if (item)
            page->tree()->setCurrentItem(item);
        return item != nullptr;
    }
    // The texts of the boxes a click shows.
    std::vector<QString> Press(CustomButton* button)
    {
        // Has to exist before the click, as the boxes come up and are closed while the click runs.
        // An empty result means that the button acted without any prompt.
        BoxCloser closer;
        button->click();
        return closer.texts;
    }
    // Gives the nodes this page was opened for, oldest first. An ID without a log gets a new empty
    // one from the map, so it reads as never opened.
    std::vector<unsigned int> Opened(unsigned int page) { return opened[page].opened; }

    std::map<unsigned int, OpenLog> opened;
    std::unique_ptr<AreaBodyDlg> page;
};

TEST_F(AreaBodyPage, WithNothingSelectedTheButtonsAskForASelection)
{
    page->tree()->setCurrentItem(nullptr);
    for (CustomButton* button : {page->renameButton(), page->deleteButton(), page->camerasButton()})
        EXPECT_EQ(Press(button), std::vector<QString>{"IDCS_PROMPT_SELECT_AREA"});
    EXPECT_FALSE(page->moveButton()->isEnabled());
    EXPECT_TRUE(Press(page->addButton()).empty());
    // Adding is the one action here that needs no selection: its page opens with node 0, meaning
    // no parent area was chosen.
    EXPECT_EQ(Opened(0x102039), std::vector<unsigned int>{0});
    EXPECT_FALSE(page->paneArea()->isVisible());
}

TEST_F(AreaBodyPage, ACameraShowsItsPaneAndTheCameraTexts)
{
    ASSERT_TRUE(Select(1001));
    EXPECT_TRUE(page->paneArea()->isVisible());
    EXPECT_EQ(page->cameraPane()->nodeID(), 1001u);
    EXPECT_EQ(page->cameraPane()->boards().size(), 5);
    EXPECT_TRUE(page->moveButton()->isEnabled());
    EXPECT_EQ(page->deleteButton()->text(), "IDCS_DEVC_DELETE_MONITOR");
    EXPECT_EQ(page->promptText(), "IDCS_SELECT_MP");
    // Clearing the selection does not bring the area texts back. The page keeps the wording of the
    // last selected kind, so the rename button now asks for a camera.
    page->tree()->setCurrentItem(nullptr);
    EXPECT_EQ(Press(page->renameButton()), std::vector<QString>{"IDCS_SELECT_MP"});

    // An area again: the pane goes, the area texts come back.
    ASSERT_TRUE(Select(102));
    EXPECT_FALSE(page->paneArea()->isVisible());
    EXPECT_EQ(page->cameraPane()->nodeID(), 0u);
    EXPECT_FALSE(page->moveButton()->isEnabled());
    EXPECT_EQ(page->deleteButton()->text(), "IDCS_DELETE_AREA");
    EXPECT_EQ(page->promptText(), "IDCS_PROMPT_SELECT_AREA");
}

TEST_F(AreaBodyPage, ACameraWithoutTheConfigurationRightShowsNoPane)
{
    // A permitted camera comes first, so that a pane is open and the refused camera has something
    // to close.
    ASSERT_TRUE(Select(1001));
    BoxCloser closer;
    ASSERT_TRUE(Select(1002));
    EXPECT_EQ(closer.texts, std::vector<QString>{"IDCS_NO_MP_CONFIG_PERMISSION_S Front_CH2"});
    // Only the pane is refused. The selection itself moves on to 1002, and the delete button keeps
    // its camera text.
    EXPECT_EQ(page->selectedNode(), 1002u);
    EXPECT_EQ(page->cameraPane()->nodeID(), 0u);
    EXPECT_FALSE(page->paneArea()->isVisible());
    EXPECT_EQ(page->deleteButton()->text(), "IDCS_DEVC_DELETE_MONITOR");

    // Each later opening selects the camera again without a box; the pane stays closed.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        page->hide();
        page->show();
        QApplication::processEvents();
        // The closer outlives the loop and already holds the one box from the first selection, so
        // a size of 1 means that reopening added none.
        EXPECT_EQ(closer.texts.size(), 1u);
        EXPECT_EQ(page->tree()->currentItem(), Item(1002));
        EXPECT_EQ(page->selectedNode(), 1002u);
        EXPECT_FALSE(page->paneArea()->isVisible());
        EXPECT_EQ(page->deleteButton()->text(), "IDCS_DEVC_DELETE_MONITOR");
    }
}

TEST_F(AreaBodyPage, OnlyAnEmptyAreaIsDeleted)
{
    const struct {
        unsigned int node;
        std::vector<QString> texts;
        // The page expected to open for the node, with 0 for a refused deletion that opens
        // nothing.
        unsigned int page;
    } cases[] = {
        {100, {"IDCS_PROMPT_ONLY_DELETE_EMPTY_AREA"}, 0},  // a camera and an empty sub-area
        {102, {"IDCS_PROMPT_ONLY_DELETE_EMPTY_AREA"}, 0},  // one camera
        {101, {}, 0x10203e},
        {1001, {}, 0x10203d},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        ASSERT_TRUE(Select(c.node));
        EXPECT_EQ(Press(page->deleteButton()), c.texts);
        if (c.page) {
            ASSERT_FALSE(Opened(c.page).empty());
            EXPECT_EQ(Opened(c.page).back(), c.node);
        }
    }
    // The log spans all the cases: areas 100 and 102 were refused without a trace, and 101 made
    // the single entry.
    EXPECT_EQ(Opened(0x10203e).size(), 1u);
}

TEST_F(AreaBodyPage, WithoutMonitorPointManagementAreasAreRenamedOnly)
{
    // The user changes after the page was built under the manager, so the expectations hold only
    // if rights are looked up at the selection or the click and not kept from construction.
    CAppBasicConfig::Instance()->SetCurrLoginUserID(kViewer);
    ASSERT_TRUE(Select(101));
    EXPECT_EQ(Press(page->deleteButton()), std::vector<QString>{"IDCS_NO_PERMISSION_S IDCS_DELETE_AREA"});
    EXPECT_TRUE(Press(page->renameButton()).empty());
    EXPECT_EQ(Opened(0x10203b), std::vector<unsigned int>{101});
    ASSERT_TRUE(Select(1001));
    EXPECT_EQ(Press(page->deleteButton()), std::vector<QString>{"IDCS_NO_REMOVE_CAMERA_PERMISSION"});
    // The viewer does hold the configuration right on camera 1001, yet that is not enough to
    // rename it. Renaming an area, as done above with 101, asks for no right.
    EXPECT_EQ(Press(page->renameButton()), std::vector<QString>{"IDCS_NO_CHANGE_MP_NAME_PERMISSION"});
    EXPECT_TRUE(Opened(0x10203e).empty());
    EXPECT_TRUE(Opened(0x10203d).empty());
    EXPECT_TRUE(Opened(0x102047).empty());
}

TEST_F(AreaBodyPage, ACameraLeadsToItsAreaAndItsOwnPages)
{
    ASSERT_TRUE(Select(1001));
    page->addButton()->click();
    page->camerasButton()->click();
    page->moveButton()->click();
    page->renameButton()->click();
    // With camera 1001 selected, the two area actions fall back to the area that holds it, 100,
    // while moving and renaming take the camera itself.
    EXPECT_EQ(Opened(0x102039), std::vector<unsigned int>{100});
    EXPECT_EQ(Opened(0x10203c), std::vector<unsigned int>{100});
    EXPECT_EQ(Opened(0x102056), std::vector<unsigned int>{1001});
    EXPECT_EQ(Opened(0x102047), std::vector<unsigned int>{1001});
    ASSERT_TRUE(Select(101));
    page->addButton()->click();
    page->camerasButton()->click();
    // The logs still hold the entries from the camera's round, so only the newest one is compared.
    EXPECT_EQ(Opened(0x102039).back(), 101u);
    EXPECT_EQ(Opened(0x10203c).back(), 101u);
}

// The task panel's links act on the highlighted area or channel, each page on its own kind only,
// and are disabled while none of that kind is chosen.
TEST_F(AreaBodyPage, TaskPanelLinksTakeTheHighlightedAreaOrChannel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORVEL_SOURCE_DIR "/data/FuncPaneCfg.xml"), dir.filePath("FuncPaneCfg.xml")));
    CConfigPaths::SetProgramFolder(dir.path());
    // SetUp already showed the page before the program folder was set. Opening it again lets the
    // panel be built from the copied file.
    page->hide();
    page->show();
    const std::pair<unsigned int, const char*> links[] = {
        {0x102039, "CMDID_CREATE_AREA"},          {0x10203b, "CMDID_CHANGE_AREA_NAME"},
        {0x10203e, "CMDID_DELETE_AREA"},          {0x10203c, "CMDID_ADD_MONITOR_SPOT_TO_AREA"},
        {0x102056, "CMDID_MONITOR_SPOT_CHANGE_AREA"}, {0x10203d, "CMDID_DELETE_MONITOR_SPOT_FROM_AREA"}};
    // Needs to differ from 0, because 0 is a real target: the create link opens its page for node
    // 0 when nothing is selected. For the same reason the table holds signed values.
    const int off = -1;
    const struct {
        unsigned int chosen; // 0: none
        int opens[6];        // the node each link opens its page for, in the order above
    } rows[] = {
        {0, {0, off, off, off, off, off}},
        {100, {100, 100, 100, 100, off, off}},
        {101, {101, 101, 101, 101, off, off}},
        {1001, {100, off, off, 100, 1001, 1001}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chosen);
        // Qt keeps the selection and the current item apart, so both are cleared before each row.
        page->tree()->clearSelection();
        page->tree()->setCurrentItem(nullptr);
        if (row.chosen) {
            ASSERT_TRUE(Select(row.chosen));
        }
        // Emptied for each row, so that the whole log can be compared with the one expected
        // opening.
        for (auto& entry : opened)
            entry.second.opened.clear();
        BoxCloser closer;
        for (int i = 0; i < 6; ++i) {
            CTaskButton* link = page->taskPane()->button(QString::fromLatin1(links[i].second));
            ASSERT_NE(link, nullptr) << links[i].second;
            EXPECT_EQ(link->isEnabled(), row.opens[i] != off) << links[i].second;
            // Calls the slot directly because a click on a disabled link would do nothing. This
            // way a row marked off also proves that the slot itself opens no page and shows no
            // box.
            page->taskPane()->slot_CMDIDSel(link->CMDID());
            const std::vector<unsigned int> want =
                row.opens[i] == off ? std::vector<unsigned int>{} : std::vector<unsigned int>{unsigned(row.opens[i])};
            EXPECT_EQ(Opened(links[i].first), want) << links[i].second;
        }
        EXPECT_TRUE(closer.texts.empty());
    }
    CConfigPaths::SetProgramFolder(QString());
}

TEST_F(AreaBodyPage, TheSelectionComesBackAfterTheDialog)
{
    ASSERT_TRUE(Select(1001));
    page->hide();
    // While the page is hidden, isVisible is false for all its children. isVisibleTo asks whether
    // the pane would appear along with the page, which tells a closed pane from a merely covered
    // one.
    EXPECT_FALSE(page->paneArea()->isVisibleTo(page.get()));
    EXPECT_EQ(page->cameraPane()->nodeID(), 0u);
    EXPECT_EQ(page->deleteButton()->text(), "IDCS_DELETE_AREA");
    // The remembered node survives the hiding although pane and texts are reset, and the next show
    // selects it again.
    EXPECT_EQ(page->selectedNode(), 1001u);
    page->show();
    EXPECT_EQ(page->tree()->currentItem(), Item(1001));
    EXPECT_EQ(page->cameraPane()->nodeID(), 1001u);
    EXPECT_TRUE(page->moveButton()->isEnabled());

    // Opened for another node, the page selects that one.
    page->hide();
    // A node given before the show takes precedence over the remembered 1001.
    page->SetExeParam(102, _tagFunc_Page_Jump_Param());
    page->show();
    EXPECT_EQ(page->tree()->currentItem(), Item(102));
    EXPECT_FALSE(page->paneArea()->isVisible());
}

} // namespace
