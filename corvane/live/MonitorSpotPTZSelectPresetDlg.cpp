#include "corvane/live/MonitorSpotPTZSelectPresetDlg.h"

#include <algorithm>

#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// The first entry carrying the value; the selection stays when there is none.
void SelectByData(QComboBox* list, int value)
{
    const int at = list->findData(value);
    if (at >= 0)
        list->setCurrentIndex(at);
}

int SelectedData(QComboBox* list)
{
    return list->currentIndex() >= 0 ? list->currentData().toInt() : 0;
}

} // namespace

MonitorSpotPTZSelectPresetDlg::MonitorSpotPTZSelectPresetDlg(QWidget* parent) : CustomDialog(parent)
{
    resize(420, 280);
    setTitle(T("IDCS_DEVC_SELECT_PRESET_POINT"));
    const Qt::Alignment captionAlign = Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter;
    m_presetCaption = new BEXLabel(T("IDCS_DEVC_PRESET_POINT"), this);
    m_presets = new BEXComboBox(this);
    m_dwellCaption = new BEXLabel(T("IDCS_DEVC_TIME"), this);
    m_dwellTimes = new BEXComboBox(this);
    m_speedCaption = new BEXLabel(T("IDCS_DEVC_SPEED"), this);
    m_speeds = new BEXComboBox(this);
    m_ok = new BEXPushButton(T("IDCS_OK"), this);
    m_cancel = new BEXPushButton(T("IDCS_CANCEL"), this);
    for (BEXLabel* caption : {m_presetCaption, m_dwellCaption, m_speedCaption})
        caption->setAlignment(captionAlign);
    connect(m_ok, &QPushButton::clicked, this, &MonitorSpotPTZSelectPresetDlg::slot_Enter);
    connect(m_cancel, &QPushButton::clicked, this, &MonitorSpotPTZSelectPresetDlg::slot_cancel);
    m_ok->setDefault(true);
}

MonitorSpotPTZSelectPresetDlg::~MonitorSpotPTZSelectPresetDlg() = default;

void MonitorSpotPTZSelectPresetDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    m_presetCaption->setGeometry(0, 75, 120, 30);
    m_presets->setGeometry(135, 75, 150, 26);
    m_dwellCaption->setGeometry(0, 120, 120, 30);
    m_dwellTimes->setGeometry(135, 120, 150, 26);
    m_speedCaption->setGeometry(0, 165, 120, 30);
    m_speeds->setGeometry(135, 165, 150, 26);
    m_ok->setGeometry(270, 220, 90, 32);
    m_cancel->setGeometry(160, 220, 90, 32);
}

void MonitorSpotPTZSelectPresetDlg::SetPresetInfo(const std::list<XML_DEVICE_INFO::_PRESET_ITEM_>& presets)
{
    m_presets->clear();
    for (const XML_DEVICE_INFO::_PRESET_ITEM_& p : presets)
        m_presets->addItem(p.strName, p.nIndex);
}

void MonitorSpotPTZSelectPresetDlg::SetDwellTimeSpeedInfo(const std::list<XML_DEVICE_INFO::_ID_VALUE_>& dwellTimes,
                                                          int minSpeed, int maxSpeed)
{
    m_dwellTimes->clear();
    const QString form = T("IDCS_DEVC_SECOND_INFO");
    for (const XML_DEVICE_INFO::_ID_VALUE_& d : dwellTimes) {
        QString text = form;
        m_dwellTimes->addItem(text.replace(QLatin1String("%1"), d.text), d.id);
    }
    m_speeds->clear();
    // Counted in 64 bits: a range up to INT_MAX ends, and a device's huge range
    // stays bounded.
    const long long last = std::min<long long>(maxSpeed, (long long)minSpeed + MAX_SPEED_ENTRIES - 1);
    for (long long v = minSpeed; v <= last; ++v)
        m_speeds->addItem(QString::number(v), int(v));
}

void MonitorSpotPTZSelectPresetDlg::SetCurPresetInfo(_CRUISE_PRESET_POINT_& point)
{
    m_point = point;
    SelectByData(m_presets, point.preset);
    SelectByData(m_dwellTimes, point.dwellTime);
    SelectByData(m_speeds, point.speed);
}

void MonitorSpotPTZSelectPresetDlg::GetPresetInfo(_CRUISE_PRESET_POINT_& point)
{
    if (&point != &m_point)
        point = m_point;
}

void MonitorSpotPTZSelectPresetDlg::slot_Enter()
{
    if (m_presets->currentIndex() < 0) {
        m_presets->setFocus();
        return;
    }
    m_point.preset = m_presets->currentData().toInt();
    m_point.name = m_presets->currentText();
    m_point.dwellTime = SelectedData(m_dwellTimes);
    m_point.speed = SelectedData(m_speeds);
    accept();
}

void MonitorSpotPTZSelectPresetDlg::slot_cancel()
{
    reject();
}
