/*
 * A one-field page for an account's email: load shows the stored address, check tests the typed
 * one against the pattern, and build passes it to CARROW_ModifyUserEmail. One validator serves
 * both the typing and check.
 */
#include "corvane/users/UserModifyEmailDlg.h"

#include <QRegExpValidator>

#include "corvane/users/UserRightTexts.h"
#include "corvane/widgets/BEXWidgets.h"
#include "platform/carrow/Carrow.h"
#include "platform/ospry/Ospry.h"

UserModifyEmailDlg::UserModifyEmailDlg(QWidget* parent)
    : UserFieldPage("IDCS_CHANG_USER_EMAIL_S", "IDCS_CHANG_USER_EMAIL_ILLUSTRATE", parent), m_edit(new BEXLineEdit(this)),
      m_validator(new QRegExpValidator(USER_FIELD::EmailPattern(), this))
{
    setObjectName(QStringLiteral("UserModifyEmailDlg"));
    m_edit->setMaxLength(60);
    m_edit->setValidator(m_validator);
    addRow("IDCS_EMAIL", m_edit);
}

void UserModifyEmailDlg::clearField()
{
    m_edit->clear();
}

QStringList UserModifyEmailDlg::load(CUserNode* user)
{
    char buffer[128] = {};
    user->GetEmail(buffer, sizeof(buffer));
    m_edit->setText(QString::fromUtf8(buffer));
    m_edit->selectAll();
    m_edit->setFocus();
    return {USER_RIGHT::AccountName(user)};
}

bool UserModifyEmailDlg::check()
{
    const QString text = m_edit->text();
    // A Qt validator still lets an unfinished text stand in the field, so the text is tested again
    // here. An empty text skips the pattern and goes on to build.
    if (!text.isEmpty() && !USER_FIELD::Accepts(m_validator, text)) {
        USER_RIGHT::ErrorBox("IDCS_PROMPT_INVALID_EMAIL");
        return false;
    }
    return true;
}

bool UserModifyEmailDlg::build(CConfigPack& pack, CUserNode* user)
{
    const QByteArray buffer = USER_FIELD::Buffer(m_edit->text(), 128);
    return CARROW_ModifyUserEmail(pack, user->GetID(), buffer.constData());
}
