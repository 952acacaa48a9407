// Records a PTZ track on the device: OK starts the recording, the pad steers the camera, OK again
// stops it. The device is never left recording when the page goes.
#pragma once

#include "corvane/channelconfig/DeviceMonitorSpotConfigBaseDlg.h"

class CAppPTZCtrl;
class PTZConfigManageWnd;

class DeviceMonitorSpotPTZTrackSetupDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceMonitorSpotPTZTrackSetupDlg(QWidget* parent = nullptr);
    ~DeviceMonitorSpotPTZTrackSetupDlg() override;

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    bool InitialParamer() override;
    static QString SetRequestParamer();

    bool isRecording() const { return m_recording; }
    PTZConfigManageWnd* ptzPad() const { return m_pad; }

public slots:
    void slot_Enter() override;
    void slot_Cancel() override;

protected:
    const char* TitleID() const override { return "IDCS_PTZ_TRACK_SET"; }
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void initWidget();
    // Sends the stop of a recording this page started.
    void StopRecording();

    CAppPTZCtrl* m_ptz = nullptr;
    bool m_recording = false;
    PTZConfigManageWnd* m_pad = nullptr;
};
