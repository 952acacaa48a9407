#include <QTreeWidgetItem>

#include <thread>

#include "corvane/users/ScheduleAddModifyDeleteDlg.h"
#include "corvane/views/ScheduleWnd.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "tests/corvane/users/ScheduleFixture.h"
#include "tests/corvane/users/ScheduleTestSupport.h"

using namespace users_test;

namespace {

QStringList Names(const ScheduleAddModifyDeleteDlg& page)
{
    QStringList out;
    for (int i = 0; i < page.list()->topLevelItemCount(); ++i)
        out << page.list()->topLevelItem(i)->text(0);
    return out;
}

Spans Day(const ScheduleAddModifyDeleteDlg& page, int day)
{
    QVector<tagPairPointAndTime> v;
    page.week()->getScheduleTimeSection(day, v);
    return ToSpans(v);
}

} // namespace

TEST_F(SchedulePages, ListFollowsTheLibraryAndKeepsTheSelection)
{
    ScheduleAddModifyDeleteDlg page;
    page.resize(1400, 900);
    page.show();
    QCoreApplication::processEvents();
    // No schedules: only create is offered.
    EXPECT_EQ(page.list()->topLevelItemCount(), 0);
    EXPECT_TRUE(page.createButton()->isEnabled());
    EXPECT_FALSE(page.changeButton()->isEnabled());
    EXPECT_FALSE(page.deleteButton()->isEnabled());
    EXPECT_FALSE(page.week()->isVisible());

    // Changes applied from another thread reach the list on the GUI thread.
    unsigned int day = 0, empty = 0, night = 0;
    std::thread writer([&] {
        day = AddSchedule("Day", {{1, H(8), H(12)}, {1, H(13), H(18)}});
        empty = AddSchedule("Empty", {});
        night = AddSchedule("Night", {{6, H(20), H(24)}});
    });
    writer.join();
    ASSERT_TRUE(WaitFor([&] { return page.list()->topLevelItemCount() == 3; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Names(page), (QStringList{"Day", "Empty", "Night"}));
    EXPECT_EQ(page.currentScheduleID(), day);
    EXPECT_EQ(page.list()->currentItem()->data(0, Qt::UserRole).toUInt(), day);
    EXPECT_EQ(Day(page, 1), (Spans{{H(8), H(12)}, {H(13), H(18)}}));
    EXPECT_TRUE(page.week()->isVisible());
    EXPECT_TRUE(page.changeButton()->isEnabled());
    EXPECT_TRUE(page.deleteButton()->isEnabled());
    EXPECT_FALSE(page.week()->item(0)->manualButton()->isVisible());

    // A schedule without sections shows an empty, visible week.
    page.list()->setCurrentItem(page.list()->topLevelItem(1));
    EXPECT_EQ(page.currentScheduleID(), empty);
    EXPECT_TRUE(page.week()->isVisible());
    for (int d = 0; d < 7; ++d)
        EXPECT_TRUE(Day(page, d).empty()) << d;

    // The selection shows the chosen week; it survives a refresh.
    page.list()->setCurrentItem(page.list()->topLevelItem(2));
    EXPECT_EQ(page.currentScheduleID(), night);
    EXPECT_EQ(Day(page, 6), (Spans{{H(20), H(24)}}));
    EXPECT_TRUE(Day(page, 1).empty());
    page.slot_UpdateResource();
    EXPECT_EQ(page.currentScheduleID(), night);
    EXPECT_EQ(page.list()->currentItem()->text(0), QStringLiteral("Night"));

    // The selected one deleted: the first remaining one is shown.
    DeleteSchedule(night);
    ASSERT_TRUE(WaitFor([&] { return page.list()->topLevelItemCount() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(page.currentScheduleID(), day);
    EXPECT_EQ(Day(page, 1), (Spans{{H(8), H(12)}, {H(13), H(18)}}));

    // Everything deleted: back to nothing chosen.
    DeleteSchedule(day);
    DeleteSchedule(empty);
    ASSERT_TRUE(WaitFor([&] { return page.list()->topLevelItemCount() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(page.currentScheduleID(), 0u);
    EXPECT_FALSE(page.week()->isVisible());
    EXPECT_FALSE(page.changeButton()->isEnabled());
}

TEST_F(SchedulePages, ListButtonsOpenThePagesWithTheSchedule)
{
    const unsigned int first = AddSchedule("First", {{2, H(1), H(2)}});
    const unsigned int second = AddSchedule("Second", {{3, H(1), H(2)}});
    OpenedSchedulePage* create = registerPage(0x10203F, "CMDID_CREATE_SCHEDULE");
    OpenedSchedulePage* change = registerPage(0x102041, "CMDID_CHANGE_SCHEDULE");
    OpenedSchedulePage* remove = registerPage(0x102044, "CMDID_DELETE_SCHEDULE");
    ScheduleAddModifyDeleteDlg page;
    page.resize(1400, 900);
    page.show();
    ASSERT_TRUE(WaitFor([&] { return page.list()->topLevelItemCount() == 2; }));

    page.createButton()->click();
    EXPECT_EQ(create->opened, 1);
    EXPECT_EQ(create->target, 0u);
    page.list()->setCurrentItem(page.list()->topLevelItem(1));
    page.changeButton()->click();
    EXPECT_EQ(change->target, second);
    page.deleteButton()->click();
    EXPECT_EQ(remove->target, second);

    // The double click needs the list's own entry in the registry.
    page.slot_itemDoubleClicked(page.list()->topLevelItem(0));
    EXPECT_EQ(change->opened, 1);
    registerPage(0x102040, "CMDID_CHANGE_AND_DELETE_SCHEDULE");
    page.slot_itemDoubleClicked(page.list()->topLevelItem(0));
    EXPECT_EQ(change->opened, 2);
    EXPECT_EQ(change->target, first);
    page.slot_itemDoubleClicked(nullptr);
    EXPECT_EQ(change->opened, 2);

    // The week view's rows follow the page size; tiny pages do not break it.
    page.resize(1000, 800);
    EXPECT_EQ(page.week()->item(0)->width(), int(0.64 * 1000 - 77));
    EXPECT_EQ(page.week()->item(0)->height(), (800 - 240) / 7);
    page.resize(60, 60);
    page.resize(1000, 800);
    EXPECT_EQ(page.week()->item(0)->width(), int(0.64 * 1000 - 77));
}
