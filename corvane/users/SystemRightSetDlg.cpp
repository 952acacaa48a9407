#include "corvane/users/SystemRightSetDlg.h"

#include <QHeaderView>
#include <QTreeWidgetItemIterator>

#include "corvane/users/Rights.h"
#include "corvane/users/UserRightTexts.h"
#include "corvane/widgets/TreeWidgets.h"

using USER_RIGHT::Text;

namespace {


unsigned long long bitOf(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::UserRole).toULongLong();
}

} // namespace

SystemRightSetDlg::SystemRightSetDlg(QWidget* parent) : QWidget(parent), m_tree(new CheckBoxTreeWidget(this))
{
    m_tree->setColumnCount(1);
    m_tree->setHeaderLabels({Text("IDCS_SYSTEM_PERMISSION")});
    m_tree->header()->show();
    m_tree->header()->setSectionsMovable(false);
    m_tree->setStyleSheet(QStringLiteral(
        "CheckBoxTreeWidget{ color: rgb(255, 255, 255); background-color: rgb(45, 55, 66); border: 1px outset rgb(89,90,90); }"));
}

void SystemRightSetDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_tree->setGeometry(rect());
}

void SystemRightSetDlg::updateShow(CRights* rights, unsigned int accountId, bool isAdmin)
{
    m_rights = rights;
    m_accountId = accountId;
    m_tree->clear();
    auto* root = new QTreeWidgetItem(m_tree, {Text("IDCS_SYSTEM_PERMISSION")});
    root->setData(0, Qt::UserRole, 0ull);
    const int rows = isAdmin ? USER_RIGHT::SYSTEM_ROWS_OF_ADMIN : USER_RIGHT::SYSTEM_ROWS_OF_ALL;
    for (int i = 0; i < rows; ++i) {
        auto* child = new QTreeWidgetItem(root, {Text(USER_RIGHT::SYSTEM_RIGHT_ROWS[i].key)});
        child->setData(0, Qt::UserRole, USER_RIGHT::SYSTEM_RIGHT_ROWS[i].bit);
        child->setCheckState(0, Qt::Unchecked);
    }
    root->setCheckState(0, Qt::Unchecked);
    unsigned long long mask = 0;
    if (m_rights)
        m_rights->GetNodeDirectRight(accountId, mask);
    // Each change runs the tree's rule, which sums the children up in the root.
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* child = root->child(i);
        child->setCheckState(0, (mask & bitOf(child)) ? Qt::Checked : Qt::Unchecked);
    }
    root->setExpanded(true);
    m_tree->setCurrentItem(root);
}

void SystemRightSetDlg::saveCurrRight()
{
    if (!m_rights)
        return;
    unsigned long long mask = 0;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if (bitOf(*it) != 0 && (*it)->checkState(0) == Qt::Checked)
            mask |= bitOf(*it);
    }
    m_rights->SetNodeRight(m_accountId, mask);
}

EMapRightSetDlg::EMapRightSetDlg(QWidget* parent) : QWidget(parent), m_tree(new CheckBoxTreeWidget(this))
{
    m_tree->setColumnCount(1);
    m_tree->setHeaderLabels({Text("IDCS_EMAP_PERMISSION")});
    m_tree->headerItem()->setTextAlignment(0, Qt::AlignHCenter | Qt::AlignVCenter);
    m_tree->header()->show();
    m_tree->setStyleSheet(QStringLiteral(
        "CheckBoxTreeWidget{ color: rgb(255, 255, 255); background-color: rgb(45, 55, 66); border-color: rgb(89,90,90);  "
        "border-style: outset; border-width: 1px; }"));
}

void EMapRightSetDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_tree->setGeometry(rect());
}

void EMapRightSetDlg::updateShow(CRights* rights, unsigned int accountId, bool)
{
    m_rights = rights;
    m_accountId = accountId;
}

void EMapRightSetDlg::saveCurrRight()
{
    if (!m_rights)
        return;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        const unsigned int node = (*it)->data(0, Qt::UserRole).toUInt();
        if (node == 0)
            continue;
        if ((*it)->checkState(0) == Qt::Checked)
            m_rights->SetNodeRight(node, RIGHT_TYPE_DEF::EMAP_RIGHT_LIVE);
        else
            m_rights->RemoveNodeRight(node);
    }
}

QTreeWidgetItem* EMapRightSetDlg::GetTreeItemByItemData(unsigned int nodeId) const
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toUInt() == nodeId)
            return *it;
    }
    return nullptr;
}
