// Main page of the local-log view.
#pragma once

#include "corvane/views/FuncPageViewLayerWidget.h"

class LocalLogViewTopWnd : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    explicit LocalLogViewTopWnd(QWidget* parent = nullptr);
};
