#pragma once

#include "corvane/widgets/CustomFrame.h"
#include "layer3_abstract/Observer.h"

#include <atomic>

class BEXLabel;
class BEXLineEdit;
class BEXPushButton;
class CConfigPack;
class WaitingDlg;

// The logged-in user changes the own password through both data managers.
class UserModifyPwdDlg : public CustomDialog, public CSyncObserver<void*>
{
    Q_OBJECT

public:
    explicit UserModifyPwdDlg(QWidget* parent);
    ~UserModifyPwdDlg() override;

    int SaveConfig(CConfigPack& pack);
    void Update(void* context, CSyncObservable<void*>* source) override;
    void ShowWaitWnd(const QString& text);
    void HiddenWaitWnd();

    // How long the outcome stays on screen (1000 ms).
    static void setOutcomeMs(int ms);

    BEXLineEdit* userEdit() const { return m_user; }
    BEXLineEdit* currentEdit() const { return m_current; }
    BEXLineEdit* newEdit() const { return m_new; }
    BEXLineEdit* confirmEdit() const { return m_confirm; }
    BEXPushButton* okButton() const { return m_ok; }
    WaitingDlg* waitingBox() const { return m_wait; }

public Q_SLOTS:
    void slot_enter();
    void OnResponseMsg(bool success);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void initWidget();

    WaitingDlg* m_wait = nullptr;
    unsigned int m_userID = 0;
    std::atomic<int> nUpdateCount{0};
    std::atomic<bool> m_allWritten{true};
    BEXLabel* m_labels[4] = {};
    BEXLineEdit* m_user = nullptr;
    BEXLineEdit* m_current = nullptr;
    BEXLineEdit* m_new = nullptr;
    BEXLineEdit* m_confirm = nullptr;
    BEXPushButton* m_ok = nullptr;
    BEXPushButton* m_cancel = nullptr;
};
