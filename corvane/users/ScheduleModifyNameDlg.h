#pragma once

#include "corvane/users/UserFormPage.h"

class BEXLineEdit;

// Renames one schedule.
class ScheduleModifyNameDlg : public UserFormPage
{
    Q_OBJECT
public:
    explicit ScheduleModifyNameDlg(QWidget* parent = nullptr);
    bool SetExeParam(unsigned int scheduleID, _tagFunc_Page_Jump_Param param) override;
    unsigned int scheduleID() const { return m_scheduleID; }
    BEXLineEdit* edit() const { return m_edit; }

public slots:
    void slot_Enter() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    BEXLineEdit* m_edit;
    unsigned int m_scheduleID = 0;
};
