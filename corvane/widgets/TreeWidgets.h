// Skinned trees: the multi-column list with selection pictures, the check-box tree with
// tri-state check boxes, and a header that can carry a widget on a section.
#pragma once

#include <QHash>
#include <QHeaderView>
#include <QMap>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <functional>

class QHelpEvent;
class VistaTreeWidget;

// Whether a cell's text, laid out as the option has it (after the delegate's initStyleOption),
// is wider than its room, so that the view shows it elided.
bool CellTextCut(const QStyleOptionViewItem& option);

// Widens a column to at least its header text and each of the values it can show (texts of a
// closed set, such as a type or yes / no), never below `least`.
void FitColumn(QTreeWidget* tree, int column, const QStringList& values, int least);

// The tri-state rule of both trees: the item's state goes to all its descendants, and each
// ancestor becomes checked or unchecked when its direct children agree, partially checked
// otherwise. No itemChanged is emitted for those changes.
void ApplyTriStateRule(QTreeWidget* tree, QTreeWidgetItem* item, int column);

// The tri-state rule of the skinned trees, in time that grows with the rows a change reaches and
// not with their siblings: the tree's model tells it every insert, removal and change of a box
// (also those made with the tree's signals blocked), so that it knows how many children of each
// row hold each state. Column 0 only; another column takes ApplyTriStateRule.
class TriStateCounts : public QObject
{
public:
    TriStateCounts(QTreeWidget* tree, std::function<QTreeWidgetItem*(const QModelIndex&)> itemOf);
    // The rule for an itemChanged of the item: nothing unless its box changed since it was last
    // seen.
    void Apply(QTreeWidgetItem* item, int column);

private:
    struct Counts {
        int n[3] = {0, 0, 0};
    };
    QTreeWidgetItem* parentOf(QTreeWidgetItem* item) const;
    void rebuild();
    void add(QTreeWidgetItem* item);
    void inserted(const QModelIndex& parent, int first, int last);
    void removing(const QModelIndex& parent, int first, int last);
    // Takes the item's state; true when it differs from the one last taken.
    bool Note(QTreeWidgetItem* item);
    bool AllChildren(QTreeWidgetItem* parent, Qt::CheckState s) const;

    QTreeWidget* m_tree;
    std::function<QTreeWidgetItem*(const QModelIndex&)> m_itemOf;
    QHash<const QTreeWidgetItem*, Counts> m_children;
    QHash<const QTreeWidgetItem*, int> m_state;
};

// The rows the operator chose: the highlighted ones. Qt's current item may lie elsewhere (a
// Ctrl+click lets a row go and leaves it current; focus makes a row current without highlighting
// it). HighlightedRow: the first highlighted item at any depth, null when none is;
// HighlightedRows: the highlighted top-level rows, top to bottom.
QTreeWidgetItem* HighlightedRow(const QTreeWidget* tree);
QList<QTreeWidgetItem*> HighlightedRows(const QTreeWidget* list);

// Level offset of an item: indentation x (depth + d - 1), depth 1 for a top-level item, d 1
// when the tree decorates its root items; 0 without a tree or item.
int TreeItemIndentation(const QTreeView* tree, const QModelIndex& index);

class VistaDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit VistaDelegate(QTreeView* tree);
    int indentation(const QModelIndex& index) const;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A cut cell without a tip of its own shows its whole text as the tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    QTreeView* m_tree;
};

class VistaTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit VistaTreeWidget(QWidget* parent = nullptr);
    QTreeWidgetItem* itemFromIndex(const QModelIndex& index) const;

public slots:
    void slot_itemChanged(QTreeWidgetItem* item, int column);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TriStateCounts* m_counts;
};

class CheckBoxTreeWidgetDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CheckBoxTreeWidgetDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

class CheckBoxTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CheckBoxTreeWidget(QWidget* parent = nullptr);
    void resizeToContents();
    int itemIndentation(QTreeWidgetItem* item) const;

public slots:
    void slot_itemChanged(QTreeWidgetItem* item, int column);
    void slot_releaseMouse();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TriStateCounts* m_counts;
};

class CheckBoxHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit CheckBoxHeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);
    // Ignored for a null widget, a section outside 0..count-1, or a section that has a widget.
    void setSectionWidget(int section, QWidget* widget);
    QWidget* sectionWidget(int section) const { return m_widgets.value(section, nullptr); }
    void fixComboPositions();

public slots:
    void handleSectionResized(int logical);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void place(int section, QWidget* widget);
    QMap<int, QWidget*> m_widgets;
};
