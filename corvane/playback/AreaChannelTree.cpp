/*
 * Keeps a tree of areas, devices and channels in step with the node tree. Node callbacks copy what
 * they need into records and queue them in m_pending under m_lock, without touching an item.
 * OnAddObserver and UpdateCompleted emit sig_UpdateResource, whose queued slot takes the whole
 * batch and applies it in order. m_items maps a node ID to its items, so whatever enters or leaves
 * the tree has to pass through Index or Forget. Connection changes travel by a separate queued
 * signal, and dragging packs the IDs stored on an item.
 */
#include "corvane/playback/AreaChannelTree.h"

#include <QDataStream>
#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <vector>

#include "corvane/playback/PB_StreamCtrlBase.h"
#include "layer3_abstract/TypeCheck.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"

const char* const AreaChannelTree::kDragMime = "VEYRA-TWO/PlaybackChannelData";

namespace {

const QColor kTextColour(192, 193, 194);
const int kNameSize = 128;

QString NodeText(const CLocalNode* node)
{
    char buffer[kNameSize] = {};
    if (node->IsChannel())
        node->GetNodeFullName(buffer, kNameSize);
    else
        node->GetNodeName(buffer, kNameSize);
    // A name that fills the buffer may leave no terminator, and fromUtf8 reads up to the first
    // zero byte.
    buffer[kNameSize - 1] = '\0';
    return QString::fromUtf8(buffer);
}

// Copies the name, ID and type out at once, so the queue holds no CLocalNode pointer that could
// outlive its node before the slot runs.
AreaChannelTree::_UI_node_info Record(const CLocalNode* node, unsigned int op, unsigned int parentID)
{
    AreaChannelTree::_UI_node_info r;
    r.name = NodeText(node);
    r.nodeID = node->GetNodeID();
    r.parentID = parentID;
    r.operation = op;
    r.nodeType = static_cast<int>(node->GetNodeType());
    return r;
}

void SetChannelLook(QTreeWidgetItem* item, bool connected)
{
    item->setIcon(0, QIcon(connected ? ":/skin/camera.png" : ":/skin/camera_disconnect.png"));
    item->setForeground(0, QBrush(connected ? kTextColour : QColor(Qt::gray)));
}

// Child indices from the top level down: tree order is their lexicographic order.
std::vector<int> TreePath(QTreeWidget* tree, QTreeWidgetItem* item)
{
    std::vector<int> path;
    for (QTreeWidgetItem* at = item; at; at = at->parent()) {
        QTreeWidgetItem* parent = at->parent();
        // Each index goes in front because the walk runs upwards: the third child of the first
        // top-level item gives {0, 2}.
        path.insert(path.begin(), parent ? parent->indexOfChild(at) : tree->indexOfTopLevelItem(at));
    }
    return path;
}

// The flags are written only when the node is found, so callers set them to false first.
bool NodeExists(unsigned int nodeID, bool* isArea = nullptr, bool* isChannel = nullptr)
{
    COneNodeIterator one(nodeID);
    CLocalNode* node = one.GetNode();
    if (node && isArea)
        *isArea = node->IsArea();
    if (node && isChannel)
        *isChannel = node->IsChannel();
    return node != nullptr;
}

} // namespace

AreaChannelTree::AreaChannelTree(QWidget* parent, bool checkBoxes, bool dragSource)
    : CheckBoxTreeWidget(parent), m_checkBoxes(checkBoxes), m_dragSource(dragSource)
{
    if (m_dragSource) {
        setDragEnabled(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::DragOnly);
    }
    header()->hide();
    // Queued, so the slots run in this widget's thread whichever thread a callback emits from.
    // Both connections stand before the observers register, so a signal sent during registration
    // already has its slot.
    connect(this, &AreaChannelTree::sig_UpdateResource, this, &AreaChannelTree::slot_UpdateResource,
            Qt::QueuedConnection);
    connect(this, &AreaChannelTree::sig_UpdateConnectState, this, &AreaChannelTree::slot_UpdateConnectState,
            Qt::QueuedConnection);
    TANDREL_AddNodeUpdateObserver(this);
    BRASKO_AddConnectStateObserver(this);
}

AreaChannelTree::~AreaChannelTree()
{
    // Callbacks are cut off before the queue and the index go away, in the reverse order of
    // registering.
    BRASKO_DelConnectStateObserver(this);
    TANDREL_DelNodeUpdateObserver(this);
    CPlaybackLockScope guard(&m_lock);
    m_pending.clear();
}

