// The playback page without a view: the side bar's mask and day range, its search button, the
// synchronisation timer, and the pane's layout buttons and next-frame rule without a controller.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>

#include "corvane/playback/AreaChannelTree.h"
#include "corvane/playback/PlaybackVideo.h"
#include "corvane/playback/PlaybackViewTopWnd.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/VideoToolbar.h"
#include "tests/corvane/playback/PaneTeardown.h"

namespace {

struct BerlinTime {
    BerlinTime()
    {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
};

class PlaybackPageTest : public ::testing::Test
{
protected:
    // Before the page: it takes today's date when it is built.
    BerlinTime berlin;
    PlaybackViewTopWnd page{nullptr, 4242};
};

} // namespace

TEST_F(PlaybackPageTest, SideBarStartsOnTodayWithEveryTypeAndNoSync)
{
    PlaybackControlBar* bar = page.GetControlBar();
    EXPECT_EQ(bar->calendar()->calendar()->selectedDate(), QDate::currentDate());
    EXPECT_FALSE(bar->recordTypes()->synBox()->isChecked());
    EXPECT_EQ(bar->recordTypes()->mask(), 0xFFu);
    EXPECT_FALSE(bar->searchButton()->isEnabled());
    // Manual and sensor alone.
    bar->recordTypes()->box(1)->setChecked(false);
    bar->recordTypes()->box(2)->setChecked(false);
    EXPECT_EQ(bar->recordTypes()->mask(), 0x9u);
    for (int i = 0; i < 4; ++i)
        bar->recordTypes()->box(i)->setChecked(false);
    EXPECT_EQ(bar->recordTypes()->mask(), 0u);
}

TEST_F(PlaybackPageTest, DayRangeOfTheCalendarInLocalTime)
{
    PlaybackControlBar* bar = page.GetControlBar();
    const struct {
        QDate day;
        unsigned long long start, end;
    } cases[] = {
        {QDate(2024, 3, 5), 1709593200, 1709679599},
        {QDate(2024, 3, 31), 1711839600, 1711922399},  // 23 hours
        {QDate(2024, 10, 27), 1729980000, 1730069999}, // 25 hours
    };
    for (const auto& c : cases) {
        bar->calendar()->calendar()->setSelectedDate(c.day);
        unsigned long long start = 0, end = 0;
        bar->DayRange(start, end);
        EXPECT_EQ(start, c.start) << c.day.toString().toStdString();
        EXPECT_EQ(end, c.end) << c.day.toString().toStdString();
    }
}

TEST_F(PlaybackPageTest, SyncTimerRunsOnceWhileSwitchedOn)
{
    EXPECT_FALSE(page.isSyncTimerActive());
    page.SwitchSynPlayback(true);
    page.SwitchSynPlayback(true);
    EXPECT_TRUE(page.isSyncTimerActive());
    page.SwitchSynPlayback(false);
    EXPECT_FALSE(page.isSyncTimerActive());
}

TEST_F(PlaybackPageTest, PaneLayoutButtonFollowsTheCountAndHasItsSlider)
{
    PlaybackVideo* pane = page.GetVideoDisplay();
    ASSERT_TRUE(pane->GetDisplayFrame());
    for (unsigned int count : {1u, 4u, 9u, 16u, 25u}) {
        pane->UpdateButtonState(count);
        int selected = 0;
        for (ToolbarButton* b : pane->toolbar()->ItemAll())
            if (b->group() == 1 && b->isSelect()) {
                ++selected;
                EXPECT_EQ(b->value(), int(count));
            }
        EXPECT_EQ(selected, 1) << count;
    }
    const int ids[] = {0, 1, 2, 3, 4, 301, 303, 304, 305, 306, 307, 308, 309, 310};
    for (int id : ids)
        EXPECT_TRUE(pane->toolbar()->itemAt(id)) << id;
    // Without a controller the buttons are set as asked.
    pane->UpdatePlayControlBtnState(true, false, true, true);
    EXPECT_TRUE(pane->toolbar()->itemAt(303)->isEnabled());
    EXPECT_FALSE(pane->toolbar()->itemAt(304)->isEnabled());
    pane->UpdateBackUpBtnState(true, false, false);
    EXPECT_TRUE(pane->toolbar()->itemAt(307)->isEnabled());
    EXPECT_FALSE(pane->toolbar()->itemAt(309)->isEnabled());
}

// A player's thread inside the pane's frame handler while the pane is deleted: the pane leaves
// its sources before its own part goes, so the call ends on the whole pane.
TEST(PlaybackPaneTeardown, FrameCallInProgressEndsBeforeThePaneIsTakenApart)
{
    CSyncObservable<CDecodeFrameData*> player;
    auto* pane = new SnapPendingPane<PlaybackVideo>(4243);
    pane->PendSnapshot(0, 7);
    player.AddObserver(pane);
    EXPECT_FALSE(FrameCallOutlivedTheDerivedPart(pane, player, 7));
}
