// Page base with a task pane on the left (20 % of the width) and a body image (80 %).
#pragma once

#include <QString>

#include "corvane/views/FuncPageWorkLayerWidget.h"

class StretchImage;

class TaskViewBase : public CFuncPageWorkLayerWidget
{
    Q_OBJECT
public:
    TaskViewBase(const QString& taskSubPageID, const QString& bodyImage, QWidget* parent = nullptr);

    QWidget* taskPane() const { return m_taskPane; }
    StretchImage* bodyImage() const { return m_body; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_taskPane;
    StretchImage* m_body;
};
