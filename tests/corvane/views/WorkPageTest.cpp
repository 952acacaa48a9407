/*
 * Checks how a page hands its pack to the two data managers, waits for both replies and completes
 * exactly once on the GUI thread. Most tests use real managers with their own threads on a
 * temporary database, and wait by pumping events until the page has counted a completion. After a
 * successful save the page releases the pack and goes back to the previous page, and after a
 * failed one it stays and shows a message. One test sends the replies from two threads of its own
 * to managers that were never started, and the last one looks only at the show and hide events of
 * a page.
 */
#include <gtest/gtest.h>

#include "FakeAppLog.h"
#include "RegistryFixture.h"
#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/LocalOtherDataManager.h"
#include "corvane/views/FuncPageWorkLayerWidget.h"
#include "corvane/widgets/WaitingDlg.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/corvane/shell/ShellDb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <thread>

namespace {

using Calls = std::vector<std::string>;

// Counts its completions and the thread they come on.
class SavingPage : public CFuncPageWorkLayerWidget
{
public:
    using CFuncPageWorkLayerWidget::CFuncPageWorkLayerWidget;
    void slot_OnSaveResult(unsigned long l, long r) override
    {
        // The fields are written before the base completes the save, and the base call is kept so
        // that its effects, such as the released pack and the step back, can be checked.
        ++completions;
        onGuiThread = QThread::currentThread() == qApp->thread();
        CFuncPageWorkLayerWidget::slot_OnSaveResult(l, r);
    }
    int completions = 0;
    bool onGuiThread = false;
};

// Bounded: a hang fails by the time-out of the wait, not by a figure.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 20000)
            return false;
        // Completions reach the page through the event loop of this thread, so waiting without
        // pumping events would never end. The short sleep leaves the processor to the manager
        // threads.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

// The record is zeroed and the texts are cut one byte short of their fields, so they end in a zero
// byte.
void addUser(CConfigPack& pack, unsigned int id, const char* name)
{
    CONFIGPACK_STRUCT::_user_info info;
    std::memset(&info, 0, sizeof info);
    std::strncpy(info.name, name, sizeof info.name - 1);
    std::strncpy(info.password, "x", sizeof info.password - 1);
    info.userID = id;
    info.userLevel = 2;
    addRecordBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, info);
}

