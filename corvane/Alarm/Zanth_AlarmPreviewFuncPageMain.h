// Main page of an alarm-preview view: the bordered tile area.
#pragma once

#include "corvane/views/FuncPageViewLayerWidget.h"

// Declares the page that holds a view's tile area inside a border widget. Callers get the tile
// area through a getter and do not own the pointer.
class Zanth_AlarmVideoDisplayandFuncUI;
class Zanth_VideoBorderUI;

class Zanth_AlarmPreviewFuncPageMain : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    Zanth_AlarmPreviewFuncPageMain(QWidget* parent, unsigned int viewID);
    Zanth_AlarmVideoDisplayandFuncUI* GetVideoDisplayAndFuncUI() const { return m_videoUI; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    unsigned int m_viewID;
    Zanth_VideoBorderUI* m_border;
    Zanth_AlarmVideoDisplayandFuncUI* m_videoUI;
};
