/*
 * Drives the one shared CMonitorViewManager through short scripts and checks what follows: the
 * call log, the tab bar, the state and mode of a view and the parent of its top widget. Fake
 * factories supply views whose calls land in the same log as the manager's events, so one list
 * shows the order of both. Because the manager outlives a test, the fixture hands it a main
 * window, factories and tab bar at the start and calls Quit at the end. A second fixture adds
 * users and rights to decide which tabs may be shown, and a last test checks the base factory and
 * the null control without a manager.
 */
#include <gtest/gtest.h>

#include "RegistryFixture.h"
#include "ViewFakes.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/views/PopupDialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <sstream>

namespace {

using Calls = std::vector<std::string>;

class ViewManager : public ::testing::Test
{
protected:
    // Type 1 has a factory of its own, types 2, 5 and 8 share one, and 9 makes neither half. Type
    // 4 stays without an entry on purpose: the test of failed creation needs it. The recorder is
    // added once, since it stays attached when a test calls Quit and starts the frame again.
    void SetUp() override
    {
        main.resize(800, 600);
        factories[1] = &live;
        factories[2] = &other;
        factories[5] = &other;
        factories[8] = &other;
        factories[9] = &bare;
        vm()->InitialViewFrame(&main, &factories, &tabBar);
        vm()->AddObserver(&events);
    }
    // Quit runs while the factories and widgets it needs still exist. Floating windows are deleted
    // later, and no event loop runs here, so their deletion is forced before the members they may
    // refer to go.
    void TearDown() override
    {
        vm()->Quit();
        vm()->DeleteObserver(&events);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static CMonitorViewManager* vm() { return CMonitorViewManager::Instance(); }

    // A small script: C<id>/<type> create, T tab mode, F float mode, S show, H hide, M minimise,
    // U full screen, D destroy, P position, R resize, X rename; "-" forgets the calls so far.
    void run(const std::string& script)
    {
        std::istringstream in(script);
        std::string op;
        while (in >> op) {
            if (op == "-") {
                log.take();
                continue;
            }
            const char c = op[0];
            // The number ends at the first non-digit: "C10/1" gives view 10, and the text after
            // the slash gives type 1. A step without digits makes stoul throw. Results of the
            // calls are dropped, so a script cannot tell a refused step; the checks after it must.
            const unsigned int id = static_cast<unsigned int>(std::stoul(op.substr(1)));
            switch (c) {
            case 'C':
                vm()->CreateView(id, static_cast<unsigned int>(std::stoul(op.substr(op.find('/') + 1))), "v" + QString::number(id), 1);
                break;
            case 'T': vm()->SwitchViewMode(id, 2); break;
            case 'F': vm()->SwitchViewMode(id, 3); break;
            case 'S': vm()->ShowView(id); break;
            case 'H': vm()->HideView(id); break;
            case 'M': vm()->MinView(id); break;
            case 'U': vm()->FullScreenView(id); break;
            case 'D': vm()->DestroyView(id); break;
            // The geometry checks rely on these fixed values: P stores 1100x800 at (30, 40), and R
            // then changes just the size to 1050x780.
            case 'P': vm()->SetItemPosition(id, QPoint(30, 40), QSize(1100, 800)); break;
            case 'R': vm()->ReSizeView(id, QSize(1050, 780)); break;
            case 'X': vm()->SetItemText(id, QStringLiteral("renamed")); break;
            }
        }
    }
    // View IDs in the order the bar holds them, which is the order in which the tabs were added,
    // not that of the IDs.
    std::vector<unsigned int> tabs() const
    {
        std::vector<unsigned int> out;
        for (CTabButton* tab : tabBar.tabs())
            out.push_back(tab->m_viewID);
        return out;
    }
    // Null for an absent view and also for one whose factory made no window.
    QWidget* topOf(unsigned int id)
    {
        CViewElement* e = vm()->GetViewContentByID(id);
        return e && e->m_pUIManager ? e->m_pUIManager->GetViewTopWnd() : nullptr;
    }

    QWidget main;
    CFrameTabCtrl tabBar{nullptr};
    // Declared ahead of the factories and the recorder, which bind a reference to it while they
    // are built and go before it does.
    CallLog log;
    FakeFactory live{log};
    FakeFactory other{log};
    FakeFactory bare{log, true};
    std::map<unsigned int, CViewAbstractFactory*> factories;
    EventRecorder events{log};
};

// One script run on a fresh frame, with what it must leave behind. States seen here are 1 after
// creation, 2 hidden, 3 shown, 4 full screen and 5 minimised. Mode is 0 until the first switch,
// then 2 for a tab or 3 for floating. A state of 0 means that view 10 is gone.
struct SequenceCase
{
    const char* name;
    const char* script;
    Calls calls;               // after the last "-"
    std::vector<unsigned int> tabs;
    int state;                 // of view 10
    int mode;
};

// The rows fix some rules that are easy to break. Resume comes only when the view was not on show
// yet, so a second show, or full screen after a show, sends just the event. Hide suspends each
// time, even twice in a row. Minimising is a hide followed by 0x406, and it takes the tab away
// until the next show. Switching modes and renaming are silent. Destroy announces 0x402 first,
// then takes down the window and last the control, and leaves the tab in the bar.
TEST_F(ViewManager, OperationSequences)
{
    const SequenceCase cases[] = {
        {"create", "C10/1", {"CreateOPCtrl:10", "CreateViewUI:10", "Initial:10", "RegisterNotify:10", "ev401:10", "LoadInfo:10"}, {}, 1, 0},
        {"tab then show", "C10/1 - T10 S10", {"Resume:10", "ev403:10"}, {10}, 3, 2},
        {"show twice resumes once", "C10/1 T10 S10 - S10", {"ev403:10"}, {10}, 3, 2},
        {"show after hide resumes", "C10/1 T10 S10 H10 - S10", {"Resume:10", "ev403:10"}, {10}, 3, 2},
        {"hide suspends whatever the state", "C10/1 - H10 H10", {"Suspend:10", "ev405:10", "Suspend:10", "ev405:10"}, {}, 2, 0},
        {"full screen after show", "C10/1 T10 S10 - U10", {"ev404:10"}, {10}, 4, 2},
        {"full screen of a hidden view resumes", "C10/1 T10 - U10", {"Resume:10", "ev404:10"}, {10}, 4, 2},
        {"minimise", "C10/1 T10 S10 - M10", {"Suspend:10", "ev405:10", "ev406:10"}, {}, 5, 2},
        {"show after minimise brings the tab back", "C10/1 T10 S10 M10 - S10", {"Resume:10", "ev403:10"}, {10}, 3, 2},
        {"float removes the tab", "C10/1 T10 - F10", {}, {}, 1, 3},
        {"back to tab", "C10/1 F10 S10 - T10", {}, {10}, 3, 2},
        {"same mode again", "C10/1 T10 - T10", {}, {10}, 1, 2},
        {"position and size", "C10/1 - P10 R10", {"ev408:10", "ev408:10"}, {}, 1, 0},
        {"rename", "C10/1 T10 - X10", {}, {10}, 1, 2},
        {"destroy", "C10/1 T10 S10 - D10", {"ev402:10", "UnRegisterNotify:10", "Quit:10", "DestroyViewUI:10", "DestroyOPCtrl:10"}, {10}, 0, 0},
        {"two views, tabs in order", "C10/1 C20/2 T20 T10 S10 S20 -", {}, {20, 10}, 3, 2},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.script);
        EXPECT_EQ(log.take(), c.calls);
        EXPECT_EQ(tabs(), c.tabs);
        CViewElement* e = vm()->GetViewContentByID(10);
        // A destroyed view has no element to read, so it counts as state 0 and mode 0, as the
        // destroy row expects.
        EXPECT_EQ(e ? e->m_state : 0, c.state);
        EXPECT_EQ(e ? e->m_mode : 0, c.mode);
        // Runs after the comparison, because Quit logs a teardown of its own; the take at the end
        // of the turn throws that away. Quit also drops the main window and the factory table,
        // hence the new start of the frame.
        vm()->Quit();
        vm()->InitialViewFrame(&main, &factories, &tabBar);
        // Destroying a view leaves its tab, so leftovers are removed by hand or they would show up
        // in the next row. The list is fetched anew each time, as the removal changes it.
        while (!tabBar.tabs().isEmpty())
            tabBar.DeleteItem(tabBar.tabs().front()->m_viewID);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        log.take();
    }
}

TEST_F(ViewManager, TabsAndWidgetsFollowTheModes)
{
    // Both views are tabs and 20 is shown last, so it is the current one. A tabbed top widget sits
    // directly under the main window and fills it, here 800x600.
    run("C10/1 C20/1 T10 T20 S10 H10 S20");
    EXPECT_FALSE(topOf(10)->isVisible() && main.isVisible());
    EXPECT_EQ(topOf(20)->parentWidget(), &main);
    EXPECT_EQ(tabBar.currentViewID(), 20u);
    EXPECT_EQ(topOf(20)->geometry(), QRect(QPoint(0, 0), main.size()));

    // Floating: the top widget moves into a window placed at the stored rectangle at the next show.
    run("H20 F20 P20");
    // The cast gives null if the widget still hangs under the main window, and the assertion then
    // stops the test before the pointer is used. The window exists as soon as the mode changes but
    // stays hidden until the show.
    auto* popup = dynamic_cast<PopupDialog*>(topOf(20)->parentWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isVisible());
    run("S20");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->geometry(), QRect(30, 40, 1100, 800));
    // A new size waits for the next show.
    run("R20");
    // Still the old size: the resize was stored and not applied to the open window. The show that
    // follows applies it even though the view is already on show.
    EXPECT_EQ(popup->geometry(), QRect(30, 40, 1100, 800));
    run("S20");
    EXPECT_EQ(popup->geometry(), QRect(30, 40, 1050, 780));
    EXPECT_EQ(tabs(), std::vector<unsigned int>{10});

