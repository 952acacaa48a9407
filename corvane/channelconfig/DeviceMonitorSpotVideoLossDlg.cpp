#include "corvane/channelconfig/DeviceMonitorSpotVideoLossDlg.h"

#include <QFontMetrics>

#include "corvane/widgets/BEXWidgets.h"

using XML_DEVICE_INFO::CXmlParse;

DeviceMonitorSpotVideoLossDlg::DeviceMonitorSpotVideoLossDlg(QWidget* parent) : DeviceMonitorSpotConfigBaseDlg(parent)
{
    setObjectName(QStringLiteral("DeviceMonitorSpotVideoLossDlg"));
    m_switch = new BEXCheckBox(Text("IDCS_DEVC_ENABEL_VIDEO_LOSS"), m_body);
    m_buzzer = new BEXCheckBox(Text("IDCS_DEVC_TRIGGER_BUZZER"), m_body);
    m_alarmOut = new BEXPushButton(Text("IDCS_DEVC_TRIGGER_ALARM_OUTPUT"), m_body);
    m_bigViewLabel = new BEXLabel(Text("IDCS_DEVC_BIG_SCREEN_CHANNEL"), m_body);
    m_bigView = new BEXComboBox(m_body);
    m_email = new BEXCheckBox(Text("IDCS_DEVC_TRIGGER_EMAIL"), m_body);
    m_sms = new BEXCheckBox(Text("IDCS_DEVC_SMS_ALARM"), m_body);
    m_ptzHeading = new BEXLabel(Text("IDCS_DEVC_PTZ_TRIGGER"), m_body);
    m_ptzChannelLabel = new BEXLabel(Text("IDCS_DEVC_CHANNEL"), m_body);
    m_ptzChannel = new BEXComboBox(m_body);
    m_ptzTypeLabel = new BEXLabel(Text("IDCS_DEVC_TYPE"), m_body);
    m_ptzType = new BEXComboBox(m_body);
    m_ptzNumberLabel = new BEXLabel(Text("IDCS_DEVC_NUMBER"), m_body);
    m_ptzNumber = new BEXComboBox(m_body);
    m_copy = new BEXPushButton(Text("IDCS_DEVC_COPY_TO"), m_body);
    m_menu = new DEVICE::MonitorSpotWnd(this);
    m_menu->hide();
    m_ptz = new PtzTriggerEditor(m_ptzChannel, m_ptzType, m_ptzNumber, false, this);
    connect(m_alarmOut, &QPushButton::clicked, this, &DeviceMonitorSpotVideoLossDlg::slot_alarmOutClicked);
    connect(m_copy, &QPushButton::clicked, this, &DeviceMonitorSpotVideoLossDlg::slot_copyToClicked);
    connect(m_menu, &DEVICE::MonitorSpotWnd::sig_sendAlarmOut, this, &DeviceMonitorSpotVideoLossDlg::slot_getResult);
    setMainTitle(Text("IDCS_DEVC_MP_VIDEO_LOSS_ALARM_S"));
    setChildTitle(Text("IDCS_DEVC_MP_VIDEO_LOSS_ALARM_ILLUSTRATE"));
    okButton()->setText(Text("IDCS_SAVE"));
    m_body->hide();
}

void DeviceMonitorSpotVideoLossDlg::ResetParamer()
{
    DeviceMonitorSpotConfigBaseDlg::ResetParamer();
    m_alarmOuts.clear();
    m_ptz->Reset();
}

bool DeviceMonitorSpotVideoLossDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    return OpenChannelPage(nodeId, param, "IDCS_DEVC_MP_VIDEO_LOSS_ALARM_S", "IDCS_DEVC_REQUESTING_DATA",
                           [this] { return SetRequestParamer(); });
}

QString DeviceMonitorSpotVideoLossDlg::SetRequestParamer() const
{
    CXmlParse request;
    AddEmpty(request, request.AddElement(BeginRequest(request), QStringLiteral("video_loss"), QString()),
             {"switch", "buzzer", "alarmout_mask", "big_view_mask", "email", "sms", "ptz_trigger"});
    return EndRequest(request);
}

