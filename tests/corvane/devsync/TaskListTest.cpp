// The download task list and its label: numbering, progress and elapsed texts, check boxes and
// the stop button, stops by channel and the stop of every download at the end.
#include <gtest/gtest.h>

#include <QApplication>

#include "corvane/devsync/DownLoadTaskDlg.h"
#include "corvane/devsync/DownloadTipsLabel.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"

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
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "3"}));
    list->AddDownloadTask(603, kTen, kEleven);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "3", "3"}));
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
