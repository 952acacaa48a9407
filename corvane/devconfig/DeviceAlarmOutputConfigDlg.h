// A device's alarm outputs: per output its name, hold time and weekly schedule, and once for the
// device the buzzer with its hold time. A camera shows only the selector, the hold time and the
// buzzer.
#pragma once

#include "corvane/devconfig/DeviceBaseDlg.h"
#include "corvane/devconfig/DeviceWeek.h"

class BEXCheckBox;
class BEXComboBox;
class BEXLabel;
class BEXLineEdit;
class BEXPushButton;

class DeviceAlarmOutputConfigDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceAlarmOutputConfigDlg(QWidget* parent = nullptr);
    ~DeviceAlarmOutputConfigDlg() override;

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    QString SetRequestParamer() const;
    void GetConfigInfo() override;
    void initAlarmOutSchWeek(int n);
    void SetAlarmOutSchWeek(int n);

    BEXComboBox* outputBox() const { return m_output; }
    BEXLineEdit* nameEdit() const { return m_name; }
    BEXComboBox* holdTimeBox() const { return m_holdTime; }
    BEXPushButton* scheduleButton() const { return m_schedule; }
    BEXCheckBox* buzzerBox() const { return m_buzzer; }
    BEXComboBox* buzzerTimeBox() const { return m_buzzerTime; }
    const DeviceWeek::WeekSchedule& week() const { return m_week; }

public slots:
    void slot_Enter() override;
    void slot_soundAlarmClicked(bool state);
    void slot_scheduleClicked();
    void slot_selectItem(int index);

protected:
    const char* DisplayNameID() const override { return "IDCS_DEVICE_ALARM_OUT_CONFIG"; }

private:
    void initDVRGeometry();
    void initIPCGeometry();
    void updateConfig();
    void InitAlarmOutRes(int n);
    void SetAlarmOutRes(int n);
    void SetBuzzerRowsVisible(bool visible);

    int m_current = -1;
    DeviceWeek::WeekSchedule m_week;
    // Output, name, hold time, schedule, buzzer heading, buzzer hold time.
    BEXLabel* m_labels[6];
    BEXComboBox* m_output;
    BEXLineEdit* m_name;
    BEXComboBox* m_holdTime;
    BEXPushButton* m_schedule;
    QWidget* m_line;
    BEXCheckBox* m_buzzer;
    BEXComboBox* m_buzzerTime;
};
