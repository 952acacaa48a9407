// The real-time alarm list with a node tree loaded from a pack; the ticks are driven by the tests.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QTreeWidgetItem>

#include "corvane/Alarm/InfoRealOutputViewTopWnd.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/Alarm/AlarmTestSupport.h"
#include "tests/tandrel/PackFixture.h"

namespace {

// kUnknown is left out of the pack in SetUp, so the tree cannot resolve it. kArea is added without
// a device, which gives the case of a source text with no device prefix.
enum : uint32_t {
    kDevice = 0x1000,
    kCh1 = 0x1001,
    kSensor1 = 0x1101,
    kArea = 0x1200,
    kUnknown = 0x7777,
};

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// Each test gets a fresh node tree and a fresh list. Nothing reaches the rows until a test calls
// slot_timeout, so what is queued, stored and shown can be checked separately.
class AlarmListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        using namespace tandrel_test;
        // The node library must be up before the pack is applied, and the device goes in ahead of
        // the channel and sensor that name it as their parent.
        TANDREL_Initial(0x1201);
        PackBuilder nodes;
        nodes.Add(DEV, OPERATOR_ADD, Device(kDevice, "DVR-1"));
        nodes.Add(CH, OPERATOR_ADD, Channel(kDevice, 0, kCh1, "Cam1"));
        nodes.Add(SENSOR, OPERATOR_ADD, Sensor(kDevice, 0, kSensor1, "Door"));
        nodes.Add(AREA, OPERATOR_ADD, Area(kArea, "Lobby"));
        TANDREL_UpdateNodeInfo(&nodes);
        list.reset(new CInfoRealOutputViewTopWnd(nullptr));
    }
    void TearDown() override
    {
        // The list goes first, while the tree it takes its source names from is still there.
        list.reset();
        TANDREL_Quit();
    }
    // Hands the state straight to the list, as a notice would. It only queues: state 1 is a start,
    // 0 an end, and the node and type travel packed in one index.
    void Start(uint32_t node, uint8_t type, signed char state = 1)
    {
        list->UpdateState(0, 0, ALARM_INDEX(node, type), state);
    }
    int Rows() const { return list->List()->topLevelItemCount(); }
    // The pointer belongs to the tree widget and is good only until the rows are rebuilt or
    // cleared.
    QTreeWidgetItem* Row(int i) const { return list->List()->topLevelItem(i); }

    std::unique_ptr<CInfoRealOutputViewTopWnd> list;
};

// All four starts go in before one tick, so row i must match case i: the queue's order is also the
// order of the rows.
TEST_F(AlarmListTest, EachKindGetsItsSourceTextColourAndStatus)
{
    const struct {
        uint32_t node;
        uint8_t type;
        QString source;
        QColor colour;
    } cases[] = {
        {kSensor1, 2, QStringLiteral("DVR-1_Door"), QColor(255, 0, 0)},
        {kCh1, 1, QStringLiteral("DVR-1_Cam1") + T("IDCS_MOTION_DETECT"), QColor(255, 255, 0)},
        {kCh1, 3, QStringLiteral("DVR-1_Cam1") + T("IDCS_VIDEO_LOSS"), QColor(192, 193, 194)},
        // A known node without a device: its own name, no separator.
        {kArea, 2, QStringLiteral("Lobby"), QColor(255, 0, 0)},
    };
    for (const auto& c : cases)
        Start(c.node, c.type);
    list->slot_timeout();
    ASSERT_EQ(Rows(), int(std::size(cases)));
    for (int i = 0; i < Rows(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Row(i)->text(1), cases[i].source);
        EXPECT_EQ(Row(i)->text(2), T("IDCS_ALARM_HAPPEN"));
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(Row(i)->foreground(column).color(), cases[i].colour);
            EXPECT_EQ(Row(i)->textAlignment(column), int(Qt::AlignCenter));
        }
    }
    // If the lookup returned nothing, the expected and the shown source would both lack the kind's
    // text and still agree, so the text itself is checked.
    EXPECT_NE(T("IDCS_MOTION_DETECT"), QString());
}

// The end and the unknown node leave no record at all. The unknown type is recorded with a general
// text but gets no row, hence one record and no rows.
TEST_F(AlarmListTest, EndsUnknownNodesAndUnknownTypesAddNoRow)
{
    Start(kSensor1, 2, 0);       // an end
    Start(kUnknown, 2);          // a node the tree does not know
    Start(kCh1, 7);              // a type without a meaning
    list->slot_timeout();
    EXPECT_EQ(Rows(), 0);
    ASSERT_EQ(list->StoredAlarms().size(), 1u);
    EXPECT_EQ(list->StoredAlarms()[0].alarmType, 7u);
    EXPECT_EQ(list->StoredAlarms()[0].source, T("IDCS_UNKNOWN_ALARM"));
    // A rebuild does not show it either.
    list->SensorBox()->setChecked(false);
    list->SensorBox()->setChecked(true);
    EXPECT_EQ(Rows(), 0);
}

// 3000 starts and then 2 make 3002 rows, while the store stops at 3001 and lets the oldest go.
// Rows are not trimmed by that, so they differ by one until the filter change rebuilds them from
// the store.
TEST_F(AlarmListTest, TheStoreKeepsTheNewestRecordsAndARebuildShowsOnlyThose)
{
    // Over two ticks, so that the queue never fills.
    for (int i = 0; i < 3000; ++i)
        Start(kSensor1, 2);
    list->slot_timeout();
    Start(kSensor1, 2);
    Start(kSensor1, 2);
    list->slot_timeout();
    EXPECT_EQ(list->GetDroppedCount(), 0u);
    EXPECT_EQ(list->StoredAlarms().size(), 3001u);
    EXPECT_EQ(Rows(), 3002);
    list->VideoLossBox()->setChecked(false);
    EXPECT_EQ(Rows(), 3001);
    // The mask has one bit for each kind: motion 1, sensor 2, video loss 4. Without video loss 1 +
    // 2 = 3 is left; without the sensor it would be 5.
    EXPECT_EQ(list->FilterMask(), 3u);
}

