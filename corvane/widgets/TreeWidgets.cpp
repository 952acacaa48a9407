/*
 * Keeps tri-state check boxes consistent in two skinned trees and paints their rows from pictures.
 * A tick arrives as itemChanged, goes through the tree's slot to TriStateCounts, which sets the
 * ancestors from stored child counts and then the descendants. Those counts follow the model's own
 * signals, which still arrive while the tree's signals are blocked; the rule depends on that. The
 * delegates draw the selection and hover pictures first and leave icon, text and box to the base
 * class, with the selected state removed. The header view keeps its widgets aligned with their
 * sections on show, resize and scroll.
 */
#include "corvane/widgets/TreeWidgets.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QVector>

#include "corvane/widgets/PlainText.h"
#include "corvane/widgets/SkinCache.h"

namespace {

// Pushes the item's state to all its descendants.
void PushToDescendants(QTreeWidgetItem* item, int column, Qt::CheckState s)
{
    // An explicit stack instead of recursion, so deep trees cost no call depth. Children are
    // pushed last to first and therefore come off in row order.
    QVector<QTreeWidgetItem*> stack;
    for (int i = item->childCount() - 1; i >= 0; --i)
        stack.push_back(item->child(i));
    while (!stack.isEmpty()) {
        QTreeWidgetItem* d = stack.takeLast();
        // This also gives a box to a descendant that had none, since setCheckState stores a valid
        // value for the role.
        d->setCheckState(column, s);
        for (int i = d->childCount() - 1; i >= 0; --i)
            stack.push_back(d->child(i));
    }
}

// A stored value that is no state of a box agrees with neither checked nor unchecked.
int StateIndex(Qt::CheckState s)
{
    // The result indexes Counts::n, so it has to stay within 0..2: unchecked 0, partially checked
    // 1, checked 2. A stored 7 gives 1.
    return s == Qt::Unchecked || s == Qt::Checked ? int(s) : int(Qt::PartiallyChecked);
}

// What the rule last saw of a row: its state, or -1 while it has no box (it then reads unchecked).
int Seen(const QTreeWidgetItem* item)
{
    // Keeping -1 apart from unchecked lets Note see a row gain its box, although both fall into
    // the same count.
    return item->data(0, Qt::CheckStateRole).isValid() ? int(item->checkState(0)) : -1;
}

int IndexOfSeen(int seen)
{
    return seen < 0 ? int(Qt::Unchecked) : StateIndex(Qt::CheckState(seen));
}

} // namespace

void ApplyTriStateRule(QTreeWidget* tree, QTreeWidgetItem* item, int column)
{
    if (!item || !item->data(column, Qt::CheckStateRole).isValid())
        return;
    // Without the block each setCheckState below would emit itemChanged and start the rule again
    // from the row it touched. The earlier state is put back at the end, so a caller's own block
    // survives.
    const bool wasBlocked = tree->blockSignals(true);
    const Qt::CheckState s = item->checkState(column);
    // A partially checked item says nothing definite about its children or parents, so both are
    // left as they are.
    if (s != Qt::PartiallyChecked) {
        // Goes upward from the parent, because each ancestor compares the state just written to
        // the one below it. Once one turns partially checked, those above it do too.
        for (QTreeWidgetItem* a = item->parent(); a; a = a->parent()) {
            bool agree = true;
            for (int i = 0; i < a->childCount() && agree; ++i)
                agree = a->child(i)->checkState(column) == s;
            a->setCheckState(column, agree ? s : Qt::PartiallyChecked);
        }
        PushToDescendants(item, column, s);
    }
    tree->blockSignals(wasBlocked);
}

// ---- TriStateCounts

