#pragma once

#include <QList>

#include "corvane/views/TaskBlackViewBase.h"

class LinkButton;

// Change menu of one schedule: links to rename it, to change its sections and back to the list,
// and its name in the description box.
class ScheduleModifyDlg : public TaskBlackViewBase
{
    Q_OBJECT
public:
    explicit ScheduleModifyDlg(QWidget* parent = nullptr);
    bool SetExeParam(unsigned int scheduleID, _tagFunc_Page_Jump_Param param) override;
    unsigned int scheduleID() const { return m_scheduleID; }
    LinkButton* link(int index) const { return m_links.value(index); }

private slots:
    void slot_CMDIDSel(const QString& cmdid);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    unsigned int m_scheduleID = 0;
    QList<LinkButton*> m_links;
};