    // A floating view's new name goes to its window, a tabbed one's to its tab.
    run("X20 X10");
    EXPECT_EQ(tabBar.tabs().front()->text(), QStringLiteral("renamed"));
    EXPECT_EQ(vm()->GetItemText(20), QStringLiteral("renamed"));

    // Back into the tab bar: under the main view window, the floating window deleted later.
    QPointer<QWidget> window(popup);
    // The plain popup pointer must not be used from here on, as its window is due for deletion;
    // the QPointer taken before the switch turns null when that happens.
    run("T20");
    EXPECT_EQ(topOf(20)->parentWidget(), &main);
    EXPECT_EQ(tabs(), (std::vector<unsigned int>{10, 20}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// Two watchers cover what cannot be seen after the call: one looks the view up during the 0x402
// event, the other follows the parent of the top widget. If the widget stayed inside the floating
// window, Qt would delete it as that window's child as well.
TEST_F(ViewManager, DestroyFloatingViewReturnsItsTopWidgetFirst)
{
    run("C10/1 F10 S10");
    QWidget* top = topOf(10);
    QPointer<QWidget> window(top->parentWidget());
    // Seen by an observer of 0x402: the view still exists and still floats.
    struct Probe : CObserver<MV_INTERACTION_DEF::event_notify_param>
    {
        bool existed = false;
        void Update(MV_INTERACTION_DEF::event_notify_param p, CObservable<MV_INTERACTION_DEF::event_notify_param>*) override
        {
            if (p.words[0] == 0x402)
                existed = CMonitorViewManager::Instance()->GetViewContentByID(static_cast<unsigned int>(p.words[2])) != nullptr;
        }
    } probe;
    vm()->AddObserver(&probe);
    QPointer<QWidget> watchedTop(top);
    struct ParentSpy : QObject
    {
        QWidget* main = nullptr;
        bool underMainAtDelete = false;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            // Qt sends this event after the parent has changed, so parentWidget() is the new one.
            // A later move overwrites the flag, which thus tells of the last move before the
            // widget went.
            if (e->type() == QEvent::ParentChange)
                underMainAtDelete = static_cast<QWidget*>(o)->parentWidget() == main;
            return false;
        }
    } spy;
    spy.main = &main;
    top->installEventFilter(&spy);
    vm()->DestroyView(10);
    // The probe is a local object and has to leave the manager's list before it goes out of scope.
    vm()->DeleteObserver(&probe);
    EXPECT_TRUE(probe.existed);
    EXPECT_TRUE(spy.underMainAtDelete);
    // The top widget must be gone at once, while the floating window may wait for the deferred
    // deletion below.
    EXPECT_TRUE(watchedTop.isNull());
    EXPECT_EQ(vm()->GetCount(), 0u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// The script builds the views, then asked is the ID put to IsCanDraged; it need not belong to an
// existing view.
struct DragCase
{
    const char* name;
    const char* script;
    unsigned int asked;
    bool draggable;
};

// What counts is a tabbed view that is shown or hidden; floating, minimised, full screen and never
// shown ones do not. In the fifth row view 10 counts, 20 is full screen and 30 is still in state
// 1, which makes one, so the answer is no. With two counted tabs it is yes, except for a view of
// type 8. An absent ID goes by the count alone: one tab refuses, none allows.
TEST_F(ViewManager, IsCanDragedOverViewSets)
{
    const DragCase cases[] = {
        {"one shown tab, others floating or minimised", "C10/1 C20/1 C30/1 T10 S10 F20 S20 T30 S30 M30", 10, false},
        {"two tabs, one shown one hidden: first", "C10/1 C20/1 T10 T20 S10 H20", 10, true},
        {"two tabs, one shown one hidden: second", "C10/1 C20/1 T10 T20 S10 H20", 20, true},
        {"minimised view no longer counts", "C10/1 C20/1 T10 T20 S10 H20 M20", 10, false},
        {"full screen and unknown views do not count", "C10/1 C20/1 C30/1 T10 T20 T30 S10 U20", 10, false},
        {"function pane never", "C10/8 C20/1 T10 T20 S10 H20", 10, false},
        {"absent ID judged by the count", "C10/1 T10 S10", 99, false},
        {"absent ID with no tab", "", 99, true},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.script);
        EXPECT_EQ(vm()->IsCanDraged(c.asked), c.draggable);
        vm()->Quit();
        vm()->InitialViewFrame(&main, &factories, &tabBar);
        while (!tabBar.tabs().isEmpty())
            tabBar.DeleteItem(tabBar.tabs().front()->m_viewID);
    }
}

TEST_F(ViewManager, IterationIsInAscendingIDOrder)
{
    EXPECT_EQ(vm()->GetHeadPosition(), nullptr);
    run("C30/1 C10/2 C20/5");
    std::vector<unsigned int> seen;
    // GetNext returns the view at the position and moves the caller's variable on, leaving null
    // after the last one. Views made as 30, 10, 20 come out as 10, 20, 30, and an empty manager
    // gives null from the start.
    void* pos = vm()->GetHeadPosition();
    while (pos)
        seen.push_back(vm()->GetNext(pos)->m_viewID);
    EXPECT_EQ(seen, (std::vector<unsigned int>{10, 20, 30}));
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(vm()->GetCount(), 3u);
    EXPECT_EQ(vm()->GetViewContentByType(1)->m_viewID, 30u);
    EXPECT_EQ(vm()->GetViewContentByType(4), nullptr);
}

// The manager must not keep one shared cursor: the full inner walk at every outer step would
// otherwise move or end the outer one.
TEST_F(ViewManager, AWalkInsideAWalkKeepsTheOuterPosition)
{
    run("C30/1 C10/2 C20/5");
    auto walk = [this] {
        std::vector<unsigned int> ids;
        for (void* pos = vm()->GetHeadPosition(); pos;)
            ids.push_back(vm()->GetNext(pos)->m_viewID);
        return ids;
    };
    std::vector<unsigned int> outer;
    for (void* pos = vm()->GetHeadPosition(); pos;) {
        outer.push_back(vm()->GetNext(pos)->m_viewID);
        EXPECT_EQ(walk(), (std::vector<unsigned int>{10, 20, 30}));
    }
    EXPECT_EQ(outer, (std::vector<unsigned int>{10, 20, 30}));
    // The view that a walk was to give next goes: the walk goes on with the one after it.
    void* pos = vm()->GetHeadPosition();
    // After this call the position stands for view 20, the one about to be destroyed. DestroyView
    // is not told of the caller's variable, yet the variable must still lead to 30 afterwards.
    EXPECT_EQ(vm()->GetNext(pos)->m_viewID, 10u);
    run("D20");
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(vm()->GetNext(pos)->m_viewID, 30u);
    EXPECT_EQ(pos, nullptr);
}

// Neither a floating view on show nor a tab that was never shown qualifies, and on failure the
// output keeps its value, here 77. Full screen counts as on show. With 30 in full screen and 20
// shown, 20 wins though 30 came first; once 20 is hidden, 30 is the answer.
TEST_F(ViewManager, TabShowViewIDIsTheFirstTabbedViewOnShow)
{
    unsigned int out = 77;
    run("C10/1 C20/1 C30/1 F10 S10 T20 T30");
    EXPECT_FALSE(vm()->GetTabShowViewID(out));
    EXPECT_EQ(out, 77u);
    run("U30 S20");
    EXPECT_TRUE(vm()->GetTabShowViewID(out));
    EXPECT_EQ(out, 20u);
    run("H20");
    EXPECT_TRUE(vm()->GetTabShowViewID(out));
    EXPECT_EQ(out, 30u);
}

TEST_F(ViewManager, AbsentIDsFailWithoutEffect)
{
    run("C10/1 T10 -");
    const unsigned int absent = 99;
    unsigned int out = 5;
    EXPECT_FALSE(vm()->ShowView(absent));
    EXPECT_FALSE(vm()->HideView(absent));
    EXPECT_FALSE(vm()->MinView(absent));
    EXPECT_FALSE(vm()->FullScreenView(absent));
    EXPECT_FALSE(vm()->SwitchViewMode(absent, 3));
    EXPECT_FALSE(vm()->SetItemPosition(absent, QPoint(1, 1), QSize(2, 2)));
    EXPECT_FALSE(vm()->ReSizeView(absent, QSize(2, 2)));
    EXPECT_FALSE(vm()->SetItemText(absent, QStringLiteral("x")));
    EXPECT_FALSE(vm()->SetItemData(absent, 4));
    EXPECT_EQ(vm()->GetItemData(absent), 0u);
    EXPECT_TRUE(vm()->GetItemText(absent).isEmpty());
    EXPECT_EQ(vm()->GetViewContentByID(absent), nullptr);
    // Destroying returns nothing, so the check is simply that an unknown ID and a null element are
    // put up with.
    vm()->DestroyView(absent);
    vm()->DestroyView(static_cast<CViewElement*>(nullptr));
    EXPECT_FALSE(vm()->GetTabShowViewID(out));
    EXPECT_EQ(out, 5u);
    // ID 0 is refused by hide and minimise even when a view has it.
    run("C0/1 T0 S0 -");
    // Showing and switching do accept ID 0, so the view is on show before these calls. Both must
    // refuse before touching anything: the view stays shown, its tab stays and the log, emptied by
    // the script, gets no entry.
    EXPECT_FALSE(vm()->HideView(0));
    EXPECT_FALSE(vm()->MinView(0));
    EXPECT_TRUE(vm()->GetViewContentByID(0)->IsShowView());
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(tabs(), (std::vector<unsigned int>{10, 0}));

    EXPECT_TRUE(vm()->SetItemData(10, 42));
    EXPECT_EQ(vm()->GetItemData(10), 42u);
}

// Both refusals must come before a factory is asked, which the empty log proves. In the second
// case a factory for type 2 exists, so the taken ID alone is the reason, and the first view keeps
// its name.
TEST_F(ViewManager, CreateFailsWithoutFactoryOrWithATakenID)
{
    EXPECT_FALSE(vm()->CreateView(10, 4, QStringLiteral("no factory"), 1));
    EXPECT_TRUE(log.take().empty());
    EXPECT_TRUE(vm()->CreateView(10, 1, QStringLiteral("first"), 1));
    log.take();
    EXPECT_FALSE(vm()->CreateView(10, 2, QStringLiteral("second"), 1));
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(vm()->GetItemText(10), QStringLiteral("first"));
    EXPECT_EQ(vm()->GetCount(), 1u);
}

TEST_F(ViewManager, ViewsWithoutHalves)
{
    // The stub factories make neither half: the view exists, shows and hides as false.
    EXPECT_TRUE(vm()->CreateView(10, 9, QStringLiteral("bare"), 1));
    // With no halves there is nothing to initialise, register or load, but the view is still
    // announced with 0x401.
    EXPECT_EQ(log.take(), (Calls{"CreateOPCtrl:10", "CreateViewUI:10", "ev401:10"}));
    EXPECT_TRUE(vm()->SwitchViewMode(10, 2));
    // False here reports the missing halves, not a missing view: the events for show and hide are
    // sent all the same, as the log below shows. Full screen, minimise, rename and both mode
    // switches return true.
    EXPECT_FALSE(vm()->ShowView(10));
    EXPECT_FALSE(vm()->HideView(10));
    EXPECT_TRUE(vm()->FullScreenView(10));
    EXPECT_TRUE(vm()->SwitchViewMode(10, 3));
    EXPECT_TRUE(vm()->SetItemText(10, QStringLiteral("x")));
    EXPECT_TRUE(vm()->MinView(10));
    vm()->DestroyView(10);
    EXPECT_EQ(log.take(), (Calls{"ev403:10", "ev405:10", "ev404:10", "ev405:10", "ev406:10", "ev402:10",
                                 "DestroyViewUI:10", "DestroyOPCtrl:0"}));
}

// Both recorders write to one log, so its order is the order of notification. The one from SetUp
// comes first, and the local one must be taken off before it goes out of scope.
TEST_F(ViewManager, ObserversInTheOrderAdded)
{
    CallLog second;
    EventRecorder late(log, "late");
    vm()->AddObserver(&late);
    run("C10/1 -");
    vm()->ShowView(10);
    vm()->DeleteObserver(&late);
    EXPECT_EQ(log.take(), (Calls{"Resume:10", "ev403:10", "late403:10"}));
}

// View 20 is made first, yet 10 is handled first: the order is that of the IDs, and one view is
// finished before the next begins. Unlike DestroyView, Quit saves each view and sends no 0x402.
// TearDown calls Quit again, so a second call with nothing left must work too.
TEST_F(ViewManager, QuitSavesThenTearsDownEachViewInOrder)
{
    run("C20/1 C10/2 F20 S20 -");
    QPointer<QWidget> window(topOf(20)->parentWidget());
    vm()->Quit();
    EXPECT_EQ(log.take(), (Calls{"SaveInfo:10", "UnRegisterNotify:10", "Quit:10", "DestroyViewUI:10", "DestroyOPCtrl:10",
                                 "SaveInfo:20", "UnRegisterNotify:20", "Quit:20", "DestroyViewUI:20", "DestroyOPCtrl:20"}));
    EXPECT_EQ(vm()->GetCount(), 0u);
    EXPECT_EQ(vm()->GetMainViewWnd(), nullptr);
    // Without the factory table no view can be made.
    EXPECT_FALSE(vm()->CreateView(30, 1, QStringLiteral("after"), 1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// The last tab in the bar is chosen even though it was never shown. View 10 is not suspended by
// this call, as the log holds entries for 20 alone.
TEST_F(ViewManager, ShowLastTabItemViewShowsTheLastTab)
{
    run("C10/1 C20/1 T10 T20 S10 -");
    EXPECT_EQ(vm()->ShowLastTabItemView(), 20u);
    EXPECT_EQ(log.take(), (Calls{"Resume:20", "ev403:20"}));
    EXPECT_EQ(tabBar.currentViewID(), 20u);
}

// Views of type 5 need the log right, which the fixture's operator lacks; type 8 is the pane.
class ViewRights : public RegistryFixture
{
protected:
    // The entries are written after the base set-up, so types 5 and 8 end with these factories
    // whatever it put there.
    void SetUp() override
    {
        RegistryFixture::SetUp();
        logs.right = MASK_LOG;
        factories[5] = &logs;
        factories[8] = &factory;
    }
    // A tabbed view in the state given (2 hidden, 3 shown, 5 minimised).
    void make(unsigned int id, unsigned int type, int state)
    {
        vm()->CreateView(id, type, QString::number(id), 1);
        vm()->SwitchViewMode(id, 2);
        if (state == 3)
            vm()->ShowView(id);
        else if (state == 5)
            vm()->MinView(id);
        else
            vm()->HideView(id);
    }
    // The view must exist, as the result of the lookup is used unchecked.
    static bool shown(unsigned int id) { return vm()->GetViewContentByID(id)->IsShowView(); }
    // Null when the view has no tab, for instance after it was minimised.
    CTabButton* tabOf(unsigned int id)
    {
        for (CTabButton* tab : tabBar.tabs())
            if (tab->m_viewID == id)
                return tab;
        return nullptr;
    }
    FakeFactory logs{log};
};

// The shown tab closes; the log tab is the last one. Who falls back to what.
TEST_F(ViewRights, TheLastTabShownByItselfIsOneTheUserMayOpen)
{
    struct Case
    {
        unsigned int user;
        bool mayOpenLog;
        unsigned int shownNext;
    };
    // The bar holds 100, 10, 11 and 20 in that order, and 11 is then closed. A user with the log
    // right gets the last tab, 20. For the others 20 is passed over, and 10 is the next from the
    // end.
    const Case cases[] = {
        {USER_SUPER, true, 20},
        {USER_ADMIN, true, 20},
        {USER_OPERATOR, false, 10},
        {USER_UNKNOWN, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        login(c.user);
        make(100, 8, 2);
        make(10, 1, 2);
        make(11, 1, 3);
        make(20, 5, 2);
        EXPECT_EQ(vm()->MayOpenView(20), c.mayOpenLog);
        EXPECT_TRUE(vm()->MayOpenView(10));
        EXPECT_TRUE(vm()->MayOpenView(100));
        // An absent view may not be opened, whoever the user is.
        EXPECT_FALSE(vm()->MayOpenView(99));
        // Floating would show it too.
        EXPECT_EQ(vm()->IsCanDraged(20), c.mayOpenLog);
        EXPECT_TRUE(vm()->IsCanDraged(10));

        // Minimising removes the tab of 11, so it cannot be picked as the next one from the end.
        vm()->MinView(11);
        EXPECT_EQ(vm()->ShowLastTabItemView(), c.shownNext);
        EXPECT_TRUE(shown(c.shownNext));
        EXPECT_EQ(shown(20), c.mayOpenLog);
        EXPECT_EQ(tabBar.currentViewID(), c.shownNext);
        // The next user gets views with the same IDs, and creation refuses an ID that is taken.
        for (unsigned int id : {100u, 10u, 11u, 20u})
            vm()->DestroyView(id);
    }
}

TEST_F(ViewRights, OnlyRefusedTabsLeftFallBackToTheFunctionPane)
{
    login(USER_OPERATOR);
    // Minimised, so the pane has no tab when the search starts; falling back to it must also bring
    // the tab back.
    make(100, 8, 5);  // the pane's tab was closed
    make(20, 5, 2);
    make(21, 5, 2);
    make(10, 1, 3);
    // Closes the last tab the operator may open, which leaves 20 and 21, both in need of the log
    // right.
    vm()->MinView(10);
    EXPECT_EQ(vm()->ShowLastTabItemView(), 100u);
    EXPECT_TRUE(shown(100));
    EXPECT_FALSE(shown(20));
    EXPECT_FALSE(shown(21));
    ASSERT_NE(tabOf(100), nullptr);
    EXPECT_EQ(tabBar.currentViewID(), 100u);

    // Without a pane nothing is shown.
    vm()->DestroyView(100);
    // Zero stands for nothing shown; the refused tabs must stay hidden rather than serve as a last
    // resort.
    EXPECT_EQ(vm()->ShowLastTabItemView(), 0u);
    EXPECT_FALSE(shown(20));
    EXPECT_FALSE(shown(21));
}

// A press on a tab, or its entry in the list menu: a refused tab keeps the selection where it
// was, and the receiver still hears of the choice (it says why).
TEST_F(ViewRights, ARefusedTabKeepsThePreviousSelection)
{
    make(10, 1, 3);
    make(20, 5, 2);
    make(30, 1, 2);
    vm()->HideView(10);
    vm()->ShowView(30);
    vm()->HideView(30);
    vm()->ShowView(10);
    // The checks below start from view 10 as the current tab, so the test stops here if the shows
    // and hides above end elsewhere.
    ASSERT_EQ(tabBar.currentViewID(), 10u);
    QSignalSpy changed(&tabBar, &CFrameTabCtrl::sgTabChanged);
    // The list menu has its entries in tab order, so the index of the tab finds the action.
    const auto choose = [&](bool byMenu, unsigned int id) {
        if (byMenu)
            tabBar.listMenu()->actions().at(tabBar.tabs().indexOf(tabOf(id)))->trigger();
        else
            QTest::mousePress(tabOf(id), Qt::LeftButton, Qt::NoModifier, QPoint(70, 30));
    };
    for (const bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu ? "list menu" : "press");
        login(USER_OPERATOR);
        changed.clear();
        choose(byMenu, 20);
        EXPECT_EQ(tabBar.currentViewID(), 10u);
        EXPECT_TRUE(tabOf(10)->IsSelected());
        EXPECT_FALSE(tabOf(20)->IsSelected());
        ASSERT_EQ(changed.size(), 1);
        // The signal carries the current view and the chosen one. The refused choice sends 10 and
        // 20, exactly what the administrator's accepted choice sends further down, so a receiver
        // cannot tell the two apart by the signal and has to check the right itself.
        EXPECT_EQ(changed[0], (QList<QVariant>{10u, 20u}));
        // A tab he may open is selected.
        choose(byMenu, 30);
        EXPECT_EQ(tabBar.currentViewID(), 30u);
        tabBar.SelectItem(10);

        login(USER_ADMIN);
        // Drops what selecting 30 and going back to 10 may have sent, so the count of one belongs
        // to the next choice.
        changed.clear();
        choose(byMenu, 20);
        EXPECT_EQ(tabBar.currentViewID(), 20u);
        EXPECT_TRUE(tabOf(20)->IsSelected());
        ASSERT_EQ(changed.size(), 1);
        EXPECT_EQ(changed[0], (QList<QVariant>{10u, 20u}));
        tabBar.SelectItem(10);
        QTest::mouseRelease(&tabBar, Qt::LeftButton);
    }
}

// The base factory makes nothing but does know how to destroy, so the window is built by hand and
// then given to it. It must delete the window and its top widget at once, with no deferred
// deletion to wait for, and set the caller's pointer to null, which lets a second call pass. The
// null control keeps its ID and answers false to each request.
TEST(ViewInterfaces, BaseFactoryAndNullControl)
{
    struct Plain : CViewAbstractFactory
    {
    } factory;
    CViewUIManagerBase* wnd = nullptr;
    QWidget parent;
    EXPECT_FALSE(factory.CreateViewUI(1, wnd, &parent));
    EXPECT_EQ(wnd, nullptr);
    EXPECT_EQ(factory.CreateOPCtrl(1), nullptr);

    auto* made = new CViewUIManagerBase(5);
    QPointer<CViewTopWidget> top(new CViewTopWidget(&parent, 5));
    made->SetViewTopWnd(top);
    made->AddElementToViewWnd(0x1001, top);
    QPointer<QObject> watched(made);
    wnd = made;
    factory.DestroyViewUI(5, wnd);
    EXPECT_EQ(wnd, nullptr);
    EXPECT_TRUE(top.isNull());
    EXPECT_TRUE(watched.isNull());
    factory.DestroyViewUI(5, wnd); // nothing left to delete

    CNULLOPCtrl ctrl(7);
    EXPECT_EQ(ctrl.GetViewID(), 7u);
    EXPECT_FALSE(ctrl.Initial(nullptr));
    EXPECT_FALSE(ctrl.LoadInfo());
    EXPECT_FALSE(ctrl.SaveInfo());
    EXPECT_FALSE(ctrl.Resume());
    EXPECT_FALSE(ctrl.Suspend());
    EXPECT_FALSE(ctrl.Activate(1));
}

} // namespace