TriStateCounts::TriStateCounts(QTreeWidget* tree, std::function<QTreeWidgetItem*(const QModelIndex&)> itemOf)
    : QObject(tree), m_tree(tree), m_itemOf(std::move(itemOf))
{
    // Connection order matters. QTreeWidget connected itself to the model in its own constructor,
    // and slots run in the order of connection, so itemChanged reaches Apply before the
    // dataChanged handler below notes the row. The other way round, Apply would find no change and
    // skip the rule.
    QAbstractItemModel* model = tree->model();
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) { inserted(parent, first, last); });
    // Taken before the removal, while the rows and their subtrees can still be reached through the
    // parent.
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& parent, int first, int last) { removing(parent, first, last); });
    // The keys are plain item pointers. They must go before the items do, or a new item at an old
    // address would be taken for a known one.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_children.clear();
        m_state.clear();
    });
    // A move can change the parent of whole subtrees, so everything is counted afresh.
    connect(model, &QAbstractItemModel::rowsMoved, this, [this] { rebuild(); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QVector<int>& roles) {
                // An empty role list means that anything may have changed, so it must be treated
                // as a possible change of the box.
                if (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole))
                    return;
                // Only column 0 is counted; a range that starts further right does not touch it.
                if (from.column() > 0)
                    return;
                const QModelIndex parent = from.parent();
                for (int row = from.row(); row <= to.row(); ++row)
                    Note(m_itemOf(m_tree->model()->index(row, 0, parent)));
            });
    // Takes in the rows the tree may already hold; later ones come through rowsInserted.
    rebuild();
}

void TriStateCounts::rebuild()
{
    m_children.clear();
    m_state.clear();
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        add(m_tree->topLevelItem(i));
}

QTreeWidgetItem* TriStateCounts::parentOf(QTreeWidgetItem* item) const
{
    // parent() is null for a top-level item. The invisible root takes its place, so that top-level
    // rows are counted under the same key that inserted and removing use.
    return item->parent() ? item->parent() : m_tree->invisibleRootItem();
}

void TriStateCounts::add(QTreeWidgetItem* item)
{
    // Records the item and its whole subtree, since an item can be inserted with children already
    // attached. The item must not be recorded yet: a second call would overwrite its state but
    // raise its parent's count again.
    QVector<QTreeWidgetItem*> stack{item};
    while (!stack.isEmpty()) {
        QTreeWidgetItem* x = stack.takeLast();
        const int seen = Seen(x);
        m_state.insert(x, seen);
        ++m_children[parentOf(x)].n[IndexOfSeen(seen)];
        for (int i = 0; i < x->childCount(); ++i)
            stack.push_back(x->child(i));
    }
}

void TriStateCounts::inserted(const QModelIndex& parent, int first, int last)
{
    // An invalid parent index stands for the top level. Only the counts change here; the boxes of
    // the ancestors stay as they are until the next tick.
    QTreeWidgetItem* p = parent.isValid() ? m_itemOf(parent) : m_tree->invisibleRootItem();
    if (!p)
        return;
    for (int i = first; i <= last && i < p->childCount(); ++i)
        add(p->child(i));
}

void TriStateCounts::removing(const QModelIndex& parent, int first, int last)
{
    QTreeWidgetItem* p = parent.isValid() ? m_itemOf(parent) : m_tree->invisibleRootItem();
    if (!p)
        return;
    for (int i = first; i <= last && i < p->childCount(); ++i) {
        QTreeWidgetItem* top = p->child(i);
        auto own = m_state.find(top);
        if (own != m_state.end()) {
            // Subtracts the recorded state and not the current one, because the recorded one is
            // what was added. With three checked children, removing one takes n[2] from 3 to 2.
            --m_children[p].n[IndexOfSeen(*own)];
            m_state.erase(own);
        }
        QVector<QTreeWidgetItem*> stack;
        for (int c = 0; c < top->childCount(); ++c)
            stack.push_back(top->child(c));
        // Below the removed row the parents leave as well, so their counts are dropped whole
        // instead of being lowered child by child.
        m_children.remove(top);
        while (!stack.isEmpty()) {
            QTreeWidgetItem* x = stack.takeLast();
            m_state.remove(x);
            m_children.remove(x);
            for (int c = 0; c < x->childCount(); ++c)
                stack.push_back(x->child(c));
        }
    }
}

