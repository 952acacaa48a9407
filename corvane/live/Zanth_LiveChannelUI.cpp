/*
 * Keeps a tree of areas and channels in step with the node tree and opens channels in the cells of
 * one view. Node callbacks touch no widget: they turn nodes into records in m_pending, guarded by
 * m_pendingLock, and a queued signal later has slot_UpdateResource apply them in order. Connection
 * changes take a queued signal of their own. m_items finds the item of a node ID and must lose an
 * entry before its item is deleted. Drops and double clicks both end in Open, which needs the
 * view's live controller.
 */
#include "corvane/live/Zanth_LiveChannelUI.h"

#include <QContextMenuEvent>
#include <QMetaType>
#include <QMimeData>
#include <QResizeEvent>

#include "corvane/config/DeletedChannels.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/LivePreviewIterator.h"
#include "corvane/live/LivePreviewOPCtrl.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/ViewElement.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"

namespace {

const QColor kTextColour(192, 193, 194, 255);

// Size must be at least 1, as the last byte is overwritten with the terminator. With 256, at most
// 255 bytes of the name are kept.
QString FullName(const CLocalNode* node, int size)
{
    std::vector<char> buffer(size, '\0');
    node->GetNodeFullName(buffer.data(), size);
    buffer[size - 1] = '\0';
    return QString::fromUtf8(buffer.data());
}

// Copies what the slot needs while the node pointer is at hand; the record holds no pointer to the
// node. A removal (2) finds its item by ID alone, so its name stays empty.
Zanth_LiveChannelUI::_UI_node_info Record(const CLocalNode* node, int operation, unsigned int parentID)
{
    Zanth_LiveChannelUI::_UI_node_info r;
    r.name = operation == 2 ? QString() : FullName(node, 256);
    r.nodeID = node->GetNodeID();
    r.nodeType = node->GetNodeType();
    r.parentID = parentID;
    r.operation = operation;
    return r;
}

void SetLook(QTreeWidgetItem* item, bool connected)
{
    item->setIcon(0, QIcon(connected ? ":/skin/camera.png" : ":/skin/camera_disconnect.png"));
    item->setForeground(0, QBrush(connected ? kTextColour : QColor(Qt::gray)));
}

// Holds the lock until the end of the scope, so an early return cannot leave it locked.
class CLockGuard
{
public:
    explicit CLockGuard(CLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~CLockGuard() { m_lock.Unlock(); }

private:
    CLock& m_lock;
};

} // namespace

CLivePreviewOPCtrl* LiveViewOPCtrl(unsigned int viewID)
{
    CViewElement* element = CMonitorViewManager::Instance()->GetViewContentByID(viewID);
    if (!element || !element->m_pOPCtrl)
        return nullptr;
    // The view may hold a controller of another kind; the cast then gives null, the same answer as
    // for no view.
    return dynamic_cast<CLivePreviewOPCtrl*>(element->m_pOPCtrl);
}

LiveChannelTreeWidget::LiveChannelTreeWidget(QWidget* parent) : LiveDragTreeWidget(parent)
{
}

bool LiveChannelTreeWidget::isNodeCanDrag(unsigned int nodeID)
{
    // An area with two channels sets metChannel only and can be dragged. With a sub-area below it,
    // metOtherArea is set too and the answer is false. An area without channels ends at the last
    // return, also false.
    bool isChannel = false;
    {
        COneNodeIterator one(nodeID);
        CLocalNode* node = one.GetNode();
        isChannel = node && node->IsChannel();
    }
    bool metChannel = false;
    bool metOtherArea = false;
    CAreaTreeNLRIterator walk(nodeID);
    while (CLocalNode* node = walk.GetNext()) {
        // The start node is left out of the area test, so an area does not rule itself out.
        if (node->IsChannel())
            metChannel = true;
        else if (node->IsArea() && node->GetNodeID() != nodeID)
            metOtherArea = true;
    }
    if (metChannel)
        return !metOtherArea || isChannel;
    return isChannel;
}

QMimeData* LiveChannelTreeWidget::buildMimeData(QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    const unsigned int nodeID = item->data(0, Qt::UserRole).toUInt();
    if (!isNodeCanDrag(nodeID))
        return nullptr;
    return LiveDragData::MakeMime(LiveDragData::kLiveChannel, nodeID);
}

// On a parent item that can be dragged, a double click means opening it in a cell, so expanding is
// switched off while the base class handles the event. Other items keep the usual expanding.
void LiveChannelTreeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = currentItem();
    if (item && item->childCount() > 0 && isNodeCanDrag(item->data(0, Qt::UserRole).toUInt())) {
        setExpandsOnDoubleClick(false);
        CheckBoxTreeWidget::mouseDoubleClickEvent(event);
        setExpandsOnDoubleClick(true);
        return;
    }
    CheckBoxTreeWidget::mouseDoubleClickEvent(event);
}

