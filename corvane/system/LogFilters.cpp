/*
 * Fills and reads the two tick-box filters of a log search, one for users and one for areas and
 * channels, and shows one log text in a read-only box. Both filters register as observers of the
 * configuration and turn each callback into a queued signal, so the widgets are changed only from
 * the event loop of the filter's own thread. The user filter rebuilds its whole flat list on each
 * signal. The channel filter instead collects small change entries under a lock and applies them
 * to its tree in the order they came. A search then reads the tick states straight from the items,
 * which carry the node or user ID in Qt::UserRole.
 */
#include "corvane/system/LogFilters.h"

#include <QHeaderView>
#include <QTreeWidgetItemIterator>

#include "corvane/system/LogLockScope.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "corvane/widgets/TreeWidgets.h"
#include "layer3_abstract/TypeCheck.h"
#include "lexora/Lexora.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"

namespace {

// Size in bytes, terminator included, of the name buffers for both nodes and users, so at most 127
// bytes of UTF-8 reach the screen.
const int kNameSize = 128;
const QColor kConnectedColour(192, 193, 194, 255);


QString FullName(const CLocalNode* node)
{
    char buffer[kNameSize] = {};
    node->GetNodeFullName(buffer, kNameSize);
    buffer[kNameSize - 1] = '\0';
    return QString::fromUtf8(buffer);
}

// Copies what the tree needs out of the node. The entry holds no pointer to it, so it can wait in
// the queue after the observer callback has returned.
LogChannelDlg::_UI_node_info Entry(const CLocalNode* node, unsigned int action, unsigned int parentID)
{
    LogChannelDlg::_UI_node_info e;
    e.name = FullName(node);
    e.nodeID = node->GetNodeID();
    e.parentID = parentID;
    e.action = action;
    e.nodeType = static_cast<unsigned int>(node->GetNodeType());
    return e;
}

void SetChannelLook(QTreeWidgetItem* item, bool connected)
{
    item->setIcon(0, QIcon(connected ? QStringLiteral(":/skin/camera.png") : QStringLiteral(":/skin/camera_disconnect.png")));
    item->setForeground(0, QBrush(connected ? kConnectedColour : QColor(Qt::gray)));
}

// Asks the node data rather than the tree, so an ID whose node is gone or is no channel gives
// false.
bool IsKnownChannel(unsigned int nodeID)
{
    COneNodeIterator one(nodeID);
    const CLocalNode* node = one.GetNode();
    return node && node->IsChannel();
}

} // namespace

// ---- user filter ----

LocalLogUserDlg::LocalLogUserDlg(QWidget* parent)
    : QWidget(parent),
      m_background(new StretchImage(QStringLiteral(":/skin/LogStatic.png"), this)),
      m_selectAll(new BEXPushButton(LANGUAGE_SRC_GetResourceString("IDCS_SELECT_ALL_SCHEDULE"), this)),
      m_reverse(new BEXPushButton(LANGUAGE_SRC_GetResourceString("IDCS_REVERSE_SELECT_SCHEDULE"), this)),
      m_clearAll(new BEXPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CLEAR_ALL_SCHEDULE"), this)),
      m_list(new CheckBoxTreeWidget(this))
{
    m_list->header()->hide();
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setIconSize(QSize(16, 16));
    m_list->setStyleSheet(QStringLiteral("border: 0px; background: transparent; background-color: #2F343B;color: #C8C8C8"));
    connect(m_selectAll, &QPushButton::clicked, this, &LocalLogUserDlg::slot_selectAllButton);
    connect(m_reverse, &QPushButton::clicked, this, &LocalLogUserDlg::slot_reverseAllButton);
    connect(m_clearAll, &QPushButton::clicked, this, &LocalLogUserDlg::slot_clearAllButton);
    // Connected before the observer is registered below, so that a callback arriving during
    // registration already finds its slot.
    connect(this, &LocalLogUserDlg::sig_UpdateResource, this, &LocalLogUserDlg::slot_UpdateResource,
            Qt::QueuedConnection);
    OSPRY_AddUpdateObserver(this);
}

LocalLogUserDlg::~LocalLogUserDlg()
{
    OSPRY_DelUpdateObserver(this);
}

// Adds the IDs of the ticked users to the set without emptying it first. With nothing ticked the
// set stays as the caller passed it.
void LocalLogUserDlg::GetSelectedUser(std::set<unsigned int>& users) const
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            users.insert(item->data(0, Qt::UserRole).toUInt());
    }
}

