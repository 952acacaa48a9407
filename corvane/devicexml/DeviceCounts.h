// The channel, alarm-input, alarm-output and stream counts a device gives of itself (its reply to
// a test login, its report-in), read strictly: a device that claims more than the client can
// hold is refused, never taken with a count cut or wrapped to fit.
#pragma once

#include "platform/carrow/Carrow.h"

class CMarkupSTL;

namespace DEVICE_COUNTS {

struct Counts {
    int channels = 0;
    int sensors = 0;
    int alarmOuts = 0;
    int streams = 0;
};

enum class CountRead { Missing, Refused, Read };

// The top-level element `name` as a count from `low` to `high`: Missing when there is no such
// element, Refused when its text is not decimal digits alone (a sign, spaces, a number past the
// range or past 32 bits), Read with `value` set otherwise. `value` is set only when Read.
CountRead ReadCount(CMarkupSTL& doc, const char* name, int low, int high, int& value);

// The four counts of a device, each within what the pack builders take (channels from 1, the
// others from 0, up to their CARROW_MAX_ bound); an element that `required` does not hold may be
// missing and then reads 0. False, `counts` untouched, when one is refused or a
// required one is missing.
bool ReadCounts(CMarkupSTL& doc, bool required, Counts& counts);

} // namespace DEVICE_COUNTS
