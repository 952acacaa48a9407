/*
 * Runs the main window against the recording view manager. A test puts views into the fake table
 * and the tab bar, triggers a menu entry, a close or a notification, and then checks which calls
 * were recorded and what the window looks like. BoxCloser answers the questions on the way, and
 * its numbers are button values, so they decide which branch the window takes. Clearing the
 * recorded calls just before the step under test keeps its preparation out of the result.
 */
#include <gtest/gtest.h>

#include "BoxCloser.h"
#include "corvane/Alarm/InfoRealOutputViewTopWnd.h"
#include "ShellWindowFixture.h"
#include "ShellDb.h"
#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/shell/FrameStatusBar.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/shell/MainMenuBar.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/shell/ProgramFolder.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QScrollBar>

#include <memory>

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

class ShellMainWindow : public ShellWindowFixture
{
protected:
    // The view has to be in both places: the window looks it up in the view manager, while the bar
    // only has the tab. The mode is fixed at 2, a tabbed view; state 3 is on show, 2 is hidden.
    void tab(unsigned int id, unsigned int type, const char* name, unsigned int state = 3)
    {
        fakeViews().add(id, type, QString::fromUtf8(name), state, 2);
        window->tabBar()->InsertItem(id, QString::fromUtf8(name), QIcon());
    }
    QStringList menuEntries(unsigned int id)
    {
        // The caller owns the menu that buildTabMenu() returns. It may be null, which gives an
        // empty list here.
        std::unique_ptr<QMenu> menu(window->buildTabMenu(id));
        QStringList out;
        if (menu)
            for (QAction* a : menu->actions())
                out << a->text();
        return out;
    }
};

TEST_F(ShellMainWindow, LayoutBelowTheMenuBar)
{
    const int top = window->menuBar()->height();
    // The space left below the menu bar. With h = 700 the status bar starts 665 below the menu
    // bar, and the splitter starts at 55 and is 610 high, so it ends exactly where the status bar
    // begins.
    const int h = window->height() - top;
    EXPECT_EQ(window->tabBar()->geometry(), QRect(5, top, 1270, 55));
    EXPECT_EQ(window->statusBarWidget()->geometry(), QRect(5, top + h - 35, 1270, 30));
    EXPECT_EQ(window->splitter()->geometry(), QRect(5, top + 55, 1270, h - 90));
}

TEST_F(ShellMainWindow, ScrollBarContextMenuIsSwallowed)
{
    QScrollBar bar;
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(1, 1));
    // Called through QObject, where eventFilter() is public. True means the event goes no further;
    // the same event for an ordinary widget has to pass.
    EXPECT_TRUE(static_cast<QObject*>(window.get())->eventFilter(&bar, &e));
    QWidget other;
    EXPECT_FALSE(static_cast<QObject*>(window.get())->eventFilter(&other, &e));
}

TEST_F(ShellMainWindow, TabMenuEntriesPerViewKind)
{
    tab(1, 1, "live A");
    tab(2, 8, "pane");
    tab(3, 2, "playback");
    // A view of type 1 gets all four entries, type 8 can only be closed, type 2 can be closed or
    // floated, and an unknown ID gets none.
    EXPECT_EQ(menuEntries(1), (QStringList{T("IDCS_CLOSE_VIEW"), T("IDCS_SAVE_AS_MP_GROUP"), T("IDCS_SAVE_VIEW"), T("IDCS_FLOAT")}));
    EXPECT_EQ(menuEntries(2), (QStringList{T("IDCS_CLOSE_VIEW")}));
    EXPECT_EQ(menuEntries(3), (QStringList{T("IDCS_CLOSE_VIEW"), T("IDCS_FLOAT")}));
    EXPECT_TRUE(menuEntries(99).isEmpty());
}

// The entries of a tab's menu act on that tab, not on the view on show.
TEST_F(ShellMainWindow, TabMenuActsOnItsOwnTab)
{
    struct Case
    {
        bool first;                      // close is the first entry, float the last
        std::vector<std::string> calls;  // made for the hidden tab
        std::string notCalled;           // for the view on show
    };
    const Case cases[] = {
        {true, {"MinView:2", "DestroyView:2"}, "MinView:1"},
        {false, {"SwitchViewMode:2=3", "ShowView:2"}, "SwitchViewMode:1=3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first ? "close" : "float");
        fakeViews().views.clear();
        tab(1, 1, "A");
        // Tab 2 is hidden while tab 1 is on show, so an entry that wrongly acted on the current
        // view would record a call for view 1.
        tab(2, 1, "B", 2);
        tab(3, 1, "C", 2);
        std::unique_ptr<QMenu> menu(window->buildTabMenu(2));
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 4);  // close, save as group, save, float
        QAction* action = c.first ? menu->actions().front() : menu->actions().back();
        fakeViews().calls.clear();
        BoxCloser closer({2});  // not kept
        action->trigger();
        for (const std::string& call : c.calls)
            EXPECT_TRUE(fakeViews().called(call)) << call;
        EXPECT_FALSE(fakeViews().called(c.notCalled));
        // Empties the bar so that the next case can insert the same IDs again. The list is read
        // anew each time, because each deletion shortens it.
        while (!window->tabBar()->tabs().isEmpty())
            window->tabBar()->DeleteItem(window->tabBar()->tabs().front()->m_viewID);
    }
}

