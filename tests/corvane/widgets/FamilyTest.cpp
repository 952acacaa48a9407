/*
 * Checks the smaller widgets one at a time: calendars and date edits, the waiting dialog, frames
 * and dialogs, and single controls such as the slider, splitter and tree combo. Each test builds
 * its own widget, sends it clicks or hand-made events, and compares exact rectangles, flags and
 * state read through accessors. The program language is shared by the whole process, so the test
 * that switches it sets the test language again at its end. Hover, drag and timer steps are
 * triggered directly, without moving the real mouse or waiting.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QMovie>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QHeaderView>
#include <QTreeView>
#include <QTest>

#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/CustomFrame.h"
#include "corvane/widgets/StretchImage.h"
#include "corvane/widgets/WaitingDlg.h"
#include "lexora/Lexora.h"
#include "lexora/LexoraLocale.h"
#include "tests/corvane/widgets/WidgetsTestSupport.h"

// ---- Qt inner object names the widgets rely on (a Qt update that renames them fails here)

TEST(WidgetsQtInnerNames, CalendarAndComboPopupNamesExist)
{
    QCalendarWidget calendar;
    EXPECT_NE(calendar.findChild<QSpinBox*>("qt_calendar_yearedit"), nullptr);
    EXPECT_NE(calendar.findChild<QTableView*>("qt_calendar_calendarview"), nullptr);
    EXPECT_NE(calendar.findChild<QWidget*>("qt_calendar_navigationbar"), nullptr);
    BEXComboBox combo;
    bool container = false;
    // The container is a private Qt class with no public header, so it is recognised by its class
    // name. It has to exist before the popup is first shown.
    for (QFrame* f : combo.findChildren<QFrame*>())
        if (qstrcmp(f->metaObject()->className(), "QComboBoxPrivateContainer") == 0) {
            container = true;
            EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
            EXPECT_TRUE(f->testAttribute(Qt::WA_TranslucentBackground));
        }
    // Without this flag a renamed class would leave the loop with nothing to check, and the test
    // would still pass.
    EXPECT_TRUE(container);
}

TEST(WidgetsDateTimeEdit, NoContextMenusAndNoFocusOnTheDays)
{
    BEXDateTimeEdit edit(QDate(2024, 3, 5));
    EXPECT_TRUE(edit.calendarPopup());
    EXPECT_EQ(edit.contextMenuPolicy(), Qt::NoContextMenu);
    // Qt returns null here unless the calendar popup is on and the edit shows a date section.
    QCalendarWidget* popup = edit.calendarWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->findChild<QSpinBox*>("qt_calendar_yearedit")->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(popup->findChild<QTableView*>("qt_calendar_calendarview")->focusPolicy(), Qt::NoFocus);
}

TEST(WidgetsCalendar, LayoutLabelsAndPages)
{
    BEXCalendarWidget cal;
    cal.resize(300, 260);
    cal.show();
    // A fixed month makes the labels predictable. One click back from March gives February, and
    // one click on from December 2024 has to carry into 2025.
    cal.calendar()->setCurrentPage(2024, 3);
    EXPECT_EQ(cal.yearLabel()->text(), QString("2024"));
    EXPECT_EQ(cal.monthLabel()->text(), LANGUAGE_SRC_GetLocale().monthName(3, QLocale::ShortFormat));
    cal.previousButton()->click();
    EXPECT_EQ(cal.monthLabel()->text(), LANGUAGE_SRC_GetLocale().monthName(2, QLocale::ShortFormat));
    cal.calendar()->setCurrentPage(2024, 12);
    cal.nextButton()->click();
    EXPECT_EQ(cal.yearLabel()->text(), QString("2025"));

    const QRect f = cal.innerFrame()->geometry();
    EXPECT_EQ(f.size(), QSize(250, 250));
    // The frame keeps its 250 by 250 size and is centred: in a width of 300 it starts at 25, so
    // the navigation label, 5 further left and 10 wider, starts at 20.
    EXPECT_EQ(f.x(), (300 - 250) / 2);
    EXPECT_EQ(cal.navigationLabel()->geometry(), QRect(f.x() - 5, f.y() + 13, 260, 47));
    // The pieces stack without a gap: the calendar ends at 73 + 147 = 220, where the line for
    // today starts, and that ends at 250, the height of the frame.
    EXPECT_EQ(cal.calendar()->geometry(), QRect(10, 73, 230, 147));
    EXPECT_EQ(cal.todayLabel()->geometry(), QRect(10, 220, 230, 30));
    EXPECT_EQ(cal.nextButton()->geometry(), QRect(210, 8, 26, 26));
    EXPECT_EQ(cal.todayLabel()->text(), QString::fromUtf8("Today\xEF\xBC\x9A") + QDate::currentDate().toString("yyyy/MM/dd"));
    EXPECT_EQ(cal.refreshTimer()->interval(), 60000);
    EXPECT_TRUE(cal.refreshTimer()->isActive());
    EXPECT_EQ(cal.calendar()->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    EXPECT_FALSE(cal.calendar()->isNavigationBarVisible());
    // The minute tick rewrites the line (it follows the date across midnight).
    cal.todayLabel()->setText("stale");
    // Calling the slot by name runs it at once in this thread, so the test needn't wait a minute
    // for the timer.
    QMetaObject::invokeMethod(&cal, "slot_TimeOut");
    EXPECT_EQ(cal.todayLabel()->text(), BEXCalendarWidget::TodayText(QDate::currentDate()));
}

// The calendars' month and day names are those of the program's language, not the system's:
// the Chinese language file (0x804 in the index) gives Chinese names under any system locale.
TEST(WidgetsCalendar, MonthAndDayNamesFollowTheProgramLanguage)
{
    const struct
    {
        unsigned long language;
        QLocale::Language expected;
    } cases[] = {{0x804, QLocale::Chinese}, {0x409, QLocale::English}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is global, so the loaded one is dropped before the next is read.
        LANGUAGE_SRC_Quit();
        LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", c.language);
        const QLocale expected(c.expected, c.expected == QLocale::Chinese ? QLocale::China : QLocale::UnitedStates);
        // The widgets are built anew in each round, after the language is loaded, so it is the
        // locale they take when created that is tested.
        BEXDateTimeEdit edit(QDate(2024, 3, 5));
        ASSERT_NE(edit.calendarWidget(), nullptr);
        EXPECT_EQ(edit.locale().language(), c.expected);
        EXPECT_EQ(edit.calendarWidget()->locale().language(), c.expected);
        // Qt counts days from Monday as 1, so day 3 is Wednesday. The name is compared as well as
        // the language, because the name is what the user reads.
        EXPECT_EQ(edit.calendarWidget()->locale().dayName(3, QLocale::ShortFormat),
                  expected.dayName(3, QLocale::ShortFormat));
        BEXTimeEdit time;
        EXPECT_EQ(time.locale().language(), c.expected);
        BEXCalendarWidget cal;
        cal.calendar()->setCurrentPage(2024, 3);
        EXPECT_EQ(cal.calendar()->locale().language(), c.expected);
        EXPECT_EQ(cal.monthLabel()->text(), expected.monthName(3, QLocale::ShortFormat));
    }
    // Later tests in the same process expect this language.
    UseTestLanguage(0x409);
}

// ---- waiting dialog

TEST(WidgetsWaitingDlg, KeysDoNotEndTheWait)
{
    WaitingDlg dlg;
    // The dialog is modal but shown with setVisible(), because exec() would block here until it
    // closed.
    dlg.setModal(true);
    dlg.setWaitText("Saving");
    dlg.setVisible(true);
    EXPECT_EQ(dlg.minimumSize(), QSize(450, 200));
    // By default QDialog rejects on Escape and clicks its default button on Return or Enter.
    // Ctrl+Period is the cancel shortcut on macOS. Enter is sent with and without the keypad
    // modifier, since the keypad key carries it.
    const struct { Qt::Key key; Qt::KeyboardModifiers mods; } keys[] = {
        {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::NoModifier},
        {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Period, Qt::ControlModifier}};
    for (const auto& k : keys) {
        QTest::keyClick(&dlg, k.key, k.mods);
        EXPECT_TRUE(dlg.isVisible());
    }
    EXPECT_EQ(dlg.textLabel()->text(), QString("Saving"));
    EXPECT_EQ(dlg.textLabel()->geometry(), QRect(70, 75, 300, 26));
    EXPECT_EQ(dlg.animationLabel()->geometry(), QRect(25, 70, 36, 34));
    // A movie whose picture can't be read is not valid, so this also shows that the animation was
    // found.
    EXPECT_TRUE(dlg.movie()->isValid());
    EXPECT_EQ(dlg.movie()->state(), QMovie::Running);
    // The same dialog serves a second wait, and the new text must replace the old one.
    dlg.setVisible(false);
    dlg.setWaitText("Searching");
    dlg.setVisible(true);
    EXPECT_EQ(dlg.textLabel()->text(), QString("Searching"));
}

// ---- frames and dialogs

TEST(WidgetsCustomDialog, PiecesTitleAndClose)
{
    CustomDialog dlg;
    EXPECT_EQ(dlg.minimumSize(), QSize(420, 150));
    EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
    dlg.setTitle("Devices");
    dlg.resize(600, 300);
    dlg.show();
    // The width is measured with the label's own font, so the expected places hold for any font.
    // Icon and title are centred as one block: with a text width of 60, the block is 90 wide and
    // starts at (600 - 90) / 2 = 255, and the title follows 30 further on, at 285.
    const int tw = dlg.titleLabel()->fontMetrics().horizontalAdvance("Devices");
    const int x0 = (600 - (tw + 30)) / 2;
    EXPECT_EQ(dlg.titleIcon()->geometry(), QRect(x0, 5, 25, 25));
    EXPECT_EQ(dlg.titleLabel()->geometry(), QRect(x0 + 30, 0, tw + 30, 35));
    EXPECT_EQ(dlg.closeButton()->geometry(), QRect(5, 3, 38, 26));

    CustomDialog modalDialog;
    // The click has to be arranged before exec(), which doesn't return until the dialog is closed.
    OnModal([](QWidget* modal) { qobject_cast<CustomDialog*>(modal)->closeButton()->click(); });
    // Closing by the button counts as QDialog::Rejected, which is 0.
    EXPECT_EQ(modalDialog.exec(), 0);
}

TEST(WidgetsCustomDialog, DragOnlyFromTheTitleBarWithTheLeftButton)
{
    CustomDialog dlg;
    dlg.resize(500, 300);
    dlg.move(100, 100);
    dlg.show();
    QTest::mousePress(&dlg, Qt::RightButton, Qt::NoModifier, QPoint(100, 10));
    EXPECT_FALSE(dlg.isDragging());
    // The left button at y 50 is below the title bar, so no drag may start; the same button at y
    // 10 starts one.
    QTest::mousePress(&dlg, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    EXPECT_FALSE(dlg.isDragging());
    QTest::mousePress(&dlg, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    EXPECT_TRUE(dlg.isDragging());
    const QPoint start = dlg.pos();
    // The target is turned into screen coordinates before the dialog moves. From the press at
    // (100, 10) to (130, 50) is a step of 30 and 40, and the window must move by just that.
    const QPoint target = dlg.mapToGlobal(QPoint(130, 50));
    QMouseEvent move(QEvent::MouseMove, dlg.mapFromGlobal(target), target, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &move);
    EXPECT_EQ(dlg.pos(), start + QPoint(30, 40));
    // The release of the other button ends the drag too.
    QTest::mouseRelease(&dlg, Qt::RightButton, Qt::NoModifier, QPoint(0, 0));
    EXPECT_FALSE(dlg.isDragging());
}

namespace {

// Deriving from the frame gives the test access to its picture members.
class FrameProbe : public CustomFrame
{
public:
    StretchImage* topRight() const { return m_topRight; }
    StretchImage* bottom() const { return m_bottom; }
};

} // namespace

TEST(WidgetsCustomFrame, PiecesAtTheirRectangles)
{
    FrameProbe frame;
    frame.resize(1280, 800);
    frame.show();
    // The top right piece keeps its width and ends at the right edge, 940 + 340 = 1280; the bottom
    // one spans the frame and ends at 795 + 5 = 800.
    EXPECT_EQ(frame.topRight()->geometry(), QRect(940, 0, 340, 55));
    EXPECT_EQ(frame.bottom()->geometry(), QRect(0, 795, 1280, 5));
}

TEST(WidgetsPictures, StyleSheetsOfThePictureWidgets)
{
    StretchImage s(":/skin/FrameL.png");
    // Loading again replaces the picture given to the constructor, so only the second path may
    // appear in the style sheet. The sheet is compared character by character, spaces included.
    EXPECT_TRUE(s.load(":/skin/FrameR.png"));
    EXPECT_EQ(s.styleSheet(), QString("StretchImage {  border-image:url(:/skin/FrameR.png); }"));
    AdaptImage a(":/skin/TipInfo.ico");
    EXPECT_EQ(a.styleSheet(), QString("AdaptImage { background: transparent; image:url(:/skin/TipInfo.ico); }"));
}

// ---- family members

TEST(WidgetsPortLineEdit, RangeAndPlusKey)
{
    PortLineEdit edit;
    // The limits are tested from both sides: 10 and 65535 are in, 9 and 65536 are out.
    const struct { const char* text; bool acceptable; } cases[] = {
        {"10", true}, {"65535", true}, {"65536", false}, {"9", false}, {"1.5", false}, {"abc", false}};
    for (const auto& c : cases) {
        QString t = c.text;
        int pos = 0;
        // Only Acceptable is told apart from the rest, since a validator may call a number that is
        // too small Intermediate.
        EXPECT_EQ(edit.validator()->validate(t, pos) == QValidator::Acceptable, c.acceptable) << c.text;
    }
    edit.show();
    edit.setFocus();
    QTest::keyClicks(&edit, "+80");
    EXPECT_EQ(edit.text(), QString("80"));
    // The validator is fetched again after the change, and 80, fine before, now lies below the
    // lower limit.
    edit.setRange(100, 200);
    QString t = "80";
    int pos = 0;
    EXPECT_NE(edit.validator()->validate(t, pos), QValidator::Acceptable);
}

TEST(WidgetsSlider, ClickJumpsOnlyBeyondOnePageStep)
{
    BEXSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.setPageStep(10);
    // With 100 pixels for the values 0 to 100, a click at x stands for about the value x.
    slider.resize(100, 20);
    slider.setValue(50);
    slider.show();
    // Within one page step: no jump to 59 (the base then page-steps to 60).
    QMouseEvent near(QEvent::MouseButtonPress, QPointF(59, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &near);
    EXPECT_NE(slider.value(), 59);
    // The release ends the press, so the slider doesn't go on repeating the page step.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(60, 10), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &release);
    // The first press paged the slider to 60, and from there 61 would be within one step. Back at
    // 50 the distance is 11, more than the page step of 10, so the slider jumps.
    slider.setValue(50);
    QMouseEvent far(QEvent::MouseButtonPress, QPointF(61, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &far);
    EXPECT_EQ(slider.value(), 61);
    QApplication::sendEvent(&slider, &release);
}

TEST(WidgetsSplitter, RightClickCommitsTheDragAndEveryReleaseReports)
{
    BEXSplitter splitter(Qt::Horizontal);
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    splitter.resize(400, 100);
    splitter.show();
    // Without opaque resize the panes keep their sizes during a drag and change only when it is
    // finished, so it matters which event finishes it.
    EXPECT_FALSE(splitter.opaqueResize());
    EXPECT_FALSE(splitter.childrenCollapsible());
    // QSplitter keeps handle 0 hidden; handle 1 is the one between the two panes.
    QSplitterHandle* handle = splitter.handle(1);
    ASSERT_NE(qobject_cast<BEXSplitterHandle*>(handle), nullptr);
    QSignalSpy finished(&splitter, &BEXSplitter::sig_moveFinished);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(2, 50));
    // The right press comes while the left button is still held and finishes the drag, giving the
    // first report. The left release that follows reports again, so the count reaches 2.
    QTest::mousePress(handle, Qt::RightButton, Qt::NoModifier, QPoint(2, 50));
    EXPECT_EQ(finished.size(), 1);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(2, 50));
    EXPECT_EQ(finished.size(), 2);
}

TEST(WidgetsCustomButton, HoverAndPressedLooks)
{
    CustomButton b("Add");
    b.show();
    EXPECT_EQ(b.iconSize(), QSize(22, 22));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&b, &enter);
    EXPECT_TRUE(b.isHovered());
    QTest::mousePress(&b, Qt::LeftButton);
    // The pressed look takes the place of the hover look; the two are not on together.
    EXPECT_FALSE(b.isHovered());
    EXPECT_TRUE(b.isPressedLook());
    QTest::mouseRelease(&b, Qt::LeftButton);
    EXPECT_TRUE(b.isPressedLook());  // kept until the mouse leaves
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&b, &leave);
    EXPECT_FALSE(b.isPressedLook());
    // A disabled button ignores the mouse entering it.
    b.setEnabled(false);
    QApplication::sendEvent(&b, &enter);
    EXPECT_FALSE(b.isHovered());
}

TEST(WidgetsToolBar, DoubleClickStaysInTheBar)
{
    QWidget parent;
    BEXToolBar* bar = new BEXToolBar(&parent);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A new mouse event starts out accepted, so it is marked ignored first. Only then does
    // isAccepted() show that the bar took it, which keeps Qt from passing it on to the parent.
    dbl.ignore();
    QApplication::sendEvent(bar, &dbl);
    EXPECT_TRUE(dbl.isAccepted());
}

TEST(WidgetsComboBoxTree, ArrowExpandsAndKeepsThePopup)
{
    BEXComboBoxTree combo;
    // The area needs a child, because an item without one has no arrow to click.
    QStandardItem* area = new QStandardItem("area");
    area->appendRow(new QStandardItem("camera"));
    combo.model()->appendRow(area);
    combo.resize(200, 26);
    combo.show();
    // The popup must be open before the tree is measured: visualRect() is of use only for rows
    // that are laid out.
    combo.showPopup();
    QTreeView* tree = combo.treeView();
    EXPECT_TRUE(tree->isExpanded(combo.model()->index(0, 0)));
    EXPECT_TRUE(tree->header()->isHidden());
    const QRect r = tree->visualRect(combo.model()->index(0, 0));
    // A press left of the item text, on the arrow, collapses it and is consumed.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(r.left() - r.height() / 2, r.center().y()), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    const bool consumed = combo.hitDisclosure(press.pos());
    EXPECT_TRUE(consumed);
    // A point inside the item itself is not on the arrow, so it must be left to the normal choice
    // of an item.
    EXPECT_FALSE(combo.hitDisclosure(QPoint(r.right() - 2, r.center().y())));
    combo.hidePopup();
    // After closing, the combo has a current item exactly when the tree has a current index.
    EXPECT_EQ(combo.currentItem() == nullptr, !tree->currentIndex().isValid());
}