bool TriStateCounts::Note(QTreeWidgetItem* item)
{
    if (!item)
        return false;
    auto it = m_state.find(item);
    // A row that was not recorded has no share in the counts, so nothing may be subtracted for it.
    if (it == m_state.end())
        return false;
    const int seen = Seen(item);
    if (*it == seen)
        return false;
    // Moves the row from one count of its parent to another: from unchecked to checked lowers n[0]
    // and raises n[2]. Gaining an unchecked box lowers and raises n[0], yet still reports a
    // change.
    Counts& siblings = m_children[parentOf(item)];
    --siblings.n[IndexOfSeen(*it)];
    ++siblings.n[IndexOfSeen(seen)];
    *it = seen;
    return true;
}

bool TriStateCounts::AllChildren(QTreeWidgetItem* parent, Qt::CheckState s) const
{
    auto it = m_children.constFind(parent);
    // One lookup replaces a walk over the children: of 5 children, n[2] = 5 means all are checked,
    // 4 means they are not. A parent without an entry counts as 0.
    const int n = it == m_children.constEnd() ? 0 : it->n[StateIndex(s)];
    return n == parent->childCount();
}

void TriStateCounts::Apply(QTreeWidgetItem* item, int column)
{
    // The counts know nothing of other columns, so these take the rule that walks the siblings.
    if (column != 0) {
        ApplyTriStateRule(m_tree, item, column);
        return;
    }
    // Only a change of the box: a new text, icon or colour of a row changes no tick.
    if (!item || !item->data(0, Qt::CheckStateRole).isValid() || !Note(item))
        return;
    // Blocks the tree, not its model: itemChanged stays silent while dataChanged still reaches
    // Note for each box set below.
    const bool wasBlocked = m_tree->blockSignals(true);
    const Qt::CheckState s = item->checkState(0);
    if (s != Qt::PartiallyChecked) {
        // Note has already counted the item's new state. Each setCheckState then updates the count
        // one level up through dataChanged, before the next round reads it; blocking the model too
        // would leave that count stale.
        for (QTreeWidgetItem* a = item->parent(); a; a = a->parent())
            a->setCheckState(0, AllChildren(a, s) ? s : Qt::PartiallyChecked);
        PushToDescendants(item, 0, s);
    }
    m_tree->blockSignals(wasBlocked);
}

QTreeWidgetItem* HighlightedRow(const QTreeWidget* tree)
{
    return tree->selectedItems().value(0, nullptr);
}

QList<QTreeWidgetItem*> HighlightedRows(const QTreeWidget* list)
{
    QList<QTreeWidgetItem*> rows;
    // Walking the rows gives their order on screen, whatever order they were selected in, and
    // leaves child rows out.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            rows.append(list->topLevelItem(i));
    return rows;
}

int TreeItemIndentation(const QTreeView* tree, const QModelIndex& index)
{
    if (!tree || !index.isValid())
        return 0;
    int depth = 0;
    // Counts the index itself too, so a top-level row has depth 1. With an indentation of 20, a
    // child of a top-level row gets 40 in a decorated tree and 20 in an undecorated one.
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        ++depth;
    const int d = tree->rootIsDecorated() ? 1 : 0;
    return tree->indentation() * (depth + d - 1);
}

bool CellTextCut(const QStyleOptionViewItem& option)
{
    if (option.text.isEmpty())
        return false;
    const QWidget* w = option.widget;
    const QStyle* style = w ? w->style() : QApplication::style();
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &option, w);
    // The style's text rectangle still includes this margin on both sides. With a margin of 3 and
    // a room of 100, text wider than 94 counts as cut.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
    return option.fontMetrics.horizontalAdvance(option.text) > room.width() - 2 * margin;
}

