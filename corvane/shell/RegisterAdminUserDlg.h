#pragma once

#include "corvane/widgets/CustomFrame.h"

class BEXComboBox;
class BEXLabel;
class BEXLineEdit;
class BEXPushButton;

// First start: the super user's name and password and the recovery question groups.
class RegisterAdminUserDlg : public CustomDialog
{
    Q_OBJECT

public:
    explicit RegisterAdminUserDlg(QWidget* parent);
    ~RegisterAdminUserDlg() override;

    QString userName() const { return m_resultName; }
    QString password() const { return m_resultPassword; }
    // Forgets the accepted password once the caller has used it.
    void clearPassword() { m_resultPassword.clear(); }

    BEXLineEdit* nameEdit() const { return m_name; }
    BEXLineEdit* passwordEdit() const { return m_password; }
    BEXLineEdit* confirmEdit() const { return m_confirm; }
    BEXComboBox* question1() const { return m_question1; }
    BEXComboBox* question2() const { return m_question2; }
    BEXLineEdit* answer1() const { return m_answer1; }
    BEXLineEdit* answer2() const { return m_answer2; }
    BEXPushButton* registerButton() const { return m_register; }
    BEXPushButton* cancelButton() const { return m_cancel; }

public Q_SLOTS:
    void slot_register();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void initWidget();
    void initStyleSheet();
    void initData();
    void fitTexts();

    BEXLabel* m_labels[7] = {};
    BEXLineEdit* m_name = nullptr;
    BEXLineEdit* m_password = nullptr;
    BEXLineEdit* m_confirm = nullptr;
    BEXLabel* m_hint = nullptr;
    BEXComboBox* m_question1 = nullptr;
    BEXLineEdit* m_answer1 = nullptr;
    BEXComboBox* m_question2 = nullptr;
    BEXLineEdit* m_answer2 = nullptr;
    BEXPushButton* m_register = nullptr;
    BEXPushButton* m_cancel = nullptr;
    // Width of the inputs and the hint's height beyond its two lines, from the texts.
    int m_inputWidth = 220;
    int m_hintExtra = 0;
    QString m_resultName;
    QString m_resultPassword;
};
