// The function pane's layout file "FuncPaneCfg.xml" read into records (Qt Core only), and the
// arithmetic of the home page's grid. The widgets build themselves from these records.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>

class QIODevice;

namespace FuncPaneCfg {

struct Link
{
    QString id;   // command string
    QString name; // text identifier
};

// One link board of the grid.
struct Board
{
    QString id;
    QString name;
    QString imgName; // empty when absent or not a plain file name
    QList<Link> children;
};

struct Grid
{
    QString bgImgName;
    int offsetY = 0;
    int itemOffsetX = 0;
    int itemOffsetY = 0;
    int itemNumX = 1; // at least 1
    int itemOffsetBtm = 0;
    int perX = 0;
    int perWidth = 0;
    QList<Board> boards; // complete boards only, in reading order
};

struct TaskItem
{
    QString id;
    QString type;
};

// Every subPage of one ID, merged in file order.
struct TaskPanel
{
    QString taskPaneImgName; // the last valid value
    QList<TaskItem> items;
};

// Both readers walk the whole document and stop at the end of sysConfig or at the first XML
// error, keeping what was read before it. They return true when the walk ended without an error.
bool ReadGrid(QIODevice* device, Grid& grid);
bool ReadTaskPanel(QIODevice* device, const QString& subPageID, TaskPanel& panel);
// The same on a file; false, and nothing read, when the file cannot be opened.
bool ReadGridFile(const QString& path, Grid& grid);
bool ReadTaskPanelFile(const QString& path, const QString& subPageID, TaskPanel& panel);

// A decimal integer of -100000 ... 100000; anything else counts as 0.
int Number(const QString& text);
// True for a file name of [A-Za-z0-9_.-] without "..": the only names that reach a resource
// path or a style sheet.
bool IsPlainFileName(const QString& name);
// ":/skin/" followed by the name, or empty for an empty name.
QString SkinPath(const QString& imgName);

// Places the boards of the grid in a pane w x h. heightAt(index, x, y, width) lays board
// `index` out for that width and returns its shown height. Fills one rectangle per board and
// returns the content's height, never less than h.
int LayoutGrid(const Grid& grid, int count, int w, int h,
               const std::function<int(int index, int x, int y, int width)>& heightAt, QVector<QRect>& rects);

} // namespace FuncPaneCfg
