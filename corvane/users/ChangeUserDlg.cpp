#include "corvane/users/ChangeUserDlg.h"

#include <QFontMetrics>

#include "corvane/users/UserRightTexts.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/LinkBoard.h"
#include "platform/ospry/Ospry.h"

using USER_RIGHT::Text;

namespace {

struct LinkDef {
    const char* key;
    const char* cmd;
};

// In creation order; the indexes below name them.
const LinkDef LINKS[ChangeUserDlg::LINK_COUNT] = {
    {"IDCS_CHANGE_ACCOUNT_NAME", "CMDID_CHANGE_USER_ACCOUNT_NAME"},
    {"IDCS_RESET_ACCOUNT_PSW", "CMDID_RESET_USER_ACCOUNT_PWD"},
    {"IDCS_CHANGE_ACCOUNT_PSW", "CMDID_CHANGE_USER_ACCOUNT_PWD"},
    {"IDCS_CHANGE_EMAIL", "CMDID_CHANGE_USER_ACCOUNT_EMAIL"},
    {"IDCS_CHANGE_PHONE", "CMDID_CHANGE_USER_ACCOUNT_PHONE"},
    {"IDCS_CHANGE_ACCOUNT_DESCRIPTION", "CMDID_CHANGE_USER_ACCOUNT_DESCRIPTION"},
    {"IDCS_CHANGE_ACCOUNT_PERMISSION", "CMDID_USER_RIGHT_SETUP"},
    {"IDCS_RESTORE_DEFAULT_PERMISSION", "CMDID_USER_RIGHT_DEFAULT"},
    {"IDCS_CLEAR_ACCOUNT_PERMISSION", "CMDID_USER_RIGHT_CLEAR"},
    {"IDCS_OPEN_OR_CLOSE_PERMISSION", "CMDID_CHANGE_USER_ENABLE_RIGHT"},
    {"IDCS_LOCK_ACCOUNT", "CMDID_CHANGE_USER_LOCK"},
    {"IDCS_MANAGE_OTHER_ACCOUNT", "CMDID_CHANGE_AND_DELETE_USER_ACCOUNT"},
};

enum { RESET_PWD = 1, RIGHT_SETUP = 6, RIGHT_DEFAULT = 7, RIGHT_CLEAR = 8, RIGHT_CTRL = 9, LOCK = 10, OTHERS = 11 };

const char* const LEAVE_STYLE = "border: 0px; background: rgba(0,0,0,0); color: #839266; font: 13px; text-align: left;";
const char* const ENTER_STYLE = "border: 0px; background: rgba(0,0,0,0); color: #C7E294; font: 13px; text-align: left;";

} // namespace

ChangeUserDlg::ChangeUserDlg(QWidget* parent) : TaskBlackViewBase(QStringLiteral("CMDID_CHANGE_USER_ACCOUNT"), parent)
{
    setObjectName(QStringLiteral("ChangeUserDlg"));
    setMainTitle(Text("IDCS_CHANGE_ACCOUNT_INFO"));
    setChildTitle(Text("IDCS_CHANGE_ACCOUNT_INFO_ILLUSTRATE"));
    m_description->setIcon(QStringLiteral(":/skin/user_des.ico"));
    for (const LinkDef& def : LINKS) {
        auto* link = new LinkButton(Text(def.key), QString::fromLatin1(def.cmd), m_content);
        link->setLeaveStyle(QString::fromLatin1(LEAVE_STYLE), true);
        link->setEnterStyle(QString::fromLatin1(ENTER_STYLE), false);
        connect(link, &LinkButton::sig_CMDIDSel, this, &ChangeUserDlg::slot_CMDIDSel);
        // The task panel's link to the same page acts as this one: on this account, while shown.
        taskPane()->BindLink(link->CMDID(), link);
        m_links.append(link);
    }
    for (int i = 0; i < OTHERS; ++i)
        m_shown.append(m_links[i]);
}