Zanth_LiveChannelUI::Zanth_LiveChannelUI(unsigned int viewID, QWidget* parent)
    : QFrame(parent), m_tree(new LiveChannelTreeWidget(this)), m_viewID(viewID)
{
    // Queued, so the slots run from this widget's event loop even when a node callback emits on
    // another thread. The observers are registered after the connections, so that what a callback
    // emits already finds its slot.
    connect(this, &Zanth_LiveChannelUI::sig_UpdateResource, this, &Zanth_LiveChannelUI::slot_UpdateResource,
            Qt::QueuedConnection);
    connect(this, &Zanth_LiveChannelUI::sig_UpdateConnectState, this,
            &Zanth_LiveChannelUI::slot_UpdateConnectState, Qt::QueuedConnection);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &Zanth_LiveChannelUI::slot_itemDoubleClicked);
    TANDREL_AddNodeUpdateObserver(this);
    BRASKO_AddConnectStateObserver(this);
}

Zanth_LiveChannelUI::~Zanth_LiveChannelUI()
{
    // Deregistered before the list is emptied; the other way round, a late callback could fill it
    // again.
    BRASKO_DelConnectStateObserver(this);
    TANDREL_DelNodeUpdateObserver(this);
    CLockGuard guard(m_pendingLock);
    m_pending.clear();
}

CLivePreviewOPCtrl* Zanth_LiveChannelUI::GetViewOPCtrl() const
{
    return LiveViewOPCtrl(m_viewID);
}

QTreeWidgetItem* Zanth_LiveChannelUI::GetTreeItemByItemData(const unsigned int& nodeID) const
{
    return m_items.value(nodeID, nullptr);
}

// Only stores the records. They wait until UpdateCompleted or OnAddObserver emits
// sig_UpdateResource.
void Zanth_LiveChannelUI::Queue(const QList<_UI_node_info>& records)
{
    CLockGuard guard(m_pendingLock);
    m_pending.append(records);
}

void Zanth_LiveChannelUI::OnAddObserver()
{
    // Queues an add for each node of the whole walk. The order counts: a record whose parent has
    // no item yet when it is applied becomes a top-level item.
    QList<_UI_node_info> records;
    CAreaTreeNLRIterator walk;
    while (CLocalNode* node = walk.GetNext())
        records.append(Record(node, 1, node->GetAreaParentNodeID()));
    CLockGuard guard(m_pendingLock);
    m_pending.append(records);
    // Emitting with the lock held works because the queued connection only posts an event;
    // slot_UpdateResource takes the lock later.
    emit sig_UpdateResource(0, 0);
}

void Zanth_LiveChannelUI::AddItem(const CLocalNode* node, CConfigPack&)
{
    // A channel a device reports: under its device's item, where the tree shows the device.
    if (node && node->IsChannel() && node->GetDevID() != 0)
        Queue({Record(node, 5, node->GetDevID())});
}

void Zanth_LiveChannelUI::AddAreaTree(const CLocalNode* area, const CLocalNode* node, CConfigPack&)
{
    if (!node)
        return;
    const unsigned int parent = area ? area->GetNodeID() : 0;
    // A move to parent 0: the slot removes the old item and, as no item is found for 0, creates no
    // new one.
    if (node->IsChannel() && !area) {
        // Taken out of the area its device is in.
        Queue({Record(node, 4, 0)});
        return;
    }
    if (node->IsArea() || node->IsChannel()) {
        Queue({Record(node, 1, parent)});
        return;
    }
    if (!node->IsPU() || !area)
        return;
    // A device placed in an area brings its channels, as the start's walk shows them.
    QList<_UI_node_info> records;
    CAreaTreeNLRIterator walk(node->GetNodeID());
    while (CLocalNode* n = walk.GetNext())
        records.append(Record(n, 1, n == node ? parent : n->GetAreaParentNodeID()));
    // One append under one lock, so a slot running at the same time cannot take only part of the
    // device's records.
    Queue(records);
}

void Zanth_LiveChannelUI::DeleteItem(const CLocalNode* node, CConfigPack&)
{
    // Each deleted channel leaves the tree and its cells; CDeletedChannelGroups takes it out of its groups.
    QList<_UI_node_info> records;
    // Two records for each channel: for channel 7, a 2 that drops its item and then a 6 that
    // closes its cells. Neither reads the name or the type, so both stay unset.
    for (unsigned int channel : ChannelsEndedByDeletion(node)) {
        _UI_node_info r;
        r.nodeID = channel;
        r.operation = 2;
        records.append(r);
        r.operation = 6;
        records.append(r);
    }
    if (!records.isEmpty())
        Queue(records);
}

