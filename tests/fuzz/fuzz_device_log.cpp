// The device log parser and filter on arbitrary bytes: the first four give the type mask.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "corvane/devconfig/DeviceLogRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without four bytes there is no mask, and size - 4 below would wrap round to a huge length.
    if (size < 4)
        return 0;
    // The lowest byte comes first: 01 00 00 80 gives 0x80000001. Each byte is widened before its
    // shift, as 0x80 << 24 does not fit a signed int.
    const uint32_t mask = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
    const char* bytes = reinterpret_cast<const char*>(data + 4);
    const size_t length = size - 4;
    std::vector<DEVICE_LOG::Record> all, chosen;
    // The full mask gives the reference count, which no narrower mask may exceed.
    DEVICE_LOG::FilterRecords(bytes, length, 0xFFFFFFFFu, all);
    DEVICE_LOG::FilterRecords(bytes, length, mask, chosen);
    if (all.size() > length / DEVICE_LOG::kRecordSize || chosen.size() > all.size())
        abort();
    for (const DEVICE_LOG::Record& r : chosen)
        if (!DEVICE_LOG::Passes(r.type, mask) || r.user.size() > 64)
            abort();
    return 0;
}
