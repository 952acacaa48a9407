/*
 * Lets a user change an account's password by typing the current one and the new one twice.
 * SetExeParam fixes the account, slot_Enter tests the entries and builds the config pack, and
 * commitPack takes over from there. The three fields are emptied whenever the page is opened,
 * shown or hidden, and the UTF-8 copies made from them are overwritten straight after use.
 */
#include "corvane/users/UserModifyPasswordDlg.h"

#include <sodium.h>

#include "corvane/config/AppBasicConfig.h"
#include "corvane/users/UserRightTexts.h"
#include "corvane/widgets/BEXWidgets.h"
#include "platform/carrow/Carrow.h"
#include "platform/ospry/Ospry.h"

namespace {

BEXLineEdit* passwordEdit(QWidget* parent)
{
    auto* edit = new BEXLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    // The same 16 is given as text to the hint beside the new password.
    edit->setMaxLength(16);
    return edit;
}

// Wipes the UTF-8 copy of a typed password.
void wipe(QByteArray& bytes)
{
    // sodium_memzero is not optimised away, as a plain memset on bytes that are never read again
    // may be.
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
}

} // namespace

UserModifyPasswordDlg::UserModifyPasswordDlg(QWidget* parent)
    : UserFormPage(parent), m_current(passwordEdit(this)), m_new(passwordEdit(this)), m_confirm(passwordEdit(this))
{
    setObjectName(QStringLiteral("UserModifyPasswordDlg"));
    setMainTitle(USER_RIGHT::Text("IDCS_CHANG_PSW_S"));
    setChildTitle(USER_RIGHT::Text("IDCS_CHANG_PSW_ILLUSTRATE"));
    setMinimumContent(800, 192);
    addRow("IDCS_CURRENT_PSW", m_current);
    addRow("IDCS_NEW_PSW", m_new, Title("IDCS_PASSWORD_INFO", {QStringLiteral("16")}));
    addRow("IDCS_CONFIRM_PASSWORD", m_confirm);
}

bool UserModifyPasswordDlg::SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param)
{
    UserFormPage::SetExeParam(target, param);
    // The resolved ID is stored, so the later steps need no special case for target 0.
    m_userID = target != 0 ? target : CAppBasicConfig::Instance()->GetCurrLoginUserID();
    CUserIterator it(m_userID);
    CUserNode* user = it.GetNext();
    setMainTitle(Title("IDCS_CHANG_PSW_S", {user ? USER_RIGHT::AccountName(user) : QString()}));
    clearEdits();
    return true;
}

void UserModifyPasswordDlg::clearEdits()
{
    m_current->clear();
    m_new->clear();
    m_confirm->clear();
}

void UserModifyPasswordDlg::showEvent(QShowEvent* event)
{
    UserFormPage::showEvent(event);
    clearEdits();
    m_current->setFocus();
}

void UserModifyPasswordDlg::hideEvent(QHideEvent* event)
{
    // Nothing typed stays behind when the page is left.
    clearEdits();
    UserFormPage::hideEvent(event);
}

void UserModifyPasswordDlg::slot_Enter()
{
    // The account is looked up again, since it may have gone since SetExeParam ran.
    CUserIterator it(m_userID);
    CUserNode* user = it.GetNext();
    if (!user) {
        // The account vanished meanwhile: nothing can be changed, and the page closes.
        USER_RIGHT::ErrorBox("IDCS_DATA_UPDATE_FAIL", this);
        clearEdits();
        RollbackGroup();
        return;
    }
    QByteArray typed = m_current->text().toUtf8();
    const bool matches = user->CheckPassword(typed.constData());
    // Wiped before the result is looked at, so a match and a mismatch both leave no copy in this
    // buffer.
    wipe(typed);
    if (!matches) {
        USER_RIGHT::ErrorBox("IDCS_ORIGINAL_PSW_ERROR");
        return;
    }
    if (m_new->text() != m_confirm->text()) {
        USER_RIGHT::ErrorBox("IDCS_PASSWORD_NOT_SAME");
        return;
    }
    // The pack must exist before configPack() is dereferenced below.
    CreateConfigPack();
    QByteArray password = m_new->text().toUtf8();
    const bool built = CARROW_ModifyUserPwd(*configPack(), m_userID, password.constData());
    // The wipe has to wait for the builder call, which reads these bytes through the pointer, and
    // comes before the commit so that the copy is gone by then.
    wipe(password);
    commitPack(built, "IDCS_UPDATA_DATA");
}
