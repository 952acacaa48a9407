// Layout table, cell geometry, events, hit test, swap and the cell widget of the split screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <numeric>
#include <set>
#include <vector>

#include <xcb/xcb.h>

#include "corvane/display/VideoDisplayWndManager.h"
#include "tests/corvane/display/RefreshArea.h"

using Info = CVideoDisplayWndManager::_region_info;
using Words = std::array<long long, 4>; // code, words 2, 3, 4 as 32-bit values

namespace {

// Records each event as four numbers, so that whole sequences can be compared with plain lists.
// Its two filters separate the size reports, code 0x105, from the events of layout, selection and
// enlargement.
class Recorder : public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    void Update(MV_INTERACTION_DEF::event_notify_param e, CObservable<MV_INTERACTION_DEF::event_notify_param>*) override
    {
        // Words 1 and 5 are expected to be 0 in every event and are not recorded.
        EXPECT_EQ(e.words[1], 0u);
        EXPECT_EQ(e.words[5], 0u);
        // The code is taken as unsigned and the other words as signed 32-bit values, so that "no
        // cell" compares as -1 and not as 4294967295.
        events.push_back({static_cast<long long>(static_cast<uint32_t>(e.words[0])), static_cast<int32_t>(e.words[2]),
                          static_cast<int32_t>(e.words[3]), static_cast<int32_t>(e.words[4])});
    }
    // Events without the size reports.
    std::vector<Words> Changes() const
    {
        std::vector<Words> out;
        for (const Words& w : events)
            if (w[0] != 0x105)
                out.push_back(w);
        return out;
    }
    std::vector<Words> Sizes() const
    {
        std::vector<Words> out;
        for (const Words& w : events)
            if (w[0] == 0x105)
                out.push_back(w);
        return out;
    }
    std::vector<Words> events;
};

// Cells covered by the block of a layout.
int BlockCells(const Info& info)
{
    // No block counts as one cell, so that a caller who subtracts the block and adds one place
    // back gets the plain grid.
    if (info.blocks.empty())
        return 1;
    // The list holds the first and last grid cell of the block, its opposite corners. For 0 and 4
    // in three columns that is rows 0 to 1 and columns 0 to 1, so 4 cells.
    const std::list<int>& b = *info.blocks.begin();
    const int f = b.front(), l = b.back();
    return (l / info.cols - f / info.cols + 1) * (l % info.cols - f % info.cols + 1);
}

// Works on a parent that is never shown: places, events and hits come from the manager's own
// geometry, and a change of size is announced by calling OnSize by hand.
class DisplayTest : public ::testing::Test
{
protected:
    void Make(int cells, int width, int height)
    {
        parent = std::make_unique<QWidget>();
        parent->resize(width, height);
        manager = std::make_unique<CVideoDisplayWndManager>();
        manager->Initial(parent.get(), cells);
        // Added after Initial, so the log begins with the first layout.
        manager->AddObserver(&log);
    }
    void TearDown() override
    {
        // Quit runs while parent, manager and log all still exist; the members then go in reverse
        // order, the log first.
        if (manager)
            manager->Quit();
    }
    QRect Rect(int i) const
    {
        // For an index without a cell the rectangle stays null, which the test of absent cells
        // relies on.
        QRect r;
        manager->GetRegionCellRect(i, r);
        return r;
    }

    std::unique_ptr<QWidget> parent;
    std::unique_ptr<CVideoDisplayWndManager> manager;
    Recorder log;
};

// QRect counts its bottom right point as inside, so two equal points make a rectangle of 1 x 1,
// not an empty one.
const QRect kParked(QPoint(0, 0), QPoint(0, 0));

} // namespace

