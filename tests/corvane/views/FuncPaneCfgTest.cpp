// The layout file's readers and the grid arithmetic, on Qt Core alone.
#include <gtest/gtest.h>

#include <QBuffer>

#include "corvane/views/FuncPaneCfg.h"

namespace {

// Runs the grid reader on XML held in memory. The grid is returned even when the read fails, so a
// test can look at what was kept; pass `ok` to get the reader's verdict as well.
FuncPaneCfg::Grid grid(const QByteArray& xml, bool* ok = nullptr)
{
    QBuffer buffer;
    // The data has to be set before open(), because QBuffer ignores setData() while it is open.
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    FuncPaneCfg::Grid g;
    const bool read = FuncPaneCfg::ReadGrid(&buffer, g);
    if (ok)
        *ok = read;
    return g;
}

// The same for the task panel reader, where `id` picks the subPage elements that count.
FuncPaneCfg::TaskPanel panel(const QByteArray& xml, const QString& id, bool* ok = nullptr)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    FuncPaneCfg::TaskPanel p;
    const bool read = FuncPaneCfg::ReadTaskPanel(&buffer, id, p);
    if (ok)
        *ok = read;
    return p;
}

// One file with the parts of both readers and the traps for each: a board with its name ahead of
// its id and no image, a repeated perX, two subPages of one ID with another between them, and a
// mainItem under systemManager that must not become a board of the pane.
const QByteArray kBothPanels =
    "<sysConfig>"
    "<funPane><itemNumX>2</itemNumX><perWidth>50</perWidth>"
    "<mainItem><id>CMDID_A</id><name>IDCS_A</name><imgName>a.png</imgName>"
    "<subItem><item id=\"CMDID_A1\" name=\"IDCS_A1\"/><item id=\"CMDID_A2\" name=\"IDCS_A2\"/></subItem></mainItem>"
    "<mainItem><name>IDCS_B</name><id>CMDID_B</id></mainItem>"
    "<perX>7</perX><perX>9</perX>"
    "</funPane>"
    "<subPage id=\"CMDID_A\"><topImage>top.png</topImage><taskPaneImgName>pane.png</taskPaneImgName>"
    "<taskItems><taskItem id=\"CMDID_T1\" type=\"2\"/><taskItem id=\"CMDID_T2\" type=\"3\"/></taskItems></subPage>"
    "<subPage id=\"CMDID_OTHER\"><taskItems><taskItem id=\"CMDID_X\" type=\"2\"/></taskItems></subPage>"
    "<subPage id=\"CMDID_A\"><taskItems><taskItem id=\"CMDID_T3\" type=\"1\"/></taskItems></subPage>"
    "<systemManager><mainItem><id>CMDID_SYS</id></mainItem></systemManager>"
    "<resumeCfg flag=\"0\" path=\"\" userName=\"\" password=\"\"/>"
    "</sysConfig>";

