#pragma once

#include <QColor>
#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "corvane/display/EventNotifyParam.h"
#include "layer3_abstract/Observer.h"

// One cell of a split screen: a label whose native window the media library draws into.
class CPictureDisplayStatic : public QLabel
{
    Q_OBJECT
public:
    explicit CPictureDisplayStatic(QWidget* parent);
    ~CPictureDisplayStatic() override;

    void SetCellIndex(int index) { m_index = index; }
    int CellIndex() const { return m_index; }
    void SetWndText(const QString& text) { m_text = text; }
    void SetBKColor(int colour)
    {
        m_colour = colour;
        m_colourSet = true;
    }
    // After its player left: the cell paints its own black background again, in the native
    // window it has (the media library leaves nothing of its picture in the widget, and a fresh
    // native window costs the window system's round trips at every close of a split screen).
    void CleanKeepingWindow();

signals:
    void sig_Refresh(int cell);

public slots:
    void slot_Refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_index = -1;
    QString m_text;
    int m_colour = 0;
    bool m_colourSet = false;
};

// The cells of one split-screen video area: layouts, the enlarged cell, the selection and one
// value per cell for the owner. GUI thread only.
class CVideoDisplayWndManager : public CObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    enum : unsigned int {
        EVENT_LAYOUT_CHANGED = 0x101,
        EVENT_CELL_ENLARGED = 0x102,
        EVENT_CELL_RESTORED = 0x103,
        EVENT_CELL_SELECTED = 0x104,
        EVENT_CELL_RESIZED = 0x105,
    };

    struct _region_info
    {
        int rows = 1;
        int cols = 1;
        std::set<std::list<int>> blocks; // each: top-left grid cell, bottom-right grid cell
    };

    class CDisplayWnd
    {
    public:
        CDisplayWnd(QWidget* parent, int index);
        void SetBkColor(QColor colour);
        // Moves the widget to rect and repaints it.
        void Place(const QRect& rect);
        QSize Size() const { return QSize(m_rect.right() - m_rect.left() + 1, m_rect.bottom() - m_rect.top() + 1); }

        unsigned int m_itemData = 0;
        CPictureDisplayStatic* m_picture = nullptr;
        QWidget* m_parent = nullptr;
        QRect m_rect;
    };

    CVideoDisplayWndManager();
    ~CVideoDisplayWndManager() override;

    int Initial(QWidget* parent, int count);
    void Quit();
    void SetRegionWndBKColor(QColor colour);

    // Native handle of the cell's widget, made on the first call; 0 for no cell.
    uintptr_t GetWnd(int index);
    // Gives every cell its native window ahead of GetWnd, a few per event-loop pass while the
    // area is shown, so that opening many cells at once (a scheme step) finds them made. Only the
    // cells: no sibling or ancestor becomes native.
    void MakeWindowsAhead();
    bool SetItemData(int index, unsigned int data);
    unsigned int GetItemData(int index) const;
    void GetRegionCellRect(int index, QRect& rect) const;
    void SetRegionCellText(int index, const QString& text);
    int GetIndexByPoint(QPoint point) const;
    bool SwapFrame(int first, int second);

    int SetRegionCellCount(std::pair<int, int> request);
    int SetRegionCellCount(int count);
    int SetRowModeCellCount(int count);
    int SetColModeCellCount(int count);
    int GetRegionCellCount() const;
    void OnSize();

    bool SetRegionCellMax(int index);
    signed char IsRegionCellMaxMode() const { return m_enlarged ? 1 : 0; }
    int GetRegionCellMaxIndex() const { return m_enlargedIndex; }

    int SetCurSel(int index);
    int GetCurSel() const { return m_selected; }
    bool SetCurSel(int index, signed char flag);

    bool EraseBkgnd();
    void RectangleFrame() {}

    // The cell's widget, null for no cell.
    CPictureDisplayStatic* GetPicture(int index) const;
    int CellCount() const { return static_cast<int>(m_cells.size()); }

    static bool GetRegionSplitInfo(std::pair<int, int> request, _region_info& info, std::pair<int, int>& result);
    static size_t RegionTableSize() { return m_RegionInfo.size(); }

    // Rectangle of grid cell index in an area of width x height, inclusive; empty when the
    // area is under 1 pixel.
    static QRect GridRect(int width, int height, int rows, int cols, int index);
    // The rectangles of the cells of a layout in an area, cell by cell (block and compaction
    // applied); empty when the area is under 1 pixel.
    static std::vector<QRect> LayoutRects(int width, int height, const _region_info& info);

private:
    using Sizes = std::map<int, QSize>;
    Sizes RecordSizes() const;
    void NotifyWndSizeChange(const Sizes& old);
    void Send(unsigned int code, int64_t a, int64_t b, int64_t c);
    void SetRegionRowAndCol(int rows, int cols);
    void CombineRegion(const _region_info& info);
    void SingleRegionMax(int index);
    void ApplyLayout();
    void ParkFrom(int first);
    CDisplayWnd* Cell(int index) const;

    QWidget* m_parent = nullptr;
    std::map<int, CDisplayWnd*> m_cells;
    std::pair<int, int> m_current{0, 0};
    bool m_enlarged = false;
    int m_enlargedIndex = -1;
    int m_selected = -1;

    static std::map<std::pair<int, int>, _region_info> m_RegionInfo;
};
