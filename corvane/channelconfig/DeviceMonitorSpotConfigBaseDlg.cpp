#include "corvane/channelconfig/DeviceMonitorSpotConfigBaseDlg.h"

#include <QComboBox>
#include <QDebug>
#include <QFontMetrics>
#include <QHideEvent>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "corvane/channelconfig/ChannelPageEvents.h"
#include "corvane/devices/MonitorSpotBoxes.h"
#include "corvane/devicexml/NodeInfoHelper.h"
#include "corvane/devices/SelectScheduleBox.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/live/LiveVideoOPCtrl.h"
#include "corvane/live/NodeStreamHelper.h"
#include "corvane/playback/UserRightHelper.h"
#include "corvane/config/AppLogCtrl.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/LinkBoard.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/RightTypeDef.h"
#include "layer3_abstract/TypeCheck.h"
#include "lexora/Lexora.h"
#include "tandrel/NodeIterator.h"

using namespace APP_CONFIG_EVENT;
typedef MV_INTERACTION_DEF::event_notify_param EventParam;

namespace {

struct LinkRow {
    const char* text;
    const char* cmdid;
};

// Construction order of the links.
const LinkRow kLinks[DeviceMonitorSpotConfigBaseDlg::LINK_COUNT] = {
    {"IDCS_IMAGE_VIDEO_PARAM", "CMDID_MONITOR_SPOT_IMG_SETUP"},
    {"IDCS_IMAGE_DISPLAY", "CMDID_MONITOR_SPOT_IMG_DISPLAY"},
    {"IDCS_IMAGE_QUALITY", "CMDID_MONITOR_SPOT_IMG_QUALITY"},
    {"IDCS_MP_RECORD_SET_DEV", "CMDID_MONITOR_SPOT_RECORD_SETUP"},
    {"IDCS_MP_RECORD_SET_SYS", "CMDID_MONITOR_SPOT_RECORD_SETUP_SYS"},
    {"IDCS_AREA_SENSITIVITY", "CMDID_MONITOR_SPOT_MOTION_DETECTION"},
    {"IDCS_MOTION_ALARM_SET", "CMDID_MONITOR_SPOT_MOTION_ALARM_SETUP"},
    {"IDCS_MOTION_SYSTEM_TRIGGER", "CMDID_MONITOR_SPOT_MOTION_ALARM_SYS_SETUP"},
    {"IDCS_VIDEO_LOSS", "CMDID_MONITOR_SPOT_VIDEO_LOSS"},
    {"IDCS_VIDEO_LOSS_SYS", "CMDID_MONITOR_SPOT_VIDEO_LOSS_SYS"},
    {"IDCS_PTZ_PROTOCOL_CONFIG", "CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP"},
    {"IDCS_PRESET_POINT_CONFIG", "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP"},
    {"IDCS_CRUISE_LINE_CONFIG", "CMDID_MONITOR_SPOT_PTZ_CRUISE_SETUP"},
    {"IDCS_PTZ_TRACK_SET", "CMDID_MONITOR_SPOT_PTZ_TRACK_SETUP"},
    {"IDCS_DEVICE_CONFIG", "CMDID_CHANGE_AND_DELETE_DEVICE"},
};

const char kTreePage[] = "CMDID_CHANGE_AND_DELETE_AREA";

QString LinkStyle(const char* colour)
{
    return QStringLiteral("LinkButton{border:none;background:transparent;color:%1;font-size:13px;text-align:left;}")
        .arg(QLatin1String(colour));
}

void OpenPage(const char* cmdid, unsigned int node)
{
    CShortcutIterator it{QString::fromLatin1(cmdid)};
    if (it.HasItem())
        CFunPageShortcutManager::Instance()->ExecuteShortcut(it.GetShortcutID(), node, _tagFunc_Page_Jump_Param());
}

// Hands the text to the request operation as UTF-8 with its NUL; the task ID, 0 when refused.
template <class Send>
unsigned int SendText(const QString& text, Send send)
{
    const QByteArray bytes = text.toUtf8();
    std::vector<char> buffer(size_t(bytes.size()) + 1, '\0');
    std::memcpy(buffer.data(), bytes.constData(), size_t(bytes.size()));
    return send(buffer.data(), int(buffer.size()));
}

} // namespace

