/*
 * Takes a name and a drawn week, checks both and commits a new schedule. slot_Enter tests in order
 * for an empty name, a duplicate name and an empty week; a failed test shows a message and returns
 * before a pack is created.
 */
#include "corvane/users/ScheduleCreateDlg.h"

#include "corvane/users/ScheduleData.h"
#include "corvane/users/UserRightTexts.h"
#include "corvane/views/ScheduleWnd.h"
#include "corvane/widgets/BEXWidgets.h"
#include "platform/carrow/Carrow.h"

ScheduleCreateDlg::ScheduleCreateDlg(QWidget* parent) : ScheduleEditPage(parent)
{
    setObjectName(QStringLiteral("ScheduleCreateDlg"));
    m_label = new BEXLabel(USER_RIGHT::Text("IDCS_SCHEDULE_SCHEME_NAME"), body());
    m_label->setTextFormat(Qt::PlainText);
    m_label->setStyleSheet(QStringLiteral("font: 16px"));
    m_name = new BEXLineEdit(body());
    m_name->setMaxLength(60);
    setMainTitle(USER_RIGHT::Text("IDCS_CREATE_SCHEDULE"));
    setChildTitle(USER_RIGHT::Text("IDCS_CREATE_SCHEDULE_ILLUSTRATE"));
}

ScheduleCreateDlg::~ScheduleCreateDlg() = default;

void ScheduleCreateDlg::resizeEvent(QResizeEvent* event)
{
    ScheduleEditPage::resizeEvent(event);
    m_label->setGeometry(90, 25, 140, 30);
    m_name->setGeometry(230, 30, 190, 25);
}

// Each showing starts from an empty name and week, so nothing entered earlier comes back.
void ScheduleCreateDlg::showEvent(QShowEvent* event)
{
    m_name->clear();
    m_name->setFocus();
    week()->clear();
    ScheduleEditPage::showEvent(event);
}

void ScheduleCreateDlg::slot_Enter()
{
    if (m_name->text().trimmed().isEmpty()) {
        USER_RIGHT::ErrorBox("IDCS_PROMPT_NAME_EMPTY", this);
        return;
    }
    // The duplicate test uses the cut name, since that is what gets saved: names that differ only
    // beyond the cut count as equal.
    const QString name = SCHEDULE_DATA::CutName(m_name->text());
    if (SCHEDULE_DATA::NameTaken(name, 0)) {
        USER_RIGHT::ErrorBox("IDCS_PROMPT_NAME_EXIST", this);
        return;
    }
    std::vector<SCHE_TIME_SECTION> sections;
    if (!collectWeek(sections))
        return;
    CreateConfigPack();
    // Held in a variable because constData() points into it during the call.
    const QByteArray utf8 = name.toUtf8();
    const unsigned int id = CARROW_CreateSchedule(*configPack(), utf8.constData(), sections.data(), int(sections.size()));
    // An ID of 0 is passed on as failure.
    commitPack(id != 0, "IDCS_SAVING_DATA");
}
