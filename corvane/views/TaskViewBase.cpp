#include "corvane/views/TaskViewBase.h"

#include <QResizeEvent>

#include "corvane/widgets/StretchImage.h"

TaskViewBase::TaskViewBase(const QString& taskSubPageID, const QString& bodyImage, QWidget* parent)
    : CFuncPageWorkLayerWidget(parent)
{
    setMinimumWidth(200);
    m_taskPane = new CTaskPanel(taskSubPageID, this);
    m_body = new StretchImage(bodyImage, this);
}

void TaskViewBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // Both parts truncate, so at odd widths the last pixel column stays uncovered.
    const int x0 = int(0.2 * w);
    m_taskPane->setGeometry(0, 0, x0, h);
    m_body->setGeometry(x0, 0, int(0.8 * w), h);
}
