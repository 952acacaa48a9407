#include "corvane/channelconfig/DeviceMonitorSpotMotionDetectionDlg.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QMouseEvent>

#include <algorithm>
#include <cstring>

#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/LiveVideoOPCtrl.h"
#include "corvane/views/LinkBoard.h"
#include "corvane/widgets/BEXWidgets.h"

using XML_DEVICE_INFO::CXmlParse;

namespace {

const QRect kPreview(55, 40, 425, 300);
const int kLinksTop = 355;

} // namespace

DeviceMonitorSpotMotionDetectionDlg::DeviceMonitorSpotMotionDetectionDlg(QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent)
{
    setObjectName(QStringLiteral("DeviceMonitorSpotMotionDetectionDlg"));
    m_hint = new BEXLabel(Text("IDCS_DEVC_SELECT_REGION_BY_PRESS_CTRL"), m_body);
    m_hint->setAlignment(Qt::AlignCenter);
    m_sensitivityLabel = new BEXLabel(Text("IDCS_DEVC_SENSITIVITY"), m_body);
    m_lowLabel = new BEXLabel(Text("IDCS_DEVC_INSENSITIVE"), m_body);
    m_lowLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_slider = new BEXSlider(Qt::Horizontal, m_body);
    m_highLabel = new BEXLabel(Text("IDCS_DEVC_SENSITIVE"), m_body);
    m_group = new QButtonGroup(m_body);
    m_add = new BEXRadioButton(Text("IDCS_DEVC_ADD"), m_body);
    m_erase = new BEXRadioButton(Text("IDCS_DEVC_ERASE"), m_body);
    m_all = new BEXPushButton(Text("IDCS_DEVC_SELECT_ALL"), m_body);
    m_reverse = new BEXPushButton(Text("IDCS_DEVC_REVERSE_SELECT"), m_body);
    m_clear = new BEXPushButton(Text("IDCS_DEVC_CLEAR_ALL"), m_body);
    m_slider->setRange(1, 8);
    m_slider->setPageStep(1);
    m_add->setChecked(true);
    std::memset(&m_grid.record, 0, sizeof m_grid.record);
    connect(m_slider, &QSlider::valueChanged, this, &DeviceMonitorSpotMotionDetectionDlg::slot_setSensitivityValue);
    connect(m_all, &QPushButton::clicked, this, &DeviceMonitorSpotMotionDetectionDlg::slot_allSelect);
    connect(m_reverse, &QPushButton::clicked, this, &DeviceMonitorSpotMotionDetectionDlg::slot_reverseSelect);
    connect(m_clear, &QPushButton::clicked, this, &DeviceMonitorSpotMotionDetectionDlg::slot_clear);
    setMainTitle(Text("IDCS_DEVC_SET_MP_MOTION_DETECTION_S"));
    setChildTitle(Text("IDCS_DEVC_SET_MP_MOTION_DETECTION_ILLUSTRATE"));
    okButton()->setText(Text("IDCS_SAVE"));
    m_body->hide();
}

void DeviceMonitorSpotMotionDetectionDlg::ResetParamer()
{
    DeviceMonitorSpotConfigBaseDlg::ResetParamer();
    m_port = -1;
    m_dragging = false;
    m_add->setChecked(true);
    m_slider->setValue(0);
    std::memset(&m_grid.record, 0, sizeof m_grid.record);
    m_grid.editable = true;
    m_grid.items.clear();
}

bool DeviceMonitorSpotMotionDetectionDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    return OpenChannelPage(nodeId, param, "IDCS_DEVC_SET_MP_MOTION_DETECTION_S", "IDCS_DEVC_REQUESTING_DATA",
                           [this] { return SetRequestParamer(); });
}

QString DeviceMonitorSpotMotionDetectionDlg::SetRequestParamer() const
{
    CXmlParse request;
    AddEmpty(request, request.AddElement(BeginRequest(request), QStringLiteral("motion_alarm"), QString()),
             {"sensitivity", "area_info"});
    return EndRequest(request);
}

bool DeviceMonitorSpotMotionDetectionDlg::InitialParamer()
{
    XML_DEVICE_INFO::_MOTION_DETECTION_INFO_ info;
    m_document.GetMotionDetectionInfoByChNum(m_channelIndex, info);
    MotionArea::Load(info, m_grid);
    // Without a range the device's value is kept.
    const bool ranged = info.nSensitivityMin != 0 || info.nSensitivityMax != 0;
    const int low = ranged ? info.nSensitivityMin : info.nSensitivity;
    const int high = ranged ? info.nSensitivityMax : info.nSensitivity;
    m_slider->setRange(low, std::max(low, high));
    m_slider->setValue(info.nSensitivity);
    slot_setSensitivityValue(m_slider->value());
    EnableEditing(m_grid.editable);
    HiddenWaitWnd();
    m_body->show();
    return true;
}

void DeviceMonitorSpotMotionDetectionDlg::EnableEditing(bool on)
{
    m_all->setEnabled(on);
    m_reverse->setEnabled(on);
    m_clear->setEnabled(on);
}

void DeviceMonitorSpotMotionDetectionDlg::PreviewOpened()
{
    HandOver();
}

