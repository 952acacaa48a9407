/*
 * Lists the channel groups as tickable rows under one root, from which a scheme is made. Each show
 * event resets the name and rebuilds the list, so it follows the current groups and ticks from an
 * earlier visit are gone.
 */
#include "corvane/live/AddSchemeDlg.h"

#include <QIcon>

#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"

namespace {

const DwellItemCreateBase::Kind kScheme = {CCfgItem_DWellSolution::TYPE_SCHEME, "IDCS_SCHEME_NAME", "IDCS_ADD_SCHEME",
                                           "IDCS_ADD_SCHEME_ILLUSTRATE"};

} // namespace

AddSchemeDlg::AddSchemeDlg(QWidget* parent) : DwellItemCreateBase(kScheme, parent)
{
    setObjectName(QStringLiteral("AddSchemeDlg"));
}

unsigned int AddSchemeDlg::MemberID(const QTreeWidgetItem* row) const
{
    // Reads the role under which reloadData stores the group ID; the two must stay the same.
    return row->data(0, Qt::UserRole).toUInt();
}

void AddSchemeDlg::showEvent(QShowEvent* event)
{
    ResetName();
    reloadData();
    DwellItemCreateBase::showEvent(event);
}

void AddSchemeDlg::reloadData()
{
    // Dropped together with the tree, whose clear() deletes the rows these pointers name.
    m_memberRows.clear();
    m_tree->clear();
    const QIcon icon(QStringLiteral(":/skin/group.png"));
    // The root carries no ID and is not put in m_memberRows, so it does not count as a group.
    QTreeWidgetItem* root = new QTreeWidgetItem;
    root->setText(0, LANGUAGE_SRC_GetResourceString("IDCS_ALL_GROUP"));
    root->setIcon(0, icon);
    root->setCheckState(0, Qt::Unchecked);
    m_tree->addTopLevelItem(root);
    for (CCfgItem_DWellSolution::CDWellCHGroupIter it; it.HasNext();) {
        const CCfgItem_DWellSolution::CItemInfo group = it.GetNext();
        QTreeWidgetItem* row = new QTreeWidgetItem(root);
        row->setText(0, group.m_name);
        row->setIcon(0, icon);
        row->setData(0, Qt::UserRole, group.m_id);
        row->setCheckState(0, Qt::Unchecked);
        m_memberRows.push_back(row);
    }
    m_tree->resizeToContents();
}
