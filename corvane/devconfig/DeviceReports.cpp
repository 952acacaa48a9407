#include "corvane/devconfig/DeviceReports.h"

#include <cstring>

#include "platform/markup/MarkupSTL.h"

namespace DEVICE_REPORTS {

namespace {

bool ReadCount(CMarkupSTL& doc, const char* name, int low, int high, int& value)
{
    std::string data;
    if (!doc.GetTopElemData(name, data) || data.empty() || data.size() > 3)
        return false;
    int n = 0;
    for (char c : data) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high)
        return false;
    value = n;
    return true;
}

} // namespace

bool ReadReportInCounts(const char* text, size_t length, ReportInCounts& counts)
{
    if (!text || length == 0 || length > kMaxReportInLength)
        return false;
    CMarkupSTL doc;
    if (!doc.SetDoc(text, length))
        return false;
    ReportInCounts read;
    if (!ReadCount(doc, "CHANNEL_COUNT", 1, 256, read.channels) ||
        !ReadCount(doc, "SENSOR_COUNT", 0, 256, read.sensors) ||
        !ReadCount(doc, "ALARMOUT_COUNT", 0, 256, read.alarmOuts) ||
        !ReadCount(doc, "STREAM_COUNT", 0, 16, read.streams))
        return false;
    counts = read;
    return true;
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
