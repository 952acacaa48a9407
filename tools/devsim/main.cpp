// devsim: runs simulated devices on 127.0.0.1 until interrupted.
//   devsim [--kind recorder|ipc|mobile] [--number N] [--channels N] [--sensors N] [--alarmouts N]
//          [--streams N] [--user NAME:PASSWORD]... [--port P] [--count N] [--report HOST[:PORT]]
//          [--server] [--main-clip PATH] [--sub-clip PATH] [--speed F]
// --report connects in by itself (auto report) to HOST:PORT, port 2009 unless given.
// Without --user the device has no account and refuses every login. --main-clip and --sub-clip
// replace the clips of the live streams (a channel's own clip beside one, PATH with "_ch<N>" before
// the extension, is taken first); --speed paces them F times the clip's rate (0: unpaced).
// By default channel N shows the build's clip with its name "CHN" drawn in (N up to 16).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <pthread.h>
#include <unistd.h>

#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimStream.h"

namespace {


int Usage() {
    std::fprintf(stderr,
                 "usage: devsim [--kind recorder|ipc|mobile] [--number N] [--channels N] [--sensors N]\n"
                 "              [--alarmouts N] [--streams N] [--user NAME:PASSWORD]... [--port P]\n"
                 "              [--count N] [--report HOST[:PORT]] [--server] [--main-clip PATH]\n"
                 "              [--sub-clip PATH] [--speed F]\n");
    return 2;
}

bool ParseUnsigned(const char* text, unsigned long max, unsigned long& out) {
    char* end = nullptr;
    out = std::strtoul(text, &end, 10);
    return end && *end == 0 && end != text && out <= max;
}

}  // namespace

int main(int argc, char** argv) {
    devsim::DeviceConfig config;
    unsigned long port = 0, count = 1;
    std::string reportHost;
    unsigned long reportPort = 0;
    std::string mainClip, subClip;
    double speed = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        unsigned long v = 0;
        if (a == "--server") {
            config.serverMode = true;
        } else if (!hasValue) {
            return Usage();
        } else if (a == "--kind") {
            if (!devsim::ParseKind(argv[++i], config.kind)) return Usage();
        } else if (a == "--main-clip" || a == "--sub-clip") {
            const std::string path = argv[++i];
            if (path.empty()) return Usage();
            (a == "--main-clip" ? mainClip : subClip) = path;
        } else if (a == "--speed") {
            char* end = nullptr;
            speed = std::strtod(argv[++i], &end);
            if (!end || *end || end == argv[i] || !(speed >= 0) || speed > 1000) return Usage();
        } else if (a == "--user") {
            const std::string u = argv[++i];
            const size_t colon = u.find(':');
            if (colon == std::string::npos || colon == 0) return Usage();
            config.accounts.push_back({u.substr(0, colon), u.substr(colon + 1)});
        } else if (a == "--report") {
            const std::string r = argv[++i];
            const size_t colon = r.rfind(':');
            reportPort = 2009;
            if (colon != std::string::npos && !ParseUnsigned(r.c_str() + colon + 1, 65535, reportPort)) return Usage();
            reportHost = r.substr(0, colon);
            if (reportHost.empty()) return Usage();
        } else if (ParseUnsigned(argv[i + 1], 0xFFFFFFFFul, v)) {
            ++i;
            if (a == "--number") config.number = unsigned(v);
            else if (a == "--channels" && v <= 256) config.channels = unsigned(v);
            else if (a == "--sensors" && v <= 256) config.sensors = unsigned(v);
            else if (a == "--alarmouts" && v <= 256) config.alarmOuts = unsigned(v);
            else if (a == "--streams" && v <= 16) config.streams = unsigned(v);
            else if (a == "--port" && v <= 65535) port = v;
            else if (a == "--count" && v >= 1 && v <= 64) count = v;
            else return Usage();
        } else {
            return Usage();
        }
    }
    // The stop signals are blocked in every thread (the devices' threads inherit the mask) and
    // taken by sigwait below: a handler could run on a device thread and leave pause() asleep.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::unique_ptr<devsim::Device>> devices;
    for (unsigned long n = 0; n < count; ++n) {
        devsim::DeviceConfig c = config;
        c.number = config.number + unsigned(n);
        auto dev = std::make_unique<devsim::Device>(c);
        devsim::StreamOptions o = dev->Streams().Options();
        if (!mainClip.empty()) o.mainClip = mainClip;
        if (!subClip.empty()) o.subClip = subClip;
        if (speed >= 0) o.speed = speed;
        dev->Streams().SetOptions(o);
        if ((!mainClip.empty() || !subClip.empty()) && !dev->Streams().LoadClips()) {
            std::fprintf(stderr, "devsim: cannot read the clips\n");
            return 1;
        }
        const uint16_t want = port ? uint16_t(port + n) : 0;
        if (!dev->Start(want)) {
            std::fprintf(stderr, "devsim: cannot listen on 127.0.0.1:%u\n", unsigned(want));
            return 1;
        }
        std::printf("devsim: device %u (type 0x%X) on 127.0.0.1:%u\n", c.number, devsim::DeviceTypeOf(c.kind),
                    unsigned(dev->Port()));
        if (!reportHost.empty() && !dev->ConnectOut(reportHost, uint16_t(reportPort)))
            std::fprintf(stderr, "devsim: cannot report in to %s:%lu\n", reportHost.c_str(), reportPort);
        devices.push_back(std::move(dev));
    }
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    for (auto& d : devices) d->Stop();
    return 0;
}