TEST_F(ShellMainWindow, AddViewStopsAtTwenty)
{
    // Without a folder the ID counter answers 0 and no view would be made, so the limit could not
    // be reached.
    CARROW_SetExePath(QFile::encodeName(m_folder.path()).constData());
    // 19 views leave room for one. The fake really adds the view created by the first
    // slot_addTab(), which makes 20, and the second call is refused.
    for (unsigned int i = 0; i < 19; ++i)
        fakeViews().add(100 + i, 1, QStringLiteral("v"), 2, 2);
    window->slot_addTab();
    EXPECT_EQ(std::count_if(fakeViews().calls.begin(), fakeViews().calls.end(),
                            [](const std::string& c) { return c.rfind("CreateView", 0) == 0; }),
              1);
    fakeViews().calls.clear();
    BoxCloser closer;
    window->slot_addTab();
    ASSERT_EQ(closer.texts.size(), 1u);
    EXPECT_EQ(closer.texts[0], T("IDCS_PROMPT_PREVIEW_REACH_MAX_NUM"));
    EXPECT_TRUE(fakeViews().calls.empty());
    // The path is a global setting, so it must not stay behind for other tests.
    CARROW_SetExePath("");
}

TEST_F(ShellMainWindow, AddViewMakesNothingWithoutAViewID)
{
    // The counter answers 0 when it has no folder to save to; view 4321 is never made.
    CARROW_SetExePath("");
    BoxCloser closer;
    window->slot_addTab();
    // Comparing the whole list checks the text and also that it was said only once.
    EXPECT_EQ(closer.texts, std::vector<QString>{T("IDCS_DATA_UPDATE_FAIL")}) << "the failure is said";
    EXPECT_TRUE(fakeViews().calls.empty());
}

TEST_F(ShellMainWindow, CloseUnsavedViewAnswers)
{
    tab(1, 1, "A");
    tab(2, 1, "B");
    {
        // Cancel leaves view 2 untouched, which is why the second block can close the same view
        // again.
        BoxCloser closer({32}); // Cancel: the view stays
        window->OnClosePage(2);
        EXPECT_EQ(closer.texts.size(), 1u);
        EXPECT_FALSE(fakeViews().called("DestroyView:2"));
    }
    {
        BoxCloser closer({2}); // No: taken off and destroyed
        window->OnClosePage(2);
        EXPECT_TRUE(fakeViews().called("MinView:2"));
        EXPECT_TRUE(fakeViews().called("DestroyView:2"));
    }
}

TEST_F(ShellMainWindow, CloseWithAllNotAsksOnceAndDestroysBoth)
{
    tab(1, 1, "A");
    tab(2, 1, "B");
    // BoxCloser repeats its last answer, so a question about view B would be answered too, but it
    // would show up as a third text and fail the count.
    BoxCloser closer({1, 8}); // Yes to the exit question, All-not to the first view
    window->close();
    ASSERT_EQ(closer.texts.size(), 2u);
    EXPECT_EQ(closer.texts[0], T("IDCS_SURE_EXIT_PROGRAM"));
    EXPECT_EQ(closer.texts[1], T("IDCS_SURE_SAVE_VIEW_S").arg(QStringLiteral("A")));
    EXPECT_TRUE(fakeViews().called("DestroyView:1"));
    EXPECT_TRUE(fakeViews().called("DestroyView:2"));
}

TEST_F(ShellMainWindow, ExitAnsweredNoChangesNothing)
{
    tab(1, 1, "A");
    BoxCloser closer({2});
    window->close();
    // Only the exit question was asked: a No ends the closing before any view is looked at.
    EXPECT_EQ(closer.texts.size(), 1u);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(fakeViews().calls.empty());
}

TEST_F(ShellMainWindow, FullScreenAndBack)
{
    tab(1, 1, "A");
    const QRect before = window->geometry();
    // The third value is the view's ID; 0x404 turns full screen on and 0x403 ends it.
    window->Update(MV_INTERACTION_DEF::event_notify_param{{0x404, 0, 1}}, nullptr);
    EXPECT_TRUE(window->fullScreenActive());
    EXPECT_FALSE(window->tabBar()->isVisible());
    EXPECT_FALSE(window->statusBarWidget()->isVisible());
    // In full screen the splitter takes the whole window from the top left corner, including the
    // space of the hidden bars.
    EXPECT_EQ(window->splitter()->geometry(), QRect(QPoint(0, 0), window->size()));
    window->Update(MV_INTERACTION_DEF::event_notify_param{{0x403, 0, 1}}, nullptr);
    EXPECT_FALSE(window->fullScreenActive());
    EXPECT_TRUE(window->tabBar()->isVisible());
    EXPECT_TRUE(window->statusBarWidget()->isVisible());
    EXPECT_EQ(window->size(), before.size());
    // A floating view's events are not handled.
    fakeViews().add(2, 1, QStringLiteral("F"), 3, 3);
    // The same event that worked for the tabbed view 1, sent after full screen has ended, so a
    // true here could only come from view 2.
    window->Update(MV_INTERACTION_DEF::event_notify_param{{0x404, 0, 2}}, nullptr);
    EXPECT_FALSE(window->fullScreenActive());
}

TEST_F(ShellMainWindow, AlarmListFollowsTheToggle)
{
    // The list counts as visible only while the window itself is shown, so this relies on the
    // fixture having shown it. The second click must undo the first.
    window->statusBarWidget()->alarmListToggle()->click();
    EXPECT_TRUE(window->alarmList()->isVisible());
    window->statusBarWidget()->alarmListToggle()->click();
    EXPECT_FALSE(window->alarmList()->isVisible());
}

} // namespace
