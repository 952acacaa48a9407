#include "corvane/users/ScheduleModifyTimeSectionDlg.h"

#include "corvane/users/ScheduleData.h"
#include "corvane/views/ScheduleWnd.h"
#include "corvane/users/UserRightTexts.h"
#include "platform/carrow/Carrow.h"

ScheduleModifyTimeSectionDlg::ScheduleModifyTimeSectionDlg(QWidget* parent) : ScheduleEditPage(parent)
{
    setObjectName(QStringLiteral("ScheduleModifyTimeSectionDlg"));
    setMainTitle(USER_RIGHT::Text("IDCS_SELECT_SCHEDULE_TIME_S"));
    setChildTitle(USER_RIGHT::Text("IDCS_SELECT_SCHEDULE_TIME_ILLUSTRATE"));
}

ScheduleModifyTimeSectionDlg::~ScheduleModifyTimeSectionDlg() = default;

bool ScheduleModifyTimeSectionDlg::SetExeParam(unsigned int scheduleID, _tagFunc_Page_Jump_Param param)
{
    ScheduleEditPage::SetExeParam(scheduleID, param);
    m_scheduleID = scheduleID;
    return true;
}

void ScheduleModifyTimeSectionDlg::resizeEvent(QResizeEvent* event)
{
    ScheduleEditPage::resizeEvent(event);
}

void ScheduleModifyTimeSectionDlg::showEvent(QShowEvent* event)
{
    QString name;
    SCHEDULE_DATA::Name(m_scheduleID, name);
    setMainTitle(Title("IDCS_SELECT_SCHEDULE_TIME_S", {name}));
    // An unknown schedule shows an empty week, not the sections of the one before.
    if (!SCHEDULE_DATA::LoadWeek(week(), m_scheduleID))
        week()->clear();
    ScheduleEditPage::showEvent(event);
}

void ScheduleModifyTimeSectionDlg::slot_Enter()
{
    std::vector<SCHE_TIME_SECTION> sections;
    if (!collectWeek(sections))
        return;
    CreateConfigPack();
    commitPack(CARROW_ModifyScheduleTimeSect(*configPack(), m_scheduleID, sections.data(), int(sections.size())),
               "IDCS_UPDATA_DATA");
}
