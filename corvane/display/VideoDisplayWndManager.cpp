/*
 * Divides a parent widget into label cells with native windows and keeps their rectangles through
 * layout changes, resizes, swaps and the enlarging of one cell. A requested count and mode are
 * looked up in a static table, turned into rectangles for the parent's size and placed cell by
 * cell; cells past the layout are parked on a corner pixel. The public methods that move cells
 * record the sizes first and report the differences to observers afterwards. A helper object owned
 * by the parent follows moves and reparenting, so that the native windows stay over their labels.
 * Initial has to run before any cell can be reached.
 */
#include "corvane/display/VideoDisplayWndManager.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QPalette>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <cstring>

// Shared by all managers and keyed by {cell count, mode}: mode 1 is a single row, 2 a single
// column, 3 a grid. It is empty until the first manager is constructed.
std::map<std::pair<int, int>, CVideoDisplayWndManager::_region_info> CVideoDisplayWndManager::m_RegionInfo;

namespace {

// Both corners are inclusive, so this is one pixel at the origin, not an empty rectangle. Laid-out
// cells begin at (2, 2), so a parked cell covers none of them.
const QRect kParked(QPoint(0, 0), QPoint(0, 0));

// Grid cells are counted row by row from 0; first and last are the top-left and bottom-right
// corners of a block merged into one large cell. In a 3 x 3 grid, 0 to 4 merges 0, 1, 3 and 4.
struct GridEntry
{
    int cells, rows, cols, first, last; // first < 0: no block
};

// The count must equal rows x cols, minus the merged grid cells, plus one, because cells from that
// index on are parked. For 13 cells: 4 x 4 with block 5 to 10 merges 5, 6, 9 and 10, and 16 - 4 +
// 1 = 13.
const GridEntry kGrid[] = {
    {1, 1, 1, -1, -1},    {4, 2, 2, -1, -1},    {6, 3, 3, 0, 4},       {8, 4, 4, 0, 10},
    {9, 3, 3, -1, -1},    {10, 5, 5, 0, 18},    {13, 4, 4, 5, 10},     {16, 4, 4, -1, -1},
    {17, 5, 5, 6, 18},    {21, 6, 6, 7, 28},    {25, 5, 5, -1, -1},    {33, 6, 6, 14, 21},
    {36, 6, 6, -1, -1},   {41, 7, 7, 16, 32},   {49, 7, 7, -1, -1},    {57, 8, 8, 20, 31},
    {61, 8, 8, 27, 36},   {64, 8, 8, -1, -1},   {73, 9, 9, 30, 50},    {81, 9, 9, -1, -1},
    {85, 10, 10, 33, 66}, {90, 9, 10, -1, -1},  {97, 10, 10, 44, 55},  {100, 10, 10, -1, -1},
    {102, 10, 11, 37, 61}, {110, 10, 11, -1, -1}, {121, 11, 11, -1, -1}, {132, 11, 12, -1, -1},
};

void FillTable(std::map<std::pair<int, int>, CVideoDisplayWndManager::_region_info>& table)
{
    for (int n = 1; n <= 16; ++n) {
        CVideoDisplayWndManager::_region_info row;
        row.rows = 1;
        row.cols = n;
        table[{n, 1}] = row;
        CVideoDisplayWndManager::_region_info col;
        col.rows = n;
        col.cols = 1;
        table[{n, 2}] = col;
    }
    for (const GridEntry& e : kGrid) {
        CVideoDisplayWndManager::_region_info info;
        info.rows = e.rows;
        info.cols = e.cols;
        if (e.first >= 0)
            info.blocks.insert(std::list<int>{e.first, e.last});
        table[{e.cells, 3}] = info;
    }
}

// The values are cut to 32 bits, so an index of -1, such as no earlier selection, is converted to
// 0xFFFFFFFF. Word 1 is not set here.
MV_INTERACTION_DEF::event_notify_param Event(unsigned int code, int64_t a, int64_t b, int64_t c)
{
    MV_INTERACTION_DEF::event_notify_param e;
    e.words[0] = code;
    e.words[2] = static_cast<uint32_t>(a);
    e.words[3] = static_cast<uint32_t>(b);
    e.words[4] = static_cast<uint32_t>(c);
    return e;
}

// A native cell's window at the cell's place in its native parent window.
void PlaceNative(QWidget* cell)
{
    QWindow* window = cell->windowHandle();
    QWidget* nativeParent = cell->nativeParentWidget();
    // A cell without a window handle is not native yet; the follower places it when its window
    // appears.
    if (!window || !nativeParent)
        return;
    // The native parent may be several widgets up, so the position is mapped to it and not taken
    // from the direct parent.
    const QRect at(cell->mapTo(nativeParent, QPoint(0, 0)), cell->size());
    if (window->geometry() != at)
        window->setGeometry(at);
}

// Under X11 every move of a native cell's window comes back as a configure notice, and Qt answers
// each by asking the server for the window's frame: four round trips for a child window, which has
// none, so a split change that moves 60 cells stalled the event loop for about 60 ms after it. The
// layout placed the window itself (and Qt knows where), so the notices of the cells' windows are
// dropped; those of every other window go on.
class CellConfigureFilter : public QAbstractNativeEventFilter
{
public:
    static void Install()
    {
        static CellConfigureFilter* filter = new CellConfigureFilter; // outlives every application
        static QCoreApplication* installedOn = nullptr;
        QCoreApplication* app = QCoreApplication::instance();
        // One installation per application object: repeated calls return here, while a new
        // application at another address gets the filter again. On platforms other than xcb
        // nothing is installed.
        if (!app || app == installedOn || QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        installedOn = app;
        app->installNativeEventFilter(filter);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, long*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        // The protocol's configure notice: code 22; the window it is about at byte 8.
        const auto* bytes = static_cast<const uint8_t*>(message);
        // The top bit of an X11 event code only marks events sent by another client, so it is
        // masked off before the comparison.
        if ((bytes[0] & 0x7f) != 22)
            return false;
        uint32_t window = 0;
        // Copied instead of read through a cast pointer, which would break the aliasing rules.
        std::memcpy(&window, bytes + 8, sizeof window);
        QWidget* widget = QWidget::find(static_cast<WId>(window));
        // True drops the event. Top-level windows are let through even if they are picture
        // widgets, since Qt needs their notices to learn of moves made by the window manager.
        return widget && !widget->isWindow() && qobject_cast<CPictureDisplayStatic*>(widget);
    }
};

// Under non-native ancestors Qt places a native cell's window by the cell's place in its parent
// widget, and not at all when an ancestor moves; the cells of an area follow here every move of
// the area and its ancestors.
class NativeCellFollower : public QObject
{
public:
    // The area owns the follower as its child, so both go together, and the pending timers, bound
    // to the follower, go with them.
    explicit NativeCellFollower(QWidget* area) : QObject(area), m_area(area)
    {
        CellConfigureFilter::Install();
        setObjectName(Name());
        Watch();
    }
    // Found by name: the class has no meta-object of its own, so a cast by type would take any
    // child object for it.
    static QString Name() { return QStringLiteral("korvel_native_cell_follower"); }
    static QObject* Of(QWidget* area)
    {
        return area ? area->findChild<QObject*>(Name(), Qt::FindDirectChildrenOnly) : nullptr;
    }

