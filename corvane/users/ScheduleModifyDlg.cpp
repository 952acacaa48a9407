#include "corvane/users/ScheduleModifyDlg.h"

#include <QFontMetrics>

#include "corvane/users/ScheduleData.h"
#include "corvane/users/UserRightTexts.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/LinkBoard.h"

using USER_RIGHT::Text;

namespace {
const char* const LINKS[][2] = {
    {"IDCS_CHANGE_SCHEDULE_NAME", "CMDID_CHANGE_SCHEDULE_NAME"},
    {"IDCS_CHANGE_SCHEDULE_TIME", "CMDID_CHANGE_SCHEDULE_TIMESECTION"},
    {"IDCS_VIEW_CHANGE_OTHER_SCHEDULE", "CMDID_CHANGE_AND_DELETE_SCHEDULE"},
};
const char* const ENTER_STYLE = "border: 0px; background: rgba(0,0,0,0); color: #C7E294; font: 13px; text-align: left;";
const char* const LEAVE_STYLE = "border: 0px; background: rgba(0,0,0,0); color: #839266; font: 13px; text-align: left;";
} // namespace

ScheduleModifyDlg::ScheduleModifyDlg(QWidget* parent)
    : TaskBlackViewBase(QStringLiteral("CMDID_CHANGE_SCHEDULE"), parent)
{
    setObjectName(QStringLiteral("ScheduleModifyDlg"));
    setMainTitle(Text("IDCS_CHANGE_SCHEDULE_INFO"));
    setChildTitle(Text("IDCS_CHANGE_SCHEDULE_INFO_ILLUSTRATE"));
    m_description->setIcon(QStringLiteral(":/skin/Schedule_Description.ico"));
    m_description->textLabel()->setTextFormat(Qt::PlainText);
    for (const auto& def : LINKS) {
        auto* link = new LinkButton(Text(def[0]), QString::fromLatin1(def[1]), m_content);
        link->setEnterStyle(QString::fromLatin1(ENTER_STYLE), false);
        link->setLeaveStyle(QString::fromLatin1(LEAVE_STYLE), true);
        connect(link, &LinkButton::sig_CMDIDSel, this, &ScheduleModifyDlg::slot_CMDIDSel);
        m_links.append(link);
    }
}

bool ScheduleModifyDlg::SetExeParam(unsigned int scheduleID, _tagFunc_Page_Jump_Param param)
{
    TaskBlackViewBase::SetExeParam(scheduleID, param);
    m_scheduleID = scheduleID;
    return true;
}

void ScheduleModifyDlg::showEvent(QShowEvent* event)
{
    QString name;
    const bool known = SCHEDULE_DATA::Name(m_scheduleID, name);
    m_description->setText(name);
    // The task panel's links act on this schedule; on none when it is gone.
    taskPane()->SetLinkNodes({"CMDID_CHANGE_SCHEDULE_NAME", "CMDID_CHANGE_SCHEDULE_TIMESECTION", "CMDID_DELETE_SCHEDULE"},
                             known ? m_scheduleID : 0);
    TaskBlackViewBase::showEvent(event);
}

void ScheduleModifyDlg::resizeEvent(QResizeEvent* event)
{
    TaskBlackViewBase::resizeEvent(event);
    int widest = 0;
    for (int i = 0; i < m_links.size(); ++i) {
        LinkButton* link = m_links[i];
        const int w = link->fontMetrics().horizontalAdvance(link->text()) + 10;
        link->setGeometry(50, i < 2 ? 30 * i : 120, w, 20);
        widest = qMax(widest, w);
    }
    m_content->setMinimumSize(800, 160);
    m_description->move(widest + 100, m_description->y());
}

void ScheduleModifyDlg::slot_CMDIDSel(const QString& cmdid)
{
    CShortcutIterator it(cmdid);
    if (!it.HasItem())
        return;
    _tagFunc_Page_Jump_Param param;
    CFunPageShortcutManager::Instance()->ExecuteShortcut(it.GetShortcutID(), m_scheduleID, param);
}
