#include "corvane/devconfig/DeviceBaseDlg.h"

#include <cstring>
#include <string>

#include "corvane/playback/UserRightHelper.h"
#include "corvane/config/AppLogCtrl.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/RightTypeDef.h"
#include "layer3_abstract/TypeCheck.h"
#include "lexora/Lexora.h"
#include "tandrel/NodeIterator.h"

using namespace APP_CONFIG_EVENT;
typedef MV_INTERACTION_DEF::event_notify_param EventParam;

DeviceBaseDlg::DeviceBaseDlg(QWidget* parent)
    : TitleLineViewBase(parent, true), m_pConfigCtrl(CAppConfigCtrl::Instance())
{
    connect(this, &DeviceBaseDlg::sig_taskResult, this, &DeviceBaseDlg::slot_taskResult, Qt::QueuedConnection);
}

DeviceBaseDlg::~DeviceBaseDlg()
{
    // Off the controller's list before the members go: a late result reaches nobody.
    CSyncObserver<EventParam>::LeaveAllObservables();
    m_xmlParse.ReleaseDocument();
}

QString DeviceBaseDlg::Text(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

void DeviceBaseDlg::Register()
{
    // A late result of an earlier request must not pass for the new one.
    m_dwTaskID = 0;
    m_pConfigCtrl->AddObserver(static_cast<CSyncObserver<EventParam>*>(this));
}

void DeviceBaseDlg::Unregister()
{
    m_pConfigCtrl->DeleteObserver(static_cast<CSyncObserver<EventParam>*>(this));
}

bool DeviceBaseDlg::Request(unsigned int task, const char* waitText)
{
    if (task == 0) {
        Unregister();
        return false;
    }
    m_dwTaskID = task;
    ShowWaitWnd(Text(waitText));
    m_pConfigCtrl->ExecuteTask(task);
    return true;
}

bool DeviceBaseDlg::GetConfig(unsigned int deviceID, QString& request)
{
    const QByteArray text = request.toUtf8();
    Register();
    if (!Request(m_pConfigCtrl->GetConfig(deviceID, text.constData(), text.size() + 1),
                 "IDCS_DEVC_REQUESTING_DEVICE_DATE")) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_REQUEST_FAIL"), this);
        slot_Cancel();
    }
    return true;
}

bool DeviceBaseDlg::SaveConfig(unsigned int deviceID, const QString& document)
{
    if (!CheckRight())
        return true;
    const QByteArray text = document.toUtf8();
    Register();
    if (!Request(m_pConfigCtrl->SaveConfig(deviceID, text.constData(), text.size() + 1),
                 "IDCS_DEVC_SAVING_DEVICE_DATA")) {
        CAppLogCtrl::Instance()->AddLogDeviceCfgSave(deviceID, 0);
        Zanth_MessageBox::Error(Text("IDCS_DEVC_SAVE_DATA_FAIL"), this);
    }
    return true;
}

bool DeviceBaseDlg::SaveDocument()
{
    const QString document = m_xmlParse.GetXml();
    if (m_xmlParse.GetRootEment().isNull() || document.isEmpty()) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_SAVE_DATA_FAIL"), this);
        return false;
    }
    SaveConfig(m_dwDevID, document);
    return true;
}

bool DeviceBaseDlg::SearchLogInfo(unsigned int deviceID, unsigned int start, unsigned int end)
{
    Register();
    if (!Request(m_pConfigCtrl->SearchLog(deviceID, start, end), "IDCS_DEVC_REQUEST_DEVICE_LOG_INFO")) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_REQUEST_LOG_INFO_FAIL"), this);
        slot_Cancel();
    }
    return true;
}

bool DeviceBaseDlg::GetDiskInfo(unsigned int deviceID)
{
    Register();
    if (!Request(m_pConfigCtrl->GetDeviceDiskInfo(deviceID), "IDCS_DEVC_REQUEST_DEVICE_DISK_INFO")) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_REQUEST_DISK_FAIL"), this);
        slot_Cancel();
    }
    return true;
}

bool DeviceBaseDlg::ModifyDevTime(unsigned int deviceID, unsigned short year, unsigned short month,
                                  unsigned short day, unsigned short hour, unsigned short minute,
                                  unsigned short second)
{
    return m_pConfigCtrl->ModifyDeviceTime(deviceID, year, month, day, hour, minute, second);
}

bool DeviceBaseDlg::RequestWifiConfig(unsigned int, QString&)
{
    ShowWaitWnd(Text("IDCS_DEVC_REQUEST_WIFI"));
    return true;
}

bool DeviceBaseDlg::RebootDevice(unsigned int)
{
    return true;
}

bool DeviceBaseDlg::RestoreDefault(unsigned int)
{
    return true;
}

void DeviceBaseDlg::GetConfigInfo() {}

void DeviceBaseDlg::Update(EventParam event, CSyncObservable<EventParam>*)
{
    const unsigned int task = static_cast<unsigned int>(event.words[2]);
    if (task == 0 || task != m_dwTaskID)
        return;
    const unsigned int code = static_cast<unsigned int>(event.words[0]);
    const unsigned int error = static_cast<unsigned int>(event.words[3]);
    const unsigned int device = static_cast<unsigned int>(event.words[4]);
    // The device's outcome is logged whoever shows it; the reply is held only while it is announced.
    if (code == SAVE_CONFIG_OK || code == SAVE_CONFIG_FAIL)
        CAppLogCtrl::Instance()->AddLogDeviceCfgSave(device, code == SAVE_CONFIG_OK ? 1 : 0);
    QByteArray reply;
    if (code == GET_CONFIG_OK || code == SEARCH_LOG_OK || code == DISK_INFO_OK) {
        CMarkupSTL document;
        m_pConfigCtrl->GetResultInfo(task, document);
        const std::string& bytes = document.GetDoc();
        reply = QByteArray(bytes.data(), static_cast<int>(bytes.size()));
    }
    emit sig_taskResult(task, code, error, reply);
}

