/*
 * A one-field page for an account's description: load copies the stored text into the editor, a
 * slot limits it while it is edited, and build hands the result to CARROW_ModifyUserDesc under the
 * account's ID.
 */
#include "corvane/users/UserModifyDescriptDlg.h"

#include "corvane/users/UserRightTexts.h"
#include "corvane/widgets/BEXWidgets.h"
#include "platform/carrow/Carrow.h"
#include "platform/ospry/Ospry.h"

UserModifyDescriptDlg::UserModifyDescriptDlg(QWidget* parent)
    : UserFieldPage("IDCS_CHANG_ACCOUNT_DESCRIPTION_S", "IDCS_CHANG_ACCOUNT_DESCRIPTION_ILLUSTRATE", parent),
      m_edit(new BEXPlainTextEdit(this))
{
    setObjectName(QStringLiteral("UserModifyDescriptDlg"));
    addRow("IDCS_ACCOUNT_DESCRIPTION", m_edit, USER_RIGHT::Text("IDCS_DESCRIPTION_INFO"), 90);
    // QPlainTextEdit has no length limit of its own, so the limit runs after each change,
    // including the one load makes with setPlainText.
    connect(m_edit, &QPlainTextEdit::textChanged, this, &UserModifyDescriptDlg::slot_checkAccountDescription);
}

void UserModifyDescriptDlg::slot_checkAccountDescription()
{
    LimitPlainText(m_edit, 255);
}

void UserModifyDescriptDlg::clearField()
{
    m_edit->clear();
}

QStringList UserModifyDescriptDlg::load(CUserNode* user)
{
    char buffer[512] = {};
    user->GetDescription(buffer, sizeof(buffer));
    m_edit->setPlainText(QString::fromUtf8(buffer));
    m_edit->selectAll();
    m_edit->setFocus();
    return {USER_RIGHT::AccountName(user)};
}

bool UserModifyDescriptDlg::build(CConfigPack& pack, CUserNode* user)
{
    // The bytes stay in a named local because constData() points into them during the call below.
    const QByteArray text = USER_FIELD::TrimmedCut(m_edit->toPlainText(), 255).toUtf8();
    return CARROW_ModifyUserDesc(pack, user->GetID(), text.constData());
}