    // Only observes: it returns false in every case, so the watched widgets still get their
    // events. Events come from the area, its ancestors and the cells, which install this filter on
    // themselves when they are created.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::WinIdChange:
            // A cell's fresh window after a close places that cell only: a scheme step gives every
            // cell a fresh window, and placing all of them each time is quadratic in the cells.
            if (CPictureDisplayStatic* cell = CellOf(watched)) {
                PlaceNative(cell);
                PlaceLater();
            } else {
                PlaceNowAndLater();
            }
            break;
        case QEvent::ParentChange:
            // The chain of ancestors has changed, so the filters are moved to the new chain before
            // anything is placed.
            Watch();
            PlaceNowAndLater();
            MakeLater();
            break;
        case QEvent::Show:
            PlaceNowAndLater();
            MakeLater();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            PlaceNowAndLater();
            break;
        default:
            break;
        }
        return false;
    }

    // From now on the cells get their native windows while the area is shown, a few per
    // event-loop pass: each costs the window system's round trips.
    void MakeAhead()
    {
        // Never reset: cells without a window that are found at a later show or reparenting are
        // made native too.
        m_ahead = true;
        MakeLater();
    }

private:
    static constexpr int kAheadPerPass = 4;

    void Watch()
    {
        // The pointers turn null when an ancestor is destroyed, so a widget that has gone is
        // skipped here.
        for (const QPointer<QWidget>& w : m_watched)
            if (w)
                w->removeEventFilter(this);
        m_watched.clear();
        // The window too: a window that becomes a child (a view's top widget) says so here.
        for (QWidget* w = m_area; w; w = w->parentWidget()) {
            w->installEventFilter(this);
            m_watched.push_back(w);
        }
    }
    CPictureDisplayStatic* CellOf(QObject* watched) const
    {
        auto* cell = qobject_cast<CPictureDisplayStatic*>(watched);
        return cell && cell->parentWidget() == m_area ? cell : nullptr;
    }
    // Qt moves a native window to its new parent window later, in the event loop.
    void PlaceNowAndLater()
    {
        Place();
        PlaceLater();
    }
    void PlaceLater()
    {
        // However many events arrive in one burst, a single delayed pass is queued. The flag is
        // cleared before Place runs, so an event raised by the placing can queue another one.
        if (!m_later) {
            m_later = true;
            QTimer::singleShot(0, this, [this] {
                m_later = false;
                Place();
            });
        }
    }
    void Place()
    {
        for (CPictureDisplayStatic* cell : Cells())
            PlaceNative(cell);
    }
    QList<CPictureDisplayStatic*> Cells() const
    {
        return m_area->findChildren<CPictureDisplayStatic*>(QString(), Qt::FindDirectChildrenOnly);
    }
    void MakeLater()
    {
        // A hidden area queues nothing here; the Show event calls this again. m_making keeps
        // passes from piling up.
        if (m_ahead && !m_making && m_area->isVisible()) {
            m_making = true;
            QTimer::singleShot(0, this, [this] {
                m_making = false;
                MakeSome();
            });
        }
    }
    // Only the cells: their siblings and ancestors stay as they are. A hidden area goes on at its
    // next show.
    void MakeSome()
    {
        // The area may have been hidden between the queuing and this pass.
        if (!m_area->isVisible())
            return;
        int made = 0;
        for (CPictureDisplayStatic* cell : Cells()) {
            // internalWinId only asks, while winId creates the window; asking with winId would
            // make every cell native in one pass.
            if (cell->internalWinId())
                continue;
            // The limit is tested only when another cell without a window turns up, so no empty
            // pass is queued: 10 cells take passes of 4, 4 and 2, and 8 cells take two passes of
            // 4.
            if (made == kAheadPerPass) {
                MakeLater();
                return;
            }
            cell->winId();
            ++made;
        }
    }

