#include "corvane/users/DeviceRightSetDlg.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTreeWidgetItemIterator>

#include "corvane/users/Rights.h"
#include "corvane/users/UserRightTexts.h"
#include "corvane/widgets/TreeWidgets.h"
#include "tandrel/NodeIterator.h"

using USER_RIGHT::Text;

namespace {

const unsigned long long DEVICE_BITS = 0x1C0;
const int STRIP_WIDTH = 252;

const USER_RIGHT::RightWord DEVICE_WORDS[] = {
    {RIGHT_TYPE_DEF::DEVICE_RIGHT_TALKBACK, "IDCS_DEVICE_TALKBACK"},
    {RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG, "IDCS_DEVICE_CONFIG"},
    {RIGHT_TYPE_DEF::DEVICE_RIGHT_LOG_VIEW, "IDCS_DEVICE_LOG_VIEW"},
};

} // namespace

DeviceRightSetDlg::DeviceRightSetDlg(QWidget* parent)
    : QWidget(parent), m_list(new VistaTreeWidget(this)), m_rightTree(new CheckBoxTreeWidget(this))
{
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({Text("IDCS_NAME"), Text("IDCS_TYPE"), Text("IDCS_PERMISSION")});
    m_list->setColumnWidth(0, 150);
    m_list->setColumnWidth(1, 150);
    m_list->setColumnWidth(2, 300);
    m_list->setFrameShape(QFrame::StyledPanel);
    m_list->setStyleSheet(QStringLiteral("VistaTreeWidget { border: 1px solid rgb(89,90,90); }"));
    m_rightTree->setColumnCount(1);
    m_rightTree->setHeaderLabels({QString()});
    m_rightTree->header()->setSectionsMovable(false);
    m_rightTree->setStyleSheet(QStringLiteral(
        "CheckBoxTreeWidget{ color: rgb(255, 255, 255); background-color: rgb(45, 55, 66); border: 1px solid rgb(89,90,90); }"));
    // The highlighted device, not Qt's current row, is the one the ticks act on.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this]() { slot_currentItemChanged(HighlightedRow(m_list), nullptr); });
    // Every tick counts, by the mouse or by Space; the panel's own filling does not.
    connect(m_rightTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (!m_filling)
            slot_itemChecked(item);
    });
}

void DeviceRightSetDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_list->setGeometry(0, 0, qMax(0, width() - STRIP_WIDTH), height());
    m_rightTree->setGeometry(qMax(0, width() - STRIP_WIDTH), 0, STRIP_WIDTH, height());
}

void DeviceRightSetDlg::updateShow(CRights* rights, bool isAdmin)
{
    const QScopedValueRollback<bool> filling(m_filling, true);
    m_rights = rights;
    m_isAdmin = isAdmin;
    m_rightTree->clear();
    auto* root = new QTreeWidgetItem(m_rightTree, {Text("IDCS_DEVICE_PERMISSION")});
    root->setData(0, Qt::UserRole, 0ull);
    root->setCheckState(0, Qt::Unchecked);
    auto add = [root](const char* key, unsigned long long bit) {
        auto* item = new QTreeWidgetItem(root, {Text(key)});
        item->setData(0, Qt::UserRole, bit);
        item->setCheckState(0, Qt::Unchecked);
    };
    add("IDCS_DEVICE_TALKBACK", RIGHT_TYPE_DEF::DEVICE_RIGHT_TALKBACK);
    add("IDCS_DEVICE_LOG_VIEW", RIGHT_TYPE_DEF::DEVICE_RIGHT_LOG_VIEW);
    if (isAdmin)
        add("IDCS_DEVICE_CONFIG", RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG);
    root->setExpanded(true);

    const bool blocked = m_list->blockSignals(true);
    m_list->clear();
    m_list->blockSignals(blocked);
    m_rightTree->setEnabled(false);
    if (!m_rights)
        return;
    std::map<unsigned int, unsigned long long> entries;
    m_rights->GetRightsList(entries);
    CPUIterator devices;
    while (CLocalNode* device = devices.GetNext()) {
        auto own = entries.find(device->GetNodeID());
        if (insertItemToList(device, own == entries.end() ? 0 : own->second))
            m_list->topLevelItem(m_list->topLevelItemCount() - 1)->setText(2, RowText(device->GetNodeID()));
    }
}

QString DeviceRightSetDlg::RowText(unsigned int node) const
{
    unsigned long long mask = 0;
    if (!m_rights || m_rights->GetNodeDirectRight(node, mask))
        return GetRightText(mask);
    const bool inherited = m_rights->GetNodeRight(node, mask);
    const QString words = GetRightText(mask);
    return inherited ? Text("IDCS_PERMISSION_INHERITED_S").replace(QStringLiteral("%1"), words) : words;
}

bool DeviceRightSetDlg::insertItemToList(CLocalNode* node, const unsigned long long& mask)
{
    if (!node || !node->IsPU())
        return false;
    auto* item = new QTreeWidgetItem;
    item->setText(0, USER_RIGHT::NodeFullName(node));
    item->setText(1, GetDeviceType(node->GetNodeType()));
    item->setText(2, GetRightText(mask));
    item->setData(0, Qt::UserRole, node->GetNodeID());
    USER_RIGHT::CentreRow(item, 3);
    m_list->addTopLevelItem(item);
    return true;
}

QString DeviceRightSetDlg::GetDeviceType(unsigned int nodeType)
{
    return USER_RIGHT::DeviceTypeWord(nodeType, false);
}

QString DeviceRightSetDlg::GetRightText(const unsigned long long& mask)
{
    if ((mask & DEVICE_BITS) == 0)
        return Text("IDCS_NO_ANY_PERMISSION");
    return USER_RIGHT::RightWords(mask, DEVICE_WORDS, 3);
}

void DeviceRightSetDlg::slot_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    m_rightTree->setEnabled(current && m_rights);
    if (!current || !m_rights)
        return;
    unsigned long long mask = 0;
    m_rights->GetNodeRight(current->data(0, Qt::UserRole).toUInt(), mask);
    mask &= DEVICE_BITS;
    const QScopedValueRollback<bool> filling(m_filling, true);
    for (QTreeWidgetItemIterator it(m_rightTree); *it; ++it) {
        const unsigned long long bit = (*it)->data(0, Qt::UserRole).toULongLong();
        (*it)->setCheckState(0, (bit & mask) ? Qt::Checked : Qt::Unchecked);
    }
}

void DeviceRightSetDlg::slot_itemChecked(QTreeWidgetItem*)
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
    // A tick replaces the device bits only: the channel bits that reach channels in no area
    // through their device stay. A non-administrator's tick drops both configuration bits, which
    // his editors neither show nor grant.
    unsigned long long effective = 0;
    m_rights->GetNodeRight(node, effective);
    unsigned long long kept = effective & ~DEVICE_BITS;
    if (!m_isAdmin)
        kept &= ~RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG;
    const unsigned long long mask = kept | ticked;
    // The own entry goes only when the device would inherit exactly this mask without it; any
    // other mask, 0 included, stays an own entry that withholds what the area grants.
    CRights without(*m_rights);
    without.RemoveNodeRight(node);
    unsigned long long inherited = 0;
    without.GetNodeRight(node, inherited);
    if (inherited == mask)
        m_rights->RemoveNodeRight(node);
    else
        m_rights->SetNodeRight(node, mask);
    current->setText(2, RowText(node));
}
