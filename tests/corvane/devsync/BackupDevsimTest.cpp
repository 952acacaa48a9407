// The backup page through the playback stream control and libquillet against the simulated
// recorder on loopback: the recordings a search finds are drawn in each channel's row, and a
// download writes the files of the ticked channels only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <set>
#include <type_traits>
#include <vector>

#include "corvane/config/AppBasicConfig.h"
#include "corvane/devsync/BackupStreamManage.h"
#include "corvane/devsync/DownLoadTaskDlg.h"
#include "corvane/devsync/PBBackupByTime.h"
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "corvane/playback/AreaChannelTree.h"
#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "layer3_abstract/ConfigPack.h"
#include "lexora/Lexora.h"
#include "platform/brasko/WireCodec.h"
#include "platform/ospry/Ospry.h"
#include "platform/zorvan/zorvan.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/platform/carrow/observers/PackBuilder.h"
#include "tests/quillet/DevsimFixture.h"
#include "tests/tandrel/PackFixture.h"
#include "tools/devsim/DevSimCommands.h"
#include "tools/devsim/DevSimStream.h"

using namespace tandrel_test;
using namespace CONFIGPACK_STRUCT;

namespace {

// Channel n of the recorder, counted from 0, has the node id kDev + 1 + n, so the three channels
// are 981, 982 and 983.
constexpr unsigned kDev = 980;
constexpr unsigned kArea = 979;
constexpr unsigned kUser = 100;
// 2026-03-10 00:00:00 in Berlin.
constexpr unsigned long long D = 1773097200ull;

// Expected texts are looked up by id, so the checks hold for whichever language is loaded.
QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// Runs the Qt event loop before each look at the condition. The test occupies the GUI thread while
// it waits, so without this, queued notices would not reach the page and the condition could not
// come true.
bool GuiEventually(const std::function<bool()>& cond, unsigned limitMs = 30000)
{
    return Eventually(
        [&] {
            QCoreApplication::processEvents();
            return cond();
        },
        limitMs);
}

// The words take only the types their receivers read back.
static_assert(!std::is_invocable_v<decltype(&PLAYBACK_EVENT::PackDayRecordings), MV_INTERACTION_DEF::event_notify_param&,
                                   const unsigned long long*, const std::vector<MV_INTERACTION_DEF::_event_info>*>,
              "0x312 carries a list");
// Notify words are plain numbers, so a pointer stored in one loses its type and a wrong cast on
// the reading side would still compile. These assertions pin the type at both ends.
static_assert(std::is_same_v<decltype(PLAYBACK_EVENT::DayRecordingsOf(MV_INTERACTION_DEF::event_notify_param())),
                             const std::list<MV_INTERACTION_DEF::_event_info>*>,
              "0x312 is read back as a list");
static_assert(!std::is_invocable_v<decltype(&RequestResultWord::PackPtr), PlaybackFrameTime*>,
              "a request-result word holds a request result");

// Channel n of the recorder holds kCounts[n] recordings in the range.
const int kCounts[3] = {0, 1, 3};

// Sets up a recorder with three channels, a logged-in user, the playback stream control and the
// page, with a time range that covers the recordings. The pointers and the zorvan flag record how
// far SetUp got, because a failed ASSERT leaves it early and Release must then undo just what was
// started.
class BackupDevsimTest : public DevsimTest
{
protected:
    void SetUp() override
    {
        // The day starts at D only in this zone. It is set before anything converts times, and
        // tzset makes the C library take it up.
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        DevsimTest::SetUp();
        AddRecorder(kDev, 3);
        ASSERT_TRUE(dev);
        dev->Requests().SetRecordSegments(0, {});
        dev->Requests().SetRecordSegments(1, {{0x2, D + 100, D + 103}});
        // With the page's range of D + 60 to D + 200 the segments of both channels lie wholly
        // inside it, the last one ending at D + 123.
        dev->Requests().SetRecordSegments(2, {{0x2, D + 100, D + 103}, {0x4, D + 110, D + 113}, {0x8, D + 120, D + 123}});
        // Read, changed and written back, so the other stream options keep the values they had.
        devsim::StreamOptions o = dev->Streams().Options();
        o.followRecordings = true;
        dev->Streams().SetOptions(o);
        for (unsigned n = 0; n < 3; ++n)
            dev->Streams().SetRecordGap(kDev + 1 + n, devsim::RecordGap::kEndEach);
        // Puts the recorder into an area, the level under which the page's tree shows devices.
        PackBuilder b;
        b.Add(AREA, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(kArea, "Site")}).Add(ATREE, OPERATOR_ADD,
                                                                                      Relation(kDev, kArea));
        TANDREL_UpdateNodeInfo(&b);
        ASSERT_TRUE(Connect(kDev, 3));

        // Restarted so that the user below goes into a freshly initialised store.
        OSPRY_Quit();
        OSPRY_Initial(0x1201);
        _user_info user{};
        user.userID = kUser;
        user.userLevel = 5;
        user.rightsCtrlEnable = 1;
        std::strncpy(user.name, "op", sizeof(user.name) - 1);
        CConfigPack users;
        TEST_PACK::AddBlock(users, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, TEST_PACK::ADD,
                            std::vector<_user_info>{user});
        OSPRY_UpdateNodeInfo(&users);
        CAppBasicConfig::Instance()->SetCurrLoginUserID(kUser);

