// The simulated recorder of the playback benches, and a time it has recordings for: it records
// every day whole.
#pragma once

#include <cstdio>
#include <ctime>

#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimStream.h"

namespace benchbase {

// Yesterday at the local hour, seconds since 1970.
inline unsigned long long YesterdayAt(int hour)
{
    time_t now = time(nullptr) - 86400;
    struct tm day;
    localtime_r(&now, &day);
    day.tm_hour = hour;
    day.tm_min = day.tm_sec = 0;
    day.tm_isdst = -1;
    return static_cast<unsigned long long>(mktime(&day));
}

// A recorder of `channels` channels with the benches' account.
inline devsim::DeviceConfig RecorderConfig(unsigned channels)
{
    devsim::DeviceConfig config;
    config.channels = channels;
    config.accounts = {{"admin", "secret"}};
    return config;
}

// Starts it on a free port, its playback following the recordings and paced by the client's flow
// control. False (and a line on stderr) when it did not start.
inline bool StartRecorder(devsim::Device& device)
{
    if (!device.Start()) {
        std::fprintf(stderr, "the simulated device did not start\n");
        return false;
    }
    devsim::StreamOptions options = device.Streams().Options();
    options.followRecordings = true;
    options.playbackFlowControl = true;
    device.Streams().SetOptions(options);
    return true;
}

} // namespace benchbase
