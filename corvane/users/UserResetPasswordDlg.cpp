/*
 * Gives an account a random six-digit password. slot_Enter makes it and puts it into the config
 * pack; the password then waits in m_password until slot_OnSaveResult shows it after a successful
 * save. It is wiped after that result, after a failed commit and before a new one is made.
 */
#include "corvane/users/UserResetPasswordDlg.h"

#include <sodium.h>

#include <cstdio>

#include "corvane/users/UserRightTexts.h"
#include "corvane/widgets/WaitingDlg.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "platform/carrow/Carrow.h"
#include "platform/ospry/Ospry.h"

UserResetPasswordDlg::UserResetPasswordDlg(QWidget* parent) : UserFormPage(parent)
{
    setObjectName(QStringLiteral("UserResetPasswordDlg"));
    setMainTitle(USER_RIGHT::Text("IDCS_RESET_ACCOUNT_PSW_S"));
    setChildTitle(USER_RIGHT::Text("IDCS_RESET_ACCOUNT_PSW_ILLUSTRATE"));
    setMinimumContent(800, 117);
}

bool UserResetPasswordDlg::SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param)
{
    UserFormPage::SetExeParam(target, param);
    m_userID = target;
    CUserIterator it(m_userID);
    CUserNode* user = it.GetNext();
    setMainTitle(Title("IDCS_RESET_ACCOUNT_PSW_S", {user ? USER_RIGHT::AccountName(user) : QString()}));
    return true;
}

QByteArray UserResetPasswordDlg::MakeResetPassword()
{
    // sodium_init returns 1 when the library is already set up, so only a negative value is a
    // failure. The empty result tells slot_Enter that there is no password.
    if (sodium_init() < 0)
        return QByteArray();
    char digits[8] = {};
    // The draw is uniform over 0 to 999999 and padded with zeros: 42 becomes "000042". Six digits
    // and the terminator fit in the eight bytes.
    std::snprintf(digits, sizeof(digits), "%06u", static_cast<unsigned int>(randombytes_uniform(1000000)));
    QByteArray password(digits, 6);
    sodium_memzero(digits, sizeof(digits));
    return password;
}

void UserResetPasswordDlg::wipePassword()
{
    // The bytes are overwritten before clear(), which would only release them.
    if (!m_password.isEmpty())
        sodium_memzero(m_password.data(), static_cast<size_t>(m_password.size()));
    m_password.clear();
}

void UserResetPasswordDlg::slot_Enter()
{
    CUserIterator it(m_userID);
    if (!it.GetNext())
        return;
    wipePassword();
    m_password = MakeResetPassword();
    CreateConfigPack();
    // An empty password stops the test before the builder is called, and commitPack then gets
    // false.
    const bool built = !m_password.isEmpty() && CARROW_ModifyUserPwd(*configPack(), m_userID, m_password.constData());
    if (!commitPack(built, "IDCS_UPDATA_DATA"))
        wipePassword();
}

void UserResetPasswordDlg::slot_OnSaveResult(unsigned long dwLeftParam, long dwRightParam)
{
    if (LastSaveSucceeded() && !m_password.isEmpty()) {
        if (waitWnd())
            waitWnd()->hide();
        Zanth_MessageBox::Information(Title("IDCS_RESET_PSW_RESULT_S", {QString::fromLatin1(m_password)}), this);
    }
    // Must follow the message, which reads m_password, and runs for failed saves too.
    wipePassword();
    UserFormPage::slot_OnSaveResult(dwLeftParam, dwRightParam);
}
