// The report-in reader and the reported-text cuts on arbitrary bytes: a read gives counts within
// their ranges or leaves them untouched; a cut is a prefix within
// its limit that gives up at most one character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "corvane/devconfig/DeviceReports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    DEVICE_REPORTS::ReportInCounts counts;
    counts.channels = -7;
    if (DEVICE_REPORTS::ReadReportInCounts(text, size, counts)) {
        if (counts.channels < 1 || counts.channels > 256 || counts.sensors < 0 || counts.sensors > 256 ||
            counts.alarmOuts < 0 || counts.alarmOuts > 256 || counts.streams < 0 || counts.streams > 16)
            abort();
    } else if (counts.channels != -7) {
        abort();
    }
    const std::string bounded = DEVICE_REPORTS::BoundedText(text, size);
    if (bounded.size() > size || bounded.find('\0') != std::string::npos)
        abort();
    const size_t limit = size ? data[0] % 64 : 0;
    const std::string cut = DEVICE_REPORTS::CutUtf8(bounded, limit);
    if (bounded.compare(0, cut.size(), cut) != 0)
        abort();
    if (bounded.size() <= limit ? cut != bounded : (cut.size() > limit || cut.size() + 3 < limit))
        abort();
    return 0;
}
