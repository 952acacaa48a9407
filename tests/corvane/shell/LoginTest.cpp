/*
 * Checks the login from the account lookup up to the dialog's messages. Each ShellLogin test runs
 * twice: with the accounts in the database alone, and with them mirrored into the user library as
 * well. Both runs expect the same results except in CheckUserPwd, which does not fall back to the
 * database. A successful login is remembered until its logout or ClearAllInfo(), so the order of
 * the cases within a test matters.
 */
#include <gtest/gtest.h>

#include "BoxCloser.h"
#include "ShellDb.h"
#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/shell/LoginDlg.h"
#include "corvane/shell/OnlineUserManager.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "platform/ospry/Ospry.h"

#include <QApplication>
#include <QTimer>

#include <list>

namespace {

// Each row is ID, name, password, level and the locked flag. The last account has a correct
// password but ID 0, which the login must not accept.
const UserRow kUsers[] = {
    {11, "admin", "right", 5, false},
    {12, "locked", "right", 2, true},
    {0, "zero", "right", 2, false},
};

// userID and level are what the output arguments must hold after the call, also when the login
// fails.
struct LoginCase
{
    const char* name;
    const char* user;
    const char* password;
    int result;
    unsigned int userID;
    int level;
};

// Each case's result, ID and level, in order (a login stays until its logout).
template <size_t N> void ExpectLogins(const LoginCase (&cases)[N])
{
    for (const LoginCase& c : cases) {
        // Start values that no account has, so an untouched output can be told from a written one:
        // an unknown name gives ID 0 but leaves the level at 77.
        unsigned int id = 99;
        unsigned char level = 77;
        const int result = COnlineUserManager::Instance()->UserLogin(QString::fromUtf8(c.user), QString::fromUtf8(c.password),
                                                                     QString(), id, level);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(id, c.userID) << c.name;
        EXPECT_EQ(level, c.level) << c.name;
    }
}

// The parameter is true when the accounts are mirrored into the library, false when the database
// has to answer alone.
class ShellLogin : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.valid());
        CConfigPaths::SetProgramFolder(m_folder.path());
        for (const UserRow& u : kUsers)
            m_folder.addUser(u);
        ASSERT_TRUE(CDatabaseManager::Instance()->Initial(0x1201, m_folder.dbPath()));
        OSPRY_Initial(0x1201);
        // The library must be initialised before it is filled; 3 is the number of rows in kUsers.
        if (GetParam())
            m_folder.mirrorUsers(kUsers, 3);
        // TearDown() does not release the online user manager, so logins left by an earlier test
        // have to be dropped here.
        COnlineUserManager::Instance()->ClearAllInfo();
    }
    void TearDown() override
    {
        OSPRY_Quit();
        CDatabaseManager::Instance()->Quit();
        CDatabaseManager::Release();
        CAppBasicConfig::Release();
        CConfigPaths::SetProgramFolder(QString());
    }
    ShellDbFolder m_folder;
};

TEST_P(ShellLogin, ResultsPerCase)
{
    // The first row logs admin in, which is why the second answers 5. A wrong password is reported
    // before anything else: it gives 3 both for the logged-in admin and for the locked account,
    // whose lock (6) shows only with the right password. The ID 0 account gets 2 like an unknown
    // name, but its level is still written.
    const LoginCase cases[] = {
        {"admin right", "admin", "right", 1, 11, 5},
        {"admin again", "admin", "right", 5, 11, 5},
        {"admin wrong", "admin", "wrong", 3, 11, 5},
        {"locked right", "locked", "right", 6, 12, 2},
        {"locked wrong", "locked", "wrong", 3, 12, 2},
        {"id zero", "zero", "right", 2, 0, 2},
        {"unknown", "nobody", "right", 2, 0, 77},
    };
    ExpectLogins(cases);
    // The first logout returns the name and removes the login, so the second finds nothing.
    EXPECT_EQ(COnlineUserManager::Instance()->UserLogout(11), QStringLiteral("admin"));
    EXPECT_TRUE(COnlineUserManager::Instance()->UserLogout(11).isEmpty());
}

TEST_P(ShellLogin, CheckUserPwdUsesTheLibraryOnly)
{
    // In the database run even the right password is refused, because the library holds no account
    // to compare with.
    EXPECT_EQ(COnlineUserManager::Instance()->CheckUserPwd(11, QStringLiteral("right")), GetParam());
    EXPECT_FALSE(COnlineUserManager::Instance()->CheckUserPwd(11, QStringLiteral("wrong")));
}

TEST_P(ShellLogin, DialogKeepsHistoryWithoutCaseDuplicates)
{
    std::list<QString> history{QStringLiteral("Admin"), QStringLiteral("other")};
    // Must be set before the dialog is built, which fills its box from the history and shows the
    // last entry, the most recent name.
    CAppBasicConfig::Instance()->SetHistoryLoginUser(history);
    LoginDlg dlg(nullptr);
    EXPECT_EQ(dlg.userBox()->currentText(), QStringLiteral("other"));
    dlg.userBox()->setEditText(QStringLiteral("admin"));
    dlg.passwordEdit()->setText(QStringLiteral("right"));
    dlg.userBox()->setEditText(QStringLiteral("admin")); // no change: the password stays
    dlg.slot_login();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.passwordEdit()->text().isEmpty());
    std::list<QString> after;
    CAppBasicConfig::Instance()->GetHistroyLoginUser(after);
    // "Admin" is dropped as the same name in another case, and the name as typed goes to the end,
    // so "other" moves to the front.
    EXPECT_EQ(after, (std::list<QString>{QStringLiteral("other"), QStringLiteral("admin")}));
    EXPECT_EQ(CAppBasicConfig::Instance()->GetCurrLoginUserID(), 11u);
}

