#include "corvane/views/TreeItemExchangeBaseDlg.h"

#include <QResizeEvent>

#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"

namespace {

bool anyChecked(const QList<QTreeWidgetItem*>& leaves)
{
    for (QTreeWidgetItem* leaf : leaves)
        if (leaf->checkState(0) == Qt::Checked)
            return true;
    return false;
}

// Moves every checked leaf with a parent from one list to the other, under the parent chosen
// for it (or top level when there is none), unchecked.
template <class ParentOf>
void moveChecked(QList<QTreeWidgetItem*>& from, QList<QTreeWidgetItem*>& to, QTreeWidget* target, ParentOf parentOf)
{
    const QList<QTreeWidgetItem*> snapshot = from;
    for (QTreeWidgetItem* leaf : snapshot) {
        if (leaf->checkState(0) != Qt::Checked || !leaf->parent())
            continue;
        from.removeOne(leaf);
        leaf->parent()->removeChild(leaf);
        to.append(leaf);
        if (QTreeWidgetItem* parent = parentOf(leaf))
            parent->addChild(leaf);
        else
            target->addTopLevelItem(leaf);
        leaf->setCheckState(0, Qt::Unchecked);
    }
}

} // namespace

TreeItemExchangeBaseDlg::TreeItemExchangeBaseDlg(QWidget* parent)
    : TitleLineViewBase(parent, false),
      m_leftTree(nullptr), m_rightTree(nullptr),
      m_toLeft(new BEXPushButton("<<", this)), m_toRight(new BEXPushButton(">>", this))
{
    m_leftTree = new CheckBoxTreeWidget(this);
    m_rightTree = new CheckBoxTreeWidget(this);
    m_toLeft->setEnabled(false);
    m_toRight->setEnabled(false);
    m_ok->setParent(this);
    m_cancel->setParent(this);
    connect(m_toLeft, &QPushButton::clicked, this, &TreeItemExchangeBaseDlg::slot_MoveToLeft);
    connect(m_toRight, &QPushButton::clicked, this, &TreeItemExchangeBaseDlg::slot_MoveToRight);
    // Every tick reaches the buttons: a click on a box, Space, a group's box ticking its leaves.
    connect(m_leftTree, &QTreeWidget::itemClicked, this, &TreeItemExchangeBaseDlg::slot_lItemClicked);
    connect(m_rightTree, &QTreeWidget::itemClicked, this, &TreeItemExchangeBaseDlg::slot_rItemClicked);
    connect(m_leftTree, &QTreeWidget::itemChanged, this, &TreeItemExchangeBaseDlg::slot_lItemClicked);
    connect(m_rightTree, &QTreeWidget::itemChanged, this, &TreeItemExchangeBaseDlg::slot_rItemClicked);
}

void TreeItemExchangeBaseDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    const int h = height();
    const int m = (h - 215) / 2;
    m_leftTree->setGeometry(105, 159, 350, h - 215);
    m_rightTree->setGeometry(505, 159, 350, h - 215);
    m_toLeft->setGeometry(463, m + 130, 34, 24);
    m_toRight->setGeometry(463, m + 188, 34, 24);
    m_ok->setGeometry(775, h - 45, 90, 32);
    m_cancel->setGeometry(660, h - 45, 90, 32);
}

void TreeItemExchangeBaseDlg::slot_lItemClicked(QTreeWidgetItem*, int)
{
    m_toRight->setEnabled(anyChecked(m_leftLeaves));
}

void TreeItemExchangeBaseDlg::slot_rItemClicked(QTreeWidgetItem*, int)
{
    m_toLeft->setEnabled(anyChecked(m_rightLeaves));
}

QTreeWidgetItem* TreeItemExchangeBaseDlg::searchItemLeftParent(QTreeWidgetItem* leaf) const
{
    const QVariant group = leaf->data(0, ROLE_GROUP_KEY);
    for (QTreeWidgetItem* g : m_leftGroups)
        if (g->data(0, ROLE_KEY) == group)
            return g;
    return nullptr;
}

QTreeWidgetItem* TreeItemExchangeBaseDlg::searchItemRightParent(QTreeWidgetItem*) const
{
    return m_rightTree->topLevelItem(0);
}

void TreeItemExchangeBaseDlg::slot_MoveToRight()
{
    moveChecked(m_leftLeaves, m_rightLeaves, m_rightTree,
                [this](QTreeWidgetItem* leaf) { return searchItemRightParent(leaf); });
    if (QTreeWidgetItem* top = m_leftTree->topLevelItem(0))
        top->setCheckState(0, Qt::Unchecked);
    m_toRight->setEnabled(false);
}

void TreeItemExchangeBaseDlg::slot_MoveToLeft()
{
    moveChecked(m_rightLeaves, m_leftLeaves, m_leftTree,
                [this](QTreeWidgetItem* leaf) { return searchItemLeftParent(leaf); });
    if (QTreeWidgetItem* top = m_rightTree->topLevelItem(0))
        top->setCheckState(0, Qt::Unchecked);
    m_toLeft->setEnabled(false);
}
