// The record-search reply conversion on arbitrary bytes: the first 8 bytes give the search start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "corvane/playback/RecordSearchReply.h"
#include "platform/markup/MarkupSTL.h"

// Turns the bytes after the start into an event document and raw sections, checks that both hold
// one entry per whole record, then that the normalised sections stay ordered between the start and
// its local day end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    unsigned long long start = 0;
    // Little-endian: the highest byte goes in first, so 01 02 and six zeros give 0x201.
    for (int i = 7; i >= 0; --i)
        start = (start << 8) | data[i];
    CMarkupSTL doc;
    std::vector<PlaybackTimeSection> raw;
    const unsigned int count = RecordSearchReply::BuildEventDocument(data + 8, size - 8, doc, raw);
    // A partial record at the end must add nothing to the count.
    if (count != (size - 8) / RecordSearchReply::RecordSize || raw.size() != count)
        abort();
    if (!doc.FindElem("EventItem") || !doc.IntoElem() || !doc.FindElem("ItemCount"))
        abort();
    const int items = std::atoi(doc.GetData().c_str());
    unsigned int elements = 0;
    while (doc.FindElem("Element"))
        ++elements;
    if (items < 0 || static_cast<unsigned int>(items) != count || elements != count)
        abort();

    const unsigned long long dayEnd = RecordSearchReply::LocalDayEnd(start);
    const std::vector<PlaybackTimeSection> sections = RecordSearchReply::NormaliseSections(raw, start);
    for (size_t i = 0; i < sections.size(); ++i) {
        const PlaybackTimeSection& s = sections[i];
        if (s.start >= s.end || s.start < start || s.end > dayEnd)
            abort();
        // Touching sections fail too: after an end of 100 the next start must be at least 101.
        if (i > 0 && s.start <= sections[i - 1].end)
            abort();
    }
    return 0;
}