TEST_F(AlarmListTest, AHiddenKindIsStoredAndReturnsAtItsPlaceWithItsTime)
{
    const QRegularExpression format(QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{2}:\\d{2}$"));
    Start(kCh1, 1);
    list->slot_timeout();
    list->SensorBox()->setChecked(false);
    EXPECT_EQ(list->FilterMask(), 5u);
    Start(kSensor1, 2);
    list->slot_timeout();
    Start(kCh1, 3);
    list->slot_timeout();
    ASSERT_EQ(Rows(), 2);
    // Records stand in order of arrival: motion 0, the hidden sensor 1, video loss 2. The row that
    // comes back must show the time kept in record 1.
    const QString sensorTime = QDateTime::fromSecsSinceEpoch(list->StoredAlarms()[1].time)
                                   .toString(QStringLiteral("yyyy/M/d h:mm:ss"));
    const QString firstTime = Row(0)->text(0);
    EXPECT_TRUE(format.match(firstTime).hasMatch()) << firstTime.toStdString();

    list->SensorBox()->setChecked(true);
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(Row(0)->text(1), QStringLiteral("DVR-1_Cam1") + T("IDCS_MOTION_DETECT"));
    EXPECT_EQ(Row(1)->text(1), QStringLiteral("DVR-1_Door"));
    EXPECT_EQ(Row(2)->text(1), QStringLiteral("DVR-1_Cam1") + T("IDCS_VIDEO_LOSS"));
    EXPECT_EQ(Row(1)->text(0), sensorTime);
    EXPECT_EQ(Row(0)->text(0), firstTime);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(format.match(Row(i)->text(0)).hasMatch()) << i;
}

TEST_F(AlarmListTest, TogglingAKindNoRecordHasLeavesTheRowsAsTheyAre)
{
    Start(kSensor1, 2);
    Start(kSensor1, 2);
    list->slot_timeout();
    QTreeWidgetItem* first = Row(0);
    list->MotionBox()->setChecked(false);
    list->MotionBox()->setChecked(true);
    EXPECT_EQ(Rows(), 2);
    // The same item pointer shows that the rows were not rebuilt, which comparing texts could not
    // tell.
    EXPECT_EQ(Row(0), first);
}

// The motion start is still in the queue when the list is cleared, so it survives and becomes the
// only row at the next tick.
TEST_F(AlarmListTest, ClearingEmptiesViewAndStoreButKeepsTheQueue)
{
    Start(kSensor1, 2);
    list->slot_timeout();
    Start(kCh1, 1);
    list->slot_clear();
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(list->StoredAlarms().empty());
    list->slot_timeout();
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(list->StoredAlarms().size(), 1u);
    EXPECT_EQ(Row(0)->text(1), QStringLiteral("DVR-1_Cam1") + T("IDCS_MOTION_DETECT"));
}

// Column 0 holds the time, 1 the source and 2 the status.
TEST_F(AlarmListTest, LayoutBoundsAndColumns)
{
    EXPECT_EQ(list->maximumHeight(), 240);
    EXPECT_EQ(list->minimumHeight(), 35);
    EXPECT_EQ(list->List()->columnWidth(0), 180);
    EXPECT_EQ(list->List()->columnWidth(1), 300);
    EXPECT_EQ(list->List()->columnWidth(2), 120);
    EXPECT_EQ(list->List()->headerItem()->text(1), T("IDCS_ALARM_SOURCE"));
}

// The queue holds 3001, so 5000 starts drop 5000 - 3001 = 1999. The warning comes with the first
// drop, which is why it speaks of 1 alarm, and the other 1998 add no further one.
TEST_F(AlarmListTest, AFullQueueDropsTheOldestCountsAndWarnsOnce)
{
    alarm_test::WarningCapture warnings;
    for (int i = 0; i < 5000; ++i)
        Start(kSensor1, 2);
    EXPECT_EQ(list->GetPendingCount(), 3001u);
    EXPECT_EQ(list->GetLongestQueue(), 3001u);
    EXPECT_EQ(list->GetDroppedCount(), 1999u);
    EXPECT_EQ(warnings.CountContaining("alarm list: 1 alarms dropped, queue full"), 1);
    EXPECT_EQ(warnings.CountContaining("queue full"), 1);
    list->slot_timeout();
    EXPECT_EQ(list->GetPendingCount(), 0u);
    EXPECT_EQ(list->StoredAlarms().size(), 3001u);
}

// The fourth tick would make 8000 rows, past 2 * 3001 = 6002, so only the 3001 stored records are
// shown. The fifth adds 2000 to those and stays below the limit. No tick queues more than 2000, so
// nothing is dropped.
TEST_F(AlarmListTest, RowsAreRebuiltFromTheStoreWhenTheyReachTwiceItsSize)
{
    // Rows after each tick of 2000 starts: the fourth passes 6002 and is rebuilt from the records.
    const int expected[] = {2000, 4000, 6000, 3001, 5001};
    for (int rows : expected) {
        for (int i = 0; i < 2000; ++i)
            Start(kSensor1, 2);
        list->slot_timeout();
        EXPECT_EQ(Rows(), rows);
    }
    EXPECT_EQ(list->StoredAlarms().size(), 3001u);
}

} // namespace
