// Stub until the view framework lands: the gradient line at y = 140.
#include "corvane/views/TitleLineViewBase.h"

#include <QResizeEvent>

TitleLineViewBase::TitleLineViewBase(QWidget* parent, bool flag) : TitleViewBase(parent, flag), m_line(new QWidget(this))
{
    m_line->setStyleSheet("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0.0 rgba(0,0,0,0), "
                          "stop:0.2 #BBBBBB, stop:0.8 #BBBBBB, stop:1.0 rgba(0,0,0,0));");
}

void TitleLineViewBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_line->setGeometry(0, 140, width(), 1);
}
