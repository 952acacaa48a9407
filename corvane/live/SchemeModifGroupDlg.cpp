#include "corvane/live/SchemeModifGroupDlg.h"

#include <QIcon>
#include <QTreeWidgetItem>

#include <algorithm>

#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"

namespace {

const DwellItemMembersBase::Kind kScheme = {CCfgItem_DWellSolution::TYPE_SCHEME, "IDCS_CHANGE_SCHEME_GROUP_S",
                                            "IDCS_CHANGE_SCHEME_GROUP_ILLUSTRATE", ":/skin/scheme.png"};

} // namespace

SchemeModifGroupDlg::SchemeModifGroupDlg(QWidget* parent) : DwellItemMembersBase(kScheme, parent)
{
    setObjectName(QStringLiteral("SchemeModifGroupDlg"));
}

void SchemeModifGroupDlg::FillMembers(const CCfgItem_DWellSolution::CItemInfo& item, QTreeWidgetItem* right)
{
    const QIcon icon(QStringLiteral(":/skin/group.png"));
    QTreeWidgetItem* root = Entry(LANGUAGE_SRC_GetResourceString("IDCS_ALL_GROUP"), icon);
    root->setData(0, ROLE_KEY, 0);
    leftTree()->addTopLevelItem(root);
    m_leftGroups.append(root);
    for (CCfgItem_DWellSolution::CDWellCHGroupIter it; it.HasNext();) {
        const CCfgItem_DWellSolution::CItemInfo group = it.GetNext();
        QTreeWidgetItem* entry = Entry(group.m_name, icon);
        entry->setData(0, ROLE_KEY, group.m_id);
        entry->setData(0, ROLE_GROUP_KEY, root->data(0, ROLE_KEY));
        if (std::find(item.m_members.begin(), item.m_members.end(), group.m_id) != item.m_members.end()) {
            right->addChild(entry);
            m_rightLeaves.append(entry);
        } else {
            root->addChild(entry);
            m_leftLeaves.append(entry);
        }
    }
}
