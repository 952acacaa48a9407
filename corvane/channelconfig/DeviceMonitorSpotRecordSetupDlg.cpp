#include "corvane/channelconfig/DeviceMonitorSpotRecordSetupDlg.h"

#include <QFontMetrics>

#include "corvane/channelconfig/ChannelWeek.h"
#include "corvane/devices/MonitorSpotBoxes.h"
#include "corvane/widgets/BEXWidgets.h"

using XML_DEVICE_INFO::CXmlParse;

namespace {

const int kDay = 86400;

int CurrentId(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

void SelectId(QComboBox* combo, int id)
{
    const int at = combo->findData(id);
    if (at >= 0)
        combo->setCurrentIndex(at);
}

} // namespace

DeviceMonitorSpotRecordSetupDlg::DeviceMonitorSpotRecordSetupDlg(QWidget* parent) : DeviceMonitorSpotConfigBaseDlg(parent)
{
    setObjectName(QStringLiteral("DeviceMonitorSpotRecordSetupDlg"));
    m_title = new BEXLabel(Text("IDCS_DEVC_DEVICE_LOCAL_RECORD"), m_body);
    m_line = new QLabel(m_body);
    m_line->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:0,                              stop:0.0 #465768,"
        "                              stop:0.6 #465768,                              stop:1.0 rgba(0,0,0,0));"));
    m_switch = new BEXCheckBox(Text("IDCS_DEVC_ENABLE_SCHEDULE_RECORD"), m_body);
    m_schedule = new BEXPushButton(Text("IDCS_DEVC_SET_SCHEDULE"), m_body);
    m_audio = new BEXCheckBox(Text("IDCS_DEVC_ENABLE_RECORD_AUDIO"), m_body);
    m_preLabel = new BEXLabel(Text("IDCS_DEVC_PRERECORDE_TIME_SECOND"), m_body);
    m_pre = new BEXComboBox(m_body);
    m_postLabel = new BEXLabel(Text("IDCS_DEVC_RECORD_DURATION"), m_body);
    m_post = new BEXComboBox(m_body);
    m_keepLabel = new BEXLabel(Text("IDCS_DEVC_RECORD_SAVE_TIME"), m_body);
    m_keep = new BEXComboBox(m_body);
    m_copy = new BEXPushButton(Text("IDCS_DEVC_COPY_TO"), m_body);
    m_menu = new DEVICE::MonitorSpotWnd(this);
    m_menu->hide();
    connect(m_schedule, &QPushButton::clicked, this, &DeviceMonitorSpotRecordSetupDlg::slot_scheduleClicked);
    connect(m_copy, &QPushButton::clicked, this, &DeviceMonitorSpotRecordSetupDlg::slot_copyTo);
    connect(m_menu, &DEVICE::MonitorSpotWnd::sig_sendAlarmOut, this, &DeviceMonitorSpotRecordSetupDlg::slot_getAlarmOut);
    setMainTitle(Text("IDCS_DEVC_SET_MP_RECORD_S"));
    setChildTitle(Text("IDCS_DEVC_SET_MP_RECORD_ILLUSTRATE"));
    okButton()->setText(Text("IDCS_SAVE"));
    m_body->hide();
}

std::vector<QWidget*> DeviceMonitorSpotRecordSetupDlg::recordControls() const
{
    return {m_title, m_line, m_switch, m_schedule, m_audio, m_preLabel, m_postLabel, m_keepLabel,
            m_pre,   m_post, m_keep,   m_copy};
}

void DeviceMonitorSpotRecordSetupDlg::ResetParamer()
{
    DeviceMonitorSpotConfigBaseDlg::ResetParamer();
    m_week.clear();
}

bool DeviceMonitorSpotRecordSetupDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    return OpenChannelPage(nodeId, param, "IDCS_DEVC_SET_MP_FRONT_PARAMETER_S", "IDCS_DEVC_REQUESTING_DATA",
                           [this] { return SetRequestParamer(); });
}

QString DeviceMonitorSpotRecordSetupDlg::SetRequestParamer() const
{
    CXmlParse request;
    const QDomElement record = request.AddElement(BeginRequest(request), QStringLiteral("record"), QString());
    AddEmpty(request, record, {"switch", "audio", "pre_time_list_sec", "post_time_list_sec", "save_time_list_day"});
    AddEmpty(request, request.AddElement(record, QStringLiteral("schedule"), QString()), {"week"});
    return EndRequest(request);
}

bool DeviceMonitorSpotRecordSetupDlg::InitialParamer()
{
    ShowDVRorIPCCtrl(m_deviceType);
    InitRecordConfig();
    initMotionSchWeek();
    // Only a recorder records here, whatever another device's reply carries.
    if (m_deviceType != CXmlParse::DEVICE_TYPE_DVR)
        ShowDVRorIPCCtrl(m_deviceType);
    HiddenWaitWnd();
    m_body->show();
    return true;
}

void DeviceMonitorSpotRecordSetupDlg::ShowDVRorIPCCtrl(int deviceType)
{
    // A device of neither type saves nothing here either: shown as a camera.
    for (QWidget* w : recordControls())
        w->setVisible(deviceType == CXmlParse::DEVICE_TYPE_DVR);
}

