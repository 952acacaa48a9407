/*
 * Drives the recovery, registration and lock dialogs and the main menu bar by filling their
 * widgets and calling their slots directly, with no user at hand. A slot that opens a modal box
 * does not return until the box is closed, so a BoxCloser has to be alive before the call; its
 * texts then show which message came up. The outcome is read back from the dialog's result(), from
 * the shared configuration, or by a real login against the test database. Configuration, database
 * and online users are singletons, so the fixture sets them up and clears them around each test.
 */
#include <gtest/gtest.h>

#include "BoxCloser.h"
#include "ShellDb.h"
#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/shell/FindPWDDlg.h"
#include "corvane/shell/LockMonitorDlg.h"
#include "corvane/shell/MainMenuBar.h"
#include "corvane/shell/OnlineUserManager.h"
#include "corvane/shell/RegisterAdminUserDlg.h"
#include "lexora/Lexora.h"
#include "platform/ospry/Ospry.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// Gives each test its own folder and database with two accounts: admin (ID 11, level 5) and oper
// (ID 12, level 2). The user library stays empty unless a test fills it with mirrorUsers().
class ShellDialogs : public ::testing::Test
{
protected:
    // Both accounts are added before Initial() opens the database. A failed ASSERT here makes
    // gtest skip the test body but still run TearDown().
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.valid());
        CConfigPaths::SetProgramFolder(m_folder.path());
        m_folder.addUser({11, "admin", "right", 5, false});
        m_folder.addUser({12, "oper", "op", 2, false});
        ASSERT_TRUE(CDatabaseManager::Instance()->Initial(0x1201, m_folder.dbPath()));
        OSPRY_Initial(0x1201);
        COnlineUserManager::Instance()->ClearAllInfo();
        CAppBasicConfig::Instance()->ClearPWDProtectedGroups();
    }
    // The backoff is a static setting, so without the 0 here the 50 ms of the backoff test would
    // carry over into later tests.
    void TearDown() override
    {
        FindPWDDlg::setBackoffMs(0);
        OSPRY_Quit();
        CDatabaseManager::Instance()->Quit();
        CDatabaseManager::Release();
        CAppBasicConfig::Release();
        CConfigPaths::SetProgramFolder(QString());
    }
    // Returns the login's result code: 1 is a success, 3 a wrong password. Clearing the online
    // users afterwards forgets the login, so a second call for the same name does not answer 5,
    // already logged in.
    int login(const char* name, const QString& password)
    {
        unsigned int id = 0;
        unsigned char level = 0;
        const int r = COnlineUserManager::Instance()->UserLogin(QString::fromUtf8(name), password, QString(), id, level);
        COnlineUserManager::Instance()->ClearAllInfo();
        return r;
    }
    ShellDbFolder m_folder;
};

TEST_F(ShellDialogs, RecoveryResetsTheWholePassword)
{
    CAppBasicConfig::Instance()->SetPWDProtectedGroup2(QStringLiteral("Pet?"), QStringLiteral("Rex"));
    FindPWDDlg dlg(QStringLiteral("admin"), nullptr);
    ASSERT_EQ(dlg.questionBox()->count(), 1);
    // Only group 2 is stored, so it sits at index 0; the item's data carries the group number, and
    // the index cannot stand in for it.
    EXPECT_EQ(dlg.questionBox()->currentData().toInt(), 2);
    const QString longPwd = QString::fromUtf8("密码密码密码密码密码密码密码密码"); // 16 characters, 48 bytes
    // The steps run in order on one dialog, and the accepted one has to be last, because each step
    // before it checks that the old password still works. "Rex " and "rex" fail, so the typed
    // answer has to match in blanks and in case.
    struct Step
    {
        const char* answer;
        QString pwd;
        QString confirm;
        const char* message;
        bool accepted;
    } steps[] = {
        {"Rex ", longPwd, longPwd, "IDCS_PROMPT_PSW_FAIL_ANSWER_WRONG", false},
        {"rex", longPwd, longPwd, "IDCS_PROMPT_PSW_FAIL_ANSWER_WRONG", false},
        {"Rex", longPwd, QStringLiteral("x"), "IDCS_PROMPT_PSW_FAIL_TWICE_DIF", false},
        {"Rex", longPwd, longPwd, "IDCS_PROMPT_PSW_SUCCESS_USE_NEW", true},
    };
    for (const Step& s : steps) {
        dlg.answerEdit()->setText(QString::fromUtf8(s.answer));
        dlg.newPasswordEdit()->setText(s.pwd);
        dlg.confirmEdit()->setText(s.confirm);
        // Made anew in each step so that texts starts empty and the count of 1 covers this step
        // alone. With no answers given it rejects the box, which does not stop the last step from
        // being accepted.
        BoxCloser closer;
        dlg.slot_findPassword();
        ASSERT_EQ(closer.texts.size(), 1u) << s.answer;
        EXPECT_EQ(closer.texts[0], T(s.message)) << s.answer;
        EXPECT_EQ(dlg.result() == QDialog::Accepted, s.accepted) << s.answer;
        if (!s.accepted) {
            // A refused recovery must leave the stored password as it was, so the old one still
            // logs in.
            EXPECT_EQ(login("admin", QStringLiteral("right")), 1) << s.answer;
        }
    }
    // After the accepted step the new password works in full and the old one is answered with 3.
    EXPECT_EQ(login("admin", longPwd), 1);
    EXPECT_EQ(login("admin", QStringLiteral("right")), 3);
}