TEST(LayoutTable, LookupRoundsUpWithinItsMode)
{
    // The table is static: the lookups below need no instance, but one must have been constructed
    // before them.
    CVideoDisplayWndManager m; // fills the table
    struct Case
    {
        int count, mode, result, rows, cols, first, last; // first < 0: no block
    };
    // A count between two layouts goes up to the next: 5 gives 6, which is a 3 x 3 grid whose
    // block from 0 to 4 joins four cells into one. In mode 3 a count above the largest gives 132,
    // while mode 1 falls back to 1 beyond 16. Zero, negative counts and unknown modes give one
    // cell.
    const Case cases[] = {
        {500, 3, 132, 11, 12, -1, -1}, {132, 3, 132, 11, 12, -1, -1}, {0, 3, 1, 1, 1, -1, -1},
        {-5, 3, 1, 1, 1, -1, -1},      {1, 3, 1, 1, 1, -1, -1},       {2, 3, 4, 2, 2, -1, -1},
        {5, 3, 6, 3, 3, 0, 4},         {7, 3, 8, 4, 4, 0, 10},        {11, 3, 13, 4, 4, 5, 10},
        {57, 3, 57, 8, 8, 20, 31},     {86, 3, 90, 9, 10, -1, -1},    {90, 3, 90, 9, 10, -1, -1},
        {101, 3, 102, 10, 11, 37, 61}, {103, 3, 110, 10, 11, -1, -1}, {122, 3, 132, 11, 12, -1, -1},
        {16, 1, 16, 1, 16, -1, -1},    {17, 1, 1, 1, 1, -1, -1},      {4, 2, 4, 4, 1, -1, -1},
        {4, 0, 1, 1, 1, -1, -1},       {4, 7, 1, 1, 1, -1, -1},       {-3, 1, 1, 1, 1, -1, -1},
    };
    for (const Case& c : cases) {
        Info info;
        // Values that no lookup returns, so a result left unwritten would be noticed.
        std::pair<int, int> result{99, 99};
        EXPECT_TRUE(CVideoDisplayWndManager::GetRegionSplitInfo({c.count, c.mode}, info, result));
        const std::string at = std::to_string(c.count) + "," + std::to_string(c.mode);
        // The mode comes back as it was given, even an unknown one such as 7.
        EXPECT_EQ(result, std::make_pair(c.result, c.mode)) << at;
        EXPECT_EQ(info.rows, c.rows) << at;
        EXPECT_EQ(info.cols, c.cols) << at;
        if (c.first < 0) {
            EXPECT_TRUE(info.blocks.empty()) << at;
        } else {
            ASSERT_EQ(info.blocks.size(), 1u) << at;
            EXPECT_EQ(*info.blocks.begin(), (std::list<int>{c.first, c.last})) << at;
        }
    }
    CVideoDisplayWndManager second;
    // A second instance must not fill the table again, so the number of entries stays the same.
    EXPECT_EQ(CVideoDisplayWndManager::RegionTableSize(), 60u);
}

TEST(LayoutTable, EveryEntryCountsItsCells)
{
    CVideoDisplayWndManager m;
    int entries = 0;
    for (int mode = 1; mode <= 3; ++mode) {
        for (int n = 1; n <= 132; ++n) {
            Info info;
            std::pair<int, int> result;
            CVideoDisplayWndManager::GetRegionSplitInfo({n, mode}, info, result);
            // A count that was rounded to another one has no entry of its own.
            if (result.first != n)
                continue;
            ++entries;
            // The block takes one place instead of many. For 13 the grid is 4 x 4 and the block
            // from 5 to 10 covers 4 cells: 16 - 3 = 13. For 57 it is 8 x 8 with a block of 8: 64 -
            // 7 = 57.
            EXPECT_EQ(n, info.rows * info.cols - (BlockCells(info) - 1)) << n << "," << mode;
            EXPECT_LE(info.blocks.size(), 1u);
        }
    }
    // The same number as the table's size, so each entry can be reached by its own count.
    EXPECT_EQ(entries, 60);
}

