// The week editor: its rows, their layout and tool buttons, and loading, reading and typed input.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "corvane/views/ScheduleWnd.h"
#include "lexora/Lexora.h"
#include "tests/corvane/users/ScheduleTestSupport.h"

namespace {

Spans Day(const ScheduleWnd& w, int day)
{
    QVector<tagPairPointAndTime> v;
    w.getScheduleTimeSection(day, v);
    return ToSpans(v);
}

QList<ScheduleButton*> Buttons(ScheduleItem* row)
{
    return {row->manualButton(), row->selectAllButton(), row->reverseButton(), row->clearButton()};
}

void DragOn(QWidget* bar, int from, int to)
{
    for (auto [type, x] : {std::pair<QEvent::Type, int>{QEvent::MouseButtonPress, from},
                           {QEvent::MouseMove, to}, {QEvent::MouseButtonRelease, to}}) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(x, 20), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton),
                          Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    }
}

} // namespace

TEST(ScheduleWnd, NewEditorHasSevenEmptyEditableRowsSundayFirst)
{
    ScheduleWnd w;
    const char* days[] = {"IDCS_DEVC_SUNDAY", "IDCS_DEVC_MONDAY", "IDCS_DEVC_TUESDAY", "IDCS_DEVC_WEDNESDAY",
                          "IDCS_DEVC_THURSDAY", "IDCS_DEVC_FRIDAY", "IDCS_DEVC_SATURDAY"};
    ASSERT_EQ(w.item(7), nullptr);
    for (int d = 0; d < 7; ++d) {
        SCOPED_TRACE(d);
        ScheduleItem* row = w.item(d);
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(LANGUAGE_SRC_GetResourceString(days[d]).isEmpty());
        EXPECT_EQ(row->dayLabel()->text(), LANGUAGE_SRC_GetResourceString(days[d]));
        EXPECT_FALSE(row->bar()->isReadOnly());
        EXPECT_TRUE(Day(w, d).empty());
        for (ScheduleButton* b : Buttons(row))
            EXPECT_TRUE(b->isVisibleTo(row));
    }
    EXPECT_EQ(w.item(0)->manualButton()->text(), LANGUAGE_SRC_GetResourceString("IDCS_MANUAL_INPUT"));
    EXPECT_EQ(w.item(0)->clearButton()->text(), LANGUAGE_SRC_GetResourceString("IDCS_CLEAR_ALL"));
}

TEST(ScheduleWnd, ReadOnlyHidesButtonsAndIgnoresTheMouseButStillLoads)
{
    ScheduleWnd w;
    w.resizeItem(880, 85);
    w.setReadOnly(true);
    for (int d = 0; d < 7; ++d) {
        for (ScheduleButton* b : Buttons(w.item(d)))
            EXPECT_FALSE(b->isVisibleTo(w.item(d)));
        EXPECT_TRUE(w.item(d)->bar()->isReadOnly());
    }
    DragOn(w.item(3)->bar(), 100, 400);
    EXPECT_TRUE(Day(w, 3).empty());
    w.addScheduleTimeSection(3, H(8), H(9));
    EXPECT_EQ(Day(w, 3), (Spans{{H(8), H(9)}}));
    w.clear();
    EXPECT_TRUE(Day(w, 3).empty());
    w.setReadOnly(false);
    DragOn(w.item(3)->bar(), 18 + 8 * 31, 18 + 9 * 31);
    EXPECT_EQ(Day(w, 3), (Spans{{H(8), H(9)}}));
    EXPECT_TRUE(w.item(3)->clearButton()->isVisibleTo(w.item(3)));
}

