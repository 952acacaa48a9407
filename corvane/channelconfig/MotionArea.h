// The motion grid of a channel in the player's 528-byte record: loading the device's rows into
// it, writing them back, the whole-grid operations and the cells that a drag rectangle touches.
// Without widgets, so that the record's bounds can be checked on arbitrary replies.
#pragma once

#include <QRect>

#include <cstdint>
#include <list>

#include "corvane/devicexml/XmlRecords.h"
#include "corvane/display/MotionGrid.h"

namespace MotionArea {

using Record = MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO;
enum : uint64_t { RECORD_WORDS = 128 };

// Words per row: ((columns - 1) >> 5) + 1, and 0 for no column.
uint64_t WordsPerRow(uint64_t columns);

// The record filled from a reply. `editable` is false when the grid or its items do not fit the
// record (the record then stays empty and the items go back as read).
struct Grid {
    Record record;
    bool editable = true;
    std::list<uint32_t> items;  // as read
};
void Load(const XML_DEVICE_INFO::_MOTION_DETECTION_INFO_& info, Grid& grid);
// The items to write: rows x W words of an editable grid, else the items as read.
std::list<uint32_t> Items(const Grid& grid);

enum Operation { SET_ALL, INVERT_ALL, CLEAR_ALL };
// On the rows x columns cells only; bits beyond the column count stay as they are.
void ApplyAll(Record& record, Operation operation);
bool Cell(const Record& record, uint32_t row, uint32_t column);
void SetCell(Record& record, uint32_t row, uint32_t column, bool on);

// Sets (add) or clears every cell whose rectangle in `box` (the preview, in the drag's
// coordinates) intersects `drag`. Allocates nothing.
void ApplyDrag(Record& record, const QRect& box, const QRect& drag, bool add);

} // namespace MotionArea