TEST(LayoutGeometry, EveryGridLayoutAtEverySize)
{
    CVideoDisplayWndManager m;
    // Large and small areas, with sides that do not divide evenly among the columns and rows, so
    // that spare pixels have to be shared out.
    const QSize areas[] = {{1920, 1080}, {103, 64}, {1001, 777}, {640, 480}, {30, 30}, {133, 57}};
    for (int n = 1; n <= 132; ++n) {
        Info info;
        std::pair<int, int> result;
        CVideoDisplayWndManager::GetRegionSplitInfo({n, 3}, info, result);
        // Leaves each layout to be checked once, under its own count.
        if (result.first != n)
            continue;
        for (const QSize& area : areas) {
            const int W = area.width(), H = area.height();
            const std::string at = std::to_string(n) + " in " + std::to_string(W) + "x" + std::to_string(H);
            const std::vector<QRect> rects = CVideoDisplayWndManager::LayoutRects(W, H, info);
            // In the smallest areas the block, one pixel short, may miss a 1-pixel grid cell, which
            // the compaction then hands to a cell beyond the count (parked later).
            ASSERT_GE(static_cast<int>(rects.size()), n) << at;
            // The exact number holds for the three areas with both sides at 100 or more; 103 x 64
            // and 133 x 57 are too low for it and get the looser check above.
            if (W >= 100 && H >= 100) {
                EXPECT_EQ(static_cast<int>(rects.size()), n) << at;
            }
            for (int i = 0; i < n; ++i) {
                // Inside the 1-pixel margin, with the cell's own 1-pixel inset.
                EXPECT_GE(rects[i].left(), 2) << at;
                EXPECT_GE(rects[i].top(), 2) << at;
                EXPECT_LE(rects[i].right(), W - 3) << at;
                EXPECT_LE(rects[i].bottom(), H - 3) << at;
                // Compares each pair once.
                for (int j = i + 1; j < n; ++j)
                    EXPECT_FALSE(rects[i].intersects(rects[j])) << at << " cells " << i << " " << j;
            }
            // The grid: columns and rows 2 pixels apart, the spare pixels to the left and top.
            const int cols = info.cols, rows = info.rows;
            for (int c = 0; c + 1 < cols; ++c) {
                const QRect a = CVideoDisplayWndManager::GridRect(W, H, rows, cols, c);
                const QRect b = CVideoDisplayWndManager::GridRect(W, H, rows, cols, c + 1);
                // A difference of 3 is a gap of 2, because right() is the last pixel inside. With
                // cells at 2 to 33 and from 36 on, the pixels 34 and 35 are free.
                EXPECT_EQ(b.left() - a.right(), 3) << at;
                // Sizes differ by one pixel at most and do not grow towards the right, so a spare
                // pixel goes to the earlier columns.
                EXPECT_GE(a.width(), b.width()) << at;
                EXPECT_LE(a.width() - b.width(), 1) << at;
            }
            for (int r = 0; r + 1 < rows; ++r) {
                const QRect a = CVideoDisplayWndManager::GridRect(W, H, rows, cols, r * cols);
                const QRect b = CVideoDisplayWndManager::GridRect(W, H, rows, cols, (r + 1) * cols);
                EXPECT_EQ(b.top() - a.bottom(), 3) << at;
                EXPECT_GE(a.height(), b.height()) << at;
                EXPECT_LE(a.height() - b.height(), 1) << at;
            }
            const QRect lastCell = CVideoDisplayWndManager::GridRect(W, H, rows, cols, rows * cols - 1);
            EXPECT_EQ(lastCell.right(), W - 3) << at << ": the columns reach the margin";
            EXPECT_EQ(lastCell.bottom(), H - 3) << at;
            if (info.blocks.empty()) {
                // Without a block, cell and grid place have the same number and nothing is left to
                // check for this area.
                for (int i = 0; i < n; ++i)
                    EXPECT_EQ(rects[i], CVideoDisplayWndManager::GridRect(W, H, rows, cols, i)) << at;
                continue;
            }
            // The block: its grid cells joined, one pixel short at the right and bottom.
            const int f = info.blocks.begin()->front(), l = info.blocks.begin()->back();
            const QRect gf = CVideoDisplayWndManager::GridRect(W, H, rows, cols, f);
            const QRect gl = CVideoDisplayWndManager::GridRect(W, H, rows, cols, l);
            // The block keeps the index of its first grid cell, so the cells before it keep their
            // own places.
            EXPECT_EQ(rects[f], QRect(gf.topLeft(), QPoint(gl.right() - 1, gl.bottom() - 1))) << at;
            for (int i = 0; i < f; ++i)
                EXPECT_EQ(rects[i], CVideoDisplayWndManager::GridRect(W, H, rows, cols, i)) << at;
            // The cells after it, in reading order over the places left.
            for (int i = f + 2; i < n; ++i) {
                // Starts with the second cell after the block and compares each with its
                // predecessor: further down, or in the same row further right.
                const QRect a = rects[i - 1], b = rects[i];
                EXPECT_TRUE(b.top() > a.top() || (b.top() == a.top() && b.left() > a.left())) << at << " cell " << i;
            }
        }
    }
}

TEST_F(DisplayTest, WorkedExamplesOfTheGrid)
{
    // In 103 pixels the margins take 4 and the two gaps 4, which leaves 95 for three columns: 32,
    // 32 and 31. In 64 pixels 56 are left for the rows: 19, 19 and 18.
    Make(16, 103, 64);
    manager->SetRegionCellCount(9);
    EXPECT_EQ(Rect(0), QRect(QPoint(2, 2), QPoint(33, 20)));
    EXPECT_EQ(Rect(2), QRect(QPoint(70, 2), QPoint(100, 20)));
    EXPECT_EQ(Rect(8), QRect(QPoint(70, 44), QPoint(100, 61)));
    EXPECT_EQ(Rect(9), kParked);
    EXPECT_TRUE(manager->GetPicture(9)->isVisibleTo(parent.get())) << "a parked cell is not hidden";
    EXPECT_EQ(manager->GetPicture(8)->geometry(), Rect(8)) << "the widget is moved";

    // One column of two cells in 20 x 25: the spare pixel of height goes to the top row.
    Make(2, 20, 25);
    // The height leaves 25 - 4 - 2 = 19 pixels for two rows, so they get 10 and 9.
    manager->SetColModeCellCount(2);
    EXPECT_EQ(Rect(0), QRect(QPoint(2, 2), QPoint(17, 11)));
    EXPECT_EQ(Rect(1), QRect(QPoint(2, 14), QPoint(17, 22)));

    // 6 cells: the 2 x 2 block top left, then the right places of rows 0 and 1, the bottom row.
    Make(9, 302, 302);
    manager->SetRegionCellCount(6);
    // Maps the cell index to its grid place. The block is cell 0 and covers 0, 1, 3 and 4, so cell
    // 1 is at place 2 and cell 2 at place 5.
    const int g[] = {0, 2, 5, 6, 7, 8};
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(Rect(i), CVideoDisplayWndManager::GridRect(302, 302, 3, 3, g[i])) << i;
    // Each grid cell is 98 wide here, (302 - 8) / 3. Two of them with their gap make 198, and the
    // block is one pixel short of that.
    EXPECT_EQ(Rect(0).size(), QSize(197, 197));
    // 13 cells: block in the middle, compacted around it.
    Make(16, 402, 402);
    manager->SetRegionCellCount(13);
    // The block is cell 5 and covers 5, 6, 9 and 10. The cells after it move up: cell 6 is at
    // place 7, cell 7 at 8 and cell 8 at 11.
    const int g13[] = {0, 1, 2, 3, 4, 5, 7, 8, 11, 12, 13, 14, 15};
    for (int i = 0; i < 13; ++i) {
        // The block's rectangle is larger than its first grid cell, so it is not compared here.
        if (i == 5)
            continue;
        EXPECT_EQ(Rect(i), CVideoDisplayWndManager::GridRect(402, 402, 4, 4, g13[i])) << i;
    }
}

