/*
 * Accepts any target and jump record without using them, and consumes minimize and restore events
 * before QWidget can dispatch them.
 */
#include "corvane/views/FuncPageViewLayerWidget.h"

#include "corvane/widgets/WindowEvents.h"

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
    if (IsMinimizeOrRestore(event))
        return true;
    return QWidget::event(event);
}