// Queues no 6, unlike DeleteItem: leaving an area does not end the channel's streams.
void Zanth_LiveChannelUI::DeleteAreaTree(const CLocalNode*, const CLocalNode* node, CConfigPack&)
{
    if (node)
        Queue({Record(node, 2, 0)});
}

void Zanth_LiveChannelUI::ModifyAreaTree(const CLocalNode*, const CLocalNode* newArea, const CLocalNode* node,
                                         CConfigPack&)
{
    // Without a new area the parent is 0, and the move comes down to a removal.
    if (node && node->IsChannel())
        Queue({Record(node, 4, newArea ? newArea->GetNodeID() : 0)});
}

void Zanth_LiveChannelUI::ModifyItem(const CLocalNode*, const CLocalNode* node, CConfigPack&)
{
    if (!node)
        return;
    if (node->IsArea() || node->IsChannel()) {
        Queue({Record(node, 3, 0)});
        return;
    }
    if (!node->IsPU())
        return;
    // Held over the whole loop, so the device and its channels are renamed in the same batch. The
    // records are appended directly because Queue would take this lock again.
    CLockGuard guard(m_pendingLock);
    // The device's own item, where an area holds the device, and its channels' full names.
    m_pending.append(Record(node, 3, 0));
    CDevCHIterator channels(node->GetNodeID());
    while (CLocalNode* ch = channels.GetNext())
        if (ch->GetAreaParentNodeID() != 0)
            m_pending.append(Record(ch, 3, 0));
}

// Ends a batch: what the callbacks queued so far is applied in one run of the slot.
void Zanth_LiveChannelUI::UpdateCompleted()
{
    emit sig_UpdateResource(1, 0);
}

void Zanth_LiveChannelUI::UpdateState(signed char, unsigned int nodeType, unsigned int nodeID, signed char state)
{
    // Widened through long to keep the sign: -1 comes back as -1 in slot_UpdateConnectState, and
    // being non-zero it shows as connected.
    if (CTypeCheck::IsChannel_s(nodeType))
        emit sig_UpdateConnectState(ulong(nodeID), ulong(long(state)));
}

QTreeWidgetItem* Zanth_LiveChannelUI::NewItem(const _UI_node_info& r, QTreeWidgetItem* parent)
{
    auto* item = new QTreeWidgetItem;
    if (parent)
        parent->addChild(item);
    else
        m_tree->addTopLevelItem(item);
    if (CTypeCheck::IsArea_s(r.nodeType)) {
        item->setForeground(0, QBrush(kTextColour));
        item->setIcon(0, QIcon(":/skin/home.png"));
    } else if (CTypeCheck::IsChannel_s(r.nodeType)) {
        // The icon starts from the state at this moment; later changes arrive through
        // slot_UpdateConnectState.
        SetLook(item, BRASKO_GetConnectState(r.nodeID) != 0);
    } else {
        // No colour of its own: the tree's text colour.
        item->setIcon(0, QIcon(":/skin/camera.png"));
    }
    item->setText(0, r.name);
    item->setData(0, Qt::UserRole, r.nodeID);
    item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
    m_items.insert(r.nodeID, item);
    return item;
}

// Drops the item and its descendants from the ID table.
void Zanth_LiveChannelUI::Forget(QTreeWidgetItem* item)
{
    // To be called before the item is deleted. Deleting a QTreeWidgetItem deletes its children
    // too, and entries left in m_items would point to freed items.
    for (int i = 0; i < item->childCount(); ++i)
        Forget(item->child(i));
    const unsigned int id = item->data(0, Qt::UserRole).toUInt();
    // The entry goes only if it still points to this item; one that already belongs to another
    // item with the same ID stays.
    if (m_items.value(id) == item)
        m_items.remove(id);
}

void Zanth_LiveChannelUI::EndChannel(unsigned int nodeID)
{
    if (CLivePreviewOPCtrl* op = GetViewOPCtrl()) {
        // A channel can be in several cells. They are collected first and closed after the walk,
        // so the iterator does not run over cells that are being closed.
        std::vector<int> cells;
        CLivePreviewOPCtrl::CLivePreviewIterator it(op);
        while (it.HasNext()) {
            const auto handle = it.GetNext();
            unsigned int channel = 0;
            if (it.GetChannelID(handle, channel) && channel == nodeID)
                cells.push_back(it.GetIndex(handle));
        }
        for (int cell : cells)
            op->CloseStream(cell);
    }
}

