/*
 * Reads the pane's XML layout into plain records and computes the rectangles of the home page's
 * boards. walkDocument looks for the outer elements and hands each match to a reader built on
 * walkInside, which consumes that element through its end tag. All of them share one forward-only
 * stream reader, so each callback must report truthfully whether it has already read past its
 * element. LayoutGrid is independent of the parsing and works on a filled Grid.
 */
#include "corvane/views/FuncPaneCfg.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace FuncPaneCfg {

namespace {

const qint64 kNumberLimit = 100000;
// The largest widget coordinate Qt accepts.
const qint64 kCoordinateLimit = (1 << 24) - 1;

// Takes 64 bits so that sums and products beyond int are cut to the limit rather than wrapped:
// 20000000 becomes 16777215.
int clampCoordinate(qint64 v)
{
    return static_cast<int>(std::max(-kCoordinateLimit, std::min(kCoordinateLimit, v)));
}

QString elementText(QXmlStreamReader& r)
{
    // The reader must stand on a start tag and ends on the matching end tag, which is why callers
    // then return true. Text of nested elements is left out: "1<b>7</b>2" gives "12".
    return r.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
}

QString fileName(QXmlStreamReader& r)
{
    const QString name = elementText(r);
    return IsPlainFileName(name) ? name : QString();
}

// Hands every start element below the current one to onStart, up to the current element's end.
// onStart returns true when it read its element through its end tag. Returns true when that end
// was reached without an error.
template <class OnStart>
bool walkInside(QXmlStreamReader& r, OnStart onStart)
{
    // Counts the open elements, the current one included. Inside a, the input <b><c/></b></a>
    // takes the depth through 2, 3, 2, 1 and 0, where the walk stops.
    int depth = 1;
    while (depth > 0 && !r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // An element that onStart consumed has had its end tag read as well, so raising the
            // depth for it would make the walk run past the current element.
            if (!onStart())
                ++depth;
        } else if (r.isEndElement()) {
            --depth;
        }
    }
    return depth == 0 && !r.hasError();
}

// Every start element of the document, up to the end of sysConfig or the first error.
template <class OnStart>
bool walkDocument(QIODevice* device, OnStart onStart)
{
    QXmlStreamReader r(device);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement())
            onStart(r);
        else if (r.isEndElement() && r.name() == QLatin1String("sysConfig"))
            break;
    }
    // Content after the end of sysConfig is not read, so an error there does not count. A document
    // that breaks off earlier does give false.
    return !r.hasError();
}

bool readSubItem(QXmlStreamReader& r, Board& board)
{
    return walkInside(r, [&] {
        if (r.name() == QLatin1String("item")) {
            const QXmlStreamAttributes a = r.attributes();
            board.children.append({a.value(QLatin1String("id")).toString(), a.value(QLatin1String("name")).toString()});
        }
        // Returning false lets the walk descend, so items nested deeper are collected too.
        return false;
    });
}

// A board counts only when its end tag was read.
bool readMainItem(QXmlStreamReader& r, Board& board)
{
    return walkInside(r, [&] {
        // The reference points into the reader's own data, so it is compared before a branch moves
        // the reader on.
        const QStringRef name = r.name();
        if (name == QLatin1String("id"))
            board.id = elementText(r);
        else if (name == QLatin1String("name"))
            board.name = elementText(r);
        else if (name == QLatin1String("imgName"))
            board.imgName = fileName(r);
        else if (name == QLatin1String("subItem"))
            readSubItem(r, board);
        else
            return false;
        return true;
    });
}

void readFunPane(QXmlStreamReader& r, Grid& grid)
{
    walkInside(r, [&] {
        const QStringRef name = r.name();
        if (name == QLatin1String("mainItem")) {
            Board board;
            // A board cut off by an error is dropped, while the boards and numbers read before it
            // stay in the grid.
            if (readMainItem(r, board))
                grid.boards.append(board);
        } else if (name == QLatin1String("offsetY")) {
            grid.offsetY = Number(elementText(r));
        } else if (name == QLatin1String("itemOffsetX")) {
            grid.itemOffsetX = Number(elementText(r));
        } else if (name == QLatin1String("itemOffsetY")) {
            grid.itemOffsetY = Number(elementText(r));
        } else if (name == QLatin1String("itemNumX")) {
            // LayoutGrid divides by this value; "0", "-3" or "abc" all give one column.
            grid.itemNumX = std::max(1, Number(elementText(r)));
        } else if (name == QLatin1String("itemOffsetBtm")) {
            grid.itemOffsetBtm = Number(elementText(r));
        } else if (name == QLatin1String("perX")) {
            grid.perX = Number(elementText(r));
        } else if (name == QLatin1String("perWidth")) {
            grid.perWidth = Number(elementText(r));
        } else if (name == QLatin1String("bgImgName")) {
            grid.bgImgName = fileName(r);
        } else {
            return false;
        }
        return true;
    });
}

