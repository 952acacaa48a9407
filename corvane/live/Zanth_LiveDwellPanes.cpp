/*
 * Shows channel groups or schemes in an upper list and the members of the chosen one below it, and
 * starts their dwell in a view. One base class serves both kinds, with m_kind choosing formats,
 * iterators and labels. Rebuild fills the list from the configuration, at the start and after each
 * matching notice. A press or a moved highlight goes through slot_itemPressed to FillMembers,
 * while a double click or a drop ends in StartDwell. Start must run once after construction of the
 * base, or the pane stays empty and deaf.
 */
#include "corvane/live/Zanth_LiveDwellPanes.h"

#include <algorithm>

#include <QCoreApplication>
#include <QMimeData>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QSet>
#include <QThread>

#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/devicexml/NodeArea.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/LivePreviewOPCtrl.h"
#include "corvane/live/Zanth_LiveChannelUI.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "layer3_abstract/HandOff.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

using Dwell = CCfgItem_DWellSolution;

namespace {

// Keeps at most 127 bytes of the name; the last byte is always the terminator.
QString FullName128(const CLocalNode* node)
{
    char buffer[128] = {0};
    node->GetNodeFullName(buffer, sizeof buffer);
    buffer[sizeof buffer - 1] = '\0';
    return QString::fromUtf8(buffer);
}

QMimeData* ItemMime(QTreeWidgetItem* item, const char* format)
{
    return item ? LiveDragData::MakeMime(format, item->data(0, Qt::UserRole).toUInt()) : nullptr;
}

void AddRow(VistaTreeWidget* tree, const QString& a, const QString& b)
{
    auto* row = new QTreeWidgetItem(tree);
    row->setText(0, a);
    row->setText(1, b);
    row->setTextAlignment(0, Qt::AlignHCenter | Qt::AlignVCenter);
    row->setTextAlignment(1, Qt::AlignHCenter | Qt::AlignVCenter);
}

// Copies all entries out, so the caller's iterator can end before the list is built.
std::vector<Dwell::CItemInfo> Drain(Dwell::CIterBase& it)
{
    std::vector<Dwell::CItemInfo> infos;
    while (it.HasNext())
        infos.push_back(it.GetNext());
    return infos;
}

} // namespace

// The two lists differ in the format they put on the drag; eventFilter uses it to tell groups from
// schemes.
QMimeData* LiveChannelGroupTreeWidget::buildMimeData(QTreeWidgetItem* item) const
{
    return ItemMime(item, LiveDragData::kChannelGroup);
}

QMimeData* LiveSchemeTreeWidget::buildMimeData(QTreeWidgetItem* item) const
{
    return ItemMime(item, LiveDragData::kScheme);
}

Zanth_LiveDwellPaneBase::Zanth_LiveDwellPaneBase(Kind kind, unsigned int viewID, QWidget* parent)
    : QFrame(parent), m_kind(kind), m_viewID(viewID)
{
    // The cast gives both branches of the conditional one type; two unrelated derived pointers
    // would not compile.
    m_list = kind == Kind::Group ? static_cast<LiveDragTreeWidget*>(new LiveChannelGroupTreeWidget(this))
                                 : new LiveSchemeTreeWidget(this);
    m_members = new VistaTreeWidget(this);
    m_splitter = new BEXSplitter(Qt::Vertical, this);
    m_splitter->addWidget(m_list);
    m_splitter->addWidget(m_members);
    // Equal values share the height equally; the splitter scales them to its real size.
    m_splitter->setSizes({200, 200});
    m_members->setColumnCount(2);
    // The labels follow the column order FillMembers writes: channel and area for a group, group
    // name and number for a scheme.
    if (kind == Kind::Group)
        m_members->setHeaderLabels({LANGUAGE_SRC_GetResourceString("IDCS_MP_NAME"),
                                    LANGUAGE_SRC_GetResourceString("IDCS_BELONG_AREA")});
    else
        m_members->setHeaderLabels({LANGUAGE_SRC_GetResourceString("IDCS_GROUP_NAME"),
                                    LANGUAGE_SRC_GetResourceString("IDCS_GROUP_NUMBER")});
    FitMembers();
}

