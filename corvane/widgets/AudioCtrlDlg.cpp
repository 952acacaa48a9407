/*
 * Turns mouse positions on a vertical bar into a system volume and pairs the bar with a sound
 * switch. A click on the button flips the state, which CAudioCtrlDlg::UpdateStatu hands on to the
 * slider and the button's skin before the signal goes out. The switch itself sets no volume: it
 * only decides whether the bar reacts to the mouse and is drawn lit.
 */
#include "corvane/widgets/AudioCtrlDlg.h"

#include <QMouseEvent>
#include <QPainter>

#include "corvane/widgets/BEXWidgets.h"
#include "platform/zorvan/zorvan.h"

// ---- VolumeSlider

VolumeSlider::VolumeSlider(QWidget* parent)
    : QWidget(parent), m_on(":/skin/audio_slider_on.png"), m_off(":/skin/audio_slider_off.png"),
      m_onScaled(m_on), m_offScaled(m_off)
{
}

VolumeSlider::~VolumeSlider() = default;

// The top of the bar is the loudest point. For a height of 64, y = 16 gives 100 * (64 - 16) / 64 =
// 75; a y outside the bar is clamped to its ends, so a drag past them gives 100 or 0.
void VolumeSlider::UpdateVolume(int y)
{
    const int h = height();
    m_level = qBound(0, y, h);
    update();
    // Without a height there is nothing to divide by, so the volume stays as it was.
    if (h <= 0)
        return;
    m_volume = int(double(m_max - m_min) * (h - m_level) / h + m_min);
    ZORVAN_SetVolume(static_cast<unsigned short>(m_volume));
}

void VolumeSlider::UpdateStatu(bool on)
{
    setSoundOn(on);
}

void VolumeSlider::setSoundOn(bool on)
{
    m_enabled = on;
    update();
}

void VolumeSlider::mousePressEvent(QMouseEvent* event)
{
    if (m_enabled)
        UpdateVolume(event->pos().y());
}

void VolumeSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (m_enabled && (event->buttons() & Qt::LeftButton))
        UpdateVolume(event->pos().y());
}

void VolumeSlider::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    unsigned short stored = static_cast<unsigned short>(m_volume);
    ZORVAN_GetVolume(stored);  // as specified, the popup keeps showing its own last value
    const int h = height();
    // The inverse of UpdateVolume: a volume of 70 on a height of 64 gives 64 - 44.8, cut to level
    // 19.
    m_level = int(h - double(h) * (m_volume - m_min) / (m_max - m_min));
}

void VolumeSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The unlit image is drawn whole, then the lit one covers it from m_level down to the bottom.
    painter.drawImage(0, 0, m_offScaled);
    if (m_enabled && m_level < m_onScaled.height())
        painter.drawImage(QPoint(0, m_level), m_onScaled, QRect(0, m_level, m_onScaled.width(), m_onScaled.height() - m_level));
}

void VolumeSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Scaling to an empty size would give null images, so the last scaled pair is kept.
    if (size().isEmpty())
        return;
    m_onScaled = m_on.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_offScaled = m_off.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// ---- CAudioCtrlDlg

namespace {

QString soundSheet(bool on)
{
    // The four numbers cut the image from the top, right, bottom and left; each state leaves a
    // different column of the same strip.
    return QString("QPushButton {background: rgba(0,0,0,0); border-image: url(%1) 0 24 0 48;}"
                   "QPushButton:hover {border-image: url(%1) 0 72 0 0;}"
                   "QPushButton:pressed {border-image: url(%1) 0 48 0 24;}"
                   "QPushButton:disabled {border-image: url(%1) 0 0 0 72;}")
        .arg(on ? ":/skin/Btn_Audio_Opend.png" : ":/skin/Btn_Audio_Closed.png");
}

} // namespace

CAudioCtrlDlg::CAudioCtrlDlg(QWidget* parent) : QMenu(parent), m_slider(new VolumeSlider(this)), m_button(new BEXButton(this))
{
    setStyleSheet("CAudioCtrlDlg { background: rgba(0,0,0,255); border: 1px solid grey; }");
    connect(m_button, &QPushButton::clicked, this, &CAudioCtrlDlg::slot_ClickAudio);
    UpdateStatu(true);
    setFixedSize(40, 125);
}

CAudioCtrlDlg::~CAudioCtrlDlg() = default;

// Sets the state without emitting sig_statuChange, so a caller can bring the popup in line without
// being notified in return.
void CAudioCtrlDlg::UpdateStatu(bool on)
{
    m_soundOn = on;
    m_button->setStyleSheet(soundSheet(on));
    m_slider->setSoundOn(on);
}

void CAudioCtrlDlg::setBoundingRect(const QRect& screenRect)
{
    m_bounding = screenRect;
}

void CAudioCtrlDlg::slot_ClickAudio()
{
    UpdateStatu(!m_soundOn);
    emit sig_statuChange(m_soundOn);
}

void CAudioCtrlDlg::mouseMoveEvent(QMouseEvent* event)
{
    QMenu::mouseMoveEvent(event);
    // The test is in global coordinates. An unset rectangle contains no point, so setBoundingRect
    // has to come before the popup is used, or the first move hides it.
    if (!m_bounding.contains(event->globalPos()))
        hide();
}

void CAudioCtrlDlg::resizeEvent(QResizeEvent* event)
{
    QMenu::resizeEvent(event);
    m_slider->setGeometry(10, 15, 20, 64);
    m_button->setGeometry(8, 90, 24, 24);
}