unsigned int AreaChannelTree::itemParentID(QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole + 1).toUInt() : 0;
}

unsigned int AreaChannelTree::itemNodeID(QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole + 2).toUInt() : 0;
}

unsigned int AreaChannelTree::itemNodeType(QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole + 3).toUInt() : 0;
}

// When a node has several items, the one highest in tree order is returned: {0, 1, 5} comes before
// {0, 2}, and a parent {0} before its child {0, 1}. Null means the node has no item.
QTreeWidgetItem* AreaChannelTree::GetTreeItemByNodeID(const unsigned int& node) const
{
    auto it = m_items.constFind(node);
    if (it == m_items.constEnd() || it->isEmpty())
        return nullptr;
    QTreeWidgetItem* first = it->first();
    if (it->size() == 1)
        return first;
    auto* tree = const_cast<AreaChannelTree*>(this);
    std::vector<int> best = TreePath(tree, first);
    for (QTreeWidgetItem* item : *it) {
        std::vector<int> path = TreePath(tree, item);
        if (path < best) {
            best = path;
            first = item;
        }
    }
    return first;
}

QList<unsigned int> AreaChannelTree::itemCheckList() const
{
    QList<unsigned int> ids;
    for (QTreeWidgetItemIterator it(const_cast<AreaChannelTree*>(this)); *it; ++it)
        if ((*it)->checkState(0) == Qt::Checked)
            ids.append(itemNodeID(*it));
    return ids;
}

void AreaChannelTree::Queue(const _UI_node_info& record)
{
    CPlaybackLockScope guard(&m_lock);
    m_pending.append(record);
}

// Records are gathered first and appended in one go, so m_lock is not held during the walk and the
// batch stays together.
void AreaChannelTree::OnAddObserver()
{
    QList<_UI_node_info> records;
    CAreaTreeNLRIterator walk;
    while (CLocalNode* node = walk.GetNext()) {
        unsigned int parent = node->GetAreaParentNodeID();
        // A channel with no area parent of its own goes under its device.
        if (parent == 0 && node->IsChannel())
            parent = node->GetDevID();
        records.append(Record(node, OP_ADD, parent));
    }
    CPlaybackLockScope guard(&m_lock);
    m_pending.append(records);
    // The connection is queued, so the slot does not run inside this call, while m_lock is still
    // held.
    emit sig_UpdateResource(0);
}

void AreaChannelTree::AddItem(const CLocalNode* node, CConfigPack&)
{
    // A channel a device reports: under its device's item, where the tree shows the device.
    if (node && node->IsChannel() && node->GetDevID() != 0)
        Queue(Record(node, OP_JOIN, node->GetDevID()));
}

void AreaChannelTree::DeleteItem(const CLocalNode* node, CConfigPack& pack)
{
    if (node && node->IsChannel())
        DeleteAreaTree(nullptr, node, pack);
}

// Areas and channels queue one record, devices a batch. A null area gives an area node parent 0,
// takes a channel out of the tree, and makes a device be ignored.
void AreaChannelTree::AddAreaTree(const CLocalNode* area, const CLocalNode* node, CConfigPack&)
{
    if (!node)
        return;
    if (node->IsChannel() && !area) {
        // Taken out of the area its device is in.
        Queue(Record(node, OP_MOVE, 0));
        return;
    }
    if (node->IsArea() || node->IsChannel()) {
        Queue(Record(node, OP_ADD, area ? area->GetNodeID() : 0));
        return;
    }
    if (!node->IsPU() || !area)
        return;
    // A device placed in an area brings its channels, as the start's walk shows them.
    QList<_UI_node_info> records;
    // The walk starts at the device: its own record hangs under the given area, the others under
    // their own area parent.
    CAreaTreeNLRIterator walk(node->GetNodeID());
    while (CLocalNode* n = walk.GetNext())
        records.append(Record(n, OP_ADD, n == node ? area->GetNodeID() : n->GetAreaParentNodeID()));
    CPlaybackLockScope guard(&m_lock);
    m_pending.append(records);
}

void AreaChannelTree::DeleteAreaTree(const CLocalNode*, const CLocalNode* node, CConfigPack&)
{
    if (!node)
        return;
    // Deletion looks an item up by node ID alone, so name and type keep their defaults.
    _UI_node_info r;
    r.nodeID = node->GetNodeID();
    r.operation = OP_DELETE;
    Queue(r);
}

