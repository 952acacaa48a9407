// The password and schedule pages end to end: through the real data managers on a temporary
// database, into the user library, where the new password passes and the old one does not, and
// into the schedule library, whose list page and schedule checks follow.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <sqlite3.h>

#include "tests/corvane/users/UsersFixture.h"
#include "corvane/users/ScheduleAddModifyDeleteDlg.h"
#include "corvane/users/ScheduleCreateDlg.h"
#include "corvane/users/UserModifyPasswordDlg.h"
#include "corvane/views/ScheduleWnd.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/users/UserResetPasswordDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "platform/carrow/Carrow.h"
#include "platform/wendle/Wendle.h"
#include "tests/corvane/shell/ShellDb.h"
#include "tests/corvane/users/ScheduleTestSupport.h"

using namespace users_test;

namespace {

QString T(const char* key)
{
    return LANGUAGE_SRC_GetResourceString(key);
}

// Hands what the database wrote to the user and schedule libraries, as the program's update
// manager does.
class OspryForwarder : public CSyncObserver<CConfigPack*>
{
public:
    // Both libraries get the same pack from a single notification, the user library first. The
    // tests therefore see new passwords and new schedules only after the database has announced
    // its write, which is why they poll instead of reading at once.
    void Update(CConfigPack* pack, CSyncObservable<CConfigPack*>*) override
    {
        OSPRY_UpdateNodeInfo(pack);
        SCHE_UpdateInfo(pack);
    }
};

// User 7 is the account under test: SetUp logs it in, and the tests rely on its name "eve" and its
// password "old". The number of rows is repeated in the mirrorUsers call of SetUp, so a new row
// needs that count raised too.
const UserRow ROWS[] = {{1, "root", "rootpw", 5, false}, {7, "eve", "old", 2, false}};

class RealDatabasePages : public ::testing::Test
{
protected:
    // The order matters: the libraries are initialised and the rows written before the database
    // starts, and the forwarder is attached between Initial and Start, so nothing announced from
    // Start onwards is missed.
    void SetUp() override
    {
        ASSERT_TRUE(folder.valid());
        OSPRY_Initial(0x1201);
        SCHE_Initial();
        CARROW_SetExePath(folder.path().toUtf8().constData());
        for (const UserRow& row : ROWS)
            folder.addUser(row);
        folder.mirrorUsers(ROWS, 2);
        database = new CDatabaseManager;
        ASSERT_TRUE(database->Initial(0x1201, folder.dbPath()));
        database->ChangePackObservable()->AddObserver(&forwarder);
        ASSERT_TRUE(database->Start());
        other = new CLocalOtherDataManager;
        other->Initial(0x1201);
        ASSERT_TRUE(other->Start());
        // A page opened for user 0 takes this ID, so it has to be an account from ROWS.
        CAppBasicConfig::Instance()->SetCurrLoginUserID(7);
    }
    // Stops the producers before their consumers. The database is stopped before the forwarder is
    // detached, and the libraries quit last because the forwarder calls into them.
    void TearDown() override
    {
        other->Stop();
        other->Quit();
        delete other;
        database->Stop();
        database->ChangePackObservable()->DeleteObserver(&forwarder);
        database->Quit();
        delete database;
        SCHE_Quit();
        OSPRY_Quit();
    }
    // Asks the user library, not the database file. An unknown ID gives false just as a wrong
    // password does, so a false result proves a changed password only beside a true one for the
    // new password.
    static bool Passes(unsigned int id, const char* password)
    {
        CUserIterator it(id);
        CUserNode* user = it.GetNext();
        return user && user->CheckPassword(password);
    }

    // Declared before the other members and so destroyed after them; the database file stays in
    // place until TearDown has deleted both managers.
    ShellDbFolder folder;
    CDatabaseManager* database = nullptr;
    CLocalOtherDataManager* other = nullptr;
    OspryForwarder forwarder;
};

using PasswordPages = RealDatabasePages;
using SchedulePagesOnTheDatabase = RealDatabasePages;

} // namespace

