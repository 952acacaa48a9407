// The player manager as the playback controller sees it, recording its calls: ports from 889,
// the rate ladder -32 ... -2, 1, 2 ... 32.
#pragma once

#include <QString>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "corvane/playback/PlaybackPlayerApi.h"

// Keeps a player call as a name, a port and two numbers, so tests can compare sequences with ==
// and print them. FakePlayers appends such records to calls; CreatePlayPort hands out a port with
// rate 1, which Fast and Slow then move and GetPlayRate reads. Named and Of return filtered copies
// in call order. No lock guards this state, so calls must not overlap between threads.
struct PlayerCall
{
    std::string name;
    int port;
    long long a;
    long long b;
    bool operator==(const PlayerCall& o) const { return name == o.name && port == o.port && a == o.a && b == o.b; }
};

inline std::ostream& operator<<(std::ostream& os, const PlayerCall& c)
{
    return os << c.name << "(" << c.port << ", " << c.a << ", " << c.b << ")";
}

class FakePlayers : public CPlaybackPlayerApi
{
public:
    // While true, CreatePlayPort still records the request but fails, leaving the caller's port
    // untouched and using up no number.
    bool refusePorts = false;
    std::vector<PlayerCall> calls;
    std::map<int, int> rates;
    std::map<int, QString> texts;
    std::map<int, bool> paused;

    std::vector<PlayerCall> Named(const std::string& name) const
    {
        std::vector<PlayerCall> out;
        for (const PlayerCall& c : calls)
            if (c.name == name)
                out.push_back(c);
        return out;
    }
    std::vector<PlayerCall> Of(int port) const
    {
        std::vector<PlayerCall> out;
        for (const PlayerCall& c : calls)
            if (c.port == port)
                out.push_back(c);
        return out;
    }

    bool CreatePlayPort(int type, unsigned int kind, int& port, int group) override
    {
        // The port field is 0 because no port is chosen yet. Kind and group share one number: type
        // 1, kind 2, group 3 is logged as (0, 1, 2003), which can be split again only while group
        // stays within 0 to 999.
        calls.push_back({"CreatePlayPort", 0, type, static_cast<long long>(kind) * 1000 + group});
        if (refusePorts)
            return false;
        port = m_next++;
        rates[port] = 1;
        return true;
    }
    void DestoryPort(int port, bool) override { Add("DestoryPort", port); }
    bool SetItemData(int port, unsigned int value) override { return Add("SetItemData", port, value); }
    void Attach(int port, void* window, unsigned int stream, unsigned int channel, signed char) override
    {
        calls.push_back({"Attach", port, stream, channel});
        windows[port] = window;
    }
    unsigned int Detach(int port) override { return Add("Detach", port); }
    bool Play(int port) override { return Add("Play", port); }
    bool Stop(int port) override { return Add("Stop", port); }
    bool Pause(int port) override
    {
        // A toggle: a port not seen before starts as false, so the first Pause stores true and the
        // second false again.
        paused[port] = !paused[port];
        return Add("Pause", port);
    }
    bool Fast(int port) override { return Step(port, +1, "Fast"); }
    bool Slow(int port) override { return Step(port, -1, "Slow"); }
    bool OneByOneForward(int port) override { return Add("OneByOneForward", port); }
    bool RefreshPlay(int port) override { return Add("RefreshPlay", port); }
    // Leaves no record in calls, and answers 0 for a port that was never created.
    int GetPlayRate(int port) override { return rates.count(port) ? rates[port] : 0; }
    bool PlayAudio(int port, unsigned int stream) override { return Add("PlayAudio", port, stream); }
    void StopAudio(int port) override { Add("StopAudio", port); }
    bool AddObserver(int port, CSyncObserver<CDecodeFrameData*>*) override { return Add("AddObserver", port); }
    void DeleteObserver(int port, CSyncObserver<CDecodeFrameData*>*) override { Add("DeleteObserver", port); }
    bool SetStateText(int port, const QString& text) override
    {
        // Only the latest text of a port is kept; calls does not show it.
        texts[port] = text;
        return true;
    }
    bool ZoomIn(int port, int factor) override { return Add("ZoomIn", port, factor); }
    bool ZoomReset(int port) override { return Add("ZoomReset", port); }
    bool ZoomMove(int port, int dx, int dy) override
    {
        calls.push_back({"ZoomMove", port, dx, dy});
        return true;
    }
    bool IsZoomIn(int port) override { return Add("IsZoomIn", port); }
    bool ConvertToBMPFile(int port, const uint8_t*, int, const tagBITMAPINFOHEADER&, const QString&) override
    {
        return Add("ConvertToBMPFile", port);
    }
    bool OpenSound(unsigned int stream) override { return Add("OpenSound", 0, stream); }
    void CloseSound(unsigned int stream) override { Add("CloseSound", 0, stream); }

    std::map<int, void*> windows;

private:
    // The second number is fixed at 0 and the answer is true whatever the port, so Detach returns
    // 1.
    bool Add(const char* name, int port, long long a = 0)
    {
        calls.push_back({name, port, a, 0});
        return true;
    }
    bool Step(int port, int direction, const char* name)
    {
        static const std::vector<int> ladder = {-32, -16, -8, -4, -2, 1, 2, 4, 8, 16, 32};
        // Recorded before the checks, so a refused step shows in calls too.
        Add(name, port);
        // A port that was never created reads as rate 0, which is not on the ladder, so its step
        // fails.
        auto at = std::find(ladder.begin(), ladder.end(), rates[port]);
        if (at == ladder.end())
            return false;
        // From rate 1 (index 5) Slow goes to index 4, which is -2. From 32 Fast would reach index
        // 11, past the end, and the rate stays.
        const long i = (at - ladder.begin()) + direction;
        if (i < 0 || i >= static_cast<long>(ladder.size()))
            return false;
        rates[port] = ladder[static_cast<size_t>(i)];
        return true;
    }
    int m_next = 889;
};
