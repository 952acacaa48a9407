// The start-up and maintenance choices (item 0x10b): automatic login, start and computer
// restart with its account, interval and time. The page only records them.
#pragma once

#include "corvane/views/TitleViewBase.h"

class BEXCheckBox;
class BEXComboBox;
class BEXDateTimeEdit;
class BEXLabel;
class BEXLineEdit;

class SystemStartAndMainTainDlg : public TitleViewBase
{
    Q_OBJECT
public:
    explicit SystemStartAndMainTainDlg(QWidget* parent = nullptr);
    ~SystemStartAndMainTainDlg() override;

    BEXCheckBox* autoLoginBox() const { return m_autoLogin; }
    BEXCheckBox* autoStartBox() const { return m_autoStart; }
    BEXCheckBox* autoRebootBox() const { return m_autoReboot; }
    BEXLineEdit* userEdit() const { return m_user; }
    BEXLineEdit* passwordEdit() const { return m_password; }
    BEXComboBox* intervalBox() const { return m_interval; }
    BEXDateTimeEdit* timeEdit() const { return m_time; }

public slots:
    void slot_Enter() override;
    void slot_CheckAutoReboot(int state);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void initWidget();
    void initStyleSheet();

    BEXLabel* m_startCaption = nullptr;
    QWidget* m_startBar = nullptr;
    BEXCheckBox* m_autoLogin = nullptr;
    BEXCheckBox* m_autoStart = nullptr;
    BEXCheckBox* m_autoReboot = nullptr;
    QWidget* m_rebootBar = nullptr;
    BEXLabel* m_userLabel = nullptr;
    BEXLineEdit* m_user = nullptr;
    BEXLabel* m_passwordLabel = nullptr;
    BEXLineEdit* m_password = nullptr;
    BEXLabel* m_intervalLabel = nullptr;
    BEXComboBox* m_interval = nullptr;
    BEXLabel* m_timeLabel = nullptr;
    BEXDateTimeEdit* m_time = nullptr;
};