TEST_F(PasswordPages, ChangeChecksTheCurrentPasswordAndSaves)
{
    UserModifyPasswordDlg page;
    page.SetDataManagers(database, other);
    page.SetExeParam(0, _tagFunc_Page_Jump_Param());
    EXPECT_EQ(page.accountID(), 7u) << "user 0 is the logged-in user";
    EXPECT_EQ(page.mainTitle()->text(), T("IDCS_CHANG_PSW_S").replace("%1", "eve"));
    page.show();
    EXPECT_EQ(page.newEdit()->maxLength(), 16);

    // Each case breaks one rule only. "Old" differs from the stored "old" just by case, while its
    // new password and confirmation agree; the second case has the right current password but two
    // different new ones.
    struct Case {
        const char* current;
        const char* fresh;
        const char* confirm;
        const char* box;
    } cases[] = {
        {"Old", "n", "n", "IDCS_ORIGINAL_PSW_ERROR"},
        {"old", "new1", "new2", "IDCS_PASSWORD_NOT_SAME"},
    };
    for (const Case& c : cases) {
        page.currentEdit()->setText(c.current);
        page.newEdit()->setText(c.fresh);
        page.confirmEdit()->setText(c.confirm);
        // A closer for each case starts with an empty list, so exactly one text means exactly one
        // box for this Enter.
        BoxCloser closer;
        page.slot_Enter();
        ASSERT_EQ(closer.texts.size(), 1u) << c.box;
        EXPECT_EQ(closer.texts[0], T(c.box));
        EXPECT_EQ(page.currentEdit()->text(), QString::fromLatin1(c.current)) << "input stays";
        EXPECT_FALSE(page.isSaving());
    }

    // Showing again clears the edits.
    page.hide();
    page.show();
    EXPECT_TRUE(page.currentEdit()->text().isEmpty());
    EXPECT_TRUE(page.newEdit()->text().isEmpty());

    page.currentEdit()->setText("old");
    page.newEdit()->setText("fresh-one");
    page.confirmEdit()->setText("fresh-one");
    page.slot_Enter();
    // Enter only starts the save; the page stays in the saving state until the answer comes back,
    // which the next line waits for.
    ASSERT_TRUE(page.isSaving());
    ASSERT_TRUE(WaitFor([&]() { return !page.isSaving(); }));
    // The library gets its copy through the forwarder, apart from the page's own answer, so the
    // end of saving does not yet mean that the new password is known there. Once it passes, the
    // old one can be checked without waiting.
    EXPECT_TRUE(WaitFor([&]() { return Passes(7, "fresh-one"); }));
    EXPECT_FALSE(Passes(7, "old"));
}

TEST_F(PasswordPages, ResetShowsFreshDigitsOnce)
{
    UserResetPasswordDlg page;
    page.SetDataManagers(database, other);
    page.SetExeParam(7, _tagFunc_Page_Jump_Param());
    EXPECT_EQ(page.mainTitle()->text(), T("IDCS_RESET_ACCOUNT_PSW_S").replace("%1", "eve"));
    // Created before Enter because the box with the digits appears later, while WaitFor is
    // running.
    BoxCloser closer;
    page.slot_Enter();
    ASSERT_TRUE(WaitFor([&]() { return !page.isSaving() && !closer.texts.empty(); }));
    ASSERT_EQ(closer.texts.size(), 1u);
    // The word boundaries demand a run of exactly six digits; a run of seven would not match. The
    // captured digits are then tried as the password, which ties the text shown to the value
    // saved.
    const QRegularExpressionMatch digits = QRegularExpression("\\b(\\d{6})\\b").match(closer.texts[0]);
    ASSERT_TRUE(digits.hasMatch()) << closer.texts[0].toStdString();
    EXPECT_TRUE(WaitFor([&]() { return Passes(7, digits.captured(1).toLatin1().constData()); }));
    EXPECT_FALSE(Passes(7, "old"));

    // Every reset draws anew; six digits each.
    for (int i = 0; i < 20; ++i) {
        // The result is a byte string and not a number, so leading zeros count: "000042" would
        // have the right length and pass.
        const QByteArray p = UserResetPasswordDlg::MakeResetPassword();
        ASSERT_EQ(p.size(), 6);
        for (char ch : p)
            EXPECT_TRUE(ch >= '0' && ch <= '9');
    }

    // An unknown account: nothing.
    page.SetExeParam(4242, _tagFunc_Page_Jump_Param());
    page.slot_Enter();
    EXPECT_FALSE(page.isSaving());
}

