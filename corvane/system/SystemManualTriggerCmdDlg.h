// The one alarm output the operator fires by hand from the status bar (item 268): enabled, its
// name, the device and the output.
#pragma once

#include "corvane/config/ConfigRecords.h"
#include "corvane/views/TitleLineViewBase.h"

class BEXCheckBox;
class BEXComboBox;
class BEXLabel;
class BEXLineEdit;
class MonitorSpotAlarmOutWnd;
class QDomDocument;

class SystemManualTriggerCmdDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    explicit SystemManualTriggerCmdDlg(QWidget* parent = nullptr);
    ~SystemManualTriggerCmdDlg() override;

    BEXCheckBox* enableBox() const { return m_enable; }
    BEXLineEdit* nameEdit() const { return m_name; }
    BEXComboBox* deviceBox() const { return m_device; }
    MonitorSpotAlarmOutWnd* outputsPanel() const { return m_outputs; }
    BEXLabel* statusLine() const { return m_status; }

    // The four values of the item's document into the record; missing elements leave their field.
    static bool xmlExplain(_tagAlarm_Manual_Trigger_Param& record, const QDomDocument& doc);

public slots:
    void slot_Enter() override;
    void slot_CheckableChange(int state);
    void slot_DeviceChange(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void resetAlarmOutWnd(unsigned int deviceID);
    void initDeviceList();
    bool initAlarmOutParam(_tagAlarm_Manual_Trigger_Param& record);

    BEXCheckBox* m_enable;
    BEXLabel* m_nameLabel;
    BEXLineEdit* m_name;
    BEXLabel* m_deviceLabel;
    BEXComboBox* m_device;
    BEXLabel* m_outputsLabel;
    MonitorSpotAlarmOutWnd* m_outputs;
    BEXLabel* m_status;
};
