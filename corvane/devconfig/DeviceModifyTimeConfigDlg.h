// The device's clock settings: date and hour formats, time zone, NTP server, and its
// daylight-saving rule in week or day mode.
#pragma once

#include <thread>

#include "corvane/devconfig/DeviceBaseDlg.h"
#include "corvane/devicexml/XmlRecords.h"

class BEXCheckBox;
class BEXComboBox;
class BEXDateTimeEdit;
class BEXLabel;
class BEXLineEdit;
class BEXPushButton;
class BEXTimeEdit;
class QComboBox;
class QFrame;

// The page keeps no copy of the settings: the controls hold the edited values between
// GetConfigInfo and slot_Enter, and the document in the base class holds the rest. Its widgets
// belong to Qt's parent chain, so the destructor only has to deal with the thread.
class DeviceModifyTimeConfigDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    // Day-mode dates are held in a leap year, so that 29 February reads and writes back.
    static constexpr int kDayModeYear = 2000;

    explicit DeviceModifyTimeConfigDlg(QWidget* parent = nullptr);
    ~DeviceModifyTimeConfigDlg() override;

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    QString SetRequestParamer() const;
    // Expects a parsed reply in m_xmlParse and overwrites whatever the controls held.
    void GetConfigInfo() override;
    // Rebuilds the mode, offset and week boxes from the record. False means that the device offers
    // neither mode, and nothing should be selected afterwards.
    bool InitAllDSTCtrl(XML_DEVICE_INFO::_DAYLIGHT_SAVING_TIME_ dst);
    // Static, so that the helper function filling the format boxes can use it without a page.
    static bool SetCurSelByDate(QComboBox* box, int value);

    BEXComboBox* dateFormatBox() const { return m_dateFormat; }
    BEXComboBox* hourFormatBox() const { return m_hourFormat; }
    BEXLabel* hourFormatLabel() const { return m_hourFormatLabel; }
    BEXComboBox* zoneBox() const { return m_zone; }
    BEXCheckBox* ntpCheck() const { return m_ntp; }
    BEXLineEdit* serverEdit() const { return m_server; }
    BEXPushButton* calibrateButton() const { return m_calibrate; }
    BEXCheckBox* dstCheck() const { return m_dst; }
    BEXComboBox* offsetBox() const { return m_offset; }
    BEXComboBox* modeBox() const { return m_mode; }
    // Index 0 the start, 1 the end.
    BEXComboBox* monthBox(int i) const { return m_month[i]; }
    BEXComboBox* weekBox(int i) const { return m_week[i]; }
    BEXComboBox* weekdayBox(int i) const { return m_weekday[i]; }
    BEXTimeEdit* weekTimeEdit(int i) const { return m_weekTime[i]; }
    BEXDateTimeEdit* dayDateEdit(int i) const { return m_dayDate[i]; }
    BEXTimeEdit* dayTimeEdit(int i) const { return m_dayTime[i]; }

public slots:
    void slot_Enter() override;

protected slots:
    void slot_ntpServerSynchronize(bool on);
    void slot_changeModeType(int index);
    // Acts on the device at once and does not wait for the save button.
    void slot_manualCalibrate();

protected:
    const char* DisplayNameID() const override { return "IDCS_DEVICE_TIME_CONFIG"; }

private:
    void initWidget();
    void initData();
    void initStyleSheet();
    void initGeometry();
    void readTimeZone();
    void UpdateConfig();
    void loadDaylightSaving();
    // The counterpart of loadDaylightSaving; it reads the controls only and leaves the document
    // alone.
    XML_DEVICE_INFO::_DAYLIGHT_SAVING_TIME_ buildDaylightSaving() const;
    void ResetDSTDayMode();
    void ResetDSTWeekMode();
    void setDSTWeekModeState(bool show);
    void setDSTDayModeState(bool show);
    void changeToDSTWeekMode();
    void changeToDSTDayMode();
    BEXLabel* label(const char* id);

    // Byte limit for the server name, replaced by the device's own limit in GetConfigInfo. Zero or
    // less means no cut on saving.
    int m_serverMaxLen = 60;
    // The device's answer to a calibration can take up to the command time-out.
    std::thread m_calibration;
    BEXLabel* m_dateHeading;
    BEXLabel* m_dateFormatLabel;
    BEXComboBox* m_dateFormat;
    BEXLabel* m_hourFormatLabel;
    BEXComboBox* m_hourFormat;
    BEXLabel* m_zoneLabel;
    BEXComboBox* m_zone;
    BEXCheckBox* m_ntp;
    BEXPushButton* m_calibrate;
    BEXLabel* m_serverLabel;
    BEXLineEdit* m_server;
    BEXLabel* m_dstHeading;
    BEXCheckBox* m_dst;
    BEXLabel* m_offsetLabel;
    BEXComboBox* m_offset;
    BEXLabel* m_modeLabel;
    BEXComboBox* m_mode;
    BEXLabel* m_pointHeading[2];
    QFrame* m_frame;
    // The first index is the point, start or end; the second follows the inputs: month, week
    // number, weekday, time.
    BEXLabel* m_weekLabels[2][4];
    BEXComboBox* m_month[2];
    // Filled from each reply, unlike the month and weekday boxes, whose choices are fixed.
    BEXComboBox* m_week[2];
    BEXComboBox* m_weekday[2];
    BEXTimeEdit* m_weekTime[2];
    // The second index is 0 for the date caption and 1 for the time caption.
    BEXLabel* m_dayLabels[2][2];
    BEXDateTimeEdit* m_dayDate[2];
    BEXTimeEdit* m_dayTime[2];
};
