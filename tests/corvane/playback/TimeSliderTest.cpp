// The time scale: zoom and move paths, time and pixel rules with narrow rulers, painting of
// segments and backup spans, the events of the mouse, and rows coming back from the pool.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <vector>

#include "corvane/playback/PlaybackDayTime.h"
#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/widgets/BEXWidgets.h"

using namespace PLAYBACK;
using Param = MV_INTERACTION_DEF::event_notify_param;

namespace {

// Keeps a copy of each notification in the order it arrives, so a test can check both how many
// events were raised and what they held.
class Recorder : public CObserver<Param>
{
public:
    void Update(Param p, CObservable<Param>*) override { seen.push_back(p); }
    std::vector<Param> seen;
};

// Copies the six words into a vector, which lets one comparison check the whole event and prints
// all of it on a mismatch.
std::vector<unsigned long long> Words(const Param& p)
{
    return std::vector<unsigned long long>(p.words, p.words + 6);
}

MV_INTERACTION_DEF::_event_info Seg(unsigned start, unsigned end, unsigned type)
{
    MV_INTERACTION_DEF::_event_info e;
    e.start = start;
    e.end = end;
    e.type = type;
    return e;
}

// sendEvent delivers synchronously, so the widget has already reacted when this returns. The
// button argument is the one that caused the event and held is the state after it: a move passes
// NoButton as its cause, and a release leaves its own button out of held.
void Mouse(QWidget* w, QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held)
{
    const QPoint at(x, 10);
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// A slider whose ruler is 750 pixels wide: 6 pixels per tick, the strip's origin at x 17.
class TimeSliderTest : public ::testing::Test
{
protected:
    // The recorder is attached after the rows are made, so seen holds nothing from resetByCount.
    // The events are processed last to let the layout settle, because the tests rely on exact
    // pixel positions.
    void SetUp() override
    {
        slider.resize(852, 200);
        slider.show();
        slider.resetByCount(4, false);
        slider.AddObserver(&recorder);
        QCoreApplication::processEvents();
    }
    ScaleHeaderItem* ruler() { return slider.header()->item(); }
    // A grab includes child widgets, so the handle would cover the strip pixels under it. It is
    // hidden first and not shown again here.
    QColor Pixel(int row, int x, int y)
    {
        ScaleChannelItem* item = slider.row(row);
        item->handle()->hide();
        return item->grab().toImage().pixelColor(x, y);
    }

    PlaybackTimeSlider slider;
    Recorder recorder;
};

} // namespace

TEST_F(TimeSliderTest, ZoomAndMovePaths)
{
    ASSERT_DOUBLE_EQ(ruler()->param().pixelsPerTick, 6.0);
    EXPECT_EQ(ruler()->param().minutesPerTick, 12);
    std::vector<int> out, in;
    // Zooming out lowers the minutes per tick, so less of the day is visible after each step.
    for (int i = 0; i < 6; ++i) {
        ruler()->slot_ZoomOutScale();
        out.push_back(ruler()->param().minutesPerTick);
    }
    EXPECT_EQ(out, (std::vector<int>{10, 8, 6, 4, 2, 1}));
    for (int i = 0; i < 6; ++i) {
        ruler()->slot_ZoomInScale();
        in.push_back(ruler()->param().minutesPerTick);
    }
    // The way back is not the way out reversed. Steps of two from 1 give odd values, and the last
    // step from 11 stops at 12 instead of 13. A value such as 7 is therefore reached only by first
    // going down to 1.
    EXPECT_EQ(in, (std::vector<int>{3, 5, 7, 9, 11, 12}));

    // At 12 minutes per tick the day fits: neither move changes anything.
    ruler()->slot_ScaleMoveRight();
    EXPECT_EQ(ruler()->param().firstTick, 0);
    ruler()->slot_ScaleMoveLeft();
    EXPECT_EQ(ruler()->param().firstTick, 0);
    // Down to 7 by the path 12 -> 1 -> 3 -> 5 -> 7.
    for (int i = 0; i < 6; ++i)
        ruler()->slot_ZoomOutScale();
    for (int i = 0; i < 3; ++i)
        ruler()->slot_ZoomInScale();
    ASSERT_EQ(ruler()->param().minutesPerTick, 7);
    // 1440 minutes / 7 is 205.7, and only whole ticks count.
    EXPECT_EQ(ruler()->param().tickCount, 205);
    for (int i = 0; i < 20; ++i)
        slider.header()->moveRightButton()->click();
    // The strip shows 720 / 6 = 120 ticks, so the last possible first tick is 205 - 120 = 85.
    // Further clicks must stay there.
    EXPECT_EQ(ruler()->param().firstTick, 85);
    // Every row follows the ruler.
    EXPECT_EQ(slider.row(3)->scale().firstTick, 85);
    EXPECT_EQ(slider.row(3)->scale().minutesPerTick, 7);
    for (int i = 0; i < 20; ++i)
        slider.header()->moveLeftButton()->click();
    EXPECT_EQ(ruler()->param().firstTick, 0);
}

// Checks both conversions with plain parameters and no widget. For 720 s at 12 minutes per tick
// the offset is one tick, so x is 17 + 6 = 23. The two directions are not exact inverses: 360 s
// gives x 20, but x 20 is 6 minutes plus half of the extra minute, which is 390 s.
TEST(TimeScaleRules, TimeAndPixelAcrossRulerWidths)
{
    struct Case {
        double ppt;
        int mpt, first;
        int seconds, x;  // TimeToPosition(seconds) == x
        // A separate input, so that a row can also ask for a pixel outside the ruler, such as 900
        // or 5.
        int backX, back; // PositionToTime(backX) == back
    } cases[] = {
        {6.0, 12, 0, 0, 17, 17, 0},
        {6.0, 12, 0, 720, 23, 23, 720},
        {6.0, 12, 0, 360, 20, 20, 390},        // the second term adds up to a minute
        {6.0, 12, 0, 86400, 737, 900, 86400},  // clamped to the visible span
        {12.0, 1, 600, 36000, 17, 5, 35940},   // left of the origin: before the span
        {12.0, 1, 600, 36030, 23, 23, 36060},
        {0.5, 12, 0, 7200, 22, 27, 14400},     // under one pixel per tick: no second term
        {0.0, 12, 0, 7200, 17, 27, 86400},     // no width at all: no division by zero
    };
    for (const Case& c : cases) {
        ScaleParam p;
        p.pixelsPerTick = c.ppt;
        p.minutesPerTick = c.mpt;
        // The ticks cover the whole day whatever the first visible tick is, as in the rows that
        // start at minute 600.
        p.tickCount = 1440 / c.mpt;
        p.firstTick = c.first;
        EXPECT_EQ(TimeToPosition(p, c.seconds), c.x) << c.ppt << " " << c.seconds;
        EXPECT_EQ(PositionToTime(p, c.backX), c.back) << c.ppt << " " << c.backX;
    }
}

TEST_F(TimeSliderTest, NarrowRulerDragAndRulerDragStayFinite)
{
    slider.resize(120, 100); // ruler narrower than its margins
    QCoreApplication::processEvents();
    EXPECT_LT(ruler()->param().pixelsPerTick, 1.0);
    Mouse(slider.row(0), QEvent::MouseButtonPress, 40, Qt::LeftButton, Qt::LeftButton);
    Mouse(slider.row(0), QEvent::MouseButtonRelease, 40, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(recorder.seen.size(), 2u);
    // The word is unsigned, so a negative time would turn into a huge number and fail this bound
    // as well.
    EXPECT_LE(recorder.seen[1].words[2], 86400u);
    // Dragging the ruler by 60 pixels at 6 pixels per tick shifts ten ticks back.
    slider.resize(852, 200);
    QCoreApplication::processEvents();
    for (int i = 0; i < 6; ++i)
        ruler()->slot_ZoomOutScale(); // 1 minute per tick
    // Centring on noon leaves room on both sides, so the drag below is not stopped at an end of
    // the day.
    ruler()->CenterOn(43200);
    const int first = ruler()->param().firstTick;
    Mouse(ruler(), QEvent::MouseButtonPress, 300, Qt::LeftButton, Qt::LeftButton);
    Mouse(ruler(), QEvent::MouseMove, 360, Qt::NoButton, Qt::LeftButton);
    Mouse(ruler(), QEvent::MouseButtonRelease, 360, Qt::LeftButton, Qt::NoButton);
    // Dragging to the right pulls earlier times into view, hence the smaller first tick: 60 pixels
    // / 6 = 10.
    EXPECT_EQ(ruler()->param().firstTick, first - 10);
}

// Walks through segment colours, clipping and the backup span on one slider. The steps depend on
// each other: the zoom level, the selected row and the backup times carry over from one block to
// the next.
TEST_F(TimeSliderTest, SegmentColoursClippingAndBackupSpan)
{
    // 12 minutes per tick at 6 pixels: 120 seconds a pixel; 3600 s is x 47.
    slider.resetChannelEvent(0, {Seg(3600, 7200, 0x5), Seg(10800, 14400, 0x18), Seg(18000, 18050, 0x8),
                                 Seg(21600, 25200, 0x0)});
    // The type is a set of bits, and a segment with several bits gets a single colour. This one
    // covers x 47 to 76, because 7200 s falls on x 77.
    EXPECT_EQ(Pixel(0, 60, 10), QColor(255, 255, 0));  // motion over manual
    // The segment band is 20 pixels high, from y 2 to y 21.
    EXPECT_EQ(Pixel(0, 47, 2), QColor(255, 255, 0));
    EXPECT_EQ(Pixel(0, 47, 21), QColor(255, 255, 0));
    EXPECT_NE(Pixel(0, 47, 22), QColor(255, 255, 0));
    EXPECT_NE(Pixel(0, 77, 10), QColor(255, 255, 0));  // the end pixel is left out
    EXPECT_EQ(Pixel(0, 110, 10), QColor(255, 0, 0));   // sensor over the fifth type
    // x 300 stands for (300 - 17) * 120 = 33960 s, past the last segment, so it shows the bare
    // strip.
    const QColor background = Pixel(0, 300, 10);
    EXPECT_EQ(Pixel(0, 167, 10), background);          // both ends on one pixel
    EXPECT_EQ(Pixel(0, 200, 10), background);          // type 0 is never drawn

    // A segment over the whole day, one minute per tick: clipped to the visible span.
    slider.resetChannelEvent(1, {Seg(0, 86400, 0x2)});
    for (int i = 0; i < 6; ++i)
        ruler()->slot_ZoomOutScale();
    ruler()->CenterOn(43200);
    // The view runs from minute 660 to 780, which is x 17 up to but not including 737. The segment
    // starts far left of it, so the first and last visible columns are filled and the margins next
    // to them stay free.
    EXPECT_EQ(Pixel(1, 17, 10), QColor(0, 128, 255));
    EXPECT_EQ(Pixel(1, 736, 10), QColor(0, 128, 255));
    EXPECT_NE(Pixel(1, 737, 10), QColor(0, 128, 255));
    EXPECT_NE(Pixel(1, 16, 10), QColor(0, 128, 255));

    // Backup span: not from 00:00:00, then white under a red hatch on the top half.
    for (int i = 0; i < 6; ++i)
        ruler()->slot_ZoomInScale();
    // Back at 12 minutes per tick the whole day is visible, and the positions used at the start of
    // this test hold again.
    ASSERT_EQ(ruler()->param().minutesPerTick, 12);
    // The backup slots take the current time of the selected row, so row 0 must be selected before
    // its times are set.
    slider.SelectChannel(0);
    slider.slot_SetBackupBeginTime();          // current time 0
    slider.slot_HandSetPlayPos(7200, 0);
    slider.slot_SetBackupEndTime();
    EXPECT_EQ(Pixel(0, 60, 5), QColor(255, 255, 0)); // begin 0: no span
    // Only the begin is set again. The end stays at 7200 s from above, so the span now covers x 47
    // to 76.
    slider.slot_HandSetPlayPos(3600, 0);
    slider.slot_SetBackupBeginTime();
    // The comma expression hides the handle before the grab, as it stands at 3600 s on the edge of
    // the span. One image serves the whole loop instead of a new grab for each pixel.
    const QImage image = (slider.row(0)->handle()->hide(), slider.row(0)->grab().toImage());
    int white = 0, red = 0;
    // Starts one pixel inside the left edge and covers 28 columns by the ten upper rows of the
    // band.
    for (int x = 48; x < 76; ++x)
        for (int y = 2; y <= 11; ++y) {
            const QColor c = image.pixelColor(x, y);
            white += c == QColor(Qt::white);
            red += c == QColor(255, 0, 0);
        }
    EXPECT_GT(white, 0);
    EXPECT_GT(red, 0);
    // The sum proves that each pixel is exactly white or exactly red, so the hatch has no blended
    // edge pixels.
    EXPECT_EQ(white + red, 28 * 10);
    EXPECT_EQ(image.pixelColor(60, 15), QColor(255, 255, 0)); // the segment below the span
    // Begin after end hides the span.
    slider.slot_HandSetPlayPos(9000, 0);
    // The begin is now 9000 s and the end still 7200 s. x 60 shows the yellow segment again, as no
    // span is painted over it.
    slider.slot_SetBackupBeginTime();
    EXPECT_EQ(Pixel(0, 60, 5), QColor(255, 255, 0));
}

TEST_F(TimeSliderTest, PressDragReleaseRaisesOneEventEach)
{
    ScaleChannelItem* strip = slider.row(2);
    Mouse(strip, QEvent::MouseButtonPress, 47, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(recorder.seen.size(), 1u);
    // The press raises 0xB01 with the row index in the fourth word. No time is given yet, since
    // the drag may still change it.
    EXPECT_EQ(Words(recorder.seen[0]), (std::vector<unsigned long long>{0xB01, 0, 0, 2, 0, 0}));
    EXPECT_TRUE(slider.row(2)->isSelected());
    EXPECT_FALSE(slider.row(0)->isSelected());
    Mouse(strip, QEvent::MouseMove, 60, Qt::NoButton, Qt::LeftButton);
    Mouse(strip, QEvent::MouseMove, 77, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(recorder.seen.size(), 1u); // nothing while dragging
    Mouse(strip, QEvent::MouseButtonRelease, 77, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(recorder.seen.size(), 2u);
    // The release raises 0xB02 with the final time in the third word: x 77 is 60 pixels from the
    // origin, and 60 * 120 = 7200 s.
    EXPECT_EQ(Words(recorder.seen[1]), (std::vector<unsigned long long>{0xB02, 0, 7200, 2, 0, 0}));
    EXPECT_EQ(slider.GetChannelCurTime(2), 7200u);
    // Without an index the call answers for row 2 here, the row that the press selected.
    EXPECT_EQ(slider.GetChannelCurTime(), 7200u);
    for (const Param& p : recorder.seen)
        EXPECT_NE(p.words[0], 0xB00u);
    // A move without the button only moves the tip.
    Mouse(strip, QEvent::MouseMove, 200, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(slider.GetChannelCurTime(2), 7200u);
    EXPECT_EQ(recorder.seen.size(), 2u);
}

// Shrinking the slider must not lose rows: the same widgets return at the same index with their
// segments.
TEST_F(TimeSliderTest, RowsComeBackFromThePoolWithTheirState)
{
    std::vector<ScaleChannelItem*> before;
    for (int i = 0; i < 4; ++i) {
        before.push_back(slider.row(i));
        // Each row gets a different hour, so a row that came back in another place would show the
        // wrong times.
        slider.resetChannelEvent(i, {Seg(3600u * (i + 1), 3600u * (i + 2), 0x1)});
    }
    slider.resetByCount(1, false);
    EXPECT_EQ(slider.channels()->count(), 1);
    EXPECT_EQ(slider.channels()->height(), 26);
    EXPECT_FALSE(before[2]->isVisible());
    // A pooled row is still reached by its index.
    EXPECT_TRUE(slider.hasChannelEvent(2));
    // Index 4 was never created, unlike index 2, which only left the view. Unknown indexes give
    // null, false, the current date or 0.
    EXPECT_EQ(slider.row(4), nullptr);
    EXPECT_FALSE(slider.hasChannelEvent(4));
    EXPECT_FALSE(slider.appendChannelEvent(4, Seg(0, 10, 1)));
    EXPECT_EQ(slider.GetEventDate(9), QDate::currentDate());
    EXPECT_EQ(slider.GetChannelEventFirstTime(9), 0u);
    slider.resetByCount(4, false);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(slider.row(i), before[i]);
        EXPECT_EQ(slider.GetChannelEventFirstTime(i), 3600u * (i + 1));
        EXPECT_EQ(slider.GetChannelEventLastTime(i), 3600u * (i + 2));
    }
    EXPECT_EQ(slider.channels()->height(), 4 * 26);
    Mouse(slider.row(2), QEvent::MouseButtonPress, 100, Qt::LeftButton, Qt::LeftButton);
    int selected = 0;
    for (const Param& p : recorder.seen)
        if (p.words[0] == 0xB01) {
            ++selected;
            EXPECT_EQ(p.words[3], 2u);
        }
    // Exactly one selection event may follow the press. A returned row that was hooked up a second
    // time would show here as a second event.
    EXPECT_EQ(selected, 1);
}

TEST_F(TimeSliderTest, FrameTimesMoveOnlyRowsWithSegmentsNotBeingDragged)
{
    slider.UpdateCurrentTimeByFrame(1, 5000);
    EXPECT_EQ(slider.GetChannelCurTime(1), 0u); // no segment
    slider.resetChannelEvent(1, {Seg(3600, 7200, 0x2)});
    slider.UpdateCurrentTimeByFrame(1, 5000);
    EXPECT_EQ(slider.GetChannelCurTime(1), 5000u);
    // The handle starts one pixel left of the time's position.
    EXPECT_EQ(slider.row(1)->handle()->x(), TimeToPosition(slider.row(1)->scale(), 5000) - 1);
    EXPECT_EQ(slider.row(1)->tipLabel()->text(), "01:23:20");
    Mouse(slider.row(1), QEvent::MouseButtonPress, 47, Qt::LeftButton, Qt::LeftButton);
    slider.UpdateCurrentTimeByFrame(1, 6000);
    // The press at x 47 set the row to 30 * 120 = 3600 s. The frame time of 6000 s is dropped
    // because the user is still holding the handle.
    EXPECT_EQ(slider.GetChannelCurTime(1), 3600u);
    Mouse(slider.row(1), QEvent::MouseButtonRelease, 47, Qt::LeftButton, Qt::NoButton);
    // A frame outside the zoomed view hides the handle and leaves the ruler alone.
    for (int i = 0; i < 6; ++i)
        ruler()->slot_ZoomOutScale();
    // Centring on 0 would need a first tick before the day begins, so it stops at 0. The view then
    // covers 120 minutes, up to 7200 s: 7100 lies inside and 7300 outside.
    ruler()->CenterOn(0);
    ASSERT_EQ(ruler()->param().firstTick, 0);
    slider.SelectChannel(1);
    slider.UpdateCurrentTimeByFrame(1, 7100);
    EXPECT_TRUE(slider.row(1)->handle()->isVisible());
    slider.UpdateCurrentTimeByFrame(1, 7300);
    EXPECT_FALSE(slider.row(1)->handle()->isVisible());
    EXPECT_EQ(ruler()->param().firstTick, 0);
    slider.AdjustPosTimeVisible(43200);
    // 43200 s is tick 720. Half of the 120 visible ticks go before it, which gives 660.
    EXPECT_EQ(ruler()->param().firstTick, 660);   // the time in the middle
    slider.AdjustPosTimeVisible(43300);
    EXPECT_EQ(ruler()->param().firstTick, 660);   // inside the view: kept
}

TEST_F(TimeSliderTest, ObserversAndHandSetPosition)
{
    // This observer lives only as long as the test body, while the slider belongs to the fixture,
    // so it is detached before the end.
    Recorder second;
    slider.AddObserver(&second);
    slider.AddObserver(&recorder); // moves to the end, once
    // A null observer must be ignored; the next event would otherwise go through it.
    slider.AddObserver(nullptr);
    slider.slot_HandSetPlayPos(4000, 3);
    ASSERT_EQ(recorder.seen.size(), 1u);
    ASSERT_EQ(second.seen.size(), 1u);
    EXPECT_EQ(Words(recorder.seen[0]), (std::vector<unsigned long long>{0xB02, 0, 4000, 3, 0, 0}));
    EXPECT_EQ(slider.GetChannelCurTime(3), 4000u);
    slider.slot_HandSetPlayPos(100000, 3);
    EXPECT_EQ(slider.GetChannelCurTime(3), 86400u); // clamped
    slider.DeleteObserver(&second);
    // Removing an observer that is no longer attached does nothing.
    slider.DeleteObserver(&second);
    slider.slot_ClickedChannel(1);
    // It saw the two position changes but not the click, which came after its removal. The
    // recorder saw all three.
    EXPECT_EQ(second.seen.size(), 2u);
    EXPECT_EQ(recorder.seen.size(), 3u);
    slider.ClearAllOberver();
    slider.slot_ClickedChannel(1);
    EXPECT_EQ(recorder.seen.size(), 3u);
}

TEST_F(TimeSliderTest, TipsRowsShowTheirTextAndNoMenu)
{
    slider.SetChannelTips(0, "Area 1: DVR-1_Camera 2");
    ScaleChannelItem* strip = slider.row(0);
    Mouse(strip, QEvent::MouseMove, 100, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(strip->tipLabel()->isVisible());
    EXPECT_EQ(strip->tipLabel()->text(), "Area 1: DVR-1_Camera 2");
    // Plain text keeps markup characters in a channel name from being interpreted as formatting.
    EXPECT_EQ(strip->tipLabel()->textFormat(), Qt::PlainText);
    Mouse(strip, QEvent::MouseButtonPress, 100, Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(strip->menu()->isVisible());
    // A new time must not replace the fixed text, although the label of a row without tips shows
    // the time.
    slider.row(0)->slot_UpdateTime(4000);
    EXPECT_EQ(strip->tipLabel()->text(), "Area 1: DVR-1_Camera 2");
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(strip, &leave);
    EXPECT_FALSE(strip->tipLabel()->isVisible());
    // A row without tips offers the time dialog.
    ASSERT_EQ(slider.row(1)->menu()->actions().size(), 1);
    // The entry of index 1 must contain 2, its number counted from one.
    EXPECT_TRUE(slider.row(1)->menu()->actions()[0]->text().contains("2"));
}

TEST_F(TimeSliderTest, DisabledRowsHaveNoHandle)
{
    PlaybackTimeSlider backup;
    backup.resize(852, 200);
    backup.resetByCount(3, true);
    backup.show();
    // The window has to be shown first, since before that any handle would count as not visible
    // and the checks would prove nothing.
    QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(backup.row(i)->handle()->isVisible());
        EXPECT_FALSE(backup.row(i)->handle()->isEnabled());
    }
    backup.resetByCount(0, true);
    EXPECT_EQ(backup.channels()->count(), 0);
}

TEST(PlaybackDayTimeTest, ClockTimesOnBothChangeDays)
{
    // The epoch values below hold for this zone only. tzset makes the C library read the new
    // setting, which then applies to the whole process.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    struct {
        QDate day;
        int seconds;
        unsigned long long epoch;
    } cases[] = {
        {QDate(2024, 3, 5), 0, 1709593200},
        {QDate(2024, 3, 5), 86399, 1709679599},
        {QDate(2024, 3, 31), 0, 1711839600},
        {QDate(2024, 3, 31), 3 * 3600, 1711846800},       // not midnight + 3 h
        {QDate(2024, 10, 27), 0, 1729980000},
        {QDate(2024, 10, 27), 2 * 3600 + 1800, 1729989000}, // the first 02:30
        {QDate(2024, 10, 27), 12 * 3600, 1730026800},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaybackDayTime::ToEpoch(c.day, c.seconds), c.epoch) << c.day.toString().toStdString() << " " << c.seconds;
        // The answer is the clock reading, not the time passed since midnight. At noon on 27
        // October 13 hours have passed, yet the result is 12 * 3600.
        EXPECT_EQ(PlaybackDayTime::SecondsOfDay(c.epoch), c.seconds);
        EXPECT_EQ(PlaybackDayTime::DayOf(c.epoch), c.day);
    }
    // Two instants one hour apart share this reading, so turning it back into an epoch gives the
    // first of them.
    EXPECT_EQ(PlaybackDayTime::SecondsOfDay(1729992600), 2 * 3600 + 1800); // the second 02:30
    // The day the clock goes back has 25 hours: 1729980000 + 90000 = 1730070000.
    EXPECT_EQ(PlaybackDayTime::ToEpoch(QDate(2024, 10, 27), 86400), 1730070000ull); // the next midnight
}
