// What a device does when one of its alarm inputs fires, input by input: switch, contact type,
// hold time, buzzer, alarm outputs, record channels, big-screen channel, e-mail with its
// receivers, SMS, PTZ action per channel and the weekly schedule.
#pragma once

#include <list>

#include "corvane/devconfig/DeviceBaseDlg.h"
#include "corvane/devconfig/DeviceWeek.h"
#include "corvane/devices/MonitorSpotBoxes.h"
#include "corvane/devicexml/XmlRecords.h"

// Forward declarations are enough for these types because the header names them only through
// pointers. The week, the two lists and the PTZ map are members held by value, so their types have
// to be complete here and come in through the includes.
class BEXCheckBox;
class BEXComboBox;
class BEXLabel;
class BEXLineEdit;
class BEXPushButton;
class CheckBoxHeaderView;
class QTreeWidgetItem;
class VistaTreeWidget;

// Page that plugs into DeviceBaseDlg through the overrides below and keeps its working state in
// members beside the controls. Two separate indexes, m_current and m_ptzChannel_current, start at
// -1, which is no valid position, so a new page has neither an input nor a PTZ channel chosen.
class DeviceAlarmInTriggerAndScheduleConfigDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceAlarmInTriggerAndScheduleConfigDlg(QWidget* parent = nullptr);
    ~DeviceAlarmInTriggerAndScheduleConfigDlg() override;

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    QString SetRequestParamer() const;
    void GetConfigInfo() override;
    void initSensorSchWeek(int n);
    void SetSensorSchWeek(int n);

    // The const on these accessors covers the pointer, not the widget behind it: a caller can
    // still change the control, and the control then emits its signals as it would for a user.
    BEXComboBox* sensorBox() const { return m_sensor; }
    BEXCheckBox* switchBox() const { return m_switch; }
    BEXComboBox* typeBox() const { return m_type; }
    BEXComboBox* holdTimeBox() const { return m_holdTime; }
    BEXComboBox* bigViewBox() const { return m_bigView; }
    BEXCheckBox* buzzerBox() const { return m_buzzer; }
    BEXCheckBox* emailBox() const { return m_email; }
    BEXCheckBox* smsBox() const { return m_sms; }
    VistaTreeWidget* receiverTree() const { return m_receivers; }
    BEXCheckBox* headerBox() const { return m_headerBox; }
    BEXCheckBox* pictureBox() const { return m_picture; }
    BEXLineEdit* subjectEdit() const { return m_subject; }
    BEXLineEdit* bodyEdit() const { return m_body_text; }
    BEXComboBox* ptzChannelBox() const { return m_ptzChannel; }
    BEXComboBox* ptzTypeBox() const { return m_ptzType; }
    BEXComboBox* ptzNumberBox() const { return m_ptzNumber; }
    BEXPushButton* alarmOutButton() const { return m_alarmOut; }
    BEXPushButton* recordButton() const { return m_record; }
    DEVICE::MonitorSpotWnd* checkMenu() const { return m_menu; }
    // The two lists and the week are returned by reference, so a caller sees later edits made by
    // the page and must not keep the reference beyond the page's life.
    const std::list<DEVICE::_ALARM_OUT_ITEM_>& alarmOuts() const { return m_alarmOutList; }
    const std::list<DEVICE::_ALARM_OUT_ITEM_>& recordChannels() const { return m_recordList; }
    const DeviceWeek::WeekSchedule& week() const { return m_week; }

public slots:
    void slot_Enter() override;
    void slot_changeSensor(int index);
    void slot_alarmOutClicked();
    void slot_recordClicked();
    void slot_getResult();
    void slot_changePtzChannel(int index);
    void slot_changePtzType(int index);
    void slot_scheduleClicked();
    void slot_changeHeaderCheckBoxState(bool checked);
    void slot_itemChanged(QTreeWidgetItem* item, int column);
    void slot_itemSelectionChanged();

protected:
    const char* DisplayNameID() const override { return "IDCS_DEVICE_ALARM_IN_CONFIG"; }

private:
    void initWidget();
    void initConnect();
    void ResetCtrlContext();
    void initGeometry();
    void ShowPTZTriggerInfo(bool show);
    void ShowEmailDetails(bool show);
    void InitSensorRes(int n);
    void SetSensorRes(int n);
    void InitPtzTriggerInfo();
    void SavePtzTriggerInfo();
    void SetTriggerType();
    void SetTriggerNum();
    void OpenMenu(int list, BEXPushButton* under);

    // A single MonitorSpotWnd, m_menu, is declared for two lists, so the page has to remember
    // which one the menu stands for.
    int m_menuList = 0;  // 0 the alarm outputs, 1 the record channels
    std::list<DEVICE::_ALARM_OUT_ITEM_> m_alarmOutList;
    std::list<DEVICE::_ALARM_OUT_ITEM_> m_recordList;
    DeviceWeek::WeekSchedule m_week;
    int m_current = -1;
    int m_sensorNum = 0;
    int m_channelNum = 0;
    int m_alarmOutNum = 0;
    int m_ptzChannel_current = -1;
    XML_DEVICE_INFO::PtzTriggerMap m_ptz;
    bool m_emailDetails = false;
    bool m_smsSupported = false;
    // Both limits are start values rather than constants: 255 holds until something assigns
    // another.
    int m_subjectLimit = 255;
    int m_bodyLimit = 255;
    // A QTreeWidget emits itemChanged for changes made in code as well as by the user. Ticking
    // receivers from the header box can therefore re-enter slot_itemChanged, and a flag lets the
    // page tell its own changes from the user's.
    bool m_syncingReceivers = false;

    // From here on the pointers have no initialisers, unlike the fields above, so the constructor
    // has to set them before any method touches a control.
    BEXLabel* m_sensorLabel;
    BEXComboBox* m_sensor;
    BEXCheckBox* m_switch;
    BEXLabel* m_scheduleLabel;
    BEXPushButton* m_schedule;
    BEXLabel* m_typeLabel;
    BEXComboBox* m_type;
    BEXLabel* m_holdTimeLabel;
    BEXComboBox* m_holdTime;
    BEXLabel* m_heading;
    QWidget* m_line;
    BEXLabel* m_alarmOutLabel;
    BEXPushButton* m_alarmOut;
    BEXLabel* m_recordLabel;
    BEXPushButton* m_record;
    BEXLabel* m_bigViewLabel;
    BEXComboBox* m_bigView;
    BEXCheckBox* m_buzzer;
    BEXCheckBox* m_email;
    BEXCheckBox* m_sms;
    BEXLabel* m_receiversLabel;
    VistaTreeWidget* m_receivers;
    CheckBoxHeaderView* m_header;
    BEXCheckBox* m_headerBox;
    BEXCheckBox* m_picture;
    BEXLabel* m_subjectLabel;
    BEXLineEdit* m_subject;
    BEXLabel* m_bodyLabel;
    BEXLineEdit* m_body_text;
    BEXLabel* m_ptzHeading;
    BEXLabel* m_ptzLabels[3];
    BEXComboBox* m_ptzChannel;
    BEXComboBox* m_ptzType;
    BEXComboBox* m_ptzNumber;
    DEVICE::MonitorSpotWnd* m_menu;
};