    QWidget* m_area;
    std::vector<QPointer<QWidget>> m_watched;
    bool m_later = false;
    bool m_ahead = false;
    bool m_making = false;
};

} // namespace

// ---- picture widget ----

CPictureDisplayStatic::CPictureDisplayStatic(QWidget* parent)
    : QLabel(parent)
{
    setMouseTracking(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    // One native cell makes neither its parent nor the window native.
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    // The parent is known only as a QWidget, so its signal is looked up by name at run time; a
    // parent without it is simply not connected.
    if (parent && parent->metaObject()->indexOfSignal("sig_Refresh(int)") >= 0)
        connect(this, SIGNAL(sig_Refresh(int)), parent, SIGNAL(sig_Refresh(int)), Qt::QueuedConnection);
}

CPictureDisplayStatic::~CPictureDisplayStatic() = default;

void CPictureDisplayStatic::CleanKeepingWindow()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    update();
}

// Each paint reports the cell through sig_Refresh, but from the event loop, so receivers never run
// inside the paint event. The index is read when the timer fires, so after a swap the new one is
// sent.
void CPictureDisplayStatic::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QTimer::singleShot(0, this, &CPictureDisplayStatic::slot_Refresh);
}

void CPictureDisplayStatic::slot_Refresh()
{
    emit sig_Refresh(m_index);
}

// ---- cell ----

CVideoDisplayWndManager::CDisplayWnd::CDisplayWnd(QWidget* parent, int index)
    : m_parent(parent)
{
    // The widget belongs to its Qt parent. Deleting a CDisplayWnd frees only the record and leaves
    // the label in place.
    m_picture = new CPictureDisplayStatic(parent);
    // Without this filter the follower would not hear that the cell got a fresh native window. The
    // follower therefore has to exist before the cells do.
    if (QObject* follower = NativeCellFollower::Of(parent))
        m_picture->installEventFilter(follower);
    m_picture->SetCellIndex(index);
    m_picture->lower();
    m_picture->show();
    // m_rect is still the null rectangle, so the cell takes no room until a layout places it.
    m_picture->setGeometry(m_rect);
}

