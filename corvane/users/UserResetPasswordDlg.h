#pragma once

#include "corvane/users/UserFormPage.h"

// Sets an account's password to a fresh six-digit one, shown once after the save.
class UserResetPasswordDlg : public UserFormPage
{
    Q_OBJECT
public:
    explicit UserResetPasswordDlg(QWidget* parent = nullptr);
    bool SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param) override;
    unsigned int accountID() const { return m_userID; }

    // Six decimal digits from the system's random source.
    static QByteArray MakeResetPassword();

public slots:
    void slot_Enter() override;
    void slot_OnSaveResult(unsigned long dwLeftParam, long dwRightParam) override;

private:
    void wipePassword();

    unsigned int m_userID = 0;
    QByteArray m_password;
};
