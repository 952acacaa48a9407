// The function pane's home page, the task panel, the dispatcher and the function-pane view with
// its page table, on the real registry and view manager, with the layout file in a temporary
// program folder.
#include "RegistryFixture.h"
#include "tests/corvane/shell/BoxCloser.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QResizeEvent>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "corvane/config/CfgItemTabPage.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/devsync/PBBackupByTime.h"
#include "corvane/views/FuncPaneCfg.h"
#include "corvane/views/FuncPaneDispatch.h"
#include "corvane/views/FuncPanePage.h"
#include "corvane/views/LinkBoard.h"
#include "corvane/views/TaskPanel.h"
#include "corvane/views/TaskViewBase.h"
#include "corvane/system/SystemConfigBodyDlg.h"
#include "corvane/users/UserManagerBodyDlg.h"
#include "corvane/viewtypes/ViewFuncPaneFactory.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "platform/ospry/Ospry.h"

namespace {

// Expected texts are looked up by the same resource IDs as the widgets use, so the comparisons
// hold in whatever language is loaded.
QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// Users whose own system entry holds exactly one right bit.
const unsigned long long kRightBits[] = {0x2, 0x4, 0x8, 0x10, 0x80, 0x800};
// The six users get the IDs 20 to 25, in the order of kRightBits: bitUser(4) is user 24, whose
// entry holds 0x80. The index is the one link between a user and its right, so the two must stay
// in step.
unsigned int bitUser(int i)
{
    return 20u + static_cast<unsigned int>(i);
}

// A view type whose every view registers its page under the playback command as its default page.
class PageViewFactory : public FakeFactory
{
public:
    // The callback is handed the ID of each new view. It is moved into the member and lives as
    // long as the factory, so whatever it captures must live that long too.
    PageViewFactory(CallLog& log, std::function<void(unsigned int)> registerPage)
        : FakeFactory(log), m_register(std::move(registerPage))
    {
    }
    // The base factory builds the fake window first and the page is registered after it, inside
    // the same creation call. By the time the view manager has its answer, the new view's group
    // therefore already has a page to open. The result passed on is the base's own.
    bool CreateViewUI(unsigned int id, CViewUIManagerBase*& wnd, QWidget* parent) override
    {
        const bool made = FakeFactory::CreateViewUI(id, wnd, parent);
        m_register(id);
        return made;
    }

private:
    std::function<void(unsigned int)> m_register;
};

// Runs each test against the real registry and view manager, with a temporary folder of its own as
// the program folder. Tests write a layout there, create views through vm(), open pages through
// reg() and compare the call log that the fake pages fill.
class FuncPaneTest : public RegistryFixture
{
protected:
    // Adds the six single-right users on top of what the base suite set up, so the base call comes
    // first. This is done once for the suite; the tests pick a user with login(bitUser(i)) and
    // leave these records alone.
    static void SetUpTestSuite()
    {
        RegistryFixture::SetUpTestSuite();
        CConfigPack pack;
        for (int i = 0; i < 6; ++i) {
            // The braces zero the whole record, so the fields not set below are 0 and not leftover
            // stack bytes.
            CONFIGPACK_STRUCT::_user_info info{};
            std::snprintf(info.name, sizeof info.name, "bit%d", i);
            info.userID = bitUser(i);
            info.userLevel = 4; // administrators: an operator's system entry counts broadcast and log only
            addRecordBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, info);
            // User and node carry the same ID here. That makes the record the user's own system
            // entry, as opposed to a right on an area or a channel, and it is why the backup
            // right, which is read on channels, is held by none of these users.
            CONFIGPACK_STRUCT::_node_access_rights right{};
            right.userID = bitUser(i);
            right.nodeID = bitUser(i);
            right.rightMask = kRightBits[i];
            addRecordBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, right);
        }
        // Nothing reaches the node store until this call: the loop fills just the local pack.
        OSPRY_UpdateNodeInfo(&pack);
    }

    // The program folder and the factory in slot 8 are in place before the base set-up runs, so
    // whatever that builds finds both. A failed folder check leaves this function at once, before
    // the base set-up.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        CConfigPaths::SetProgramFolder(dir.path());
        factories[8] = &pane;
        RegistryFixture::SetUp();
    }

    // Takes the views down first, then the base fixture, then the two folder settings. The other
    // order would leave pane entries pointing into a registry that is already gone.
    void TearDown() override
    {
        // The pane's entries go with its view, before the registry does.
        void* pos = vm()->GetHeadPosition();
        // The IDs are collected before the first view is destroyed, because destroying one while
        // walking would change the list that the position points into.
        std::vector<unsigned int> ids;
        while (pos) {
            if (CViewElement* e = vm()->GetNext(pos))
                ids.push_back(e->m_viewID);
        }
        for (unsigned int id : ids)
            vm()->DestroyView(id);
        RegistryFixture::TearDown();
        // Both folder settings are process-wide, while the temporary folder is deleted with this
        // fixture. Clearing them keeps the next test from starting with a path that no longer
        // exists.
        CConfigPaths::SetProgramFolder(QString());
        CARROW_SetExePath("");
    }

    // Replaces the layout file in the program folder. The file is closed when f goes out of scope,
    // so the text is on disk once the call returns. A page already on the screen shows the new
    // layout only after it is hidden and shown again.
    void writeLayout(const QByteArray& xml)
    {
        QFile f(dir.filePath("FuncPaneCfg.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml);
    }

    // Copies the layout of the source tree into the program folder. QFile::copy refuses to
    // overwrite, so a file left by writeLayout has to be removed first; a failing remove of a file
    // that isn't there does no harm.
    void shipLayout()
    {
        QFile::remove(dir.filePath("FuncPaneCfg.xml"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVEL_SOURCE_DIR "/data/FuncPaneCfg.xml"), dir.filePath("FuncPaneCfg.xml")));
    }

    // Makes a function-pane view (type 8) and returns its UI manager, or null when no such view is
    // found; callers that use the result check it. The creation is tested with EXPECT because
    // ASSERT can't be used in a function that returns a value.
    CViewUIManagerBase* createPane(unsigned int id)
    {
        EXPECT_TRUE(vm()->CreateView(id, 8, QStringLiteral("pane"), 1));
        vm()->SwitchViewMode(id, 2);
        CViewElement* e = vm()->GetViewContentByID(id);
        return e ? e->m_pUIManager : nullptr;
    }

    // Counts the views of type 1 by walking the manager's list, so it also sees views the test did
    // not create itself.
    unsigned int liveViews()
    {
        unsigned int n = 0;
        void* pos = vm()->GetHeadPosition();
        while (pos) {
            CViewElement* e = vm()->GetNext(pos);
            if (e && e->m_viewType == 1)
                ++n;
        }
        return n;
    }

    // Playback views of a fake factory; their page, named `name`, is their group's default page.
    void usePlaybackFactory(const char* name)
    {
        // The lambda keeps the name as a bare pointer and runs later, at each creation of a view,
        // so callers must pass a string that outlives the test body, such as a literal.
        playback = std::make_unique<PageViewFactory>(log, [this, name](unsigned int id) {
            page(name, 0x102080, id, 0, "CMDID_PLAYBACK_RECORD_DATA");
            // The view's ID doubles as its group ID. The page is registered under that group first
            // and then named as the group's default.
            reg()->SetGroupDefaultPage(id, 0x102080);
        });
        // Slot 2 gets a bare pointer while the fixture keeps the ownership. The call has to come
        // before the first playback view is created, or that view would be made without its page.
        factories[2] = playback.get();
    }

    // One fresh folder for each test, deleted with the fixture. It holds the layout file and, in
    // tests that set the exe path to it, whatever the ID counter saves.
    QTemporaryDir dir;
    CViewFuncPaneFactory pane;
    // Null until usePlaybackFactory is called. It must outlive the playback views, which holds
    // because TearDown destroys the views while the members still exist.
    std::unique_ptr<PageViewFactory> playback;
};

// ---------------------------------------------------------------- home page

TEST_F(FuncPaneTest, HomePageLaysOutTheGridFromTheFile)
{
    // At a pane width of 1000, perX 10 puts the left edge at 100 and perWidth 50 gives the grid
    // 500. Two columns take 250 each, of which itemOffsetX leaves 10 free, so a board is 240 wide
    // and the second starts at 350. The third board opens a second row at y 100.
    writeLayout("<sysConfig><funPane><perWidth>50</perWidth><itemNumX>2</itemNumX><itemOffsetX>10</itemOffsetX>"
                "<perX>10</perX><itemOffsetBtm>20</itemOffsetBtm>"
                "<mainItem><id>CMDID_A</id><name>IDCS_LIVE_PREVIEW</name></mainItem>"
                "<mainItem><id>CMDID_B</id></mainItem><mainItem><id>CMDID_C</id></mainItem>"
                "</funPane></sysConfig>");
    CFuncPanePage page(nullptr, 7);
    page.resize(1000, 250);
    page.show();
    ASSERT_EQ(page.boards().size(), 3);
    EXPECT_EQ(page.boards()[0]->geometry(), QRect(100, 0, 240, 100));
    EXPECT_EQ(page.boards()[1]->geometry(), QRect(350, 0, 240, 100));
    EXPECT_EQ(page.boards()[2]->geometry(), QRect(100, 100, 240, 100));
    EXPECT_EQ(page.boards()[0]->mainLink()->text(), T("IDCS_LIVE_PREVIEW"));
    // The content is never shorter than the pane; a longer one scrolls.
    EXPECT_EQ(page.content()->height(), 250);
    EXPECT_EQ(page.scrollArea()->geometry(), QRect(0, 0, 1000, 250));
    // Two rows of 100 and the bottom offset of 20 need 220. That is less than the 250 of the first
    // size, where the content was stretched to the pane, but more than the 150 set here, where the
    // content keeps its 220 and scrolls.
    page.resize(1000, 150);
    QApplication::processEvents();
    EXPECT_EQ(page.content()->height(), 220);
}

