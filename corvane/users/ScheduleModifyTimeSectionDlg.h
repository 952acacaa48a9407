#pragma once

#include "corvane/users/ScheduleEditPage.h"

// Replaces all time sections of one schedule.
class ScheduleModifyTimeSectionDlg : public ScheduleEditPage
{
    Q_OBJECT
public:
    explicit ScheduleModifyTimeSectionDlg(QWidget* parent = nullptr);
    ~ScheduleModifyTimeSectionDlg() override;
    bool SetExeParam(unsigned int scheduleID, _tagFunc_Page_Jump_Param param) override;
    unsigned int scheduleID() const { return m_scheduleID; }

public slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    unsigned int m_scheduleID = 0;
};
