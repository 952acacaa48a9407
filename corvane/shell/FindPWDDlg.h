#pragma once

#include "corvane/widgets/CustomFrame.h"

class BEXComboBox;
class BEXLabel;
class BEXLineEdit;
class BEXPushButton;
class QTimer;

// Password recovery of a super administrator by one of the stored question groups.
class FindPWDDlg : public CustomDialog
{
    Q_OBJECT

public:
    FindPWDDlg(const QString& userName, QWidget* parent);
    ~FindPWDDlg() override;

    // Writes the new password (hashed) of the dialog's user; false when the write failed.
    bool ResetSuperUserPWD(const QString& newPassword);

    // How long the retrieve button stays disabled after a wrong answer beyond the third (30 s).
    static void setBackoffMs(int ms);

    BEXComboBox* questionBox() const { return m_question; }
    BEXLineEdit* answerEdit() const { return m_answer; }
    BEXLineEdit* newPasswordEdit() const { return m_newPwd; }
    BEXLineEdit* confirmEdit() const { return m_confirm; }
    BEXPushButton* retrieveButton() const { return m_retrieve; }

public Q_SLOTS:
    void slot_findPassword();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void initWidget();
    void succeedWith(const QString& newPassword, const QString& confirmation);

    QString m_userName;
    int m_inputWidth = 220;  // grows to the longest stored question
    BEXLabel* m_questionLabel = nullptr;
    BEXComboBox* m_question = nullptr;
    BEXLabel* m_answerLabel = nullptr;
    BEXLineEdit* m_answer = nullptr;
    BEXLabel* m_newPwdLabel = nullptr;
    BEXLineEdit* m_newPwd = nullptr;
    BEXLabel* m_confirmLabel = nullptr;
    BEXLineEdit* m_confirm = nullptr;
    BEXPushButton* m_retrieve = nullptr;
    BEXPushButton* m_cancel = nullptr;
    QTimer* m_backoff = nullptr;
    int m_wrongInARow = 0;
};