void DeviceMonitorSpotRecordSetupDlg::InitRecordConfig()
{
    XML_DEVICE_INFO::_RECORD_INFO_ info;
    m_document.GetRecordInfoByChNum(m_channelIndex, info);
    for (auto row : {std::make_pair(m_switch, info.strSwitch), std::make_pair(m_audio, info.strAudio)}) {
        row.first->setVisible(row.second != CXmlParse::NODE_NOT_EXIST);
        row.first->setChecked(row.second == QLatin1String("on"));
    }
    m_pre->clear();
    FillList(m_pre, info.listPreTime, "IDCS_DEVC_UNRESTRICTED");
    SelectId(m_pre, info.nPreTimeSel);
    const bool post = info.strPostTimeSel != CXmlParse::NODE_NOT_EXIST;
    m_postLabel->setVisible(post);
    m_post->setVisible(post);
    m_post->clear();
    if (post) {
        FillList(m_post, info.listPostTime);
        SelectId(m_post, info.strPostTimeSel.toInt());
    }
    const bool keep = info.strSaveTimeSel != CXmlParse::NODE_NOT_EXIST;
    m_keepLabel->setVisible(keep);
    m_keep->setVisible(keep);
    m_keep->clear();
    if (keep) {
        FillList(m_keep, info.listSaveTime, "IDCS_DEVC_NEVER_EXPIRE");
        SelectId(m_keep, int(info.strSaveTimeSel.toLongLong() / kDay));
    }
}

void DeviceMonitorSpotRecordSetupDlg::initMotionSchWeek()
{
    m_week.clear();
    XML_DEVICE_INFO::ScheduleMap days;
    const bool present = m_document.GetRecordSchduleInfo(m_channelIndex, days);
    m_schedule->setVisible(present);
    if (present)
        ChannelWeek::ToWeek(days, m_week);
}

void DeviceMonitorSpotRecordSetupDlg::GetRecordParamer(int channel)
{
    XML_DEVICE_INFO::_RECORD_INFO_ record;
    record.strSwitch = m_switch->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    record.strAudio = m_audio->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    record.nPreTimeSel = CurrentId(m_pre);
    record.strPostTimeSel = QString::number(CurrentId(m_post));
    record.strSaveTimeSel = QString::number(uint32_t(CurrentId(m_keep)) * uint32_t(kDay));
    m_document.SetRecordInfoByChNum(channel, record);
}

void DeviceMonitorSpotRecordSetupDlg::SetMotionSchWeek(int channel)
{
    XML_DEVICE_INFO::ScheduleMap days;
    ChannelWeek::ToDays(m_week, ChannelWeek::HOURS_MINUTES, days);
    m_document.SetRecordSchduleInfo(channel, days);
}

void DeviceMonitorSpotRecordSetupDlg::slot_scheduleClicked()
{
    if (EditWeek(m_week))
        SetMotionSchWeek(m_channelIndex);
}

void DeviceMonitorSpotRecordSetupDlg::slot_Enter()
{
    m_closeAfterSave = 1;
    if (m_deviceType != CXmlParse::DEVICE_TYPE_DVR) {
        slot_Cancel();
        return;
    }
    GetRecordParamer(m_channelIndex);
    SetMotionSchWeek(m_channelIndex);
    SaveDocument();
}

void DeviceMonitorSpotRecordSetupDlg::slot_copyTo()
{
    OpenCopyMenu(m_menu, m_copy);
}

void DeviceMonitorSpotRecordSetupDlg::slot_getAlarmOut()
{
    ApplyCopy(m_menu, [this](int channel) {
        GetRecordParamer(channel);
        if (channel != m_channelIndex)
            SetMotionSchWeek(channel);
    });
}

void DeviceMonitorSpotRecordSetupDlg::resizeEvent(QResizeEvent* event)
{
    DeviceMonitorSpotConfigBaseDlg::resizeEvent(event);
    const int x = 420;
    m_title->setGeometry(x, 10, QFontMetrics(m_title->font()).horizontalAdvance(m_title->text()) + 10, 24);
    m_line->setGeometry(m_title->geometry().right() + 5, 22, 500, 1);
    m_switch->setGeometry(x + 20, 45, 300, 26);
    m_schedule->setGeometry(x + 20, 85, 140, 32);
    m_audio->setGeometry(x + 20, 130, 300, 26);
    int top = 170;
    for (auto row : {std::make_pair(m_preLabel, m_pre), std::make_pair(m_postLabel, m_post),
                     std::make_pair(m_keepLabel, m_keep)}) {
        const int width = QFontMetrics(row.first->font()).horizontalAdvance(row.first->text()) + 10;
        row.first->setGeometry(x + 20, top, width, 26);
        row.second->setGeometry(x + 25 + width, top, 150, 26);
        top += 40;
    }
    m_copy->setGeometry(x + 20, top + 10, 105, 32);
    cancelButton()->setGeometry(900, top + 70, 90, 32);
    okButton()->setGeometry(1000, top + 70, 90, 32);
}