void AreaChannelTree::ModifyAreaTree(const CLocalNode*, const CLocalNode* newArea, const CLocalNode* node,
                                     CConfigPack&)
{
    // Only channels are moved. Without a new area the parent is 0, the same record that
    // AddAreaTree queues to take a channel out.
    if (node && node->IsChannel())
        Queue(Record(node, OP_MOVE, newArea ? newArea->GetNodeID() : 0));
}

void AreaChannelTree::ModifyItem(const CLocalNode*, const CLocalNode* node, CConfigPack&)
{
    if (!node)
        return;
    if (node->IsChannel() || node->IsArea()) {
        // The parent is 0 because a rename reads only the ID and the name.
        Queue(Record(node, OP_RENAME, 0));
        return;
    }
    if (!node->IsPU())
        return;
    // Held across the loop so the device's record and its channels' records enter the queue as one
    // block. They are appended directly because Queue takes this lock itself.
    CPlaybackLockScope guard(&m_lock);
    // The device's own item, where an area holds the device, and its channels' full names.
    m_pending.append(Record(node, OP_RENAME, 0));
    CDevCHIterator channels(node->GetNodeID());
    while (CLocalNode* ch = channels.GetNext())
        if (ch->GetAreaParentNodeID() != 0)
            m_pending.append(Record(ch, OP_RENAME, 0));
}

void AreaChannelTree::UpdateCompleted()
{
    emit sig_UpdateResource(1);
}

void AreaChannelTree::UpdateState(signed char, unsigned int nodeType, unsigned int nodeID, signed char state)
{
    // Only state 1 counts as connected; other values show the channel as disconnected.
    if (CTypeCheck::IsChannel_s(nodeType))
        emit sig_UpdateConnectState(nodeID, state == 1);
}

void AreaChannelTree::Index(QTreeWidgetItem* item)
{
    // The key is read back from the item, so its node ID has to be set before this call.
    m_items[itemNodeID(item)].append(item);
}

// Has to run before an item is deleted. Deleting a QTreeWidgetItem deletes its children too, so
// all descendants leave m_items first; otherwise lookups would return dangling pointers.
void AreaChannelTree::Forget(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        Forget(item->child(i));
    auto it = m_items.find(itemNodeID(item));
    if (it == m_items.end())
        return;
    it->removeOne(item);
    if (it->isEmpty())
        m_items.erase(it);
}

QTreeWidgetItem* AreaChannelTree::NewItem(const _UI_node_info& r)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, r.name);
    const unsigned int type = static_cast<unsigned int>(r.nodeType);
    if (CTypeCheck::IsArea_s(type)) {
        item->setIcon(0, QIcon(":/skin/home.png"));
        item->setForeground(0, QBrush(kTextColour));
    } else if (CTypeCheck::IsChannel_s(type)) {
        // The look starts from the present state; later changes arrive through
        // slot_UpdateConnectState.
        SetChannelLook(item, BRASKO_GetConnectState(r.nodeID) != 0);
    }
    // A device keeps the tree's own text colour: a brush of no colour would paint it black.
    item->setData(0, Qt::UserRole + 1, r.parentID);
    item->setData(0, Qt::UserRole + 2, r.nodeID);
    item->setData(0, Qt::UserRole + 3, type);
    // Qt draws a check box only for an item that has a check state, so trees without boxes never
    // set one here.
    if (m_checkBoxes)
        item->setCheckState(0, Qt::Unchecked);
    if (m_dragSource)
        item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
    // A parent's record has to be applied before its children's: when the parent has no item yet,
    // the new item lands at top level.
    if (QTreeWidgetItem* parent = GetTreeItemByNodeID(r.parentID))
        parent->addChild(item);
    else
        addTopLevelItem(item);
    Index(item);
    return item;
}

