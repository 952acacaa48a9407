// List page: the task panel on the left fifth, a title area and a body on the rest.
#pragma once

#include "corvane/views/TaskViewBase.h"

class AdaptImage;
class QLabel;

class ModifyBodyViewBase : public TaskViewBase
{
    Q_OBJECT
public:
    ModifyBodyViewBase(const QString& taskSubPageID, QWidget* parent = nullptr);

    void setMainTitle(const QString& text);
    void setChildTitle(const QString& text);

    QLabel* mainTitle() const { return m_mainTitle; }
    AdaptImage* tipIcon() const { return m_tipIcon; }
    QLabel* childTitle() const { return m_childTitle; }
    QWidget* body() const { return m_body; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_mainTitle;
    AdaptImage* m_tipIcon;
    QLabel* m_childTitle;
    QWidget* m_body;
};