TEST(FuncPaneCfgReader, BothReadersTakeTheirPartOfOneFile)
{
    bool ok = false;
    const FuncPaneCfg::Grid g = grid(kBothPanels, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(g.itemNumX, 2);
    EXPECT_EQ(g.perWidth, 50);
    EXPECT_EQ(g.perX, 9); // the last value wins
    // The system menu's boards are not the pane's.
    ASSERT_EQ(g.boards.size(), 2);
    EXPECT_EQ(g.boards[0].id, "CMDID_A");
    EXPECT_EQ(g.boards[0].name, "IDCS_A");
    EXPECT_EQ(g.boards[0].imgName, "a.png");
    ASSERT_EQ(g.boards[0].children.size(), 2);
    EXPECT_EQ(g.boards[0].children[1].id, "CMDID_A2");
    EXPECT_EQ(g.boards[0].children[1].name, "IDCS_A2");
    EXPECT_EQ(g.boards[1].id, "CMDID_B");
    EXPECT_TRUE(g.boards[1].imgName.isEmpty());

    // Two subPages of one ID both count, in file order; the types are the panel's to judge.
    const FuncPaneCfg::TaskPanel p = panel(kBothPanels, "CMDID_A", &ok);
    EXPECT_TRUE(ok);
    // The second CMDID_A subPage names no image, and the one from the first stays.
    EXPECT_EQ(p.taskPaneImgName, "pane.png");
    // Two items come from the first CMDID_A subPage and one from the second; CMDID_X of the
    // subPage between them is skipped.
    ASSERT_EQ(p.items.size(), 3);
    EXPECT_EQ(p.items[0].id, "CMDID_T1");
    EXPECT_EQ(p.items[1].type, "3");
    EXPECT_EQ(p.items[2].id, "CMDID_T3");
    // An ID that no subPage carries gives an empty panel.
    EXPECT_TRUE(panel(kBothPanels, "CMDID_NONE").items.isEmpty());
}

TEST(FuncPaneCfgReader, MalformedFileKeepsWhatCameBeforeTheError)
{
    bool ok = true;
    const QByteArray cut = "<sysConfig><funPane>"
                           "<mainItem><id>CMDID_A</id></mainItem>"
                           "<mainItem><id>CMDID_B</id><subItem><item id=\"CMDID_B1\" name=\"IDCS_B1\"/>";
    // The text ends inside the second board, after its id and one child but before its closing
    // tag.
    FuncPaneCfg::Grid g = grid(cut, &ok);
    EXPECT_FALSE(ok);
    // The board whose end was never read is left out.
    ASSERT_EQ(g.boards.size(), 1);
    EXPECT_EQ(g.boards[0].id, "CMDID_A");

    // Here the error is a closing tag that matches nothing. The first board was complete by then
    // and stays, while the well-formed one behind the error is not reached.
    g = grid("<sysConfig><funPane><mainItem><id>CMDID_A</id></mainItem></wrong><mainItem><id>CMDID_B</id>"
             "</mainItem></funPane></sysConfig>", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(g.boards.size(), 1);

    // Task items are kept one by one, unlike boards, which need their closing tag: the first item
    // counts although its subPage never ends, and the second is lost because the text stops within
    // its attribute.
    const FuncPaneCfg::TaskPanel p =
        panel("<sysConfig><subPage id=\"P\"><taskItems><taskItem id=\"CMDID_1\" type=\"2\"/><taskItem id=", "P", &ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(p.items.size(), 1);
    EXPECT_EQ(p.items[0].id, "CMDID_1");

    // Reading stops at the end of sysConfig.
    g = grid("<sysConfig></sysConfig><funPane><mainItem><id>CMDID_LATE</id></mainItem></funPane>", &ok);
    EXPECT_TRUE(g.boards.isEmpty());

    // A file that cannot be opened reports false and leaves the grid without boards.
    FuncPaneCfg::Grid missing;
    EXPECT_FALSE(FuncPaneCfg::ReadGridFile(QStringLiteral("/nonexistent/FuncPaneCfg.xml"), missing));
    EXPECT_TRUE(missing.boards.isEmpty());
    FuncPaneCfg::TaskPanel none;
    EXPECT_FALSE(FuncPaneCfg::ReadTaskPanelFile(QStringLiteral("/nonexistent/FuncPaneCfg.xml"), "P", none));
}

TEST(FuncPaneCfgReader, OnlyPlainFileNamesReachTheSkinPath)
{
    // Letters, digits, dots, dashes and underscores pass. Two dots in a row are refused even
    // without a slash, and so are separators of either kind, spaces, non-ASCII letters, the empty
    // name, the brackets and semicolon that have a meaning in style sheets, and the percent sign
    // that QString::arg() would take for a place marker.
    const std::pair<const char*, bool> names[] = {
        {"funcPane_live.png", true}, {"a-b.c_d.ico", true},   {"../qss/x.png", false}, {"a..png", false},
        {"/etc/passwd", false},      {"x.png);}*{", false},   {"x png", false},        {"", false},
        {"skin\\x.png", false},      {"名字.png", false},       {"x%1.png", false},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.first);
        EXPECT_EQ(FuncPaneCfg::IsPlainFileName(QString::fromUtf8(n.first)), n.second);
        // The same name goes in as a board image and as a panel image, since both readers have to
        // apply the check.
        const QByteArray xml = QByteArray("<sysConfig><funPane><mainItem><imgName>") + n.first +
                               "</imgName></mainItem></funPane><subPage id=\"P\"><taskPaneImgName>" + n.first +
                               "</taskPaneImgName></subPage></sysConfig>";
        const FuncPaneCfg::Grid g = grid(xml);
        // A refused name costs the board only its image; the board itself stays in the grid.
        ASSERT_EQ(g.boards.size(), 1);
        EXPECT_EQ(g.boards[0].imgName.isEmpty(), !n.second);
        EXPECT_EQ(panel(xml, "P").taskPaneImgName.isEmpty(), !n.second);
    }
    EXPECT_EQ(FuncPaneCfg::SkinPath("a.png"), ":/skin/a.png");
    // An empty name gives an empty path and not the bare skin folder, so a caller can still tell
    // that there is no image.
    EXPECT_TRUE(FuncPaneCfg::SkinPath("").isEmpty());
}

TEST(FuncPaneCfgReader, NumbersOutsideTheRangeCountAsZero)
{
    // Both ends of the range, -100000 and 100000, are still accepted. One step beyond gives 0 and
    // is not pulled back to the limit. Spaces around the digits are allowed; exponents and hex are
    // not.
    const std::pair<const char*, int> numbers[] = {
        {"12", 12},       {" 40 ", 40}, {"-100000", -100000}, {"100000", 100000}, {"100001", 0},
        {"-100001", 0},   {"2147483648", 0}, {"99999999999999999999", 0}, {"abc", 0}, {"1e3", 0},
        {"0x10", 0},      {"", 0},
    };
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.first);
        EXPECT_EQ(FuncPaneCfg::Number(QString::fromLatin1(n.first)), n.second);
    }
    // Columns below 1, also a number out of range, count as 1.
    for (const char* columns : {"0", "-3", "500000", "many"}) {
        SCOPED_TRACE(columns);
        // The two rules work in turn: 500000 is out of range and reads as 0, and 0 columns then
        // become 1.
        EXPECT_EQ(grid(QByteArray("<sysConfig><funPane><itemNumX>") + columns + "</itemNumX></funPane></sysConfig>").itemNumX, 1);
    }
}

