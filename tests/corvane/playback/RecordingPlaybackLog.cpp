/*
 * Implements the playback and backup log hooks of CAppLogCtrl so that each call is kept, with its
 * name, channel and result, in one log shared by the whole process.
 */
#include "tests/corvane/playback/RecordingPlaybackLog.h"

#include "corvane/config/AppLogCtrl.h"

// Made on first use and kept until the process ends, so entries carry over between tests unless
// cleared.
RecordedPlaybackLog& PlaybackLog()
{
    static RecordedPlaybackLog log;
    return log;
}

namespace {
void Keep(const char* hook, unsigned int channel, signed char ok)
{
    // Hooks may be called from several threads, so appending takes the log's own lock.
    std::lock_guard<std::mutex> g(PlaybackLog().lock);
    PlaybackLog().entries.push_back({hook, channel, ok});
}
} // namespace

void CAppLogCtrl::AddLogPlaybackDevice(unsigned int channel, signed char ok) { Keep("Device", channel, ok); }
void CAppLogCtrl::AddLogPlaybackDeviceStop(unsigned int channel, signed char ok) { Keep("DeviceStop", channel, ok); }
void CAppLogCtrl::AddLogPlaybackDeviceEvent(unsigned int channel, signed char ok) { Keep("DeviceEvent", channel, ok); }
void CAppLogCtrl::AddLogRecDataBackupDevice(unsigned int channel, signed char ok) { Keep("BackupDevice", channel, ok); }
void CAppLogCtrl::AddLogRecDataBackupDevStop(unsigned int channel, signed char ok) { Keep("BackupDevStop", channel, ok); }
