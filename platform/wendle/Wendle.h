// libwendle: the schedule library. Week plans of time sections, mirrored from the change packs
// of the database (items 519 and 520), with their iterator and update observers.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "layer3_abstract/ConfigPack.h"
#include "platform/carrow/observers/CfgUpdateObserver.h"

// One section of a week plan as the pages hand it to the builders: weekday 0 (Sunday) to 6,
// start and end in seconds after midnight, start below end, end at most 86400.
struct SCHE_TIME_SECTION {
    uint32_t weekday;
    uint32_t start;
    uint32_t end;
};
static_assert(sizeof(SCHE_TIME_SECTION) == 12);

bool SCHE_Initial();
// Forgets every schedule. Registered observers stay registered.
void SCHE_Quit();
// Applies the pack's 519 and 520 blocks of destination 0; UpdateCompleted follows when any was
// applied. Other items are ignored.
void SCHE_UpdateInfo(CConfigPack* pack);
// Appends add blocks of every schedule name (520) and of their sections (519).
bool SCHE_GetAllNodeInfo(CConfigPack& pack);
// OnAddObserver follows the registration; UpdateCompleted after each applied change, on the
// applying thread. No call reaches an observer after SCHE_DeleteObserver has returned.
void SCHE_AddObserver(CUpdateCarrow_No_Operator* observer);
void SCHE_DeleteObserver(CUpdateCarrow_No_Operator* observer);
// True when the local time lies in a section of the schedule: same weekday and
// start <= seconds since midnight < end. An unknown schedule is false.
bool SCHE_IsInSchedule(unsigned int scheduleID);
// The same at a given time (weekday 0 = Sunday, seconds since midnight).
bool SCHE_IsInSchedule(unsigned int scheduleID, unsigned int weekday, unsigned int secondOfDay);

namespace WENDLE_DETAIL {
struct Store;
}

// Walks a snapshot of the schedules in ascending ID order (or the one schedule of an ID):
// HasNext, then GetNext to step onto the schedule, then read it. Later changes do not affect it.
class CSchItemIterator
{
public:
    CSchItemIterator();
    explicit CSchItemIterator(unsigned int scheduleID);
    ~CSchItemIterator();
    CSchItemIterator(const CSchItemIterator&) = delete;
    CSchItemIterator& operator=(const CSchItemIterator&) = delete;

    bool HasNext() const;
    // Steps onto the next schedule; false at the end.
    bool GetNext();
    // 0 while on no schedule.
    unsigned int GetItemID() const;
    // The name as NUL-terminated UTF-8, cut to size - 1 bytes at a character boundary.
    bool GetItemName(char* buffer, int size) const;
    // Replaces the list's contents with the current schedule's sections in stored order.
    bool GetSchTimeSection(std::list<CONFIGPACK_STRUCT::_schedule_time_section>& sections) const;

private:
    std::shared_ptr<const WENDLE_DETAIL::Store> m_store;
    std::vector<unsigned int> m_ids;
    std::size_t m_next;
    unsigned int m_current;
    bool m_onItem;
};
