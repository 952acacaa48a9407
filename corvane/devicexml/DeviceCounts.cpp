#include "corvane/devicexml/DeviceCounts.h"

#include <string>

#include "platform/markup/MarkupSTL.h"

namespace DEVICE_COUNTS {

CountRead ReadCount(CMarkupSTL& doc, const char* name, int low, int high, int& value)
{
    std::string data;
    if (!doc.GetTopElemData(name, data))
        return CountRead::Missing;
    // Longer than the highest bound's digits is out of range whatever follows.
    if (data.empty() || data.size() > 3)
        return CountRead::Refused;
    int n = 0;
    for (char c : data) {
        if (c < '0' || c > '9')
            return CountRead::Refused;
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high)
        return CountRead::Refused;
    value = n;
    return CountRead::Read;
}

bool ReadCounts(CMarkupSTL& doc, bool required, Counts& counts)
{
    struct Field {
        const char* name;
        int low, high;
        int Counts::*value;
    };
    static const Field fields[] = {{"CHANNEL_COUNT", 1, CARROW_MAX_CHANNELS, &Counts::channels},
                                   {"SENSOR_COUNT", 0, CARROW_MAX_SENSORS, &Counts::sensors},
                                   {"ALARMOUT_COUNT", 0, CARROW_MAX_ALARM_OUTS, &Counts::alarmOuts},
                                   {"STREAM_COUNT", 0, CARROW_MAX_STREAMS, &Counts::streams}};
    Counts read;
    for (const Field& f : fields) {
        int value = 0;
        const CountRead r = ReadCount(doc, f.name, f.low, f.high, value);
        if (r == CountRead::Refused || (r == CountRead::Missing && required))
            return false;
        read.*f.value = value;
    }
    // A device without a channel has nothing to show: refused also when its count is missing.
    if (read.channels < 1)
        return false;
    counts = read;
    return true;
}

} // namespace DEVICE_COUNTS