// The argument is ignored, as each call applies all that is queued. With several signals pending,
// the first takes everything and the others return before expandAll.
void AreaChannelTree::slot_UpdateResource(int)
{
    QList<_UI_node_info> records;
    {
        // Swapping keeps the lock short, so callbacks can go on queueing while the items are
        // built.
        CPlaybackLockScope guard(&m_lock);
        records.swap(m_pending);
    }
    if (records.isEmpty())
        return;
    // A node out of the tree keeps its groups: only its deletion ends them (CDeletedChannelGroups).
    for (const _UI_node_info& r : records) {
        switch (r.operation) {
        case OP_ADD:
            NewItem(r);
            break;
        case OP_JOIN:
            // Skipped when the device is not shown or the channel already has an item, so a
            // repeated report adds no second one.
            if (GetTreeItemByNodeID(r.parentID) && !GetTreeItemByNodeID(r.nodeID))
                NewItem(r);
            break;
        case OP_DELETE: {
            QTreeWidgetItem* item = GetTreeItemByNodeID(r.nodeID);
            if (!item)
                break;
            // Moves the selection to the parent instead of leaving Qt to pick a neighbour when the
            // item goes.
            if (currentItem() == item && item->parent())
                setCurrentItem(item->parent());
            Forget(item);
            delete item;
            break;
        }
        case OP_RENAME:
            if (QTreeWidgetItem* item = GetTreeItemByNodeID(r.nodeID))
                item->setText(0, r.name);
            break;
        // A channel without an item is created if its new parent is shown. One whose new parent
        // has no item is dropped from the tree, and otherwise the item changes parent. An item at
        // top level stays where it is.
        case OP_MOVE: {
            QTreeWidgetItem* item = GetTreeItemByNodeID(r.nodeID);
            QTreeWidgetItem* from = item ? item->parent() : nullptr;
            if (!item && GetTreeItemByNodeID(r.parentID)) {
                // Back from no area into one.
                NewItem(r);
                break;
            }
            if (!from)
                break;
            from->removeChild(item);
            if (QTreeWidgetItem* to = GetTreeItemByNodeID(r.parentID)) {
                to->addChild(item);
                // curItemParentID and the drag data read this role, so it has to follow the move.
                item->setData(0, Qt::UserRole + 1, r.parentID);
            } else {
                // Out of the tree: nothing can reach it any more.
                Forget(item);
                delete item;
            }
            break;
        }
        default:
            break;
        }
    }
    // Each batch that is not empty opens all branches again, including those the user had closed.
    expandAll();
    resizeToContents();
}

void AreaChannelTree::slot_UpdateConnectState(unsigned long nodeID, bool connected)
{
    // The call was queued, so the node may have gone since the signal was sent.
    bool isChannel = false;
    if (!NodeExists(static_cast<unsigned int>(nodeID), nullptr, &isChannel) || !isChannel)
        return;
    if (QTreeWidgetItem* item = GetTreeItemByNodeID(static_cast<unsigned int>(nodeID)))
        SetChannelLook(item, connected);
}

// The caller owns the result. The payload is three 32-bit integers, 12 bytes, in the order parent
// ID, node ID, node type, and a drop target has to read them the same way. An area, or a node that
// no longer exists, gives null.
QMimeData* AreaChannelTree::buildDragData(QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    bool isArea = false;
    if (!NodeExists(itemNodeID(item), &isArea) || isArea)
        return nullptr;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << static_cast<qint32>(itemParentID(item)) << static_cast<qint32>(itemNodeID(item))
        << static_cast<qint32>(itemNodeType(item));
    auto* mime = new QMimeData;
    mime->setData(kDragMime, bytes);
    return mime;
}

void AreaChannelTree::startDrag(Qt::DropActions)
{
    QTreeWidgetItem* item = currentItem();
    if (!item)
        return;
    const QModelIndex index = indexFromItem(item);
    if (!index.isValid())
        return;
    // Created after the index check, so no early return leaks it; the QDrag takes it over below.
    QMimeData* mime = buildDragData(item);
    if (!mime)
        return;
    const QRect rect = visualItemRect(item);
    // An item out of view has an empty rectangle. At least 1 by 1 keeps the pixmap from being
    // null, which QPainter could not open.
    QPixmap image(rect.size().expandedTo(QSize(1, 1)));
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        QStyleOptionViewItem option = viewOptions();
        // The pixmap starts at its own origin, not at the item's place in the viewport.
        option.rect = QRect(QPoint(0, 0), rect.size());
        itemDelegate()->paint(&painter, option, index);
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(image.width() / 2, image.height() / 2));
    drag->exec(Qt::MoveAction);
    grabMouse();
    // With the tree as context, the call is dropped if the tree is destroyed within the 200 ms.
    QTimer::singleShot(200, this, &CheckBoxTreeWidget::slot_releaseMouse);
}
