// What a tree view cuts: the texts of the cells wider than their column, and of the items that
// run past the viewport's right edge (a tree of names in a narrow panel). Each measured as the
// view's delegate lays it out, with its check box, icon and margins.
#pragma once

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <functional>

namespace cellfit {

inline QStyleOptionViewItem Option(const QTreeView* tree)
{
    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.widget = tree;
    option.font = tree->font();
    option.fontMetrics = tree->fontMetrics();
    option.decorationSize = tree->iconSize().isValid() ? tree->iconSize() : QSize(16, 16);
    return option;
}

inline int Needed(const QTreeView* tree, const QModelIndex& index)
{
    QStyleOptionViewItem option = Option(tree);
    option.rect = tree->visualRect(index);
    return tree->itemDelegate(index)->sizeHint(option, index).width();
}

// Every index of the model, depth first.
inline void Visit(const QAbstractItemModel* model, const std::function<void(const QModelIndex&)>& f,
                  const QModelIndex& parent = QModelIndex())
{
    for (int r = 0; r < model->rowCount(parent); ++r) {
        for (int c = 0; c < model->columnCount(parent); ++c)
            f(model->index(r, c, parent));
        Visit(model, f, model->index(r, 0, parent));
    }
}

inline QStringList CutCells(const QTreeView* tree)
{
    QStringList cut;
    Visit(tree->model(), [&](const QModelIndex& index) {
        const QString text = index.data().toString();
        if (!text.isEmpty() && Needed(tree, index) > tree->header()->sectionSize(index.column()))
            cut << text;
    });
    return cut;
}

inline QStringList CutNames(const QTreeView* tree)
{
    QStringList cut;
    Visit(tree->model(), [&](const QModelIndex& index) {
        const QString text = index.data().toString();
        if (index.column() == 0 && !text.isEmpty() &&
            tree->visualRect(index).left() + Needed(tree, index) > tree->viewport()->width())
            cut << text;
    });
    return cut;
}

} // namespace cellfit