        // The writers record through the media library, as the player manager starts it.
        ASSERT_TRUE(ZORVAN_Initial());
        // Set after the start has succeeded, so Release does not quit a library that never
        // started.
        zorvan = true;
        streams = CAppPlaybackStreamCtrl::Instance();
        streams->Ready();
        // The alert box is one shared instance. The test counts its messages, so leftovers would
        // spoil the count.
        AlertMessageBox::clear();
        page = PBBackupByTime::Instance();
        page->show();
        QCoreApplication::processEvents();
        page->startEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(D + 60));
        page->endEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(D + 200));
    }
    // Downloads are stopped first, then the page goes, and the stream control they work through is
    // shut down after both.
    void Release() override
    {
        if (page)
            page->StopAllDownloads();
        PBBackupByTime::Release();
        page = nullptr;
        if (streams) {
            streams->UnReady();
            streams->Quit();
        }
        CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
        OSPRY_Quit();
        if (zorvan)
            ZORVAN_Quit();
    }
    // Sets all three channels, so those not named are unticked and nothing carries over from an
    // earlier call.
    void Tick(const std::set<unsigned>& numbers)
    {
        for (unsigned n = 0; n < 3; ++n)
            page->tree()->GetTreeItemByNodeID(kDev + 1 + n)->setCheckState(0, numbers.count(n) ? Qt::Checked
                                                                                               : Qt::Unchecked);
    }
    static QString Alerts()
    {
        return AlertMessageBox::instance() ? AlertMessageBox::instance()->textArea()->toPlainText() : QString();
    }
    // The channels of the device's backup opens.
    std::set<unsigned> BackedUpChannels()
    {
        std::set<unsigned> out;
        // Reads the 0x809 messages that the recorder received. Byte 16 holds the number of
        // entries; they start at byte 20 and are 8 bytes long, each beginning with the channel's
        // node id, so entry 1 is read at byte 28. The set folds repeated opens of one channel into
        // one.
        for (const std::vector<uint8_t>& p : Received(0x809))
            for (unsigned k = 0; k < p[16]; ++k)
                out.insert(brasko_wire::GetU32(p.data() + 20 + 8 * k));
        return out;
    }

    CAppPlaybackStreamCtrl* streams = nullptr;
    PBBackupByTime* page = nullptr;
    bool zorvan = false;
};

} // namespace

TEST_F(BackupDevsimTest, FoundRecordingsFillTheRowsAndADownloadWritesTheTickedChannelsFiles)
{
    BoxCloser closer;
    Tick({0, 1, 2});
    page->slot_SearchRecord();
    // The channel without recordings is listed too; a row stands for a ticked channel, not for a
    // result.
    ASSERT_EQ(page->listedChannels(), (QList<unsigned int>{kDev + 1, kDev + 2, kDev + 3}));
    // Channel 0 leaves its row empty whether or not its search has finished, so its alert is the
    // sign to wait for.
    ASSERT_TRUE(GuiEventually([&] {
        return page->timeSlider()->row(1)->channel().events.size() == 1 &&
               page->timeSlider()->row(2)->channel().events.size() == 3 &&
               Alerts().contains(T("IDCS_CAN_NOT_SEARCH_RECORD_DATA"));
    })) << page->timeSlider()->row(1)->channel().events.size() << " "
        << page->timeSlider()->row(2)->channel().events.size();
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(page->timeSlider()->row(row)->channel().events.size(), kCounts[row]);
    }
    // Seconds of the day, types as the device gave them.
    const QList<MV_INTERACTION_DEF::_event_info> three = page->timeSlider()->row(2)->channel().events;
    ASSERT_EQ(three.size(), 3);
    // The segment began at D + 100 and the day starts at D, so the row holds 100.
    EXPECT_EQ(three[0].start, 100u);
    EXPECT_EQ(three[0].end, 103u);
    EXPECT_EQ(three[1].type, 0x4u);
    EXPECT_EQ(three[2].start, 120u);
    EXPECT_EQ(three[2].end, 123u);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    page->SetTargetFolderForTests(folder.path());
    // Ticks are changed after the search. The download has to follow the ticks, not the three
    // channels listed before.
    Tick({1, 2});
    page->slot_Download();
    EXPECT_TRUE(closer.texts.empty()) << (closer.texts.empty() ? std::string() : closer.texts.front().toStdString());
    // One success message for each ticked channel, although channel 2 has three recordings. The
    // limit is doubled because the data is really streamed and written.
    ASSERT_TRUE(GuiEventually([&] { return Alerts().count(T("IDCS_BACKUP_SUCCESS_DONE")) == 2; }, 60000))
        << Alerts().toStdString();
    // Waited for rather than checked at once, since the task list may empty a little after the
    // messages appear.
    EXPECT_TRUE(GuiEventually([&] { return DownLoadTaskDlg::Instance()->count() == 0; }));
    // Judged by what the recorder was asked for: channel 0 would leave no file even if it had been
    // opened by mistake.
    EXPECT_EQ(BackedUpChannels(), (std::set<unsigned>{kDev + 2, kDev + 3}));
    const QFileInfoList files = QDir(folder.path()).entryInfoList(QDir::Files);
    // One file per channel: the three recordings of channel 2 end up in a single file.
    ASSERT_EQ(files.size(), 2);
    for (const QFileInfo& f : files) {
        SCOPED_TRACE(f.fileName().toStdString());
        EXPECT_GT(f.size(), 0);
        // The message ends with the full path, which ties each file on disk to its own alert.
        EXPECT_TRUE(Alerts().contains(T("IDCS_BACKUP_SUCCESS_DONE") + f.absoluteFilePath()));
    }
}