TEST_F(DisplayTest, EventsOfLayoutSelectionAndEnlargement)
{
    Make(16, 103, 64);
    // Before the first layout there are no cells to count, select or hit, although the widgets
    // were made by Initial.
    EXPECT_EQ(manager->GetRegionCellCount(), 0);
    EXPECT_EQ(manager->GetCurSel(), -1);
    EXPECT_EQ(manager->GetIndexByPoint(QPoint(50, 30)), -1);

    // The call returns the count shown before, here 0, while the count it sets is the rounded one,
    // 6.
    EXPECT_EQ(manager->SetRegionCellCount(5), 0);
    EXPECT_EQ(manager->GetRegionCellCount(), 6);
    // A layout change is reported with the old and new count, followed by a selection event even
    // when the selection stays the same.
    EXPECT_EQ(log.Changes(), (std::vector<Words>{{0x101, 0, 6, 0}, {0x104, -1, -1, 0}}));
    // The first layout reports every cell in index order, parked ones as 1 x 1.
    const auto sizes = log.Sizes();
    ASSERT_EQ(sizes.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(sizes[i][1], i);
        const QSize s = i < 6 ? Rect(i).size() : QSize(1, 1);
        EXPECT_EQ(sizes[i][2], s.width()) << i;
        EXPECT_EQ(sizes[i][3], s.height()) << i;
    }

    // The steps share one manager and build on each other, so their order must not be changed: the
    // old values in an event come from the step before.
    struct Step
    {
        const char* what;
        std::function<void(CVideoDisplayWndManager&)> op;
        std::vector<Words> changes;
    };
    // When the lookup ends at the layout already shown, nothing is reported and the call returns
    // the number asked for, 3 instead of 4. A layout chosen while a cell is enlarged first
    // restores (0x103) and then changes (0x101). A selection beyond the new count moves to cell 0,
    // as 10 does with 4 cells.
    const Step steps[] = {
        {"same layout again", [](CVideoDisplayWndManager& m) { EXPECT_EQ(m.SetRegionCellCount(6), 6); }, {}},
        {"4 cells", [](CVideoDisplayWndManager& m) { EXPECT_EQ(m.SetRegionCellCount(4), 6); }, {{0x101, 6, 4, 0}, {0x104, -1, -1, 0}}},
        {"3 cells look up as the 4 shown", [](CVideoDisplayWndManager& m) { EXPECT_EQ(m.SetRegionCellCount(3), 3); }, {}},
        {"select", [](CVideoDisplayWndManager& m) { EXPECT_EQ(m.SetCurSel(2), -1); }, {{0x104, -1, 2, 0}}},
        {"enlarge", [](CVideoDisplayWndManager& m) { m.SetRegionCellMax(3); }, {{0x102, 4, 1, 0}, {0x104, 2, 2, 0}}},
        {"layout while enlarged", [](CVideoDisplayWndManager& m) { m.SetRegionCellCount(16); },
         {{0x103, 1, 4, 0}, {0x104, 2, 2, 0}, {0x101, 4, 16, 0}, {0x104, 2, 2, 0}}},
        {"select 10", [](CVideoDisplayWndManager& m) { m.SetCurSel(10); }, {{0x104, 2, 10, 0}}},
        {"fewer cells move the selection", [](CVideoDisplayWndManager& m) { m.SetRegionCellCount(4); },
         {{0x101, 16, 4, 0}, {0x104, 10, 0, 0}}},
        {"enlarge 3, then 7 restores",
         [](CVideoDisplayWndManager& m) {
             // Cell 7 is outside the layout of 4. Asked for while cell 3 is enlarged, it ends the
             // enlargement and does not become the enlarged cell itself.
             m.SetRegionCellMax(3);
             EXPECT_EQ(m.GetRegionCellMaxIndex(), 3);
             m.SetRegionCellMax(7);
         },
         {{0x102, 4, 1, 0}, {0x104, 0, 0, 0}, {0x103, 1, 4, 0}, {0x104, 0, 0, 0}}},
        {"resize of the area", [](CVideoDisplayWndManager& m) { m.OnSize(); }, {}},
        {"one cell", [](CVideoDisplayWndManager& m) { m.SetRegionCellCount(1); }, {{0x101, 4, 1, 0}, {0x104, 0, 0, 0}}},
        {"one cell cannot be enlarged", [](CVideoDisplayWndManager& m) { EXPECT_TRUE(m.SetRegionCellMax(0)); }, {}},
    };
    for (const Step& step : steps) {
        // Emptied before each step, so the list holds the events of that step alone.
        log.events.clear();
        step.op(*manager);
        EXPECT_EQ(log.Changes(), step.changes) << step.what;
    }
    EXPECT_FALSE(manager->IsRegionCellMaxMode());
    EXPECT_EQ(manager->GetRegionCellMaxIndex(), -1);
}

