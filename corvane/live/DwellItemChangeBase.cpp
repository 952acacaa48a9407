#include "corvane/live/DwellItemChangeBase.h"

#include "corvane/live/DwellPageSupport.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/LinkBoard.h"
#include "lexora/Lexora.h"

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

const char kEnterStyle[] = "border: 0px; background: rgba(0,0,0,0); color: #C7E294; font: 13px; text-align: left;";
const char kLeaveStyle[] = "border: 0px; background: rgba(0,0,0,0); color: #839266; font: 13px; text-align: left;";

} // namespace

DwellItemChangeBase::DwellItemChangeBase(const Kind& kind, QWidget* parent)
    : TaskBlackViewBase(QStringLiteral("CMDID_CHANGE_DEVICE"), parent), m_kind(kind)
{
    for (int i = 0; i < LINK_COUNT; ++i)
        m_links[i] = new LinkButton(T(kind.texts[i]), QString(), m_content);
    setMainTitle(T(kind.mainTitle));
    setChildTitle(T(kind.childTitle));
    initWidget();
    initStyleSheet();
}

void DwellItemChangeBase::initWidget()
{
    m_description->setIcon(QLatin1String(m_kind.icon));
    m_description->textLabel()->setTextFormat(Qt::PlainText);
    connect(m_links[LINK_NAME], &QPushButton::clicked, this, &DwellItemChangeBase::slot_goChangeNamePage);
    connect(m_links[LINK_DWELL_TIME], &QPushButton::clicked, this, &DwellItemChangeBase::slot_goChangeDwellTimePage);
    connect(m_links[LINK_MEMBERS], &QPushButton::clicked, this, &DwellItemChangeBase::goMembersPage);
    connect(m_links[LINK_OTHERS], &QPushButton::clicked, this, &DwellItemChangeBase::slot_goOtherPage);
}

void DwellItemChangeBase::initStyleSheet()
{
    for (LinkButton* link : m_links) {
        link->setEnterStyle(QLatin1String(kEnterStyle), false);
        link->setLeaveStyle(QLatin1String(kLeaveStyle), true);
    }
}

void DwellItemChangeBase::resizeEvent(QResizeEvent* event)
{
    TaskBlackViewBase::resizeEvent(event);
    m_links[LINK_NAME]->setGeometry(50, 20, 250, 20);
    m_links[LINK_DWELL_TIME]->setGeometry(50, 50, 250, 20);
    m_links[LINK_MEMBERS]->setGeometry(50, 80, 250, 20);
    m_links[LINK_OTHERS]->setGeometry(50, 160, 400, 20);
    m_content->setMinimumSize(800, 160);
}

void DwellItemChangeBase::showName()
{
    CCfgItem_DWellSolution::CItemInfo item;
    if (DwellPage::Find(m_kind.type, m_itemID, item))
        m_description->setText(item.m_name);
}

bool DwellItemChangeBase::SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param)
{
    TaskBlackViewBase::SetExeParam(target, param);
    m_itemID = target;
    showName();
    return true;
}

// A rename made on the name page shows when it returns here.
void DwellItemChangeBase::showEvent(QShowEvent* event)
{
    TaskBlackViewBase::showEvent(event);
    showName();
}

void DwellItemChangeBase::open(Link which, unsigned int id)
{
    CFunPageShortcutManager::Instance()->ExecuteShortcut(m_kind.targets[which], id, _tagFunc_Page_Jump_Param());
}

void DwellItemChangeBase::slot_goChangeNamePage()
{
    open(LINK_NAME, m_itemID);
}

void DwellItemChangeBase::slot_goChangeDwellTimePage()
{
    open(LINK_DWELL_TIME, m_itemID);
}

void DwellItemChangeBase::goMembersPage()
{
    open(LINK_MEMBERS, m_itemID);
}

void DwellItemChangeBase::slot_goOtherPage()
{
    open(LINK_OTHERS, 0);
}
