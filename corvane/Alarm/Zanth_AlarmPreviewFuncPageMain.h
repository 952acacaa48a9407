// Main page of an alarm-preview view.
#pragma once

#include "corvane/views/FuncPageViewLayerWidget.h"

class Zanth_AlarmVideoDisplayandFuncUI;

class Zanth_AlarmPreviewFuncPageMain : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    Zanth_AlarmPreviewFuncPageMain(QWidget* parent, unsigned int viewID);
    // The display-and-function UI of the page's video border; null while there is none.
    Zanth_AlarmVideoDisplayandFuncUI* GetVideoDisplayAndFuncUI() const;
};
