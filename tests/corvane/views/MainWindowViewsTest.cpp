// The real main window with the real view manager and fake factories, in a real window (Xvfb).
#include <gtest/gtest.h>

#include "ViewFakes.h"
#include "RegistryFixture.h"
#include "corvane/config/CfgItemTabPage.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/shell/FrameStatusBar.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/shell/ProgramFolder.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/PopupDialog.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "platform/ospry/Ospry.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/corvane/shell/ShellDb.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstring>

namespace {

class MainWindowViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.valid());
        CConfigPaths::SetProgramFolder(folder.path());
        CARROW_SetExePath(QFile::encodeName(folder.path()).constData());
        ProgramFolder::setPath(folder.path());
        window.reset(new MainWindow);
        window->resize(1280, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        CLocalConfigManager::Instance()->Initial(&items);
        ASSERT_TRUE(CLocalConfigManager::Instance()->LoadConfig());
        table[1] = &factory;
        table[8] = &factory;
        vm()->InitialViewFrame(window->clientView(), &table, window->tabBar());
        vm()->AddObserver(window.get());
    }
    void TearDown() override
    {
        vm()->DeleteObserver(window.get());
        window.reset();
        QTimer::singleShot(0, qApp, []() { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        CFunPageShortcutManager::Release();
        ProgramFolder::setPath(QString());
        CConfigPaths::SetProgramFolder(QString());
        CARROW_SetExePath("");
    }
    static CMonitorViewManager* vm() { return CMonitorViewManager::Instance(); }
    QWidget* top(unsigned int id) { return vm()->GetViewContentByID(id)->m_pUIManager->GetViewTopWnd(); }
    std::vector<unsigned int> tabs()
    {
        std::vector<unsigned int> out;
        for (CTabButton* t : window->tabBar()->tabs())
            out.push_back(t->m_viewID);
        return out;
    }
    // The ID of the default view of that type that the settings of a fresh installation hold.
    static unsigned int defaultView(unsigned int type)
    {
        for (CCfgItem_TabPage::CIterator it; it.HasNext();)
            if (CCfgItem_TabPage::CItemInfo* info = it.GetNext())
                if (info->m_pageType == type)
                    return info->m_viewID;
        return 0;
    }
    // A view saved at the last exit, in the settings the start-up reads.
    void saved(unsigned int id, unsigned int type, int mode, int state)
    {
        _tagView_Item_Info r;
        std::memset(&r, 0, sizeof r);
        r.viewID = id;
        r.pageType = type;
        std::snprintf(r.name, sizeof r.name, "view %u", id);
        r.displayState = state;
        r.left = 100;
        r.top = 100;
        r.right = 499;
        r.bottom = 399;
        r.viewMode = static_cast<uint32_t>(mode);
        CConfigPack pack;
        addRecordBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_VIEW_ITEM, r);
        CLocalConfigManager::Instance()->Update(&pack);
    }

    ShellDbFolder folder;
    CCfgItemFactory_MC items;
    std::unique_ptr<MainWindow> window;
    CallLog log;
    FakeFactory factory{log};
    std::map<unsigned int, CViewAbstractFactory*> table;
};

TEST_F(MainWindowViews, RestoredViewsTabsAndAFloatingWindow)
{
    // The settings of a fresh installation hold the function pane (shown) and a live view, under
    // IDs from the counter; two more live views were saved hidden and minimised.
    const unsigned int live = defaultView(1);
    ASSERT_NE(live, 0u);
    const unsigned int a = live + 179, b = live + 279;
    saved(a, 1, 2, 2);
    saved(b, 1, 2, 5);
    window->CreateHistoryView();
    CViewElement* pane = vm()->GetViewContentByType(8);
    ASSERT_NE(pane, nullptr);
    const unsigned int paneID = pane->m_viewID;
    ASSERT_NE(vm()->GetViewContentByID(live), nullptr);
    EXPECT_EQ(vm()->GetViewContentByID(a)->m_size, QSize(400, 300));
    EXPECT_TRUE(vm()->GetViewContentByID(b)->IsMinView());
    EXPECT_EQ(tabs(), (std::vector<unsigned int>{paneID, live, a}));
    // No tabbed view on show: the function pane comes up and fills the client area.
    window->ShowHistoryView();
    EXPECT_TRUE(pane->IsShowView());
    EXPECT_TRUE(top(paneID)->isVisible());
    EXPECT_EQ(top(paneID)->parentWidget(), window->clientView());
    EXPECT_EQ(top(paneID)->size(), window->clientView()->size());

    // A tab switch: the other view's top widget takes the area.
    vm()->ShowView(live);
    vm()->HideView(live);
    vm()->ShowView(a);
    QApplication::processEvents();
    EXPECT_FALSE(top(live)->isVisible());
    EXPECT_TRUE(top(a)->isVisible());
    EXPECT_EQ(window->tabBar()->currentViewID(), a);

    // Floated out: its own window on screen, the tab gone, the last tab shown; then back.
    window->slot_detachTab(a);
    auto* popup = dynamic_cast<PopupDialog*>(top(a)->window());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(popup));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->size(), QSize(1024, 768));
    EXPECT_EQ(tabs(), (std::vector<unsigned int>{paneID, live}));
    EXPECT_TRUE(vm()->GetViewContentByID(live)->IsShowView());
    QPointer<QWidget> gone(popup);
    vm()->HideView(a);
    vm()->SwitchViewMode(a, 2);
    vm()->HideView(live);
    vm()->ShowView(a);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(tabs(), (std::vector<unsigned int>{paneID, live, a}));
    EXPECT_EQ(top(a)->parentWidget(), window->clientView());
    EXPECT_TRUE(top(a)->isVisible());

    // The minimised view comes back as a tab when shown.
    vm()->ShowView(b);
    EXPECT_EQ(tabs(), (std::vector<unsigned int>{paneID, live, a, b}));
}

