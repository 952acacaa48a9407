/*
 * Builds the page of one alarm-preview view by nesting the tile area in a border widget that
 * follows the page's size. The border is given its inner widget before either is shown.
 */
#include "corvane/Alarm/Zanth_AlarmPreviewFuncPageMain.h"

#include "corvane/Alarm/Zanth_AlarmVideoDisplayandFuncUI.h"
#include "corvane/display/Zanth_VideoBorderUI.h"

Zanth_AlarmPreviewFuncPageMain::Zanth_AlarmPreviewFuncPageMain(QWidget* parent, unsigned int viewID)
    : CFuncPageViewLayerWidget(parent), m_viewID(viewID)
{
    setObjectName(QStringLiteral("Zanth_AlarmPreviewFuncPageMain"));
    m_border = new Zanth_VideoBorderUI(this);
    m_videoUI = new Zanth_AlarmVideoDisplayandFuncUI(m_border, viewID);
    m_border->m_pInnerWidget = m_videoUI;
    m_border->show();
    m_videoUI->show();
}

void Zanth_AlarmPreviewFuncPageMain::resizeEvent(QResizeEvent* event)
{
    CFuncPageViewLayerWidget::resizeEvent(event);
    // Two pixels stay free at the bottom; qMax turns the -1 of a page one pixel high into 0.
    m_border->setGeometry(0, 0, width(), qMax(0, height() - 2));
}