void FitColumn(QTreeWidget* tree, int column, const QStringList& values, int least)
{
    const QStyle* style = tree->style();
    // The cell's text margins, and the header section's padding and its sort arrow.
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1) + 4;
    int width = least;
    // The header is measured in its own font and the values in the tree's, as the two may differ.
    if (const QTreeWidgetItem* header = tree->headerItem())
        width = qMax(width, tree->header()->fontMetrics().horizontalAdvance(header->text(column)) + 24);
    for (const QString& value : values)
        width = qMax(width, tree->fontMetrics().horizontalAdvance(value) + margins);
    // The width is set outright, so a column that is wider at the moment becomes narrower.
    tree->setColumnWidth(column, width);
}

namespace {

// The whole text of a cut cell as its tip, unless the model gives a tip; false when none shows.
bool showCutCellTip(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& laidOut,
                    const QModelIndex& index)
{
    // False passes the event on to the base delegate, which shows the model's own tip if there is
    // one.
    if (event->type() != QEvent::ToolTip || index.data(Qt::ToolTipRole).isValid() || !CellTextCut(laidOut))
        return false;
    // The rectangle ties the tip to its cell: it disappears when the mouse leaves it.
    QToolTip::showText(event->globalPos(), PlainToolTip(laidOut.text), view->viewport(), laidOut.rect);
    return true;
}

void setTreeLook(QTreeWidget* tree)
{
    QFont f = QApplication::font();
    f.setPixelSize(13);
    tree->setFont(f);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setIconSize(QSize(32, 32));
    // The view then takes one row's height for all rows, so rows of differing heights must not be
    // added.
    tree->setUniformRowHeights(true);
    tree->setAttribute(Qt::WA_MacShowFocusRect, false);
}

void setPaletteColours(QWidget* w, const QColor& base, const QColor& window, const QColor* alternate)
{
    QPalette pal = w->palette();
    // All three groups get the same colours, so the tree looks the same in an inactive window or
    // when disabled. A null alternate leaves that colour as it was.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, base);
        pal.setColor(group, QPalette::Window, window);
        pal.setColor(group, QPalette::Text, QColor(192, 193, 194));
        if (alternate)
            pal.setColor(group, QPalette::AlternateBase, *alternate);
    }
    w->setPalette(pal);
}

// Three slices of a 25-28 pixel high picture family: left 25, middle 21, right 32.
struct RowPictures
{
    // References into SkinCache, not copies, so use the struct within a single paint. With the
    // cache off, its three pictures occupy three of the eight slots.
    const QPixmap& left;
    const QPixmap& mid;
    const QPixmap& right;
};

} // namespace

// ---- VistaDelegate

VistaDelegate::VistaDelegate(QTreeView* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

int VistaDelegate::indentation(const QModelIndex& index) const
{
    return TreeItemIndentation(m_tree, index);
}

QSize VistaDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(s.height() + 3);
    return s;
}

bool VistaDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                              const QModelIndex& index)
{
    QStyleOptionViewItem laidOut(option);
    // Fills in the cell's text, which the width test needs; the base class gets the untouched
    // option.
    initStyleOption(&laidOut, index);
    return showCutCellTip(event, view, laidOut, index) || QStyledItemDelegate::helpEvent(event, view, option, index);
}

void VistaDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem copy(option);
    // Keeps the base class from drawing its own highlight and focus frame over the pictures. The
    // tests below therefore read option.state, not the copy.
    copy.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    if (option.version >= 3) {
        const bool selected = option.state & QStyle::State_Selected;
        const bool hover = option.state & QStyle::State_MouseOver;
        bool first = false, last = false, single = false;
        const QTreeView* view = qobject_cast<const QTreeView*>(option.widget);
        if (view && view->selectionBehavior() == QAbstractItemView::SelectRows && index.model()) {
            const QHeaderView* header = view->header();
            first = index.column() == 0;
            // Last means last on screen, so the visual position is translated to a logical column.
            last = index.column() == header->logicalIndex(header->count() - 1);
            // With one visible column the cell is both ends of the row and needs all three slices.
            single = header->count() - header->hiddenSectionCount() == 1;
        }
        if (selected || hover) {
            const RowPictures pics = selected
                ? RowPictures{SkinCache::Pixmap(":/skin/SelectedLeft.png"), SkinCache::Pixmap(":/skin/SelectedMid.png"),
                              SkinCache::Pixmap(":/skin/SelectedRight.png")}
                : RowPictures{SkinCache::Pixmap(":/skin/HoverLeft.png"), SkinCache::Pixmap(":/skin/HoverMid.png"),
                              SkinCache::Pixmap(":/skin/HoverRight.png")};
            const QRect r = option.rect;
            const int h = r.height();
            const int offset = indentation(index);
            // The cell's rectangle starts after the level offset; going back by it lets the
            // picture begin at the row's left edge, under the branch area.
            const int x0 = r.left() - offset;
            if (single) {
                painter->drawPixmap(QRect(x0, r.top(), 25, h), pics.left);
                // 57 is the left 25 plus the right 32. For x0 = 0 and r.right() = 219 the middle
                // is 163 wide and covers 25..187, and the right slice starts at 188.
                painter->drawPixmap(QRect(x0 + 25, r.top(), (r.right() - x0 + 1) - 57, h), pics.mid);
                painter->drawPixmap(QRect(r.right() - 31, r.top(), 32, h), pics.right);
            } else if (first) {
                // Below 26 pixels nothing remains for the middle, so the left slice alone is
                // squeezed into the cell.
                if (r.width() + offset < 26) {
                    painter->drawPixmap(r, pics.left);
                } else {
                    painter->drawPixmap(QRect(x0, r.top(), 25, h), pics.left);
                    painter->drawPixmap(QRect(x0 + 25, r.top(), r.right() - (x0 + 25) + 1, h), pics.mid);
                }
            } else if (last) {
                // The same limit at the right end: 32 pixels for the slice and at least one for
                // the middle.
                if (r.width() < 33) {
                    painter->drawPixmap(r, pics.right);
                } else {
                    painter->drawPixmap(QRect(r.left(), r.top(), r.width() - 32, h), pics.mid);
                    painter->drawPixmap(QRect(r.right() - 31, r.top(), 32, h), pics.right);
                }
            } else {
                // Inner columns come here, and so do all cells when the view does not select whole
                // rows, since the three flags then stay false.
                painter->drawPixmap(r, pics.mid);
            }
        }
    }
    QStyledItemDelegate::paint(painter, copy, index);
}

// ---- VistaTreeWidget

VistaTreeWidget::VistaTreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    setTreeLook(this);
    const QColor alternate(31, 32, 36);
    setPaletteColours(this, QColor(45, 55, 66), QColor(45, 55, 66), &alternate);
    setFrameShape(QFrame::NoFrame);
    setItemDelegate(new VistaDelegate(this));
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignCenter);
    setTextElideMode(Qt::ElideRight);
    // Must exist before the connection below, because the slot uses it without a check. The tree
    // owns it as its parent.
    m_counts = new TriStateCounts(this, [this](const QModelIndex& i) { return QTreeWidget::itemFromIndex(i); });
    connect(this, &QTreeWidget::itemChanged, this, &VistaTreeWidget::slot_itemChanged);
}

QTreeWidgetItem* VistaTreeWidget::itemFromIndex(const QModelIndex& index) const
{
    return QTreeWidget::itemFromIndex(index);
}

void VistaTreeWidget::slot_itemChanged(QTreeWidgetItem* item, int column)
{
    m_counts->Apply(item, column);
}

void VistaTreeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Double clicks of other buttons stop here, so they neither expand a row nor emit a
    // double-click signal.
    if (event->button() == Qt::LeftButton)
        QTreeWidget::mouseDoubleClickEvent(event);
}

void VistaTreeWidget::scrollContentsBy(int dx, int dy)
{
    QTreeWidget::scrollContentsBy(dx, dy);
    // Widgets on the header do not scroll with its sections, so they are placed again after the
    // base class has moved these. A vertical scroll leaves them alone, and a plain header fails
    // the cast.
    if (dx != 0)
        if (CheckBoxHeaderView* h = qobject_cast<CheckBoxHeaderView*>(header()))
            h->fixComboPositions();
}