TEST_F(DisplayTest, SizeReportsAreOnePerChangedCellInIndexOrder)
{
    Make(16, 402, 302);
    manager->SetRegionCellCount(4);
    log.events.clear();
    // The same layout gives the same rectangles, so not even a size report is sent.
    manager->SetRegionCellCount(4);
    EXPECT_TRUE(log.events.empty()) << "nothing moved";

    // The enlarged cell gets the area without 2 pixels on each side: 402 - 4 = 398 by 302 - 4 =
    // 298.
    manager->SetRegionCellMax(2);
    // Cells 0, 1 and 3 parked, cell 2 over the area; 4 to 15 stayed parked.
    EXPECT_EQ(log.Sizes(), (std::vector<Words>{{0x105, 0, 1, 1}, {0x105, 1, 1, 1}, {0x105, 2, 398, 298}, {0x105, 3, 1, 1}}));
    EXPECT_EQ(Rect(2), QRect(QPoint(2, 2), QPoint(399, 299)));
    EXPECT_EQ(Rect(0), kParked);
    // In the layout of four cells this point lies in the gap, which runs over 200 and 201 across.
    // It hits cell 2 because that cell is now enlarged.
    EXPECT_EQ(manager->GetIndexByPoint(QPoint(200, 150)), 2);

    // The area grows while enlarged: only the enlarged cell changes, and no layout event.
    log.events.clear();
    // The parent is not shown, so the test reports the new size itself.
    parent->resize(502, 302);
    manager->OnSize();
    EXPECT_EQ(log.events, (std::vector<Words>{{0x105, 2, 498, 298}}));

    log.events.clear();
    // A second call for the enlarged cell restores the layout. All four cells change size again,
    // cells 0, 1 and 3 from 1 x 1 and cell 2 from 498 x 298.
    manager->SetRegionCellMax(2);
    const auto sizes = log.Sizes();
    ASSERT_EQ(sizes.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sizes[i][1], i);
}

TEST_F(DisplayTest, HitTestSwapAndAbsentCells)
{
    Make(9, 103, 64);
    manager->SetRegionCellCount(9);
    // Edges belong to the cell, the gaps and the margin to none.
    EXPECT_EQ(manager->GetIndexByPoint(QPoint(2, 2)), 0);
    EXPECT_EQ(manager->GetIndexByPoint(QPoint(33, 20)), 0);
    // Cell 0 ends at 33 and cell 1 begins at 36, so 34 and 35 belong to neither.
    EXPECT_EQ(manager->GetIndexByPoint(QPoint(34, 10)), -1);
    EXPECT_EQ(manager->GetIndexByPoint(QPoint(35, 10)), -1);
    EXPECT_EQ(manager->GetIndexByPoint(QPoint(36, 10)), 1);
    EXPECT_EQ(manager->GetIndexByPoint(QPoint(0, 0)), -1);
    manager->SetRegionCellMax(5);
    // In the layout of nine this point belongs to cell 4, so a hit on 5 shows that the enlarged
    // cell is used.
    EXPECT_EQ(manager->GetIndexByPoint(QPoint(51, 32)), 5);
    manager->SetRegionCellMax(5);

    manager->SetItemData(1, 111);
    manager->SetItemData(7, 777);
    manager->GetPicture(1)->setText("one");
    // The widgets are remembered before the swap, because afterwards the indexes lead to the other
    // one.
    CPictureDisplayStatic* w1 = manager->GetPicture(1);
    CPictureDisplayStatic* w7 = manager->GetPicture(7);
    const QRect r1 = Rect(1), r7 = Rect(7);
    log.events.clear();
    EXPECT_TRUE(manager->SwapFrame(1, 7));
    // Cell 1 is 32 x 19, cell 7 (bottom row) 32 x 18: each index is reported with its new size.
    EXPECT_EQ(log.events, (std::vector<Words>{{0x105, 1, 32, 18}, {0x105, 7, 32, 19}}));
    // The places stay with the indexes; the widgets with their data and contents move.
    EXPECT_EQ(Rect(1), r1);
    EXPECT_EQ(Rect(7), r7);
    EXPECT_EQ(manager->GetPicture(1), w7);
    EXPECT_EQ(manager->GetPicture(7), w1);
    EXPECT_EQ(w1->geometry(), r7);
    EXPECT_EQ(manager->GetItemData(7), 111u);
    EXPECT_EQ(manager->GetItemData(1), 777u);
    EXPECT_EQ(manager->GetPicture(7)->text(), "one");
    EXPECT_EQ(w1->CellIndex(), 7) << "the widget refreshes the index it now has";
    log.events.clear();
    // Cells 1 and 3 both measure 32 x 19, since the spare pixels of the height go to the first two
    // rows; a swap without a change of size sends no report.
    EXPECT_TRUE(manager->SwapFrame(1, 3));
    EXPECT_TRUE(log.events.empty()) << "same sizes";

    const QRect r3 = Rect(3);
    EXPECT_TRUE(manager->SwapFrame(3, 3));
    EXPECT_EQ(Rect(3), r3);
    // The call returns true even here, so its result does not tell whether cells were swapped.
    EXPECT_TRUE(manager->SwapFrame(3, 40)) << "no cell 40: nothing changes";
    EXPECT_EQ(Rect(3), r3);

    // An index without a cell.
    EXPECT_EQ(manager->GetWnd(40), 0u);
    EXPECT_FALSE(manager->SetItemData(40, 1));
    EXPECT_EQ(manager->GetItemData(40), 0u);
    EXPECT_EQ(Rect(40), QRect());
    manager->SetRegionCellText(40, "x");
    // Also true for an absent cell; what counts is that no enlargement begins.
    EXPECT_TRUE(manager->SetRegionCellMax(40));
    EXPECT_FALSE(manager->IsRegionCellMaxMode());

    // More cells asked for than exist: those that exist are laid out.
    log.events.clear();
    // Initial made 9 cells. The count still becomes 16 and the existing cells take their places in
    // the 4 x 4 grid.
    manager->SetRegionCellCount(16);
    EXPECT_EQ(manager->GetRegionCellCount(), 16);
    EXPECT_EQ(Rect(8), CVideoDisplayWndManager::GridRect(103, 64, 4, 4, 8));
}