TEST(ScheduleWnd, AddAndReadSectionsByDay)
{
    ScheduleWnd w;
    EXPECT_EQ(w.addScheduleTimeSection(1, 28800, 43200), 1);
    QVector<tagPairPointAndTime> v;
    EXPECT_EQ(w.getScheduleTimeSection(1, v), 1);
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0].time, 28800);
    EXPECT_EQ(v[1].time, 43200);
    EXPECT_EQ(w.getScheduleTimeSection(0, v), 0);
    EXPECT_TRUE(v.isEmpty());
    w.addScheduleTimeSection(2, H(1), H(2));
    EXPECT_EQ(w.addScheduleTimeSection(2, 43200, 43200), 1);
    EXPECT_EQ(Day(w, 2), (Spans{{H(1), H(2)}}));
    // Stored sections come back sorted by start, adjacent ones as one.
    w.addScheduleTimeSection(4, H(13), H(18));
    w.addScheduleTimeSection(4, H(8), H(12));
    w.addScheduleTimeSection(4, H(18), H(20));
    EXPECT_EQ(Day(w, 4), (Spans{{H(8), H(12)}, {H(13), H(20)}}));
}

TEST(ScheduleWnd, WeekToolsActOnEveryDay)
{
    ScheduleWnd w;
    auto load = [&w]() {
        w.clear();
        for (int d = 0; d < 7; ++d)
            w.addScheduleTimeSection(d, H(7), H(9) + d * 1800);
    };
    load();
    w.setEarse(true);
    w.manualInput(QTime(8, 0), QTime(10, 0));
    for (int d = 0; d < 7; ++d) {
        SCOPED_TRACE(d);
        EXPECT_TRUE(w.item(d)->bar()->isErase());
        Spans expected = {{H(7), H(8)}};
        if (H(9) + d * 1800 > H(10))
            expected.emplace_back(H(10), H(9) + d * 1800);
        EXPECT_EQ(Day(w, d), expected);
    }
    load();
    w.setEarse(false);
    w.manualInput(QTime(8, 0), QTime(10, 0));
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(Day(w, d), (Spans{{H(7), std::max(H(10), H(9) + d * 1800)}})) << d;
    w.allSelect();
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(Day(w, d), (Spans{{0, 86400}}));
    w.item(5)->clear();
    w.reverseSelect();
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(Day(w, d), (d == 5 ? Spans{{0, 86400}} : Spans{})) << d;
}

TEST(ScheduleWnd, RowToolsActOnTheirRowOnly)
{
    ScheduleWnd w;
    ScheduleItem* row = w.item(2);
    EXPECT_EQ(row->manualInput(QTime(20, 0), QTime(23, 59)), 1);
    EXPECT_EQ(Day(w, 2), (Spans{{H(20), 86400}}));
    for (int d : {0, 1, 3, 4, 5, 6})
        EXPECT_TRUE(Day(w, d).empty()) << d;
    row->reverseButton()->click();
    EXPECT_EQ(Day(w, 2), (Spans{{0, H(20)}}));
    row->selectAllButton()->click();
    EXPECT_EQ(Day(w, 2), (Spans{{0, 86400}}));
    row->setEarse(true);
    row->manualInput(QTime(0, 0), QTime(23, 59));
    EXPECT_TRUE(Day(w, 2).empty());
    w.addScheduleTimeSection(2, H(1), H(2));
    row->clearButton()->click();
    EXPECT_TRUE(Day(w, 2).empty());
    EXPECT_TRUE(Day(w, 1).empty());
}

TEST(ScheduleWnd, RowsAndWeekLayOutByPixels)
{
    ScheduleWnd w;
    w.resizeItem(880, 85);
    for (int d = 0; d < 7; ++d) {
        SCOPED_TRACE(d);
        ScheduleItem* row = w.item(d);
        EXPECT_EQ(row->geometry(), QRect(0, d * 84, 880, 85));
        EXPECT_EQ(row->bar()->pixelsPerHour(), 31);
    }
    ScheduleItem* row = w.item(0);
    EXPECT_EQ(row->dayLabel()->geometry(), QRect(2, 10, 80, 40));
    EXPECT_EQ(row->bar()->geometry(), QRect(85, 10, 780, 40));
    EXPECT_EQ(row->summaryLabel()->geometry(), QRect(85, 50, 400, 35));
    int right = 880 - 31;
    for (ScheduleButton* b : {row->clearButton(), row->reverseButton(), row->selectAllButton(), row->manualButton()}) {
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_EQ(b->geometry().right() + 1, right);
        EXPECT_EQ(b->y(), 60);
        EXPECT_EQ(b->height(), 20);
        EXPECT_EQ(b->width(), b->fontMetrics().horizontalAdvance(b->text()));
        EXPECT_GT(b->width(), 0);
        right = b->x() - 10;
    }
    EXPECT_EQ(row->dragLabel()->geometry(), QRect(row->manualButton()->x() - 130, 50, 100, 35));

    w.resizeItem(720, 60); // the picker's rows
    EXPECT_EQ(w.item(6)->geometry(), QRect(0, 6 * 59, 720, 60));
    EXPECT_EQ(w.item(6)->bar()->pixelsPerHour(), 24);
}

