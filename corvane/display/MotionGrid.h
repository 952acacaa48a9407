#pragma once
// The motion-detection record and the rectangles of its grid, without Qt: the record comes from
// device configuration and is read only within its 528 bytes.

#include <cstdint>
#include <vector>

namespace MV_INTERACTION_DEF {
struct tagMOTION_DETECTION_INFO
{
    uint32_t reserved;
    uint32_t columns;
    uint32_t rows;
    uint32_t area[128]; // per row, top row first, (columns - 1) / 32 + 1 words; bit c % 32 of word c / 32
    uint32_t sensitivity;
};
static_assert(sizeof(tagMOTION_DETECTION_INFO) == 528, "the record of the motion page");
} // namespace MV_INTERACTION_DEF

struct MotionRect
{
    int left, top, right, bottom; // as ZORVAN_DrawRect takes them: y counted from the bottom
};

// The cells to draw in a window of width x height; none when the record has no row or column,
// needs more than its 128 words, or the window is under 2 pixels in either direction.
std::vector<MotionRect> MotionGridRects(const MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO& record, int width,
                                        int height);