TEST(DisplayCell, StyleTextNativeHandleAndRefresh)
{
    QWidget top;
    top.resize(220, 220);
    RefreshArea* area = new RefreshArea(&top);
    area->setGeometry(10, 10, 200, 200);
    CVideoDisplayWndManager manager;
    manager.Initial(area, 4);
    manager.SetRegionCellCount(4);
    manager.SetRegionWndBKColor(QColor(20, 25, 30));
    // The colour is set after the cells exist, so it must reach the existing widgets, down to the
    // last one.
    EXPECT_EQ(manager.GetPicture(3)->styleSheet(),
              "CPictureDisplayStatic { background-color:rgb(20,25,30); color: rgb(192,193,194); }");
    manager.SetRegionCellText(0, "<b>cam</b>");
    // As plain text the tags in a camera's name are shown as characters and not interpreted.
    EXPECT_EQ(manager.GetPicture(0)->textFormat(), Qt::PlainText);

    std::vector<int> refreshed;
    // Connected before the window is shown, so that the first paints are caught.
    QObject::connect(area, &RefreshArea::sig_Refresh, [&](int cell) { refreshed.push_back(cell); });
    top.show();
    // Under X11 the first paints wait for the server's exposures.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Goes on until four different cells have asked, for five seconds at most.
    while (std::chrono::steady_clock::now() < until && std::set<int>(refreshed.begin(), refreshed.end()).size() < 4)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // A cell may be painted several times and in any order, so the list is sorted and reduced to
    // one entry for each cell.
    std::sort(refreshed.begin(), refreshed.end());
    refreshed.erase(std::unique(refreshed.begin(), refreshed.end()), refreshed.end());
    EXPECT_EQ(refreshed, (std::vector<int>{0, 1, 2, 3})) << "each paint asks the area for a redraw of its cell";

    EXPECT_FALSE(manager.GetPicture(1)->testAttribute(Qt::WA_NativeWindow));
    // This first request makes the native window of cell 1; the second below must return the same
    // handle and not make another.
    const uintptr_t handle = manager.GetWnd(1);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(QWidget::find(static_cast<WId>(handle)), manager.GetPicture(1));
    EXPECT_EQ(manager.GetWnd(1), handle);
    EXPECT_TRUE(manager.GetPicture(1)->testAttribute(Qt::WA_NativeWindow));
    // Qt's default would make the siblings native too; the attribute that the test main sets
    // prevents it.
    EXPECT_FALSE(manager.GetPicture(0)->testAttribute(Qt::WA_NativeWindow)) << "siblings stay non-native";
    EXPECT_FALSE(manager.GetPicture(2)->testAttribute(Qt::WA_NativeWindow));
    EXPECT_FALSE(area->testAttribute(Qt::WA_NativeWindow)) << "no native ancestor";
    manager.Quit();
}


// The cells that have their native windows.
int NativeCells(CVideoDisplayWndManager& manager)
{
    int n = 0;
    // internalWinId reports a window without making one. winId would create it, and the count
    // would change what it measures.
    for (int i = 0; i < manager.CellCount(); ++i)
        n += manager.GetPicture(i)->internalWinId() ? 1 : 0;
    return n;
}