TEST_F(ShellDialogs, RecoveryBacksOffAfterThreeWrongAnswers)
{
    CAppBasicConfig::Instance()->SetPWDProtectedGroup1(QStringLiteral("Pet?"), QStringLiteral("Rex"));
    // Short enough to wait out in the test, and set before the first wrong answer.
    FindPWDDlg::setBackoffMs(50);
    FindPWDDlg dlg(QStringLiteral("admin"), nullptr);
    dlg.answerEdit()->setText(QStringLiteral("nope"));
    for (int i = 1; i <= 4; ++i) {
        BoxCloser closer;
        dlg.slot_findPassword();
        // Wrong answers 1 to 3 leave the button enabled; the 4th disables it, so i <= 3 is true,
        // true, true, false.
        EXPECT_EQ(dlg.retrieveButton()->isEnabled(), i <= 3) << i;
    }
    // The dialog's own timer ends the wait. The closers' timers are not children of the dialog, so
    // findChild() cannot pick one of them. wait() runs the event loop the timer needs and gives up
    // with false after 2000 ms.
    QSignalSpy enabled(dlg.findChild<QTimer*>(), &QTimer::timeout);
    EXPECT_TRUE(enabled.wait(2000));
    EXPECT_TRUE(dlg.retrieveButton()->isEnabled());
}

TEST_F(ShellDialogs, RegistrationChecksAndStoresGroups)
{
    CAppBasicConfig::Instance()->SetPWDProtectedGroup1(QStringLiteral("Old?"), QStringLiteral("old"));
    RegisterAdminUserDlg dlg(nullptr);
    // The two question boxes start on different entries, so the untouched form does not offer the
    // same question twice.
    EXPECT_EQ(dlg.question1()->currentIndex(), 0);
    EXPECT_EQ(dlg.question2()->currentIndex(), 1);
    {
        BoxCloser closer;
        // The name is still empty, which is refused with the invalid user message.
        dlg.slot_register();
        ASSERT_EQ(closer.texts.size(), 1u);
        EXPECT_EQ(closer.texts[0], T("IDCS_LOGIN_INVALID_USER"));
    }
    // The name is now accepted even though it is too long, so the next check to fail is the
    // password comparison.
    dlg.nameEdit()->setText(QString(60, QChar(0x00E9))); // 120 bytes of UTF-8
    dlg.passwordEdit()->setText(QStringLiteral("a"));
    dlg.confirmEdit()->setText(QStringLiteral("b"));
    {
        BoxCloser closer;
        dlg.slot_register();
        ASSERT_EQ(closer.texts.size(), 1u);
        EXPECT_EQ(closer.texts[0], T("IDCS_PASSWORD_NOT_SAME"));
    }
    dlg.confirmEdit()->setText(QStringLiteral("a"));
    // An answer of blanks counts as none and clears group 1, while " two " is stored without its
    // outer blanks and later matches "two".
    dlg.answer1()->setText(QStringLiteral("  "));
    dlg.answer2()->setText(QStringLiteral(" two "));
    // No closer is alive here because this call must succeed without a message; a box would wait
    // for an answer that never comes.
    dlg.slot_register();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.userName(), QString(30, QChar(0x00E9))); // cut to 60 bytes, whole characters
    EXPECT_EQ(dlg.password(), QStringLiteral("a"));
    QString q, a;
    EXPECT_FALSE(CAppBasicConfig::Instance()->GetPWDProtectedGroup1(q, a)); // old group cleared
    EXPECT_TRUE(CAppBasicConfig::Instance()->GetPWDProtectedGroup2(q, a));
    EXPECT_EQ(q, dlg.question2()->currentText());
    EXPECT_TRUE(CAppBasicConfig::Instance()->MatchPWDProtectedAnswer(2, QStringLiteral("two")));
}

