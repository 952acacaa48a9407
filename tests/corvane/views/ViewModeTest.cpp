/*
 * Drives a single view window through a table of start mode, operation and expected outcome, then
 * checks the element list and the page handling of the top widget separately. Each row builds its
 * own window and top widget, brings them to the start mode with reach(), applies one operation and
 * compares return value, mode, parent and visibility. The rows share the fixture's main widget, so
 * a row deletes its widgets before the next one begins. Floating windows that a mode change gives
 * up die by deferred deletion, and for that reason the posted events are flushed by hand.
 */
#include <gtest/gtest.h>

#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/PopupDialog.h"
#include "corvane/views/ViewUIManagerBase.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <map>
#include <string>

namespace {

using Base = CViewUIManagerBase;

// The operation is applied once to the start mode, and the remaining fields must hold afterwards.
// {"TS", 'H', 'T', "TH", 'M', '0', '-'} reads: hiding a shown tab returns true, ends in TH, and
// leaves the top widget under the main window but not visible. Only H and S rows carry 'T' or 'F',
// because the other three operations return nothing.
struct ModeCase
{
    const char* start; // TU FU TH TS FH FS TF FF
    char op;           // H hide, S show, U full screen, T tab, F float
    char result;       // 'T' true, 'F' false, '-' no result
    const char* mode;  // the mode afterwards
    char parent;       // 'M' main view window, 'P' the floating window (a new one after a tab mode), '2' a second one
    char topVisible;   // '1', '0', '?' not checked
    char popupVisible; // '1', '0', '-' no floating window to check
};

// Every (mode, operation) pair of the state table.
const ModeCase kCases[] = {
    {"TU", 'H', 'T', "TU", 'M', '?', '-'}, {"TU", 'S', 'T', "TU", 'M', '?', '-'}, {"TU", 'U', '-', "TU", 'M', '?', '-'},
    {"TU", 'T', '-', "TH", 'M', '?', '-'}, {"TU", 'F', '-', "FH", 'P', '1', '0'},
    {"FU", 'H', 'T', "FU", 'P', '?', '0'}, {"FU", 'S', 'T', "FU", 'P', '?', '0'}, {"FU", 'U', '-', "FU", 'P', '?', '0'},
    {"FU", 'T', '-', "TH", 'P', '?', '0'}, {"FU", 'F', '-', "FH", '2', '1', '0'},
    {"TH", 'H', 'F', "TH", 'M', '?', '-'}, {"TH", 'S', 'T', "TS", 'M', '1', '-'}, {"TH", 'U', '-', "TH", 'M', '?', '-'},
    {"TH", 'T', '-', "TH", 'M', '?', '-'}, {"TH", 'F', '-', "FH", 'P', '1', '0'},
    {"TS", 'H', 'T', "TH", 'M', '0', '-'}, {"TS", 'S', 'T', "TS", 'M', '1', '-'}, {"TS", 'U', '-', "TS", 'M', '1', '-'},
    {"TS", 'T', '-', "TS", 'M', '1', '-'}, {"TS", 'F', '-', "FS", 'P', '1', '0'},
    {"FH", 'H', 'T', "FH", 'P', '?', '0'}, {"FH", 'S', 'T', "FS", 'P', '1', '1'}, {"FH", 'U', '-', "FH", 'P', '?', '0'},
    {"FH", 'T', '-', "TH", 'M', '0', '-'}, {"FH", 'F', '-', "FH", 'P', '?', '0'},
    {"FS", 'H', 'T', "FH", 'P', '?', '0'}, {"FS", 'S', 'T', "FS", 'P', '1', '1'}, {"FS", 'U', '-', "FS", 'P', '1', '1'},
    {"FS", 'T', '-', "TS", 'M', '0', '-'}, {"FS", 'F', '-', "FS", 'P', '1', '1'},
    {"TF", 'H', 'F', "TF", 'M', '1', '-'}, {"TF", 'S', 'F', "TF", 'M', '1', '-'}, {"TF", 'U', '-', "TF", 'M', '1', '-'},
    {"TF", 'T', '-', "TF", 'M', '1', '-'}, {"TF", 'F', '-', "TF", 'M', '1', '-'},
    {"FF", 'H', 'F', "FF", 'P', '1', '1'}, {"FF", 'S', 'F', "FF", 'P', '1', '1'}, {"FF", 'U', '-', "FF", 'P', '1', '1'},
    {"FF", 'T', '-', "FF", 'P', '1', '1'}, {"FF", 'F', '-', "FF", 'P', '1', '1'},
};

// The view manager is handed the addresses of both members, so they must stay alive until Quit().
// TearDown() runs before the members are destroyed, which keeps that order.
class ViewModes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main.setGeometry(0, 0, 640, 480);
        main.show();
        // The factory map is empty and there is no tab bar: the tests here build their windows
        // directly and create no view through the manager.
        CMonitorViewManager::Instance()->InitialViewFrame(&main, &factories, nullptr);
    }
    void TearDown() override
    {
        CMonitorViewManager::Instance()->Quit();
        // No event loop runs between tests, so widgets waiting for deferred deletion would
        // otherwise live on into the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static std::string nameOf(Base& w, Base::CViewModeBase* m)
    {
        // Modes are told apart by address and are asked from the window at hand, so the map is
        // rebuilt on each call. A pointer that is none of the eight gives "?", which no table row
        // expects.
        const std::map<Base::CViewModeBase*, std::string> names = {
            {w.modeTabUnknow(), "TU"}, {w.modeFloatUnknow(), "FU"}, {w.modeTabHide(), "TH"},
            {w.modeTabShow(), "TS"},   {w.modeFloatHide(), "FH"},   {w.modeFloatShow(), "FS"},
            {w.modeTabFullScreen(), "TF"}, {w.modeFloatFullScreen(), "FF"}};
        auto it = names.find(m);
        return it == names.end() ? "?" : it->second;
    }
    // Brings a fresh view window into the start mode the way the view manager would.
    static void reach(Base& w, const std::string& start)
    {
        const QPoint p0(10, 10);
        const QSize s0(200, 150);
        // A new window is already in TU, so that start passes both branches untouched. TS and TF
        // go through TabMode() and then ShowView().
        if (start[0] == 'T' && start != "TU") {
            w.TabMode();
            if (start != "TH")
                w.ShowView(p0, s0);
        } else if (start[0] == 'F') {
            w.FloatMode();
            if (start == "FS" || start == "FF")
                w.ShowView(p0, s0);
        }
        // The three modes below are set directly, on a window whose widget was already placed by
        // the calls above. FU therefore starts with a floating window as parent, as its rows
        // expect.
        if (start == "FU")
            w.setCurrViewMode(w.modeFloatUnknow());
        if (start == "TF")
            w.setCurrViewMode(w.modeTabFullScreen());
        if (start == "FF")
            w.setCurrViewMode(w.modeFloatFullScreen());
    }

    QWidget main;
    std::map<unsigned int, CViewAbstractFactory*> factories;
};