void CVideoDisplayWndManager::CDisplayWnd::SetBkColor(QColor colour)
{
    m_picture->setStyleSheet(
        QString("CPictureDisplayStatic { background-color:rgb(%1,%2,%3); color: rgb(192,193,194); }")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue()));
}

// The label is moved before its native window, because PlaceNative reads the label's new position
// and size.
void CVideoDisplayWndManager::CDisplayWnd::Place(const QRect& rect)
{
    m_rect = rect;
    m_picture->setGeometry(rect);
    PlaceNative(m_picture);
    m_picture->update();
}

// ---- manager ----

CVideoDisplayWndManager::CVideoDisplayWndManager()
{
    if (m_RegionInfo.empty())
        FillTable(m_RegionInfo);
}

CVideoDisplayWndManager::~CVideoDisplayWndManager()
{
    for (auto& entry : m_cells)
        delete entry.second;
    m_cells.clear();
    m_observers.clear();
}

// Creates cells 0 to count - 1 without laying them out; SetRegionCellCount or OnSize gives them
// their places. The follower comes first, since each cell looks it up in its constructor.
int CVideoDisplayWndManager::Initial(QWidget* parent, int count)
{
    m_parent = parent;
    if (parent && !NativeCellFollower::Of(parent))
        new NativeCellFollower(parent);
    for (int i = 0; i < count; ++i)
        m_cells[i] = new CDisplayWnd(parent, i);
    return 0;
}

// Layout, selection and enlarged state keep their values. With no parent, the later layout calls
// place nothing.
void CVideoDisplayWndManager::Quit()
{
    for (auto& entry : m_cells)
        delete entry.second;
    m_cells.clear();
    m_parent = nullptr;
}

void CVideoDisplayWndManager::SetRegionWndBKColor(QColor colour)
{
    for (auto& entry : m_cells)
        entry.second->SetBkColor(colour);
}

CVideoDisplayWndManager::CDisplayWnd* CVideoDisplayWndManager::Cell(int index) const
{
    auto it = m_cells.find(index);
    return it == m_cells.end() ? nullptr : it->second;
}

CPictureDisplayStatic* CVideoDisplayWndManager::GetPicture(int index) const
{
    CDisplayWnd* cell = Cell(index);
    return cell ? cell->m_picture : nullptr;
}

void CVideoDisplayWndManager::MakeWindowsAhead()
{
    // The cast rests on the object name, which only NativeCellFollower sets on itself in this
    // code.
    if (QObject* follower = NativeCellFollower::Of(m_parent))
        static_cast<NativeCellFollower*>(follower)->MakeAhead();
}

uintptr_t CVideoDisplayWndManager::GetWnd(int index)
{
    CDisplayWnd* cell = Cell(index);
    if (!cell)
        return 0;
    const uintptr_t id = static_cast<uintptr_t>(cell->m_picture->winId());
    // Qt places a new native child (also the fresh one after a close) by its place in its parent
    // widget, not in its native parent.
    PlaceNative(cell->m_picture);
    return id;
}

bool CVideoDisplayWndManager::SetItemData(int index, unsigned int data)
{
    CDisplayWnd* cell = Cell(index);
    if (!cell)
        return false;
    cell->m_itemData = data;
    return true;
}

// 0 stands both for a missing cell and for a value that was never set.
unsigned int CVideoDisplayWndManager::GetItemData(int index) const
{
    CDisplayWnd* cell = Cell(index);
    return cell ? cell->m_itemData : 0;
}

void CVideoDisplayWndManager::GetRegionCellRect(int index, QRect& rect) const
{
    CDisplayWnd* cell = Cell(index);
    rect = cell ? cell->m_rect : QRect();
}

void CVideoDisplayWndManager::SetRegionCellText(int index, const QString& text)
{
    CDisplayWnd* cell = Cell(index);
    if (!cell)
        return;
    cell->m_picture->setText(text);
    cell->m_picture->update();
}