DeviceMonitorSpotConfigBaseDlg::CameraLabel::CameraLabel(CLiveVideoOPCtrl* preview, QWidget* parent)
    : QLabel(parent), m_preview(preview)
{
    setMouseTracking(true);
    setStyleSheet(QStringLiteral("QLabel { border: 1px solid #808080; }"));
}

void DeviceMonitorSpotConfigBaseDlg::CameraLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (const int port = m_preview->PortOf(0))
        m_preview->GetPlayerManager()->RefreshPlay(port);
}

DeviceMonitorSpotConfigBaseDlg::DeviceMonitorSpotConfigBaseDlg(QWidget* parent) : TitleLineViewBase(parent, true)
{
    for (int row = 0; row < LINK_COUNT; ++row)
        m_links[row] = initButton(Text(kLinks[row].text), QString::fromLatin1(kLinks[row].cmdid));
    m_previewCtrl = new CLiveVideoOPCtrl(nullptr);
    m_previewLabel = new CameraLabel(m_previewCtrl, m_body);
    // The preview's own native window, so that the picture inside it moves with the box.
    m_previewLabel->setAttribute(Qt::WA_NativeWindow);
    m_previewLabel->setAttribute(Qt::WA_DontCreateNativeAncestors);
    m_previewCtrl->Initial(m_previewLabel, QColor(20, 25, 30), 1, 0);
    m_previewCtrl->SetDivideMode(1);
    m_body->setStyleSheet(QStringLiteral(".QWidget{border-image: url(:/skin/viewBottom.png);}"));
    m_configCtrl = CAppConfigCtrl::Instance();
    ChannelPageEvents::Join(m_configCtrl, this);
    ChannelPageEvents::Join(CAppLiveAndTalkbackStreamCtrl::Instance(), this);
    connect(this, &DeviceMonitorSpotConfigBaseDlg::sig_getCfgInfo, this,
            &DeviceMonitorSpotConfigBaseDlg::slot_taskResult, Qt::QueuedConnection);
    connect(this, &DeviceMonitorSpotConfigBaseDlg::sig_AgainOpenVideo, this,
            &DeviceMonitorSpotConfigBaseDlg::slot_AgainOpenVideo, Qt::QueuedConnection);
}

DeviceMonitorSpotConfigBaseDlg::~DeviceMonitorSpotConfigBaseDlg()
{
    // Off both lists before the members go: a late event reaches nobody.
    ChannelPageEvents::Leave(this);
    CSyncObserver<EventParam>::LeaveAllObservables();
    m_previewCtrl->Quit();
    delete m_previewCtrl;
    m_document.ReleaseDocument();
}

QString DeviceMonitorSpotConfigBaseDlg::Text(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

void DeviceMonitorSpotConfigBaseDlg::FillList(QComboBox* combo, const XML_DEVICE_INFO::IdValueList& list,
                                              const char* alwaysID)
{
    int n = 0;
    for (const auto& entry : list) {
        if (n++ == MAX_LIST_ENTRIES) {
            qDebug() << "channel page: a list of" << list.size() << "entries cut to" << MAX_LIST_ENTRIES;
            break;
        }
        const bool always = alwaysID && entry.text == QLatin1String("always");
        combo->addItem(always ? Text(alwaysID) : entry.text, entry.id);
    }
}

LinkButton* DeviceMonitorSpotConfigBaseDlg::initButton(const QString& text, const QString& cmdid)
{
    auto* button = new LinkButton(text, cmdid, m_body);
    button->setEnterStyle(LinkStyle("#C7E294"), false);
    button->setLeaveStyle(LinkStyle("#839266"), true);
    connect(button, &LinkButton::sig_CMDIDSel, this, &DeviceMonitorSpotConfigBaseDlg::slot_CMDIDSel);
    return button;
}

bool DeviceMonitorSpotConfigBaseDlg::InitialParamer()
{
    return true;
}

void DeviceMonitorSpotConfigBaseDlg::ResetParamer()
{
    m_channelNodeId = 0;
    m_deviceNodeId = 0;
    m_channelIndex = 0;
    m_channelCount = 0;
    m_deviceType = 0;
    m_alarmOutCount = 0;
    m_productType = 0;
    m_loaded = false;
}

bool DeviceMonitorSpotConfigBaseDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    CFuncPageWorkLayerWidget::SetExeParam(nodeId, param);
    if (nodeId == m_channelNodeId)
        return true;
    m_channelNodeId = nodeId;
    {
        COneNodeIterator it(nodeId);
        CLocalNode* node = it.GetNode();
        if (node && CTypeCheck::IsChannel_s(node->GetNodeType())) {
            m_deviceNodeId = node->GetDevID();
            m_channelIndex = int(node->GetChannelNum());
        }
    }
    {
        // A stored count beyond a device's range counts as missing.
        COneNodeIterator it(m_deviceNodeId);
        CLocalNode* device = it.GetNode();
        m_channelCount = device && device->GetChannelNum() <= MAX_CHANNELS ? int(device->GetChannelNum()) : 0;
    }
    updatePaneItemList();
    return true;
}

