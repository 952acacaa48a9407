// The playback and backup hooks of the operation log, recorded; linked with the views' fake of the
// rest of the writer in place of the real one.
#pragma once

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

struct LogEntry
{
    std::string hook; // "Device", "DeviceStop", "DeviceEvent", "BackupDevice", "BackupDevStop"
    unsigned int channel;
    int ok;
    bool operator==(const LogEntry& o) const { return hook == o.hook && channel == o.channel && ok == o.ok; }
};

inline std::ostream& operator<<(std::ostream& os, const LogEntry& e)
{
    return os << e.hook << "(" << e.channel << ", " << e.ok << ")";
}

struct RecordedPlaybackLog
{
    std::mutex lock;
    std::vector<LogEntry> entries;
    void clear()
    {
        std::lock_guard<std::mutex> g(lock);
        entries.clear();
    }
};

RecordedPlaybackLog& PlaybackLog();