TEST_F(ShellDialogs, LockUnlocksOnlyWithTheRightPasswordAndFallsBackToTheDatabase)
{
    CAppBasicConfig::Instance()->SetCurrLoginUserID(11);
    LockMonitorDlg dlg(nullptr); // the user library is empty: the database decides
    ASSERT_EQ(dlg.userBox()->count(), 1);
    EXPECT_EQ(dlg.userBox()->itemText(0), QStringLiteral("admin"));
    // The password of the other account, one that differs only in case, and an empty one: each
    // gives the same message and leaves the dialog locked.
    for (const char* wrong : {"op", "Right", ""}) {
        dlg.passwordEdit()->setText(QString::fromUtf8(wrong));
        BoxCloser closer;
        dlg.slot_login();
        ASSERT_EQ(closer.texts.size(), 1u) << wrong;
        EXPECT_EQ(closer.texts[0], T("IDCS_UNLOCK_FAIL_PSW_WRONG"));
        EXPECT_NE(dlg.result(), QDialog::Accepted);
    }
    // Escape and Ctrl+Period (the cancel key on macOS) would reject an ordinary QDialog, and a
    // close event would close it. The lock has to withstand all three.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &esc);
    QKeyEvent dot(QEvent::KeyPress, Qt::Key_Period, Qt::ControlModifier);
    QApplication::sendEvent(&dlg, &dot);
    // A close event starts out accepted, so isAccepted() being false afterwards proves that the
    // dialog refused it.
    QCloseEvent close;
    QApplication::sendEvent(&dlg, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    dlg.passwordEdit()->setText(QStringLiteral("right"));
    dlg.slot_login();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(ShellDialogs, MenuOrderAndRights)
{
    const UserRow users[] = {{11, "admin", "right", 5, false}, {12, "oper", "op", 2, false}};
    m_folder.mirrorUsers(users, 2);
    MainMenuBar bar(nullptr, nullptr);
    const QList<QAction*> menus = bar.actions();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), T("IDCS_START"));
    EXPECT_EQ(menus[3]->text(), T("IDCS_HELP"));
    QStringList start;
    // Separators become "-" so that one list comparison checks both the entries and where the
    // groups are divided.
    for (QAction* a : bar.startMenu()->actions())
        start << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(start, (QStringList{T("IDCS_FUNCTION_PANEL"), T("IDCS_LIVE_PREVIEW"), T("IDCS_RECORD_REPLAY"),
                                  QStringLiteral("-"), T("IDCS_LOCK"), QStringLiteral("-"), T("IDCS_QUIT")}));
    EXPECT_EQ(bar.viewMenu()->actions().size(), 11);
    // The closing separator is one of the 11 actions counted above.
    EXPECT_TRUE(bar.viewMenu()->actions().last()->isSeparator());
    EXPECT_EQ(bar.helpMenu()->actions()[0]->text(), T("IDCS_ABOUT") + QStringLiteral(" ") + T("IDCS_SOFTWARE_NAME"));

    // From here on the current user is oper, level 2, who lacks the right that view 5 asks for.
    CAppBasicConfig::Instance()->SetCurrLoginUserID(12);
    {
        BoxCloser closer;
        bar.showView(5, 0x40, T("IDCS_VIEW_AND_EXPORT_LOCAL_LOG"));
        ASSERT_EQ(closer.texts.size(), 1u);
        EXPECT_EQ(closer.texts[0], T("IDCS_NO_PERMISSION_S").arg(T("IDCS_VIEW_AND_EXPORT_LOCAL_LOG")));
    }
    {
        BoxCloser closer;
        // With 0 as the right, oper opens both views without a message. The closer is there so
        // that an unexpected box would be recorded instead of blocking the test.
        bar.showView(4, 0, QString());
        bar.showView(3, 0, QString());
        EXPECT_TRUE(closer.texts.empty());
    }
    // The call refused to oper goes through for admin, so the refusal depends on the user and not
    // on the view.
    CAppBasicConfig::Instance()->SetCurrLoginUserID(11);
    {
        BoxCloser closer;
        bar.showView(5, 0x40, T("IDCS_VIEW_AND_EXPORT_LOCAL_LOG"));
        EXPECT_TRUE(closer.texts.empty());
    }
}

} // namespace