void DeviceMonitorSpotConfigBaseDlg::SetChannelTitle(const char* titleID)
{
    COneNodeIterator it(m_channelNodeId);
    CLocalNode* node = it.GetNode();
    if (!node || !CTypeCheck::IsChannel_s(node->GetNodeType()))
        return;
    char name[128] = {};
    node->GetNodeFullName(name, sizeof name);
    setMainTitle(Text(titleID).arg(QString::fromUtf8(name, int(strnlen(name, sizeof name)))));
}

bool DeviceMonitorSpotConfigBaseDlg::CheckChannel()
{
    bool channel = false;
    if (m_channelNodeId != 0) {
        COneNodeIterator it(m_channelNodeId);
        CLocalNode* node = it.GetNode();
        channel = node && CTypeCheck::IsChannel_s(node->GetNodeType()) && node->GetDevID() == m_deviceNodeId &&
                  m_deviceNodeId != 0;
    }
    if (channel && UserRight::Check(m_channelNodeId, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG))
        return true;
    if (channel)
        Zanth_MessageBox::Error(Text("IDCS_NO_PERMISSION_S").arg(Text(TitleID())), this);
    BackToTree();
    return false;
}

void DeviceMonitorSpotConfigBaseDlg::RequestConfig(QString request, const char* waitText)
{
    if (!CheckChannel())
        return;
    ShowWaitWnd(Text(waitText));
    if (!GetConfig(m_deviceNodeId, request))
        HiddenWaitWnd();
}

bool DeviceMonitorSpotConfigBaseDlg::OpenChannelPage(unsigned int nodeId, _tagFunc_Page_Jump_Param param,
                                                     const char* titleID, const char* waitText,
                                                     const std::function<QString()>& request)
{
    ResetParamer();
    m_body->hide();
    DeviceMonitorSpotConfigBaseDlg::SetExeParam(nodeId, param);
    SetChannelTitle(titleID);
    RequestConfig(request(), waitText);
    return true;
}

bool DeviceMonitorSpotConfigBaseDlg::SaveDocument()
{
    if (!CheckChannel())
        return false;
    const QString xml = m_document.GetXml();
    if (m_document.GetRootEment().isNull() || xml.isEmpty()) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_SAVE_CONFIG_FAIL_S").arg(Text("IDCS_DEVC_SAVE_DATA_FAIL")), this);
        return false;
    }
    ShowWaitWnd(Text("IDCS_DEVC_UPADATE_CONFIG"));
    if (!SaveConfig(m_deviceNodeId, xml)) {
        HiddenWaitWnd();
        return false;
    }
    return true;
}

bool DeviceMonitorSpotConfigBaseDlg::GetConfig(unsigned int deviceNodeId, QString& request)
{
    m_taskId = SendText(request, [&](const char* text, int length) {
        return m_configCtrl->GetConfig(deviceNodeId, text, length);
    });
    if (m_taskId == 0)
        return false;
    m_configCtrl->ExecuteTask(m_taskId);
    return true;
}