TEST(ScheduleWnd, LabelsShowSummaryAndDrag)
{
    ScheduleWnd w;
    w.resizeItem(880, 85);
    ScheduleItem* row = w.item(1);
    const QString span = QStringLiteral("08:00") + QChar(0xFF5E) + QStringLiteral("10:00");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(18 + 8 * 31, 20), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row->bar(), &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(18 + 10 * 31, 20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row->bar(), &move);
    EXPECT_EQ(row->dragLabel()->text(), span);
    EXPECT_EQ(row->summaryLabel()->text(), QString());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(18 + 10 * 31, 20), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(row->bar(), &release);
    EXPECT_EQ(row->dragLabel()->text(), QString());
    EXPECT_EQ(row->summaryLabel()->text(), span);
    EXPECT_EQ(row->summaryLabel()->textFormat(), Qt::PlainText);
    for (int k = 0; k < 5; ++k)
        w.addScheduleTimeSection(1, H(12 + 2 * k), H(13 + 2 * k));
    EXPECT_TRUE(row->summaryLabel()->text().endsWith(QStringLiteral("     ....")));
    w.clear();
    EXPECT_EQ(row->summaryLabel()->text(), QString());
}

TEST(ScheduleButton, HoverStyle)
{
    ScheduleButton b(QStringLiteral("Invert"), nullptr);
    EXPECT_TRUE(b.styleSheet().contains(QLatin1String("#929497")));
    EXPECT_TRUE(b.styleSheet().contains(QLatin1String("rgba(0,0,0,0)")));
    EXPECT_TRUE(b.styleSheet().contains(QLatin1String("15px")));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&b, &enter);
    EXPECT_TRUE(b.styleSheet().contains(QLatin1String("#3399FF")));
    EXPECT_TRUE(b.font().underline());
    EXPECT_EQ(b.cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&b, &leave);
    EXPECT_TRUE(b.styleSheet().contains(QLatin1String("#929497")));
    EXPECT_FALSE(b.font().underline());
    EXPECT_EQ(b.cursor().shape(), Qt::ArrowCursor);

    b.setEnterStyle(QStringLiteral("QPushButton{ color: red; }"), false);
    EXPECT_TRUE(b.styleSheet().contains(QLatin1String("#929497")));
    QApplication::sendEvent(&b, &enter);
    EXPECT_EQ(b.styleSheet(), QStringLiteral("QPushButton{ color: red; }"));
    b.setLeaveStyle(QStringLiteral("QPushButton{ color: blue; }"), true);
    EXPECT_EQ(b.styleSheet(), QStringLiteral("QPushButton{ color: blue; }"));
}

TEST(ScheduleWnd, DayNamesFitTheirLabel)
{
    struct Case { const char* name; int maxPx; int minPx; bool fits; };
    const Case cases[] = {
        {"Sunday", 16, 16, true},
        {"Wednesday", 16, 11, true},
        {"Wednesday, Thursday and Friday", 10, 10, false}, // the smallest size, cut as before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduleItem row(QString::fromUtf8(c.name), nullptr);
        row.resizeItem(880, 85);
        row.dayLabel()->ensurePolished();
        EXPECT_LE(row.dayLabel()->font().pixelSize(), c.maxPx);
        EXPECT_GE(row.dayLabel()->font().pixelSize(), c.minPx);
        if (c.fits) {
            EXPECT_LE(row.dayLabel()->fontMetrics().horizontalAdvance(row.dayLabel()->text()),
                      row.dayLabel()->width() - 2);
        }
        // The name never reaches the bar.
        EXPECT_LT(row.dayLabel()->geometry().right() + 2, row.bar()->x());
    }
}
