/*
 * Drives the pages that create a schedule and edit its week, from typed names and drawn sections
 * to the config pack they save. Input goes into the page's name edit and week editor; slot_Enter
 * then either shows one message box and keeps the input, or puts the page into its saving state
 * with a pack to inspect. Most checks end at that pack, while the last test applies it to the
 * schedule library and asks the library about single times. Pages fill or clear themselves when
 * shown, so a page is opened for its record first and shown afterwards. Times are seconds since
 * midnight, with 86400 as the end of the day.
 */
#include <QLabel>
#include <QTime>

#include "corvane/users/ScheduleCreateDlg.h"
#include "corvane/users/ScheduleModifyTimeSectionDlg.h"
#include "corvane/views/ScheduleWnd.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/corvane/users/ScheduleFixture.h"
#include "tests/corvane/users/ScheduleTestSupport.h"

using namespace users_test;
using CONFIGPACK_STRUCT::_schedule_name;
using CONFIGPACK_STRUCT::_schedule_time_section;

namespace {

QString T(const char* key)
{
    return LANGUAGE_SRC_GetResourceString(key);
}

using Entry = std::tuple<int, int, int>;

// Reads the time sections as (weekday, start, end) in the order they have in the pack. Nothing is
// sorted here, so a comparison with the result checks the page's own order as well.
std::vector<Entry> SavedSections(const CConfigPack* pack)
{
    std::vector<Entry> out;
    for (const auto& s : Records<_schedule_time_section>(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_SCHEDULE_TIME_SECTION))
        out.emplace_back(int(s.weekday), int(s.start), int(s.end));
    return out;
}

// The sections now in the editor for one day, as start and end pairs. This is what the user sees,
// which may differ from what the library holds.
Spans Day(const ScheduleEditPage& page, int day)
{
    QVector<tagPairPointAndTime> v;
    page.week()->getScheduleTimeSection(day, v);
    return ToSpans(v);
}

} // namespace

TEST_F(SchedulePages, CreateChecksInOrderAndSavesTheWeekByDay)
{
    AddSchedule("Work", {{1, H(8), H(9)}});
    // A null box means that the page has to save. The name is checked before the week: with a
    // blank name and an empty week only the name's box appears. Blanks around the name are
    // ignored, so " Work " collides with "Work", but case counts and "work" is a new name.
    struct Case {
        const char* name;
        QString typed;
        bool drawn;
        const char* box;
    } cases[] = {
        {"spaces only", "    ", true, "IDCS_PROMPT_NAME_EMPTY"},
        {"spaces only, empty week", "   ", false, "IDCS_PROMPT_NAME_EMPTY"},
        {"existing name", "Work", true, "IDCS_PROMPT_NAME_EXIST"},
        {"existing name, empty week", " Work ", false, "IDCS_PROMPT_NAME_EXIST"},
        {"valid name, empty week", "Late", false, "IDCS_PROMPT_SCHEDULE_PERIOD_EMPTY"},
        {"other case", "work", true, nullptr},
        {"blanks around", "  Work2  ", true, nullptr},
    };
    for (const Case& c : cases) {
        ScheduleCreateDlg page;
        open(page, 0);
        page.show();
        page.nameEdit()->setText(c.typed);
        // Drawn out of order on purpose: weekday 1 in the afternoon, weekday 0, then weekday 1 in
        // the morning. The pack has to list them by day and then by start, as (0, 0, 86400), (1,
        // 28800, 43200), (1, 46800, 64800).
        if (c.drawn) {
            page.week()->addScheduleTimeSection(1, H(13), H(18));
            page.week()->addScheduleTimeSection(0, 0, 86400);
            page.week()->addScheduleTimeSection(1, H(8), H(12));
        }
        BoxCloser closer;
        page.slot_Enter();
        if (c.box) {
            ASSERT_EQ(closer.texts.size(), 1u) << c.name;
            EXPECT_EQ(closer.texts[0], T(c.box)) << c.name;
            EXPECT_FALSE(page.isSaving()) << c.name;
            // A refusal leaves the text as typed, blanks included; only the saved name is trimmed.
            EXPECT_EQ(page.nameEdit()->text(), c.typed) << c.name;
            continue;
        }
        EXPECT_TRUE(closer.texts.empty()) << c.name;
        ASSERT_TRUE(page.isSaving()) << c.name;
        const auto names = Records<_schedule_name>(page.configPack(), CONFIGPACK_DATA_ITEM_ID::ITEM_SCHEDULE_NAME);
        ASSERT_EQ(names.size(), 1u) << c.name;
        EXPECT_EQ(QString::fromUtf8(names[0].name), c.typed.trimmed()) << c.name;
        EXPECT_EQ(SavedSections(page.configPack()),
                  (std::vector<Entry>{{0, 0, 86400}, {1, H(8), H(12)}, {1, H(13), H(18)}}))
            << c.name;
    }
}

