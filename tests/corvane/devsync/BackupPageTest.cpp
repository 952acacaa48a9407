// The backup page: its checks in order, the record-type mask, rows and tips of a search, the
// right refusals, whose no-recording notices it acts on, hiding, and the target-path dialog's
// stored folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstdio>
#include <cstring>

#include "corvane/devsync/BackupStreamManage.h"
#include "corvane/devsync/PBBackupByTime.h"
#include "corvane/playback/AreaChannelTree.h"
#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/config/ConfigFixture.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/platform/carrow/observers/PackBuilder.h"
#include "tests/tandrel/PackFixture.h"

using namespace tandrel_test;
using namespace CONFIGPACK_STRUCT;

namespace {

const unsigned int kUser = 100;

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// Replaces the logged-in user by starting the rights store again and adding the same id with
// another level. It can be called again within a test, after the page exists. The record is zeroed
// and the name copied one byte short, so the name stays terminated.
void LogIn(uint8_t level)
{
    OSPRY_Quit();
    OSPRY_Initial(0x1201);
    _user_info user{};
    user.userID = kUser;
    user.userLevel = level;
    user.rightsCtrlEnable = 1;
    std::strncpy(user.name, "op", sizeof(user.name) - 1);
    CConfigPack pack;
    TEST_PACK::AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, TEST_PACK::ADD, std::vector<_user_info>{user});
    OSPRY_UpdateNodeInfo(&pack);
    CAppBasicConfig::Instance()->SetCurrLoginUserID(kUser);
}

// Area 9 "Empty" holds nothing; area 1 "Area 1" holds device 2 "DVR-1" with channels 3 "Camera 1", 4 "Camera 2", 5 "Camera 3".
class BackupPageTest : public ConfigTest
{
protected:
    // Nodes and user are in place before the page is created, and TearDown releases the page
    // before it quits the stores. The default range is 20 seconds on one day, which passes the
    // time checks, so a test needs to set the times only when they are its subject.
    void SetUp() override
    {
        ConfigTest::SetUp();
        StartManager();
        TANDREL_Initial(0x1201);
        PackBuilder b;
        // The relation places device 2 under area 1. Area 9 gets none, which makes it something
        // that can be checked without yielding a channel.
        b.Add(DEV, OPERATOR_ADD, Device(2, "DVR-1"))
            .Add(CH, OPERATOR_ADD,
                 std::vector<_ncfg_device_ch_info>{Channel(2, 0, 3, "Camera 1"), Channel(2, 1, 4, "Camera 2"),
                                                   Channel(2, 2, 5, "Camera 3")})
            .Add(AREA, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(1, "Area 1"), Area(9, "Empty")})
            .Add(ATREE, OPERATOR_ADD, Relation(2, 1));
        TANDREL_UpdateNodeInfo(&b);
        LogIn(5);
        page = PBBackupByTime::Instance();
        page->show();
        QCoreApplication::processEvents();
        const QDate day(2024, 5, 1);
        page->startEdit()->setDateTime(QDateTime(day, QTime(10, 0, 0)));
        page->endEdit()->setDateTime(QDateTime(day, QTime(10, 0, 20)));
    }
    void TearDown() override
    {
        PBBackupByTime::Release();
        CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
        OSPRY_Quit();
        TANDREL_Quit();
        ConfigTest::TearDown();
    }
    // Ticks a tree item by node id. Ticking an area reaches the channels below it: the search test
    // ticks area 1 and gets channels 3, 4 and 5.
    void Check(unsigned int id, bool on)
    {
        page->tree()->GetTreeItemByNodeID(id)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    // The texts of the boxes the action shows.
    std::vector<QString> Boxes(const std::function<void()>& action)
    {
        // Has to exist before the action runs, as it gathers the texts of the boxes that appear
        // meanwhile. Events are processed once more before the texts are read, so a box raised
        // through a queued event is included.
        BoxCloser closer;
        action();
        QCoreApplication::processEvents();
        return closer.texts;
    }
    QString Alerts() const
    {
        // Empty when no alert box has been created yet.
        return AlertMessageBox::instance() ? AlertMessageBox::instance()->textArea()->toPlainText() : QString();
    }

    PBBackupByTime* page = nullptr;
};

} // namespace