TEST_F(FuncPaneTest, HomePageRebuildsAtEveryShowWithRegisteredChildLinksOnly)
{
    // The registration has to stand before the local variable below, which is also called page and
    // hides the fixture's helper of that name from there on.
    page("created", 0x300, 5, 0, "CMDID_REGISTERED");
    writeLayout("<sysConfig><funPane><itemNumX>0</itemNumX><perWidth>100</perWidth>"
                "<mainItem><id>CMDID_NOT_THERE</id><imgName>funcPane_live.png</imgName><subItem>"
                "<item id=\"CMDID_REGISTERED\" name=\"IDCS_ADD_AREA\"/><item id=\"CMDID_MISSING\" name=\"IDCS_ADD_AREA\"/>"
                "<item id=\"CMDID_REGISTERED\" name=\"IDCS_DELETE_AREA\"/></subItem></mainItem>"
                "<mainItem><id>CMDID_B</id><imgName>../x.png</imgName></mainItem>"
                "</funPane></sysConfig>");
    CFuncPanePage page(nullptr, 7);
    page.resize(600, 400);
    page.show();
    ASSERT_EQ(page.boards().size(), 2);
    const LinkBoard* board = page.boards()[0];
    // The main link is made for an unregistered page; the missing child goes with its separator.
    EXPECT_EQ(board->mainLink()->CMDID(), "CMDID_NOT_THERE");
    // Of the three items, the first and the third name a registered page. They stay as two links
    // with one separator between them, and the title of the second link shows that it is the third
    // item which moved up.
    ASSERT_EQ(board->childLinks().size(), 2);
    EXPECT_EQ(board->childLinks()[1]->text(), T("IDCS_DELETE_AREA"));
    EXPECT_EQ(board->separators().size(), 1);
    // A plain file name is looked up under the skin resources. The second board's name contains a
    // path, so it gets no picture at all and its icon shrinks to nothing.
    EXPECT_TRUE(board->icon()->styleSheet().contains("url(:/skin/funcPane_live.png)"));
    EXPECT_FALSE(page.boards()[1]->icon()->styleSheet().contains("url("));
    EXPECT_EQ(page.boards()[1]->icon()->size(), QSize(0, 0));
    // itemNumX 0: one board per row.
    EXPECT_EQ(page.boards()[1]->geometry().topLeft(), QPoint(0, 100));

    // The layout is read at each show and not once at construction, so hiding and showing is
    // enough to pick up a new file. Without a file the page shows no boards and keeps none of the
    // old ones.
    writeLayout("<sysConfig><funPane><mainItem><id>CMDID_ONLY</id></mainItem></funPane></sysConfig>");
    page.hide();
    page.show();
    ASSERT_EQ(page.boards().size(), 1);
    EXPECT_EQ(page.boards()[0]->mainLink()->CMDID(), "CMDID_ONLY");
    QFile::remove(dir.filePath("FuncPaneCfg.xml"));
    page.hide();
    page.show();
    EXPECT_TRUE(page.boards().isEmpty());
}

TEST_F(FuncPaneTest, BoardClicksOpenTheirPageThroughTheRegistry)
{
    // Both pages belong to group 5, so opening the second one hides the first.
    page("devices", 0x301, 5, 0, "CMDID_DEVICES");
    page("add", 0x302, 5, 0, "CMDID_ADD");
    writeLayout("<sysConfig><funPane><perWidth>100</perWidth><mainItem><id>CMDID_DEVICES</id><subItem>"
                "<item id=\"CMDID_ADD\" name=\"IDCS_ADD_AREA\"/></subItem></mainItem>"
                "<mainItem><id>CMDID_UNKNOWN</id></mainItem></funPane></sysConfig>");
    CFuncPanePage page(nullptr, 7);
    page.resize(600, 400);
    page.show();
    ASSERT_EQ(page.boards().size(), 2);
    page.boards()[0]->mainLink()->click();
    page.boards()[0]->childLinks()[0]->click();
    // The third click is on a link whose command has no entry. It must leave no trace in the log,
    // which is why the expected list ends with the second page.
    page.boards()[1]->mainLink()->click();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"exec:devices:0", "show:devices", "hide:devices", "exec:add:0",
                                                     "show:add"}));
}

// A page whose opening shows the home page again, from inside the board's click.
class ReshowCmd : public CExeShortcutCmdObject
{
public:
    // The page is borrowed, not owned. In the test it is declared before the command and so is
    // destroyed after it.
    explicit ReshowCmd(QWidget* page) : m_page(page) {}
    // Hiding and showing rebuilds the boards while the clicked link is still emitting its signal.
    // If the page deleted the old board on the spot, control would return into a destroyed button.
    bool ExecutCmd(unsigned int, _tagFunc_Page_Jump_Param) override
    {
        m_page->hide();
        m_page->show();
        return true;
    }
    // Show and Hide report success and touch nothing, because the page was already shown again
    // while the command ran.
    bool Show() override { return true; }
    bool Hide() override { return true; }

private:
    QWidget* m_page;
};

TEST_F(FuncPaneTest, BoardsOutliveAShowFromTheirOwnClick)
{
    writeLayout("<sysConfig><funPane><perWidth>100</perWidth><mainItem><id>CMDID_AGAIN</id><subItem>"
                "<item id=\"CMDID_AGAIN\" name=\"IDCS_ADD_AREA\"/></subItem></mainItem></funPane></sysConfig>");
    CFuncPanePage page(nullptr, 7);
    ReshowCmd cmd(&page);
    reg()->RegisterShortcut(0x320, "CMDID_AGAIN", "again", &cmd, 0, 5);
    page.resize(600, 400);
    page.show();
    ASSERT_EQ(page.boards().size(), 1);
    // A QPointer turns null when its object is deleted, so it can tell whether the old board still
    // exists; a plain pointer could not.
    QPointer<LinkBoard> old = page.boards()[0];
    old->childLinks()[0]->click();
    // The clicked board is still there while its click runs out; it goes with the next deletions.
    EXPECT_FALSE(old.isNull());
    ASSERT_EQ(page.boards().size(), 1);
    EXPECT_NE(page.boards()[0], old.data());
    // No event loop runs in the test, so the deferred deletions are delivered by hand. Only after
    // this may the old board be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    CExeShortcutCmdObject* out = nullptr;
    // The registry holds the address of the command, which lives on this stack, so the entry has
    // to be removed before the test returns.
    reg()->UnRegisterShortcut(0x320, 5, out);
}

// ---------------------------------------------------------------- dispatcher and new live views

