#include "corvane/users/AddResourceBox.h"

#include <QHeaderView>
#include <QTreeWidgetItemIterator>

#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "tandrel/NodeIterator.h"

using USER_RIGHT::Text;

namespace USER {

AddResourceBox::AddResourceBox(bool withConfig, QWidget* parent)
    : CustomDialog(parent), m_withConfig(withConfig), m_deviceTree(new CheckBoxTreeWidget(this)),
      m_rightTree(new CheckBoxTreeWidget(this)), m_ok(new BEXPushButton(Text("IDCS_OK"), this)),
      m_cancel(new BEXPushButton(Text("IDCS_CANCEL"), this))
{
    setTitle(Text("IDCS_ADD_RESOURCE"));
    setFixedSize(445, 630);
    m_rightTree->setFrameShape(QFrame::NoFrame);
    m_ok->setDefault(true);
    initDeviceTree();
    initRightTree();
    connect(m_ok, &QPushButton::clicked, this, &AddResourceBox::slot_enter);
    connect(m_cancel, &QPushButton::clicked, this, &AddResourceBox::slot_cancel);
    // The highlighted row is the pick, not Qt's current row.
    connect(m_deviceTree, &QTreeWidget::itemSelectionChanged, this, [this]() { updateOk(); });
    // Connected after the tree's own rule, so it sees the rule's result.
    connect(m_rightTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { keepParents(item); });
    updateOk();
}

void AddResourceBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int top = 40;
    const int bottom = height() - 50;
    const int half = (width() - 30) / 2;
    m_deviceTree->setGeometry(10, top, half, bottom - top);
    m_rightTree->setGeometry(20 + half, top, half, bottom - top);
    m_ok->setGeometry(width() - 10 - 80, height() - 40, 80, 28);
    m_cancel->setGeometry(width() - 20 - 160, height() - 40, 80, 28);
}

void AddResourceBox::initDeviceTree()
{
    m_deviceTree->clear();
    m_index.clear();
    CAreaTreeNLRIterator nodes;
    while (CLocalNode* node = nodes.GetNext()) {
        auto* item = new QTreeWidgetItem({USER_RIGHT::NodeFullName(node)});
        if (node->IsArea())
            item->setIcon(0, QIcon(QStringLiteral(":/skin/home.png")));
        else if (node->IsChannel())
            item->setIcon(0, QIcon(QStringLiteral(":/skin/camera.png")));
        item->setData(0, Qt::UserRole, node->GetNodeID());
        if (QTreeWidgetItem* parent = m_index.find(node->GetAreaParentNodeID()))
            parent->addChild(item);
        else
            m_deviceTree->addTopLevelItem(item);
        m_index.add(node->GetNodeID(), item);
    }
    m_deviceTree->expandAll();
    m_deviceTree->resizeColumnToContents(0);
}

void AddResourceBox::initRightTree()
{
    m_rightTree->clear();
    auto* root = new QTreeWidgetItem(m_rightTree, {Text("IDCS_MONITOR_POINT_RIGHT")});
    root->setData(0, Qt::UserRole, 0ull);
    root->setCheckState(0, Qt::Checked);
    const bool blocked = m_rightTree->blockSignals(true);
    USER_RIGHT::AddMonitorPointRows(root, m_withConfig, Qt::Checked);
    m_rightTree->blockSignals(blocked);
    m_rightTree->expandAll();
}

// A parent stays granted while the operator has not unticked it: unticking a child leaves the
// parent partly checked, not unchecked.
void AddResourceBox::keepParents(QTreeWidgetItem* item)
{
    if (!item || item->checkState(0) != Qt::Unchecked)
        return;
    const bool blocked = m_rightTree->blockSignals(true);
    for (QTreeWidgetItem* a = item->parent(); a; a = a->parent()) {
        if (a->checkState(0) == Qt::Unchecked)
            a->setCheckState(0, Qt::PartiallyChecked);
    }
    m_rightTree->blockSignals(blocked);
}

void AddResourceBox::updateOk()
{
    QTreeWidgetItem* current = HighlightedRow(m_deviceTree);
    bool pickable = false;
    if (current) {
        COneNodeIterator it(current->data(0, Qt::UserRole).toUInt());
        pickable = it.GetNode() && (it.GetNode()->IsArea() || it.GetNode()->IsChannel());
    }
    m_ok->setEnabled(!current || pickable);
}

void AddResourceBox::slot_enter()
{
    m_nodeID = 0;
    m_right = 0;
    if (QTreeWidgetItem* current = HighlightedRow(m_deviceTree))
        m_nodeID = current->data(0, Qt::UserRole).toUInt();
    for (QTreeWidgetItemIterator it(m_rightTree); *it; ++it) {
        if ((*it)->checkState(0) != Qt::Unchecked)
            m_right |= (*it)->data(0, Qt::UserRole).toULongLong();
    }
    accept();
}

void AddResourceBox::slot_cancel()
{
    reject();
}

} // namespace USER
