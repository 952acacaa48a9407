/*
 * Checks the sizes, selection and signals of the speed slider, side pane, task page, description
 * box, grid popup and shortcut window. The tests act on a widget through its child buttons,
 * setters or simulated mouse events, then compare geometry with exact pixels and read emitted
 * values from a QSignalSpy. Several widgets must be shown first, because isVisible() is false for
 * a child whose window is hidden. The side pane tests share a fixture that owns the pane until a
 * splitter takes it over.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "corvane/widgets/AdjustText.h"
#include "corvane/widgets/BEXVideoSpeedSlider.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/GatherCtrlWnd.h"
#include "corvane/widgets/Selectors.h"
#include "corvane/widgets/StretchImage.h"
#include "corvane/views/TaskBlackViewBase.h"

// ---- speed slider

namespace {

struct SpeedCase
{
    int pos;
    // Negative values are fractions: -4 stands for a quarter of normal speed, and 1 is normal
    // speed.
    int speed;
    const char* label;
};

// Position 5 is the middle, and each step away from it doubles or halves the speed: position 8
// gives 2 to the power 3, or 8, and position 3 gives -4, shown as 1/4.
const SpeedCase kSpeeds[] = {{0, -32, "1/32"}, {1, -16, "1/16"}, {2, -8, "1/8"}, {3, -4, "1/4"},
                             {4, -2, "1/2"},   {5, 1, "1"},      {6, 2, "2"},    {7, 4, "4"},
                             {8, 8, "8"},      {9, 16, "16"},    {10, 32, "32"}};

} // namespace

TEST(WidgetsSpeedSlider, TableFunctions)
{
    BEXVideoSpeedSlider s;
    for (const SpeedCase& c : kSpeeds) {
        EXPECT_EQ(s.GetSpeedByPos(c.pos), c.speed);
        EXPECT_EQ(s.GetPosBySpeed(c.speed), c.pos);
        EXPECT_EQ(s.GetSpeedText(c.speed), QString(c.label));
    }
    // A speed outside the table falls back to position 0, which is also the real position of -32.
    // In the other direction a bad position gives 0, which is no valid speed and has an empty
    // text.
    EXPECT_EQ(s.GetPosBySpeed(3), 0);
    EXPECT_EQ(s.GetSpeedByPos(11), 0);
    EXPECT_EQ(s.GetSpeedByPos(-1), 0);
    EXPECT_EQ(s.GetSpeedText(0), QString());
    EXPECT_EQ(s.size(), QSize(240, 40));
    EXPECT_EQ(s.slider()->geometry(), QRect(10, 23, 220, 11));
}

TEST(WidgetsSpeedSlider, DragEmitsEachStepAndCodeOrKeysEmitNothing)
{
    BEXVideoSpeedSlider s;
    s.show();
    // Attached before SetCurPos, so the count of 0 below covers both the change from code and the
    // two key presses.
    QSignalSpy spy(&s, &BEXVideoSpeedSlider::sig_speed);
    s.SetCurPos(6);
    EXPECT_EQ(s.GetCurPos(), 6);
    s.slider()->setFocus();
    QTest::keyClick(s.slider(), Qt::Key_Right);
    QTest::keyClick(s.slider(), Qt::Key_Left);
    EXPECT_EQ(spy.size(), 0);
    EXPECT_EQ(s.GetCurPos(), 6);

    s.SetCurPos(5);
    // A drag of the handle from 5 to 7, one position at a time.
    QStyleOptionSlider opt;
    opt.initFrom(s.slider());
    const QRect groove = s.slider()->rect();
    // Centre of the handle for a position, taking the handle as 7 pixels wide: the groove of 220
    // leaves 213 to travel, and 3 moves from the left edge to the middle. Positions 5, 6 and 7
    // land on x 110, 131 and 152.
    auto xOf = [&](int pos) {
        return QStyle::sliderPositionFromValue(0, 10, pos, groove.width() - 7) + 3;
    };
    const int y = groove.height() / 2;
    QTest::mousePress(s.slider(), Qt::LeftButton, Qt::NoModifier, QPoint(xOf(5), y));
    for (int pos : {6, 7}) {
        // A move has no button that caused it, so the first button argument is NoButton and the
        // held left button goes into the second.
        QMouseEvent move(QEvent::MouseMove, QPoint(xOf(pos), y), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s.slider(), &move);
    }
    QTest::mouseRelease(s.slider(), Qt::LeftButton, Qt::NoModifier, QPoint(xOf(7), y));
    // One signal for each position passed, carrying the speed and not the position: 6 sends 2 and
    // 7 sends 4. The release at 7 adds none.
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy[0][0].toInt(), 2);
    EXPECT_EQ(spy[1][0].toInt(), 4);
}

// ---- side pane

namespace {

class WidgetsSidePane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reference matters: it writes the new widgets into the array, which has no initial
        // values.
        for (QWidget*& p : pages)
            p = new QWidget;
        pane->addItem(":/skin/Btn_Camera.ico", "cameras", pages[0]);
        pane->addItem(":/skin/Btn_Camera_Group.ico", "groups", pages[1]);
        pane->addItem(":/skin/scheme.png", "schemes", pages[2]);
    }
    GButtonDown* button(int i) { return pane->items()[i].button; }

    // Must stay declared above owner, which is initialized from it; members are initialized in
    // declaration order.
    GatherCtrlWnd* pane = new GatherCtrlWnd;
    QWidget* pages[3];
    // Deletes the pane after the test, unless the test releases it to another parent first.
    std::unique_ptr<GatherCtrlWnd> owner{pane};
};

} // namespace

TEST_F(WidgetsSidePane, LastAddedIsCurrentAndAClickSelects)
{
    EXPECT_TRUE(button(2)->isSelected());
    EXPECT_EQ(pane->pageArea()->currentPage(), pages[2]);
    EXPECT_EQ(pane->header()->text(), QString("schemes"));
    pane->show();
    QTest::mouseClick(button(0), Qt::LeftButton);
    EXPECT_TRUE(button(0)->isSelected());
    EXPECT_FALSE(button(2)->isSelected());
    EXPECT_TRUE(pages[0]->isVisible());
    EXPECT_FALSE(pages[2]->isVisible());
    EXPECT_EQ(pane->header()->text(), QString("cameras"));

    // A widget that is not one of the pages clears the button selection, yet the last page and its
    // title stay in place.
    QWidget stranger;
    pane->setCurrentWidget(&stranger);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(button(i)->isSelected());
    EXPECT_EQ(pane->pageArea()->currentPage(), pages[0]);
    EXPECT_EQ(pane->header()->text(), QString("cameras"));
}

TEST_F(WidgetsSidePane, ArrowCollapsesAndExpandsThroughTheSplitter)
{
    BEXSplitter splitter(Qt::Horizontal);
    QWidget* body = new QWidget;
    // addWidget makes the splitter the parent, and the splitter deletes the pane when the test
    // body ends. Without the release, owner would delete it a second time.
    owner.release();
    splitter.addWidget(pane);
    splitter.addWidget(body);
    splitter.resize(1000, 500);
    splitter.show();
    pane->attachSplitter(&splitter);
    QSignalSpy fixed(pane, &GatherCtrlWnd::sig_fixed);

    pane->header()->arrowButton()->click();
    EXPECT_FALSE(pane->header()->isExpanded());
    EXPECT_EQ(splitter.sizes()[0], 35);
    // The width the pane gives up goes to the body, so the two still fill the splitter apart from
    // its handle.
    EXPECT_EQ(splitter.sizes()[0] + splitter.sizes()[1], 1000 - splitter.handleWidth());
    EXPECT_FALSE(pane->header()->titleLabel()->isVisible());
    EXPECT_FALSE(button(0)->isVisible());
    EXPECT_FALSE(pages[2]->isVisible());
    EXPECT_TRUE(pane->header()->arrowButton()->styleSheet().contains("IndicateRNormal.png"));

    pane->header()->arrowButton()->click();
    EXPECT_TRUE(pane->header()->isExpanded());
    EXPECT_EQ(pane->width(), 280);
    EXPECT_TRUE(button(0)->isVisible());
    // With a splitter attached the pane sets its width through it and does not ask anyone by
    // signal.
    EXPECT_EQ(fixed.size(), 0);

    // Drags: 100 collapses, 200 stays, a collapsed pane dragged to 50 expands.
    const int room = 1000 - splitter.handleWidth();
    // The two sizes add up to the free room, so QSplitter has nothing to redistribute. The signal
    // that ends a drag is then emitted by hand.
    splitter.setSizes({100, room - 100});
    emit splitter.sig_moveFinished();
    EXPECT_FALSE(pane->header()->isExpanded());
    EXPECT_EQ(pane->width(), 35);
    // The result depends on the state before the drag: 50 is less than the 100 that closed an open
    // pane, but it opens a closed one, and the width then jumps to 280.
    splitter.setSizes({50, room - 50});
    emit splitter.sig_moveFinished();
    EXPECT_TRUE(pane->header()->isExpanded());
    EXPECT_EQ(pane->width(), 280);
    splitter.setSizes({200, room - 200});
    emit splitter.sig_moveFinished();
    EXPECT_TRUE(pane->header()->isExpanded());
    EXPECT_EQ(pane->width(), 200);
}

TEST_F(WidgetsSidePane, WithoutASplitterCollapsingAsksForAWidth)
{
    QSignalSpy fixed(pane, &GatherCtrlWnd::sig_fixed);
    const QSize before = pane->size();
    pane->header()->arrowButton()->click();
    // Without a splitter the pane leaves its own size alone and only reports the width it wants:
    // 35 when collapsed, 280 when expanded.
    ASSERT_EQ(fixed.size(), 1);
    EXPECT_EQ(fixed[0][0].toInt(), 35);
    EXPECT_EQ(pane->size(), before);
    pane->header()->arrowButton()->click();
    EXPECT_EQ(fixed[1][0].toInt(), 280);
}

// ---- task page and description box

TEST(WidgetsTaskPage, TitlesAtTheirPlacesAndWrappedAtTheWidth)
{
    TaskBlackViewBase page("CMDID_CHANGE_USER_ACCOUNT");
    page.setMainTitle("Change the account of a user");
    page.setChildTitle("Choose a task below");
    // The task pane takes the left 200 pixels, so the body, line and scroll area get the other
    // 800. The scroll area starts at 150 and fills the remaining 550 of the height.
    page.resize(1000, 700);
    page.show();
    EXPECT_EQ(page.m_mainTitle->geometry(), QRect(240, 45, 790, 25));
    EXPECT_EQ(page.m_tipIcon->geometry(), QRect(255, 82, 32, 32));
    EXPECT_EQ(page.m_childTitle->geometry(), QRect(295, 87, 790, 20));
    EXPECT_EQ(page.m_line->geometry(), QRect(200, 140, 800, 1));
    EXPECT_EQ(page.m_scrollArea->geometry(), QRect(200, 150, 800, 550));
    EXPECT_EQ(page.taskPane()->geometry(), QRect(0, 0, 200, 700));
    EXPECT_EQ(page.bodyImage()->geometry(), QRect(200, 0, 800, 700));

    // Narrow: the main title wraps to more lines; wide again: joined.
    const QString longTitle = "one two three four five six seven eight nine ten eleven twelve";
    page.setMainTitle(longTitle);
    page.resize(300, 700);
    EXPECT_GT(page.m_mainTitle->height(), 25);
    // Each title line is 25 high, so a wrapped title has a multiple of that.
    EXPECT_EQ(page.m_mainTitle->height() % 25, 0);
    page.resize(2000, 700);
    EXPECT_EQ(page.m_mainTitle->height(), 25);
    EXPECT_EQ(page.m_tipIcon->y(), 82);
}

TEST(WidgetsDescriptionBox, HeightFollowsTheText)
{
    DescriptionLabel box;
    box.setIcon(":/skin/user_des.ico");
    EXPECT_EQ(box.boxHeight(), 99);
    // The box is the text height plus 18 above and below, but at least 99, and both children are
    // centred with halves rounded down. A text of 20 sits at (99 - 20) / 2 = 39; a text of 100
    // makes the box 136 and puts the icon at (136 - 63) / 2 = 36.
    const struct { int textHeight; int box; int textY; int iconY; } cases[] = {
        {20, 99, 39, 18}, {63, 99, 18, 18}, {64, 100, 18, 18}, {100, 136, 18, 36}};
    for (const auto& c : cases) {
        // The label is resized by hand because adjustPos() works from its current height.
        box.textLabel()->resize(120, c.textHeight);
        box.adjustPos();
        EXPECT_EQ(box.boxHeight(), c.box);
        EXPECT_EQ(box.textLabel()->y(), c.textY);
        EXPECT_EQ(box.iconLabel()->geometry(), QRect(18, c.iconY, 63, 63));
        EXPECT_EQ(box.textLabel()->x(), 100);
    }
}

// ---- selectors

namespace {

struct PopupCase
{
    int columns;
    int buttons;
    QSize size;
};

// The suite has no name generator, so this text, such as "5 in 4", is what identifies a failing
// case.
void PrintTo(const PopupCase& c, std::ostream* os)
{
    *os << c.buttons << " in " << c.columns;
}

class WidgetsGridPopup : public ::testing::TestWithParam<PopupCase>
{
};

} // namespace

TEST_P(WidgetsGridPopup, SizeOfTheGrid)
{
    VideoGridSelectBox box(GetParam().columns);
    const int counts[] = {8, 10, 17, 21, 33, 49, 64, 100};
    for (int i = 0; i < GetParam().buttons; ++i)
        box.addItem(QString(":/skin/1-%1.png").arg(counts[i % 8]), counts[i % 8]);
    EXPECT_EQ(box.size(), GetParam().size);
}

// Width is 43 per used column plus 4, height 36 per row plus 10. Five buttons in 2 columns need 3
// rows: 90 by 118. Three buttons in 4 columns use only 3 of them: 133 by 46.
INSTANTIATE_TEST_SUITE_P(Widgets, WidgetsGridPopup,
                         ::testing::Values(PopupCase{4, 8, QSize(176, 82)}, PopupCase{4, 5, QSize(176, 82)},
                                           PopupCase{4, 3, QSize(133, 46)}, PopupCase{4, 4, QSize(176, 46)},
                                           PopupCase{4, 1, QSize(47, 46)}, PopupCase{2, 5, QSize(90, 118)}));

TEST(WidgetsGridPopupChoice, ChoosingEmitsTheCountAndCloses)
{
    VideoGridSelectBox box(4);
    box.addItem(":/skin/1-8.png", 8);
    box.addItem(":/skin/1-49.png", 49);
    box.show();
    QSignalSpy spy(&box, &VideoGridSelectBox::sig_select);
    box.buttons()[1]->click();
    ASSERT_EQ(spy.size(), 1);
    // The signal carries the count given to addItem, not the index of the button.
    EXPECT_EQ(spy[0][0].toInt(), 49);
    EXPECT_FALSE(box.isVisible());
}

TEST(WidgetsShortCutWnd, SelectionCornersAndPages)
{
    ShortCutWnd wnd;
    QWidget* pages[3] = {new QWidget, new QWidget, new QWidget};
    EXPECT_FALSE(wnd.selectItem(0));
    wnd.addItem(":/skin/right_monitor_spot.png", "cameras", pages[0], 0, 0);
    // This page is given a width of 400 and keeps it, while the page added with zeros is sized
    // from the window: at 900 by 600 it ends 50 from the right and 80 from the bottom.
    wnd.addItem(":/skin/right_dev.png", "devices", pages[1], 400, 0);
    wnd.addItem(":/skin/right_system.png", "system", pages[2], 0, 0);
    wnd.resize(900, 600);
    wnd.show();
    ShortCutButton* last = wnd.items()[2].button;
    EXPECT_TRUE(last->isSelected());
    EXPECT_TRUE(pages[2]->isVisible());
    EXPECT_FALSE(pages[0]->isVisible());
    EXPECT_FALSE(pages[1]->isVisible());
    EXPECT_TRUE(last->topCorner()->isVisible());
    EXPECT_TRUE(last->bottomCorner()->isVisible());
    EXPECT_EQ(pages[2]->geometry(), QRect(310, 50, 540, 470));
    EXPECT_EQ(pages[1]->width(), 400);

    // An index out of range is refused and the current selection stays.
    EXPECT_FALSE(wnd.selectItem(-1));
    EXPECT_FALSE(wnd.selectItem(3));
    EXPECT_TRUE(last->isSelected());

    ASSERT_TRUE(wnd.selectItem(0));
    ShortCutButton* first = wnd.items()[0].button;
    // The first button shows only its bottom corner, while the last one had both.
    EXPECT_FALSE(first->topCorner()->isVisible());
    EXPECT_TRUE(first->bottomCorner()->isVisible());
    EXPECT_EQ(first->bottomCorner()->geometry(), QRect(200, first->y() + 30, 11, 12));
    EXPECT_FALSE(last->topCorner()->isVisible());
    EXPECT_TRUE(pages[0]->isVisible());
    // A selected button grows from 200 to 211, by the width of the corner, which starts at x 200.
    EXPECT_EQ(first->mainButton()->width(), 211);
    EXPECT_EQ(last->mainButton()->width(), 200);
}
