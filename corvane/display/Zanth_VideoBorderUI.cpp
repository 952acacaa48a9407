/*
 * Surrounds an inner widget with eight skinned edge and corner images. The constructor makes the
 * images as children of the border, and every resize event places them and the inner widget again
 * from the new size.
 */
#include "corvane/display/Zanth_VideoBorderUI.h"

#include <QResizeEvent>

#include "corvane/widgets/StretchImage.h"

Zanth_VideoBorderUI::Zanth_VideoBorderUI(QWidget* parent)
    : QWidget(parent)
    , m_left(new StretchImage(":/skin/DisplayFrame_Left.png", this))
    , m_right(new StretchImage(":/skin/DisplayFrame_Right.png", this))
    , m_top(new StretchImage(":/skin/DisplayFrame_Top.png", this))
    , m_bottom(new StretchImage(":/skin/DisplayFrame_Bottom.png", this))
    , m_leftTop(new StretchImage(":/skin/DisplayFrame_LeftTop.png", this))
    , m_rightTop(new StretchImage(":/skin/DisplayFrame_RightTop.png", this))
    , m_leftBottom(new StretchImage(":/skin/DisplayFrame_LeftBottom.png", this))
    , m_rightBottom(new StretchImage(":/skin/DisplayFrame_RightBottom.png", this))
{
}

void Zanth_VideoBorderUI::resizeEvent(QResizeEvent* event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    // Edge thickness in pixels. At 200 x 100 the left edge is 8 x 84 at (0, 8), the right edge
    // starts at x = 192, and the inner widget gets 184 x 84 at (8, 8).
    const int e = 8;
    m_left->setGeometry(0, e, e, h - 2 * e);
    m_right->setGeometry(w - e, e, e, h - 2 * e);
    m_top->setGeometry(e, 0, w - 2 * e, e);
    m_bottom->setGeometry(e, h - e, w - 2 * e, e);
    m_leftTop->setGeometry(0, 0, e, e);
    m_rightTop->setGeometry(w - e, 0, e, e);
    m_leftBottom->setGeometry(0, h - e, e, e);
    m_rightBottom->setGeometry(w - e, h - e, e, e);
    // Null until the user of the border sets it. A widget set later gets its place at the next
    // resize event.
    if (m_pInnerWidget)
        m_pInnerWidget->setGeometry(e, e, w - 2 * e, h - 2 * e);
    QWidget::resizeEvent(event);
}