TEST_F(FuncPaneTest, LivePreviewMakesANewTabbedLiveViewUpToTwenty)
{
    // New view IDs come from a counter that needs a folder to save to; without this line the
    // command would have no ID to give.
    CARROW_SetExePath(QFile::encodeName(dir.path()).constData());
    // Nineteen live views with the even IDs 100, 102 and so on up to 136. They leave room for
    // exactly one more, and their even IDs let the loop below pick out the view that the command
    // made.
    for (unsigned int i = 0; i < 19; ++i)
        view(100 + 2 * i, 2);
    main.setGeometry(3, 4, 600, 400);
    DispatchFuncPaneCommand(QStringLiteral("CMDID_LIVE_MANUAL_REAL_PREVIEW"));
    ASSERT_EQ(liveViews(), 20u);
    unsigned int created = 0;
    void* pos = vm()->GetHeadPosition();
    while (pos) {
        CViewElement* e = vm()->GetNext(pos);
        if (e->m_viewID % 2 == 1)
            created = e->m_viewID;
    }
    // Fresh counter values are even, so a new ID is odd.
    ASSERT_NE(created, 0u);
    CViewElement* e = vm()->GetViewContentByID(created);
    EXPECT_EQ(e->m_name, T("IDCS_LIVE_PREVIEW") + " *");
    EXPECT_TRUE(e->IsTabbedMode());
    EXPECT_EQ(e->m_pUIManager->GetViewTopWnd()->geometry(), main.geometry());
    // Reading the counter uses up a value, and values go up by two. If the view took 10 plus the
    // offset, this read gives 12, so the view's ID plus 2 equals this value plus the offset. The
    // check therefore shows that the command took one value and added the offset.
    const unsigned int next = CARROW_GetNodeIDValue();
    EXPECT_EQ(created + 2, next + CCfgItem_TabPage::ID_OFFSET_VALUE);

    // The closer collects the texts of the message boxes and has to exist before the command that
    // raises one. The log is emptied at the same point, so that what follows shows the refused
    // command alone.
    BoxCloser closer;
    log.take();
    // The twenty-first live view is refused: one box tells the user, the count stays at twenty,
    // and nothing is created or opened on the way.
    DispatchFuncPaneCommand(QStringLiteral("CMDID_LIVE_MANUAL_REAL_PREVIEW"));
    ASSERT_EQ(closer.texts.size(), 1u);
    EXPECT_EQ(closer.texts[0], T("IDCS_PROMPT_PREVIEW_REACH_MAX_NUM"));
    EXPECT_EQ(liveViews(), 20u);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(FuncPaneTest, NoViewWithoutAnID)
{
    // The counter answers 0 without a folder it can save to.
    CARROW_SetExePath("");
    // An ID of 0 means failure here: no view is made, 0 goes back to the caller and the user is
    // told through a box.
    BoxCloser closer;
    EXPECT_EQ(CreateNewLiveView(), 0u);
    EXPECT_EQ(closer.texts, std::vector<QString>{T("IDCS_DATA_UPDATE_FAIL")}) << "the failure is said";
    EXPECT_EQ(vm()->GetCount(), 0u);
    EXPECT_TRUE(log.take().empty());
}

// The settings store holding the real tab-page item alone, for one test.
class TabPageStore : public CCfgItem_AbstractFactoryBase
{
public:
    // Initial gets this object as the item factory. At that point the object is already a
    // TabPageStore, so calls back into it from the constructor reach the overrides below.
    TabPageStore() { CLocalConfigManager::Instance()->Initial(this); }
    // Quit runs while this object and its overrides still exist, so that the items can be given
    // back to DestroyCfgItems. Release comes after it and drops the manager, which leaves no store
    // behind for the next test.
    ~TabPageStore() override
    {
        CLocalConfigManager::Instance()->Quit();
        CLocalConfigManager::Release();
    }
    // Files one item, under the key 258. The map holds a bare pointer that stays valid until
    // DestroyCfgItems deletes it.
    bool CreateCfgItems(CfgItemMap& items) override
    {
        items[258] = new CCfgItem_TabPage;
        return true;
    }
    // Clearing the map after the deletes leaves no dangling pointers, and a second call finds
    // nothing to delete.
    void DestroyCfgItems(CfgItemMap& items) override
    {
        for (auto& entry : items)
            delete entry.second;
        items.clear();
    }
};

// Reduces a call log to the page openings, in their order. rfind with position 0 tests for a
// prefix: from "hide:x", "exec:p:0" and "show:p" the last two stay. It works on its own copy, so
// the caller's list is unchanged.
std::vector<std::string> openings(std::vector<std::string> calls)
{
    calls.erase(std::remove_if(calls.begin(), calls.end(),
                               [](const std::string& c) { return c.rfind("exec:", 0) != 0 && c.rfind("show:", 0) != 0; }),
                calls.end());
    return calls;
}

TEST_F(FuncPaneTest, PlaybackMakesOneTabbedPlaybackViewAndOpensItAfterwards)
{
    // The factory goes in before the command, since the view is created inside the dispatch and
    // must find its page registered when it is opened right after.
    usePlaybackFactory("playback");
    CARROW_SetExePath(QFile::encodeName(dir.path()).constData());
    TabPageStore store;
    view(100, 3);
    main.setGeometry(3, 4, 600, 400);
    const auto playbackViews = [this] {
        std::vector<unsigned int> ids;
        void* pos = vm()->GetHeadPosition();
        while (pos) {
            CViewElement* e = vm()->GetNext(pos);
            if (e && e->m_viewType == 2)
                ids.push_back(e->m_viewID);
        }
        return ids;
    };

    DispatchFuncPaneCommand(QStringLiteral("CMDID_PLAYBACK_RECORD_DATA"));
    ASSERT_EQ(playbackViews().size(), 1u);
    const unsigned int made = playbackViews()[0];
    EXPECT_EQ(made % 2, 1u) << "an even counter value plus 4321";
    CViewElement* e = vm()->GetViewContentByID(made);
    EXPECT_EQ(e->m_name, T("IDCS_PLAY_RECORD"));
    EXPECT_TRUE(e->IsTabbedMode());
    EXPECT_EQ(e->m_pUIManager->GetViewTopWnd()->geometry(), main.geometry());
    EXPECT_EQ(openings(log.take()), (std::vector<std::string>{"exec:playback:0", "show:playback"}));
    // Kept with the other views, as a playback view, for the next start.
    CCfgItem_TabPage::CIterator kept(made);
    ASSERT_TRUE(kept.HasNext());
    const CCfgItem_TabPage::CItemInfo* record = kept.GetNext();
    EXPECT_EQ(record->m_pageType, 2u);
    EXPECT_EQ(record->m_name, T("IDCS_PLAY_RECORD"));
    EXPECT_EQ(record->m_viewMode, static_cast<unsigned int>(CViewElement::MODE_TAB));

    // The next click opens the same view again.
    const unsigned int counter = CARROW_GetNodeIDValue();
    DispatchFuncPaneCommand(QStringLiteral("CMDID_PLAYBACK_RECORD_DATA"));
    EXPECT_EQ(playbackViews(), std::vector<unsigned int>{made});
    EXPECT_EQ(openings(log.take()), (std::vector<std::string>{"exec:playback:0", "show:playback"}));
    EXPECT_EQ(CARROW_GetNodeIDValue(), counter + 2) << "no ID spent on the second click";
}

TEST_F(FuncPaneTest, PlaybackOpensARestoredPlaybackViewAndMakesNoOther)
{
    usePlaybackFactory("restored");
    // As the start-up makes a saved view: hidden until its page is opened.
    ASSERT_TRUE(vm()->CreateView(5000, 2, QStringLiteral("kept"), 0));
    vm()->SwitchViewMode(5000, 2);
    vm()->HideView(5000);
    // With no folder the counter can give no ID, so a dispatch that tried to make a view would
    // fail. That the page opens all the same shows that the kept view was found and used.
    CARROW_SetExePath("");
    log.take();
    DispatchFuncPaneCommand(QStringLiteral("CMDID_PLAYBACK_RECORD_DATA"));
    EXPECT_EQ(vm()->GetCount(), 1u);
    EXPECT_EQ(openings(log.take()), (std::vector<std::string>{"exec:restored:0", "show:restored"}));

    // Without a playback view and without an ID to give, nothing is made and nothing opens.
    vm()->DestroyView(5000);
    // Drops the calls that the destruction logged, so the last check sees the failed opening
    // alone.
    log.take();
    BoxCloser closer;
    EXPECT_EQ(OpenPlaybackView(), 0u);
    EXPECT_EQ(closer.texts, std::vector<QString>{T("IDCS_DATA_UPDATE_FAIL")});
    EXPECT_EQ(vm()->GetCount(), 0u);
    EXPECT_TRUE(openings(log.take()).empty());
}

TEST_F(FuncPaneTest, OtherCommandsOpenTheirPageWithTheRightCheck)
{
    // The page asks for the right 0x80. The administrator passes; bitUser(0) holds just 0x2, so
    // the same command raises one box that names the page and opens nothing.
    page("config", 0x303, 5, 0x80, "CMDID_CONFIG");
    login(USER_ADMIN);
    DispatchFuncPaneCommand(QStringLiteral("CMDID_CONFIG"));
    EXPECT_EQ(log.take(), (std::vector<std::string>{"exec:config:0", "show:config"}));
    login(bitUser(0));
    BoxCloser closer;
    DispatchFuncPaneCommand(QStringLiteral("CMDID_CONFIG"));
    ASSERT_EQ(closer.texts.size(), 1u);
    EXPECT_TRUE(closer.texts[0].contains("config"));
    // A command without an entry is ignored. The empty log below covers both this call and the
    // refused one before it.
    DispatchFuncPaneCommand(QStringLiteral("CMDID_NOBODY"));
    EXPECT_TRUE(log.take().empty());
}

// ---------------------------------------------------------------- task panel

TEST_F(FuncPaneTest, TaskPanelStacksUpperAndLowerButtons)
{
    const QString longTitle = QStringLiteral("A rather long title that will never fit into one line");
    // The entries carry no command object: the panel needs them for their titles and to know that
    // the commands are registered, and the test never clicks them.
    reg()->RegisterShortcut(0x311, "CMDID_SHORT", "Short", nullptr, 0, 5);
    reg()->RegisterShortcut(0x312, "CMDID_LONG_TITLE", longTitle, nullptr, 0, 5);
    writeLayout("<sysConfig><subPage id=\"CMDID_PAGE\"><taskPaneImgName>taskPane_bg.png</taskPaneImgName><taskItems>"
                "<taskItem id=\"CMDID_LONG_TITLE\" type=\"2\"/><taskItem id=\"CMDID_SHORT\" type=\"2\"/>"
                "<taskItem id=\"CMDID_SHORT\" type=\"1\"/><taskItem id=\"CMDID_MISSING\" type=\"2\"/>"
                "<taskItem id=\"CMDID_SHORT\" type=\"3\"/></taskItems></subPage>"
                "<subPage id=\"CMDID_OTHER\"><taskItems><taskItem id=\"CMDID_SHORT\" type=\"2\"/></taskItems></subPage>"
                "<subPage id=\"CMDID_PAGE\"><taskItems><taskItem id=\"CMDID_SHORT\" type=\"3\"/>"
                "<taskItem id=\"CMDID_SHORT\" type=\"3\"/></taskItems></subPage></sysConfig>");
    // The layout holds two upper items (type 2) with an entry, three lower ones (type 3) over the
    // two subPages of this ID, and three that must not show: one of type 1, one of an unregistered
    // command and one in the subPage of another ID.
    CTaskPanel panel(QStringLiteral("CMDID_PAGE"));
    panel.resize(200, 600);
    panel.show();
    // Guards the geometry below: if the font were so narrow that the title fitted into the
    // button's 170 pixels, it would take one line and the expected height of 50 would be wrong.
    ASSERT_GT(QFontMetrics(panel.font()).horizontalAdvance(longTitle), 170);
    EXPECT_EQ(panel.homeButton()->geometry(), QRect(30, 10, 170, 25));
    EXPECT_EQ(panel.homeButton()->CMDID(), "CMDID_FUNC_PANE");
    EXPECT_EQ(panel.background()->geometry(), QRect(0, 0, 200, 600));
    EXPECT_TRUE(panel.background()->styleSheet().contains(":/skin/taskPane_bg.png"));
    ASSERT_EQ(panel.upperButtons().size(), 2);
    // A line is 25 high. The long title wraps onto two lines, so its button is 50 high and the
    // next one starts at 100, where it ends.
    EXPECT_EQ(panel.upperButtons()[0]->geometry(), QRect(30, 50, 170, 50));
    EXPECT_EQ(panel.upperButtons()[1]->geometry(), QRect(30, 100, 170, 25));
    EXPECT_EQ(panel.upperButtons()[1]->text().trimmed(), "Short");
    // Both subPages of the ID count, in file order; the first lower button is the lowest.
    ASSERT_EQ(panel.lowerButtons().size(), 3);
    EXPECT_EQ(panel.lowerButtons()[0]->y(), 560);
    EXPECT_EQ(panel.lowerButtons()[1]->y(), 530);
    EXPECT_EQ(panel.lowerButtons()[2]->y(), 500);

    // A layout without the subPage has to empty the panel at the next show, background picture
    // included, and not leave the old buttons standing.
    writeLayout("<sysConfig/>");
    panel.hide();
    panel.show();
    EXPECT_TRUE(panel.upperButtons().isEmpty());
    EXPECT_TRUE(panel.lowerButtons().isEmpty());
    EXPECT_TRUE(panel.background()->styleSheet().isEmpty());
}

TEST_F(FuncPaneTest, TaskPanelHomeButtonOpensTheFunctionPane)
{
    // The home button has its command built in, so it works with an empty layout as long as the
    // page is registered.
    page("home", 0x102084, 5, 0, "CMDID_FUNC_PANE");
    writeLayout("<sysConfig/>");
    CTaskPanel panel(QStringLiteral("CMDID_PAGE"));
    panel.resize(200, 300);
    panel.show();
    panel.homeButton()->click();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"exec:home:0", "show:home"}));
}

