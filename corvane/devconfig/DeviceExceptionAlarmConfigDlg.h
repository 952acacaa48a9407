// How a device reacts to its abnormal events (disk full, address conflict, network down, disk
// attenuation, disk lost): buzzer, alarm outputs and e-mail per event, and the free-space
// threshold of a full disk. One event is shown at a time; the edits of each are kept.
#pragma once

#include <list>

#include "corvane/devconfig/DeviceBaseDlg.h"
#include "corvane/devices/MonitorSpotBoxes.h"

class BEXCheckBox;
class BEXComboBox;
class BEXLabel;
class BEXPushButton;

class DeviceExceptionAlarmConfigDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceExceptionAlarmConfigDlg(QWidget* parent = nullptr);
    ~DeviceExceptionAlarmConfigDlg() override;

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    QString SetRequestParamer() const;
    void GetConfigInfo() override;
    void SetOtherAlarmRes(int code);
    void InitOtherAlarmRes(int code);
    uint64_t GetAlarmOutInfo() const;
    void SetAlarmOutInfo(uint64_t mask);

    BEXComboBox* eventBox() const { return m_event; }
    BEXCheckBox* buzzerBox() const { return m_buzzer; }
    BEXCheckBox* emailBox() const { return m_email; }
    BEXComboBox* thresholdBox() const { return m_threshold; }
    BEXLabel* thresholdLabel() const { return m_thresholdLabel; }
    BEXPushButton* outputButton() const { return m_output; }
    DEVICE::MonitorSpotWnd* outputMenu() const { return m_menu; }
    const std::list<DEVICE::_ALARM_OUT_ITEM_>& alarmOuts() const { return m_listAlarmOut; }

public slots:
    void slot_Enter() override;
    void slot_changeItem(int index);
    void slot_alarmOutputClicked();
    void slot_getAlarmOut();

protected:
    const char* DisplayNameID() const override { return "IDCS_DEVICE_ABNORMAL_ALARM_CONFIG"; }

private:
    void PlaceRows();

    int m_nAlarmOutNum = 0;
    int m_nCurEvent = -1;
    std::list<DEVICE::_ALARM_OUT_ITEM_> m_listAlarmOut;
    BEXLabel* m_eventLabel;
    BEXComboBox* m_event;
    BEXCheckBox* m_buzzer;
    BEXLabel* m_outputLabel;
    BEXPushButton* m_output;
    BEXLabel* m_thresholdLabel;
    BEXComboBox* m_threshold;
    BEXCheckBox* m_email;
    DEVICE::MonitorSpotWnd* m_menu;
};
