// Stub until the view framework lands: the plain layer widget only.
#include "corvane/views/FuncPageViewLayerWidget.h"

CFuncPageViewLayerWidget::CFuncPageViewLayerWidget(QWidget* parent) : QWidget(parent) {}
