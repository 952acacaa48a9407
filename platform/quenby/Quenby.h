// libquenby: the local system, operation and alarm log ("SystemLog.dat") and the abnormal log
// ("AbnormalLog.dat"), each an SQLite file. The LOG_Add calls only queue the record; a writer
// thread of the library stores the queue in batches. Callers on any thread.
#pragma once

#include <cstdint>
#include <list>

namespace OSSIC_LOG_DEF {

enum { USER_NAME_SIZE = 64, SOURCE_SIZE = 64, LOCATION_SIZE = 40, DESCRIPTION_SIZE = 1024 };

// One record of the system, login, operation or alarm log.
struct _alarm_log_info {
    unsigned int code;
    unsigned int time;            // seconds since 1970-01-01 00:00 UTC
    unsigned int nodeType;
    unsigned int nodeID;
    signed char success;
    unsigned int userID;          // for alarm records the node ID, for system records 0
    unsigned int clientNodeType;
    char userName[USER_NAME_SIZE]; // UTF-8, NUL-terminated
};

// One record of the abnormal log.
struct _abnormal_log_info {
    unsigned int time;
    unsigned int id;
    unsigned int reserved;
    unsigned int number;
    unsigned int reserved2;
    char source[SOURCE_SIZE];
    char location[LOCATION_SIZE];
    char description[DESCRIPTION_SIZE];
};

static_assert(sizeof(_alarm_log_info::userName) == 64, "user name field");
static_assert(sizeof(_abnormal_log_info::source) == 64, "source field");
static_assert(sizeof(_abnormal_log_info::location) == 40, "location field");
static_assert(sizeof(_abnormal_log_info::description) == 1024, "description field");

} // namespace OSSIC_LOG_DEF

// Opens (or creates) both files; true when both opened. A damaged file is salvaged.
bool LOG_Initial(const char* systemLogPath, const char* abnormalLogPath, unsigned int nodeType);
// Writes what is queued, then closes both files.
void LOG_Quit();
// Waits until every record queued before the call is written.
void LOG_Flush();

void LOG_AddSystemLogRecord(unsigned int code);
void LOG_AddLoginLogRecord(unsigned int code, unsigned int userID, const char* userName,
                           unsigned int clientNodeType);
void LOG_AddOperateLogRecord(unsigned int code, unsigned int userID, const char* userName,
                             unsigned int clientNodeType, unsigned int nodeID, signed char success,
                             unsigned int time);
void LOG_AddAlarmLogRecord(unsigned int code, unsigned int nodeID, unsigned int nodeType);
void LOG_AddAbnormalLogRecord(const char* source, const char* location, unsigned int number,
                              const char* description);

// Records with (group bit & mask) != 0, start <= time <= end, and of that user unless user is 0,
// appended in ascending time, then insertion order. False when the query could not run.
bool LOG_QueryRecord(unsigned int mask, unsigned int start, unsigned int end, unsigned int user,
                     std::list<OSSIC_LOG_DEF::_alarm_log_info>& records);
bool LOG_QueryRecord(unsigned int start, unsigned int end,
                     std::list<OSSIC_LOG_DEF::_abnormal_log_info>& records);

// Keeps the records of the last days days (0 or less: keeps all); purges now, then at most once a
// day on a write.
void LOG_SetKeepDays(int days);

// Tests: the clock of the stamped kinds and of the retention (0: the system clock).
void LOG_SetTestClock(unsigned int now);
// Records dropped because the queue was full, since LOG_Initial.
unsigned long long LOG_DroppedCount();
