// The reply of a record search turned into the record-event list document and the recorded time
// sections that play and backup requests are cut by. Needs only the core and the XML kit.
#pragma once

#include <cstddef>
#include <vector>

class CMarkupSTL;

// One recorded span, whole seconds since 1970 (UTC). Ordered by start alone.
struct PlaybackTimeSection
{
    unsigned long long start = 0;
    unsigned long long end = 0;
    bool operator<(const PlaybackTimeSection& other) const { return start < other.start; }
    bool operator==(const PlaybackTimeSection& other) const
    {
        return start == other.start && end == other.end;
    }
};

namespace RecordSearchReply {
// Bytes of one record: u32 node ID, u16 type bits, u16 reserved, u64 start, u64 end (little-endian).
const size_t RecordSize = 24;

// 23:59:59 of the local calendar day that holds `time`.
unsigned long long LocalDayEnd(unsigned long long time);

// Builds the "EventItem" document (every record, in reply order) into `doc` and appends each
// record's (start, end) to `sections`. Answers the number of records read (length / 24).
unsigned int BuildEventDocument(const unsigned char* bytes, size_t length, CMarkupSTL& doc,
                                std::vector<PlaybackTimeSection>& sections);

// Clips the sections to [searchStart, 23:59:59 of its local day], drops those left empty or
// inverted, sorts them and merges overlapping or touching ones. The result is ascending and
// disjoint, with a gap of at least one second between neighbours.
std::vector<PlaybackTimeSection> NormaliseSections(const std::vector<PlaybackTimeSection>& sections,
                                                   unsigned long long searchStart);
} // namespace RecordSearchReply