TEST_F(PasswordPages, FailedResetShowsTheFailureAndNoDigits)
{
    sqlite3* db = nullptr;
    sqlite3_open(folder.dbPath().toUtf8().constData(), &db);
    sqlite3_busy_timeout(db, 5000); // the manager's thread may be writing
    // The trigger is stored in the database file, so it also acts on the manager's own connection
    // and stays after this one is closed. ABORT undoes the UPDATE and reports an error, which
    // leaves the user's row as it was.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TRIGGER refuse BEFORE UPDATE ON T_USER_INFO BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    UserResetPasswordDlg page;
    page.SetDataManagers(database, other);
    page.SetExeParam(7, _tagFunc_Page_Jump_Param());
    BoxCloser closer;
    page.slot_Enter();
    ASSERT_TRUE(WaitFor([&]() { return !page.isSaving() && !closer.texts.empty(); }));
    ASSERT_EQ(closer.texts.size(), 1u);
    // As this is the only box, the failure text comes in place of the digits and not after them.
    EXPECT_EQ(closer.texts[0], T("IDCS_DATA_UPDATE_FAIL"));
    // The old password still passes in the library, so the refused write was not forwarded as a
    // change.
    EXPECT_TRUE(Passes(7, "old"));
}

// A schedule created on the page reaches the library through the database thread: the iterator
// and the list page show it, and the schedule check answers by its sections.
TEST_F(SchedulePagesOnTheDatabase, ACreatedScheduleAppearsInTheListAndIsChecked)
{
    // The list is shown before the schedule exists, so its row can only come from a later update
    // and not from the first fill.
    ScheduleAddModifyDeleteDlg list;
    list.resize(1400, 900);
    list.show();
    ScheduleCreateDlg page;
    page.SetDataManagers(database, other);
    page.SetExeParam(0, _tagFunc_Page_Jump_Param());
    page.show();
    page.nameEdit()->setText(QStringLiteral("Office"));
    // H turns hours and minutes into seconds since midnight, so this is 28800 to 43200 on weekday
    // 1.
    page.week()->addScheduleTimeSection(1, H(8), H(12));
    page.week()->addScheduleTimeSection(5, H(13), H(18));
    BoxCloser closer;
    page.slot_Enter();
    ASSERT_TRUE(page.isSaving());
    ASSERT_TRUE(WaitFor([&]() { return !page.isSaving(); }));
    EXPECT_TRUE(closer.texts.empty());

    unsigned int id = 0;
    // Each poll walks the library with a new iterator, since one that has reached its end would
    // not find a schedule added later. An id of 0 means that the name has not turned up yet.
    ASSERT_TRUE(WaitFor([&]() {
        CSchItemIterator it;
        char name[64] = {};
        while (it.GetNext())
            if (it.GetItemName(name, sizeof name) && QString::fromUtf8(name) == QStringLiteral("Office"))
                id = it.GetItemID();
        return id != 0;
    }));
    // The list page refreshes from the event loop, so events are processed on each poll.
    ASSERT_TRUE(WaitFor([&]() {
        QCoreApplication::processEvents();
        return list.list()->topLevelItemCount() == 1;
    }));
    EXPECT_EQ(list.list()->topLevelItem(0)->text(0), QStringLiteral("Office"));
    // The row carries the schedule's ID as user data in column 0, and it has to be the same ID
    // that the library gives.
    EXPECT_EQ(list.list()->topLevelItem(0)->data(0, Qt::UserRole).toUInt(), id);
    EXPECT_TRUE(SCHE_IsInSchedule(id, 1, H(9)));
    EXPECT_TRUE(SCHE_IsInSchedule(id, 5, H(17, 59)));
    // A section's end is exclusive: with 08:00 to 12:00, 12:00 itself is outside, while 17:59 is
    // still inside a section ending at 18:00.
    EXPECT_FALSE(SCHE_IsInSchedule(id, 1, H(12)));
    EXPECT_FALSE(SCHE_IsInSchedule(id, 2, H(9)));
}
