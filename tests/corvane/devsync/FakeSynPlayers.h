// A recording player manager for the device-synchronous tests.
#pragma once

#include "corvane/devsync/DevSynPlaybackOPCtrl.h"

#include <QString>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// The player manager as the controller sees it: ports from 31, start group device / 100,
// the rate ladder -32 ... -2, 1, 2 ... 32.
class FakeSynPlayers : public CDevSynPlayerApi
{
public:
    // Each entry is the method's name with its integer arguments, in call order: Attach on port 31
    // with stream 2, channel 5 and flag 0 gives "Attach(31,2,5,0)". Pointers, pictures and texts
    // are left out. SetStateText and the two group queries leave no entry.
    std::vector<std::string> calls;
    // A port starts at rate 1 here and only Step moves it afterwards. A test may write a rate to
    // choose where the ladder begins.
    std::map<int, int> rates;
    std::map<int, QString> texts;
    std::map<int, int> groupOf;
    std::map<int, unsigned int> itemData;
    // CreatePlayPort then fails after logging the attempt, leaving the caller's port untouched and
    // using up no port number.
    bool refuse = false;
    bool stuck = false;

    // Matches the whole entry, arguments included.
    long Count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }
    // A bare name also counts longer names: "Play" matches "PlayAudio(31,2)" too, while "Play("
    // matches Play alone.
    long CountPrefix(const std::string& prefix) const
    {
        return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }

    bool CreatePlayPort(int type, unsigned int kind, int& port, int group) override
    {
        Add("CreatePlayPort", type, kind, group);
        if (refuse)
            return false;
        port = m_next++;
        rates[port] = 1;
        if (group >= 0)
            groupOf[port] = group;
        return true;
    }
    // Leaving affects the group only. Rates, texts and item data outlive the port, so a test can
    // still read them afterwards.
    void DestoryPort(int port, bool leave) override
    {
        Add("DestoryPort", port, leave);
        if (leave)
            groupOf.erase(port);
    }
    bool SetItemData(int port, unsigned int value) override
    {
        itemData[port] = value;
        return Add("SetItemData", port, value);
    }
    void Attach(int port, void*, unsigned int stream, unsigned int channel, signed char flag) override
    {
        Add("Attach", port, stream, channel, flag);
    }
    // Add's true becomes 1 here, whichever stream was attached.
    unsigned int Detach(int port) override { return Add("Detach", port); }
    bool Play(int port) override { return Add("Play", port); }
    bool Stop(int port) override { return Add("Stop", port); }
    bool Pause(int port) override { return Add("Pause", port); }
    bool Fast(int port) override { return Step(port, +1, "Fast"); }
    bool Slow(int port) override { return Step(port, -1, "Slow"); }
    bool OneByOneForward(int port) override { return Add("OneByOneForward", port); }
    bool RefreshPlay(int port) override { return Add("RefreshPlay", port); }
    int GetPlayRate(int port) override
    {
        Add("GetPlayRate", port);
        return rates.count(port) ? rates[port] : 1;
    }
    bool PlayAudio(int port, unsigned int stream) override { return Add("PlayAudio", port, stream); }
    void StopAudio(int port) override { Add("StopAudio", port); }
    bool AddObserver(int port, CSyncObserver<CDecodeFrameData*>*) override { return Add("AddObserver", port); }
    void DeleteObserver(int port, CSyncObserver<CDecodeFrameData*>*) override { Add("DeleteObserver", port); }
    bool SetStateText(int port, const QString& text) override
    {
        texts[port] = text;
        return true;
    }
    bool ZoomIn(int port, int factor) override { return Add("ZoomIn", port, factor); }
    bool ZoomReset(int port) override { return Add("ZoomReset", port); }
    bool ZoomMove(int port, int dx, int dy) override { return Add("ZoomMove", port, dx, dy); }
    bool IsZoomIn(int port) override { return Add("IsZoomIn", port); }
    bool ConvertToBMPFile(int port, const uint8_t*, int, const tagBITMAPINFOHEADER&, const QString&) override
    {
        return Add("ConvertToBMPFile", port);
    }
    bool OpenSound(unsigned int stream) override { return Add("OpenSound", stream); }
    void CloseSound(unsigned int stream) override { Add("CloseSound", stream); }
    // Integer division puts devices 601 and 602 both in group 6.
    int CreateSynPlayPort(unsigned int device) override { return static_cast<int>(device / 100); }
    int GetSynPortByPlayPort(int port) override { return groupOf.count(port) ? groupOf[port] : -1; }

private:
    // The casts print a bool as 1 or 0 and a signed char as a number. At least one argument is
    // needed, because a loop over an empty brace list does not compile.
    template <class... Args>
    bool Add(const char* name, Args... args)
    {
        std::string c = std::string(name) + "(";
        bool first = true;
        for (long long v : {static_cast<long long>(args)...}) {
            c += (first ? "" : ",") + std::to_string(v);
            first = false;
        }
        calls.push_back(c + ")");
        return true;
    }
    // Moves one place along the ladder, which has neither 0 nor -1: Slow from 1 gives -2, and Fast
    // from -2 gives 1. A port without a stored rate counts as 1.
    bool Step(int port, int direction, const char* name)
    {
        static const std::vector<int> ladder = {-32, -16, -8, -4, -2, 1, 2, 4, 8, 16, 32};
        Add(name, port);
        if (stuck)
            return true; // answers yes, changes nothing
        auto at = std::find(ladder.begin(), ladder.end(), rates.count(port) ? rates[port] : 1);
        const long i = (at - ladder.begin()) + direction;
        // False at either end, so Fast at 32 keeps 32, and false for a stored rate that is not on
        // the ladder, such as 3.
        if (at == ladder.end() || i < 0 || i >= static_cast<long>(ladder.size()))
            return false;
        rates[port] = ladder[static_cast<size_t>(i)];
        return true;
    }
    int m_next = 31;
};
