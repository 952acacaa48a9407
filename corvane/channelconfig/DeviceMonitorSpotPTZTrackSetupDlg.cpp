#include "corvane/channelconfig/DeviceMonitorSpotPTZTrackSetupDlg.h"

#include <QHideEvent>

#include "corvane/live/AppPTZCtrl.h"
#include "corvane/live/PTZConfigManageWnd.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/SysHelper.h"

DeviceMonitorSpotPTZTrackSetupDlg::DeviceMonitorSpotPTZTrackSetupDlg(QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent)
{
    setObjectName(QStringLiteral("DeviceMonitorSpotPTZTrackSetupDlg"));
    initWidget();
    setMainTitle(Text("IDCS_SET_MP_PTZ_TRACK_S"));
    setChildTitle(Text("IDCS_SET_MP_PTZ_TRACK_ILLUSTRATE"));
    m_ptz = CAppPTZCtrl::Instance();
    m_body->hide();
}

DeviceMonitorSpotPTZTrackSetupDlg::~DeviceMonitorSpotPTZTrackSetupDlg()
{
    StopRecording();
}

void DeviceMonitorSpotPTZTrackSetupDlg::initWidget()
{
    m_pad = new PTZConfigManageWnd(m_body);
    okButton()->setText(Text("IDCS_DEVC_START_RECORD_TRACK"));
    cancelButton()->setText(Text("IDCS_BACK"));
}

void DeviceMonitorSpotPTZTrackSetupDlg::StopRecording()
{
    if (!m_recording)
        return;
    // Whatever the answer: the page no longer shows a recording it could stop.
    m_ptz->PTZControlTrackStop(m_channelNodeId);
    m_recording = false;
    okButton()->setText(Text("IDCS_DEVC_START_RECORD_TRACK"));
}

QString DeviceMonitorSpotPTZTrackSetupDlg::SetRequestParamer()
{
    XML_DEVICE_INFO::CXmlParse request;
    request.CreateDocument(QStringLiteral("device_config_info"));
    AddEmpty(request, request.GetRootEment(), {"rec_recycle"});
    return EndRequest(request);
}

bool DeviceMonitorSpotPTZTrackSetupDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    // The node stays: the base reads it again only for another channel.
    StopRecording();
    m_loaded = false;
    m_body->hide();
    DeviceMonitorSpotConfigBaseDlg::SetExeParam(nodeId, param);
    SetChannelTitle("IDCS_SET_MP_PTZ_TRACK_S");
    RequestConfig(SetRequestParamer(), "IDCS_DEVC_REQUESTING_DATA");
    return true;
}

bool DeviceMonitorSpotPTZTrackSetupDlg::InitialParamer()
{
    m_pad->setNodeID(m_channelNodeId);
    HiddenWaitWnd();
    m_body->show();
    return true;
}

void DeviceMonitorSpotPTZTrackSetupDlg::slot_Enter()
{
    const bool sent = m_recording ? m_ptz->PTZControlTrackStop(m_channelNodeId)
                                  : m_ptz->PTZControlTrackStart(m_channelNodeId);
    if (!sent) {
        Zanth_MessageBox::Error(CErrorCodeString::GetErrorCodeString(static_cast<unsigned int>(CSysHelper::GetLastError())),
                                this);
        return;
    }
    m_recording = !m_recording;
    okButton()->setText(Text(m_recording ? "IDCS_DEVC_STOP_RECORD_TRACK" : "IDCS_DEVC_START_RECORD_TRACK"));
}

void DeviceMonitorSpotPTZTrackSetupDlg::slot_Cancel()
{
    StopRecording();
    DeviceMonitorSpotConfigBaseDlg::slot_Cancel();
}

void DeviceMonitorSpotPTZTrackSetupDlg::hideEvent(QHideEvent* event)
{
    StopRecording();
    DeviceMonitorSpotConfigBaseDlg::hideEvent(event);
}

void DeviceMonitorSpotPTZTrackSetupDlg::resizeEvent(QResizeEvent* event)
{
    DeviceMonitorSpotConfigBaseDlg::resizeEvent(event);
    m_pad->setGeometry(425, 10, 183, 310);
    okButton()->setGeometry(425, 325, 130, 32);
    cancelButton()->setGeometry(700, 325, 90, 32);
}
