#pragma once

#include "corvane/users/UserFormPage.h"

class BEXCheckBox;
class BEXLineEdit;
class BEXPlainTextEdit;
class BEXRadioButton;
class QRegExpValidator;

// Creates one account from the form: name, password twice, level, initial rights, lock state,
// e-mail, telephone and description.
class AddUserDlg : public UserFormPage
{
    Q_OBJECT
public:
    explicit AddUserDlg(QWidget* parent = nullptr);

    BEXLineEdit* nameEdit() const { return m_name; }
    BEXLineEdit* passwordEdit() const { return m_password; }
    BEXLineEdit* confirmEdit() const { return m_confirm; }
    BEXRadioButton* adminButton() const { return m_admin; }
    BEXRadioButton* operatorButton() const { return m_operator; }
    BEXRadioButton* defaultRightButton() const { return m_defaultRight; }
    BEXRadioButton* noRightButton() const { return m_noRight; }
    BEXCheckBox* lockBox() const { return m_lock; }
    BEXLineEdit* emailEdit() const { return m_email; }
    BEXLineEdit* phoneEdit() const { return m_phone; }
    BEXPlainTextEdit* descriptionEdit() const { return m_description; }

public slots:
    void slot_Enter() override;
    void slot_checkAccountDescription();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    BEXLineEdit* m_name;
    BEXLineEdit* m_password;
    BEXLineEdit* m_confirm;
    BEXRadioButton* m_admin;
    BEXRadioButton* m_operator;
    BEXRadioButton* m_defaultRight;
    BEXRadioButton* m_noRight;
    BEXCheckBox* m_lock;
    BEXLineEdit* m_email;
    BEXLineEdit* m_phone;
    BEXPlainTextEdit* m_description;
    QRegExpValidator* m_emailValidator;
    QRegExpValidator* m_phoneValidator;
};