void LocalLogUserDlg::OnAddObserver(CCfgObservable_No_Operator*)
{
    emit sig_UpdateResource(0);
}

void LocalLogUserDlg::UpdateCompleted(CCfgObservable_No_Operator*)
{
    emit sig_UpdateResource(1);
}

// Rebuilds the list from the current accounts. Kind 0, sent by OnAddObserver, ticks everyone; kind
// 1, sent by UpdateCompleted, keeps the ticks by user ID. Example for kind 1: with user 1 ticked
// and user 2 not, a new user 3 gives a list where only user 1 is ticked.
void LocalLogUserDlg::slot_UpdateResource(unsigned long kind)
{
    // The ticks must be read before clear(), which deletes the items that hold them.
    std::set<unsigned int> ticked;
    GetSelectedUser(ticked);
    m_list->clear();
    CAllUserIterator users;
    while (CUserNode* user = users.GetNext()) {
        char name[kNameSize] = {};
        user->GetAccountName(name, kNameSize);
        name[kNameSize - 1] = '\0';
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, QString::fromUtf8(name));
        item->setIcon(0, QIcon(QStringLiteral(":/skin/user.png")));
        item->setData(0, Qt::UserRole, user->GetID());
        const bool check = ticked.count(user->GetID()) != 0 || kind == 0;
        item->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
    }
}

void LocalLogUserDlg::slot_selectAllButton()
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void LocalLogUserDlg::slot_clearAllButton()
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
}

void LocalLogUserDlg::slot_reverseAllButton()
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void LocalLogUserDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    // Three equal buttons with four gaps of 2 pixels. A width of 308 gives t = 100 and buttons at
    // 2, 104 and 206, the last ending at 306. A remainder of the division widens the right margin.
    const int t = (w - 8) / 3;
    m_background->setGeometry(0, 0, w, 34);
    m_selectAll->setGeometry(2, 2, t, 30);
    m_reverse->setGeometry(t + 4, 2, t, 30);
    m_clearAll->setGeometry(2 * t + 6, 2, t, 30);
    m_list->setGeometry(0, 34, w, std::max(0, height() - 34));
}

// ---- channel filter ----

LogChannelDlg::LogChannelDlg(QWidget* parent)
    : QWidget(parent), m_tree(new CheckBoxTreeWidget(this))
{
    m_tree->header()->hide();
    m_tree->setStyleSheet(QStringLiteral("CheckBoxTreeWidget{ background-color: rgb(28, 35, 41);  }"));
    connect(this, &LogChannelDlg::sig_UpdateResource, this, &LogChannelDlg::slot_UpdateResource,
            Qt::QueuedConnection);
    connect(this, &LogChannelDlg::sig_UpdateConnectState, this, &LogChannelDlg::slot_UpdateConnectState,
            Qt::QueuedConnection);
    TANDREL_AddNodeUpdateObserver(this);
    BRASKO_AddConnectStateObserver(this);
}

// Observers are removed first, so that no new entries are queued while the pending ones are
// dropped.
LogChannelDlg::~LogChannelDlg()
{
    BRASKO_DelConnectStateObserver(this);
    TANDREL_DelNodeUpdateObserver(this);
    LogLockScope guard(m_lock);
    m_pending.clear();
}

// A node can have several items, for example a channel placed in two areas, and one ticked item is
// enough. An ID without items gives false.
bool LogChannelDlg::IsNodeSelected(unsigned int nodeID) const
{
    for (const QTreeWidgetItem* item : m_items.value(nodeID))
        if (item->checkState(0) == Qt::Checked)
            return true;
    return false;
}

// True when at least one ticked item belongs to an existing channel. Ticks on areas or devices
// alone do not count.
bool LogChannelDlg::HasMonitorSpotSelected() const
{
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it) {
        bool ticked = false;
        for (const QTreeWidgetItem* item : it.value())
            ticked = ticked || item->checkState(0) == Qt::Checked;
        if (ticked && IsKnownChannel(it.key()))
            return true;
    }
    return false;
}

