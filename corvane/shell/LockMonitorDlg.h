#pragma once

#include "corvane/shell/CredentialFields.h"
#include "corvane/widgets/CustomFrame.h"

class BEXComboBox;
class BEXLabel;
class BEXLineEdit;
class BEXPushButton;

// Locks the client until the logged-in user's password is typed.
class LockMonitorDlg : public CustomDialog
{
    Q_OBJECT

public:
    explicit LockMonitorDlg(QWidget* parent);
    ~LockMonitorDlg() override;

    BEXComboBox* userBox() const { return m_fields.userBox; }
    BEXLineEdit* passwordEdit() const { return m_fields.password; }
    BEXPushButton* unlockButton() const { return m_unlock; }

public Q_SLOTS:
    void slot_login();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initWidget();
    bool checkPassword(const QString& password) const;

    unsigned int m_userID = 0;
    bool m_fromDatabase = false;
    QString m_dbName;
    CredentialFields m_fields;
    BEXPushButton* m_unlock = nullptr;
};
