#include "corvane/views/FuncPageViewLayerWidget.h"

#include <QEvent>

CFuncPageViewLayerWidget::CFuncPageViewLayerWidget(QWidget* parent)
    : QWidget(parent)
{
}

bool CFuncPageViewLayerWidget::SetExeParam(unsigned int, _tagFunc_Page_Jump_Param)
{
    return true;
}

bool CFuncPageViewLayerWidget::event(QEvent* event)
{
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && event->spontaneous())
        return true;
    return QWidget::event(event);
}
