/*
 * Builds and places the user and password rows inside a dialog, and reads account names from the
 * user library. The create method has to run before layout, which uses the widgets without testing
 * them. The parent owns the widgets, so the struct deletes nothing.
 */
#include "corvane/shell/CredentialFields.h"

#include "corvane/shell/ShellText.h"
#include "corvane/widgets/BEXWidgets.h"
#include "platform/ospry/Ospry.h"

void CredentialFields::create(QWidget* parent, bool editableUser)
{
    userLabel = new BEXLabel(ShellText("IDCS_USER_NAME"), parent);
    userLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    userBox = new BEXComboBox(parent);
    userBox->setEditable(editableUser);
    passwordLabel = new BEXLabel(ShellText("IDCS_PASSWORD"), parent);
    passwordLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    password = new BEXLineEdit(parent);
    password->setEchoMode(QLineEdit::Password);
    password->setMaxLength(16);
    line = NewGradientLine(parent);
}

void CredentialFields::layout(int width, int lineY)
{
    userLabel->setGeometry(0, 75, 110, 26);
    userBox->setGeometry(125, 75, 200, 26);
    passwordLabel->setGeometry(0, 120, 110, 26);
    password->setGeometry(125, 120, 200, 26);
    line->setGeometry(0, lineY, width, 1);
}

bool LibraryAccountName(unsigned int userID, QString& name)
{
    CUserIterator it(userID);
    CUserNode* user = it.GetNext();
    if (!user)
        return false;
    // Zero-filled, so the name comes out empty if nothing is written to it. When no user is found,
    // the caller's name keeps its former content.
    char buffer[128] = {};
    user->GetAccountName(buffer, sizeof buffer);
    name = QString::fromUtf8(buffer);
    return true;
}