// One call of LayoutGrid: the grid's settings, the pane's size, the height each board reports, and
// the rectangles and content height expected back.
struct GridCase
{
    const char* what;
    // perWidth and perX are percentages of the pane's width; the other distances are pixels.
    int columns, perWidth, perX, gap, offsetY, bottom;
    int w, h;
    QVector<int> heights;
    QVector<QRect> rects;
    int content;
};

// A column is its share of the used width less the gap: 1000 * 50 / 100 = 500, 500 / 2 - 10 = 240.
// The second board then starts at 100 + 240 + 10 = 350. The content height is the last row's top
// plus the tallest board and the bottom space, 120 + 120 + 30 = 270 in one case, but never less
// than the pane's height.
const GridCase kGridCases[] = {
    {"two columns in half the width", 2, 50, 10, 10, 0, 0, 1000, 300, {100, 100, 100},
     {{100, 0, 240, 100}, {350, 0, 240, 100}, {100, 100, 240, 100}}, 300},
    {"one board per row", 1, 100, 0, 0, 5, 0, 400, 100, {100, 100}, {{0, 5, 400, 100}, {0, 105, 400, 100}}, 205},
    // Rows advance by the tallest board so far: the short third row still moves the fourth by 140.
    {"tallest so far", 1, 100, 0, 0, 0, 0, 200, 50, {140, 100, 100, 100},
     {{0, 0, 200, 140}, {0, 140, 200, 100}, {0, 280, 200, 100}, {0, 420, 200, 100}}, 560},
    {"short grid stretched to the pane", 3, 90, 5, 20, 40, 40, 1280, 700, {100}, {{64, 40, 364, 100}}, 700},
    {"bottom space added", 2, 100, 0, 0, 0, 30, 100, 50, {100, 120, 100},
     {{0, 0, 50, 100}, {50, 0, 50, 120}, {0, 120, 50, 100}}, 270},
    {"gap wider than a column", 2, 10, 0, 100, 0, 0, 100, 10, {100}, {{0, 0, -95, 100}}, 100},
};

TEST(FuncPaneGrid, PlacesBoardsByColumnsAndTallestRow)
{
    for (const GridCase& c : kGridCases) {
        SCOPED_TRACE(c.what);
        FuncPaneCfg::Grid g;
        g.itemNumX = c.columns;
        g.perWidth = c.perWidth;
        g.perX = c.perX;
        g.itemOffsetX = c.gap;
        g.offsetY = c.offsetY;
        g.itemOffsetBtm = c.bottom;
        QVector<int> widths;
        QVector<QRect> rects;
        const int content = FuncPaneCfg::LayoutGrid(g, c.heights.size(), c.w, c.h,
            [&](int index, int, int, int width) {
                // The callback gets the column width and answers with the board's height, as a
                // board's height may depend on its width. The widths are noted to be compared with
                // the rectangles below.
                widths << width;
                return c.heights[index];
            },
            rects);
        EXPECT_EQ(rects, c.rects);
        EXPECT_EQ(content, c.content);
        for (int i = 0; i < widths.size(); ++i)
            EXPECT_EQ(widths[i], c.rects[i].width());
    }
}

TEST(FuncPaneGrid, ExtremeNumbersStayInsideWidgetCoordinates)
{
    // The settings are the largest magnitudes that Number() lets through. Multiplied out, 16777215
    // * 100000 is about 1.7e12, far beyond a 32-bit int, so the limits below fail if the
    // arithmetic wraps.
    FuncPaneCfg::Grid g;
    g.perWidth = 100000;
    g.perX = -100000;
    g.offsetY = 100000;
    g.itemOffsetBtm = 100000;
    g.itemOffsetX = -100000;
    QVector<QRect> rects;
    const int content = FuncPaneCfg::LayoutGrid(g, 3, 16777215, 10, [](int, int, int, int) { return 16777215; }, rects);
    ASSERT_EQ(rects.size(), 3);
    for (const QRect& r : rects) {
        EXPECT_LE(r.width(), 16777215);
        EXPECT_GE(r.x(), -16777215);
        EXPECT_LE(r.y(), 16777215);
    }
    // One board's height together with offsetY already exceeds the limit, so the content height
    // must come out as exactly the limit.
    EXPECT_EQ(content, 16777215);
}

} // namespace
