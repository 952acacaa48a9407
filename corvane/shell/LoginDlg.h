#pragma once

#include "corvane/shell/CredentialFields.h"
#include "corvane/shell/OnlineUserManager.h"
#include "corvane/widgets/CustomFrame.h"

class BEXComboBox;
class BEXLabel;
class BEXLineEdit;
class BEXPushButton;

// Asks for the user name and password at start-up and logs the user in.
class LoginDlg : public CustomDialog
{
    Q_OBJECT

public:
    explicit LoginDlg(QWidget* parent);
    ~LoginDlg() override;

    bool UserLoginChecking(const QString& name, USER_LOGIN_ERROR_CODE result, unsigned char level);

    BEXComboBox* userBox() const { return m_fields.userBox; }
    BEXLineEdit* passwordEdit() const { return m_fields.password; }
    BEXPushButton* loginButton() const { return m_login; }
    BEXPushButton* cancelButton() const { return m_cancel; }

public Q_SLOTS:
    void slot_login();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void initWidget();

    CredentialFields m_fields;
    BEXPushButton* m_login = nullptr;
    BEXPushButton* m_cancel = nullptr;
};