TEST_F(ViewModes, StateTable)
{
    // Different from the position and size used in reach(), so the geometry check cannot pass on
    // values left by the earlier ShowView().
    const QPoint pos(30, 40);
    const QSize size(1100, 800); // above the floating window's least size
    for (const ModeCase& c : kCases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.op);
        Base wnd(1);
        auto* top = new CViewTopWidget(&main, 1);
        QPointer<CViewTopWidget> guard(top);
        wnd.SetViewTopWnd(top);
        reach(wnd, c.start);
        // A wrong start mode would make the checks after it meaningless, so this one ends the
        // test.
        ASSERT_EQ(nameOf(wnd, wnd.getCurrViewMode()), c.start);
        // A guarded pointer, because the operation may give this window up. It is compared with
        // the new parent and later shows whether the window was really deleted.
        QPointer<QWidget> before(top->parentWidget());

        // Stays '-' for the operations without a return value, which matches their rows.
        char result = '-';
        switch (c.op) {
        case 'H': result = wnd.HideView() ? 'T' : 'F'; break;
        case 'S': result = wnd.ShowView(pos, size) ? 'T' : 'F'; break;
        case 'U': wnd.FullScreenShow(); break;
        case 'T': wnd.TabMode(); break;
        case 'F': wnd.FloatMode(); break;
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(nameOf(wnd, wnd.getCurrViewMode()), c.mode);

        QWidget* parent = top->parentWidget();
        if (c.parent == 'M') {
            EXPECT_EQ(parent, &main);
        } else {
            EXPECT_NE(dynamic_cast<PopupDialog*>(parent), nullptr);
            // Leaving a tab mode must put the widget into a floating window, while FH and FS keep
            // the one they have. FU with F is the '2' case: it gets a second window although it
            // already had one.
            if (c.parent == '2' || before == &main) {
                EXPECT_NE(parent, before.data());
            } else {
                EXPECT_EQ(parent, before.data());
            }
        }
        if (c.topVisible != '?') {
            // isVisibleTo() asks whether the widget would show if its parent did. That is how TS
            // with F can expect a visible top widget inside a floating window that is itself still
            // hidden.
            EXPECT_EQ(top->isVisibleTo(parent), c.topVisible == '1');
        }
        if (c.topVisible == '1' && c.parent == 'M') {
            EXPECT_EQ(top->geometry(), QRect(QPoint(0, 0), main.size()));
        }
        if (c.popupVisible != '-') {
            EXPECT_EQ(parent->isVisible(), c.popupVisible == '1');
            // Only ShowView() passes a position and size, so a row that merely stays in FS is not
            // measured against them.
            if (c.op == 'S' && std::string(c.mode) == "FS") {
                EXPECT_EQ(parent->geometry(), QRect(pos, size));
            }
        }
        // A floating window given up is deleted by the event loop.
        const bool gaveUp = before && before != &main && parent == &main;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (gaveUp) {
            EXPECT_TRUE(before.isNull());
        }

        // The top widget goes first, since deleting its parent would delete it too and the second
        // delete would hit freed memory. After FU with F two floating windows are left, the
        // current parent and the earlier one, and both are removed here.
        QWidget* window = top->parentWidget();
        delete top;
        if (window != &main) {
            delete window;
            if (before && before != window && before != &main)
                delete before.data();
        }
    }
}