// Reads through a connection of its own, so it sees only what the manager has committed. The
// result stays -1 when the query fails, and a test that expects 0 rows cannot pass on a broken
// query.
int countUsers(const QString& path, const char* name)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_busy_timeout(db, 5000); // the manager's thread may be writing
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM T_USER_INFO WHERE NAME = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, name, -1, SQLITE_TRANSIENT);
    int n = -1;
    if (sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

// The real managers on a temporary database, with their own threads.
class WorkPage : public RegistryFixture
{
protected:
    void SetUp() override
    {
        RegistryFixture::SetUp();
        ASSERT_TRUE(folder.valid());
        database = new CDatabaseManager;
        ASSERT_TRUE(database->Initial(0x1201, folder.dbPath()));
        ASSERT_TRUE(database->Start());
        other = new CLocalOtherDataManager;
        other->Initial(0x1201);
        ASSERT_TRUE(other->Start());
        // Drops what starting up has logged, so that a test finds only its own saves.
        savedConfigLog().take();
        // The page lives in group 7, after the group's previous page.
        page("previous", 0x102010, 7);
        page("saving", 0x102011, 7);
        // Opening the previous page and then the saving one builds the history that going back
        // needs. The calls this causes are removed from the log afterwards.
        reg()->ExecuteShortcut(0x102010, 0, _tagFunc_Page_Jump_Param());
        reg()->ExecuteShortcut(0x102011, 0, _tagFunc_Page_Jump_Param());
        log.take();
    }
    void TearDown() override
    {
        // Each manager is stopped before it quits and is deleted, so its thread no longer runs
        // when its data go. The order is the reverse of the start.
        other->Stop();
        other->Quit();
        delete other;
        database->Stop();
        database->Quit();
        delete database;
        RegistryFixture::TearDown();
    }
    std::unique_ptr<SavingPage> makePage()
    {
        // The page has a parent but is owned by the pointer. The test releases it before the
        // fixture's main widget goes, so it is not deleted twice.
        std::unique_ptr<SavingPage> p(new SavingPage(&main));
        p->SetDataManagers(database, other);
        _tagFunc_Page_Jump_Param param;
        param.words[15] = 0xFFFF000000000007ull; // the group is the low half only
        p->SetExeParam(0, param);
        return p;
    }

    ShellDbFolder folder;
    CDatabaseManager* database = nullptr;
    CLocalOtherDataManager* other = nullptr;
};

TEST_F(WorkPage, SaveCompletesOnTheGuiThreadAndGoesBack)
{
    auto p = makePage();
    EXPECT_EQ(p->groupID(), 7u);
    p->CreateConfigPack();
    addUser(*p->configPack(), 500, "saved");
    // Taken before the save, because the pack is gone once the save completes. SaveConfig()
    // returns this same length.
    const int length = static_cast<int>(p->configPack()->GetBlockBufLen());
    p->ShowWaitWnd(LANGUAGE_SRC_GetResourceString("IDCS_SAVING_DATA"));
    EXPECT_TRUE(p->waitWnd()->isModal());
    EXPECT_TRUE(p->waitWnd()->isVisible());
    EXPECT_GT(length, 0);
    EXPECT_EQ(p->SaveConfig(), length);
    ASSERT_TRUE(waitFor([&] { return p->completions > 0; }));
    EXPECT_EQ(p->completions, 1);
    EXPECT_TRUE(p->onGuiThread);
    EXPECT_EQ(p->configPack(), nullptr);
    EXPECT_FALSE(p->waitWnd()->isVisible());
    // The saving page is hidden before the previous one is shown, each of them once.
    EXPECT_EQ(log.take(), (Calls{"hide:saving", "show:previous"}));
    EXPECT_EQ(savedConfigLog().take(), std::vector<int>{1});
    EXPECT_EQ(countUsers(folder.dbPath(), "saved"), 1);
    // Nothing more arrives for that save.
    QCoreApplication::processEvents();
    EXPECT_EQ(p->completions, 1);
}

TEST_F(WorkPage, EmptyPackGoesToBothManagersAndCompletes)
{
    auto p = makePage();
    p->CreateConfigPack();
    // The return value is the length of the pack, so 0 does not mean that nothing was started.
    // isSaving() tells the two cases apart, as the page without a pack shows.
    EXPECT_EQ(p->SaveConfig(), 0);
    EXPECT_TRUE(p->isSaving());
    ASSERT_TRUE(waitFor([&] { return p->completions > 0; }));
    EXPECT_EQ(p->configPack(), nullptr);
    EXPECT_EQ(log.take(), (Calls{"hide:saving", "show:previous"}));
    EXPECT_EQ(savedConfigLog().take(), std::vector<int>{1});
}

TEST_F(WorkPage, FailedWriteKeepsThePageAndSaysSo)
{
    sqlite3* db = nullptr;
    sqlite3_open(folder.dbPath().toUtf8().constData(), &db);
    sqlite3_busy_timeout(db, 5000); // the manager's thread may be writing
    // The trigger makes the database itself refuse the insert, so the failure comes up through the
    // manager's normal write path.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TRIGGER refuse BEFORE INSERT ON T_USER_INFO BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    auto p = makePage();
    p->CreateConfigPack();
    addUser(*p->configPack(), 501, "refused");
    p->ShowWaitWnd(LANGUAGE_SRC_GetResourceString("IDCS_SAVING_DATA"));
    // Has to exist before the wait: the message opens while events are pumped, and nobody else
    // would close it.
    BoxCloser closer;
    p->SaveConfig();
    ASSERT_TRUE(waitFor([&] { return p->completions > 0; }));
    ASSERT_EQ(closer.texts.size(), 1u);
    EXPECT_EQ(closer.texts[0], LANGUAGE_SRC_GetResourceString("IDCS_DATA_UPDATE_FAIL"));
    EXPECT_FALSE(p->waitWnd()->isVisible());
    EXPECT_EQ(p->configPack(), nullptr);
    EXPECT_TRUE(log.take().empty()); // not rolled back
    EXPECT_EQ(savedConfigLog().take(), std::vector<int>{0});
    EXPECT_EQ(countUsers(folder.dbPath(), "refused"), 0);
    // Another try can start.
    p->CreateConfigPack();
    // The trigger is still in place, but the new pack is empty and has no user to insert. What
    // counts is that the failed save left the page ready for another one.
    EXPECT_EQ(p->SaveConfig(), 0);
    ASSERT_TRUE(waitFor([&] { return p->completions > 1; }));
}

TEST_F(WorkPage, NoPackOrASecondSaveStartsNothing)
{
    auto p = makePage();
    EXPECT_EQ(p->SaveConfig(), 0);
    EXPECT_FALSE(p->isSaving());
    p->CreateConfigPack();
    addUser(*p->configPack(), 502, "once");
    const int length = p->SaveConfig();
    EXPECT_GT(length, 0);
    // The first save is still running, so this call is turned away with 0 and leaves that save's
    // pack and hooks as they are.
    EXPECT_EQ(p->SaveConfig(), 0);
    ASSERT_TRUE(waitFor([&] { return p->completions > 0; }));
    // A second hook would have completed after one manager's reply and rolled back twice.
    EXPECT_EQ(log.take(), (Calls{"hide:saving", "show:previous"}));
    EXPECT_EQ(savedConfigLog().take(), std::vector<int>{1});
    // A page whose pack was released starts nothing either.
    p->CreateConfigPack();
    p->ReleaseConfigPack();
    // Releasing the pack puts the page back to the state without one, so the completion count
    // stays at 1.
    EXPECT_EQ(p->SaveConfig(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(p->completions, 1);
}

// Both pages listen to the same managers, so each sees the other's replies too and must count only
// its own. One pack is empty and the other holds a user, which gives them different work.
TEST_F(WorkPage, PagesSavingTogetherCompleteIndependently)
{
    auto a = makePage();
    auto b = makePage();
    a->CreateConfigPack();
    b->CreateConfigPack();
    addUser(*b->configPack(), 503, "b");
    a->SaveConfig();
    b->SaveConfig();
    ASSERT_TRUE(waitFor([&] { return a->completions > 0 && b->completions > 0; }));
    EXPECT_EQ(a->completions, 1);
    EXPECT_EQ(b->completions, 1);
    EXPECT_EQ(savedConfigLog().take(), (std::vector<int>{1, 1}));
}

TEST_F(WorkPage, PageDestroyedDuringASaveGetsNoReply)
{
    auto gone = makePage();
    gone->CreateConfigPack();
    addUser(*gone->configPack(), 504, "gone");
    gone->SaveConfig();
    // The page goes while its save may still be queued or being written. The managers must not
    // need it any more, and the user is expected in the database all the same.
    gone.reset();
    // The managers still work through their queues: a later save completes after it.
    auto probe = makePage();
    probe->CreateConfigPack();
    probe->SaveConfig();
    ASSERT_TRUE(waitFor([&] { return probe->completions > 0; }));
    EXPECT_EQ(probe->completions, 1);
    // The later save waited behind this one in the queues, so its completion means that the user
    // has been written by now.
    EXPECT_EQ(countUsers(folder.dbPath(), "gone"), 1);
    // The probe's save is logged; the destroyed page's only if its reply came before it went.
    const std::vector<int> logged = savedConfigLog().take();
    EXPECT_GE(logged.size(), 1u);
    EXPECT_LE(logged.size(), 2u);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), 1), static_cast<long>(logged.size()));
}

