#include "corvane/users/MonitorspotRightDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTreeWidgetItemIterator>

#include "corvane/users/AddResourceBox.h"
#include "corvane/users/Rights.h"
#include "corvane/users/UserRightTexts.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "tandrel/NodeIterator.h"

using USER_RIGHT::Text;

namespace {

const unsigned long long CHANNEL_BITS = 0x3F;
const int STRIP_WIDTH = 252;
const int BAR_HEIGHT = 33;

const USER_RIGHT::RightWord CHANNEL_WORDS[] = {
    {RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE, "IDCS_LIVE_PREVIEW"},
    {RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_RECORD, "IDCS_RECORD"},
    {RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PTZ, "IDCS_PTZ_CTRL"},
    {RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PLAYBACK, "IDCS_PLAYBACK"},
    {RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_BACKUP, "IDCS_BACKUP"},
    {RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG, "IDCS_CAMERA_CONFIG"},
};

void applyTreePalette(QWidget* w)
{
    QPalette p = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, QColor(28, 35, 41));
        p.setColor(g, QPalette::Window, QColor(89, 90, 90));
    }
    w->setPalette(p);
}

} // namespace

RightCheckBoxTreeWidget::RightCheckBoxTreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
    setIconSize(QSize(32, 32));
    applyTreePalette(this);
    setFrameShape(QFrame::NoFrame);
    setItemDelegate(new CheckBoxTreeWidgetDelegate(this));
    setColumnCount(1);
    setHeaderLabels({QString()});
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setStyleSheet(QStringLiteral(
        "RightCheckBoxTreeWidget{ color: rgb(192,193,194); background-color: rgb(45, 55, 66); border: 1px solid rgb(89,90,90); }"));
    connect(this, &QTreeWidget::itemChanged, this, &RightCheckBoxTreeWidget::slot_itemChanged);
}

void RightCheckBoxTreeWidget::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    // The one column spans the view, so no sideways scroll bar appears.
    header()->setMinimumSectionSize(viewport()->width());
}

void RightCheckBoxTreeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        QTreeWidget::mouseDoubleClickEvent(event);
}

void RightCheckBoxTreeWidget::slot_itemChanged(QTreeWidgetItem* item, int column)
{
    if (!item || !item->data(column, Qt::CheckStateRole).isValid())
        return;
    const bool blocked = blockSignals(true);
    const Qt::CheckState s = item->checkState(column);
    if (item == m_root) {
        for (QTreeWidgetItemIterator it(this); *it; ++it)
            (*it)->setCheckState(column, s);
    } else {
        if (s == Qt::Checked) {
            for (QTreeWidgetItem* a = item->parent(); a; a = a->parent())
                a->setCheckState(column, Qt::Checked);
        }
        if (item->childCount() > 0)
            setChildState(item, column, s);
    }
    blockSignals(blocked);
}

void RightCheckBoxTreeWidget::setChildState(QTreeWidgetItem* item, int column, Qt::CheckState state)
{
    if (state != Qt::Unchecked)
        return;
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        setChildState(child, column, state);
        child->setCheckState(column, state);
    }
}

MonitorspotRightDlg::MonitorspotRightDlg(QWidget* parent) : QFrame(parent)
{
    auto* bar = new StretchImage(QStringLiteral(":/skin/MenuMiddle.png"), this);
    m_bar = bar;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(10, 2, 6, 2);
    layout->setSpacing(20);
    m_add = new CustomButton(Text("IDCS_ADD_RESOURCE"), bar);
    m_add->setIcon(QIcon(QStringLiteral(":/skin/btn_add_resource.png")));
    m_remove = new CustomButton(Text("IDCS_REMOVE_RESOURCE"), bar);
    m_remove->setIcon(QIcon(QStringLiteral(":/skin/btn_remove_resource.png")));
    layout->addWidget(m_add);
    layout->addWidget(m_remove);
    layout->addStretch(1);

    m_list = new VistaTreeWidget(this);
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({Text("IDCS_NAME"), Text("IDCS_TYPE"), Text("IDCS_PERMISSION")});
    m_list->setColumnWidth(0, 150);
    m_list->setColumnWidth(1, 150);
    m_list->setColumnWidth(2, 300);
    m_list->setFrameShape(QFrame::StyledPanel);
    m_list->setStyleSheet(QStringLiteral("VistaTreeWidget { border: 1px solid rgb(89,90,90); }"));
    m_rightTree = new RightCheckBoxTreeWidget(this);

    connect(m_add, &QPushButton::clicked, this, &MonitorspotRightDlg::slot_addResource);
    connect(m_remove, &QPushButton::clicked, this, &MonitorspotRightDlg::slot_removeResource);
    // The highlighted row, not Qt's current row, is the one the ticks and Remove act on.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this]() { slot_ChangeItem(HighlightedRow(m_list)); });
    // Every tick counts, by the mouse or by Space; the panel's own filling does not.
    connect(m_rightTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (!m_filling)
            slot_itemChecked(item);
    });
    m_remove->setEnabled(false);
}

void MonitorspotRightDlg::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const int listWidth = qMax(0, width() - STRIP_WIDTH);
    m_bar->setGeometry(0, 0, width(), BAR_HEIGHT);
    m_list->setGeometry(0, BAR_HEIGHT, listWidth, qMax(0, height() - BAR_HEIGHT));
    m_rightTree->setGeometry(listWidth, BAR_HEIGHT, STRIP_WIDTH, qMax(0, height() - BAR_HEIGHT));
}