// Returns the node's item, or null if it has none. With several items the lists in m_items are in
// order of creation, so the tree is walked to find the one that stands topmost.
QTreeWidgetItem* LogChannelDlg::GetTreeItemByItemData(const unsigned int& nodeID) const
{
    const QList<QTreeWidgetItem*> items = m_items.value(nodeID);
    if (items.size() <= 1)
        return items.isEmpty() ? nullptr : items.first();
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toUInt() == nodeID)
            return *it;
    return nullptr;
}

void LogChannelDlg::Queue(const QList<_UI_node_info>& entries)
{
    if (entries.isEmpty())
        return;
    LogLockScope guard(m_lock);
    m_pending.append(entries);
    // The connection is queued, so emitting with the lock held never runs the slot, which takes
    // the same lock, inside this call.
    emit sig_UpdateResource(0, 0);
}

// Queues the whole tree as one batch in the order of the walk. That order matters: MakeItem looks
// the parent up when it makes the child, so a child applied before its parent would land at the
// top level.
void LogChannelDlg::OnAddObserver()
{
    QList<_UI_node_info> batch;
    CAreaTreeNLRIterator walk;
    while (CLocalNode* node = walk.GetNext()) {
        // The walk gives a device in an area with all its channels: those in no area go under it.
        unsigned int parent = node->GetAreaParentNodeID();
        if (parent == 0 && node->IsChannel())
            parent = node->GetDevID();
        batch.append(Entry(node, ACTION_ADD, parent));
    }
    Queue(batch);
}

// Queues nothing itself. The slot does not read the arguments, and returns at once if an earlier
// run has already taken the entries.
void LogChannelDlg::UpdateCompleted()
{
    emit sig_UpdateResource(1, 0);
}

void LogChannelDlg::AddAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack&)
{
    if (node && (node->IsArea() || node->IsChannel()))
        Queue({Entry(node, ACTION_ADD, parent ? parent->GetNodeID() : 0)});
}

void LogChannelDlg::DeleteAreaTree(const CLocalNode*, const CLocalNode* node, CConfigPack&)
{
    if (!node)
        return;
    // Deleting needs only the ID, so the name is not fetched.
    _UI_node_info e;
    e.nodeID = node->GetNodeID();
    e.nodeType = static_cast<unsigned int>(node->GetNodeType());
    e.action = ACTION_DELETE;
    Queue({e});
}

void LogChannelDlg::ModifyAreaTree(const CLocalNode*, const CLocalNode* newArea, const CLocalNode* node,
                                   CConfigPack&)
{
    if (node && node->IsChannel())
        Queue({Entry(node, ACTION_MOVE, newArea ? newArea->GetNodeID() : 0)});
}

// An area or channel is renamed by itself. A device passes the rename on to its channels and to
// those sensors that lie in an area, each with its full name read afresh. An entry for a node
// without items changes nothing in the tree.
void LogChannelDlg::ModifyItem(const CLocalNode*, const CLocalNode* node, CConfigPack&)
{
    if (!node)
        return;
    if (node->IsChannel() || node->IsArea()) {
        Queue({Entry(node, ACTION_RENAME, 0)});
        return;
    }
    if (!CTypeCheck::IsPU_s(node->GetNodeType()))
        return;
    // Every channel item of the device is renamed, also those the walk placed under the device.
    QList<_UI_node_info> batch;
    CDevCHIterator channels(node->GetNodeID());
    while (CLocalNode* ch = channels.GetNext())
        batch.append(Entry(ch, ACTION_RENAME, 0));
    CDevSensorIterator sensors(node->GetNodeID());
    while (CLocalNode* s = sensors.GetNext())
        if (s->GetAreaParentNodeID() != 0)
            batch.append(Entry(s, ACTION_RENAME, 0));
    Queue(batch);
}

void LogChannelDlg::UpdateState(signed char, unsigned int nodeType, unsigned int nodeID, signed char state)
{
    // The state goes through unsigned char so that a negative value is not sign-extended: -1
    // arrives as 255. The slot only tells zero from non-zero.
    if (CTypeCheck::IsChannel_s(nodeType))
        emit sig_UpdateConnectState(nodeID, static_cast<unsigned long>(static_cast<unsigned char>(state)));
}

