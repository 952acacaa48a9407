/*
 * Drives the password dialog against a real temporary database and checks both the message shown
 * and the password stored. SetUp prepares one account in the database and in the user library, but
 * leaves the managers' threads stopped. Each test calls start() itself, so that it can alter the
 * database first. The dialog then saves through the managers while change() runs the event loop
 * and reads the waiting box.
 */
#include <gtest/gtest.h>

#include "BoxCloser.h"
#include "ShellDb.h"
#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/Database/UserInfoTable.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalOtherDataManager.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/shell/UserModifyPwdDlg.h"
#include "corvane/widgets/WaitingDlg.h"
#include "lexora/Lexora.h"
#include "platform/ospry/Ospry.h"
#include "platform/pwhash/PwHash.h"

#include <QSignalSpy>
#include <QTest>

#include <sqlite3.h>

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// The same row goes into the database and the user library, and its ID is the one set as the
// current login, so the dialog opens for this account.
const UserRow kAdmin{11, "admin", "right", 5, false};

class ShellPasswordChange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.valid());
        CConfigPaths::SetProgramFolder(m_folder.path());
        m_folder.addUser(kAdmin);
        ASSERT_TRUE(CDatabaseManager::Instance()->Initial(0x1201, m_folder.dbPath()));
        OSPRY_Initial(0x1201);
        m_folder.mirrorUsers(&kAdmin, 1);
        CAppBasicConfig::Instance()->SetCurrLoginUserID(11);
        // Shortens the time the outcome stays on show, so the tests run quickly; TearDown puts
        // 1000 back.
        UserModifyPwdDlg::setOutcomeMs(10);
    }
    void TearDown() override
    {
        CLocalOtherDataManager::Instance()->Stop();
        CLocalOtherDataManager::Instance()->Quit();
        CLocalOtherDataManager::Release();
        CDatabaseManager::Instance()->Stop();
        CDatabaseManager::Instance()->Quit();
        CDatabaseManager::Release();
        OSPRY_Quit();
        CAppBasicConfig::Release();
        UserModifyPwdDlg::setOutcomeMs(1000);
        CConfigPaths::SetProgramFolder(QString());
    }
    void start()
    {
        ASSERT_TRUE(CDatabaseManager::Instance()->Start());
        CLocalOtherDataManager::Instance()->Initial(0x1201);
        CLocalOtherDataManager::Instance()->Start();
    }
    // Reads the account back from the database and verifies the clear text against the stored
    // hash, since hashes cannot be compared with a password directly. An account that cannot be
    // loaded gives false.
    bool storedPasswordIs(const char* clear)
    {
        CUserInfoItem item;
        return CDatabaseManager::Instance()->LoadOneUserInfo(QStringLiteral("admin"), item) &&
               PwHash::Verify(item.PWD.toStdString(), clear);
    }
    // Adds a trigger that aborts each update of the users table, so reading still works and only
    // the write of the new password fails.
    void failUpdates()
    {
        sqlite3* db = nullptr;
        sqlite3_open(m_folder.dbPath().toUtf8().constData(), &db);
        sqlite3_busy_timeout(db, 5000); // the manager's thread may be writing
        sqlite3_exec(db, "CREATE TRIGGER no_update BEFORE UPDATE ON T_USER_INFO BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Runs the change and returns the outcome text shown in the waiting box.
    QString change(UserModifyPwdDlg& dlg, const char* current, const char* next)
    {
        dlg.currentEdit()->setText(QString::fromUtf8(current));
        dlg.newEdit()->setText(QString::fromUtf8(next));
        dlg.confirmEdit()->setText(QString::fromUtf8(next));
        dlg.slot_enter();
        QString outcome;
        // Waits 500 times 10 ms, about 5 seconds, or until the dialog is accepted. Each pass
        // overwrites the text, so the last one seen is returned; it is empty if the box was never
        // seen.
        for (int i = 0; i < 500 && dlg.result() != QDialog::Accepted; ++i) {
            QTest::qWait(10);
            if (dlg.waitingBox() && dlg.waitingBox()->isVisible())
                outcome = dlg.waitingBox()->textLabel()->text();
        }
        return outcome;
    }
    ShellDbFolder m_folder;
};

TEST_F(ShellPasswordChange, SuccessIsWrittenAndShown)
{
    start();
    UserModifyPwdDlg dlg(nullptr);
    EXPECT_EQ(dlg.userEdit()->text(), QStringLiteral("admin"));
    EXPECT_EQ(change(dlg, "right", "newpw"), T("IDCS_DATA_UPDATE_SUCCESS"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(storedPasswordIs("newpw"));
}

TEST_F(ShellPasswordChange, FailedWriteIsShownAsFailure)
{
    failUpdates();
    start();
    UserModifyPwdDlg dlg(nullptr);
    EXPECT_EQ(change(dlg, "right", "newpw"), T("IDCS_DATA_UPDATE_FAIL"));
    EXPECT_TRUE(storedPasswordIs("right"));
}

TEST_F(ShellPasswordChange, InputErrorsSaveNothing)
{
    start();
    UserModifyPwdDlg dlg(nullptr);
    // The third case enters the current password as the new one: the dialog closes at once, even
    // though the confirmation differs. It has to come last, because the dialog's result stays
    // Accepted afterwards.
    struct Case
    {
        const char* current;
        const char* next;
        const char* confirm;
        const char* message; // null: closes without saving
    } cases[] = {
        {"wrong", "a", "a", "IDCS_ORIGINAL_PSW_ERROR"},
        {"right", "a", "b", "IDCS_PASSWORD_NOT_SAME"},
        {"right", "right", "x", nullptr},
    };
    for (const Case& c : cases) {
        dlg.currentEdit()->setText(QString::fromUtf8(c.current));
        dlg.newEdit()->setText(QString::fromUtf8(c.next));
        dlg.confirmEdit()->setText(QString::fromUtf8(c.confirm));
        BoxCloser closer;
        dlg.slot_enter();
        if (c.message) {
            ASSERT_EQ(closer.texts.size(), 1u) << c.current;
            EXPECT_EQ(closer.texts[0], T(c.message));
            EXPECT_NE(dlg.result(), QDialog::Accepted);
        } else {
            EXPECT_TRUE(closer.texts.empty());
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
        }
        // The waiting box belongs to a running save, so it must not show in any of these cases.
        EXPECT_FALSE(dlg.waitingBox() && dlg.waitingBox()->isVisible());
    }
    EXPECT_TRUE(storedPasswordIs("right"));
}

} // namespace
