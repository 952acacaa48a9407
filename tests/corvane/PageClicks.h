#pragma once

// Real clicks on item views, as an operator chooses rows: a click, a Ctrl+click, a tick of the
// row's box, focus given to the list. Each moves Qt's current item and selection the way the
// mouse and keyboard do, so a page that acts on its current item instead of its chosen rows shows.

#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace page_clicks {

// The model index of a tree widget's item, at any depth (QTreeWidget keeps its own protected).
inline QModelIndex IndexOf(QTreeWidget* tree, QTreeWidgetItem* item, int column = 0)
{
    if (!item)
        return QModelIndex();
    QTreeWidgetItem* parent = item->parent();
    if (!parent)
        return tree->model()->index(tree->indexOfTopLevelItem(item), column);
    return tree->model()->index(parent->indexOfChild(item), column, IndexOf(tree, parent));
}

inline QRect RowRect(QAbstractItemView* view, const QModelIndex& index)
{
    view->scrollTo(index);
    QApplication::processEvents();
    return view->visualRect(index);
}

// A click in the middle of the cell, with the given keyboard modifiers.
inline void ClickRow(QAbstractItemView* view, const QModelIndex& index,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QRect rect = RowRect(view, index);
    ASSERT_TRUE(rect.isValid()) << "row not shown";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, rect.center());
    QApplication::processEvents();
}

inline void CtrlClickRow(QAbstractItemView* view, const QModelIndex& index)
{
    ClickRow(view, index, Qt::ControlModifier);
}

// Where the style draws the check box of the cell shown at `rect`.
inline QRect CheckBoxRect(QAbstractItemView* view, const QModelIndex& index, const QRect& rect)
{
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = rect;
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.index = index;
    return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
}

// A click on the row's check box; the current row and the selection stay where they were.
inline void ClickBox(QAbstractItemView* view, const QModelIndex& index)
{
    const QRect rect = RowRect(view, index);
    ASSERT_TRUE(rect.isValid()) << "row not shown";
    const QRect box = CheckBoxRect(view, index, rect);
    ASSERT_TRUE(box.isValid()) << "row has no check box";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    QApplication::processEvents();
}

// The same click, and the box is ticked or cleared by it.
inline void TickRow(QAbstractItemView* view, const QModelIndex& index)
{
    const Qt::CheckState before = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
    ClickBox(view, index);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_NE(before, Qt::CheckState(index.data(Qt::CheckStateRole).toInt())) << "the tick did not take";
}

// Focus by the keyboard: Qt makes the first row current without selecting it.
inline void FocusList(QAbstractItemView* view)
{
    view->window()->activateWindow();
    view->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// Space on the list: the current row's box toggles; the selection stays.
inline void PressSpace(QAbstractItemView* view)
{
    QTest::keyClick(view, Qt::Key_Space);
    QApplication::processEvents();
}

// Down on the list: the next row becomes current and, in a list that highlights, the highlighted one.
inline void PressDown(QAbstractItemView* view)
{
    QTest::keyClick(view, Qt::Key_Down);
    QApplication::processEvents();
}

// A row of a table of cases: what the operator does, in order, on the rows a test names by its
// own numbers (the test resolves them to indexes).
enum class Act { Click, CtrlClick, Tick, Focus, Space, Down };
struct Step
{
    Act act;
    int row; // unused for Focus, Space and Down
};

inline std::string Describe(const std::vector<Step>& steps)
{
    static const char* const kNames[] = {"click", "ctrl+click", "tick", "focus", "space", "down"};
    std::string out;
    for (const Step& s : steps) {
        out += out.empty() ? "" : ", ";
        out += kNames[int(s.act)];
        if (s.act != Act::Focus && s.act != Act::Space && s.act != Act::Down)
            out += " " + std::to_string(s.row);
    }
    return out.empty() ? "nothing" : out;
}

inline void Play(QAbstractItemView* view, const std::vector<Step>& steps,
                 const std::function<QModelIndex(int)>& indexOf)
{
    for (const Step& s : steps) {
        switch (s.act) {
        case Act::Click:
            ClickRow(view, indexOf(s.row));
            break;
        case Act::CtrlClick:
            CtrlClickRow(view, indexOf(s.row));
            break;
        case Act::Tick:
            TickRow(view, indexOf(s.row));
            break;
        case Act::Focus:
            FocusList(view);
            break;
        case Act::Space:
            PressSpace(view);
            break;
        case Act::Down:
            PressDown(view);
            break;
        }
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace page_clicks
