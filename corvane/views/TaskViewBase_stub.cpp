// Stub until the view framework lands: the 20 %/80 % layout; the task pane is a plain widget.
#include "corvane/views/TaskViewBase.h"

#include <QResizeEvent>

#include "corvane/widgets/StretchImage.h"

TaskViewBase::TaskViewBase(const QString& taskSubPageID, const QString& bodyImage, QWidget* parent)
    : CFuncPageWorkLayerWidget(parent), m_taskPane(new QWidget(this)), m_body(new StretchImage(bodyImage, this))
{
    setMinimumWidth(200);
    m_taskPane->setObjectName(taskSubPageID);
}

void TaskViewBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int paneWidth = int(0.2 * w);
    m_taskPane->setGeometry(0, 0, paneWidth, h);
    m_body->setGeometry(paneWidth, 0, int(0.8 * w), h);
}
