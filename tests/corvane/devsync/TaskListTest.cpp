// The download task list and its label: numbering, progress and elapsed texts, check boxes and
// the stop button, stops by channel, the stops of deleted channels and the stop of every download
// at the end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleOptionButton>

#include <set>

#include "corvane/devsync/DownLoadTaskDlg.h"
#include "corvane/devsync/DownloadTipsLabel.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "tests/corvane/ChannelPlacement.h"
#include "tests/corvane/PageClicks.h"

namespace {

unsigned long long g_now = 0;
unsigned long long Now()
{
    return g_now;
}

// 2024-05-01 10:00:00 and 11:00:00 in Berlin.
const unsigned long long kTen = 1714550400;
const unsigned long long kEleven = kTen + 3600;

class TaskListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        DownLoadTaskDlg::SetClock(&Now);
        list = DownLoadTaskDlg::Instance();
        list->RemoveAllDownloadTask();
        list->SetStopHandlers(
            [this](unsigned int stream, unsigned int channel) {
                stops.push_back({stream, channel});
                return channel == 0 || channels[stream] == channel;
            },
            [this] { ++rest; });
    }
    void TearDown() override
    {
        list->SetStopHandlers(nullptr, nullptr);
        list->RemoveAllDownloadTask();
        DownLoadTaskDlg::SetClock(nullptr);
    }
    std::vector<std::string> Numbers() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < list->tree()->topLevelItemCount(); ++i)
            out.push_back(list->tree()->topLevelItem(i)->text(0).toStdString());
        return out;
    }

    DownLoadTaskDlg* list = nullptr;
    std::vector<std::pair<unsigned int, unsigned int>> stops;
    std::map<unsigned int, unsigned int> channels;
    int rest = 0;
};

using ChosenRows = TaskListTest;

} // namespace

TEST(TaskListTexts, ProgressAndElapsed)
{
    const struct {
        unsigned long long t;
        const char* text;
    } progress[] = {
        {kTen + 900, "25.00%"}, {kTen + 9, "0.25%"}, {kTen + 36, "1.00%"}, {kTen + 1802, "50.05%"},
        {kTen - 30, "0.00%"},   // a download begins at the key frame before its start
        {kEleven + 5, "100.00%"},
    };
    for (const auto& p : progress)
        EXPECT_EQ(DownLoadTaskDlg::PercentText(kTen, kEleven, p.t), p.text) << p.t;
    EXPECT_EQ(DownLoadTaskDlg::ElapsedText(3725000), "01:02:05");
    EXPECT_EQ(DownLoadTaskDlg::ElapsedText(90000000), "25:00:00");
    EXPECT_EQ(DownLoadTaskDlg::ElapsedText(0), "00:00:00");
}

TEST_F(TaskListTest, RowsNumberedAndTheLabelFollows)
{
    DownloadTipsLabel* label = DownloadTipsLabel::Instance();
    EXPECT_TRUE(label->isHidden());
    g_now = 1000;
    list->AddDownloadTask(600, kTen, kEleven);
    list->AddDownloadTask(601, kTen, kEleven);
    list->AddDownloadTask(602, kTen, kEleven);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "2", "3"}));
    QTreeWidgetItem* first = list->tree()->topLevelItem(0);
    EXPECT_EQ(first->text(1), "2024/05/01 10:00:00");
    EXPECT_EQ(first->text(2), "2024/05/01 11:00:00");
    EXPECT_EQ(first->text(3), "0.0%");
    EXPECT_EQ(first->text(4), "00:00:00");
    EXPECT_EQ(first->checkState(0), Qt::Unchecked);
    EXPECT_EQ(first->data(0, Qt::UserRole).toUInt(), 600u);
    EXPECT_EQ(label->text(), LANGUAGE_SRC_GetResourceString("IDCS_BACKUP_NUM_D").arg(3));
    EXPECT_FALSE(label->isHidden());
    list->RemoveDownloadTask(601);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "2"}));
    list->AddDownloadTask(603, kTen, kEleven);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "2", "3"}));
    g_now = 1000 + 3725000;
    list->UpdatePercentByFrameTime(603, kTen + 900);
    EXPECT_EQ(list->tree()->topLevelItem(2)->text(3), "25.00%");
    EXPECT_EQ(list->tree()->topLevelItem(2)->text(4), "01:02:05");
    list->UpdatePercentByFrameTime(999, kTen + 900); // no row: nothing
    list->RemoveAllDownloadTask();
    EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(label->text(), QString());
}

TEST_F(TaskListTest, HeaderBoxChecksRowsAndEnablesStop)
{
    for (unsigned int s : {600, 601, 602})
        list->AddDownloadTask(s, kTen, kEleven);
    EXPECT_FALSE(list->stopButton()->isEnabled());
    list->headerBox()->setChecked(true);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list->tree()->topLevelItem(i)->checkState(0), Qt::Checked);
    EXPECT_TRUE(list->stopButton()->isEnabled());
    list->headerBox()->setChecked(false);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list->tree()->topLevelItem(i)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(list->stopButton()->isEnabled());
    // One row checked: the stop button stops that one only.
    list->tree()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    list->slot_enableBtn(list->tree()->topLevelItem(1));
    EXPECT_TRUE(list->stopButton()->isEnabled());
    EXPECT_FALSE(list->headerBox()->isChecked());
    list->stopButton()->click();
    EXPECT_EQ(stops, (std::vector<std::pair<unsigned int, unsigned int>>{{601, 0}}));
    EXPECT_EQ(list->count(), 2);
}

