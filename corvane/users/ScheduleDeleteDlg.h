/*
 * A confirmation page whose own state is just the ID of the schedule to delete.
 */
#pragma once

#include "corvane/users/UserFormPage.h"

// Deletes one schedule; the titles are the question.
class ScheduleDeleteDlg : public UserFormPage
{
    Q_OBJECT
public:
    explicit ScheduleDeleteDlg(QWidget* parent = nullptr);
    // Stores the ID that the title and the deletion use; returns true.
    bool SetExeParam(unsigned int scheduleID, _tagFunc_Page_Jump_Param param) override;
    unsigned int scheduleID() const { return m_scheduleID; }

public slots:
    void slot_Enter() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // 0 until SetExeParam runs.
    unsigned int m_scheduleID = 0;
};