// An element ID can be taken once: the second add is refused and the first widget stays filed. A
// page follows the size of the top widget from AddPage() until RemovePage(), while a plain child
// is left alone.
TEST_F(ViewModes, ElementsAndTopWidget)
{
    Base wnd(3);
    QWidget first;
    QWidget second;
    EXPECT_TRUE(wnd.AddElementToViewWnd(0x1002, &first));
    EXPECT_FALSE(wnd.AddElementToViewWnd(0x1002, &second));
    EXPECT_EQ(wnd.GetViewWndElement(0x1002), &first);
    EXPECT_EQ(wnd.GetViewWndElement(0x1003), nullptr);
    EXPECT_FALSE(wnd.RegisterNotify());

    CViewTopWidget top(nullptr, 3);
    EXPECT_TRUE(top.autoFillBackground());
    EXPECT_TRUE(top.styleSheet().contains(QStringLiteral("background-color: black")));
    auto* a = new QWidget(&top);
    auto* b = new QWidget(&top);
    auto* loose = new QWidget(&top);
    top.AddPage(a);
    top.AddPage(b);
    top.resize(500, 300);
    top.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(a->geometry(), QRect(0, 0, 500, 300));
    EXPECT_EQ(b->geometry(), QRect(0, 0, 500, 300));
    top.RemovePage(b);
    top.resize(400, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(a->geometry(), QRect(0, 0, 400, 200));
    // The removed page still exists and keeps the 500 x 300 it had when it was taken out.
    EXPECT_EQ(b->geometry(), QRect(0, 0, 500, 300));
    EXPECT_NE(loose->geometry().size(), QSize(400, 200));
}

} // namespace