void DeviceMonitorSpotMotionDetectionDlg::HandOver()
{
    const int port = m_previewCtrl->PortOf(0);
    m_port = port > 0 ? port : -1;
    if (m_port > 0 && m_grid.editable)
        m_previewCtrl->GetPlayerManager()->SetMotionAreaInfo(m_port, m_grid.record);
}

void DeviceMonitorSpotMotionDetectionDlg::mousePressEvent(QMouseEvent* event)
{
    const QPoint inBox = m_previewLabel->mapFromGlobal(event->globalPos());
    if (m_grid.editable && event->button() == Qt::LeftButton && event->modifiers() == Qt::ControlModifier &&
        m_previewCtrl->GetDisplayWndManager()->GetIndexByPoint(inBox) >= 0) {
        m_pressPoint = event->globalPos();
        m_lastPoint = m_pressPoint;
        m_drag = QRect(m_pressPoint, m_pressPoint);
        m_dragging = true;
        event->accept();
        return;
    }
    DeviceMonitorSpotConfigBaseDlg::mousePressEvent(event);
}

void DeviceMonitorSpotMotionDetectionDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        DeviceMonitorSpotConfigBaseDlg::mouseMoveEvent(event);
        return;
    }
    m_lastPoint = event->globalPos();
    const QRect box(m_previewLabel->mapToGlobal(QPoint(0, 0)),
                    m_previewLabel->mapToGlobal(QPoint(m_previewLabel->width() - 1, m_previewLabel->height() - 1)));
    m_drag = QRect(m_pressPoint, m_lastPoint).normalized();
    if (m_drag.isEmpty())
        return;
    MotionArea::ApplyDrag(m_grid.record, box, m_drag, m_add->isChecked());
    HandOver();
}

void DeviceMonitorSpotMotionDetectionDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    DeviceMonitorSpotConfigBaseDlg::mouseReleaseEvent(event);
}

void DeviceMonitorSpotMotionDetectionDlg::ApplyAll(MotionArea::Operation operation)
{
    if (!m_grid.editable)
        return;
    MotionArea::ApplyAll(m_grid.record, operation);
    HandOver();
}

void DeviceMonitorSpotMotionDetectionDlg::slot_allSelect()
{
    ApplyAll(MotionArea::SET_ALL);
}

void DeviceMonitorSpotMotionDetectionDlg::slot_reverseSelect()
{
    ApplyAll(MotionArea::INVERT_ALL);
}

void DeviceMonitorSpotMotionDetectionDlg::slot_clear()
{
    ApplyAll(MotionArea::CLEAR_ALL);
}

void DeviceMonitorSpotMotionDetectionDlg::slot_setSensitivityValue(int value)
{
    m_slider->setToolTip(QString::number(value));
}

void DeviceMonitorSpotMotionDetectionDlg::slot_Enter()
{
    XML_DEVICE_INFO::_MOTION_DETECTION_INFO_ info;
    info.nWidth = int(m_grid.record.columns);
    info.nHeight = int(m_grid.record.rows);
    info.nSensitivity = m_slider->value();
    info.listArea = MotionArea::Items(m_grid);
    m_document.SetMotionDetectionInfoByChNum(m_channelIndex, info);
    SaveDocument();
}

void DeviceMonitorSpotMotionDetectionDlg::adjustPosition()
{
    m_previewLabel->setGeometry(kPreview);
    m_hint->setGeometry(kPreview.left(), 5, kPreview.width(), 30);
    int top = kLinksTop;
    for (LinkButton* button : m_paneLinks) {
        button->setGeometry(60, top, QFontMetrics(button->font()).horizontalAdvance(button->text()), 20);
        top += 25;
    }
    m_body->setMinimumSize(880, std::max(kLinksTop + 40, top));
}

void DeviceMonitorSpotMotionDetectionDlg::resizeEvent(QResizeEvent* event)
{
    DeviceMonitorSpotConfigBaseDlg::resizeEvent(event);
    const int x = 515;
    m_sensitivityLabel->setGeometry(x, 50, 200, 26);
    const int lowWidth = QFontMetrics(m_lowLabel->font()).horizontalAdvance(m_lowLabel->text()) + 6;
    m_lowLabel->setGeometry(x, 80, lowWidth, 26);
    m_slider->setGeometry(x + lowWidth + 6, 80, 200, 26);
    m_highLabel->setGeometry(x + lowWidth + 212, 80, 120, 26);
    m_add->setGeometry(x, 120, 200, 26);
    m_erase->setGeometry(x, 150, 200, 26);
    // 90 pixels, wider where a text needs it.
    int width = 90;
    for (QPushButton* b : {m_all, m_reverse, m_clear})
        width = std::max(width, QFontMetrics(b->font()).horizontalAdvance(b->text()) + 24);
    m_all->setGeometry(x, 190, width, 32);
    m_reverse->setGeometry(x, 230, width, 32);
    m_clear->setGeometry(x, 270, width, 32);
    cancelButton()->setGeometry(650, kLinksTop, 90, 32);
    okButton()->setGeometry(760, kLinksTop, 90, 32);
}
