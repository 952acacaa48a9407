// The motion grid of a live cell on arbitrary 528-byte records and window sizes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "corvane/display/MotionGrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The window size first, then the record (zero-filled when the input is short).
    if (size < 4)
        return 0;
    uint16_t width = 0, height = 0;
    std::memcpy(&width, data, 2);
    std::memcpy(&height, data + 2, 2);
    MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO record;
    std::memset(&record, 0, sizeof record);
    std::memcpy(&record, data + 4, std::min(size - 4, sizeof record));
    // Window sizes as widgets have them.
    width &= 0x7FFF;
    height &= 0x7FFF;
    for (const MotionRect& r : MotionGridRects(record, width, height)) {
        // Every cell lies in the window (y counted from the bottom) and is not empty.
        if (r.left < 1 || r.right > width - 1 || r.left > r.right || r.bottom < 1 || r.top > height - 1 ||
            r.bottom > r.top)
            std::abort();
    }
    return 0;
}
