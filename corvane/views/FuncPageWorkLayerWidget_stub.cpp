// Stub until the view framework lands: the page virtuals exist and the save protocol does nothing.
#include "corvane/views/FuncPageWorkLayerWidget.h"

CFuncPageWorkLayerWidget::CFuncPageWorkLayerWidget(QWidget* parent) : CFuncPageViewLayerWidget(parent) {}

CFuncPageWorkLayerWidget::~CFuncPageWorkLayerWidget() = default;

void CFuncPageWorkLayerWidget::SetExeParam(unsigned int, const _tagFunc_Page_Jump_Param*) {}

void CFuncPageWorkLayerWidget::Update(void*, CSyncObservable<void*>*) {}

void CFuncPageWorkLayerWidget::SaveConfig() {}

void CFuncPageWorkLayerWidget::slot_OnSaveResult(unsigned long, long) {}
