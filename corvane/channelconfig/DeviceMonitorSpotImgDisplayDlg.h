// The channel's name and what the device stamps into its picture: the name stamp and the time
// stamp, placed by x and y within the device's ranges (recorders) or at a corner (cameras); the
// stamps are copied to other channels of a recorder.
#pragma once

#include "corvane/channelconfig/DeviceMonitorSpotConfigBaseDlg.h"

class BEXCheckBox;
class BEXComboBox;
class BEXLabel;
class BEXLineEdit;
class BEXPushButton;
class PortLineEdit;

class DeviceMonitorSpotImgDisplayDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceMonitorSpotImgDisplayDlg(QWidget* parent = nullptr);

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    bool InitialParamer() override;
    void ResetParamer() override;
    QString SetRequestParamer() const;

    // The time stamp is placed by x and y (the reply's time stamp has no corner choice).
    bool positionMode() const { return m_positionMode; }
    BEXLineEdit* nameEdit() const { return m_nameEdit; }
    BEXCheckBox* nameStampCheck() const { return m_nameStamp; }
    PortLineEdit* nameXEdit() const { return m_nameX; }
    PortLineEdit* nameYEdit() const { return m_nameY; }
    BEXCheckBox* timeStampCheck() const { return m_timeStamp; }
    PortLineEdit* timeXEdit() const { return m_timeX; }
    PortLineEdit* timeYEdit() const { return m_timeY; }
    BEXComboBox* positionCombo() const { return m_position; }
    BEXPushButton* copyToButton() const { return m_copy; }
    BEXPushButton* applyButton() const { return m_apply; }
    DEVICE::MonitorSpotWnd* copyToWindow() const { return m_copyWindow; }

public slots:
    void slot_checkDisplayNameOsd(bool checked);
    void slot_checkDisplayTime(bool checked);
    void slot_getAlarmOut();
    void slot_Enter() override;
    void slot_apply();
    void slot_copyTo();

protected:
    const char* TitleID() const override { return "IDCS_MP_DISPLAY_SET"; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowDVRorIPCCtrl(int deviceType);
    void InitDisplayConfig();
    void GetDisplayParamer(int channel);
    void Save(int closeAfterSave);

    int nameMaxLength = 0;
    // The reply carried a name and a positive limit: only then is the name written.
    bool m_nameWritable = false;
    bool m_positionMode = false;
    // The reply carried the own channel's time stamp: only then is a time stamp written.
    bool m_hasTimeStamp = false;
    BEXLabel* m_nameLabel = nullptr;
    BEXLineEdit* m_nameEdit = nullptr;
    BEXCheckBox* m_nameStamp = nullptr;
    BEXLabel* m_nameXLabel = nullptr;
    PortLineEdit* m_nameX = nullptr;
    BEXLabel* m_nameYLabel = nullptr;
    PortLineEdit* m_nameY = nullptr;
    BEXCheckBox* m_timeStamp = nullptr;
    BEXLabel* m_timeXLabel = nullptr;
    PortLineEdit* m_timeX = nullptr;
    BEXLabel* m_timeYLabel = nullptr;
    PortLineEdit* m_timeY = nullptr;
    BEXLabel* m_positionLabel = nullptr;
    BEXComboBox* m_position = nullptr;
    BEXPushButton* m_copy = nullptr;
    BEXPushButton* m_apply = nullptr;
    DEVICE::MonitorSpotWnd* m_copyWindow = nullptr;
};