TEST_F(SchedulePages, CreateToolsKeepTheModeAndApplyToTheWholeWeek)
{
    ScheduleCreateDlg page;
    open(page, 0);
    // The size is fixed because the layout checks at the end compare exact pixels.
    page.resize(1100, 900);
    page.show();
    EXPECT_TRUE(page.isBrushMode());
    EXPECT_EQ(page.nameEdit()->maxLength(), 60);
    EXPECT_TRUE(page.brushButton()->styleSheet().contains(QStringLiteral(":/skin/Btn_Sch_Add_Section.png")));

    // Brush: the typed span ending 23:59 reaches the end of every day.
    page.week()->manualInput(QTime(22, 0), QTime(23, 59));
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(Day(page, d), (Spans{{H(22), 86400}})) << d;

    page.eraserButton()->click();
    EXPECT_FALSE(page.isBrushMode());
    // The cuts are given as top, right, bottom, left. Choosing a tool swaps the right and left
    // cut, so the eraser now has 64 and 32 and the released brush 32 and 64.
    EXPECT_EQ(page.eraserButton()->styleSheet(),
              QStringLiteral("QPushButton { border-image:url(:/skin/Btn_Sch_Erase_Section.png) 0 64 0 32}"));
    EXPECT_EQ(page.brushButton()->styleSheet(),
              QStringLiteral("QPushButton { border-image:url(:/skin/Btn_Sch_Add_Section.png) 0 32 0 64}"));
    // The mode has to reach the bar of every day, since each bar handles its own mouse drags.
    for (int d = 0; d < 7; ++d)
        EXPECT_TRUE(page.week()->item(d)->bar()->isErase()) << d;
    page.week()->manualInput(QTime(0, 0), QTime(23, 59));
    for (int d = 0; d < 7; ++d)
        EXPECT_TRUE(Day(page, d).empty()) << d;

    // A later showing starts empty and keeps the eraser.
    page.nameEdit()->setText(QStringLiteral("x"));
    page.week()->addScheduleTimeSection(3, H(1), H(2));
    page.hide();
    page.show();
    EXPECT_TRUE(page.nameEdit()->text().isEmpty());
    EXPECT_TRUE(Day(page, 3).empty());
    EXPECT_FALSE(page.isBrushMode());
    for (int d = 0; d < 7; ++d)
        EXPECT_TRUE(page.week()->item(d)->bar()->isErase()) << d;

    // Select all still selects with the eraser active; the tools for the whole week do not depend
    // on the mode.
    page.slot_allSelect();
    EXPECT_EQ(Day(page, 5), (Spans{{0, 86400}}));
    page.slot_clear();
    page.week()->addScheduleTimeSection(2, H(6), H(18));
    // Works on each day separately: weekday 2 keeps what lies outside 06:00-18:00, while the empty
    // weekday 4 becomes a whole day.
    page.slot_reverseSelect();
    EXPECT_EQ(Day(page, 2), (Spans{{0, H(6)}, {H(18), 86400}}));
    EXPECT_EQ(Day(page, 4), (Spans{{0, 86400}}));
    page.brushButton()->click();
    EXPECT_TRUE(page.isBrushMode());
    EXPECT_FALSE(page.week()->item(0)->bar()->isErase());

    // Layout: the tools end at the header's right, the eraser before them.
    EXPECT_EQ(page.clearButton()->geometry().right() + 1, 934);
    EXPECT_EQ(page.eraserButton()->geometry().right() + 1 + 51, page.manualButton()->x());
    EXPECT_EQ(page.week()->geometry(), QRect(85, 65, 880, 600));
}