void MonitorspotRightDlg::updateShow(CRights* rights, bool isAdmin)
{
    const QScopedValueRollback<bool> filling(m_filling, true);
    m_rights = rights;
    m_isAdmin = isAdmin;
    const bool blocked = m_list->blockSignals(true);
    m_list->clear();
    m_list->blockSignals(blocked);
    m_remove->setEnabled(false);
    std::map<unsigned int, unsigned long long> entries;
    if (m_rights)
        m_rights->GetRightsList(entries);
    for (const auto& entry : entries)
        insertItemToList(entry.first, entry.second);

    m_rightTree->clear();
    auto* root = new QTreeWidgetItem(m_rightTree, {Text("IDCS_MONITOR_POINT_RIGHT")});
    root->setData(0, Qt::UserRole, 0ull);
    root->setCheckState(0, Qt::Unchecked);
    m_rightTree->setRootItem(root);
    const bool treeBlocked = m_rightTree->blockSignals(true);
    USER_RIGHT::AddMonitorPointRows(root, isAdmin, Qt::Unchecked);
    m_rightTree->blockSignals(treeBlocked);
    m_rightTree->expandAll();
    m_rightTree->setEnabled(false);
}

bool MonitorspotRightDlg::insertItemToList(unsigned int nodeId, const unsigned long long& mask)
{
    COneNodeIterator it(nodeId);
    CLocalNode* node = it.GetNode();
    if (!node || !(node->IsArea() || node->IsChannel()))
        return false;
    auto* item = new QTreeWidgetItem;
    item->setText(0, USER_RIGHT::NodeFullName(node));
    item->setText(1, Text(node->IsArea() ? "IDCS_AREA" : "IDCS_MP"));
    item->setText(2, GetRightText(mask));
    item->setData(0, Qt::UserRole, nodeId);
    USER_RIGHT::CentreRow(item, 3);
    m_list->addTopLevelItem(item);
    return true;
}

QString MonitorspotRightDlg::GetRightText(const unsigned long long& mask)
{
    return USER_RIGHT::RightWords(mask, CHANNEL_WORDS, 6);
}

void MonitorspotRightDlg::slot_addResource()
{
    if (!m_rights)
        return;
    USER::AddResourceBox box(m_isAdmin, this);
    if (box.exec() != QDialog::Accepted || box.GetCurNodeID() == 0)
        return;
    const unsigned int node = box.GetCurNodeID();
    // Only areas and channels carry monitor-point entries that this panel shows.
    COneNodeIterator it(node);
    if (!it.GetNode() || !(it.GetNode()->IsArea() || it.GetNode()->IsChannel()))
        return;
    unsigned long long held = 0;
    if (m_rights->GetNodeRight(node, held)) {
        USER_RIGHT::ErrorBox("IDCS_RESOURCE_PERMISSION_EXIST");
        return;
    }
    m_rights->SetNodeRight(node, box.GetCurRight());
    insertItemToList(node, box.GetCurRight());
}

void MonitorspotRightDlg::slot_removeResource()
{
    QTreeWidgetItem* current = HighlightedRow(m_list);
    if (!current || !m_rights)
        return;
    if (Zanth_MessageBox::Choice(Text("IDCS_SURE_TO_REMOVE_PERMISSION")) != Zanth_MessageBox::BTN_YES)
        return;
    m_rights->RemoveNodeRight(current->data(0, Qt::UserRole).toUInt());
    const bool blocked = m_list->blockSignals(true);
    delete current;
    m_list->setCurrentItem(nullptr);
    m_list->blockSignals(blocked);
    const bool treeBlocked = m_rightTree->blockSignals(true);
    for (QTreeWidgetItemIterator it(m_rightTree); *it; ++it)
        (*it)->setCheckState(0, Qt::Unchecked);
    m_rightTree->blockSignals(treeBlocked);
    m_rightTree->setEnabled(false);
    m_remove->setEnabled(false);
}

void MonitorspotRightDlg::slot_ChangeItem(QTreeWidgetItem* current)
{
    m_remove->setEnabled(false);
    m_rightTree->setEnabled(current && m_rights);
    if (!current || !m_rights)
        return;
    unsigned long long mask = 0;
    m_rights->GetNodeRight(current->data(0, Qt::UserRole).toUInt(), mask);
    mask &= CHANNEL_BITS;
    const QScopedValueRollback<bool> filling(m_filling, true);
    for (QTreeWidgetItemIterator it(m_rightTree); *it; ++it) {
        const unsigned long long bit = (*it)->data(0, Qt::UserRole).toULongLong();
        (*it)->setCheckState(0, (bit & mask) ? Qt::Checked : Qt::Unchecked);
    }
    m_remove->setEnabled(true);
}

void MonitorspotRightDlg::slot_itemChecked(QTreeWidgetItem*)
{
    QTreeWidgetItem* current = HighlightedRow(m_list);
    if (!current || !m_rights)
        return;
    const unsigned int node = current->data(0, Qt::UserRole).toUInt();
    unsigned long long ticked = 0;
    for (QTreeWidgetItemIterator it(m_rightTree); *it; ++it) {
        if ((*it)->checkState(0) == Qt::Checked)
            ticked |= (*it)->data(0, Qt::UserRole).toULongLong();
    }
    // A tick replaces the channel bits only: device bits that an area passes on stay, but for a
    // non-administrator the device configuration, which his editors neither show nor grant.
    unsigned long long own = 0;
    m_rights->GetNodeDirectRight(node, own);
    unsigned long long kept = own & ~CHANNEL_BITS;
    if (!m_isAdmin)
        kept &= ~RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG;
    const unsigned long long mask = kept | ticked;
    m_rights->SetNodeRight(node, mask);
    current->setText(2, GetRightText(mask));
}