TEST_F(BackupPageTest, ChecksInTheirOrder)
{
    const QDate day(2024, 5, 1);
    // End equal to start, so an empty range is refused. Nothing is ticked at this point either,
    // yet the time is what gets named: the time checks come before the selection check.
    page->endEdit()->setDateTime(QDateTime(day, QTime(10, 0, 0)));
    EXPECT_EQ(Boxes([&] { page->CheckParamVaild(); }), std::vector<QString>{T("IDCS_TIMELIMIT_A")});
    // From 10:00 to 09:00 on the next day is 23 hours, and that is refused with the second time
    // message. The one-hour range on a single date, set next, passes.
    page->endEdit()->setDateTime(QDateTime(day.addDays(1), QTime(9, 0, 0)));
    EXPECT_EQ(Boxes([&] { page->CheckParamVaild(); }), std::vector<QString>{T("IDCS_TIMELIMIT_B")});
    page->endEdit()->setDateTime(QDateTime(day, QTime(11, 0, 0)));
    // An area without channels checked.
    Check(9, true);
    // The selection is not empty, but an area is no channel, so the page must look at what was
    // ticked and not just at the count.
    ASSERT_EQ(page->tree()->itemCheckList(), QList<unsigned int>{9});
    EXPECT_EQ(Boxes([&] { page->CheckParamVaild(); }), std::vector<QString>{T("IDCS_SELECT_MONITOR_SPOT")});
    // With a channel ticked the selection check passes, which lets the record-type check be
    // reached.
    Check(4, true);
    for (int i = 0; i < 4; ++i)
        page->typeBox(i)->setChecked(false);
    EXPECT_EQ(page->GetEventMask(), 0u);
    EXPECT_EQ(Boxes([&] { EXPECT_FALSE(page->CheckParamVaild()); }),
              std::vector<QString>{T("IDCS_RECORD_TYPE_EMPTY")});
    page->typeBox(0)->setChecked(true); // manual
    page->typeBox(3)->setChecked(true); // sensor
    // Box 0 stands for bit 0x1 and box 3 for 0x8, together 0x9. All four boxes do not give 0xF but
    // 0xFF below, so the full mask is more than the sum of the single boxes.
    EXPECT_EQ(page->GetEventMask(), 0x9u);
    for (int i = 0; i < 4; ++i)
        page->typeBox(i)->setChecked(true);
    EXPECT_EQ(page->GetEventMask(), 0xFFu);
    EXPECT_TRUE(Boxes([&] { EXPECT_TRUE(page->CheckParamVaild()); }).empty());
}

TEST_F(BackupPageTest, SearchListsCheckedChannelsWithTheirTips)
{
    // The area is ticked, not its channels; the search has to resolve it to the three below.
    Check(1, true);
    EXPECT_TRUE(Boxes([&] { page->slot_SearchRecord(); }).empty());
    EXPECT_EQ(page->listedChannels(), (QList<unsigned int>{3, 4, 5}));
    ASSERT_EQ(page->timeSlider()->channels()->count(), 3);
    // The tip is made of the area, then device and channel joined by an underscore. The refusal
    // messages in the next test use the same name without the area.
    EXPECT_EQ(page->timeSlider()->row(1)->channel().tips, "Area 1: DVR-1_Camera 2");
    EXPECT_FALSE(page->timeSlider()->row(1)->isHandleEnabled());
    // Hidden, the page shows no rows until the next search.
    page->hide();
    EXPECT_EQ(page->timeSlider()->channels()->count(), 0);
    page->show();
    // Showing the page again does not bring the old rows back.
    EXPECT_EQ(page->timeSlider()->channels()->count(), 0);
}