void Zanth_LiveChannelUI::slot_UpdateResource(ulong, ulong)
{
    QList<_UI_node_info> records;
    {
        CLockGuard guard(m_pendingLock);
        // Taking the whole list at once keeps the lock short, and callbacks can queue more while
        // the widgets change. When several signals were posted, the first run takes everything and
        // the later ones find the list empty.
        records.swap(m_pending);
    }
    if (records.isEmpty())
        return;
    for (const _UI_node_info& r : records) {
        switch (r.operation) {
        // An unknown parent gives a top-level item here, whereas 5 and 4 create nothing without a
        // shown parent.
        case 1:
            NewItem(r, GetTreeItemByItemData(r.parentID));
            break;
        case 5:
            // Dropped when the device has no item, or when the channel already has one.
            if (QTreeWidgetItem* device = GetTreeItemByItemData(r.parentID))
                if (!GetTreeItemByItemData(r.nodeID))
                    NewItem(r, device);
            break;
        case 2: {
            // Out of the area only: the channel keeps its cells and groups.
            if (QTreeWidgetItem* item = GetTreeItemByItemData(r.nodeID)) {
                Forget(item);
                delete item;
            }
            break;
        }
        case 3:
            if (QTreeWidgetItem* item = GetTreeItemByItemData(r.nodeID))
                if (item->text(0) != r.name)
                    item->setText(0, r.name);
            break;
        // The item is deleted and built anew under its new parent. Channel 12 moved from area 3 to
        // area 5 reappears below 5, or leaves the tree if 5 is not shown. A channel without an
        // item so far is simply added.
        case 4: {
            if (QTreeWidgetItem* item = GetTreeItemByItemData(r.nodeID)) {
                Forget(item);
                delete item;
            }
            if (QTreeWidgetItem* parent = GetTreeItemByItemData(r.parentID))
                NewItem(r, parent);
            break;
        }
        case 6:
            EndChannel(r.nodeID);
            break;
        default:
            break;
        }
    }
    // Once for the whole batch, after the last change.
    m_tree->resizeToContents();
}

void Zanth_LiveChannelUI::slot_UpdateConnectState(ulong lParam, ulong rParam)
{
    const unsigned int nodeID = static_cast<unsigned int>(lParam);
    {
        // The signal was queued, so the node may have gone since; a late state is then ignored.
        COneNodeIterator one(nodeID);
        CLocalNode* node = one.GetNode();
        if (!node || !node->IsChannel())
            return;
    }
    if (QTreeWidgetItem* item = GetTreeItemByItemData(nodeID))
        SetLook(item, static_cast<long>(rParam) != 0);
}

void Zanth_LiveChannelUI::Open(unsigned int nodeID, int cell)
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    // A negative cell, such as the -1 eventFilter starts with, opens nothing.
    if (!op || cell < 0)
        return;
    op->CloseSolutionDWell();
    op->OpenStream(nodeID, cell);
}

void Zanth_LiveChannelUI::slot_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    const unsigned int nodeID = item->data(0, Qt::UserRole).toUInt();
    // The same rule as for dragging, so a double click opens nothing that could not be dropped.
    if (!LiveChannelTreeWidget::isNodeCanDrag(nodeID))
        return;
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
    if (cells)
        Open(nodeID, cells->GetCurSel());
}

bool Zanth_LiveChannelUI::eventFilter(QObject* watched, QEvent* event)
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    quint32 nodeID = 0;
    int cell = -1;
    // FilterDrop fills nodeID and cell, which are used only for a completed drop. Events it
    // handled are swallowed by returning true; the rest go on to the watched object.
    const auto r = LiveDragData::FilterDrop(watched, event, LiveDragData::kLiveChannel,
                                            op ? op->GetDisplayWndManager() : nullptr, true, nodeID, cell);
    if (r == LiveDragData::Filtered::Dropped)
        Open(nodeID, cell);
    return r != LiveDragData::Filtered::NotMine;
}

void Zanth_LiveChannelUI::resizeEvent(QResizeEvent* event)
{
    m_tree->setGeometry(0, 0, event->size().width(), event->size().height());
    QFrame::resizeEvent(event);
}

void Zanth_LiveChannelUI::contextMenuEvent(QContextMenuEvent* event)
{
    // The event's position is relative to this frame, while itemAt expects viewport coordinates.
    // Items with children get no menu.
    QTreeWidgetItem* item = m_tree->itemAt(m_tree->viewport()->mapFrom(this, event->pos()));
    if (!item || item->childCount() > 0)
        return;
    BEXMenu menu(this);
    connect(&menu, &QMenu::triggered, this, &Zanth_LiveChannelUI::slot_triggered);
    QAction* action = menu.addAction(LANGUAGE_SRC_GetResourceString("IDCS_PTZ_TALKBACK"));
    // The node ID travels in the action; slot_triggered reads it back and passes it on in
    // sig_PTZTalkBack.
    action->setData(item->data(0, Qt::UserRole).toUInt());
    // Blocks until the menu closes, so the local menu lives long enough for slot_triggered to run.
    menu.exec(event->globalPos());
}

void Zanth_LiveChannelUI::slot_triggered(QAction* action)
{
    if (action)
        emit sig_PTZTalkBack(action->data().toUInt());
}
