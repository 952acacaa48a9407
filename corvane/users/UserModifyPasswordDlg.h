/*
 * Declares the password page: three masked editors and the ID of the account they apply to.
 */
#pragma once

#include "corvane/users/UserFormPage.h"

class BEXLineEdit;

// Changes an account's password after checking the current one; user 0 is the logged-in user.
class UserModifyPasswordDlg : public UserFormPage
{
    Q_OBJECT
public:
    explicit UserModifyPasswordDlg(QWidget* parent = nullptr);
    bool SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param) override;
    unsigned int accountID() const { return m_userID; }
    BEXLineEdit* currentEdit() const { return m_current; }
    BEXLineEdit* newEdit() const { return m_new; }
    BEXLineEdit* confirmEdit() const { return m_confirm; }

public slots:
    void slot_Enter() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Empties all three editors; used on opening, showing and hiding, and when the account is
    // gone.
    void clearEdits();

    BEXLineEdit* m_current;
    BEXLineEdit* m_new;
    BEXLineEdit* m_confirm;
    // The account to change, already resolved by SetExeParam: target 7 gives 7, target 0 gives the
    // logged-in user's ID.
    unsigned int m_userID = 0;
};
