/*
 * Offers eleven playback speeds on a slider whose positions are indexes into m_speeds. A move made
 * with the mouse reaches slot_valueChanged, which looks up the speed and emits it; a position set
 * by code moves the handle silently. Labels and tick marks are painted by the frame above the
 * slider.
 */
#include "corvane/widgets/BEXVideoSpeedSlider.h"

#include <QApplication>
#include <QPainter>

BEXVideoSpeedSlider::HandleSlidet::HandleSlidet(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void BEXVideoSpeedSlider::HandleSlidet::mousePressEvent(QMouseEvent* event)
{
    // Set before the base call, which can itself move the handle and so trigger slot_valueChanged.
    m_pressed = true;
    QSlider::mousePressEvent(event);
}

void BEXVideoSpeedSlider::HandleSlidet::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    // Cleared last, so that a move triggered by the release still counts as the user's.
    m_pressed = false;
}

BEXVideoSpeedSlider::BEXVideoSpeedSlider(QWidget* parent) : QFrame(parent)
{
    setFixedSize(240, 40);
    setStyleSheet("QFrame { background: rgba(0,0,0,0); }");
    m_slider = new HandleSlidet(this);
    m_slider->setStyleSheet(
        "QSlider { background: rgba(0,0,0,0); }"
        "QSlider::groove { height: 11px; border-image: url(:/skin/slider_video_speed.png); }"
        "QSlider::handle { width: 7px; height: 11px; border-image: url(:/skin/sliderThumb.png) 0 7 0 14; }"
        "QSlider::handle:hover { border-image: url(:/skin/sliderThumb.png) 0 21 0 0; }"
        "QSlider::handle:pressed { border-image: url(:/skin/sliderThumb.png) 0 14 0 7; }"
        "QSlider::handle:disabled { border-image: url(:/skin/sliderThumb.png) 0 0 0 21; }");
    // The range must match the table: positions 0 to 10 for eleven entries.
    m_slider->setRange(0, 10);
    m_slider->setPageStep(1);
    m_slider->setSingleStep(1);
    m_slider->setGeometry(10, 23, 220, 11);
    connect(m_slider, &QSlider::actionTriggered, this, &BEXVideoSpeedSlider::slot_valueChanged);
    // A negative speed stands for a fraction, so -4 is a quarter; normal speed sits in the middle
    // at index 5.
    m_speeds = {{-32, "1/32"}, {-16, "1/16"}, {-8, "1/8"}, {-4, "1/4"}, {-2, "1/2"}, {1, "1"},
                {2, "2"},      {4, "4"},      {8, "8"},   {16, "16"},  {32, "32"}};
}

int BEXVideoSpeedSlider::GetPosBySpeed(int speed) const
{
    for (int i = 0; i < m_speeds.size(); ++i)
        if (m_speeds[i].speed == speed)
            return i;
    // An unknown speed gives position 0, the same as the slowest entry, 1/32.
    return 0;
}

int BEXVideoSpeedSlider::GetSpeedByPos(int pos) const
{
    // Returns 0 for a position outside the table; no entry has that speed.
    return pos >= 0 && pos < m_speeds.size() ? m_speeds[pos].speed : 0;
}

QString BEXVideoSpeedSlider::GetSpeedText(int speed) const
{
    for (const SpeedInfo& s : m_speeds)
        if (s.speed == speed)
            return s.label;
    return QString();
}

int BEXVideoSpeedSlider::GetCurPos() const
{
    return m_slider->sliderPosition();
}

void BEXVideoSpeedSlider::SetCurPos(int pos)
{
    m_slider->setSliderPosition(pos);
}

void BEXVideoSpeedSlider::slot_valueChanged()
{
    // setSliderPosition also triggers an action, so without this test SetCurPos would emit
    // sig_speed back to its caller. Key and wheel steps made without a mouse press are dropped
    // here too.
    if (!m_slider->isPressed())
        return;
    // While actionTriggered is being emitted only sliderPosition is up to date; value() still
    // holds the old number.
    const int pos = m_slider->sliderPosition();
    if (pos >= 0 && pos < m_speeds.size())
        emit sig_speed(m_speeds[pos].speed);
}

void BEXVideoSpeedSlider::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const bool enabled = isEnabled();
    painter.setPen(QPen(enabled ? QColor(223, 223, 223, 255) : QColor(120, 120, 120, 255), 2, Qt::SolidLine,
                        Qt::SquareCap, Qt::BevelJoin));
    for (int i = 0; i < m_speeds.size(); ++i) {
        QFont f = QApplication::font();
        f.setPixelSize(i <= 4 ? 9 : 11);
        painter.setFont(f);
        // The fractions are spaced 23 apart and the rest 22, so index 5 starts at 110 and index 10
        // at 220, ending exactly at the width of 240.
        const int a = i <= 4 ? 23 : 22;
        painter.drawText(QRect(a * i, 0, 20, 13), Qt::AlignCenter, m_speeds[i].label);
    }
    painter.setPen(QPen(enabled ? QColor(150, 150, 150, 200) : QColor(120, 120, 120, 200), 2, Qt::SolidLine,
                        Qt::SquareCap, Qt::BevelJoin));
    for (int i = 0; i < m_speeds.size(); ++i) {
        // Index 0 gives 13, index 5 gives 120, the middle of the widget, and index 10 gives 228.
        const int x = int(21.5 * i + 13);
        painter.drawLine(x, 15, x, 20);
    }
}
