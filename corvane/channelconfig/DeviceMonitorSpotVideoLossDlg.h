// What the device does when the channel loses its picture: switch, buzzer, alarm outputs, big
// view, e-mail, SMS and the PTZ actions; copied to other channels.
#pragma once

#include "corvane/channelconfig/ChannelAlarmParts.h"
#include "corvane/channelconfig/DeviceMonitorSpotConfigBaseDlg.h"

class BEXCheckBox;
class BEXComboBox;
class BEXLabel;
class BEXPushButton;

class DeviceMonitorSpotVideoLossDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    enum MenuMode { MENU_ALARM_OUT = 0, MENU_COPY = 1 };

    explicit DeviceMonitorSpotVideoLossDlg(QWidget* parent = nullptr);

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    bool InitialParamer() override;
    void ResetParamer() override;
    QString SetRequestParamer() const;

    BEXCheckBox* alarmSwitch() const { return m_switch; }
    BEXCheckBox* buzzerSwitch() const { return m_buzzer; }
    BEXPushButton* alarmOutButton() const { return m_alarmOut; }
    BEXComboBox* bigViewList() const { return m_bigView; }
    BEXCheckBox* emailSwitch() const { return m_email; }
    BEXCheckBox* smsSwitch() const { return m_sms; }
    BEXComboBox* ptzChannelList() const { return m_ptzChannel; }
    BEXComboBox* ptzTypeList() const { return m_ptzType; }
    BEXComboBox* ptzNumberList() const { return m_ptzNumber; }
    BEXPushButton* copyButton() const { return m_copy; }
    DEVICE::MonitorSpotWnd* checkMenu() const { return m_menu; }
    PtzTriggerEditor& ptz() { return *m_ptz; }

public slots:
    void slot_Enter() override;
    void slot_alarmOutClicked();
    void slot_copyToClicked();
    void slot_getResult();

protected:
    const char* TitleID() const override { return "IDCS_MP_VIDEO_LOSS"; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void GetVideoLossParamer(int channel);
    void initGeometry(bool smsShown);

    int m_menuMode = MENU_ALARM_OUT;
    ChannelAlarm::Entries m_alarmOuts;
    BEXCheckBox* m_switch = nullptr;
    BEXCheckBox* m_buzzer = nullptr;
    BEXPushButton* m_alarmOut = nullptr;
    BEXLabel* m_bigViewLabel = nullptr;
    BEXComboBox* m_bigView = nullptr;
    BEXCheckBox* m_email = nullptr;
    BEXCheckBox* m_sms = nullptr;
    BEXLabel* m_ptzHeading = nullptr;
    BEXLabel* m_ptzChannelLabel = nullptr;
    BEXComboBox* m_ptzChannel = nullptr;
    BEXLabel* m_ptzTypeLabel = nullptr;
    BEXComboBox* m_ptzType = nullptr;
    BEXLabel* m_ptzNumberLabel = nullptr;
    BEXComboBox* m_ptzNumber = nullptr;
    BEXPushButton* m_copy = nullptr;
    DEVICE::MonitorSpotWnd* m_menu = nullptr;
    PtzTriggerEditor* m_ptz = nullptr;
};
