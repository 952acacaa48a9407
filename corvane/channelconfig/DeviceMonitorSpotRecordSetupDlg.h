// How a recorder records the channel itself: the switches, the pre-record, post-record and keep
// times, and the week; copied to other channels with the week.
#pragma once

#include "corvane/channelconfig/DeviceMonitorSpotConfigBaseDlg.h"
#include "corvane/devices/SelectScheduleBox.h"

class BEXCheckBox;
class BEXComboBox;
class BEXLabel;
class BEXPushButton;

class DeviceMonitorSpotRecordSetupDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceMonitorSpotRecordSetupDlg(QWidget* parent = nullptr);

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    bool InitialParamer() override;
    void ResetParamer() override;
    QString SetRequestParamer() const;

    BEXCheckBox* recordSwitch() const { return m_switch; }
    BEXCheckBox* audioSwitch() const { return m_audio; }
    BEXPushButton* scheduleButton() const { return m_schedule; }
    BEXComboBox* preList() const { return m_pre; }
    BEXComboBox* postList() const { return m_post; }
    BEXComboBox* keepList() const { return m_keep; }
    BEXPushButton* copyButton() const { return m_copy; }
    DEVICE::MonitorSpotWnd* checkMenu() const { return m_menu; }
    const DEVICE::WeekSchedule& week() const { return m_week; }
    // The twelve recording controls.
    std::vector<QWidget*> recordControls() const;

public slots:
    void slot_Enter() override;
    void slot_scheduleClicked();
    void slot_copyTo();
    void slot_getAlarmOut();

protected:
    const char* TitleID() const override { return "IDCS_MP_RECORD_SET"; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowDVRorIPCCtrl(int deviceType);
    void InitRecordConfig();
    void initMotionSchWeek();
    void GetRecordParamer(int channel);
    void SetMotionSchWeek(int channel);

    DEVICE::WeekSchedule m_week;
    BEXLabel* m_title = nullptr;
    QLabel* m_line = nullptr;
    BEXCheckBox* m_switch = nullptr;
    BEXPushButton* m_schedule = nullptr;
    BEXCheckBox* m_audio = nullptr;
    BEXLabel* m_preLabel = nullptr;
    BEXComboBox* m_pre = nullptr;
    BEXLabel* m_postLabel = nullptr;
    BEXComboBox* m_post = nullptr;
    BEXLabel* m_keepLabel = nullptr;
    BEXComboBox* m_keep = nullptr;
    BEXPushButton* m_copy = nullptr;
    DEVICE::MonitorSpotWnd* m_menu = nullptr;
};
