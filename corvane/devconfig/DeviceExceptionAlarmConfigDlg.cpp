#include "corvane/devconfig/DeviceExceptionAlarmConfigDlg.h"

#include "corvane/devconfig/DevicePageHelpers.h"
#include "corvane/widgets/BEXWidgets.h"

using XML_DEVICE_INFO::CXmlParse;

using namespace DevicePage::Layout;

namespace {

const struct {
    const char* element;
    const char* text;
} kEvents[5] = {
    {"disk_full", "IDCS_DEVC_DISK_FULL"},
    {"ip_conflict", "IDCS_DEVC_NET_ADDRESS_CONFLICT"},
    {"net_disconnect", "IDCS_DEVC_NETWORK_DISCONNECT"},
    {"disk_attenuate", "IDCS_DEVC_DISK_ATTENUATE"},
    {"disk_lost", "IDCS_DEVC_DISK_DROP"},
};

QString Element(int code)
{
    return QString::fromLatin1(kEvents[code].element);
}

} // namespace

DeviceExceptionAlarmConfigDlg::DeviceExceptionAlarmConfigDlg(QWidget* parent)
    : DeviceBaseDlg(parent),
      m_eventLabel(new BEXLabel(Text("IDCS_DEVC_ALARM_TYPE"), m_body)),
      m_event(new BEXComboBox(m_body)),
      m_buzzer(new BEXCheckBox(Text("IDCS_AUDIO_ALARM"), m_body)),
      m_outputLabel(new BEXLabel(Text("IDCS_TRIGGER_ALARM"), m_body)),
      m_output(new BEXPushButton(Text("IDCS_SELECT_ALARM_OUT"), m_body)),
      m_thresholdLabel(new BEXLabel(Text("IDCS_DEVC_DISK_ALARM"), m_body)),
      m_threshold(new BEXComboBox(m_body)),
      m_email(new BEXCheckBox(Text("IDCS_DEVC_TRIGGER_EMAIL"), m_body)),
      m_menu(new DEVICE::MonitorSpotWnd(this))
{
    setObjectName(QStringLiteral("DeviceExceptionAlarmConfigDlg"));
    for (BEXLabel* label : {m_eventLabel, m_outputLabel, m_thresholdLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_menu->hide();
    setMainTitle(Text("IDCS_DEVC_CHANGE_DEVICE_OTHER_ALARM_S"));
    setChildTitle(Text("IDCS_DEVC_CHANGE_DEVICE_OTHER_ALARM_ILLUSTRATE"));
    m_ok->setText(Text("IDCS_SAVE"));
    connect(m_event, static_cast<void (QComboBox::*)(int)>(&QComboBox::currentIndexChanged), this,
            &DeviceExceptionAlarmConfigDlg::slot_changeItem);
    connect(m_output, &QPushButton::clicked, this, &DeviceExceptionAlarmConfigDlg::slot_alarmOutputClicked);
    connect(m_menu, &DEVICE::MonitorSpotWnd::sig_sendAlarmOut, this, &DeviceExceptionAlarmConfigDlg::slot_getAlarmOut);
    PlaceRows();
    m_body->hide();
}

DeviceExceptionAlarmConfigDlg::~DeviceExceptionAlarmConfigDlg() = default;

void DeviceExceptionAlarmConfigDlg::PlaceRows()
{
    m_eventLabel->setGeometry(kLabelX, kTop, kLabelWidth, 28);
    m_event->setGeometry(kControlX, kTop, kControlWidth, 28);
    m_buzzer->setGeometry(kControlX, kTop + kRowHeight, kControlWidth, 28);
    m_outputLabel->setGeometry(kLabelX, kTop + 2 * kRowHeight, kLabelWidth, 28);
    m_output->setGeometry(kControlX, kTop + 2 * kRowHeight, kControlWidth, 28);
    m_thresholdLabel->setGeometry(kLabelX, kTop + 3 * kRowHeight, kLabelWidth, 28);
    m_threshold->setGeometry(kControlX, kTop + 3 * kRowHeight, kControlWidth, 28);
    // The e-mail box takes the threshold's row while that row is hidden.
    const int emailRow = m_threshold->isVisibleTo(m_body) ? 4 : 3;
    m_email->setGeometry(kControlX, kTop + emailRow * kRowHeight, kControlWidth, 28);
    DevicePage::PlaceButtons(m_cancel, m_ok, kControlX, kTop + 5 * kRowHeight + 10);
}

bool DeviceExceptionAlarmConfigDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    OpenAndGetConfig(nodeId, param, "IDCS_DEVC_CHANGE_DEVICE_OTHER_ALARM_S", SetRequestParamer());
    return true;
}

QString DeviceExceptionAlarmConfigDlg::SetRequestParamer() const
{
    QStringList elements;
    for (const auto& event : kEvents)
        elements << QString::fromLatin1(event.element);
    elements << QStringLiteral("disk_alarm_size");
    return DevicePage::RequestText(elements);
}

void DeviceExceptionAlarmConfigDlg::GetConfigInfo()
{
    // Nothing of the previous device is stored into this document while the selector refills.
    m_nCurEvent = -1;
    {
        const bool blocked = m_event->blockSignals(true);
        m_event->clear();
        m_event->blockSignals(blocked);
    }
    m_nDevType = m_xmlParse.GetDeviceType();
    m_nAlarmOutNum = m_xmlParse.GetAlarmOutNum();
    m_listAlarmOut.clear();
    // Rows and checks as on a new page until the first event shows its own.
    m_buzzer->setChecked(false);
    m_email->setChecked(false);
    for (QWidget* w : std::initializer_list<QWidget*>{m_buzzer, m_outputLabel, m_output, m_email})
        w->show();
    {
        const bool blocked = m_event->blockSignals(true);
        for (int code = 0; code < 5; ++code) {
            XML_DEVICE_INFO::_OTHER_ALARM_INFO_ info;
            if (m_xmlParse.GetAbnormalItemInfo(Element(code), info))
                m_event->addItem(Text(kEvents[code].text), code);
        }
        m_event->setCurrentIndex(-1);
        m_event->blockSignals(blocked);
    }
    m_threshold->clear();
    XML_DEVICE_INFO::IdValueList sizes;
    const QString sel = m_xmlParse.GetFreeSizeInfo(sizes);
    if (sel != CXmlParse::NODE_NOT_EXIST) {
        for (const XML_DEVICE_INFO::_ID_VALUE_& size : sizes)
            m_threshold->addItem(size.id == -1 ? Text("IDCS_DEVC_NULL") : size.text, size.id);
        const int current = m_threshold->findData(sel.toInt());
        if (current >= 0)
            m_threshold->setCurrentIndex(current);
    }
    m_thresholdLabel->hide();
    m_threshold->hide();
    if (m_event->count())
        m_event->setCurrentIndex(0);  // shows the first event; nothing was shown before
    PlaceRows();
    m_body->show();
}

void DeviceExceptionAlarmConfigDlg::slot_changeItem(int index)
{
    SetOtherAlarmRes(m_nCurEvent);
    m_nCurEvent = index < 0 ? -1 : m_event->itemData(index).toInt();
    InitOtherAlarmRes(m_nCurEvent);
}

void DeviceExceptionAlarmConfigDlg::SetOtherAlarmRes(int code)
{
    if (code < 0 || code > 4)
        return;
    XML_DEVICE_INFO::_OTHER_ALARM_INFO_ info;
    info.buzzer = m_buzzer->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    info.alarmout_mask = QString::number(GetAlarmOutInfo());
    info.email = m_email->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    m_xmlParse.SetAbnormalItemInfo(Element(code), info);
    if (code == 0)
        m_xmlParse.SetFreeSizeSel(m_threshold->count() ? m_threshold->currentData().toInt() : 0);
}

void DeviceExceptionAlarmConfigDlg::InitOtherAlarmRes(int code)
{
    if (code < 0 || code > 4)
        return;
    m_thresholdLabel->hide();
    m_threshold->hide();
    XML_DEVICE_INFO::_OTHER_ALARM_INFO_ info;
    m_xmlParse.GetAbnormalItemInfo(Element(code), info);
    if (code == 0) {
        const QString sel = m_xmlParse.GetFreeSizeSel();
        if (sel != CXmlParse::NODE_NOT_EXIST) {
            m_thresholdLabel->show();
            m_threshold->show();
            const int current = m_threshold->findData(sel.toInt());
            if (current >= 0)
                m_threshold->setCurrentIndex(current);
        }
    }
    const bool hasEmail = info.email != CXmlParse::NODE_NOT_EXIST;
    m_email->setVisible(hasEmail);
    m_email->setChecked(hasEmail && info.email == QLatin1String("on"));
    const bool hasBuzzer = info.buzzer != CXmlParse::NODE_NOT_EXIST;
    m_buzzer->setChecked(hasBuzzer && info.buzzer == QLatin1String("on"));
    m_buzzer->setVisible(hasBuzzer);
    const bool hasMask = info.alarmout_mask != CXmlParse::NODE_NOT_EXIST;
    m_outputLabel->setVisible(hasMask);
    m_output->setVisible(hasMask);
    m_listAlarmOut.clear();
    if (hasMask)
        SetAlarmOutInfo(DevicePage::MaskFromText(info.alarmout_mask));
    PlaceRows();
}

void DeviceExceptionAlarmConfigDlg::SetAlarmOutInfo(uint64_t mask)
{
    m_listAlarmOut = DevicePage::AlarmOutsFromMask(mask, m_nAlarmOutNum);
}

uint64_t DeviceExceptionAlarmConfigDlg::GetAlarmOutInfo() const
{
    return DevicePage::MaskFromAlarmOuts(m_listAlarmOut);
}

void DeviceExceptionAlarmConfigDlg::slot_alarmOutputClicked()
{
    m_menu->AddAlarmOut(m_listAlarmOut);
    m_menu->popup(m_output->mapToGlobal(QPoint(0, m_output->height())));
}

void DeviceExceptionAlarmConfigDlg::slot_getAlarmOut()
{
    m_listAlarmOut.clear();
    m_menu->GetAlarmOut(m_listAlarmOut);
}

void DeviceExceptionAlarmConfigDlg::slot_Enter()
{
    SetOtherAlarmRes(m_nCurEvent);
    SaveDocument();
}