void LogChannelDlg::MakeItem(const _UI_node_info& e)
{
    // Parent ID 0, or a parent that has no item, puts the new item at the top level.
    QTreeWidgetItem* parent = e.parentID ? GetTreeItemByItemData(e.parentID) : nullptr;
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    if (CTypeCheck::IsArea_s(e.nodeType)) {
        item->setIcon(0, QIcon(QStringLiteral(":/skin/home.png")));
        item->setForeground(0, QBrush(kConnectedColour));
    } else if (CTypeCheck::IsChannel_s(e.nodeType)) {
        SetChannelLook(item, BRASKO_GetConnectState(e.nodeID) != 0);
    } else {
        item->setIcon(0, QIcon(QStringLiteral(":/skin/camera.png")));
        item->setForeground(0, QBrush(QColor()));
    }
    item->setText(0, e.name);
    // New items start ticked, so a node that appears later takes part in the filter until the user
    // unticks it.
    item->setCheckState(0, Qt::Checked);
    item->setData(0, Qt::UserRole, e.nodeID);
    m_items[e.nodeID].append(item);
}

// Takes an item and its whole subtree out of m_items; the items themselves stay alive. Example:
// channel 9 lies under areas 5 and 6. Forgetting area 5 erases key 5 and removes one of the two
// pointers of key 9, while the item under area 6 stays listed.
void LogChannelDlg::Forget(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        Forget(item->child(i));
    const unsigned int id = item->data(0, Qt::UserRole).toUInt();
    auto it = m_items.find(id);
    if (it != m_items.end()) {
        it->removeAll(item);
        if (it->isEmpty())
            m_items.erase(it);
    }
}

void LogChannelDlg::DeleteItemOf(unsigned int nodeID)
{
    QTreeWidgetItem* item = GetTreeItemByItemData(nodeID);
    if (!item)
        return;
    // Must come before the delete: Qt deletes the children along with the item, and m_items would
    // otherwise keep pointers to freed items.
    Forget(item);
    delete item;
}

void LogChannelDlg::slot_UpdateResource(unsigned long, unsigned long)
{
    QList<_UI_node_info> entries;
    {
        LogLockScope guard(m_lock);
        // The lock is held just for the swap, so observers can go on queueing while the tree is
        // changed. One run takes everything that is waiting; the signals left over from the same
        // entries then find an empty list.
        entries.swap(m_pending);
    }
    if (entries.isEmpty())
        return;
    for (const _UI_node_info& e : entries) {
        switch (e.action) {
        case ACTION_ADD:
            MakeItem(e);
            break;
        case ACTION_DELETE:
            DeleteItemOf(e.nodeID);
            break;
        case ACTION_RENAME:
            for (QTreeWidgetItem* item : m_items.value(e.nodeID))
                if (item->text(0) != e.name)
                    item->setText(0, e.name);
            break;
        case ACTION_MOVE:
            DeleteItemOf(e.nodeID);
            MakeItem(e);
            break;
        default:
            break;
        }
    }
    // Done once for the batch, not for each entry.
    m_tree->expandAll();
    m_tree->resizeToContents();
}

void LogChannelDlg::slot_UpdateConnectState(unsigned long nodeID, unsigned long state)
{
    const unsigned int id = static_cast<unsigned int>(nodeID);
    // The signal was queued, so the channel may have been removed since it was sent.
    if (!IsKnownChannel(id))
        return;
    for (QTreeWidgetItem* item : m_items.value(id))
        SetChannelLook(item, state != 0);
}

void LogChannelDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_tree->setGeometry(0, 0, width(), height());
}

// ---- detail box ----

LogItemTextDlg::LogItemTextDlg(const QString& text, QWidget* parent)
    : CustomDialog(parent), m_text(new BEXPlainTextEdit(this)),
      m_close(new BEXPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CLOSE"), this))
{
    // The size is fixed, so the children are placed once here and no resize handling is needed.
    setFixedSize(500, 350);
    setTitle(LANGUAGE_SRC_GetResourceString("IDCS_LOG_DETAIL_INFO"));
    m_text->setReadOnly(true);
    // Set as plain text, so characters such as < and & in a log entry are shown as they are and
    // not read as markup.
    m_text->setPlainText(text);
    m_text->setGeometry(20, 55, 460, 240);
    m_close->setGeometry(380, 305, 90, 32);
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}