bool DeviceMonitorSpotVideoLossDlg::InitialParamer()
{
    XML_DEVICE_INFO::_VIDEO_LOSS_INFO_ info;
    m_document.GetVideoLossInfoByChNum(m_channelIndex, info);
    m_buzzer->setVisible(info.strBuzzer != CXmlParse::NODE_NOT_EXIST);
    m_buzzer->setChecked(info.strBuzzer == QLatin1String("on"));
    // Every item from this reply or back to empty: nothing of the channel before is shown or saved.
    m_switch->setVisible(info.strSwitch != CXmlParse::NODE_NOT_EXIST);
    m_switch->setChecked(info.strSwitch == QLatin1String("on"));
    const bool bigView = info.strBigViewMask != CXmlParse::NODE_NOT_EXIST;
    m_bigViewLabel->setVisible(bigView);
    m_bigView->setVisible(bigView);
    m_bigView->clear();
    if (bigView)
        ChannelAlarm::FillBigView(m_bigView, m_channelCount, ChannelAlarm::ParseMask(info.strBigViewMask));
    const bool outputs = info.strAlarmOutMask != CXmlParse::NODE_NOT_EXIST;
    m_alarmOut->setVisible(outputs);
    m_alarmOuts.clear();
    if (outputs)
        m_alarmOuts = ChannelAlarm::FromMask(m_alarmOutCount, ChannelAlarm::ParseMask(info.strAlarmOutMask),
                                             "IDCS_DEVC_ALARM_OUT_D");
    m_email->setChecked(info.bEmail);
    m_sms->setVisible(info.strSms != CXmlParse::NODE_NOT_EXIST);
    m_sms->setChecked(info.strSms == QLatin1String("yes"));
    const bool ptz = !info.mapPTZTrigger.empty();
    for (QWidget* w : std::initializer_list<QWidget*>{m_ptzHeading, m_ptzChannelLabel, m_ptzChannel, m_ptzTypeLabel,
                                                       m_ptzType, m_ptzNumberLabel, m_ptzNumber})
        w->setVisible(ptz);
    m_ptz->Load(info.mapPTZTrigger);
    initGeometry(!m_sms->isHidden());
    HiddenWaitWnd();
    m_body->show();
    return true;
}

void DeviceMonitorSpotVideoLossDlg::GetVideoLossParamer(int channel)
{
    XML_DEVICE_INFO::_VIDEO_LOSS_INFO_ record;
    // A switch the device did not send is not written.
    record.strSwitch = m_switch->isHidden() ? CXmlParse::NODE_NOT_EXIST
                                            : (m_switch->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
    record.strAlarmOutMask = QString::number(ChannelAlarm::ToMask(m_alarmOuts));
    record.strBigViewMask = QString::number(ChannelAlarm::BigViewMask(m_bigView, m_channelCount));
    record.strBuzzer = m_buzzer->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    record.bEmail = m_email->isChecked();
    record.strSms = m_sms->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
    m_ptz->Save();
    record.mapPTZTrigger = m_ptz->map();
    m_document.SetVideoLossInfoByChNum(channel, record);
}

void DeviceMonitorSpotVideoLossDlg::slot_Enter()
{
    GetVideoLossParamer(m_channelIndex);
    SaveDocument();
}

void DeviceMonitorSpotVideoLossDlg::slot_alarmOutClicked()
{
    m_menuMode = MENU_ALARM_OUT;
    ShowCheckMenu(m_menu, m_alarmOut, m_alarmOuts);
}

void DeviceMonitorSpotVideoLossDlg::slot_copyToClicked()
{
    m_menuMode = MENU_COPY;
    OpenCopyMenu(m_menu, m_copy);
}

void DeviceMonitorSpotVideoLossDlg::slot_getResult()
{
    if (m_menuMode == MENU_ALARM_OUT) {
        m_alarmOuts.clear();
        m_menu->GetAlarmOut(m_alarmOuts);
    } else if (m_menuMode == MENU_COPY) {
        ApplyCopy(m_menu, [this](int channel) { GetVideoLossParamer(channel); });
    }
}

void DeviceMonitorSpotVideoLossDlg::initGeometry(bool smsShown)
{
    const int x = 420;
    int top = 10;
    auto row = [&](QWidget* w, int width) {
        w->setGeometry(x, top, width, 26);
        top += 40;
    };
    row(m_switch, 300);
    row(m_buzzer, 300);
    m_alarmOut->setGeometry(x, top, QFontMetrics(m_alarmOut->font()).horizontalAdvance(m_alarmOut->text()) + 20, 32);
    top += 40;
    const int bigWidth = QFontMetrics(m_bigViewLabel->font()).horizontalAdvance(m_bigViewLabel->text()) + 10;
    m_bigViewLabel->setGeometry(x, top, bigWidth, 26);
    m_bigView->setGeometry(x + bigWidth + 5, top, 150, 26);
    top += 40;
    row(m_email, 300);
    if (smsShown)
        row(m_sms, 300);
    row(m_ptzHeading, 200);
    for (auto pair : {std::make_pair(m_ptzChannelLabel, m_ptzChannel), std::make_pair(m_ptzTypeLabel, m_ptzType),
                      std::make_pair(m_ptzNumberLabel, m_ptzNumber)}) {
        pair.first->setGeometry(x + 20, top, 80, 26);
        pair.second->setGeometry(x + 105, top, 150, 26);
        top += 40;
    }
    m_copy->setGeometry(x + 20, top, 105, 32);
    cancelButton()->setGeometry(900, top + 50, 90, 32);
    okButton()->setGeometry(1000, top + 50, 90, 32);
    m_body->setMinimumHeight(std::max(m_body->minimumHeight(), top + 100));
}

void DeviceMonitorSpotVideoLossDlg::resizeEvent(QResizeEvent* event)
{
    DeviceMonitorSpotConfigBaseDlg::resizeEvent(event);
    initGeometry(!m_sms->isHidden());
}