// A link whose page acts on a chosen node follows the page's choice: its twin (state and click) or
// the node the page names (read again at the click); with no choice it is disabled and opens
// nothing, even when its slot is called directly. A link of a list page opens with no node.
TEST_F(FuncPaneTest, TaskLinksCarryThePagesChoiceOrAreDisabled)
{
    page("rename", 0x102087, 5, 0, "CMDID_CHANGE_ALARM_IN_SPOT_NAME");
    page("move", 0x10208b, 5, 0, "CMDID_CHANGE_AREA_OF_SENSOR");
    page("linkage", 0x10208a, 5, 0, "CMDID_SET_ALARM_IN_RELATE_ACTION");
    page("areas", 0x10203a, 5, 0, "CMDID_CHANGE_AND_DELETE_AREA");
    writeLayout("<sysConfig><subPage id=\"CMDID_PAGE\"><taskItems>"
                "<taskItem id=\"CMDID_CHANGE_ALARM_IN_SPOT_NAME\" type=\"2\"/>"
                "<taskItem id=\"CMDID_CHANGE_AREA_OF_SENSOR\" type=\"2\"/>"
                "<taskItem id=\"CMDID_SET_ALARM_IN_RELATE_ACTION\" type=\"2\"/>"
                "<taskItem id=\"CMDID_CHANGE_AND_DELETE_AREA\" type=\"3\"/></taskItems></subPage></sysConfig>");
    QWidget host;
    // The host owns the panel and the twin and deletes them with itself, so neither is freed by
    // the test.
    auto* panel = new CTaskPanel(QStringLiteral("CMDID_PAGE"), &host);
    panel->resize(200, 400);
    auto* twin = new QPushButton(&host);
    int twinClicks = 0;
    QObject::connect(twin, &QPushButton::clicked, [&] { ++twinClicks; });
    unsigned int chosen = 0;
    panel->BindLink(QStringLiteral("CMDID_CHANGE_ALARM_IN_SPOT_NAME"), twin);
    // The panel keeps the function, not a value, and calls it whenever it needs the node. The test
    // changes the choice simply by assigning to the captured variable.
    panel->SetLinkNode(QStringLiteral("CMDID_CHANGE_AREA_OF_SENSOR"), [&] { return chosen; });
    host.show();
    // The buttons are looked up after the show, because showing builds them. These pointers are
    // good until the next show; the test fetches new ones after it hides and shows the panel
    // again.
    CTaskButton* rename = panel->button(QStringLiteral("CMDID_CHANGE_ALARM_IN_SPOT_NAME"));
    CTaskButton* move = panel->button(QStringLiteral("CMDID_CHANGE_AREA_OF_SENSOR"));
    CTaskButton* linkage = panel->button(QStringLiteral("CMDID_SET_ALARM_IN_RELATE_ACTION"));
    CTaskButton* areas = panel->button(QStringLiteral("CMDID_CHANGE_AND_DELETE_AREA"));
    ASSERT_TRUE(rename && move && linkage && areas);

    const struct {
        const char* what;
        bool twinEnabled, twinShown;
        unsigned int chosen;
        bool renameOn, moveOn;
    } cases[] = {
        {"nothing chosen", false, true, 0, false, false},
        {"the twin enabled, a node chosen", true, true, 21, true, true},
        {"the twin hidden", true, false, 21, false, true},
        {"the twin disabled again, the node let go", false, true, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        twin->setEnabled(c.twinEnabled);
        twin->setVisible(c.twinShown);
        chosen = c.chosen;
        // The chosen node is a plain variable that signals nothing, so the panel has to be told to
        // look again.
        panel->UpdateLinks();
        EXPECT_EQ(rename->isEnabled(), c.renameOn);
        EXPECT_EQ(move->isEnabled(), c.moveOn);
        EXPECT_FALSE(linkage->isEnabled()); // acts on a sensor, and its page names none
        EXPECT_TRUE(areas->isEnabled());
        twinClicks = 0;
        // Calling the slot directly goes round the disabled state of the buttons, so the check for
        // a choice must sit in the slot as well.
        for (CTaskButton* b : {rename, move, linkage})
            panel->slot_CMDIDSel(b->CMDID());
        // A link with a twin clicks the twin and leaves the opening to it. That is why the log
        // below never shows the page of the first link, even in the case where the link is
        // enabled.
        EXPECT_EQ(twinClicks, c.renameOn ? 1 : 0);
        const std::vector<std::string> opened = c.moveOn ? std::vector<std::string>{"exec:move:21", "show:move"}
                                                         : std::vector<std::string>{};
        EXPECT_EQ(log.take(), opened);
    }
    // A disabled link is dimmed and does not light up under the mouse.
    EXPECT_TRUE(linkage->styleSheet().contains("QPushButton:disabled"));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(linkage, &enter);
    EXPECT_FALSE(linkage->font().underline());
    // The node is read at the click, not when the link was last enabled.
    twin->setEnabled(true);
    chosen = 21;
    panel->UpdateLinks();
    // The choice changes without a call to UpdateLinks, so a node remembered when the link was
    // enabled would open 21 here and fail the check.
    chosen = 22;
    move->click();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"exec:move:22", "show:move"}));
    // The link still looks enabled, since nobody updated it, but the choice is gone. The click has
    // to notice this by itself and open nothing.
    chosen = 0;
    move->click();
    EXPECT_TRUE(log.take().empty());
    // The twin's state is heard without a call from the page, and kept across a rebuild.
    twin->setEnabled(false);
    EXPECT_FALSE(rename->isEnabled());
    twin->setEnabled(true);
    EXPECT_TRUE(rename->isEnabled());
    // The twin changes while the panel is hidden. The show builds new buttons, and the binding
    // must be applied to the new one from the twin's present state, not from what was last seen.
    panel->hide();
    twin->setEnabled(false);
    panel->show();
    rename = panel->button(QStringLiteral("CMDID_CHANGE_ALARM_IN_SPOT_NAME"));
    ASSERT_NE(rename, nullptr);
    EXPECT_FALSE(rename->isEnabled());
    areas = panel->button(QStringLiteral("CMDID_CHANGE_AND_DELETE_AREA"));
    ASSERT_NE(areas, nullptr);
    areas->click();
    // The page opened before is hidden first. The list page gets node 0 although a node function
    // is bound on the same panel, because the list is not about a chosen node.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"hide:move", "exec:areas:0", "show:areas"}));
}

// Checks that the title is wrapped afresh from its full text at each size: narrowing splits it
// further and widening joins it again, which would fail if the already wrapped text were the
// input. The wrapped text carries a blank after each word, the last one included.
TEST_F(FuncPaneTest, TaskButtonRewrapsOnEveryResize)
{
    CTaskButton button(QStringLiteral("alpha beta gamma"), QStringLiteral("CMDID_X"));
    button.show();
    const QFontMetrics fm(button.font());
    // The widths are measured in the button's own font, plus 2 pixels of slack, so the breaks fall
    // at the same words whatever font the machine has.
    const int two = fm.horizontalAdvance(QStringLiteral("alpha beta"));
    button.resize(two + 2, 50);
    QApplication::processEvents();
    EXPECT_EQ(button.text(), "alpha beta \ngamma ");
    button.resize(fm.horizontalAdvance(QStringLiteral("alpha")) + 2, 50);
    QApplication::processEvents();
    EXPECT_EQ(button.text(), "alpha \nbeta \ngamma ");
    button.resize(2000, 50);
    QApplication::processEvents();
    EXPECT_EQ(button.text(), "alpha beta gamma ");
    // Enter and Leave are sent by hand, so the highlight is tested without depending on where the
    // real mouse pointer is.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.font().underline());
    EXPECT_TRUE(button.styleSheet().contains("#FFFFFF"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.font().underline());
    EXPECT_TRUE(button.styleSheet().contains("#AAAAAA"));
    QSignalSpy spy(&button, &CTaskButton::sig_CMDIDSel);
    button.click();
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].toString(), "CMDID_X");
}

// The panel takes a fifth of the width and the picture four fifths, each rounded down by itself.
// At 999 that gives 199 and 799, which together leave one pixel at the right edge uncovered; the
// expected numbers include that.
TEST_F(FuncPaneTest, TaskPageSplitsPanelAndPicture)
{
    const std::tuple<int, QRect, QRect> cases[] = {
        {1000, {0, 0, 200, 500}, {200, 0, 800, 500}},
        {999, {0, 0, 199, 500}, {199, 0, 799, 500}},
        {200, {0, 0, 40, 500}, {40, 0, 160, 500}},
    };
    for (const auto& c : cases) {
        TaskViewBase page(QStringLiteral("CMDID_PAGE"), QStringLiteral(":/skin/funcPaneView.png"));
        page.resize(std::get<0>(c), 500);
        page.show();
        EXPECT_EQ(page.taskPane()->geometry(), std::get<1>(c));
        EXPECT_EQ(page.bodyImage()->geometry(), std::get<2>(c));
        EXPECT_EQ(page.taskPane()->subPageID(), "CMDID_PAGE");
    }
}

// ---------------------------------------------------------------- the function-pane view

struct Row
{
    // The registry ID, which is what history entries and ExecuteShortcut use.
    unsigned int id;
    const char* cmd;
    // A resource ID, not the text itself; tests pass it through T() before comparing.
    const char* title;
    // The key of the page widget in the view. Rows may share one: 0x7002, 0xb002 and 0xc006 each
    // appear twice, so two commands lead to one widget and a walk over the rows meets it twice.
    unsigned int element;
    // The right needed to open the page; 0 lets all the test users in.
    unsigned long long mask;
};