bool DeviceMonitorSpotConfigBaseDlg::SaveConfig(unsigned int deviceNodeId, const QString& xml)
{
    m_taskId = SendText(xml, [&](const char* text, int length) {
        return m_configCtrl->SaveConfig(deviceNodeId, text, length);
    });
    if (m_taskId == 0) {
        CAppLogCtrl::Instance()->AddLogDeviceCfgSave(deviceNodeId, 0);
        return false;
    }
    m_configCtrl->ExecuteTask(m_taskId);
    return true;
}

void DeviceMonitorSpotConfigBaseDlg::Update(EventParam event, CSyncObservable<EventParam>*)
{
    if (!Awaits(event))
        return;
    const unsigned int code = static_cast<unsigned int>(event.words[0]);
    const unsigned int task = static_cast<unsigned int>(event.words[2]);
    if (code == EVENT_STREAM_OPEN_FAILED) {
        if (event.words[3] == ERROR_CONNECT_LIMIT)
            emit sig_AgainOpenVideo(task, static_cast<unsigned int>(event.words[5]));
        return;
    }
    const long error = static_cast<long>(event.words[3]);
    switch (code) {
    case GET_CONFIG_OK: {
        // The controller drops the reply once every observer has been told.
        CMarkupSTL reply;
        m_configCtrl->GetResultInfo(task, reply);
        const std::string& bytes = reply.GetDoc();
        emit sig_getCfgInfo(task, long(code), error, QByteArray(bytes.data(), int(bytes.size())));
        break;
    }
    case SAVE_CONFIG_OK:
    case SAVE_CONFIG_FAIL:
        CAppLogCtrl::Instance()->AddLogDeviceCfgSave(static_cast<unsigned int>(event.words[4]),
                                                     code == SAVE_CONFIG_OK ? 1 : 0);
        emit sig_getCfgInfo(task, long(code), error, QByteArray());
        break;
    case GET_CONFIG_FAIL:
        emit sig_getCfgInfo(task, long(code), error, QByteArray());
        break;
    default:
        break;
    }
}

void DeviceMonitorSpotConfigBaseDlg::slot_taskResult(unsigned int task, long dwParam, long lParam, QByteArray reply)
{
    // The page was opened again, or asked again, after this result was queued.
    if (task == 0 || task != m_taskId.load())
        return;
    m_taskId.store(0);
    if (dwParam == GET_CONFIG_OK)
        m_replyMarkup.SetDoc(reply.constData(), size_t(reply.size()));
    slot_getCFgInfo(dwParam, lParam);
}

bool DeviceMonitorSpotConfigBaseDlg::ParseXMLInfo()
{
    const std::string& bytes = m_replyMarkup.GetDoc();
    const std::string text(bytes.c_str(), strnlen(bytes.c_str(), bytes.size()));
    static const std::string tag = "</device_config_info>";
    const size_t end = text.find(tag);
    const std::string kept = end == std::string::npos ? text.substr(0, 20) : text.substr(0, end + tag.size());
    m_replyMarkup = CMarkupSTL();
    if (!m_document.LoadXml(QString::fromUtf8(kept.data(), int(kept.size()))))
        return false;
    m_document.m_nTemplateChNum = m_channelIndex;
    m_channelCount = std::min<int>(m_document.GetChannelNum(), MAX_CHANNELS);
    if (m_channelIndex >= m_channelCount)
        return false;
    m_deviceType = m_document.GetDeviceType();
    m_alarmOutCount = std::max(0, std::min<int>(m_document.GetAlarmOutNum(), MAX_ALARM_OUTS));
    m_productType = m_document.GetProductType();
    return InitialParamer();
}

void DeviceMonitorSpotConfigBaseDlg::ShowMsgByErrorCode(long code, long error)
{
    const char* id = nullptr;
    if (code == SAVE_CONFIG_FAIL)
        id = "IDCS_DEVC_SAVE_CONFIG_FAIL_S";
    else if (code == GET_CONFIG_FAIL)
        id = "IDCS_DEVC_REQUEST_CONFIG_FAIL_S";
    if (id)
        Zanth_MessageBox::Error(Text(id).arg(CErrorCodeString::GetErrorCodeString(static_cast<unsigned int>(error))));
}