// Each column at least as wide as its header and the members' texts (the list scrolls sideways).
void Zanth_LiveDwellPaneBase::FitMembers()
{
    // Minimum widths of the two columns. If the contents of the first need 80, 100 is passed on;
    // if they need 180, 180 is.
    const int least[2] = {100, 150};
    for (int c = 0; c < 2; ++c) {
        m_members->resizeColumnToContents(c);
        FitColumn(m_members, c, {}, std::max(least[c], m_members->columnWidth(c)));
    }
}

void Zanth_LiveDwellPaneBase::Start()
{
    // Runs before the signals are connected, so the first fill triggers none of the slots.
    Rebuild();
    CLocalConfigManager::Instance()->AddObserver(this);
    connect(m_list, &QTreeWidget::itemPressed, this, &Zanth_LiveDwellPaneBase::slot_itemPressed);
    // The arrow keys move the highlight without a press; the members follow it too.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Clearing the list and restoring the current row also change the selection, so changes
        // during a rebuild are ignored. After a press that moves the selection the members may be
        // filled twice, with the same result, as slot_itemPressed clears them first.
        if (!m_rebuilding)
            if (QTreeWidgetItem* row = HighlightedRow(m_list))
                slot_itemPressed(row, 0);
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &Zanth_LiveDwellPaneBase::slot_itemDoubleClicked);
}

Zanth_LiveDwellPaneBase::~Zanth_LiveDwellPaneBase()
{
    // Counterpart of AddObserver in Start.
    CLocalConfigManager::Instance()->DeleteObserver(this);
}

CLivePreviewOPCtrl* Zanth_LiveDwellPaneBase::GetViewOPCtrl() const
{
    return LiveViewOPCtrl(m_viewID);
}

void Zanth_LiveDwellPaneBase::Rebuild()
{
    // Set back to its old value on leaving the function, by whatever path.
    const QScopedValueRollback<bool> rebuilding(m_rebuilding, true);
    m_list->clear();
    m_members->clear();
    const bool group = m_kind == Kind::Group;
    QTreeWidgetItem* current = nullptr;
    QSet<unsigned int> listed;
    // Read in full inside the blocks below; each iterator is gone before the first row is created.
    std::vector<Dwell::CItemInfo> infos;
    if (group) {
        Dwell::CDWellCHGroupIter it;
        infos = Drain(it);
    } else {
        Dwell::CDWellSolutionIter it;
        infos = Drain(it);
    }
    for (const Dwell::CItemInfo& info : infos) {
        // A group ID is listed once, its first entry winning, while schemes are not filtered.
        // Entries 4, 4, 9 give two rows for groups and three for schemes.
        if (group && listed.contains(info.m_id))
            continue;
        listed.insert(info.m_id);
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, info.m_name);
        item->setIcon(0, QIcon(group ? ":/skin/group.png" : ":/skin/scheme.png"));
        item->setData(0, Qt::UserRole, info.m_id);
        item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
        // The highlight is restored by ID, since clear() deleted the old items; the name or the
        // position may have changed.
        if (!current && info.m_id == m_currentID)
            current = item;
    }
    // If the remembered ID is no longer listed it is reset, so a later entry that gets the same ID
    // is not highlighted in its place.
    if (current)
        m_list->setCurrentItem(current);
    else
        m_currentID = 0xFFFFFFFF;
    m_list->resizeToContents();
}

// Only the first Info_Type element counts: it either triggers a rebuild or not, and the function
// returns. Elements with other tags before it are passed over. The posted call captures the pane
// alone, so it does not depend on the notice living on, and Qt drops it if the pane is destroyed
// first.
void Zanth_LiveDwellPaneBase::Update(QDomDocument& notice, CSyncObservable<QDomDocument&>*)
{
    for (QDomElement e = notice.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() != "Info_Type")
            continue;
        if (e.text() == "DWell_Solution") {
            // Widgets are touched on the GUI thread only.
            if (QThread::currentThread() == thread())
                Rebuild();
            else
                QMetaObject::invokeMethod(this, HandOff::Queue([this] { Rebuild(); }), Qt::QueuedConnection);
        }
        return;
    }
}

