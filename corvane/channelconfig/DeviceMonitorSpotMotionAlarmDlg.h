// What the device does on motion in the channel: switch, hold time, buzzer, alarm outputs,
// recorded channels, big view, e-mail with its receivers, the PTZ actions and the armed week;
// copied to other channels with the week.
#pragma once

#include "corvane/channelconfig/ChannelAlarmParts.h"
#include "corvane/channelconfig/DeviceMonitorSpotConfigBaseDlg.h"
#include "corvane/devices/SelectScheduleBox.h"

class BEXCheckBox;
class BEXComboBox;
class BEXLabel;
class BEXLineEdit;
class BEXPushButton;
class QTreeWidgetItem;
class VistaTreeWidget;

// The widgets hold the values being edited, except for the outputs, recorded channels and week,
// which live in members. All of it goes into the document on saving or copying. The accessors hand
// out widgets that the page goes on using; callers must not delete them.
class DeviceMonitorSpotMotionAlarmDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    // Tells which button opened the shared menu, and so where slot_getResult puts its result.
    enum MenuMode { MENU_ALARM_OUT = 0, MENU_RECORD = 1, MENU_COPY = 2 };
    // A subject or text longer than this many bytes of UTF-8 is cut.
    static constexpr int EMAIL_TEXT_LIMIT = 255;

    explicit DeviceMonitorSpotMotionAlarmDlg(QWidget* parent = nullptr);

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    // Needs the device's reply in the document; it reads the record and the week of the open
    // channel.
    bool InitialParamer() override;
    void ResetParamer() override;
    QString SetRequestParamer() const;

    BEXCheckBox* alarmSwitch() const { return m_switch; }
    BEXPushButton* scheduleButton() const { return m_schedule; }
    BEXComboBox* holdTimeList() const { return m_holdTime; }
    BEXCheckBox* buzzerSwitch() const { return m_buzzer; }
    BEXPushButton* alarmOutButton() const { return m_alarmOut; }
    BEXPushButton* recordButton() const { return m_record; }
    BEXComboBox* bigViewList() const { return m_bigView; }
    BEXCheckBox* emailSwitch() const { return m_email; }
    VistaTreeWidget* receiverTree() const { return m_receivers; }
    BEXCheckBox* headerCheckBox() const { return m_headerBox; }
    BEXCheckBox* pictureSwitch() const { return m_picture; }
    BEXLineEdit* subjectEdit() const { return m_subject; }
    BEXLineEdit* contentEdit() const { return m_content; }
    BEXComboBox* ptzChannelList() const { return m_ptzChannel; }
    BEXComboBox* ptzTypeList() const { return m_ptzType; }
    BEXComboBox* ptzNumberList() const { return m_ptzNumber; }
    BEXPushButton* copyButton() const { return m_copy; }
    DEVICE::MonitorSpotWnd* checkMenu() const { return m_menu; }
    PtzTriggerEditor& ptz() { return *m_ptz; }
    const DEVICE::WeekSchedule& week() const { return m_week; }
    int runningPosition() const { return m_running; }

    // The trimmed text cut to the device's byte limit (255 at most, 255 when it gives none).
    static QString CutEmailText(const QString& text, int maxLen);

public slots:
    // Writes week and values of the open channel into the document, then saves it.
    void slot_Enter() override;
    void slot_scheduleClicked();
    void slot_alarmOutClicked();
    void slot_recordClicked();
    void slot_copyToClicked();
    void slot_getResult();
    // This slot and the next two form a ring: header box to check marks, check marks to selection,
    // selection back to both. Whoever changes one must keep the signal blockers that stop it from
    // running round.
    void slot_changeHeaderCheckBoxState(bool checked);
    void slot_itemChanged(QTreeWidgetItem* item, int column);
    void slot_itemSelectionChanged();

protected:
    const char* TitleID() const override { return "IDCS_MOTION_ALARM_SET"; }

private:
    void initGeometry();
    void SetMontionAlarmInfo();
    // The argument is the channel written to; the values are those on the page.
    void GetAlarmParamer(int channel);
    void initMotionSchWeek();
    void SetMotionSchWeek(int channel);
    void ShowPTZTriggerInfo(bool show);
    std::vector<QWidget*> emailDetails() const;
    // Starts at the running position and moves it on, so it may be called only between
    // initGeometry and ShowPTZTriggerInfo.
    void PlaceEmailDetails(int x);
    void PlaceButtons();

    // Valid for the menu opened last; set by each of the three buttons before it is shown.
    int m_menuMode = MENU_ALARM_OUT;
    // These entries are what GetAlarmParamer turns into masks; the menu only edits them.
    ChannelAlarm::Entries m_alarmOuts;
    ChannelAlarm::Entries m_recordChannels;
    // One week for the whole page, stored unchanged under each channel copied to.
    DEVICE::WeekSchedule m_week;
    // False when the reply had no additional e-mail data; then only the e-mail switch itself is
    // saved.
    bool m_emailDetails = false;
    // The y position in pixels where the next section starts. initGeometry resets it for each
    // reply.
    int m_running = 0;
    // The device's limits for subject and text; 0 or less means that none was given and
    // EMAIL_TEXT_LIMIT applies.
    int m_titleMaxLen = 0;
    int m_contextMaxLen = 0;

    BEXCheckBox* m_switch = nullptr;
    BEXPushButton* m_schedule = nullptr;
    BEXLabel* m_holdTimeLabel = nullptr;
    BEXComboBox* m_holdTime = nullptr;
    BEXCheckBox* m_buzzer = nullptr;
    BEXPushButton* m_alarmOut = nullptr;
    BEXPushButton* m_record = nullptr;
    BEXLabel* m_bigViewLabel = nullptr;
    BEXComboBox* m_bigView = nullptr;
    BEXCheckBox* m_email = nullptr;
    BEXLabel* m_ptzHeading = nullptr;
    QLabel* m_ptzLine = nullptr;
    BEXLabel* m_ptzChannelLabel = nullptr;
    BEXComboBox* m_ptzChannel = nullptr;
    BEXLabel* m_ptzTypeLabel = nullptr;
    BEXComboBox* m_ptzType = nullptr;
    BEXLabel* m_ptzNumberLabel = nullptr;
    BEXComboBox* m_ptzNumber = nullptr;
    BEXPushButton* m_copy = nullptr;
    BEXLabel* m_receiversLabel = nullptr;
    VistaTreeWidget* m_receivers = nullptr;
    // Ticked only when the tree has rows and all of them are selected.
    BEXCheckBox* m_headerBox = nullptr;
    BEXCheckBox* m_picture = nullptr;
    BEXLabel* m_subjectLabel = nullptr;
    BEXLineEdit* m_subject = nullptr;
    BEXLabel* m_contentLabel = nullptr;
    BEXLineEdit* m_content = nullptr;
    DEVICE::MonitorSpotWnd* m_menu = nullptr;
    // Works on the channel, type and number lists above; its map supplies the PTZ part of the
    // saved record.
    PtzTriggerEditor* m_ptz = nullptr;
};
