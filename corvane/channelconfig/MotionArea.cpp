#include "corvane/channelconfig/MotionArea.h"

#include <cstring>

namespace MotionArea {

namespace {

uint64_t NonNegative(int value)
{
    return value > 0 ? uint64_t(value) : 0;
}

// The grid covers whole words of the record.
bool Fits(const Record& record)
{
    return uint64_t(record.rows) * WordsPerRow(record.columns) <= RECORD_WORDS;
}

} // namespace

uint64_t WordsPerRow(uint64_t columns)
{
    return columns == 0 ? 0 : ((columns - 1) >> 5) + 1;
}

void Load(const XML_DEVICE_INFO::_MOTION_DETECTION_INFO_& info, Grid& grid)
{
    std::memset(&grid.record, 0, sizeof grid.record);
    grid.items = info.listArea;
    const uint64_t columns = NonNegative(info.nWidth);
    const uint64_t rows = NonNegative(info.nHeight);
    const uint64_t words = rows * WordsPerRow(columns);
    // A grid of no word cannot hold the items either.
    grid.editable = columns <= 0xFFFFFFFFu && rows <= 0xFFFFFFFFu && words <= RECORD_WORDS &&
                    info.listArea.size() <= RECORD_WORDS && (words > 0 || info.listArea.empty());
    grid.record.sensitivity = uint32_t(info.nSensitivity);
    if (!grid.editable)
        return;
    grid.record.columns = uint32_t(columns);
    grid.record.rows = uint32_t(rows);
    size_t k = 0;
    for (uint32_t word : info.listArea)
        grid.record.area[k++] = word;
}

std::list<uint32_t> Items(const Grid& grid)
{
    if (!grid.editable)
        return grid.items;
    const uint64_t words = uint64_t(grid.record.rows) * WordsPerRow(grid.record.columns);
    return std::list<uint32_t>(grid.record.area, grid.record.area + words);
}

bool Cell(const Record& record, uint32_t row, uint32_t column)
{
    const uint64_t w = WordsPerRow(record.columns);
    const uint64_t at = row * w + (column >> 5);
    return at < RECORD_WORDS && (record.area[at] >> (column & 31)) & 1u;
}

void SetCell(Record& record, uint32_t row, uint32_t column, bool on)
{
    const uint64_t w = WordsPerRow(record.columns);
    const uint64_t at = row * w + (column >> 5);
    if (at >= RECORD_WORDS)
        return;
    const uint32_t bit = 1u << (column & 31);
    record.area[at] = on ? (record.area[at] | bit) : (record.area[at] & ~bit);
}

void ApplyAll(Record& record, Operation operation)
{
    if (!Fits(record))
        return;
    const uint64_t w = WordsPerRow(record.columns);
    for (uint64_t r = 0; r < record.rows; ++r) {
        for (uint64_t k = 0; k < w; ++k) {
            const uint64_t left = record.columns - k * 32;
            const uint32_t mask = left >= 32 ? 0xFFFFFFFFu : ((1u << left) - 1u);
            uint32_t& word = record.area[r * w + k];
            if (operation == SET_ALL)
                word |= mask;
            else if (operation == INVERT_ALL)
                word ^= mask;
            else
                word &= ~mask;
        }
    }
}

void ApplyDrag(Record& record, const QRect& box, const QRect& drag, bool add)
{
    if (record.rows == 0 || record.columns == 0 || !Fits(record) || drag.isEmpty())
        return;
    const double sy = double(box.height() - 1) / record.rows;
    const double sx = double(box.width() - 1) / record.columns;
    const int stepX = int(sx);
    const int stepY = int(sy);
    for (uint32_t r = 0; r < record.rows; ++r) {
        const int top = int(r * sy + box.top());
        const int bottom = top + stepY - 1;
        if (bottom < drag.top() || top > drag.bottom())
            continue;
        for (uint32_t c = 0; c < record.columns; ++c) {
            const int left = int(c * sx + box.left());
            const int right = left + stepX - 1;
            if (right < left || bottom < top || right < drag.left() || left > drag.right())
                continue;
            SetCell(record, r, c, add);
        }
    }
}

} // namespace MotionArea