void VistaTreeWidget::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Filled before the base class draws, so that the cells lie over the background; the separator
    // line comes after it and stays on top.
    if (model()->hasChildren(index))
        painter->fillRect(option.rect, QColor(60, 73, 87));
    QTreeWidget::drawRow(painter, option, index);
    painter->save();
    painter->setPen(QColor(33, 40, 48));
    painter->drawLine(option.rect.left(), option.rect.bottom(), option.rect.right(), option.rect.bottom());
    painter->restore();
    QTreeWidgetItem* item = itemFromIndex(index);
    // The delegate's selection picture extends over the level offset and covers the branch marks
    // there, so they are drawn once more.
    if (index.column() == 0 && item && item->isSelected()) {
        const int x = header()->sectionViewportPosition(0) + dirtyRegionOffset().x();
        drawBranches(painter, QRect(x, option.rect.top(), indentation(), option.rect.height()), index);
    }
}

// ---- CheckBoxTreeWidgetDelegate

CheckBoxTreeWidgetDelegate::CheckBoxTreeWidgetDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void CheckBoxTreeWidgetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    QStyleOptionViewItem copy(option);
    copy.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    const bool selected = option.state & QStyle::State_Selected;
    const bool hover = option.state & QStyle::State_MouseOver;
    if (selected || hover) {
        const QPixmap& pic = SkinCache::Pixmap(selected ? ":/skin/item_selected.png" : ":/skin/item_hover.png");
        const int y = option.rect.top();
        const int h = option.rect.height();
        const int x2 = option.rect.right();
        // The source is cut into 11, 72 and 11 pixels. Drawing starts at x 0, not at the cell, and
        // so covers the level offset. With x2 = 199 the pieces cover 0..10, 11..188 and 189..199.
        painter->drawPixmap(QRect(0, y, 11, h), pic, QRect(0, 0, 11, 25));
        painter->drawPixmap(QRect(11, y, x2 - 21, h), pic, QRect(11, 0, 72, 25));
        painter->drawPixmap(QRect(x2 - 10, y, 11, h), pic, QRect(83, 0, 11, 25));
    }
    QStyledItemDelegate::paint(painter, copy, index);
}

bool CheckBoxTreeWidgetDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                           const QStyleOptionViewItem& option, const QModelIndex& index)
{
    QStyleOptionViewItem laidOut(option);
    initStyleOption(&laidOut, index);
    return showCutCellTip(event, view, laidOut, index) || QStyledItemDelegate::helpEvent(event, view, option, index);
}

// ---- CheckBoxTreeWidget

CheckBoxTreeWidget::CheckBoxTreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    setTreeLook(this);
    setPaletteColours(this, QColor(28, 35, 41), QColor(89, 90, 90), nullptr);
    setFrameShape(QFrame::NoFrame);
    setItemDelegate(new CheckBoxTreeWidgetDelegate(this));
    header()->hide();
    header()->setDefaultAlignment(Qt::AlignCenter);
    setTextElideMode(Qt::ElideRight);
    setStyleSheet("CheckBoxTreeWidget{ border: 1px solid rgb(89,90,90);  }");
    // As in VistaTreeWidget, the counts are created before the slot that uses them is connected.
    m_counts = new TriStateCounts(this, [this](const QModelIndex& i) { return QTreeWidget::itemFromIndex(i); });
    connect(this, &QTreeWidget::itemChanged, this, &CheckBoxTreeWidget::slot_itemChanged);
}

int CheckBoxTreeWidget::itemIndentation(QTreeWidgetItem* item) const
{
    return item ? TreeItemIndentation(this, indexFromItem(item)) : 0;
}

void CheckBoxTreeWidget::slot_itemChanged(QTreeWidgetItem* item, int column)
{
    m_counts->Apply(item, column);
}

