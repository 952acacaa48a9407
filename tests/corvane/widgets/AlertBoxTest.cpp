#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTest>
#include <QTextEdit>

#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/AlertMessageBox.h"

namespace {

// Drives the alert box through its slots; the real periods are never waited for.
class WidgetsAlertBox : public ::testing::Test
{
protected:
    void SetUp() override { AlertMessageBox::forceDestroy(); }
    void TearDown() override { AlertMessageBox::forceDestroy(); }

    static AlertMessageBox* box() { return AlertMessageBox::instance(); }
    static void finishSlide()
    {
        QPropertyAnimation* a = AlertMessageBox::animation();
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->state(), QAbstractAnimation::Running);
        a->setCurrentTime(a->duration());
    }
    static void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            box()->slot_timeout();
    }
    static int paragraphs() { return box()->textArea()->document()->toPlainText().split('\n', Qt::SkipEmptyParts).size(); }
    static QSize screen() { return QGuiApplication::primaryScreen()->size(); }
    static void drag(QPoint fromLocal, QPoint toGlobal)
    {
        QTest::mousePress(box(), Qt::LeftButton, Qt::NoModifier, fromLocal);
        QMouseEvent move(QEvent::MouseMove, box()->mapFromGlobal(toGlobal), toGlobal, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(box(), &move);
        QTest::mouseRelease(box(), Qt::LeftButton, Qt::NoModifier, box()->mapFromGlobal(toGlobal));
    }
};

} // namespace

TEST_F(WidgetsAlertBox, TenMessagesMakeOneBoxThatClosesSixTicksAfterTheLast)
{
    for (int i = 0; i < 10; ++i)
        AlertMessageBox::message(QString("message %1").arg(i));
    AlertMessageBox* first = box();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(paragraphs(), 10);
    EXPECT_TRUE(box()->isBusy());
    finishSlide();
    EXPECT_EQ(box()->geometry(), QRect(screen().width() - 300, screen().height() - 200, 300, 200));
    EXPECT_FALSE(box()->isBusy());

    ticks(5);
    EXPECT_FALSE(box()->isClosing());
    AlertMessageBox::message("one more");  // restarts the count
    EXPECT_EQ(box()->elapsed(), 0);
    EXPECT_EQ(paragraphs(), 11);
    ticks(5);
    EXPECT_FALSE(box()->isClosing());
    ticks(1);
    EXPECT_TRUE(box()->isClosing());
    EXPECT_FALSE(box()->isTicking());
    finishSlide();
    EXPECT_EQ(box()->height(), 0);
    EXPECT_TRUE(box()->textArea()->toPlainText().isEmpty());
    EXPECT_EQ(box(), first);
}

TEST_F(WidgetsAlertBox, MouseOnTheBoxKeepsItOpen)
{
    AlertMessageBox::message("hello");
    finishSlide();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(box(), &enter);
    ticks(30);
    EXPECT_FALSE(box()->isClosing());
    EXPECT_EQ(box()->elapsed(), 0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box(), &leave);
    ticks(5);
    EXPECT_FALSE(box()->isClosing());
    ticks(1);
    EXPECT_TRUE(box()->isClosing());
}

TEST_F(WidgetsAlertBox, DragStopsAtTheTopLeftAndSnapsNearTheBottom)
{
    AlertMessageBox::message("drag me");
    finishSlide();
    drag(QPoint(10, 10), QPoint(-50, -80));
    EXPECT_EQ(box()->homePosition(), QPoint(0, 0));
    EXPECT_EQ(box()->pos(), QPoint(0, 0));

    const QSize s = screen();
    // Less than 300 pixels above the bottom: lands 200 above it.
    drag(QPoint(10, 10), QPoint(110, s.height() - 290 + 10));
    EXPECT_EQ(box()->homePosition(), QPoint(100, s.height() - 200));
    // Far right: stops 300 from the right edge.
    drag(QPoint(10, 10), QPoint(s.width() + 500, 110));
    EXPECT_EQ(box()->homePosition(), QPoint(s.width() - 300, 100));

    // The next slides use the new home position.
    ticks(6);
    finishSlide();
    AlertMessageBox::message("again");
    finishSlide();
    EXPECT_EQ(box()->geometry(), QRect(s.width() - 300, 100, 300, 200));
}

TEST_F(WidgetsAlertBox, MessageDuringTheClosingSlideIsShown)
{
    AlertMessageBox::message("old");
    finishSlide();
    ticks(6);
    ASSERT_TRUE(box()->isClosing());
    AlertMessageBox::message("late");
    EXPECT_EQ(box()->pendingMessages(), QStringList{"late"});
    finishSlide();  // the closing slide ends: only what was shown before is cleared
    EXPECT_TRUE(box()->isBusy());
    EXPECT_FALSE(box()->isClosing());
    EXPECT_EQ(box()->textArea()->toPlainText(), QString("late"));
    finishSlide();
    EXPECT_EQ(box()->height(), 200);
    EXPECT_TRUE(box()->pendingMessages().isEmpty());
}

TEST_F(WidgetsAlertBox, CloseButtonEmptiesAndHidesAtOnce)
{
    AlertMessageBox::message("x");
    finishSlide();
    box()->closeButton()->click();
    EXPECT_EQ(box()->height(), 0);
    EXPECT_FALSE(box()->isTicking());
    EXPECT_TRUE(box()->textArea()->toPlainText().isEmpty());
}

TEST_F(WidgetsAlertBox, AttachedOwnerTakesTheBoxAlong)
{
    {
        QObject owner;
        AlertMessageBox::attachParent(&owner);
        EXPECT_NE(box(), nullptr);
    }
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(AlertMessageBox::animation(), nullptr);
}

// The close button empties the box while the mouse still holds it: the button and the skin are
// painted again in a box that shows nothing, and no paint may reach a window of no height.
TEST_F(WidgetsAlertBox, ClosedBoxPaintsNothingWhileItsButtonIsHeld)
{
    AlertMessageBox::message("x");
    finishSlide();
    QTest::mousePress(box()->closeButton(), Qt::LeftButton);
    box()->closeButton()->click();
    box()->closeButton()->repaint();
    box()->repaint();
    QTest::mouseRelease(box()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(box()->isVisible() && box()->height() == 0) << "a shown box of no height";
    // The next message opens it again.
    AlertMessageBox::message("y");
    finishSlide();
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(box()->height(), 200);
}

// Closed a third into the opening slide: the slide stops with the close, and the next message
// opens the box again, whether it comes while the slide would still run or after it would have
// ended.
TEST_F(WidgetsAlertBox, MessageAfterACloseDuringTheOpeningSlideIsShown)
{
    for (const bool slideWouldHaveEnded : {false, true}) {
        SCOPED_TRACE(slideWouldHaveEnded ? "after the slide's end" : "during the slide");
        AlertMessageBox::forceDestroy();
        AlertMessageBox::message("first");
        QPropertyAnimation* a = AlertMessageBox::animation();
        ASSERT_EQ(a->state(), QAbstractAnimation::Running);
        a->setCurrentTime(a->duration() / 3);
        box()->closeButton()->click();
        EXPECT_FALSE(box()->isVisible());
        if (slideWouldHaveEnded && a->state() == QAbstractAnimation::Running)
            a->setCurrentTime(a->duration());
        EXPECT_FALSE(box()->isVisible());

        AlertMessageBox::message("second");
        finishSlide();
        EXPECT_TRUE(box()->isVisible());
        EXPECT_EQ(box()->height(), 200);
        EXPECT_EQ(box()->textArea()->toPlainText(), QString("second"));
        EXPECT_TRUE(box()->isTicking());
    }
}