// Managers that never run: the replies come from two test threads at once.
TEST(WorkPageCounting, TwoRepliesOnTwoThreadsCompleteExactlyOnce)
{
    CDatabaseManager database;
    CLocalOtherDataManager other;
    // Replies carry the address of the page they are for. The database manager offers a separate
    // observable for them, while the other manager is one itself.
    CSyncObservable<void*>* dbSide = database.SaveResultObservable();
    CSyncObservable<void*>* otherSide = &other;
    // Declared after the managers and so destroyed before them, while they can still take it off
    // their lists.
    SavingPage page(nullptr);
    page.SetDataManagers(&database, &other);
    BoxCloser closer; // the managers that never ran report no successful write
    savedConfigLog().take();

    const int rounds = 50;
    for (int round = 0; round < rounds; ++round) {
        page.CreateConfigPack();
        ASSERT_EQ(page.SaveConfig(), 0);
        // A reply for another page changes nothing.
        int someoneElse = 0;
        // If this foreign reply were counted, the first of the two real ones would complete the
        // save too early.
        page.Update(&someoneElse, dbSide);
        std::atomic<int> ready{0};
        auto reply = [&](CSyncObservable<void*>* side) {
            // Each thread reports itself and spins until both have arrived. They then notify at
            // nearly the same moment, which is when two replies could both take themselves for the
            // last one.
            ++ready;
            while (ready.load() < 2) {
            }
            side->NotifyObserver(&page);
        };
        // The sides change places each round: in round 0 the first thread replies for the other
        // manager, in round 1 for the database.
        std::thread t1(reply, round % 2 ? dbSide : otherSide);
        std::thread t2(reply, round % 2 ? otherSide : dbSide);
        // Both threads use variables of this round by reference, so they must have ended before
        // the round does.
        t1.join();
        t2.join();
        // The count must be exactly one higher than before the round, so a double completion
        // cannot hide behind a later one.
        ASSERT_TRUE(waitFor([&] { return page.completions == round + 1; }));
        ASSERT_FALSE(page.isSaving());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(page.completions, rounds);
    EXPECT_EQ(savedConfigLog().take().size(), static_cast<size_t>(rounds));
    // Only one reply: the save does not complete.
    page.CreateConfigPack();
    page.SaveConfig();
    // The page has to go on waiting for the database side, whatever the order in which the
    // managers answer.
    otherSide->NotifyObserver(&page);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.completions, rounds);
    EXPECT_TRUE(page.isSaving());
}

} // namespace

// A minimize and its restore reach a page as spontaneous hide and show events; only a real
// leaving and opening reach its handlers.
TEST(FunctionPage, OnlyARealLeavingAndOpeningReachTheHandlers)
{
    // The counters sit in the event handlers themselves, so a spontaneous event has to be dropped
    // before it gets there.
    struct Page : CFuncPageViewLayerWidget {
        void showEvent(QShowEvent*) override { ++shows; }
        void hideEvent(QHideEvent*) override { ++hides; }
        int shows = 0;
        int hides = 0;
    } page;
    page.resize(300, 200);
    page.show();
    ASSERT_EQ(page.shows, 1);
    // Minimizing and restoring must leave both counters alone. The hide() and show() that follow
    // raise each of them by one, which proves that the handlers still work.
    page.showMinimized();
    QCoreApplication::processEvents();
    page.showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(page.hides, 0);
    EXPECT_EQ(page.shows, 1);
    page.hide();
    page.show();
    EXPECT_EQ(page.hides, 1);
    EXPECT_EQ(page.shows, 2);
}
