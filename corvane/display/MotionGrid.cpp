#include "corvane/display/MotionGrid.h"

std::vector<MotionRect> MotionGridRects(const MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO& record, int width,
                                        int height)
{
    std::vector<MotionRect> out;
    const uint64_t rows = record.rows, columns = record.columns;
    if (rows == 0 || columns == 0 || width < 2 || height < 2)
        return out;
    const uint64_t words = (columns - 1) / 32 + 1;
    if (rows * words > 128)
        return out;
    const double cellH = double(height - 1) / double(rows);
    const double cellW = double(width - 1) / double(columns);
    for (uint64_t r = 0; r < rows; ++r) {
        const int top = int(double(r) * cellH + 1);
        const int h = int(double(r + 1) * cellH) - int(double(r) * cellH);
        if (h < 1)
            continue; // more rows than pixels: this row has none
        for (uint64_t c = 0; c < columns; ++c) {
            const uint32_t word = record.area[r * words + c / 32];
            if (!(word & (1u << (c % 32))))
                continue;
            const int left = int(double(c) * cellW + 1);
            const int w = int(double(c + 1) * cellW) - int(double(c) * cellW);
            if (w < 1)
                continue;
            const int right = left + w - 1, bottom = top + h - 1;
            out.push_back({int16_t(left), int16_t(height - top), int16_t(right), int16_t(height - bottom)});
        }
    }
    return out;
}
