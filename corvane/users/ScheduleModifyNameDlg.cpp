#include "corvane/users/ScheduleModifyNameDlg.h"

#include "corvane/users/ScheduleData.h"
#include "corvane/users/UserRightTexts.h"
#include "corvane/widgets/BEXWidgets.h"
#include "platform/carrow/Carrow.h"

ScheduleModifyNameDlg::ScheduleModifyNameDlg(QWidget* parent) : UserFormPage(parent), m_edit(new BEXLineEdit(this))
{
    setObjectName(QStringLiteral("ScheduleModifyNameDlg"));
    setMainTitle(USER_RIGHT::Text("IDCS_CHANGE_SCHEDULE_NAME_S"));
    setChildTitle(USER_RIGHT::Text("IDCS_CHANGE_SCHEDULE_NAME_ILLUSTRATE"));
    m_edit->setMaxLength(60);
    addRow("IDCS_NEW_NAME", m_edit, USER_RIGHT::Text("IDCS_NAME_INFO"));
}

bool ScheduleModifyNameDlg::SetExeParam(unsigned int scheduleID, _tagFunc_Page_Jump_Param param)
{
    UserFormPage::SetExeParam(scheduleID, param);
    m_scheduleID = scheduleID;
    return true;
}

void ScheduleModifyNameDlg::showEvent(QShowEvent* event)
{
    QString name;
    SCHEDULE_DATA::Name(m_scheduleID, name);
    setMainTitle(Title("IDCS_CHANGE_SCHEDULE_NAME_S", {name}));
    m_edit->setText(name);
    m_edit->selectAll();
    m_edit->setFocus();
    UserFormPage::showEvent(event);
}

void ScheduleModifyNameDlg::resizeEvent(QResizeEvent* event)
{
    UserFormPage::resizeEvent(event);
}

void ScheduleModifyNameDlg::slot_Enter()
{
    if (m_edit->text().trimmed().isEmpty()) {
        USER_RIGHT::ErrorBox("IDCS_PROMPT_INPUT_SCHEDULE_NAME", this);
        return;
    }
    const QString name = SCHEDULE_DATA::CutName(m_edit->text());
    if (SCHEDULE_DATA::NameTaken(name, m_scheduleID)) {
        USER_RIGHT::ErrorBox("IDCS_PROMPT_NAME_EXIST", this);
        return;
    }
    CreateConfigPack();
    const QByteArray utf8 = name.toUtf8();
    commitPack(CARROW_ModifyScheduleName(*configPack(), m_scheduleID, utf8.constData()), "IDCS_UPDATA_DATA");
}
