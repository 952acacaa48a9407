/*
 * Rebuilds both trees whenever SetExeParam hands over an item ID, leaving the entries to the
 * subclass's FillMembers, and on enter turns the right-hand leaves into the new member list. The
 * two halves meet in ROLE_KEY: each entry in m_rightLeaves must hold its member ID there.
 */
#include "corvane/live/DwellItemMembersBase.h"

#include <QIcon>
#include <QTreeWidgetItem>

#include "corvane/config/LocalConfigManager.h"
#include "corvane/config/DWellPackBuilder.h"
#include "corvane/live/DwellPageSupport.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"

DwellItemMembersBase::DwellItemMembersBase(const Kind& kind, QWidget* parent)
    : TreeItemExchangeBaseDlg(parent), m_kind(kind)
{
    setMainTitle(LANGUAGE_SRC_GetResourceString(kind.mainTitle));
    setChildTitle(LANGUAGE_SRC_GetResourceString(kind.childTitle));
}

// The entry has no parent yet; the caller has to put it into a tree, which then owns it.
QTreeWidgetItem* DwellItemMembersBase::Entry(const QString& text, const QIcon& icon)
{
    QTreeWidgetItem* entry = new QTreeWidgetItem;
    entry->setText(0, text);
    entry->setIcon(0, icon);
    entry->setCheckState(0, Qt::Unchecked);
    return entry;
}

bool DwellItemMembersBase::SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param)
{
    TreeItemExchangeBaseDlg::SetExeParam(target, param);
    m_itemID = target;
    leftTree()->clear();
    rightTree()->clear();
    // Clearing the trees deleted the entries these lists point to, so the lists must be emptied
    // too, or slot_Enter would read dead pointers.
    m_leftLeaves.clear();
    m_rightLeaves.clear();
    m_leftGroups.clear();
    m_rightGroups.clear();
    CCfgItem_DWellSolution::CItemInfo item;
    if (DwellPage::Find(m_kind.type, target, item)) {
        setMainTitle(LANGUAGE_SRC_GetResourceString(m_kind.mainTitle).replace(QLatin1String("%1"), item.m_name));
        QTreeWidgetItem* right = Entry(item.m_name, QIcon(QLatin1String(m_kind.rightIcon)));
        right->setData(0, ROLE_KEY, item.m_id);
        rightTree()->addTopLevelItem(right);
        // The item's own entry is in the tree and in m_rightGroups before FillMembers runs, so the
        // subclass can hang members below it.
        m_rightGroups.append(right);
        FillMembers(item, right);
    }
    leftTree()->resizeToContents();
    rightTree()->resizeToContents();
    return true;
}

void DwellItemMembersBase::slot_Enter()
{
    std::vector<unsigned int> members;
    // Members are taken in the order of m_rightLeaves, not by check state.
    for (const QTreeWidgetItem* entry : m_rightLeaves)
        members.push_back(entry->data(0, ROLE_KEY).toUInt());
    CCfgItem_DWellSolution::CItemInfo item;
    if (DwellPage::Find(m_kind.type, m_itemID, item)) {
        if (!DwellPage::Commit(CDWellPackBuilder::ChangeMembers(item, members)))
            return;
    } else if (m_kind.type == CCfgItem_DWellSolution::TYPE_SCHEME) {
        // The scheme page hands over its pack even for a scheme gone; it changes nothing.
        CConfigPack empty;
        CLocalConfigManager::Instance()->Update(&empty);
        CLocalConfigManager::Instance()->SaveAllConfig();
    }
    RollbackGroup();
}