// Looks only at cells of the current layout, so parked surplus cells are not found. A point in the
// gap between two cells gives -1.
int CVideoDisplayWndManager::GetIndexByPoint(QPoint point) const
{
    for (int i = 0; i < m_current.first; ++i) {
        CDisplayWnd* cell = Cell(i);
        if (cell && cell->m_rect.contains(point))
            return i;
    }
    return -1;
}

// Exchanges the two records, so the item data and the picture move with the cell to its new index,
// while m_selected keeps naming the same index. A missing cell or equal indices change nothing and
// still return true.
bool CVideoDisplayWndManager::SwapFrame(int first, int second)
{
    CDisplayWnd* a = Cell(first);
    CDisplayWnd* b = Cell(second);
    if (!a || !b || a == b)
        return true;
    const Sizes old = RecordSizes();
    const QRect ra = a->m_rect;
    a->Place(b->m_rect);
    b->Place(ra);
    // Has to run before the map entries are exchanged, as sizes are compared by index. With 400 x
    // 300 at index 0 and 200 x 150 at index 1, it reports 200 x 150 for 0 and 400 x 300 for 1;
    // after the exchange both indices would look unchanged.
    NotifyWndSizeChange(old);
    m_cells[first] = b;
    m_cells[second] = a;
    // Each widget reports the index that names it now.
    b->m_picture->SetCellIndex(first);
    a->m_picture->SetCellIndex(second);
    return true;
}

// ---- layout ----

bool CVideoDisplayWndManager::GetRegionSplitInfo(std::pair<int, int> request, _region_info& info,
                                                 std::pair<int, int>& result)
{
    // The fallback when no entry matches is one full-size cell, for example for a row request of
    // 20, as rows end at 16. request is a copy, so callers may pass the same variable as request
    // and result.
    result = {1, request.second};
    info.rows = 1;
    info.cols = 1;
    const int n = std::min(132, std::max(1, request.first));
    // The map is sorted by count, so the first match is the smallest layout that holds the
    // request: 5 cells in mode 3 give the 6-cell layout, 11 give 13. Counts above 132 are first
    // cut to 132.
    for (const auto& entry : m_RegionInfo) {
        if (entry.first.second != request.second || entry.first.first < n)
            continue;
        result.first = entry.first.first;
        info.rows = entry.second.rows;
        info.cols = entry.second.cols;
        info.blocks = entry.second.blocks;
        break;
    }
    return true;
}

// Keeps a 1-pixel border around the area and gives the pixels left over by the division to the
// first columns and rows, one each. Each cell is then inset by a pixel on every side. With width
// 102 and 3 columns, 100 / 3 leaves 1 over, so the columns span x 2 to 33, 36 to 66 and 69 to 99.
QRect CVideoDisplayWndManager::GridRect(int width, int height, int rows, int cols, int index)
{
    if (width < 1 || height < 1 || rows < 1 || cols < 1)
        return QRect();
    const int cellW = (width - 2) / cols, remW = (width - 2) % cols;
    const int cellH = (height - 2) / rows, remH = (height - 2) % rows;
    const int r = index / cols, c = index % cols;
    const int x = 1 + c * cellW + std::min(c, remW);
    const int w = c < remW ? cellW + 1 : cellW;
    const int y = 1 + r * cellH + std::min(r, remH);
    const int h = r < remH ? cellH + 1 : cellH;
    return QRect(QPoint(x + 1, y + 1), QPoint(x + w - 2, y + h - 2));
}

std::vector<QRect> CVideoDisplayWndManager::LayoutRects(int width, int height, const _region_info& info)
{
    std::vector<QRect> rects;
    if (width < 1 || height < 1)
        return rects;
    const int total = info.rows * info.cols;
    for (int i = 0; i < total; ++i)
        rects.push_back(GridRect(width, height, info.rows, info.cols, i));
    if (info.blocks.empty())
        return rects;
    // Only the first block of the set is applied. Sorting makes the order of the two corners in
    // the list irrelevant.
    std::vector<int> block(info.blocks.begin()->begin(), info.blocks.begin()->end());
    if (block.empty())
        return rects;
    std::sort(block.begin(), block.end());
    const int f = block.front(), l = block.back();
    if (f < 0 || l >= total)
        return rects;
    const QRect first = rects[f], last = rects[l];
    const QRect merged(QPoint(first.left(), first.top()), QPoint(last.right() - 1, last.bottom() - 1));
    // Compaction overwrites rects from the front, so the original places are read from a copy.
    std::vector<QRect> places = rects;
    rects[f] = merged;
    int next = f + 1;
    // Grid cells under the block are dropped and the others close up in order. In the 6-cell
    // layout the block 0 to 4 becomes index 0, grid cells 2, 5, 6, 7 and 8 become 1 to 5, and the
    // list shrinks from 9 to 6.
    for (int k = f + 1; k < total; ++k) {
        if (places[k].intersects(merged))
            continue;
        rects[next++] = places[k];
    }
    rects.resize(next);
    return rects;
}