// All bits set. The value equals none of the single bits in kRightBits, so the table test expects
// each of the six users to be refused on such rows.
const unsigned long long A = ~0ull;
// The page table, row by row; the area rename and camera removal need the area right.
const Row kTable[] = {
    {0x102084, "CMDID_FUNC_PANE", "IDCS_FUNCTION_PANEL_HOME", 0x6002, 0},
    {0x102004, "CMDID_CREATE_USER_ACCOUNT", "IDCS_CREATE_ACCOUNT", 0x7003, A},
    {0x102010, "CMDID_USER_RIGHT_SETUP", "IDCS_SET_ACCOUNT_PERMISSION", 0x7004, A},
    {0x102005, "CMDID_CHANGE_AND_DELETE_USER_ACCOUNT", "IDCS_CHANGE_OR_DELETE_USER", 0x7002, A},
    {0x10200f, "CMDID_USER_RIGHT_SETUP_MAIN", "IDCS_SET_ACCOUNT_PERMISSION", 0x7002, A},
    {0x102008, "CMDID_CHANGE_USER_ACCOUNT_PWD", "IDCS_CHANGE_ACCOUNT_PSW", 0x700a, 0},
    {0x102007, "CMDID_CHANGE_USER_ACCOUNT_NAME", "IDCS_CHANGE_ACCOUNT_NAME", 0x7009, A},
    {0x10200d, "CMDID_CHANGE_USER_ACCOUNT_PHONE", "IDCS_CHANGE_ACCOUNT_TELEPHONE", 0x700e, A},
    {0x10200c, "CMDID_CHANGE_USER_ACCOUNT_DESCRIPTION", "IDCS_CHANGE_ACCOUNT_DESCRIPTION", 0x700f, A},
    {0x10200b, "CMDID_CHANGE_USER_ACCOUNT_EMAIL", "IDCS_CHANGE_ACCOUNT_EMAIL", 0x700d, A},
    {0x102013, "CMDID_CHANGE_USER_LOCK", "IDCS_LOCK_UNLOCK_ACCOUNT_ILLUSTRATE", 0x7011, A},
    {0x102012, "CMDID_USER_RIGHT_CLEAR", "IDCS_CLEAR_ACCOUNT_PERMISSION", 0x7008, A},
    {0x102011, "CMDID_USER_RIGHT_DEFAULT", "IDCS_RESTORE_DEFAULT_PERMISSION", 0x7007, A},
    {0x102014, "CMDID_CHANGE_USER_ENABLE_RIGHT", "IDCS_OPEN_OR_CLOSE_PERMISSION", 0x7010, A},
    {0x102006, "CMDID_CHANGE_USER_ACCOUNT", "IDCS_CHANG_ACCOUNT_INFO", 0x7005, A},
    {0x10200e, "CMDID_DELETE_USER_ACCOUNT", "IDCS_DELETE_USER", 0x7006, A},
    {0x102009, "CMDID_RESET_USER_ACCOUNT_PWD", "IDCS_RESET_ACCOUNT_PSW", 0x700b, A},
    {0x102040, "CMDID_CHANGE_AND_DELETE_SCHEDULE", "IDCS_CHANGE_DELETE_SCHEDULE", 0xb02c, 4},
    {0x10203f, "CMDID_CREATE_SCHEDULE", "IDCS_CREATE_SCHEDULE", 0xb02d, 4},
    {0x102041, "CMDID_CHANGE_SCHEDULE", "IDCS_CHANGE_SCHEDULE", 0xb02f, 4},
    {0x102044, "CMDID_DELETE_SCHEDULE", "IDCS_DELETE_SCHEDULE", 0xb02e, 4},
    {0x102042, "CMDID_CHANGE_SCHEDULE_NAME", "IDCS_CHANGE_SCHEDULE_NAME", 0xb030, 4},
    {0x102043, "CMDID_CHANGE_SCHEDULE_TIMESECTION", "IDCS_CHANGE_SCHEDULE_TIME", 0xb031, 4},
    {0x10203a, "CMDID_CHANGE_AND_DELETE_AREA", "IDCS_CREATE_MODIFY_DELETE_AREA", 0xb00d, 0},
    {0x102024, "CMDID_CHANGE_DEVICE", "IDCS_CHANGE_DEVICE_SET", 0xb004, 0},
    {0x102025, "CMDID_DELETE_DEVICE", "IDCS_DELETE_DEVICE", 0xb005, 2},
    {0x102022, "CMDID_CHANGE_AND_DELETE_DEVICE", "IDCS_CHANGE_DELETE_DEVICE", 0xb002, 0},
    {0x102023, "CMDID_CHANGE_DEVICE_LINK", "IDCS_VIEW_CHANGE_DEVICE_SET", 0xb002, 0},
    {0x102039, "CMDID_CREATE_AREA", "IDCS_ADD_AREA", 0xb027, 8},
    {0x102021, "CMDID_CREATE_DEVICE", "IDCS_CREATE_DEVICE", 0xb003, 2},
    {0x102028, "CMDID_CHANGE_DEVICE_ADDRESS", "IDCS_CHANGE_DEVICE_ADDRESS", 0xb017, 2},
    {0x102026, "CMDID_CHANGE_DEVICE_NAME", "IDCS_CHANGE_DEVICE_NAME", 0xb015, 2},
    {0x102027, "CMDID_CHANGE_DEVICE_PASS", "IDCS_CHANGE_DEVICE_LOADING_PSW", 0xb016, 2},
    {0x102029, "CMDID_CHANGE_DEVICE_PORT", "IDCS_CHANGE_DEVICE_PORT", 0xb018, 2},
    {0x10202c, "CMDID_CHANGE_DEVICE_SN", "IDCS_CHANGE_DEVICE_NUMBER", 0xb01b, 2},
    {0x10202b, "CMDID_CHANGE_DEVICE_STREAM", "IDCS_CHANGE_DEVICE_UPLOAD_BANDWIDTH", 0xb01a, 2},
    {0x10202a, "CMDID_CHANGE_DEVICE_USERNAME", "IDCS_CHANGE_DEVICE_USER_NAME", 0xb019, 2},
    {0x10202d, "CMDID_DEVICE_BASIC_CONFIG", "IDCS_DEVICE_BASIC_CONFIG", 0xb01c, 0},
    {0x102037, "CMDID_DEVICE_DDNS_CONFIG", "IDCS_DEVICE_DDNS_SET", 0xb026, 0},
    {0x102036, "CMDID_DEVICE_EMAIL_CONFIG", "IDCS_DEVICE_EMAIL_SET", 0xb025, 0},
    {0x10202f, "CMDID_DEVICE_NETWORK_CONFIG", "IDCS_DEVICE_NETWORK_CONFIG", 0xb01e, 0},
    {0x10202e, "CMDID_DEVICE_TIME_CONFIG", "IDCS_DEVICE_TIME_CONFIG", 0xb01d, 0},
    {0x102035, "CMDID_DEVICE_USERS_MANAGE", "IDCS_DEVICE_USER_INFO_MANAMGEMENT", 0xb024, 0},
    {0x102031, "CMDID_DEVICE_DISK_MANAGE", "IDCS_DEVICE_DISK_MANAGEMENT", 0xb020, 0},
    {0x102034, "CMDID_DEVICE_OTHER_ALARM_CONFIG", "IDCS_DEVICE_ABNORMAL_ALARM_CONFIG", 0xb023, 0},
    {0x102032, "CMDID_DEVICE_ALARM_IN_CONFIG", "IDCS_DEVICE_ALARM_IN_CONFIG", 0xb021, 0},
    {0x102033, "CMDID_DEVICE_ALARM_OUT_CONFIG", "IDCS_DEVICE_ALARM_OUT_CONFIG", 0xb022, 0},
    {0x102030, "CMDID_DEVICE_LOOKUP_LOG", "IDCS_VIEW_DEVICE_LOG", 0xb01f, 0},
    {0x102047, "CMDID_MONITOR_SPOT_IMG_DISPLAY", "IDCS_MP_DISPLAY_SET", 0xb034, 0},
    {0x102045, "CMDID_MONITOR_SPOT_IMG_SETUP", "IDCS_MP_IMAGE_SET", 0xb032, 0},
    {0x102046, "CMDID_MONITOR_SPOT_IMG_QUALITY", "IDCS_MP_IMAGE_QUALITY_SET", 0xb033, 0},
    {0x102049, "CMDID_MONITOR_SPOT_RECORD_SETUP_SYS", "IDCS_MP_RECORD_SET_SYS", 0xb036, 0},
    {0x102048, "CMDID_MONITOR_SPOT_RECORD_SETUP", "IDCS_MP_RECORD_SET", 0xb035, 0},
    {0x10204a, "CMDID_MONITOR_SPOT_MOTION_DETECTION", "IDCS_MOTION_DETECTION_SET", 0xb037, 0},
    {0x10204b, "CMDID_MONITOR_SPOT_MOTION_ALARM_SETUP", "IDCS_MOTION_ALARM_SET", 0xb03d, 0},
    {0x10204c, "CMDID_MONITOR_SPOT_MOTION_ALARM_SYS_SETUP", "IDCS_MOTION_SYSTEM_TRIGGER", 0xb03e, 0},
    {0x102053, "CMDID_MONITOR_SPOT_VIDEO_LOSS", "IDCS_MP_VIDEO_LOSS", 0xb041, 0},
    {0x102054, "CMDID_MONITOR_SPOT_VIDEO_LOSS_SYS", "IDCS_VIDEO_LOSS_SYS", 0xb042, 0},
    {0x10204f, "CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP", "IDCS_PTZ_PROTOCOL_SET", 0xb03a, 0},
    {0x102050, "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP", "IDCS_PTZ_PRESET_POINT_SET", 0xb03f, 0},
    {0x102051, "CMDID_MONITOR_SPOT_PTZ_CRUISE_SETUP", "IDCS_PTZ_CRUISE_LINE_SET", 0xb040, 0},
    {0x102052, "CMDID_MONITOR_SPOT_PTZ_TRACK_SETUP", "IDCS_PTZ_TRACK_SET", 0xb03b, 0},
    {0x10203d, "CMDID_DELETE_MONITOR_SPOT_FROM_AREA", "IDCS_DEVC_DELETE_MONITOR", 0xb02b, 8},
    {0x10203c, "CMDID_ADD_MONITOR_SPOT_TO_AREA", "IDCS_ADD_REMOVE_MP_IN_AREA", 0xb02a, 8},
    {0x102056, "CMDID_MONITOR_SPOT_CHANGE_AREA", "IDCS_CHANGE_MP_AREA", 0xb043, 8},
    {0x10203e, "CMDID_DELETE_AREA", "IDCS_DELETE_AREA", 0xb028, 8},
    {0x10203b, "CMDID_CHANGE_AREA_NAME", "IDCS_CHANGE_AREA_NAME", 0xb029, 8},
    {0x102015, "CMDID_SYSTEM_BASIC_SETUP", "IDCS_BASIC_CONFIG", 0xc002, 0x80},
    {0x10201c, "CMDID_EXPORT_SYSTEM_CONFIG", "IDCS_BACKUP_SYSTEM_CONFIG_DATA", 0xc004, 0x80},
    {0x10201d, "CMDID_IMPORT_SYSTEM_CONFIG", "IDCS_RESTORE_SYSTEM", 0xc005, 0x80},
    {0x102016, "CMDID_SNAP_PIC_SETUP", "IDCS_SET_DEFAULT_NUMBER_OF_SNAP", 0xc00a, 0x80},
    {0x102020, "CMDID_MANUAL_TRIGGER_CMD_SETUP", "IDCS_MANUALLY_TRIGGER_ALARM_OUT", 0xc00e, 0x80},
    {0x10201b, "CMDID_VIDEO_DISPLAY_TITLE_SETUP", "IDCS_SET_VIDEO_DISPLAY_TITLE", 0xc003, 0x80},
    {0x102057, "CMDID_CREATE_CAMERA_GROUP", "IDCS_ADD_CHANNEL_GROUP", 0xb007, 0x10},
    {0x10205e, "CMDID_CREATE_CAMERA_SCHEME", "IDCS_CREATE_GROUP_DWELL_SCHEME", 0xb00f, 0x10},
    {0x102058, "CMDID_CHANGE_AND_DELETE_CAMERA_GROUP", "IDCS_CHANGE_DELETE_MP_GROUP", 0xb006, 0x10},
    {0x10205f, "CMDID_CHANGE_AND_DELETE_CAMERA_SCHEME", "IDCS_CHANGE_DELETE_GROUP_DWELL_TIME", 0xb00e, 0x10},
    {0x102059, "CMDID_CHANGE_CAMERA_GROUP", "IDCS_CHANGE_MP_GROUP", 0xb008, 0x10},
    {0x102060, "CMDID_CHANGE_CAMERA_SCHEME", "IDCS_CHANGE_GROUP_DWELL_SCHEME", 0xb011, 0x10},
    {0x102061, "CMDID_CHANGE_CAMERA_SCHEME_NAME", "IDCS_CHANGE_GROUP_DWELL_SCHEME_NAME", 0xb012, 0x10},
    {0x102062, "CMDID_CHNAGE_CAMERA_SCHEME_DWELL_TIME", "IDCS_CHANGE_GROUP_DWELL_SCHEME_TIME", 0xb013, 0x10},
    {0x102063, "CMDID_CHNAGE_CAMERA_SCHEME_GROUP", "IDCS_CHANGE_SCHEME_GROUP", 0xb014, 0x10},
    {0x102064, "CMDID_DELETE_CAMERA_SCHEME", "IDCS_DELETE_GROUP_DWELL_SCHEME", 0xb010, 0x10},
    {0x10205a, "CMDID_CHANGE_CAMERA_GROUP_NAME", "IDCS_CHANGE_MP_NAME", 0xb009, 0x10},
    {0x10205c, "CMDID_CHANGE_CAMERA_GROUP_DWELL_TIME", "IDCS_CHANGE_MP_GROUP_DWELL_TIME", 0xb00c, 0x10},
    {0x10205d, "CMDID_CHANGE_CAMERA_GOURP_MONITOR_SPOT", "IDCS_ADD_OR_REMOVE_MP_FROM_GROUP", 0xb00b, 0x10},
    {0x10205b, "CMDID_DELETE_CAMERA_GROUP", "IDCS_DELETE_MP_GROUP", 0xb00a, 0x10},
    {0x10201e, "CMDID_AUTO_STARTUP_AND_LOGIN_SETUP", "IDCS_SET_AUTO_STARTUP_AND_LOGIN", 0xc006, 0x80},
    {0x10201f, "CMDID_OS_SYSTEM_MAINTAIN", "IDCS_OPERATE_SYSTEM_MAINTENANCE", 0xc006, 0x80},
    {0x102018, "CMDID_BACKUP_PATH_SETUP", "IDCS_BACKUP_FILE_PATH", 0xc00b, 0x80},
    {0x102017, "CMDID_SNAP_PIC_PATH_SETUP", "IDCS_SET_DEFAULT_PATH_OF_SNAP", 0xc00d, 0x80},
    {0x102085, "CMDID_CHANGE_ALARM_IN_CONFIG", "IDCS_VIEW_CHANGE_SENSOR_SET", 0xd002, 0x800},
    {0x102002, "CMDID_ALARM_PREVIEW_SETUP", "IDCS_CHANG_ALARM_PREVIEW_SETTINGS", 0xc007, 0x80},
    {0x102088, "CMDID_ADD_REMOVE_ALARM_IN_SPOT", "IDCS_ADD_REMOVE_ALARMIN_IN_AREA", 0xd004, 0x800},
    {0x102087, "CMDID_CHANGE_ALARM_IN_SPOT_NAME", "IDCS_CHANGE_NAME", 0xd003, 0x800},
    {0x10208a, "CMDID_SET_ALARM_IN_RELATE_ACTION", "IDCS_SET_ALARM_TRGGER", 0xd006, 0x800},
    {0x10208b, "CMDID_CHANGE_AREA_OF_SENSOR", "IDCS_CHANGE_AREA_OF_SENSOR", 0xd007, 0x800},
    {0x10207f, "CMDID_LOG_MAINTAIN_SET", "IDCS_LOG_MAINTENANCE", 0xc009, 0x80},
    {0x10208c, "CMDID_BACKUP_BYTIME", "IDCS_BACKUP_RECORD", 0xf000, 8},
};

