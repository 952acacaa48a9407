// The timeline bar: geometry, section operations by times, texts, mouse drags and painting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>

#include <functional>

#include "corvane/views/QScheduleCtl.h"
#include "tests/corvane/users/ScheduleTestSupport.h"

namespace {

// The spans are joined by the fullwidth tilde U+FF5E; an ASCII "~" in an expected text would not
// match.
const QString kTilde = QString(QChar(0xFF5E));

QString Span(const char* a, const char* b) { return QLatin1String(a) + kTilde + QLatin1String(b); }

// Delivers the event at once, so the result can be checked on the next line. The left button
// counts as held for every type but the release, even for a move without a press before it, so the
// bar has to remember by itself whether a drag has begun.
void Send(QWidget* w, QEvent::Type type, int x, Qt::MouseButton button)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(x, 20), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// The stop halfway gives the bar more than one move, as a real drag does. From may lie right of
// to, which makes a drag to the left.
void Drag(QScheduleCtl& bar, int from, int to)
{
    Send(&bar, QEvent::MouseButtonPress, from, Qt::LeftButton);
    Send(&bar, QEvent::MouseMove, (from + to) / 2, Qt::NoButton);
    Send(&bar, QEvent::MouseMove, to, Qt::NoButton);
    Send(&bar, QEvent::MouseButtonRelease, to, Qt::LeftButton);
}

// A week editor's bar: 780 pixels, 31 pixels per hour, 00:00 at x 18.
struct EditorBar
{
    QScheduleCtl bar{nullptr, QScheduleCtl::ScheduleEdit};
    EditorBar() { bar.resizeItem(780, 40); }
    // Division cuts off the fraction: 12:20 gives 18 + 372 + 10 = 400, although 20 minutes are
    // 10.33 pixels. Reading pixel 400 back gives 382 * 60 / 31 = 739 minutes, or 12:19, so a time
    // off the hour may lose a minute on its way through pixels.
    static int X(int hour, int minute = 0) { return 18 + hour * 31 + minute * 31 / 60; }
};

// Renders the whole bar into an image filled with black, so a spot the bar leaves unpainted cannot
// pass for one of the expected colours. The mask drops the alpha byte.
QRgb Pixel(QScheduleCtl& bar, int x, int y)
{
    QImage image(bar.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    bar.render(&image);
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

TEST(ScheduleCtl, GeometryFollowsTheWidth)
{
    QScheduleCtl edit(nullptr, QScheduleCtl::ScheduleEdit);
    EXPECT_EQ(edit.size(), QSize(945, 31));
    EXPECT_EQ(edit.pixelsPerHour(), 37);
    EXPECT_EQ(edit.leftEdge(), 28);
    EXPECT_EQ(edit.rightEdge(), 916);
    EXPECT_EQ(QScheduleCtl(nullptr, QScheduleCtl::ScheduleShow).size(), QSize(619, 27));
    EXPECT_EQ(QScheduleCtl(nullptr, QScheduleCtl::ScheduleSmallShow).size(), QSize(464, 20));

    struct Case { int width; int pph; int left; int right; };
    // The numbers fit width / 25 for the hour, at least 1, with the 24 hours centred: 780 / 25
    // gives 31, the day takes 744 pixels, and (780 - 744) / 2 = 18 is left on each side. Below 24
    // pixels the left edge stays at 0 and the scale runs past the widget.
    const Case cases[] = {
        {780, 31, 18, 762}, {720, 28, 24, 696}, {25, 1, 0, 24}, {24, 1, 0, 24}, {3, 1, 0, 24}, {0, 1, 0, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        edit.resizeItem(c.width, 40);
        EXPECT_EQ(edit.width(), c.width);
        EXPECT_EQ(edit.pixelsPerHour(), c.pph);
        EXPECT_EQ(edit.leftEdge(), c.left);
        EXPECT_EQ(edit.rightEdge(), c.right);
    }
}

TEST(ScheduleCtl, BarWithoutGeometryIgnoresTheMouseAndConvertsNothing)
{
    // The value 2 is a type for which the bar sets up no scale. With 0 pixels per hour no x can be
    // turned into a time, so drags and the point form of addVectorPt must do nothing.
    QScheduleCtl bar(nullptr, static_cast<QScheduleCtl::ScheduleType>(2));
    EXPECT_EQ(bar.pixelsPerHour(), 0);
    Drag(bar, 10, 300);
    EXPECT_TRUE(SpansOf(bar).empty());
    bar.addVectorPt(QPoint(10, 0), QPoint(300, 0));
    EXPECT_TRUE(SpansOf(bar).empty());
    bar.addVectorPt(H(8), H(9)); // times still work
    EXPECT_EQ(SpansOf(bar), (Spans{{H(8), H(9)}}));
    // Resizing gives the bar its scale. The section added by times is still there, and from now on
    // the mouse works too.
    bar.resizeItem(780, 40);
    Drag(bar, EditorBar::X(10), EditorBar::X(11));
    EXPECT_EQ(SpansOf(bar), (Spans{{H(8), H(9)}, {H(10), H(11)}}));
}

TEST(ScheduleCtl, OperationsByTimes)
{
    using Op = std::function<void(QScheduleCtl&)>;
    // The two add forms differ at the end of the day. QTime cannot hold 24:00, so a typed 23:59
    // stands for 86400, while the form in seconds takes 23:59 literally as 86340.
    auto add = [](int s, int e) { return Op([=](QScheduleCtl& b) { b.addVectorPt(s, e); }); };
    auto addT = [](QTime s, QTime e) { return Op([=](QScheduleCtl& b) { b.addVectorPt(s, e); }); };
    auto erase = [](QTime s, QTime e) { return Op([=](QScheduleCtl& b) { b.earseVectorPt(s, e); }); };
    const Op reverse = [](QScheduleCtl& b) { b.reverse(); };
    const Op all = [](QScheduleCtl& b) { b.selectAll(); };
    const Op clear = [](QScheduleCtl& b) { b.clear(); };
    struct Case { const char* name; Spans before; Op op; Spans after; };
    // The results are sorted, and sections that touch or overlap become one: 08:00-10:00 and
    // 12:00-14:00 plus 10:00-12:00 give 08:00-14:00. Erasing inside a section splits it in two.
    // Empty and reversed spans change nothing.
    const Case cases[] = {
        {"typed 23:59 reaches the end", {}, addT(QTime(8, 0), QTime(23, 59)), {{H(8), 86400}}},
        {"seconds form keeps 23:59", {}, add(H(8), H(23, 59)), {{H(8), H(23, 59)}}},
        {"empty span ignored", {{H(1), H(2)}}, addT(QTime(10, 0), QTime(10, 0)), {{H(1), H(2)}}},
        {"reversed span ignored", {}, add(H(12), H(10)), {}},
        {"fills the gap", {{H(8), H(10)}, {H(12), H(14)}}, add(H(10), H(12)), {{H(8), H(14)}}},
        {"bridges the gap", {{H(8), H(10)}, {H(12), H(14)}}, add(H(9), H(13)), {{H(8), H(14)}}},
        {"covers both", {{H(8), H(10)}, {H(12), H(14)}}, add(H(7), H(15)), {{H(7), H(15)}}},
        {"lies in a gap", {{H(14), H(16)}, {H(8), H(10)}}, add(H(11), H(12)),
         {{H(8), H(10)}, {H(11), H(12)}, {H(14), H(16)}}},
        {"touches the start", {{H(8), H(10)}}, add(H(6), H(8)), {{H(6), H(10)}}},
        {"keeps seconds", {{H(8), H(10)}}, add(H(10), H(11) + 30), {{H(8), H(11) + 30}}},
        {"merge keeps a typed end", {{H(8), H(12, 20)}}, add(H(9), H(12)), {{H(8), H(12, 20)}}},
        {"erase middle", {{H(8), H(14)}}, erase(QTime(10, 0), QTime(11, 0)), {{H(8), H(10)}, {H(11), H(14)}}},
        {"erase head", {{H(8), H(14)}}, erase(QTime(8, 0), QTime(9, 0)), {{H(9), H(14)}}},
        {"erase tail", {{H(8), H(14)}}, erase(QTime(13, 0), QTime(14, 0)), {{H(8), H(13)}}},
        {"erase across two", {{H(8), H(10)}, {H(12), H(14)}}, erase(QTime(9, 0), QTime(13, 0)),
         {{H(8), H(9)}, {H(13), H(14)}}},
        {"erase typed whole day", {{0, 86400}}, erase(QTime(0, 0), QTime(23, 59)), {}},
        {"erase one minute", {{H(7), H(14)}}, erase(QTime(8, 0), QTime(8, 1)), {{H(7), H(8)}, {H(8, 1), H(14)}}},
        {"erase from empty", {}, erase(QTime(8, 0), QTime(9, 0)), {}},
        {"complement of empty", {}, reverse, {{0, 86400}}},
        {"complement of whole day", {{0, 86400}}, reverse, {}},
        {"complement", {{H(8), H(12)}, {H(14), H(18)}}, reverse, {{0, H(8)}, {H(12), H(14)}, {H(18), 86400}}},
        {"complement of the day's ends", {{0, H(8)}, {H(20), 86400}}, reverse, {{H(8), H(20)}}},
        {"select all", {{H(8), H(12)}}, all, {{0, 86400}}},
        {"clear", {{H(8), H(12)}, {H(14), H(18)}}, clear, {}},
    };
    EditorBar e;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One bar serves all cases, so each has to begin by loading its own sections.
        Load(e.bar, c.before);
        c.op(e.bar);
        EXPECT_EQ(SpansOf(e.bar), c.after);
    }
}

TEST(ScheduleCtl, PointsFollowTheTimes)
{
    EditorBar e;
    e.bar.addVectorPt(H(8), H(12, 20));
    QVector<tagPairPointAndTime> v;
    // Returns the number of sections, while the vector gets two entries for each, start and then
    // end. The end here is 12 * 31 + 10 = 382 pixels from the left edge.
    ASSERT_EQ(e.bar.getMyTime(v), 1);
    EXPECT_EQ(v[0].point.x(), 18 + 8 * 31);
    EXPECT_EQ(v[1].point.x(), 18 + 382);
    e.bar.resizeItem(945, 40);
    // The pixel positions follow the new width while the times stay: 08:00 moves from 18 + 248 =
    // 266 to 28 + 296 = 324.
    e.bar.getMyTime(v);
    EXPECT_EQ(v[0].point.x(), 28 + 8 * 37);
}

TEST(ScheduleCtl, SpanAndSummaryTexts)
{
    // The end of the day is written as 23:59, so 86400 and a literal 23:59 give the same text.
    EXPECT_EQ(QScheduleCtl::TimeTick2String(H(8), 86400), Span("08:00", "23:59"));
    EXPECT_EQ(QScheduleCtl::TimeTick2String(H(8), H(23, 59)), Span("08:00", "23:59"));
    // An invalid start reads as 00:00, and seconds are cut, not rounded: 09:05:42 becomes 09:05.
    // An end of 00:00, as on the next line, means the end of the day.
    EXPECT_EQ(QScheduleCtl::TimeTick2String(QTime(), QTime(9, 5, 42)), Span("00:00", "09:05"));
    EXPECT_EQ(QScheduleCtl::TimeTick2String(QTime(0, 0), QTime(0, 0)), Span("00:00", "23:59"));

    EditorBar e;
    QSignalSpy summary(&e.bar, &QScheduleCtl::signal_setTime);
    const Spans five = {{H(1), H(2)}, {H(3), H(4)}, {H(5), H(6)}, {H(7), H(8)}, {H(9), H(10)}};
    const QString three = Span("01:00", "02:00") + ",    " + Span("03:00", "04:00") + ",    " + Span("05:00", "06:00");
    struct Case { int sections; QString text; };
    // At most three spans are written out; from the fourth on, the same dots follow whatever the
    // number, so four and five sections give equal texts.
    const Case cases[] = {
        {0, QString()}, {1, Span("01:00", "02:00")}, {3, three}, {4, three + "     ...."}, {5, three + "     ...."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sections);
        Load(e.bar, Spans(five.begin(), five.begin() + c.sections));
        EXPECT_EQ(e.bar.summaryText(), c.text);
        // Checked before last() is called, which needs a non-empty list. It also shows that
        // loading no sections still sends a summary.
        ASSERT_FALSE(summary.isEmpty());
        EXPECT_EQ(summary.last().at(0).toString(), c.text);
    }
    // Emptying the day by complement or by erasing announces an empty summary.
    e.bar.selectAll();
    // Drops the earlier signals, so the check below sees only what the complement itself
    // announced.
    summary.clear();
    e.bar.reverse();
    ASSERT_FALSE(summary.isEmpty());
    EXPECT_EQ(summary.last().at(0).toString(), QString());
    e.bar.addVectorPt(H(1), H(2));
    summary.clear();
    e.bar.earseVectorPt(QTime(0, 0), QTime(23, 59));
    ASSERT_FALSE(summary.isEmpty());
    EXPECT_EQ(summary.last().at(0).toString(), QString());
}

TEST(ScheduleCtl, MouseDrags)
{
    // The drags start and end at pixels that read back as whole hours: 08:00 is 18 + 248 = 266 and
    // 10:00 is 18 + 310 = 328.
    const int x8 = EditorBar::X(8);
    const int x10 = EditorBar::X(10);
    struct Case { const char* name; bool erase; bool readOnly; Spans before; int from; int to; Spans after; };
    // An x off the scale is clamped to its nearer end: 5 becomes 18 (00:00) and 775 becomes 762
    // (24:00), which together select the day. Two points beyond the same end, such as 765 and 779,
    // clamp to one time and add nothing.
    const Case cases[] = {
        {"brush", false, false, {}, x8, x10, {{H(8), H(10)}}},
        {"brush right to left", false, false, {}, x10, x8, {{H(8), H(10)}}},
        {"left of the scale to right of it", false, false, {}, 5, 775, {{0, 86400}}},
        {"same x", false, false, {}, x8, x8, {}},
        {"both left of 00:00", false, false, {}, 3, 12, {}},
        {"both right of 24:00", false, false, {}, 765, 779, {}},
        {"merges with a section", false, false, {{H(9), H(12)}}, x8, x10, {{H(8), H(12)}}},
        {"erase", true, false, {{0, 86400}}, x8, x10, {{0, H(8)}, {H(10), 86400}}},
        {"erase on empty", true, false, {}, x8, x10, {}},
        {"read-only", false, true, {{H(1), H(2)}}, x8, x10, {{H(1), H(2)}}},
        // A typed end that no pixel reads back (12:20 is drawn at a pixel that reads 12:19) stays.
        {"inside a typed section", false, false, {{H(8), H(12, 20)}}, EditorBar::X(9), EditorBar::X(12, 20),
         {{H(8), H(12, 20)}}},
        {"past a typed end", false, false, {{H(8, 1), H(12, 20)}}, x10, EditorBar::X(15), {{H(8, 1), H(15)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bar for each case, because the erase and read-only settings would otherwise carry
        // over to the next one.
        EditorBar e;
        Load(e.bar, c.before);
        e.bar.setErase(c.erase);
        e.bar.setReadOnly(c.readOnly);
        QSignalSpy drag(&e.bar, &QScheduleCtl::signal_setTmpTime);
        Drag(e.bar, c.from, c.to);
        EXPECT_EQ(SpansOf(e.bar), c.after);
        if (!c.readOnly) {
            // Every drag on an editable bar, even one that changes nothing, has to finish with an
            // empty text so that the span shown during the drag disappears. A read-only bar sends
            // no drag text at all.
            ASSERT_FALSE(drag.isEmpty());
            EXPECT_EQ(drag.last().at(0).toString(), QString());
        } else {
            EXPECT_TRUE(drag.isEmpty());
        }
    }
}

TEST(ScheduleCtl, DragTextFollowsTheMouse)
{
    EditorBar e;
    QSignalSpy drag(&e.bar, &QScheduleCtl::signal_setTmpTime);
    Send(&e.bar, QEvent::MouseButtonPress, EditorBar::X(8), Qt::LeftButton);
    Send(&e.bar, QEvent::MouseMove, EditorBar::X(10), Qt::NoButton);
    // Just one signal after press and move: the press alone announces nothing.
    ASSERT_EQ(drag.size(), 1);
    EXPECT_EQ(drag.last().at(0).toString(), Span("08:00", "10:00"));
    Send(&e.bar, QEvent::MouseMove, 779, Qt::NoButton); // clamped to the day's end
    EXPECT_EQ(drag.last().at(0).toString(), Span("08:00", "23:59"));
    // Back at the starting point the span is empty, so the text is cleared at once, and the
    // release that follows adds no section.
    Send(&e.bar, QEvent::MouseMove, EditorBar::X(8), Qt::NoButton);
    EXPECT_EQ(drag.last().at(0).toString(), QString());
    Send(&e.bar, QEvent::MouseButtonRelease, EditorBar::X(8), Qt::LeftButton);
    EXPECT_TRUE(SpansOf(e.bar).empty());
    // Moves without a press show nothing.
    drag.clear();
    Send(&e.bar, QEvent::MouseMove, EditorBar::X(12), Qt::NoButton);
    EXPECT_TRUE(drag.isEmpty());
}

TEST(ScheduleCtl, PaintsSectionsDragAndScale)
{
    EditorBar e;
    e.bar.addVectorPt(H(8), H(10));
    // Sampled at 09:00, x 297, inside the section. The next sample at x 600 is about 18:46,
    // outside it, and shows the colour of an empty bar.
    EXPECT_EQ(Pixel(e.bar, EditorBar::X(9), 20), 0x6490a1u);
    EXPECT_EQ(Pixel(e.bar, 600, 20), 0x6d6d6du);
    EXPECT_EQ(Pixel(e.bar, 18, 1), 0x303133u);  // 00:00 tick, top
    EXPECT_EQ(Pixel(e.bar, 18, 38), 0x303133u); // and bottom
    EXPECT_EQ(Pixel(e.bar, 18 + 31, 6), 0x6d6d6du); // odd hour: short tick

    Send(&e.bar, QEvent::MouseButtonPress, EditorBar::X(12), Qt::LeftButton);
    Send(&e.bar, QEvent::MouseMove, EditorBar::X(14), Qt::NoButton);
    // During the drag the new span has a colour of its own; after the release the same pixel has
    // the colour of a stored section.
    EXPECT_EQ(Pixel(e.bar, EditorBar::X(13) - 1, 20), 0x2c4d5au);
    Send(&e.bar, QEvent::MouseButtonRelease, EditorBar::X(14), Qt::LeftButton);
    EXPECT_EQ(Pixel(e.bar, EditorBar::X(13) - 1, 20), 0x6490a1u);

    e.bar.setErase(true);
    Send(&e.bar, QEvent::MouseButtonPress, EditorBar::X(9), Qt::LeftButton);
    // The button is still held here, so the erased look is a preview. 09:30 (x 312) lies inside
    // the dragged span and 08:30 (x 281) before it, where the section has to stay visible.
    Send(&e.bar, QEvent::MouseMove, EditorBar::X(9, 50), Qt::NoButton);
    EXPECT_EQ(Pixel(e.bar, EditorBar::X(9, 30), 20), 0x6d6d6du); // erased span looks empty
    EXPECT_EQ(Pixel(e.bar, EditorBar::X(8, 30), 20), 0x6490a1u);
}

TEST(ScheduleCtl, CursorIsChosenOnEntering)
{
    EditorBar e;
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&e.bar, &enter);
    EXPECT_EQ(e.bar.cursor().shape(), Qt::BitmapCursor);
    // The active point is at the left edge of the 24 by 24 image, halfway down.
    EXPECT_EQ(e.bar.cursor().hotSpot(), QPoint(0, 12));
    EXPECT_EQ(e.bar.cursor().pixmap().size(), QSize(24, 24));
    const QImage brush = e.bar.cursor().pixmap().toImage();
    e.bar.setErase(true);
    EXPECT_EQ(e.bar.cursor().pixmap().toImage(), brush); // not before entering again
    QApplication::sendEvent(&e.bar, &enter);
    // Brush and eraser are both bitmap cursors, so their shape alone cannot tell them apart and
    // the images are compared.
    EXPECT_NE(e.bar.cursor().pixmap().toImage(), brush);
    e.bar.setReadOnly(true);
    QApplication::sendEvent(&e.bar, &enter);
    EXPECT_NE(e.bar.cursor().shape(), Qt::BitmapCursor);
}