CVideoDisplayWndManager::Sizes CVideoDisplayWndManager::RecordSizes() const
{
    Sizes sizes;
    for (const auto& entry : m_cells)
        sizes[entry.first] = entry.second->Size();
    return sizes;
}

void CVideoDisplayWndManager::NotifyWndSizeChange(const Sizes& old)
{
    const int count = static_cast<int>(m_cells.size());
    for (int i = 0; i < count; ++i) {
        CDisplayWnd* cell = Cell(i);
        if (!cell)
            continue;
        auto it = old.find(i);
        // A cell missing from the old sizes gets a size no cell can have, so it is always
        // reported.
        const QSize before = it == old.end() ? QSize(-1, -1) : it->second;
        const QSize now = cell->Size();
        if (before != now)
            Send(EVENT_CELL_RESIZED, i, now.width(), now.height());
    }
}

void CVideoDisplayWndManager::Send(unsigned int code, int64_t a, int64_t b, int64_t c)
{
    NotifyObserver(Event(code, a, b, c));
}

// Places the plain grid without the block. Where the layout has one, CombineRegion must follow to
// correct the cells from the block on, and ParkFrom to remove the surplus: for 6 cells this places
// 9, of which 6 to 8 are parked.
void CVideoDisplayWndManager::SetRegionRowAndCol(int rows, int cols)
{
    if (!m_parent)
        return;
    const int w = m_parent->width(), h = m_parent->height();
    if (w < 1 || h < 1)
        return;
    for (int i = 0; i < rows * cols; ++i)
        if (CDisplayWnd* cell = Cell(i))
            cell->Place(GridRect(w, h, rows, cols, i));
}

void CVideoDisplayWndManager::CombineRegion(const _region_info& info)
{
    if (!m_parent || info.blocks.empty())
        return;
    const int w = m_parent->width(), h = m_parent->height();
    if (w < 1 || h < 1)
        return;
    const std::vector<QRect> rects = LayoutRects(w, h, info);
    int f = *std::min_element(info.blocks.begin()->begin(), info.blocks.begin()->end());
    // Cells before the block keep their grid places, so the work starts at the block's first cell.
    for (int i = std::max(0, f); i < static_cast<int>(rects.size()); ++i)
        if (CDisplayWnd* cell = Cell(i))
            cell->Place(rects[i]);
}

void CVideoDisplayWndManager::ParkFrom(int first)
{
    for (auto& entry : m_cells)
        if (entry.first >= first)
            entry.second->Place(kParked);
}

// The other cells are parked rather than hidden. The rectangle equals GridRect for a 1 x 1 grid:
// in an area 100 wide it spans x 2 to 97.
void CVideoDisplayWndManager::SingleRegionMax(int index)
{
    if (!m_parent)
        return;
    const int w = m_parent->width(), h = m_parent->height();
    if (w < 1 || h < 1)
        return;
    ParkFrom(0);
    if (CDisplayWnd* cell = Cell(index))
        cell->Place(QRect(QPoint(2, 2), QPoint(w - 3, h - 3)));
}

void CVideoDisplayWndManager::ApplyLayout()
{
    _region_info info;
    // Before the first SetRegionCellCount m_current is {0, 0}; no entry has mode 0, so it becomes
    // {1, 0} and cell 0 fills the area.
    GetRegionSplitInfo(m_current, info, m_current);
    SetRegionRowAndCol(info.rows, info.cols);
    CombineRegion(info);
    ParkFrom(m_current.first);
}