// Walks the registry and the table side by side, so the order of registration counts as well as
// the content. A page added to the pane needs its row at the same place here, and the counts of
// 99, 98 and 95 in these tests change with it.
TEST_F(FuncPaneTest, PaneRegistersThePageTableInOrder)
{
    createPane(40);
    CShortcutIterator it;
    int row = 0;
    for (; it.HasItem(); it.SetNext(), ++row) {
        // Stops before the table is indexed past its end when the registry holds more entries than
        // expected. Too few entries are caught by the count after the loop.
        ASSERT_LT(row, 99);
        const Row& r = kTable[row];
        SCOPED_TRACE(r.cmd);
        EXPECT_EQ(it.GetShortcutID(), r.id);
        EXPECT_EQ(it.GetStrIDShortcut(), QString::fromLatin1(r.cmd));
        EXPECT_EQ(it.GetStrUIName(), T(r.title));
        // The backup page is filed under group 0 and view 0, outside the pane's own group, so it
        // does not go away with a pane.
        EXPECT_EQ(it.GetGroupID(), r.id == 0x10208c ? 0u : 40u);
        CExeShortcutCmdObject* cmd = it.GetCmdObjectShortcut();
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->m_elementID, r.element);
        EXPECT_EQ(cmd->m_viewID, r.id == 0x10208c ? 0u : 40u);
        // The mask, read through users of one system right each. The backup right is read on
        // the channels, where none of them holds one.
        for (int b = 0; b < 6; ++b) {
            login(bitUser(b));
            // A row with mask 0x80 must open for bitUser(4) and for none of the other five; a row
            // with mask 0 opens for all six.
            const bool held = r.id == 0x10208c ? false : r.mask == 0 || r.mask == kRightBits[b];
            EXPECT_EQ(reg()->HasRightToJump(r.id), held) << "right " << kRightBits[b];
        }
    }
    EXPECT_EQ(row, 99);
}

TEST_F(FuncPaneTest, PaneViewHoldsEveryPageHiddenAndOpensItsHomePage)
{
    shipLayout();
    // The main window has to be on the screen for the visibility checks on the pages to mean
    // anything.
    main.show();
    CViewUIManagerBase* wnd = createPane(40);
    ASSERT_NE(wnd, nullptr);
    CViewTopWidget* top = wnd->GetViewTopWnd();
    EXPECT_EQ(wnd->GetViewWndElement(0x6001), top);
    // 95 pages in the top widget; the parentless backup dialog is filed only.
    EXPECT_EQ(top->pages().size(), 95);
    QWidget* backup = wnd->GetViewWndElement(0xf000);
    EXPECT_EQ(backup, PBBackupByTime::Instance());
    EXPECT_FALSE(top->pages().contains(backup));
    EXPECT_EQ(backup->parentWidget(), nullptr);
    for (const Row& r : kTable) {
        QWidget* w = wnd->GetViewWndElement(r.element);
        ASSERT_NE(w, nullptr) << r.cmd;
        EXPECT_TRUE(w->isHidden()) << r.cmd;
    }
    EXPECT_NE(dynamic_cast<CFuncPanePage*>(wnd->GetViewWndElement(0x6002)), nullptr);

    // The call with a group ID alone opens the default page of that group, here the home page of
    // pane 40.
    reg()->ExecuteShortcut(40);
    QWidget* home = wnd->GetViewWndElement(0x6002);
    // isVisibleTo asks whether the page would show if the top widget did, so the answer is about
    // the choice of page and not about the state of the windows around it.
    EXPECT_TRUE(home->isVisibleTo(top));
    EXPECT_GT(static_cast<CFuncPanePage*>(home)->boards().size(), 10);

    // Two command strings, one widget.
    reg()->ExecuteShortcut(0x10200f, 0, _tagFunc_Page_Jump_Param());
    QWidget* users = wnd->GetViewWndElement(0x7002);
    EXPECT_TRUE(users->isVisibleTo(top));
    EXPECT_FALSE(home->isVisibleTo(top));
    // Leaving one command for the other hides and shows the same widget. The hide of the old page
    // must not come last, or the widget would vanish; the rollback after it crosses the same pair
    // backwards.
    reg()->ExecuteShortcut(0x102005, 0, _tagFunc_Page_Jump_Param());
    EXPECT_TRUE(users->isVisibleTo(top));
    reg()->RollbackGroup(40);
    EXPECT_TRUE(users->isVisibleTo(top));
}

// Follows the registry through two panes living side by side and one made after both are gone:
// each pane brings its 98 entries and takes exactly those away, while the one backup entry is
// neither doubled by a second pane nor lost with the last.
TEST_F(FuncPaneTest, DestroyedPaneTakesItsEntriesAndKeepsOneBackupEntry)
{
    createPane(40);
    createPane(42);
    const auto count = [](unsigned int group) {
        int n = 0;
        for (CShortcutIterator it; it.HasItem(); it.SetNext())
            n += it.GetGroupID() == group;
        return n;
    };
    EXPECT_EQ(count(40), 98);
    EXPECT_EQ(count(42), 98);
    EXPECT_EQ(count(0), 1);
    vm()->DestroyView(40);
    EXPECT_EQ(count(40), 0);
    EXPECT_EQ(count(42), 98);
    vm()->DestroyView(42);
    createPane(44);
    EXPECT_EQ(count(44), 98);
    EXPECT_EQ(count(0), 1);
    // Pane 44 is the last one alive, so the lookup by command string must lead to it and not to a
    // group that was destroyed.
    CShortcutIterator home(QStringLiteral("CMDID_FUNC_PANE"));
    EXPECT_EQ(home.GetGroupID(), 44u);
    // The backup entry still opens its dialog.
    reg()->ExecuteShortcut(0x10208c, 0, _tagFunc_Page_Jump_Param());
    EXPECT_TRUE(PBBackupByTime::Instance()->isVisible());
    // The dialog is a single instance that outlives the test, and another test expects it hidden.
    PBBackupByTime::Instance()->hide();
}

// ---------------------------------------------------------------- the shipped layout file

struct ShippedLinks
{
    QStringList mainLinks;  // funPane main links
    QStringList links;      // child links, task items and the system menu's links
    // Kept as a list with its duplicates, so a subPage written twice can be told from one written
    // once.
    QStringList subPages;
    QStringList images;
};