// Adds rows without clearing; the caller empties the list first. An ID the configuration does not
// know adds none.
void Zanth_LiveDwellPaneBase::FillMembers(unsigned int id)
{
    if (m_kind == Kind::Group) {
        Dwell::CDWellCHGroupIter it(id);
        if (!it.HasNext())
            return;
        for (unsigned int member : it.GetNext().m_members) {
            COneNodeIterator one(member);
            CLocalNode* channel = one.GetNode();
            // A member that is no longer a channel, or has no area to name in the second column,
            // is left out.
            if (!channel || !channel->IsChannel())
                continue;
            COneNodeIterator parent(AreaHoldingNode(channel));
            CLocalNode* area = parent.GetNode();
            if (!area || !area->IsArea())
                continue;
            AddRow(m_members, FullName128(channel), FullName128(area));
        }
        return;
    }
    Dwell::CDWellSolutionIter it(id);
    if (!it.HasNext())
        return;
    // A scheme's members are group IDs, so each is looked up in turn. Members 3 and 8 give the
    // names of these groups with "3" and "8" beside them.
    for (unsigned int member : it.GetNext().m_members) {
        Dwell::CDWellCHGroupIter groups(member);
        while (groups.HasNext()) {
            const Dwell::CItemInfo g = groups.GetNext();
            AddRow(m_members, g.m_name, QString::number(g.m_id));
        }
    }
}

void Zanth_LiveDwellPaneBase::slot_itemPressed(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    m_members->clear();
    // Remembered so that Rebuild can find this row again.
    m_currentID = item->data(0, Qt::UserRole).toUInt();
    FillMembers(m_currentID);
    // After the fill, as the widths depend on the new rows.
    FitMembers();
}

void Zanth_LiveDwellPaneBase::StartDwell(unsigned int id, int cell, bool dropped)
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    if (!op || cell < 0)
        return;
    // A scheme is opened for the view as a whole; the cell has only to be valid.
    if (m_kind == Kind::Scheme) {
        op->OpenCHGroupSchemeDwell(id);
        return;
    }
    Dwell::CDWellCHGroupIter it(id);
    // A dropped ID is checked against the configuration again: if its group is gone, or the entry
    // is of another type, nothing opens. HasNext comes first, so GetNext is not called on an empty
    // result. A double click skips this check.
    if (dropped && (!it.HasNext() || it.GetNext().m_type != Dwell::TYPE_CH_GROUP))
        return;
    op->OpenCHGroupDwell(id, cell);
}

void Zanth_LiveDwellPaneBase::slot_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
    // A double click aims at the currently selected cell, a drop at the cell under it.
    if (cells)
        StartDwell(item->data(0, Qt::UserRole).toUInt(), cells->GetCurSel(), false);
}

bool Zanth_LiveDwellPaneBase::eventFilter(QObject* watched, QEvent* event)
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    quint32 id = 0;
    int cell = -1;
    // Each kind passes its own format, so a dragged scheme is not taken for a group with the same
    // ID.
    const char* format = m_kind == Kind::Group ? LiveDragData::kChannelGroup : LiveDragData::kScheme;
    const auto r = LiveDragData::FilterDrop(watched, event, format, op ? op->GetDisplayWndManager() : nullptr, true,
                                            id, cell);
    if (r == LiveDragData::Filtered::Dropped)
        StartDwell(id, cell, true);
    return r != LiveDragData::Filtered::NotMine;
}

void Zanth_LiveDwellPaneBase::resizeEvent(QResizeEvent* event)
{
    m_splitter->setGeometry(0, 0, event->size().width(), event->size().height());
    QFrame::resizeEvent(event);
}

Zanth_LiveChannelGroupUI::Zanth_LiveChannelGroupUI(unsigned int viewID, QWidget* parent)
    : Zanth_LiveDwellPaneBase(Kind::Group, viewID, parent)
{
    // Called here because the base constructor only builds the widgets; without it there would be
    // no rows, no notices and no reaction to clicks.
    Start();
}

Zanth_LiveSchemeUI::Zanth_LiveSchemeUI(unsigned int viewID, QWidget* parent)
    : Zanth_LiveDwellPaneBase(Kind::Scheme, viewID, parent)
{
    Start();
}
