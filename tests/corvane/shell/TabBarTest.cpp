/*
 * Checks a tab bar that shows only the tabs its width has room for and moves that window of tabs
 * to keep the selected one in view. The layout cases compare exact positions, the selection cases
 * follow the current view ID through return values and signals, and the drag cases send mouse
 * events and watch for a detach signal. The drag fixture fills a fake view manager shared by the
 * process, so it resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "FakeViewManager.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QSignalSpy>

#include <memory>
#include <vector>

namespace {

// One layout case. In seventhSelected, firstShown is 2 and shownX has five entries, so tabs 2 to 6
// must stand at 100 to 672 while 0 and 1 are hidden. Neighbours are 143 px apart and the add
// button takes the next place: 672 + 143 = 815.
struct Layout
{
    const char* name;
    int width;
    int tabs;
    int selected; // index of the selected tab, after all are inserted
    std::vector<int> shownX; // x of tabs from the first shown one; hidden before it
    int firstShown;
    bool listShown;
    int addX;
};

class ShellTabBarLayout : public ::testing::TestWithParam<Layout>
{
};

const int kH = 55;

TEST_P(ShellTabBarLayout, PlacesTabsListAndAddButton)
{
    const Layout& c = GetParam();
    CFrameTabCtrl bar;
    bar.resize(c.width, kH);
    for (int i = 0; i < c.tabs; ++i)
        bar.InsertItem(100 + i, QStringLiteral("T%1").arg(i), QIcon());
    if (c.selected >= 0)
        bar.SelectItem(100 + c.selected);
    bar.show();
    for (int i = 0; i < c.tabs; ++i) {
        CTabButton* tab = bar.tabs()[i];
        // k is the tab's place among the shown ones. With firstShown 2, tab 1 gives -1 and must be
        // hidden, while tab 6 gives 4 and x = 672.
        const int k = i - c.firstShown;
        if (k < 0 || k >= static_cast<int>(c.shownX.size())) {
            EXPECT_FALSE(tab->isVisible()) << c.name << " tab " << i;
            continue;
        }
        EXPECT_TRUE(tab->isVisible()) << c.name << " tab " << i;
        EXPECT_EQ(tab->pos(), QPoint(c.shownX[k], kH - 46)) << c.name << " tab " << i;
    }
    EXPECT_EQ(bar.listButton()->isVisible(), c.listShown) << c.name;
    EXPECT_EQ(bar.addButton()->geometry(), QRect(c.addX, kH - 37, 43, 37)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    ShellTabBar, ShellTabBarLayout,
    ::testing::Values(Layout{"seventhSelected", 1000, 7, 6, {100, 243, 386, 529, 672}, 2, true, 815},
                      Layout{"firstSelected", 1000, 7, 0, {100, 243, 386, 529, 672}, 0, true, 815},
                      Layout{"fewTabs", 1000, 3, 1, {100, 243, 386}, 0, false, 529},
                      Layout{"empty", 1000, 0, -1, {}, 0, false, 100},
                      Layout{"narrow", 800, 4, 3, {100, 243, 386}, 1, true, 529}),
    [](const auto& info) { return std::string(info.param.name); });

// The last inserted tab is the current one, so with room for five the window begins at tab 2 and
// tab 0 starts out hidden. Selecting tab 0 must bring back tabs 0 to 4.
TEST(ShellTabBar, ScrollsBackWhenTheFirstTabIsSelected)
{
    CFrameTabCtrl bar;
    bar.resize(1000, kH);
    for (int i = 0; i < 7; ++i)
        bar.InsertItem(100 + i, QStringLiteral("T%1").arg(i), QIcon());
    bar.show();
    EXPECT_FALSE(bar.tabs()[0]->isVisible());
    bar.SelectItem(100);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(bar.tabs()[i]->isVisible(), i < 5) << i;
}

// With seven tabs the window covers 2 to 6. Once two are gone from the right it has to move back
// to 0, or tabs 0 and 1 would stay hidden beside empty room.
TEST(ShellTabBar, ClosingFromTheRightSlidesTheWindowLeft)
{
    CFrameTabCtrl bar;
    bar.resize(1000, kH);
    for (int i = 0; i < 7; ++i)
        bar.InsertItem(100 + i, QStringLiteral("T%1").arg(i), QIcon());
    bar.show();
    bar.DeleteItem(106);
    bar.DeleteItem(105);
    // Five tabs left, all fit again.
    for (CTabButton* tab : bar.tabs())
        EXPECT_TRUE(tab->isVisible());
    EXPECT_FALSE(bar.listButton()->isVisible());
}

TEST(ShellTabBar, SelectionAndQueries)
{
    CFrameTabCtrl bar;
    bar.resize(1000, kH);
    EXPECT_EQ(bar.SelectLastItem(), 0u);
    bar.InsertItem(7, QStringLiteral("a"), QIcon());
    bar.InsertItem(9, QStringLiteral("b"), QIcon());
    EXPECT_EQ(bar.currentViewID(), 9u);
    // SelectItem returns the ID that was current before the call, here 9, while SelectLastItem at
    // the end of this test returns the ID it has just selected.
    EXPECT_EQ(bar.SelectItem(7), 9u);
    EXPECT_EQ(bar.SelectItem(7), 7u);  // already selected: its own ID
    EXPECT_EQ(bar.SelectItem(42), 7u); // no such tab: nothing changes
    EXPECT_TRUE(bar.tabs()[0]->IsSelected());
    EXPECT_FALSE(bar.tabs()[1]->IsSelected());
    EXPECT_TRUE(bar.FindItem(9));
    EXPECT_FALSE(bar.FindItem(42));
    bar.SetTabWindowText(9, QStringLiteral("renamed"));
    EXPECT_EQ(bar.tabs()[1]->text(), QStringLiteral("renamed"));
    ASSERT_EQ(bar.actions_().size(), 2);
    EXPECT_EQ(bar.actions_()[1]->text(), QStringLiteral("renamed"));
    EXPECT_EQ(bar.SelectLastItem(), 9u);
}

TEST(ShellTabBar, PressAndMenuEmitTabChanged)
{
    CFrameTabCtrl bar;
    bar.resize(1000, kH);
    bar.InsertItem(7, QStringLiteral("a"), QIcon());
    bar.InsertItem(9, QStringLiteral("b"), QIcon());
    QSignalSpy changed(&bar, &CFrameTabCtrl::sgTabChanged);
    // The tab's signal is emitted by hand in place of a press. sgTabChanged carries the old ID
    // first and the new one second: 9, 7 here, then 7, 9 from the menu action.
    Q_EMIT bar.tabs()[0]->sgSelectSignal(7);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toUInt(), 9u);
    EXPECT_EQ(changed[0][1].toUInt(), 7u);
    bar.actions_()[1]->trigger();
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[1][0].toUInt(), 7u);
    EXPECT_EQ(changed[1][1].toUInt(), 9u);
}

TEST(ShellTabBar, CloseSignalLeavesTheCurrentViewAlone)
{
    CFrameTabCtrl bar;
    bar.resize(1000, kH);
    bar.InsertItem(5000, QStringLiteral("a"), QIcon());
    bar.InsertItem(6000, QStringLiteral("b"), QIcon());
    QSignalSpy closed(&bar, &CFrameTabCtrl::sgCloseTab);
    // The click only asks for the close: the tab stays current until the receiver of sgCloseTab
    // calls DeleteItem.
    bar.tabs()[1]->closeButton()->click();
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed[0][0].toUInt(), 6000u);
    EXPECT_EQ(bar.currentViewID(), 6000u);
    // The receiver removes the tab: the index follows the view, not a count.
    bar.DeleteItem(6000);
    // No neighbour is selected in place of the deleted tab. The index becomes -1, yet the ID 6000
    // is kept and comes back as the old view in the next sgTabChanged.
    EXPECT_EQ(bar.currentIndex(), -1);
    QSignalSpy changed(&bar, &CFrameTabCtrl::sgTabChanged);
    Q_EMIT bar.tabs()[0]->sgSelectSignal(5000);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toUInt(), 6000u);
}

// The names of the views shipped by default, in both languages: each caption is drawn whole
// inside its tab and clear of the close button, selected or not, named at insertion or later.
TEST(ShellTabBar, DefaultViewNamesFitBesideTheCloseButton)
{
    const char* const ids[] = {"IDCS_FUNCTION_PANEL", "IDCS_LIVE_PREVIEW", "IDCS_DEVSYN_PLAYBACK_RECORD_TAB",
                               "IDCS_ALARM_PREVIEW", "IDCS_LOCAL_LOG", "IDCS_PLAYBACK"};
    for (unsigned language : {0x409u, 0x804u}) {
        LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", language);
        for (const char* id : ids) {
            const QString caption = LANGUAGE_SRC_GetResourceString(id);
            for (bool renamed : {false, true}) {
                CFrameTabCtrl bar;
                bar.resize(1000, kH);
                bar.InsertItem(1, renamed ? QStringLiteral("x") : caption, QIcon());
                bar.InsertItem(2, QStringLiteral("other"), QIcon());
                if (renamed)
                    bar.SetTabWindowText(1, caption);
                bar.SelectItem(1);
                bar.show();
                CTabButton* tab = bar.tabs()[0];
                // Polishing applies the style to the widget, including its font and padding;
                // measuring before that could use other values.
                tab->ensurePolished();
                const QRect room = tab->contentsRect(); // inside the sheet's padding
                const int flags = int(tab->alignment()) | (tab->wordWrap() ? Qt::TextWordWrap : 0);
                const QRect drawn = QFontMetrics(tab->font()).boundingRect(room, flags, tab->text());
                EXPECT_TRUE(tab->rect().contains(drawn)) << id << " " << language << " " << renamed;
                EXPECT_FALSE(drawn.intersects(tab->closeButton()->geometry())) << id << " " << language << " " << renamed;
                EXPECT_TRUE(tab->closeButton()->isVisible());
            }
        }
    }
    // The loop ends with the second language loaded, and later tests in the same process would
    // read its strings.
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
}

class ShellTabDrag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fakeViews().reset();
        fakeViews().add(1, 1, QStringLiteral("live"));
        fakeViews().add(2, 8, QStringLiteral("pane"));
        bar.resize(1000, kH);
        bar.InsertItem(1, QStringLiteral("live"), QIcon());
        bar.InsertItem(2, QStringLiteral("pane"), QIcon());
        bar.show();
    }
    void TearDown() override { fakeViews().reset(); }
    // Events go straight to the bar in its own coordinates, so it has to find the tab under the
    // point itself. sendEvent returns after the handler has run, so the state can be checked on
    // the next line.
    void press(int index)
    {
        const QPoint p = bar.tabs()[index]->geometry().center();
        QMouseEvent e(QEvent::MouseButtonPress, p, bar.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &e);
    }
    void move(const QPoint& local)
    {
        QMouseEvent e(QEvent::MouseMove, local, bar.mapToGlobal(local), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &e);
    }
    void release(const QPoint& local)
    {
        QMouseEvent e(QEvent::MouseButtonRelease, local, bar.mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&bar, &e);
    }
    CFrameTabCtrl bar;
};

TEST_F(ShellTabDrag, DroppedOutsideDetachesTheView)
{
    QSignalSpy detached(&bar, &CFrameTabCtrl::OnDetachTab);
    press(0);
    EXPECT_TRUE(bar.dragAllowed());
    // y = 400 is far below the 55 px high bar, so the drag starts and the drop counts as outside.
    move(QPoint(300, 400));
    EXPECT_TRUE(bar.dragStarted());
    EXPECT_TRUE(bar.ghost()->isVisible());
    release(QPoint(300, 400));
    ASSERT_EQ(detached.size(), 1);
    EXPECT_EQ(detached[0][0].toUInt(), 1u);
    EXPECT_FALSE(bar.dragAllowed());
    EXPECT_FALSE(bar.ghost()->isVisible());
}

TEST_F(ShellTabDrag, NoDragForPaneOrBelowDistanceOrInsideTheBar)
{
    QSignalSpy detached(&bar, &CFrameTabCtrl::OnDetachTab);
    press(1); // the function pane
    EXPECT_FALSE(bar.dragAllowed());
    move(QPoint(300, 400));
    EXPECT_FALSE(bar.ghost()->isVisible());
    release(QPoint(300, 400));

    press(0);
    const QPoint start = bar.tabs()[0]->geometry().center();
    move(start + QPoint(1, 0)); // below the start-drag distance
    EXPECT_FALSE(bar.dragStarted());
    // Far enough to start a drag, but the release at y = 20 lies within the bar's 55 px, so no
    // view may be detached.
    move(QPoint(500, 20));
    release(QPoint(500, 20)); // inside the bar
    EXPECT_TRUE(detached.isEmpty());

    fakeViews().canDrag = false;
    press(0);
    EXPECT_FALSE(bar.dragAllowed());
    release(QPoint(300, 400));
    EXPECT_TRUE(detached.isEmpty());
}

} // namespace
