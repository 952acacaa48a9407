// Page base with a task panel on the left fifth of the width and a body picture on the rest.
#pragma once

#include <QString>

#include "corvane/views/FuncPageWorkLayerWidget.h"
#include "corvane/views/TaskPanel.h"

class StretchImage;

class TaskViewBase : public CFuncPageWorkLayerWidget
{
    Q_OBJECT
public:
    // taskSubPageID selects the page's subPage of the layout file.
    TaskViewBase(const QString& taskSubPageID, const QString& bodyImage, QWidget* parent = nullptr);

    CTaskPanel* taskPane() const { return m_taskPane; }
    StretchImage* bodyImage() const { return m_body; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CTaskPanel* m_taskPane;
    StretchImage* m_body;
};
