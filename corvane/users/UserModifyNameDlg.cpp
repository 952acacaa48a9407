/*
 * A one-field page that renames an account. The typed name travels from check, which trims it,
 * tests it and keeps it in m_name, to build, which sends m_name; check must therefore run first.
 */
#include "corvane/users/UserModifyNameDlg.h"

#include "corvane/users/UserRightTexts.h"
#include "corvane/widgets/BEXWidgets.h"
#include "platform/carrow/Carrow.h"
#include "platform/ospry/Ospry.h"

UserModifyNameDlg::UserModifyNameDlg(QWidget* parent)
    : UserFieldPage("IDCS_CHANGE_USER_ACCOUNT_NAME_S", "IDCS_CHANGE_USER_ACCOUNT_NAME_ILLUSTRATE", parent),
      m_edit(new BEXLineEdit(this))
{
    setObjectName(QStringLiteral("UserModifyNameDlg"));
    m_edit->setMaxLength(60);
    addRow("IDCS_ADD_USER_NAME", m_edit, USER_RIGHT::Text("IDCS_USER_NAME_INFO"));
}

void UserModifyNameDlg::clearField()
{
    m_edit->clear();
}

QStringList UserModifyNameDlg::load(CUserNode* user)
{
    const QString name = USER_RIGHT::AccountName(user);
    m_edit->setText(name);
    m_edit->selectAll();
    m_edit->setFocus();
    return {name};
}

bool UserModifyNameDlg::check()
{
    if (m_edit->text().trimmed().isEmpty()) {
        USER_RIGHT::ErrorBox("IDCS_PROMPT_NAME_EMPTY", this);
        return false;
    }
    // The duplicate test and build both use this stored form, so the name tested is the name
    // saved.
    m_name = USER_FIELD::TrimmedCut(m_edit->text(), 60);
    CUserIterator same(m_name.toUtf8().constData());
    CUserNode* other = same.GetNext();
    // A hit with the page's own ID is the account being renamed, so confirming the unchanged name
    // is no error.
    if (other && other->GetID() != accountID()) {
        USER_RIGHT::ErrorBox("IDCS_PROMPT_USER_NAME_EXIST");
        return false;
    }
    return true;
}

bool UserModifyNameDlg::build(CConfigPack& pack, CUserNode* user)
{
    const QByteArray buffer = USER_FIELD::Buffer(m_name, 128);
    return CARROW_ModifyUserName(pack, user->GetID(), buffer.constData());
}
