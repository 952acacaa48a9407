#include "corvane/devconfig/DeviceReports.h"

#include <cstring>

#include "corvane/devicexml/DeviceCounts.h"
#include "platform/markup/MarkupSTL.h"

namespace DEVICE_REPORTS {

bool ReadReportInCounts(const char* text, size_t length, ReportInCounts& counts)
{
    if (!text || length == 0 || length > kMaxReportInLength)
        return false;
    CMarkupSTL doc;
    if (!doc.SetDoc(text, length))
        return false;
    return DEVICE_COUNTS::ReadCounts(doc, true, counts);
}

std::string BoundedText(const char* text, size_t limit)
{
    if (!text)
        return std::string();
    return std::string(text, strnlen(text, limit));
}

std::string CutUtf8(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    size_t end = maxBytes;
    // Back off over the continuation bytes (at most three) to the start of the character that does
    // not fit.
    for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++back)
        --end;
    return text.substr(0, end);
}

} // namespace DEVICE_REPORTS