void DeviceBaseDlg::slot_taskResult(unsigned int task, unsigned int code, unsigned int error, QByteArray reply)
{
    // An opening for another device or another request came after this result was queued.
    if (task == 0 || task != m_dwTaskID)
        return;
    m_dwTaskID = 0;
    Unregister();
    HiddenWaitWnd();
    switch (code) {
    case GET_CONFIG_OK:
    case DISK_INFO_OK:
        m_xmlResult.SetDoc(reply.constData(), size_t(reply.size()));
        slot_getCfgInfo(code == DISK_INFO_OK ? long(DISK_INFO_OK) : 0);
        break;
    case GET_CONFIG_FAIL:
        if (error == ERR_LINK_LOST || error == ERR_NOT_ONLINE)
            slot_showErrorWnd(Text("IDCS_DEVC_REQUEST_DEVICE_CONFIG_FAIL_NOT_ONLINE"));
        else if (error == ERR_NOT_SUPPORTED)
            slot_showErrorWnd(Text("IDCS_DEVC_NOT_SUPPORTFUNC"));
        else
            slot_showErrorWnd(Text("IDCS_DEVC_REQUEST_DEVICE_CONFIG_FAIL_OTHER_USER"));
        break;
    case SAVE_CONFIG_OK:
        emit sig_saveCfgInfo();
        slot_Cancel();
        break;
    case SAVE_CONFIG_FAIL:
        slot_showErrorWnd(Text(error == ERR_NOT_ONLINE ? "IDCS_DEVC_SAVE_DEVICE_CONFIG_FAIL_NOT_ONLINE"
                                                       : "IDCS_DEVC_SAVE_DEVICE_CONFIG_FAIL_OTHER_USER"));
        break;
    case RESTORE_OK:
        slot_Cancel();
        break;
    case SEARCH_LOG_OK:
        m_xmlResult.SetDoc(reply.constData(), size_t(reply.size()));
        emit sig_searchLogInfo();
        break;
    case SEARCH_LOG_FAIL:
        slot_showErrorWnd(Text("IDCS_DEVC_REQUEST_LOG_INFO_FAIL"));
        break;
    case DISK_INFO_FAIL:
        slot_showErrorWnd(Text("IDCS_DEVC_REQUEST_DISK_FAIL"));
        break;
    default:
        break;
    }
}

void DeviceBaseDlg::slot_getCfgInfo(long dwParam)
{
    const std::string& bytes = m_xmlResult.GetDoc();
    // The reply up to its root's closing tag; whatever follows it does not matter.
    const std::string text(bytes.c_str(), strnlen(bytes.c_str(), bytes.size()));
    const std::string tag = dwParam == DISK_INFO_OK ? "</device_disk_info>" : "</device_config_info>";
    const size_t end = text.find(tag);
    const std::string kept = end == std::string::npos ? text : text.substr(0, end + tag.size());
    m_xmlParse.LoadXml(QString::fromUtf8(kept.data(), static_cast<int>(kept.size())));
    m_xmlResult = CMarkupSTL();
    GetConfigInfo();
}

void DeviceBaseDlg::slot_showWaitWnd(bool bShow, const QString& strText)
{
    if (bShow)
        ShowWaitWnd(strText);
    else
        HiddenWaitWnd();
}

void DeviceBaseDlg::slot_showErrorWnd(const QString& strText)
{
    Zanth_MessageBox::Error(strText, this);
    slot_Cancel();
}

void DeviceBaseDlg::slot_Cancel()
{
    m_xmlParse.ReleaseDocument();
    TitleViewBase::slot_Cancel();
}

unsigned long long DeviceBaseDlg::RequiredRight() const
{
    return RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG;
}

bool DeviceBaseDlg::CheckRight()
{
    bool isDevice = false;
    if (m_dwDevID != 0) {
        COneNodeIterator it(m_dwDevID);
        CLocalNode* node = it.GetNode();
        isDevice = node && CTypeCheck::IsPU_s(node->GetNodeType());
    }
    if (isDevice && UserRight::Check(m_dwDevID, RequiredRight()))
        return true;
    if (isDevice)
        Zanth_MessageBox::Error(Text("IDCS_NO_PERMISSION_S").arg(Text(DisplayNameID())), this);
    return false;
}

bool DeviceBaseDlg::OpenForDevice(unsigned int nodeID, _tagFunc_Page_Jump_Param param, const char* titleID)
{
    CFuncPageWorkLayerWidget::SetExeParam(nodeID, param);
    m_body->hide();
    m_dwDevID = nodeID;
    m_nDevType = -1;
    {
        COneNodeIterator it(nodeID);
        if (CLocalNode* node = it.GetNode()) {
            char name[64] = {};
            node->GetNodeName(name, sizeof name - 1);
            setMainTitle(Text(titleID).arg(QString::fromUtf8(name, static_cast<int>(strnlen(name, sizeof name)))));
        }
    }
    if (!CheckRight()) {
        RollbackGroup();
        return false;
    }
    return true;
}

void DeviceBaseDlg::OpenAndGetConfig(unsigned int nodeID, _tagFunc_Page_Jump_Param param, const char* titleID,
                                     QString request)
{
    if (OpenForDevice(nodeID, param, titleID))
        GetConfig(nodeID, request);
}
