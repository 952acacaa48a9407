#include "corvane/views/FuncPageViewLayerWidget.h"

CFuncPageViewLayerWidget::CFuncPageViewLayerWidget(QWidget* parent)
    : QWidget(parent)
{
}

bool CFuncPageViewLayerWidget::SetExeParam(unsigned int, _tagFunc_Page_Jump_Param)
{
    return true;
}