// Returns the requested count when the layout stays as it is, and the previous count when it
// changes. An enlarged cell is restored first in either case.
int CVideoDisplayWndManager::SetRegionCellCount(std::pair<int, int> request)
{
    const Sizes old = RecordSizes();
    // The call works as a toggle, so it ends the enlarged mode and lays the old layout out again,
    // with its own events.
    if (m_enlarged)
        SetRegionCellMax(m_enlargedIndex);
    if (request == m_current)
        return request.first;
    const std::pair<int, int> previous = m_current;
    _region_info info;
    GetRegionSplitInfo(request, info, m_current);
    // The request may round up to the layout already shown: with 6 cells, asking for 5 stops here
    // and returns 5.
    if (m_current == previous)
        return request.first;
    SetRegionRowAndCol(info.rows, info.cols);
    CombineRegion(info);
    // Observers are told once the new cells have their places and m_current is updated, but before
    // the surplus cells are parked.
    Send(EVENT_LAYOUT_CHANGED, previous.first, m_current.first, 0);
    ParkFrom(m_current.first);
    // A selection past the new layout falls back to cell 0, while -1 stays -1. The selection event
    // is sent even if the index is unchanged.
    SetCurSel(m_selected < m_current.first ? m_selected : 0);
    NotifyWndSizeChange(old);
    return previous.first;
}

int CVideoDisplayWndManager::SetRegionCellCount(int count)
{
    return SetRegionCellCount(std::make_pair(count, 3));
}

int CVideoDisplayWndManager::SetRowModeCellCount(int count)
{
    return SetRegionCellCount(std::make_pair(count, 1));
}

int CVideoDisplayWndManager::SetColModeCellCount(int count)
{
    return SetRegionCellCount(std::make_pair(count, 2));
}

int CVideoDisplayWndManager::GetRegionCellCount() const
{
    return m_current.first;
}

void CVideoDisplayWndManager::OnSize()
{
    const Sizes old = RecordSizes();
    // A resize keeps the enlarged mode; the normal layout is worked out again from the new size
    // when the cell is restored.
    if (m_enlarged)
        SingleRegionMax(m_enlargedIndex);
    else
        ApplyLayout();
    NotifyWndSizeChange(old);
}

// Toggles: the first call enlarges index, the next one restores the layout whatever index it gets.
// It returns true in every case, also for a missing cell or a layout of fewer than 2 cells.
bool CVideoDisplayWndManager::SetRegionCellMax(int index)
{
    const Sizes old = RecordSizes();
    if (m_current.first < 2) {
        NotifyWndSizeChange(old);
        return true;
    }
    if (!m_enlarged) {
        if (!Cell(index))
            return true;
        SingleRegionMax(index);
        m_enlargedIndex = index;
        // Set even if the area has no size yet; the next OnSize then places the enlarged cell.
        m_enlarged = true;
        Send(EVENT_CELL_ENLARGED, m_current.first, 1, 0);
    } else {
        m_enlarged = false;
        m_enlargedIndex = -1;
        _region_info info;
        GetRegionSplitInfo(m_current, info, m_current);
        SetRegionRowAndCol(info.rows, info.cols);
        CombineRegion(info);
        Send(EVENT_CELL_RESTORED, 1, m_current.first, 0);
        ParkFrom(m_current.first);
    }
    SetCurSel(m_selected);
    NotifyWndSizeChange(old);
    return true;
}

// The index is stored without a range check; the count only decides whether the parent is
// repainted. The event goes out on every call, also when the selection stays the same.
int CVideoDisplayWndManager::SetCurSel(int index)
{
    const int previous = m_selected;
    const int count = m_current.first;
    if (m_parent) {
        if (previous >= 0 && previous < count && previous != index)
            m_parent->update();
        if (index >= 0 && index < count)
            m_parent->update();
    }
    m_selected = index;
    Send(EVENT_CELL_SELECTED, previous, index, 0);
    return previous;
}

bool CVideoDisplayWndManager::SetCurSel(int, signed char)
{
    if (m_parent)
        m_parent->update();
    return true;
}

bool CVideoDisplayWndManager::EraseBkgnd()
{
    if (!m_parent)
        return true;
    // Qt merges update calls made before the next paint, so the loop does not cost one repaint per
    // cell.
    for (int i = 0; i < m_current.first; ++i)
        m_parent->update();
    if (m_selected >= 0 && m_selected < m_current.first)
        m_parent->update();
    return true;
}