bool ChangeUserDlg::SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param)
{
    TaskBlackViewBase::SetExeParam(target, param);
    m_userID = target;
    return true;
}

void ChangeUserDlg::showEvent(QShowEvent* event)
{
    TaskBlackViewBase::showEvent(event);
    CUserIterator it(m_userID);
    CUserNode* user = it.GetNext();
    if (!user) {
        // An account gone meanwhile: neither the description nor the links of the one before.
        for (int i = 0; i < OTHERS; ++i)
            m_links[i]->hide();
        m_shown.clear();
        m_descriptionText.clear();
        m_description->setText(QString());
        layoutLinks();
        return;
    }
    QString text = USER_RIGHT::AccountName(user) + QLatin1Char('\n');
    if (user->HasPassword())
        text += Text("IDCS_PSW_PROTECT") + QLatin1Char('\n');
    m_shown.clear();
    for (int i : {0, 2, 3, 4, 5}) {
        m_links[i]->show();
        m_shown.append(m_links[i]);
    }
    m_links[RESET_PWD]->hide();
    if (user->IsSuperAdmin()) {
        for (int i : {RIGHT_SETUP, RIGHT_DEFAULT, RIGHT_CLEAR, LOCK, RIGHT_CTRL})
            m_links[i]->hide();
    } else {
        for (int i : {RIGHT_SETUP, RIGHT_DEFAULT, RIGHT_CLEAR, LOCK, RIGHT_CTRL}) {
            m_links[i]->show();
            m_shown.append(m_links[i]);
        }
        const bool control = user->IsEnableRightCtrl();
        m_links[RIGHT_CTRL]->setText(Text(control ? "IDCS_CLOSE_PERMISSION" : "IDCS_OPEN_PERMISSION"));
        text += Text(control ? "IDCS_OPEN_PERMISSION" : "IDCS_CLOSE_PERMISSION") + QLatin1Char('\n');
        const bool locked = user->IsLock();
        m_links[LOCK]->setText(Text(locked ? "IDCS_UNLOCK" : "IDCS_LOCK_ACCOUNT"));
        text += Text(locked ? "IDCS_LOCK" : "IDCS_UNLOCKED") + QLatin1Char('\n');
    }
    text.chop(1);
    m_descriptionText = text;
    m_description->textLabel()->setTextFormat(Qt::PlainText);
    m_description->setText(text);
    layoutLinks();
}

void ChangeUserDlg::resizeEvent(QResizeEvent* event)
{
    TaskBlackViewBase::resizeEvent(event);
    layoutLinks();
}

void ChangeUserDlg::layoutLinks()
{
    int widest = 0;
    int y = 0;
    for (LinkButton* link : m_shown) {
        const int w = link->fontMetrics().horizontalAdvance(link->text()) + 10;
        link->setGeometry(50, y, w, 20);
        widest = qMax(widest, w);
        y += 30;
    }
    const int lastTop = m_shown.isEmpty() ? 0 : y - 30;
    m_links[OTHERS]->setGeometry(50, lastTop + 90, 250, 20);
    m_content->setMinimumSize(800, 80 + 30 * m_shown.size());
    m_description->move(widest + 100, m_description->y());
}

void ChangeUserDlg::slot_CMDIDSel(const QString& cmdID)
{
    CShortcutIterator it(cmdID);
    if (!it.HasItem())
        return;
    FuncPageJump::IDList accounts{m_userID};
    _tagFunc_Page_Jump_Param param;
    FuncPageJump::SetIDList(param, &accounts);
    const bool listPage = cmdID == QLatin1String("CMDID_USER_RIGHT_CLEAR") ||
                          cmdID == QLatin1String("CMDID_USER_RIGHT_DEFAULT");
    CFunPageShortcutManager::Instance()->ExecuteShortcut(it.GetShortcutID(), listPage ? 0 : m_userID, param);
}