TEST_F(MainWindowViews, FullScreenViewAndBack)
{
    saved(4500, 1, 2, 2);
    window->CreateHistoryView();
    vm()->ShowView(4500);
    vm()->FullScreenView(4500);
    EXPECT_TRUE(window->fullScreenActive());
    EXPECT_FALSE(window->tabBar()->isVisible());
    vm()->ShowView(4500);
    EXPECT_FALSE(window->fullScreenActive());
    EXPECT_TRUE(window->tabBar()->isVisible());
}

// An operator without the log right; the log view's page needs it, as the real one does.
class MainWindowViewRights : public MainWindowViews
{
protected:
    enum : unsigned int { PANE = 4400, LIVE_A = 4500, LIVE_B = 4600, LOG = 4700, LOG_PAGE = 0x10207E };
    void SetUp() override
    {
        MainWindowViews::SetUp();
        LoadFixtureUsers();
        CAppBasicConfig::Instance()->SetCurrLoginUserID(USER_OPERATOR);
        logs.right = MASK_LOG;
        table[5] = &logs;
        CFunPageShortcutManager* reg = CFunPageShortcutManager::Instance();
        reg->RegisterShortcut(LOG_PAGE, QStringLiteral("CMDID_LOOK_AND_EXPORT_LOCAL_LOG"), QStringLiteral("Local log"),
                              &logPage, MASK_LOG, LOG);
        reg->SetGroupDefaultPage(LOG, LOG_PAGE);
    }
    void TearDown() override
    {
        CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
        MainWindowViews::TearDown();
        OSPRY_Quit();
    }
    // The tabs pane, live A, live B (on show) and the log view last.
    void tabsBeforeTheLog()
    {
        const std::pair<unsigned int, unsigned int> views[] = {{PANE, 8}, {LIVE_A, 1}, {LIVE_B, 1}, {LOG, 5}};
        for (const auto& v : views) {
            ASSERT_TRUE(vm()->CreateView(v.first, v.second, QString::number(v.first), 1));
            vm()->SwitchViewMode(v.first, 2);
            vm()->HideView(v.first);
        }
        vm()->ShowView(LIVE_B);
    }
    bool shown(unsigned int id) { return vm()->GetViewContentByID(id)->IsShowView(); }

    FakeFactory logs{log};
    RecordingCmd logPage{"log", log};
};

// The tab before the log goes, closed or floated: the next view on show is one he may open,
// and no refusal box comes up.
TEST_F(MainWindowViewRights, ClosingOrFloatingTheTabBeforeTheLogShowsAViewHeMayOpen)
{
    for (const bool floated : {false, true}) {
        SCOPED_TRACE(floated ? "floated" : "closed");
        tabsBeforeTheLog();
        BoxCloser closer;
        if (floated)
            window->slot_detachTab(LIVE_B);
        else
            window->ClosePagetoView(LIVE_B);
        EXPECT_TRUE(closer.texts.empty()) << closer.texts.front().toStdString();
        EXPECT_FALSE(shown(LOG));
        EXPECT_TRUE(shown(LIVE_A));
        EXPECT_EQ(window->tabBar()->currentViewID(), static_cast<unsigned int>(LIVE_A));
        EXPECT_EQ(shown(LIVE_B), floated);
        for (unsigned int id : {PANE, LIVE_A, LIVE_B, LOG})
            vm()->DestroyView(id);
    }
}

// The menu of the refused log tab: no float, and its close closes the log, not the view on show.
TEST_F(MainWindowViewRights, TheMenuOfATabActsOnThatTab)
{
    tabsBeforeTheLog();
    std::unique_ptr<QMenu> menu(window->buildTabMenu(LOG));
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (QAction* a : menu->actions())
        entries << a->text();
    EXPECT_EQ(entries, QStringList{LANGUAGE_SRC_GetResourceString("IDCS_CLOSE_VIEW")});
    // Floating it anyway shows nothing.
    window->slot_detachTab(LOG);
    EXPECT_FALSE(shown(LOG));
    EXPECT_TRUE(vm()->GetViewContentByID(LOG)->IsTabbedMode());

    BoxCloser closer({Zanth_MessageBox::BTN_NO});  // not kept: closed and destroyed
    menu->actions().front()->trigger();
    EXPECT_EQ(vm()->GetViewContentByID(LOG), nullptr);
    ASSERT_NE(vm()->GetViewContentByID(LIVE_B), nullptr);
    EXPECT_TRUE(shown(LIVE_B));
}

// Saved on show at the last exit, by a user who held the right: this start shows the function
// pane instead, without a box, and the log view is kept hidden.
TEST_F(MainWindowViewRights, AStartWithARefusedViewSavedOnShow)
{
    saved(LOG, 5, 2, 3);
    window->CreateHistoryView();
    BoxCloser closer;
    window->ShowHistoryView();
    EXPECT_TRUE(closer.texts.empty()) << closer.texts.front().toStdString();
    CViewElement* logView = vm()->GetViewContentByID(LOG);
    ASSERT_NE(logView, nullptr);
    EXPECT_TRUE(logView->IsHideView());
    CViewElement* pane = vm()->GetViewContentByType(8);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->IsShowView());
    EXPECT_EQ(window->tabBar()->currentViewID(), pane->m_viewID);
}

} // namespace