// Windows made ahead: none while the area is not shown (a hidden view goes on at its next show),
// then every cell's, placed, and only the cells' (no native sibling or ancestor).
TEST(DisplayCell, WindowsMadeAheadOnlyForTheCellsOfAShownArea)
{
    QWidget top;
    top.resize(420, 420);
    QWidget* area = new QWidget(&top);
    area->setGeometry(10, 10, 400, 400);
    QWidget* sibling = new QWidget(area);
    sibling->setGeometry(0, 0, 20, 20);
    CVideoDisplayWndManager manager;
    manager.Initial(area, 16);
    manager.SetRegionCellCount(9);
    // Asked for before the window is shown, so the request has to be kept until the area becomes
    // visible.
    manager.MakeWindowsAhead();
    // Gives deferred work a chance to run, so that a count of 0 means more than "not yet".
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(NativeCells(manager), 0) << "not shown yet";
    // Hidden on its own: the top window is then visible while the area is not, and that must not
    // be enough.
    area->hide();
    top.show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(NativeCells(manager), 0) << "the area hidden";
    area->show();
    for (int i = 0; i < 100 && NativeCells(manager) < 16; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(NativeCells(manager), 16);
    // No ancestor below the top window is native, so a cell's window is a direct child of the top
    // window and its geometry must be the cell's place mapped there, not its place in the area.
    for (int i = 0; i < 16; ++i) {
        QWidget* cell = manager.GetPicture(i);
        ASSERT_NE(cell->windowHandle(), nullptr) << i;
        EXPECT_EQ(cell->windowHandle()->geometry(), QRect(cell->mapTo(&top, QPoint(0, 0)), cell->size())) << i;
    }
    // With 9 cells laid out, cell 12 is parked but has its window like the others.
    EXPECT_EQ(manager.GetPicture(12)->windowHandle()->geometry().size(), QSize(1, 1)) << "parked";
    EXPECT_FALSE(sibling->testAttribute(Qt::WA_NativeWindow)) << "siblings stay non-native";
    EXPECT_FALSE(area->testAttribute(Qt::WA_NativeWindow)) << "no native ancestor";
    EXPECT_EQ(manager.GetWnd(4), uintptr_t(manager.GetPicture(4)->internalWinId())) << "the window made ahead";
    manager.Quit();
}

// A native cell under non-native ancestors keeps its place in the window when an ancestor moves
// or the area is laid out anew (the live page moves the area after its cells have windows).
TEST(DisplayCell, NativeCellFollowsItsAncestors)
{
    QWidget top;
    top.resize(600, 500);
    // The cells are made while their holder is a window of its own, as a view's top widget is.
    QWidget* holder = new QWidget;
    holder->setGeometry(0, 0, 400, 400);
    QWidget* area = new QWidget(holder);
    area->setGeometry(12, 8, 300, 300);
    CVideoDisplayWndManager manager;
    manager.Initial(area, 4);
    manager.SetRegionCellCount(4);
    // From here on the top window owns the holder, and the cells' coordinates have a new origin.
    holder->setParent(&top);
    holder->move(30, 20);
    top.show();
    ASSERT_NE(manager.GetWnd(3), 0u);
    QWidget* cell = manager.GetPicture(3);
    ASSERT_NE(cell->windowHandle(), nullptr);
    // Cell 3 is at 151, 151 in the area of 300. With the area at 12, 8 and the holder at 30, 20
    // its window must be at 193, 179 in the top window, and at 283, 229 once the holder is at 120,
    // 70. Qt does not move a native child for a non-native ancestor's sake in every case, so this
    // is asked after each move.
    auto placed = [&] { return cell->windowHandle()->geometry() == QRect(cell->mapTo(&top, QPoint(0, 0)), cell->size()); };
    EXPECT_TRUE(placed());
    holder->move(120, 70);
    EXPECT_TRUE(placed()) << "the holder moved";
    area->move(15, 25);
    EXPECT_TRUE(placed()) << "the area moved";
    QWidget* other = new QWidget(&top);
    other->setGeometry(200, 100, 350, 350);
    holder->setParent(other);
    holder->move(5, 5);
    // setParent hides a widget, so it has to be shown again.
    holder->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(placed()) << "the holder went to another parent";
    // In the 3 x 3 grid cell 3 is the first of the second row, so both its place and its size
    // change.
    manager.SetRegionCellCount(9);
    EXPECT_TRUE(placed()) << "another layout";
    manager.Quit();
}

// What a closed cell's clean-up does: the widget gets a fresh native window.
struct FreshWindow : QWidget
{
    static void Give(QWidget* w)
    {
        // destroy and create are protected in QWidget. Named through the derived class they are
        // accessible, yet their type is that of QWidget's members, so they can be called on any
        // widget, which need not be a FreshWindow.
        void (QWidget::*destroyWindow)(bool, bool) = &FreshWindow::destroy;
        void (QWidget::*createWindow)(WId, bool, bool) = &FreshWindow::create;
        (w->*destroyWindow)(true, false);
        (w->*createWindow)(0, true, true);
    }
};

// A cell's fresh native window is at the cell's place in the window at once, and the other native
// cells keep theirs (a scheme step gives every cell a fresh window in one tick).
TEST(DisplayCell, FreshNativeWindowTakesTheCellsPlace)
{
    QWidget top;
    top.resize(600, 500);
    QWidget* holder = new QWidget(&top);
    holder->setGeometry(30, 20, 400, 400);
    QWidget* area = new QWidget(holder);
    area->setGeometry(12, 8, 300, 300);
    CVideoDisplayWndManager manager;
    manager.Initial(area, 4);
    manager.SetRegionCellCount(4);
    top.show();
    // Kept as a number, to show later that the window was really replaced.
    const uintptr_t before = manager.GetWnd(3);
    ASSERT_NE(before, 0u);
    ASSERT_NE(manager.GetWnd(1), 0u);
    QCoreApplication::processEvents();
    // Takes the index, since two cells are watched: the one that gets the fresh window and one
    // that must not be disturbed.
    auto placed = [&](int index) {
        QWidget* cell = manager.GetPicture(index);
        return cell->windowHandle() &&
               cell->windowHandle()->geometry() == QRect(cell->mapTo(&top, QPoint(0, 0)), cell->size());
    };
    ASSERT_TRUE(placed(3));
    ASSERT_TRUE(placed(1));
    FreshWindow::Give(manager.GetPicture(3));
    EXPECT_NE(manager.GetPicture(3)->internalWinId(), WId(before)) << "a fresh window";
    // Asked without running events in between, so the placing must happen while the window is
    // created. The same checks after processEvents show that no late event moves it.
    EXPECT_TRUE(placed(3)) << "placed before the event loop runs";
    EXPECT_TRUE(placed(1));
    QCoreApplication::processEvents();
    EXPECT_TRUE(placed(3));
    EXPECT_TRUE(placed(1));
    // The manager must return the handle of the present window and not the one it gave out before.
    EXPECT_EQ(manager.GetWnd(3), uintptr_t(manager.GetPicture(3)->internalWinId()));
    manager.Quit();
}

// Under X11 the server has every native cell where the layout put it after split changes and moves
// (the cells' configure notices are dropped on their way to Qt): asked on a connection of its
// own, each cell's window lies at the cell's place on the screen, at the cell's size.
TEST(DisplayCell, TheWindowServerHasEveryCellWhereTheLayoutPutIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the window server's own view: run under X11 (display_wnd_tests_x11)";
    // A second connection bypasses what Qt believes about its windows. xcb_connect does not return
    // null on failure, so the error has to be asked for.
    xcb_connection_t* server = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(server), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(server)).data->root;
    QWidget top;
    top.setGeometry(0, 0, 760, 760);
    QWidget* holder = new QWidget(&top);
    holder->setGeometry(25, 15, 660, 660);
    QWidget* area = new QWidget(holder);
    area->setGeometry(10, 10, 640, 640);
    CVideoDisplayWndManager manager;
    manager.Initial(area, 64);
    manager.SetRegionCellCount(4);
    manager.MakeWindowsAhead();
    top.show();
    // Up to 500 rounds of at most 10 ms each, because the windows are made while events run.
    for (int i = 0; i < 500 && NativeCells(manager) < 64; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(NativeCells(manager), 64);
    // Lets pending moves go out first, then asks the server for each cell. Translating the
    // window's point 0, 0 to the root gives its place on the screen, and the geometry gives its
    // size. Both replies are allocated by the library and have to be freed.
    const auto check = [&](const std::vector<int>& cells, const char* what) {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        for (int i : cells) {
            QWidget* cell = manager.GetPicture(i);
            const xcb_window_t window = xcb_window_t(cell->internalWinId());
            xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
                server, xcb_translate_coordinates(server, window, root, 0, 0), nullptr);
            xcb_get_geometry_reply_t* size =
                xcb_get_geometry_reply(server, xcb_get_geometry(server, window), nullptr);
            ASSERT_TRUE(at && size) << what << ", cell " << i;
            EXPECT_EQ(QRect(at->dst_x, at->dst_y, size->width, size->height),
                      QRect(cell->mapToGlobal(QPoint(0, 0)), cell->size()))
                << what << ", cell " << i;
            free(at);
            free(size);
        }
    };
    std::vector<int> all(64), first4{0, 1, 2, 3};
    std::iota(all.begin(), all.end(), 0);
    // Only the cells of the layout are asked for here; the other 60 are parked.
    check(first4, "4 cells");
    manager.SetRegionCellCount(64);
    check(all, "4 into 64");
    holder->move(70, 60);
    check(all, "the holder moved");
    manager.SetRegionCellCount(4);
    check(first4, "64 into 4");
    // The other cells are parked during the enlargement, so cell 2 alone is compared.
    manager.SetRegionCellMax(2);
    check({2}, "cell 2 enlarged");
    manager.Quit();
    xcb_disconnect(server);
}