void readTaskItems(QXmlStreamReader& r, TaskPanel& panel)
{
    walkInside(r, [&] {
        if (r.name() == QLatin1String("taskItem")) {
            const QXmlStreamAttributes a = r.attributes();
            panel.items.append({a.value(QLatin1String("id")).toString(), a.value(QLatin1String("type")).toString()});
        }
        return false;
    });
}

void readSubPage(QXmlStreamReader& r, TaskPanel& panel)
{
    walkInside(r, [&] {
        const QStringRef name = r.name();
        if (name == QLatin1String("taskPaneImgName")) {
            // An empty or refused name keeps the image from an earlier element or an earlier
            // subPage of the same ID.
            const QString image = fileName(r);
            if (!image.isEmpty())
                panel.taskPaneImgName = image;
        } else if (name == QLatin1String("topImage")) {
            // Skips the whole subtree, so a taskItems or taskPaneImgName inside topImage is not
            // taken for the panel's own.
            r.skipCurrentElement();
        } else if (name == QLatin1String("taskItems")) {
            readTaskItems(r, panel);
        } else {
            return false;
        }
        return true;
    });
}

} // namespace

int Number(const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    // Text such as "12x", "1.5" or "100001" ends here as 0, while " 42 " is trimmed and gives 42.
    if (!ok || v < -kNumberLimit || v > kNumberLimit)
        return 0;
    return static_cast<int>(v);
}

bool IsPlainFileName(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return false;
    // Spelled out as ASCII ranges because QChar's letter test would also admit accented and
    // non-Latin letters. "bg_1.png" passes; "a/b.png" fails on the slash.
    for (const QChar ch : name) {
        const ushort u = ch.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
                        u == '.' || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

QString SkinPath(const QString& imgName)
{
    return imgName.isEmpty() ? QString() : QStringLiteral(":/skin/") + imgName;
}

bool ReadGrid(QIODevice* device, Grid& grid)
{
    // Several funPane elements fill the same grid: boards are appended, and a later number
    // replaces an earlier one.
    return walkDocument(device, [&](QXmlStreamReader& r) {
        if (r.name() == QLatin1String("funPane"))
            readFunPane(r, grid);
    });
}

bool ReadTaskPanel(QIODevice* device, const QString& subPageID, TaskPanel& panel)
{
    return walkDocument(device, [&](QXmlStreamReader& r) {
        if (r.name() == QLatin1String("subPage") && r.attributes().value(QLatin1String("id")) == subPageID)
            readSubPage(r, panel);
    });
}

bool ReadGridFile(const QString& path, Grid& grid)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    return ReadGrid(&file, grid);
}

bool ReadTaskPanelFile(const QString& path, const QString& subPageID, TaskPanel& panel)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    return ReadTaskPanel(&file, subPageID, panel);
}

// With w 1000, perX 5, perWidth 90, itemNumX 3 and itemOffsetX 10, a column is 900 / 3 = 300 wide
// and a board 290. The boards of a row start at x 50, 350 and 650.
int LayoutGrid(const Grid& grid, int count, int w, int h,
               const std::function<int(int index, int x, int y, int width)>& heightAt, QVector<QRect>& rects)
{
    rects.clear();
    rects.reserve(std::max(0, count));
    const qint64 columns = std::max(1, grid.itemNumX);
    const qint64 column = (qint64(grid.perWidth) * w / 100) / columns;
    const int width = clampCoordinate(column - grid.itemOffsetX);
    qint64 y = grid.offsetY;
    // The tallest board so far, not of the current row alone.
    qint64 rowHeight = 0;
    int index = 0;
    while (index < count) {
        qint64 x = qint64(grid.perX) * w / 100;
        for (qint64 k = 0; k < columns && index < count; ++k, ++index) {
            const int bx = clampCoordinate(x);
            const int by = clampCoordinate(y);
            // Called once per board in index order, before its rectangle is stored, because the
            // height depends on the width given here.
            const int shown = heightAt(index, bx, by, width);
            rects.append(QRect(bx, by, width, shown));
            rowHeight = std::max<qint64>(rowHeight, shown);
            x += column;
        }
        // From y 20, a first row with heights 100, 80 and 120 puts the second at 140. If that row
        // is only 50 high, the third still starts 120 lower, at 260.
        y += rowHeight;
    }
    // With no boards the loop is skipped and the result is offsetY plus itemOffsetBtm, or h if
    // that is larger.
    return clampCoordinate(std::max<qint64>(y + grid.itemOffsetBtm, h));
}

} // namespace FuncPaneCfg