TEST_F(TaskListTest, ChannelStopsAndTheStopOfEverything)
{
    channels = {{600, 11}, {601, 12}, {602, 11}};
    for (unsigned int s : {600, 601, 602})
        list->AddDownloadTask(s, kTen, kEleven);
    list->slot_ProcessStopDownload(11);
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(list->tree()->topLevelItem(0)->data(0, Qt::UserRole).toUInt(), 601u);
    stops.clear();
    for (unsigned int s : {603, 604})
        list->AddDownloadTask(s, kTen, kEleven);
    list->Stop();
    EXPECT_EQ(stops, (std::vector<std::pair<unsigned int, unsigned int>>{{601, 0}, {603, 0}, {604, 0}}));
    EXPECT_EQ(rest, 1); // then the downloads not listed yet
    EXPECT_EQ(list->count(), 0);
}

// The node tree's notices stop the downloads of a deleted channel, or of every channel of a
// deleted device, however it was placed; a change of place stops none.
TEST_F(TaskListTest, DeletionNotPlacementStopsTheDownloads)
{
    using namespace channel_placement;
    ForEachCase([this](Layout layout, const Case& c) {
        SCOPED_TRACE(Trace(layout, c));
        // The list is made once for the program; here it hears this node tree.
        TANDREL_DelNodeUpdateObserver(list);
        TANDREL_AddNodeUpdateObserver(list);
        list->RemoveAllDownloadTask();
        channels = {{600, 11}, {601, 12}, {602, 21}};
        for (unsigned int s : {600, 601, 602})
            list->AddDownloadTask(s, kTen, kEleven);
        ASSERT_TRUE(c.change());
        QCoreApplication::processEvents();
        std::set<unsigned int> left, expected;
        for (int i = 0; i < list->tree()->topLevelItemCount(); ++i)
            left.insert(channels[list->tree()->topLevelItem(i)->data(0, Qt::UserRole).toUInt()]);
        for (unsigned int ch : {11u, 12u, 21u})
            if (!c.ended.count(ch))
                expected.insert(ch);
        EXPECT_EQ(left, expected);
        TANDREL_DelNodeUpdateObserver(list);
    });
}

// Stop acts on the ticked rows and is enabled exactly while one is: ticks by the box, by the
// selection and by the keyboard, rows that finish, and the header box.
TEST_F(ChosenRows, StopTakesTheTickedDownloads)
{
    using namespace page_clicks;
    using Streams = std::vector<unsigned int>;
    const struct {
        std::vector<Step> steps;
        Streams finished; // downloads that end after the steps
        bool header;      // then a click on the header box
        Streams stopped;  // empty: the button is disabled
    } rows[] = {
        {{{Act::Tick, 1}}, {}, false, {601}},
        {{{Act::Tick, 0}, {Act::Tick, 2}}, {}, false, {600, 602}},
        {{{Act::Click, 0}, {Act::CtrlClick, 2}}, {}, false, {600, 602}},
        {{{Act::Click, 0}, {Act::CtrlClick, 2}, {Act::CtrlClick, 2}}, {}, false, {600}},
        {{{Act::Tick, 1}, {Act::Tick, 1}}, {}, false, {}},
        {{{Act::Focus, 0}}, {}, false, {}},
        {{{Act::Focus, 0}, {Act::Space, 0}}, {}, false, {600}},
        {{{Act::Focus, 0}, {Act::Space, 0}, {Act::Space, 0}}, {}, false, {}},
        {{{Act::Click, 0}, {Act::Space, 0}}, {}, false, {}},
        {{{Act::Tick, 1}}, {601}, false, {}},
        {{{Act::Tick, 0}, {Act::Tick, 1}}, {600}, false, {601}},
        {{}, {}, true, {600, 601, 602}},
        {{}, {600, 601, 602}, true, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Describe(row.steps) + (row.header ? ", header box" : ""));
        // A list of its own: focus makes a list's first row current only while it never had one.
        DownLoadTaskDlg page;
        Streams stopped;
        page.SetStopHandlers([&](unsigned int stream, unsigned int) { return stopped.push_back(stream), true; }, nullptr);
        for (unsigned int s : {600, 601, 602})
            page.AddDownloadTask(s, kTen, kEleven);
        page.resize(720, 600);
        page.show();
        ASSERT_TRUE(page.isVisible());
        VistaTreeWidget* tree = page.tree();
        Play(tree, row.steps, [&](int i) { return tree->model()->index(i, 0); });
        ASSERT_FALSE(HasFatalFailure());
        for (unsigned int s : row.finished)
            page.RemoveDownloadTask(s);
        std::vector<std::string> numbers, expected;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            numbers.push_back(tree->topLevelItem(i)->text(0).toStdString());
            expected.push_back(std::to_string(i + 1));
        }
        EXPECT_EQ(numbers, expected);
        if (row.header) {
            // On its box: the header box has no text.
            QStyleOptionButton box;
            box.initFrom(page.headerBox());
            const QRect at = page.headerBox()->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &box, page.headerBox());
            QTest::mouseClick(page.headerBox(), Qt::LeftButton, Qt::NoModifier, at.center());
        }
        EXPECT_EQ(page.stopButton()->isEnabled(), !row.stopped.empty());
        if (page.stopButton()->isEnabled())
            QTest::mouseClick(page.stopButton(), Qt::LeftButton);
        EXPECT_EQ(stopped, row.stopped);
        EXPECT_FALSE(page.stopButton()->isEnabled());
    }
}
