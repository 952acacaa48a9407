// Qt-free readers of what devices send by themselves: the counts of a device that reports in,
// and bounded, character-safe cuts of reported texts.
#pragma once

#include <cstddef>
#include <string>

#include "corvane/devicexml/DeviceCounts.h"

namespace DEVICE_REPORTS {

// The counts a report-in gives, each within what the pack builders take.
using ReportInCounts = DEVICE_COUNTS::Counts;

// Longest report-in text read.
constexpr size_t kMaxReportInLength = 64 * 1024;

// Reads CHANNEL_COUNT, SENSOR_COUNT, ALARMOUT_COUNT and STREAM_COUNT (any order) from exactly
// `length` bytes. False, `counts` untouched, when the text is longer than kMaxReportInLength, is
// not XML, lacks an element, or a value is not decimal digits within its range (channels 1 to
// 256, alarm inputs and outputs 0 to 256, streams 0 to 16).
bool ReadReportInCounts(const char* text, size_t length, ReportInCounts& counts);

// The text up to its first NUL, at most `limit` bytes read.
std::string BoundedText(const char* text, size_t limit);
// The first `maxBytes` bytes of UTF-8 text, without splitting a character.
std::string CutUtf8(const std::string& text, size_t maxBytes);

} // namespace DEVICE_REPORTS
