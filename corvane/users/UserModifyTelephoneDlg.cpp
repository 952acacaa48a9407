/*
 * A one-field page for an account's telephone number: load shows the stored number, check tests
 * the typed one against the phone pattern, and build passes it to CARROW_ModifyUserPhone.
 */
#include "corvane/users/UserModifyTelephoneDlg.h"

#include <QRegExpValidator>

#include "corvane/users/UserRightTexts.h"
#include "corvane/widgets/BEXWidgets.h"
#include "platform/carrow/Carrow.h"
#include "platform/ospry/Ospry.h"

UserModifyTelephoneDlg::UserModifyTelephoneDlg(QWidget* parent)
    : UserFieldPage("IDCS_CHANGE_USER_TELEPHONE_S", "IDCS_CHANGE_USER_TELEPHONE_ILLUSTREATE", parent), m_edit(new BEXLineEdit(this)),
      m_validator(new QRegExpValidator(USER_FIELD::PhonePattern(), this))
{
    setObjectName(QStringLiteral("UserModifyTelephoneDlg"));
    m_edit->setMaxLength(15);
    m_edit->setValidator(m_validator);
    addRow("IDCS_TELEPHONE", m_edit);
}

void UserModifyTelephoneDlg::clearField()
{
    m_edit->clear();
}

QStringList UserModifyTelephoneDlg::load(CUserNode* user)
{
    // Zeroed first, so the field shows an empty text if nothing is written into it.
    char buffer[128] = {};
    user->GetPhoneNum(buffer, sizeof(buffer));
    m_edit->setText(QString::fromUtf8(buffer));
    // With the old number selected and focused, the first key typed replaces it.
    m_edit->selectAll();
    m_edit->setFocus();
    return {USER_RIGHT::AccountName(user)};
}

bool UserModifyTelephoneDlg::check()
{
    const QString text = m_edit->text();
    // The validator lets a partly typed number stand, so the complete text is tested here. An
    // empty field passes without matching the pattern.
    if (!text.isEmpty() && !USER_FIELD::Accepts(m_validator, text)) {
        USER_RIGHT::ErrorBox("IDCS_PROMPT_INVALID_TEL");
        return false;
    }
    return true;
}

bool UserModifyTelephoneDlg::build(CConfigPack& pack, CUserNode* user)
{
    const QByteArray buffer = USER_FIELD::Buffer(m_edit->text(), 128);
    return CARROW_ModifyUserPhone(pack, user->GetID(), buffer.constData());
}
