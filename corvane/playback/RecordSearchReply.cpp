/*
 * Decodes a packed search reply in one pass into an XML event list and a list of time sections,
 * and cleans such a list for later requests. BuildEventDocument keeps the records as read;
 * NormaliseSections works on a copy and takes its upper bound from LocalDayEnd. No state is kept
 * between calls.
 */
#include "corvane/playback/RecordSearchReply.h"

#include "platform/markup/MarkupSTL.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>

namespace RecordSearchReply {
namespace {
// Starts at the highest byte and shifts the rest in below it: the bytes 34 12 (hex) give 0x12,
// then 0x1234. At most 8 bytes fit.
unsigned long long ReadLE(const unsigned char* p, int bytes)
{
    unsigned long long v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Beyond this the C library's calendar no longer serves (the year 9999).
const unsigned long long LastCalendarSecond = 253402300799ull;
} // namespace

unsigned long long LocalDayEnd(unsigned long long time)
{
    // Fallback for when the local calendar fails: 90000 is 3600 s into its UTC day, giving 172799.
    const unsigned long long utcDayEnd = time - time % 86400 + 86399;
    if (time > LastCalendarSecond)
        return utcDayEnd;
    const time_t t = static_cast<time_t>(time);
    struct tm local;
    if (!localtime_r(&t, &local))
        return utcDayEnd;
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 59;
    // Lets mktime work out daylight saving for 23:59:59 itself; on a changeover day the flag valid
    // at `time` could shift the result by an hour.
    local.tm_isdst = -1;
    const time_t end = mktime(&local);
    if (end == static_cast<time_t>(-1) || end < t)
        return utcDayEnd;
    return static_cast<unsigned long long>(end);
}

unsigned int BuildEventDocument(const unsigned char* bytes, size_t length, CMarkupSTL& doc,
                                std::vector<PlaybackTimeSection>& sections)
{
    // A trailing partial record is dropped: 50 bytes hold two records. Null bytes still yield a
    // document, with an ItemCount of 0.
    const size_t count = bytes ? length / RecordSize : 0;
    doc = CMarkupSTL();
    doc.AddElem("EventItem");
    doc.AddChildElem("ItemCount", std::to_string(count).c_str());
    sections.reserve(sections.size() + count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* r = bytes + i * RecordSize;
        const unsigned long long start = ReadLE(r + 8, 8);
        const unsigned long long end = ReadLE(r + 16, 8);
        doc.AddChildElem("Element");
        doc.IntoElem();
        doc.AddChildElem("NodeID", std::to_string(ReadLE(r, 4)).c_str());
        doc.AddChildElem("Type", std::to_string(ReadLE(r + 4, 2)).c_str());
        doc.AddChildElem("StartTime", std::to_string(start).c_str());
        doc.AddChildElem("EndTime", std::to_string(end).c_str());
        doc.OutOfElem();
        sections.push_back(PlaybackTimeSection{start, end});
    }
    doc.ResetPos();
    return static_cast<unsigned int>(count);
}

std::vector<PlaybackTimeSection> NormaliseSections(const std::vector<PlaybackTimeSection>& sections,
                                                   unsigned long long searchStart)
{
    const unsigned long long dayEnd = LocalDayEnd(searchStart);
    std::vector<PlaybackTimeSection> out;
    out.reserve(sections.size());
    for (const PlaybackTimeSection& s : sections) {
        const PlaybackTimeSection c{std::max(s.start, searchStart), std::min(s.end, dayEnd)};
        // Wholly outside the day, or empty: nothing to play there.
        if (c.end > c.start)
            out.push_back(c);
    }
    std::sort(out.begin(), out.end());
    // Merges forward: for 10-20, 15-30, 40-50 the second becomes 10-30 and the first shrinks to
    // 10-10, which the erase below removes. Clipping kept only sections with end > start, so an
    // empty one here is always a merged leftover.
    for (size_t i = 1; i < out.size(); ++i) {
        if (out[i].start <= out[i - 1].end) {
            out[i].start = out[i - 1].start;
            out[i].end = std::max(out[i].end, out[i - 1].end);
            out[i - 1].end = out[i - 1].start;
        }
    }
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const PlaybackTimeSection& s) { return s.start == s.end; }),
              out.end());
    return out;
}
} // namespace RecordSearchReply
