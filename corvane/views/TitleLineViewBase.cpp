#include "corvane/views/TitleLineViewBase.h"

#include <QLabel>
#include <QResizeEvent>

TitleLineViewBase::TitleLineViewBase(QWidget* parent, bool scroll)
    : TitleViewBase(parent, scroll), m_line(new QLabel(this))
{
    m_line->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0.0 rgba(0,0,0,0), "
                                         "stop:0.2 #BBBBBB, stop:0.8 #BBBBBB, stop:1.0 rgba(0,0,0,0));"));
}

void TitleLineViewBase::resizeEvent(QResizeEvent* event)
{
    TitleViewBase::resizeEvent(event);
    m_line->setGeometry(0, 140, width(), 1);
}
