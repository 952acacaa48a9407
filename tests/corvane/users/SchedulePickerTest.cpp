#include <QTimer>
#include <QTreeWidgetItem>

#include <thread>

#include "corvane/users/ScheduleSelectLocalDlg.h"
#include "corvane/views/ScheduleWnd.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "tests/corvane/users/ScheduleFixture.h"
#include "tests/corvane/users/ScheduleTestSupport.h"

using namespace users_test;

namespace {

Spans Day(const ScheduleSelectLocalDlg& dlg, int day)
{
    QVector<tagPairPointAndTime> v;
    dlg.preview()->getScheduleTimeSection(day, v);
    return ToSpans(v);
}

int Ticked(const ScheduleSelectLocalDlg& dlg)
{
    int n = 0;
    for (int i = 0; i < dlg.list()->topLevelItemCount(); ++i)
        n += dlg.list()->topLevelItem(i)->checkState(0) == Qt::Checked;
    return n;
}

// Runs the dialog and presses the button once it is up.
int ExecPressing(ScheduleSelectLocalDlg& dlg, QPushButton* button)
{
    QTimer::singleShot(0, button, [button] { button->click(); });
    return dlg.exec();
}

} // namespace

TEST_F(SchedulePages, PickerOpensOnTheGivenScheduleAndReturnsTheTick)
{
    const unsigned int day = AddSchedule("Day", {{1, H(8), H(12)}});
    const unsigned int night = AddSchedule("Night", {{6, H(20), H(24)}});

    ScheduleSelectLocalDlg dlg(night);
    EXPECT_EQ(dlg.size(), QSize(945, 720));
    ASSERT_EQ(dlg.list()->topLevelItemCount(), 2);
    QTreeWidgetItem* nightItem = dlg.list()->topLevelItem(1);
    QTreeWidgetItem* dayItem = dlg.list()->topLevelItem(0);
    EXPECT_EQ(nightItem->checkState(0), Qt::Checked);
    EXPECT_EQ(Ticked(dlg), 1);
    EXPECT_EQ(dlg.list()->currentItem(), nightItem);
    EXPECT_EQ(Day(dlg, 6), (Spans{{H(20), H(24)}}));

    // The box of the ticked one unticks it; clicked again it chooses it again.
    nightItem->setCheckState(0, Qt::Unchecked);
    dlg.slot_itemClicked(nightItem, 0);
    EXPECT_EQ(dlg.GetCurScheduleID(), 0u);
    EXPECT_TRUE(Day(dlg, 6).empty());
    nightItem->setCheckState(0, Qt::Checked);
    dlg.slot_itemClicked(nightItem, 0);
    EXPECT_EQ(dlg.GetCurScheduleID(), night);
    EXPECT_EQ(Day(dlg, 6), (Spans{{H(20), H(24)}}));
    // Its text changes nothing; another schedule takes the tick and the preview.
    dlg.slot_itemClicked(nightItem, 0);
    EXPECT_EQ(dlg.GetCurScheduleID(), night);
    dlg.slot_itemClicked(dayItem, 0);
    EXPECT_EQ(dlg.GetCurScheduleID(), day);
    EXPECT_EQ(Ticked(dlg), 1);
    EXPECT_EQ(dayItem->checkState(0), Qt::Checked);
    EXPECT_EQ(Day(dlg, 1), (Spans{{H(8), H(12)}}));
    EXPECT_TRUE(Day(dlg, 6).empty());
    dlg.slot_itemClicked(nullptr, 0);

    EXPECT_EQ(ExecPressing(dlg, dlg.okButton()), int(QDialog::Accepted));
    EXPECT_EQ(dlg.GetCurScheduleID(), day);
    EXPECT_FALSE(dlg.IsCreateSchedule());

    for (unsigned int start : {0u, 4242u}) {
        ScheduleSelectLocalDlg none(start);
        EXPECT_EQ(Ticked(none), 0) << start;
        for (int d = 0; d < 7; ++d)
            EXPECT_TRUE(Day(none, d).empty()) << start;
        EXPECT_EQ(ExecPressing(none, none.okButton()), int(QDialog::Accepted));
        EXPECT_EQ(none.GetCurScheduleID(), 0u) << start;
    }

    ScheduleSelectLocalDlg create(night);
    EXPECT_EQ(ExecPressing(create, create.createButton()), int(QDialog::Accepted));
    EXPECT_TRUE(create.IsCreateSchedule());
    EXPECT_EQ(create.GetCurScheduleID(), night);

    ScheduleSelectLocalDlg cancel(night);
    EXPECT_EQ(ExecPressing(cancel, cancel.cancelButton()), int(QDialog::Rejected));
}

TEST_F(SchedulePages, PickerFollowsChangesMadeElsewhere)
{
    const unsigned int day = AddSchedule("Day", {{1, H(8), H(12)}});
    ScheduleSelectLocalDlg dlg(day);
    ASSERT_EQ(Ticked(dlg), 1);

    std::thread other([&] {
        DeleteSchedule(day);
        AddSchedule("Late", {{2, H(20), H(22)}});
    });
    other.join();
    ASSERT_TRUE(WaitFor([&] {
        return dlg.list()->topLevelItemCount() == 1 && dlg.list()->topLevelItem(0)->text(0) == "Late";
    }));
    EXPECT_EQ(Ticked(dlg), 0);
    EXPECT_EQ(dlg.GetCurScheduleID(), 0u);
    // The old preview stays until another schedule is clicked.
    EXPECT_EQ(Day(dlg, 1), (Spans{{H(8), H(12)}}));
    dlg.slot_itemClicked(dlg.list()->topLevelItem(0), 0);
    EXPECT_EQ(Day(dlg, 2), (Spans{{H(20), H(22)}}));
    EXPECT_TRUE(Day(dlg, 1).empty());
}
