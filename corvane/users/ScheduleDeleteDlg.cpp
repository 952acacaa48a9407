/*
 * Asks whether to delete a schedule and, on Enter, puts the deletion in a config pack and commits
 * it. SetExeParam must store the ID before the page is shown, as showEvent looks up the name for
 * the title and slot_Enter deletes by the same ID.
 */
#include "corvane/users/ScheduleDeleteDlg.h"

#include "corvane/users/ScheduleData.h"
#include "corvane/users/UserRightTexts.h"
#include "platform/carrow/Carrow.h"

ScheduleDeleteDlg::ScheduleDeleteDlg(QWidget* parent) : UserFormPage(parent)
{
    setObjectName(QStringLiteral("ScheduleDeleteDlg"));
    setMainTitle(USER_RIGHT::Text("IDCS_SURE_DELETE_SCHEDULE_S"));
    setChildTitle(USER_RIGHT::Text("IDCS_SURE_DELETE_SCHEDULE_ILLUSTRATE"));
}

// Accepts any ID; whether the schedule exists first matters when showEvent reads its name.
bool ScheduleDeleteDlg::SetExeParam(unsigned int scheduleID, _tagFunc_Page_Jump_Param param)
{
    UserFormPage::SetExeParam(scheduleID, param);
    m_scheduleID = scheduleID;
    return true;
}

void ScheduleDeleteDlg::showEvent(QShowEvent* event)
{
    // A schedule gone meanwhile leaves no name of an earlier one.
    QString name;
    SCHEDULE_DATA::Name(m_scheduleID, name);
    setMainTitle(Title("IDCS_SURE_DELETE_SCHEDULE_S", {name}));
    UserFormPage::showEvent(event);
}

void ScheduleDeleteDlg::resizeEvent(QResizeEvent* event)
{
    UserFormPage::resizeEvent(event);
}

void ScheduleDeleteDlg::slot_Enter()
{
    // The pack must be created before configPack() is dereferenced.
    CreateConfigPack();
    commitPack(CARROW_DeleteSchedule(*configPack(), m_scheduleID), "IDCS_DELETING_DATA");
}