TEST_P(ShellLogin, PickingAnotherNameEmptiesThePassword)
{
    std::list<QString> history{QStringLiteral("a"), QStringLiteral("b")};
    CAppBasicConfig::Instance()->SetHistoryLoginUser(history);
    LoginDlg dlg(nullptr);
    dlg.passwordEdit()->setText(QStringLiteral("secret"));
    // The box opened on "b", the last entry; index 0 changes it to "a", and a password typed for
    // one name must not be kept for another.
    dlg.userBox()->setCurrentIndex(0);
    EXPECT_TRUE(dlg.passwordEdit()->text().isEmpty());
}

// recoveryGroup says whether a recovery question is stored when the dialog is asked.
struct MessageCase
{
    const char* name;
    int result;
    int level;
    bool recoveryGroup;
    const char* text;
};

TEST_P(ShellLogin, MessagePerResult)
{
    // Only a wrong password (3) for a level 5 account with a stored group gets the message that
    // names the password alone. Without the group, or at level 2, the text does not tell whether
    // the name or the password was wrong.
    const MessageCase cases[] = {
        {"no user", 2, 2, false, "IDCS_LOGIN_FAIL_REASON_U_P_ERROR"},
        {"wrong operator", 3, 2, true, "IDCS_LOGIN_FAIL_REASON_U_P_ERROR"},
        {"wrong super no group", 3, 5, false, "IDCS_LOGIN_FAIL_REASON_U_P_ERROR"},
        {"wrong super with group", 3, 5, true, "IDCS_LOGIN_FAIL_REASON_P_ERROR"},
        {"mac", 4, 2, false, "IDCS_LOGIN_FAIL_USER_LIMITED"},
        {"logged", 5, 2, false, "IDCS_LOGIN_FAIL_USER_LOGGED"},
        {"locked", 6, 2, false, "IDCS_LOGIN_FAIL_USER_LOCKED"},
    };
    for (const MessageCase& c : cases) {
        // The configuration outlives the loop pass, so a group stored by one case would change the
        // message of the next.
        CAppBasicConfig::Instance()->ClearPWDProtectedGroups();
        if (c.recoveryGroup)
            CAppBasicConfig::Instance()->SetPWDProtectedGroup1(QStringLiteral("Q"), QStringLiteral("A"));
        LoginDlg dlg(nullptr);
        // A box without a button 2 is rejected instead, so one closer serves both kinds of box.
        BoxCloser closer({2}); // No to the recovery question
        EXPECT_FALSE(dlg.UserLoginChecking(QStringLiteral("admin"), static_cast<USER_LOGIN_ERROR_CODE>(c.result),
                                           static_cast<unsigned char>(c.level)))
            << c.name;
        ASSERT_EQ(closer.texts.size(), 1u) << c.name;
        EXPECT_EQ(closer.texts[0], LANGUAGE_SRC_GetResourceString(c.text)) << c.name;
    }
    LoginDlg dlg(nullptr);
    BoxCloser closer;
    EXPECT_TRUE(dlg.UserLoginChecking(QStringLiteral("admin"), USER_LOGIN_SUCCESS, 5));
    // A code outside the known ones fails without a message, so texts stays empty after both
    // calls.
    EXPECT_FALSE(dlg.UserLoginChecking(QStringLiteral("admin"), static_cast<USER_LOGIN_ERROR_CODE>(9), 5));
    EXPECT_TRUE(closer.texts.empty());
}

// Hands the start-up load's accounts to the user library, as the start does.
class UsersFromTheLoad : public CSyncObserver<CConfigPack*>
{
public:
    void Update(CConfigPack* pack, CSyncObservable<CConfigPack*>*) override { OSPRY_UpdateNodeInfo(pack); }
};

// Two accounts of one ID: the later one ("twin", level 2) is refused, before the load (the
// database) and after it (the library), and never logs in as the super administrator.
TEST_P(ShellLogin, AnAccountWhoseIDAnEarlierOneHasIsRefused)
{
    m_folder.addUser({20, "boss", "right", 5, false});
    m_folder.addUser({20, "twin", "right", 2, false});
    if (GetParam()) {
        // Restarting the library replaces what SetUp() mirrored, so its accounts now come from the
        // database's own load.
        OSPRY_Quit();
        OSPRY_Initial(0x1201);
        UsersFromTheLoad users;
        CDatabaseManager* db = CDatabaseManager::Instance();
        // Added before Start() so that the load reaches it, and removed before the local observer
        // goes out of scope, since the observable would otherwise keep a pointer to a dead object.
        db->ChangePackObservable()->AddObserver(&users);
        ASSERT_TRUE(db->Start());
        db->Stop();
        db->ChangePackObservable()->DeleteObserver(&users);
    }
    // The twin goes first, so its refusal cannot stem from boss being logged in under the same ID.
    // It gets the same answer as an unknown name, with the level untouched.
    const LoginCase cases[] = {
        {"twin", "twin", "right", 2, 0, 77},
        {"boss", "boss", "right", 1, 20, 5},
    };
    ExpectLogins(cases);
}

// The generator turns the parameter into the end of the test name, for example
// ResultsPerCase/library.
INSTANTIATE_TEST_SUITE_P(ShellLogin, ShellLogin, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "library" : "database"; });

} // namespace
