// Reads of the schedule library shared by the schedule pages.
#pragma once

#include <QString>

#include <vector>

#include "platform/wendle/Wendle.h"

class ScheduleWnd;

namespace SCHEDULE_DATA {
// The name of the schedule the iterator is on, read through a zero-filled 255-byte buffer.
QString ItemName(const CSchItemIterator& it);
// The schedule's name; false (name untouched) when no schedule has the ID.
bool Name(unsigned int scheduleID, QString& name);
// True when a schedule other than exceptID has exactly this name (case-sensitive).
bool NameTaken(const QString& name, unsigned int exceptID);
// Clears the editor and adds the schedule's stored sections; false when not found (editor kept).
bool LoadWeek(ScheduleWnd* week, unsigned int scheduleID, bool clearFirst = true);
// Every section of the editor, by day, then by start.
std::vector<SCHE_TIME_SECTION> CollectWeek(const ScheduleWnd* week);
// The name cut for saving: trimmed, at most 60 bytes of UTF-8 (so at most 60 characters).
QString CutName(const QString& typed);
} // namespace SCHEDULE_DATA