void DeviceMonitorSpotConfigBaseDlg::slot_getCFgInfo(long dwParam, long lParam)
{
    switch (dwParam) {
    case GET_CONFIG_OK: {
        const bool loaded = ParseXMLInfo();
        HiddenWaitWnd();
        if (!loaded) {
            slot_Cancel();
            return;
        }
        m_loaded = true;
        // Once the shown body has its place: the preview's native window is made where it stands.
        QTimer::singleShot(0, this, [this] {
            if (m_loaded && isVisible() && m_previewCtrl->PortOf(0) == 0)
                OpenPreview();
        });
        break;
    }
    case GET_CONFIG_FAIL:
        HiddenWaitWnd();
        ShowMsgByErrorCode(dwParam, lParam);
        slot_Cancel();
        break;
    case SAVE_CONFIG_OK:
        HiddenWaitWnd();
        if (m_closeAfterSave == 1)
            slot_Cancel();
        break;
    case SAVE_CONFIG_FAIL:
        HiddenWaitWnd();
        ShowMsgByErrorCode(dwParam, lParam);
        if (m_deviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_DVR)
            slot_Cancel();
        break;
    default:
        break;
    }
}

void DeviceMonitorSpotConfigBaseDlg::OpenPreview()
{
    m_previewCtrl->GetDisplayWndManager()->OnSize();
    ClosePreview();
    m_previewCtrl->OpenStream(m_channelNodeId, 0);
    m_previewTask = m_previewCtrl->TaskOf(0);
    PreviewOpened();
}

void DeviceMonitorSpotConfigBaseDlg::ClosePreview()
{
    m_previewTask = 0;
    m_previewCtrl->CloseStream(0);
}

void DeviceMonitorSpotConfigBaseDlg::slot_AgainOpenVideo(unsigned int task, unsigned int streamType)
{
    if (task == 0 || m_previewCtrl->TaskOf(0) != task)
        return;
    m_previewCtrl->GetDisplayWndManager()->OnSize();
    ClosePreview();
    const auto failed = static_cast<VEYRA_DEFINE::OSSIC_STREAM_TYPE>(streamType);
    const auto next = CNodeStreamHelper::GetNextStreamType(failed);
    if (next == failed)
        return;
    m_previewCtrl->OpenCHStream(m_channelNodeId, next, 0);
    m_previewTask = m_previewCtrl->TaskOf(0);
    PreviewOpened();
}

void DeviceMonitorSpotConfigBaseDlg::hideEvent(QHideEvent* event)
{
    TitleLineViewBase::hideEvent(event);
    // A hidden page holds none of the device's live connections.
    ClosePreview();
}

void DeviceMonitorSpotConfigBaseDlg::showEvent(QShowEvent* event)
{
    TitleLineViewBase::showEvent(event);
    if (m_loaded && m_previewCtrl->PortOf(0) == 0)
        OpenPreview();
}

void DeviceMonitorSpotConfigBaseDlg::updatePaneItemList()
{
    m_paneLinks.clear();
    CNodeInfoHelper info(m_channelNodeId);
    const bool ptz = info.SupportFunPTZ() != 0;
    const bool videoLoss = info.SupportFunVideoLoss() != 0;
    const std::pair<int, bool> order[LINK_COUNT] = {
        {0, info.SuppotrFunColorRegulate() != 0},
        {2, info.SupportFunEncodeInfoCfg() != 0},
        {1, true},
        {3, info.SupportFunRecord() != 0},
        {4, false},
        {5, true},
        {6, true},
        {7, true},
        {8, videoLoss},
        {9, videoLoss},
        {10, ptz && info.SupportFunPTZProtocol() != 0},
        {11, ptz && info.SupportFunPresetPoint() != 0},
        {12, ptz && info.SupportFunCruiseLine() != 0},
        {13, ptz && info.SupportFunPTZTrajectory() != 0},
        {14, true},
    };
    for (const auto& entry : order) {
        LinkButton* button = m_links[entry.first];
        button->setVisible(entry.second);
        if (entry.second)
            m_paneLinks.append(button);
    }
    adjustPosition();
}