TEST_F(SchedulePages, TimeSectionPageLoadsAndReplacesTheSections)
{
    // Weekday 2 is given as two sections that meet at 13:00, later one first; the editor joins
    // them into 08:00-18:00.
    const unsigned int id =
        AddSchedule("Shift", {{2, H(13), H(18)}, {2, H(8), H(13)}, {0, H(1), H(2)}});
    ScheduleModifyTimeSectionDlg page;
    open(page, id);
    page.show();
    EXPECT_TRUE(page.mainTitle()->text().contains(QStringLiteral("Shift")));
    EXPECT_EQ(Day(page, 2), (Spans{{H(8), H(18)}}));
    EXPECT_EQ(Day(page, 0), (Spans{{H(1), H(2)}}));

    page.week()->addScheduleTimeSection(6, H(20), H(21));
    BoxCloser closer;
    page.slot_Enter();
    EXPECT_TRUE(closer.texts.empty());
    ASSERT_TRUE(page.isSaving());
    // The pack carries the whole week and not only the added section, and weekday 2 goes out in
    // its joined form.
    EXPECT_EQ(SavedSections(page.configPack()),
              (std::vector<Entry>{{0, H(1), H(2)}, {2, H(8), H(18)}, {6, H(20), H(21)}}));

    // An empty week is refused; a vanished schedule is reported by the builder's refusal.
    ScheduleModifyTimeSectionDlg other;
    open(other, id);
    other.show();
    other.slot_clear();
    other.slot_Enter();
    other.week()->addScheduleTimeSection(1, H(1), H(2));
    // Deleted after the page has loaded it, so the name and week are still on screen and only the
    // attempt to save can notice the loss.
    DeleteSchedule(id);
    other.slot_Enter();
    // The closer has been active since the first page's save, so two texts mean one for each
    // refused Enter and none for that save.
    ASSERT_EQ(closer.texts.size(), 2u);
    EXPECT_EQ(closer.texts[0], T("IDCS_PROMPT_SCHEDULE_PERIOD_EMPTY"));
    EXPECT_EQ(closer.texts[1], T("IDCS_DATA_UPDATE_FAIL"));
    EXPECT_FALSE(other.isSaving());
    // The drawn week survives the failure, so the user's work is not lost.
    EXPECT_EQ(Day(other, 1), (Spans{{H(1), H(2)}}));

    // Opened for an unknown schedule, the page shows nothing of the one it showed before.
    open(other, 4242);
    other.hide();
    other.show();
    EXPECT_EQ(Day(other, 1), Spans{});
    EXPECT_FALSE(other.mainTitle()->text().contains(QStringLiteral("Shift")));
}

TEST_F(SchedulePages, SavedPackOfTheCreatePageIsAnsweredByTheLibrary)
{
    // The pack the page saves, applied on another thread.
    ScheduleCreateDlg page;
    open(page, 0);
    page.show();
    page.nameEdit()->setText(QStringLiteral("Work"));
    page.week()->addScheduleTimeSection(1, H(8), H(12));
    BoxCloser closer;
    page.slot_Enter();
    ASSERT_TRUE(page.isSaving());
    // The pack belongs to the page, so the page has to outlive the thread. The join makes sure
    // that the library has taken in the whole pack before it is read below.
    std::thread applier([&] { SCHE_UpdateInfo(page.configPack()); });
    applier.join();
    CSchItemIterator it;
    ASSERT_TRUE(it.HasNext());
    // The pack's schedule is the only one this test adds, so the first item is the one to ask
    // about; GetItemID refers to the item GetNext has moved to.
    it.GetNext();
    const unsigned int id = it.GetItemID();
    EXPECT_TRUE(SCHE_IsInSchedule(id, 1, H(9)));
    // The end is exclusive, so 12:00 is already outside a section that ends there.
    EXPECT_FALSE(SCHE_IsInSchedule(id, 1, H(12)));
    EXPECT_FALSE(SCHE_IsInSchedule(id, 2, H(9)));
}