TEST_F(BackupPageTest, RefusedRightsAreNamed)
{
    // The user changes while the page is already open, so the rights must be looked up when the
    // button is used and not remembered from the start.
    LogIn(2); // no rights at all
    Check(4, true);
    const auto boxes = Boxes([&] { page->slot_SearchRecord(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], T("IDCS_NO_PERMISSION_MP_PLAYBACK").arg("DVR-1_Camera 2"));
    // A refused channel gets no row, so the refusal has to come before the list is built.
    EXPECT_TRUE(page->listedChannels().isEmpty());
    page->SetTargetFolderForTests("/tmp");
    const auto download = Boxes([&] { page->slot_Download(); });
    ASSERT_EQ(download.size(), 1u);
    EXPECT_EQ(download[0], T("IDCS_NO_PERMISSION_MP_BACKUP").arg("DVR-1_Camera 2"));
    // The message alone would not prove that nothing was started.
    EXPECT_EQ(page->helper()->GetDownloadingTaskCount(), 0);
}

TEST_F(BackupPageTest, NoRecordingNoticesOfOtherSearchesAreIgnored)
{
    AlertMessageBox::clear();
    const QString before = Alerts();
    // A playback view's search (window 0) and an unknown backup search.
    MV_INTERACTION_DEF::event_notify_param e;
    // Word 0 is the event, word 1 the search, word 2 the window and word 3 the channel. Channel 4
    // exists on this page, so the notice cannot be dropped for an unknown channel; the window or
    // the search number has to decide.
    e.words[0] = 0x313;
    e.words[1] = 4711;
    e.words[2] = 0;
    e.words[3] = 4;
    e.words[4] = 1;
    page->Update(e, static_cast<CObservable<MV_INTERACTION_DEF::event_notify_param>*>(nullptr));
    // All bits set, the window value of a backup search. The number 4711 belongs to no search this
    // page has started, so the window alone must not be enough.
    e.words[2] = static_cast<unsigned long long>(-1LL);
    e.words[4] = 0;
    page->Update(e, static_cast<CObservable<MV_INTERACTION_DEF::event_notify_param>*>(nullptr));
    // Gives a queued alert the chance to appear before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(Alerts().contains(T("IDCS_CAN_NOT_SEARCH_RECORD_DATA")));
}

TEST_F(BackupPageTest, TargetPathDialogStartsInTheStoredBackupFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    // The field ends in exactly one slash whether or not the stored path has one. A missing folder
    // and an empty path are treated alike: the field stays empty and an error box appears.
    const struct {
        const char* what;
        QString stored;
        QString field;
    } cases[] = {
        {"missing", folder + "/missing", QString()},
        {"empty", QString(), QString()},
        {"existing", folder, folder + "/"},
        {"existing, with its final slash", folder + "/", folder + "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        _tagPath_Info paths{};
        // The snapshot folder exists: only the backup folder decides.
        std::snprintf(paths.capturePath, sizeof paths.capturePath, "%s", folder.toUtf8().constData());
        // The length limit keeps the path within its array and terminated, and passing it through
        // "%s" keeps a percent sign in a folder name from being read as a format.
        std::snprintf(paths.recordPath, sizeof paths.recordPath, "%s", c.stored.toUtf8().constData());
        CConfigPack pack;
        AddRecord(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_PATH_SET, CONFIGPACK_STRUCT::OPERATOR_MODIFY, paths);
        // Stored before the dialog is built, because the dialog takes its folder from the
        // configuration while it is constructed.
        CLocalConfigManager::Instance()->Update(&pack);
        // Differs from both expected results, so an action that did not run could not pass as an
        // empty field.
        QString field = "unset";
        const auto boxes = Boxes([&] {
            // The dialog is built and read but not run, so an error box must already appear
            // without any action by the user.
            PBPathShowAndModify dialog;
            field = dialog.path();
        });
        EXPECT_EQ(field, c.field);
        if (c.field.isEmpty())
            EXPECT_EQ(boxes, std::vector<QString>{T("IDCS_SNAP_PATH_ERROR")});
        else
            EXPECT_TRUE(boxes.empty());
    }
}