void DeviceMonitorSpotConfigBaseDlg::adjustPosition()
{
    m_previewLabel->setGeometry(55, 5, 335, 275);
    int top = 300;
    for (LinkButton* button : m_paneLinks) {
        button->setGeometry(60, top, QFontMetrics(button->font()).horizontalAdvance(button->text()), 20);
        top += 25;
    }
    m_body->setMinimumSize(1220, 300 + 25 * m_paneLinks.size());
}

void DeviceMonitorSpotConfigBaseDlg::slot_CMDIDSel(const QString& cmdid)
{
    OpenPage(cmdid.toLatin1().constData(), m_channelNodeId);
}

QDomElement DeviceMonitorSpotConfigBaseDlg::BeginRequest(XML_DEVICE_INFO::CXmlParse& request) const
{
    request.CreateDocument(QStringLiteral("device_config_info"));
    request.SetCommonParamer();
    const QDomElement channels = request.AddElement(request.GetRootEment(), QStringLiteral("channels"), QString());
    QDomElement channel = request.AddElement(channels, QStringLiteral("channel"), QString());
    request.AddAttribute(channel, QStringLiteral("index"), QString::number(m_channelIndex));
    return channel;
}

void DeviceMonitorSpotConfigBaseDlg::AddEmpty(XML_DEVICE_INFO::CXmlParse& request, const QDomElement& parent,
                                              std::initializer_list<const char*> names)
{
    for (const char* name : names)
        request.AddElement(parent, QString::fromLatin1(name), QString());
}

QString DeviceMonitorSpotConfigBaseDlg::EndRequest(XML_DEVICE_INFO::CXmlParse& request)
{
    const QString text = request.GetXml();
    request.ReleaseDocument();
    return text;
}

bool DeviceMonitorSpotConfigBaseDlg::EditWeek(QMap<int, QVector<tagPairPointAndTime>>& week)
{
    DEVICE::SelectScheduleBox box(this);
    box.setSchedule(week);
    if (box.exec() != QDialog::Accepted)
        return false;
    week.clear();
    box.getSchedule(week);
    return true;
}

void DeviceMonitorSpotConfigBaseDlg::BackToTree()
{
    OpenPage(kTreePage, m_channelNodeId);
}

void DeviceMonitorSpotConfigBaseDlg::slot_Cancel()
{
    m_document.ReleaseDocument();
    BackToTree();
}

void DeviceMonitorSpotConfigBaseDlg::OpenCopyMenu(DEVICE::MonitorSpotWnd* menu, QWidget* button)
{
    std::list<DEVICE::_ALARM_OUT_ITEM_> items;
    for (int channel = 0; channel < m_channelCount; ++channel) {
        if (channel == m_channelIndex)
            continue;
        DEVICE::_ALARM_OUT_ITEM_ item;
        item.nIndex = channel;
        item.bChecked = true;
        item.strName = QStringLiteral("%1%2").arg(Text("IDCS_DEVC_MP")).arg(channel + 1);
        items.push_back(item);
    }
    ShowCheckMenu(menu, button, items);
}

void DeviceMonitorSpotConfigBaseDlg::ShowCheckMenu(DEVICE::MonitorSpotWnd* menu, QWidget* button,
                                                   const std::list<DEVICE::_ALARM_OUT_ITEM_>& items)
{
    menu->AddAlarmOut(items);
    menu->move(button->mapToGlobal(QPoint(button->width() + 5, 0)));
    menu->show();
}

void DeviceMonitorSpotConfigBaseDlg::ApplyCopy(DEVICE::MonitorSpotWnd* menu, const std::function<void(int)>& hook)
{
    std::list<DEVICE::_ALARM_OUT_ITEM_> items;
    menu->GetAlarmOut(items);
    hook(m_channelIndex);
    for (const auto& item : items)
        if (item.bChecked)
            hook(item.nIndex);
}