void CheckBoxTreeWidget::slot_releaseMouse()
{
    releaseMouse();
}

void CheckBoxTreeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        QTreeWidget::mouseDoubleClickEvent(event);
}

void CheckBoxTreeWidget::showEvent(QShowEvent* event)
{
    QTreeWidget::showEvent(event);
    // Calls made while the tree is hidden return at once, so the measuring happens here. Every
    // show also resets which rows are open.
    resizeToContents();
}

void CheckBoxTreeWidget::resizeToContents()
{
    if (!isVisible())
        return;
    header()->setStretchLastSection(false);
    QStyleOptionViewItem option = viewOptions();
    QAbstractItemDelegate* delegate = itemDelegate();
    int widest = 0;
    int count = 0;
    // One pass over all items, each measured with the level offset of its depth.
    QVector<QPair<QTreeWidgetItem*, int>> stack;
    const int d = rootIsDecorated() ? 1 : 0;
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        stack.push_back({topLevelItem(i), 1});
    while (!stack.isEmpty()) {
        const auto entry = stack.takeLast();
        QTreeWidgetItem* item = entry.first;
        // The formula of TreeItemIndentation, with the depth carried on the stack instead of being
        // found again by climbing the parents. At depth 3, an indentation of 20 in a decorated
        // tree gives 60.
        const int offset = indentation() * (entry.second + d - 1);
        const int w = delegate->sizeHint(option, indexFromItem(item, 0)).width() + offset + 20;
        widest = qMax(widest, w);
        ++count;
        for (int i = item->childCount() - 1; i >= 0; --i)
            stack.push_back({item->child(i), entry.second + 1});
    }
    header()->setMinimumWidth(widest);
    header()->setStretchLastSection(true);
    collapseAll();
    // Items of every level count, open or not: with 64 everything is expanded, with 65 only the
    // first top-level row. Collapsing first clears any earlier expansion.
    if (count > 64) {
        if (topLevelItemCount() > 0)
            topLevelItem(0)->setExpanded(true);
    } else {
        expandAll();
    }
}

// ---- CheckBoxHeaderView

CheckBoxHeaderView::CheckBoxHeaderView(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{
    connect(this, &QHeaderView::sectionResized, this, [this](int logical, int, int) { handleSectionResized(logical); });
    setSectionsMovable(false);
}

void CheckBoxHeaderView::setSectionWidget(int section, QWidget* widget)
{
    // count() is 0 until the header has a model with columns, so install the header on its tree
    // before giving it widgets.
    if (!widget || section < 0 || section >= count() || m_widgets.contains(section))
        return;
    // Only recorded here; showEvent places the widget and makes it visible. Its geometry is in
    // header coordinates, so it should be a child of the header.
    m_widgets.insert(section, widget);
}

void CheckBoxHeaderView::place(int section, QWidget* widget)
{
    // Leaves the last 5 pixels of the section free, where the mouse can still grab the border to
    // resize it: a section of 100 gets a widget of 95.
    widget->setGeometry(sectionViewportPosition(section), 0, sectionSize(section) - 5, height());
}

void CheckBoxHeaderView::showEvent(QShowEvent* event)
{
    for (auto it = m_widgets.begin(); it != m_widgets.end(); ++it) {
        place(it.key(), it.value());
        it.value()->show();
    }
    QHeaderView::showEvent(event);
}

void CheckBoxHeaderView::handleSectionResized(int logical)
{
    // A new width shifts the sections to the right of the resized one as well, so placing goes on
    // to the end in visual order. Those before it do not move.
    for (int v = visualIndex(logical); v >= 0 && v < count(); ++v) {
        const int section = logicalIndex(v);
        if (QWidget* w = m_widgets.value(section, nullptr))
            place(section, w);
    }
}

void CheckBoxHeaderView::fixComboPositions()
{
    for (auto it = m_widgets.begin(); it != m_widgets.end(); ++it)
        place(it.key(), it.value());
}