// Collects what the shipped layout names. An id element counts as a main link while the last
// section opened was the function pane, and as an ordinary link in the system menu; item and
// taskItem links go to the one list wherever they stand.
ShippedLinks readShipped()
{
    QFile f(QStringLiteral(KORVEL_SOURCE_DIR "/data/FuncPaneCfg.xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader r(&f);
    ShippedLinks out;
    QString section;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        // The name is a view into the reader and is good only until the reader moves on, so in the
        // branches that call readElementText that call comes last.
        const QStringRef n = r.name();
        if (n == QLatin1String("funPane") || n == QLatin1String("systemManager"))
            section = n.toString();
        if (n == QLatin1String("subPage"))
            out.subPages << r.attributes().value("id").toString();
        else if (n == QLatin1String("item") || n == QLatin1String("taskItem"))
            out.links << r.attributes().value("id").toString();
        else if (n == QLatin1String("id"))
            (section == QLatin1String("funPane") ? out.mainLinks : out.links) << r.readElementText();
        else if (n == QLatin1String("imgName") || n == QLatin1String("taskPaneImgName"))
            out.images << r.readElementText();
    }
    // The loop also ends on broken XML. Without this check a damaged file would just give shorter
    // lists.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

TEST_F(FuncPaneTest, ShippedLayoutNamesOnlyRegisteredPagesAndRealSubPages)
{
    const ShippedLinks shipped = readShipped();
    CViewUIManagerBase* wnd = createPane(40);
    ASSERT_GT(shipped.links.size(), 50);
    // An iterator made from a command string finds its entry or is empty, so HasItem answers
    // whether the link has a page to lead to.
    for (const QString& link : shipped.links)
        EXPECT_TRUE(CShortcutIterator(link).HasItem()) << link.toStdString();
    // Main links also lead to the pages of the other views, and to a new live view.
    const QSet<QString> viewPages = {"CMDID_LIVE_MANUAL_REAL_PREVIEW", "CMDID_PLAYBACK_RECORD_DATA",
                                     "CMDID_DEVSYN_PLAYBACK_RECORD_DATA", "CMDID_ALARM_LIVE_REAL_PREVIEW",
                                     "CMDID_LOOK_AND_EXPORT_LOCAL_LOG"};
    EXPECT_EQ(shipped.mainLinks.size(), 12);
    for (const QString& link : shipped.mainLinks)
        EXPECT_TRUE(viewPages.contains(link) || CShortcutIterator(link).HasItem()) << link.toStdString();
    for (const QString& image : shipped.images)
        EXPECT_TRUE(FuncPaneCfg::IsPlainFileName(image)) << image.toStdString();

    // One subPage for each ID that a task-panel page passes.
    QSet<QString> passed;
    for (const Row& r : kTable) {
        // The cast is null for pages without a task panel, which skips them.
        if (auto* task = dynamic_cast<TaskViewBase*>(wnd->GetViewWndElement(r.element)))
            passed << task->taskPane()->subPageID();
    }
    EXPECT_EQ(passed.size(), 11);
    EXPECT_EQ(QSet<QString>(shipped.subPages.begin(), shipped.subPages.end()), passed);
    // The sets compared above would hide a subPage that is written twice; the equal counts rule
    // that out.
    EXPECT_EQ(shipped.subPages.size(), passed.size());
}

// Every task-panel link of the shipped layout on every page that shows one, each page opened for
// no node with nothing chosen: a link whose page acts on a chosen node (a device, an area or its
// channel, a group, a scheme, an account, a schedule, a sensor or its area) is disabled; the
// others open their page as the function pane does.
TEST_F(FuncPaneTest, ShippedTaskLinksThatActOnANodeAreDisabledWhileNoneIsChosen)
{
    using Links = std::vector<std::pair<std::string, bool>>; // command string, enabled
    // Links are compared as ordered lists, the upper buttons first and then the lower ones, so
    // moving an item in the layout file changes the expected list as much as a changed state does.
    const Links deviceLinks = {
        {"CMDID_CHANGE_DEVICE_NAME", false}, {"CMDID_CHANGE_DEVICE_ADDRESS", false},
        {"CMDID_CHANGE_DEVICE_PORT", false}, {"CMDID_CHANGE_DEVICE_USERNAME", false},
        {"CMDID_CHANGE_DEVICE_PASS", false}, {"CMDID_CHANGE_DEVICE_SN", false},
        {"CMDID_CHANGE_DEVICE_STREAM", false}, {"CMDID_DEVICE_BASIC_CONFIG", false},
        {"CMDID_CHANGE_AND_DELETE_DEVICE", true}, {"CMDID_CHANGE_AND_DELETE_CAMERA_GROUP", true},
        {"CMDID_CHANGE_AND_DELETE_CAMERA_SCHEME", true}};
    // The keys are the commands of the first table row that shows each page. A page reached by two
    // commands, such as 0x7002, is listed under the first and skipped at the second.
    const std::map<std::string, Links> expected = {
        {"CMDID_CHANGE_AND_DELETE_DEVICE",
         {{"CMDID_CREATE_DEVICE", true}, {"CMDID_DELETE_DEVICE", false}, {"CMDID_CREATE_AREA", true},
          {"CMDID_ADD_MONITOR_SPOT_TO_AREA", false}, {"CMDID_CHANGE_AND_DELETE_AREA", true}}},
        {"CMDID_CHANGE_DEVICE", deviceLinks},
        // The group and scheme change pages show the device page's panel: no device is chosen there.
        {"CMDID_CHANGE_CAMERA_GROUP", deviceLinks},
        {"CMDID_CHANGE_CAMERA_SCHEME", deviceLinks},
        {"CMDID_CHANGE_AND_DELETE_AREA",
         {{"CMDID_CREATE_AREA", true}, {"CMDID_CHANGE_AREA_NAME", false}, {"CMDID_DELETE_AREA", false},
          {"CMDID_ADD_MONITOR_SPOT_TO_AREA", false}, {"CMDID_MONITOR_SPOT_CHANGE_AREA", false},
          {"CMDID_DELETE_MONITOR_SPOT_FROM_AREA", false}, {"CMDID_CHANGE_AND_DELETE_DEVICE", true}}},
        {"CMDID_CHANGE_AND_DELETE_CAMERA_GROUP",
         {{"CMDID_CREATE_CAMERA_GROUP", true}, {"CMDID_CHANGE_CAMERA_GROUP", false},
          {"CMDID_DELETE_CAMERA_GROUP", false}, {"CMDID_CHANGE_AND_DELETE_CAMERA_SCHEME", true}}},
        {"CMDID_CHANGE_AND_DELETE_CAMERA_SCHEME",
         {{"CMDID_CREATE_CAMERA_SCHEME", true}, {"CMDID_CHANGE_CAMERA_SCHEME", false},
          {"CMDID_DELETE_CAMERA_SCHEME", false}, {"CMDID_CHANGE_AND_DELETE_CAMERA_GROUP", true}}},
        {"CMDID_CHANGE_AND_DELETE_USER_ACCOUNT",
         {{"CMDID_CREATE_USER_ACCOUNT", true}, {"CMDID_CHANGE_USER_ACCOUNT", false},
          {"CMDID_DELETE_USER_ACCOUNT", false}, {"CMDID_USER_RIGHT_SETUP", false},
          {"CMDID_RESET_USER_ACCOUNT_PWD", false}}},
        {"CMDID_CHANGE_USER_ACCOUNT",
         {{"CMDID_CHANGE_USER_ACCOUNT_NAME", false}, {"CMDID_CHANGE_USER_ACCOUNT_PWD", false},
          {"CMDID_CHANGE_USER_ACCOUNT_PHONE", false}, {"CMDID_CHANGE_USER_ACCOUNT_EMAIL", false},
          {"CMDID_CHANGE_USER_ACCOUNT_DESCRIPTION", false}, {"CMDID_CHANGE_USER_LOCK", false},
          {"CMDID_USER_RIGHT_SETUP", false}, {"CMDID_USER_RIGHT_CLEAR", false},
          {"CMDID_USER_RIGHT_DEFAULT", false}, {"CMDID_CHANGE_USER_ENABLE_RIGHT", false},
          {"CMDID_CHANGE_AND_DELETE_USER_ACCOUNT", true}}},
        {"CMDID_CHANGE_AND_DELETE_SCHEDULE",
         {{"CMDID_CREATE_SCHEDULE", true}, {"CMDID_CHANGE_SCHEDULE", false}, {"CMDID_DELETE_SCHEDULE", false}}},
        {"CMDID_CHANGE_SCHEDULE",
         {{"CMDID_CHANGE_SCHEDULE_NAME", false}, {"CMDID_CHANGE_SCHEDULE_TIMESECTION", false},
          {"CMDID_DELETE_SCHEDULE", false}, {"CMDID_CHANGE_AND_DELETE_SCHEDULE", true}}},
        {"CMDID_CHANGE_ALARM_IN_CONFIG",
         {{"CMDID_ADD_REMOVE_ALARM_IN_SPOT", false}, {"CMDID_CHANGE_ALARM_IN_SPOT_NAME", false},
          {"CMDID_SET_ALARM_IN_RELATE_ACTION", false}, {"CMDID_CHANGE_AREA_OF_SENSOR", false},
          {"CMDID_CHANGE_AND_DELETE_AREA", true}}},
        {"CMDID_SYSTEM_BASIC_SETUP",
         {{"CMDID_EXPORT_SYSTEM_CONFIG", true}, {"CMDID_IMPORT_SYSTEM_CONFIG", true}, {"CMDID_LOG_MAINTAIN_SET", true}}},
    };
    shipLayout();
    main.show();
    // Collects the message boxes of the whole test; the last line expects that none came up.
    BoxCloser closer;
    CViewUIManagerBase* wnd = createPane(40);
    ASSERT_NE(wnd, nullptr);
    QSet<QWidget*> walked;
    std::set<std::string> pages;
    for (const Row& r : kTable) {
        auto* task = dynamic_cast<TaskViewBase*>(wnd->GetViewWndElement(r.element));
        // Skips pages without a task panel and widgets already seen under another command.
        if (!task || walked.contains(task))
            continue;
        walked << task;
        SCOPED_TRACE(r.cmd);
        pages.insert(r.cmd);
        reg()->ExecuteShortcut(r.id, 0, _tagFunc_Page_Jump_Param());
        ASSERT_TRUE(task->isVisible());
        // Read after the page was opened, because showing the panel builds its buttons and sets
        // their state.
        Links shown;
        for (CTaskButton* b : task->taskPane()->upperButtons() + task->taskPane()->lowerButtons())
            shown.emplace_back(b->CMDID().toStdString(), b->isEnabled());
        const auto want = expected.find(r.cmd);
        ASSERT_NE(want, expected.end());
        EXPECT_EQ(shown, want->second);
        // A disabled link opens nothing however it is reached.
        const size_t opened = reg()->history().size();
        for (CTaskButton* b : task->taskPane()->upperButtons() + task->taskPane()->lowerButtons())
            if (!b->isEnabled())
                task->taskPane()->slot_CMDIDSel(b->CMDID());
        EXPECT_EQ(reg()->history().size(), opened);
    }
    // Catches an expected page that was never walked. There are 13 pages here but 11 subPage IDs
    // in the layout, since three of the pages share the panel of the device page.
    EXPECT_EQ(pages.size(), expected.size());

    // One account chosen on the account list: its links act on it, and so do the links of the
    // account page they lead to.
    auto* users = dynamic_cast<UserManagerBodyDlg*>(wnd->GetViewWndElement(0x7002));
    ASSERT_NE(users, nullptr);
    // The walk ended on some other page, so the account list is opened again before an account is
    // selected on it.
    reg()->ExecuteShortcut(0x102005, 0, _tagFunc_Page_Jump_Param());
    QTreeWidgetItem* admin = nullptr;
    for (int i = 0; i < users->userTree()->topLevelItemCount(); ++i)
        if (users->userTree()->topLevelItem(i)->data(0, Qt::UserRole).toUInt() == USER_ADMIN)
            admin = users->userTree()->topLevelItem(i);
    ASSERT_NE(admin, nullptr);
    admin->setSelected(true);
    // Reads the newest history entry as a pair of page and node. It relies on something having
    // been opened, since back() on an empty history is not allowed.
    const auto lastOpened = [&] {
        const auto& last = reg()->history().back();
        return std::make_pair(last.shortcutID, last.targetID);
    };
    for (const char* cmd : {"CMDID_CHANGE_USER_ACCOUNT", "CMDID_DELETE_USER_ACCOUNT", "CMDID_USER_RIGHT_SETUP",
                            "CMDID_RESET_USER_ACCOUNT_PWD"})
        EXPECT_TRUE(users->taskPane()->button(QString::fromLatin1(cmd))->isEnabled()) << cmd;
    users->taskPane()->button(QStringLiteral("CMDID_RESET_USER_ACCOUNT_PWD"))->click();
    EXPECT_EQ(lastOpened(), std::make_pair(0x102009u, unsigned(USER_ADMIN)));
    reg()->ExecuteShortcut(0x102005, 0, _tagFunc_Page_Jump_Param());
    // The list was left and shown again in between, and nothing is selected anew. The click works
    // only if the selection lasts through that.
    users->taskPane()->button(QStringLiteral("CMDID_CHANGE_USER_ACCOUNT"))->click();
    EXPECT_EQ(lastOpened(), std::make_pair(0x102006u, unsigned(USER_ADMIN)));
    auto* account = dynamic_cast<TaskViewBase*>(wnd->GetViewWndElement(0x7005));
    ASSERT_NE(account, nullptr);
    ASSERT_TRUE(account->isVisible());
    // Nothing is selected on the account page itself: its links act on the account it was opened
    // for, which is the administrator handed over by the list.
    CTaskButton* rename = account->taskPane()->button(QStringLiteral("CMDID_CHANGE_USER_ACCOUNT_NAME"));
    ASSERT_NE(rename, nullptr);
    EXPECT_TRUE(rename->isEnabled());
    rename->click();
    EXPECT_EQ(lastOpened(), std::make_pair(0x102007u, unsigned(USER_ADMIN)));
    EXPECT_TRUE(closer.texts.empty());
}

// A page that acts on a chosen node, opened through the registry for none from the list where the
// node is chosen: it says so and the list shows again; the page stays hidden.
TEST_F(FuncPaneTest, APageOpenedForNoNodeSaysSoAndTheListShowsAgain)
{
    const struct {
        const char* what;
        unsigned int list, listElement, page, pageElement;
        // The resource ID of the text that the box must show.
        const char* said;
    } cases[] = {
        {"delete devices", 0x102022, 0xb002, 0x102025, 0xb005, "IDCS_PROMPT_DEVICE_NOT_EXIST"},
        {"channels of an area", 0x10203a, 0xb00d, 0x10203c, 0xb02a, "IDCS_PROMPT_AREA_NOT_EXIST"},
        {"alarm inputs of an area", 0x102085, 0xd002, 0x102088, 0xd004, "IDCS_PROMPT_AREA_NOT_EXIST"},
        {"alarm linkage", 0x102085, 0xd002, 0x10208a, 0xd006, "IDCS_PROMPT_SENSOR_NOT_EXIST"},
    };
    shipLayout();
    main.show();
    CViewUIManagerBase* wnd = createPane(40);
    ASSERT_NE(wnd, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is opened first so that there is a page to go back to when the second opening
        // is refused.
        reg()->ExecuteShortcut(c.list, 0, _tagFunc_Page_Jump_Param());
        QWidget* list = wnd->GetViewWndElement(c.listElement);
        QWidget* page = wnd->GetViewWndElement(c.pageElement);
        ASSERT_TRUE(list && page);
        ASSERT_TRUE(list->isVisible());
        // A closer for each case, so its texts hold the one box of this case.
        BoxCloser closer;
        reg()->ExecuteShortcut(c.page, 0, _tagFunc_Page_Jump_Param());
        EXPECT_EQ(closer.texts, std::vector<QString>{T(c.said)});
        EXPECT_TRUE(list->isVisible());
        EXPECT_FALSE(page->isVisible());
        // The refused page must not stay as the newest entry, or a later step back would return to
        // it.
        EXPECT_EQ(reg()->history().back().shortcutID, c.list);
    }
}

// Every link of the shipped function pane and system-settings menu, clicked on its shown board
// with nothing chosen anywhere: none opens a page that acts on a chosen node, each opens its page
// for no node, and the links named after such a page lead to the list on which the node is chosen.
TEST_F(FuncPaneTest, ShippedBoardLinksOpenNoPageThatActsOnANode)
{
    // Keyed by the title of the link, because two of the links lead to the same command and could
    // not be told apart by it.
    const std::map<QString, std::string> toList = {
        {T("IDCS_DELETE_DEVICE"), "CMDID_CHANGE_AND_DELETE_DEVICE"},
        {T("IDCS_ADD_REMOVE_MP_IN_AREA"), "CMDID_CHANGE_AND_DELETE_AREA"},
        {T("IDCS_ADD_REMOVE_ALARMIN_IN_AREA"), "CMDID_CHANGE_ALARM_IN_CONFIG"},
        {T("IDCS_SET_ALARM_TRGGER"), "CMDID_CHANGE_ALARM_IN_CONFIG"},
    };
    shipLayout();
    main.show();
    BoxCloser closer;
    CViewUIManagerBase* wnd = createPane(40);
    ASSERT_NE(wnd, nullptr);
    // The home page's boards, and the system-settings menu's.
    const std::pair<unsigned int, std::function<QList<LinkBoard*>()>> sections[] = {
        {0x102084u, [&] { return static_cast<CFuncPanePage*>(wnd->GetViewWndElement(0x6002))->boards(); }},
        {0x102015u, [&] { return dynamic_cast<SystemConfigBodyDlg*>(wnd->GetViewWndElement(0xc002))->boards(); }},
    };
    std::map<QString, std::string> reached;
    int clicked = 0;
    for (const auto& section : sections) {
        // The boards are made anew at every show: each click starts from a fresh showing.
        const auto shown = [&] {
            // Opens the section's page again and returns its new boards. Pointers from an earlier
            // call must not be used afterwards.
            reg()->ExecuteShortcut(section.first, 0, _tagFunc_Page_Jump_Param());
            return section.second();
        };
        const int boards = shown().size();
        ASSERT_GT(boards, 5);
        for (int b = 0; b < boards; ++b) {
            // The main link counts as number 0 and the child links follow, so a board with three
            // children gives four rounds.
            const int links = shown()[b]->childLinks().size() + 1;
            for (int l = 0; l < links; ++l) {
                LinkBoard* board = shown()[b];
                LinkButton* link = l == 0 ? board->mainLink() : board->childLinks()[l - 1];
                SCOPED_TRACE(link->text().toStdString());
                // Views of other types and pages of no entry here.
                if (!CShortcutIterator(link->CMDID()).HasItem())
                    continue;
                link->click();
                ++clicked;
                const auto& last = reg()->history().back();
                // A page that refuses to open without a node sends the history back to the
                // section, and a link that does nothing leaves it there. Both show up as the
                // section's own ID.
                ASSERT_NE(last.shortcutID, section.first) << "no page opened, or it went back at once";
                const std::string opened = CShortcutIterator(last.shortcutID).GetStrIDShortcut().toStdString();
                // Opened for no account, the password page is the logged-in user's own.
                const bool ownAccount = opened == "CMDID_CHANGE_USER_ACCOUNT_PWD";
                EXPECT_TRUE(ownAccount || !CTaskPanel::ActsOnChosenNode(QString::fromStdString(opened))) << opened;
                EXPECT_EQ(last.targetID, 0u);
                if (toList.count(link->text()))
                    reached[link->text()] = opened;
            }
        }
    }
    // Links without an entry are skipped, so this floor keeps the test from passing after clicking
    // hardly anything.
    EXPECT_GT(clicked, 30);
    // Comparing the whole maps also fails when one of the four titles was not found on the boards
    // at all.
    EXPECT_EQ(reached, toList);
    EXPECT_TRUE(closer.texts.empty());
}

// Runs the build's merge script itself, twice: once with no output file, where the result must
// equal the shipped layout byte for byte, and once over an older file, whose resume record must
// survive while the rest is replaced.
TEST(FuncPaneLayoutBuild, BuildBringsInTheLayoutAndKeepsTheResumeRecord)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("FuncPaneCfg.xml");
    const QString script = QStringLiteral(KORVEL_SOURCE_DIR "/data/MergeFuncPaneCfg.cmake");
    const QString shipped = QStringLiteral(KORVEL_SOURCE_DIR "/data/FuncPaneCfg.xml");
    // Waits for the script to end and returns its exit code. The definitions stand before -P
    // because CMake requires that order in script mode.
    const auto run = [&] {
        return QProcess::execute(QStringLiteral(KORVEL_CMAKE_COMMAND),
                                 {"-DSOURCE=" + shipped, "-DOUTPUT=" + out, "-P", script});
    };
    QFile source(shipped);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray layout = source.readAll();

    ASSERT_EQ(run(), 0);
    QFile first(out);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), layout);
    // Closed before the same path is written again below.
    first.close();

    // The record holds an escaped character and an attribute that the shipped element lacks, so it
    // can come through unchanged only if the script carries it over as text.
    const QByteArray resume = "<resumeCfg flag=\"1\" path=\"/backup/a &gt; b.cfg\" userName=\"admin\" password=\"\" "
                              "digest=\"00ff\"/>";
    {
        // The block closes the file, so the old content is complete on disk before the script
        // reads it.
        QFile old(out);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("<?xml version=\"1.0\"?>\n<sysConfig><funPane><mainItem><id>OLD</id></mainItem></funPane>" + resume +
                  "</sysConfig>\n");
    }
    ASSERT_EQ(run(), 0);
    QFile merged(out);
    ASSERT_TRUE(merged.open(QIODevice::ReadOnly));
    const QByteArray text = merged.readAll();
    EXPECT_TRUE(text.contains(resume));
    EXPECT_FALSE(text.contains("OLD"));
    EXPECT_FALSE(text.contains("<resumeCfg flag=\"0\""));
    QByteArray expected = layout;
    // The expected result is the shipped layout with this one element exchanged. If the shipped
    // file spelled the element differently, the replacement would do nothing and the comparison
    // would fail, so the two have to be changed together.
    expected.replace("<resumeCfg flag=\"0\" path=\"\" userName=\"\" password=\"\"/>", resume);
    EXPECT_EQ(text, expected);
}

} // namespace
