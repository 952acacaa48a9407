/*
 * Builds the page frames on their own, outside a main window, and checks the geometry, text
 * format, base classes and button clicks they end up with. The list frame has a task panel at its
 * left and is measured at several sizes from a table. The titled frames take a flag that decides
 * whether the body scrolls, and with it whether the buttons are children of the page or of the
 * body. Layout is read only after the page has been resized and shown. Key events go straight to
 * the page while signal spies count the clicks, so the key tests need neither focus nor a running
 * event loop.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>

#include "corvane/Alarm/AMMAlarmInConfigDlg.h"
#include "corvane/devices/DeviceChangeDlg.h"
#include "corvane/live/ChangeChannelGroupDlg.h"
#include "corvane/system/SystemConfigBodyDlg.h"
#include "corvane/users/UserManagerBodyDlg.h"
#include "corvane/views/ModifyBodyViewBase.h"
#include "corvane/views/TitleLineViewBase.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"

namespace {

// One page size with the rectangles expected at it. In each row the panel and picture widths add
// up to the page width, and the body is 150 less than the page height.
struct ListPageCase
{
    int width;
    int height;
    QRect panel;
    QRect picture;
    QRect body;
    // Starts 55 to the right of the panel, so the 999 wide page has it at 199 + 55 = 254.
    QRect tip;
};

// The split truncates 0.2 w, so the picture and the body take the rest of the width.
const ListPageCase kListPageCases[] = {
    {1000, 700, {0, 0, 200, 700}, {200, 0, 800, 150}, {200, 150, 800, 550}, {255, 92, 32, 32}},
    {999, 600, {0, 0, 199, 600}, {199, 0, 800, 150}, {199, 150, 800, 450}, {254, 92, 32, 32}},
    {200, 400, {0, 0, 40, 400}, {40, 0, 160, 150}, {40, 150, 160, 250}, {95, 92, 32, 32}},
};

TEST(ListPageFrame, LaysOutPanelTitleAreaAndBody)
{
    for (const ListPageCase& c : kListPageCases) {
        SCOPED_TRACE(c.width);
        ModifyBodyViewBase page(QStringLiteral("CMDID_CHANGE_AND_DELETE_DEVICE"));
        page.resize(c.width, c.height);
        page.show();
        EXPECT_EQ(page.taskPane()->geometry(), c.panel);
        EXPECT_EQ(page.bodyImage()->geometry(), c.picture);
        EXPECT_EQ(page.body()->geometry(), c.body);
        EXPECT_EQ(page.tipIcon()->geometry(), c.tip);
        // The titles move sideways with the panel, as in 199 + 40 = 239 at width 999, while their
        // heights on the page stay the same for every size.
        EXPECT_EQ(page.mainTitle()->x(), c.panel.width() + 40);
        EXPECT_EQ(page.mainTitle()->y(), 55);
        EXPECT_EQ(page.childTitle()->y(), 97);
    }
}

TEST(ListPageFrame, TitlesArePlainTextAndGrowPerLine)
{
    ModifyBodyViewBase page(QStringLiteral("CMDID_CHANGE_AND_DELETE_AREA"));
    page.resize(1000, 700);
    // With rich text the tags would vanish and the name would turn bold; as plain text they stay
    // visible characters.
    page.setMainTitle(QStringLiteral("<b>Area</b>"));
    page.show();
    EXPECT_EQ(page.mainTitle()->textFormat(), Qt::PlainText);
    EXPECT_EQ(page.childTitle()->textFormat(), Qt::PlainText);
    EXPECT_EQ(page.mainTitle()->height(), 25);
    EXPECT_EQ(page.childTitle()->height(), 20);
}

// The stand-in pages already sit on the frames that their task panels need.
TEST(StandInPages, TaskPagesDeriveFromTheirFrames)
{
    AMMAlarmInConfigDlg alarmIn;
    UserManagerBodyDlg users;
    DeviceChangeDlg deviceChange;
    ChangeChannelGroupDlg groupChange;
    SystemConfigBodyDlg system;
    // Going through QWidget* first makes the dynamic_cast a real run-time check, where a direct
    // cast to a known base would be settled by the compiler.
    EXPECT_NE(dynamic_cast<ModifyBodyViewBase*>(static_cast<QWidget*>(&alarmIn)), nullptr);
    EXPECT_NE(dynamic_cast<ModifyBodyViewBase*>(static_cast<QWidget*>(&users)), nullptr);
    EXPECT_NE(dynamic_cast<TaskBlackViewBase*>(static_cast<QWidget*>(&deviceChange)), nullptr);
    EXPECT_NE(dynamic_cast<TaskBlackViewBase*>(static_cast<QWidget*>(&groupChange)), nullptr);
    // The system page is the exception: it has TaskViewBase below it but not the black variant.
    EXPECT_EQ(dynamic_cast<TaskBlackViewBase*>(static_cast<QWidget*>(&system)), nullptr);
    EXPECT_NE(dynamic_cast<TaskViewBase*>(static_cast<QWidget*>(&system)), nullptr);
}

struct KeyCase
{
    Qt::KeyboardModifiers mods;
    int key;
    char clicks; // 'O' OK, 'C' Cancel, '-' nothing
};

// Modifiers must match exactly, apart from those on the keypad's Enter, which still means OK with
// Shift held. Shift+Return, Ctrl+Return and Ctrl+Escape therefore click nothing, and a period
// cancels with Ctrl alone.
const KeyCase kKeyCases[] = {
    {Qt::NoModifier, Qt::Key_Return, 'O'},
    {Qt::NoModifier, Qt::Key_Enter, 'O'},
    {Qt::KeypadModifier, Qt::Key_Enter, 'O'},
    {Qt::KeypadModifier | Qt::ShiftModifier, Qt::Key_Enter, 'O'},
    {Qt::NoModifier, Qt::Key_Escape, 'C'},
    {Qt::ControlModifier, Qt::Key_Period, 'C'},
    {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Period, '-'},
    {Qt::NoModifier, Qt::Key_Period, '-'},
    {Qt::ShiftModifier, Qt::Key_Return, '-'},
    {Qt::ControlModifier, Qt::Key_Return, '-'},
    {Qt::ControlModifier, Qt::Key_Escape, '-'},
    {Qt::NoModifier, Qt::Key_A, '-'},
};

TEST(TitledFrame, KeysClickOnlyTheirButton)
{
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " mods " << int(c.mods));
        // A new page for each row keeps the state left by one click out of the next case.
        TitleLineViewBase page(nullptr, false);
        page.resize(800, 400);
        page.show();
        QSignalSpy ok(page.okButton(), &QPushButton::clicked);
        QSignalSpy cancel(page.cancelButton(), &QPushButton::clicked);
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods);
        // sendEvent delivers at once and leaves the event with the caller, so the counts and the
        // accepted flag can be read right after it.
        QCoreApplication::sendEvent(&page, &press);
        EXPECT_EQ(ok.size(), c.clicks == 'O' ? 1 : 0);
        EXPECT_EQ(cancel.size(), c.clicks == 'C' ? 1 : 0);
        // A key that clicks nothing goes on to the parent.
        EXPECT_EQ(press.isAccepted(), c.clicks != '-');
    }
}

TEST(TitledFrame, DisabledOrHiddenButtonIsNotClicked)
{
    TitleViewBase page(nullptr, false);
    // The page is shown first, so that Cancel is invisible because of its own hide() and not
    // because its window was never shown.
    page.show();
    QSignalSpy ok(page.okButton(), &QPushButton::clicked);
    QSignalSpy cancel(page.cancelButton(), &QPushButton::clicked);
    page.okButton()->setEnabled(false);
    page.cancelButton()->hide();
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&page, &ret);
    QCoreApplication::sendEvent(&page, &esc);
    EXPECT_EQ(ok.size(), 0);
    EXPECT_EQ(cancel.size(), 0);
}

TEST(TitledFrame, LaysOutTitleAreaBodyAndLine)
{
    TitleLineViewBase page(nullptr, false);
    page.resize(1000, 600);
    page.show();
    EXPECT_EQ(page.topImage()->geometry(), QRect(0, 0, 1000, 150));
    EXPECT_EQ(page.body()->geometry(), QRect(0, 150, 1000, 450));
    EXPECT_EQ(page.tipIcon()->geometry(), QRect(55, 82, 32, 32));
    EXPECT_EQ(page.line()->geometry(), QRect(0, 140, 1000, 1));
    // Cancel stands to the left of OK with a gap of 30: 550 + 90 = 640, and OK begins at 670.
    EXPECT_EQ(page.okButton()->geometry(), QRect(670, 240, 90, 30));
    EXPECT_EQ(page.cancelButton()->geometry(), QRect(550, 240, 90, 30));
    // Without scrolling the buttons belong to the page, so the y of 240 above counts from the
    // page's top, 90 below the start of the body.
    EXPECT_EQ(page.okButton()->parentWidget(), &page);
    EXPECT_TRUE(page.okButton()->isDefault());
    EXPECT_EQ(page.mainTitle()->geometry().topLeft(), QPoint(40, 45));
    EXPECT_EQ(page.childTitle()->geometry().topLeft(), QPoint(95, 87));
    EXPECT_EQ(page.mainTitle()->textFormat(), Qt::PlainText);
}

TEST(TitledFrame, ScrollingBodyKeepsItsMinimumAndCarriesTheButtons)
{
    TitleViewBase page(nullptr, true);
    // The page is smaller than the body's minimum on purpose: the area gets 800 by 250, the body
    // keeps at least 1024 by 300, and the difference has to be scrolled.
    page.resize(800, 400);
    page.show();
    ASSERT_NE(page.scrollArea(), nullptr);
    EXPECT_EQ(page.scrollArea()->geometry(), QRect(0, 150, 800, 250));
    EXPECT_EQ(page.scrollArea()->widget(), page.body());
    EXPECT_GE(page.body()->width(), 1024);
    EXPECT_GE(page.body()->height(), 300);
    // As children of the body the buttons scroll along with it.
    EXPECT_EQ(page.okButton()->parentWidget(), page.body());
    EXPECT_EQ(page.cancelButton()->parentWidget(), page.body());
}

} // namespace
