// The dialog in which one point of a PTZ cruise is chosen: preset, dwell time and speed.
#pragma once

#include <QString>

#include <list>

#include "corvane/devicexml/XmlRecords.h"
#include "corvane/widgets/CustomFrame.h"

class BEXComboBox;
class BEXLabel;
class BEXPushButton;

// One point of a PTZ cruise.
struct _CRUISE_PRESET_POINT_
{
    int preset = 0;
    int speed = 0;
    int dwellTime = 0; // the ID of the dwell-time choice
    QString name;
};

class MonitorSpotPTZSelectPresetDlg : public CustomDialog
{
    Q_OBJECT
public:
    // At most this many speed entries, from the minimum up.
    static const int MAX_SPEED_ENTRIES = 256;

    explicit MonitorSpotPTZSelectPresetDlg(QWidget* parent = nullptr);
    ~MonitorSpotPTZSelectPresetDlg() override;

    void SetPresetInfo(const std::list<XML_DEVICE_INFO::_PRESET_ITEM_>& presets);
    void SetDwellTimeSpeedInfo(const std::list<XML_DEVICE_INFO::_ID_VALUE_>& dwellTimes, int minSpeed, int maxSpeed);
    void SetCurPresetInfo(_CRUISE_PRESET_POINT_& point);
    void GetPresetInfo(_CRUISE_PRESET_POINT_& point);

    BEXComboBox* PresetList() const { return m_presets; }
    BEXComboBox* DwellTimeList() const { return m_dwellTimes; }
    BEXComboBox* SpeedList() const { return m_speeds; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slot_Enter();
    void slot_cancel();

private:
    _CRUISE_PRESET_POINT_ m_point;
    BEXLabel* m_presetCaption;
    BEXComboBox* m_presets;
    BEXLabel* m_dwellCaption;
    BEXComboBox* m_dwellTimes;
    BEXLabel* m_speedCaption;
    BEXComboBox* m_speeds;
    BEXPushButton* m_ok;
    BEXPushButton* m_cancel;
};
