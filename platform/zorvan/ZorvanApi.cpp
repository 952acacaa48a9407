// The exported operations: registry of ports and groups, life cycle.
#include <QString>

#include <algorithm>

#include <map>
#include <memory>
#include <mutex>

#include "platform/zorvan/ZorvanAudio.h"
#include "platform/zorvan/ZorvanPort.h"
#include "platform/zorvan/ZorvanSurface.h"
#include "platform/zorvan/zorvan.h"
#include "platform/zorvan/zorvan_testing.h"

namespace zorvan {
namespace {

constexpr int kFirstSyncStart = 0x40000000;
constexpr int kFirstSyncPlay = 0x50000000;

struct SyncPlayGroup {
    bool paused = true;
    int rateSteps = 0;
};

struct Library {
    std::mutex mutex;
    bool initialised = false;
    std::map<int, std::shared_ptr<Port>> ports;
    std::map<int, std::unique_ptr<SyncStartGroup>> startGroups; // under GroupMutex()
    std::map<int, SyncPlayGroup> playGroups;
    int nextPort = 1;
    int nextStart = kFirstSyncStart;
    int nextPlay = kFirstSyncPlay;
    AudioOut audio;
};

Library& Lib()
{
    static Library* lib = new Library; // outlives every port thread
    return *lib;
}

std::shared_ptr<Port> FindPort(int port)
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.mutex);
    if (!lib.initialised)
        return nullptr;
    auto it = lib.ports.find(port);
    return it == lib.ports.end() ? nullptr : it->second;
}

bool Initialised()
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.mutex);
    return lib.initialised;
}

// Takes a port out of its sync-start group.
void LeaveStartGroup(const std::shared_ptr<Port>& port)
{
    if (!port->grouped)
        return; // a live port: the decoding threads' group lock is not taken
    std::lock_guard<std::mutex> g(GroupMutex());
    SyncStartGroup* grp = port->group;
    if (!grp)
        return;
    auto& m = grp->members;
    m.erase(std::remove(m.begin(), m.end(), port), m.end());
    port->group = nullptr;
    port->grouped = false;
}

void DestroyPortObject(const std::shared_ptr<Port>& port)
{
    LeaveStartGroup(port);
    port->Shutdown();
}

// Applies fn to a sync-start group; the members are woken afterwards.
template <typename Fn>
bool WithStartGroup(int id, Fn fn)
{
    if (!Initialised())
        return false;
    std::vector<std::shared_ptr<Port>> members;
    {
        std::lock_guard<std::mutex> g(GroupMutex());
        auto it = Lib().startGroups.find(id);
        if (it == Lib().startGroups.end())
            return false;
        fn(*it->second);
        members = it->second->members;
    }
    for (const auto& m : members)
        m->Wake();
    return true;
}

uint64_t PositionNow(SyncStartGroup& g)
{
    if (g.held || g.paused)
        return g.heldPos;
    const int64_t ns = Now() - g.baseWall;
    const int e = std::clamp(g.rateSteps, -6, 6);
    const int64_t scaled = e >= 0 ? ns << e : ns >> -e;
    return g.baseTime + (scaled > 0 ? uint64_t(scaled / 100) : 0);
}

void RebaseGroup(SyncStartGroup& g)
{
    if (!g.started || g.paused || g.held)
        return;
    g.baseTime = PositionNow(g);
    g.baseWall = Now();
}

} // namespace
} // namespace zorvan

using namespace zorvan;

namespace zorvan_testing {

OutputInUse OutputBackendInUse()
{
    return Lib().audio.InUse();
}
SinkRecord RecordedSink()
{
    SinkRecord r = Lib().audio.Record();
    r.port = Lib().audio.SoundPort();
    r.volume = Lib().audio.Volume();
    return r;
}
void ClearRecordedSink()
{
    Lib().audio.ClearRecord();
}
void SetCaptureSource(const std::vector<uint8_t>& pcm, int sampleRate, int channels)
{
    SetCaptureSourceData(pcm, sampleRate, channels);
}
bool GetPortCounters(int port, PortCounters& c)
{
    std::shared_ptr<Port> p = FindPort(port);
    if (!p)
        return false;
    const std::shared_ptr<PortStats> s = p->stats();
    c.taken = s->taken;
    c.refused = s->refused;
    c.dropped = s->dropped;
    c.keyFrameWaits = s->keyFrameWaits;
    c.decoded = s->decoded;
    c.presented = s->presented;
    c.scaled = s->scaled;
    c.painted = s->painted;
    c.decodeErrors = s->decodeErrors;
    c.scaleCpuNs = s->scaleCpuNs;
    c.paintCpuNs = s->paintCpuNs;
    c.lastScalePath = s->lastScalePath;
    return true;
}
int IdlePortThreads()
{
    return int(zorvan::IdlePortThreads());
}
std::vector<int64_t> TakePaintLatencies(int port)
{
    std::shared_ptr<Port> p = FindPort(port);
    if (!p)
        return {};
    const std::shared_ptr<PortStats> s = p->stats();
    std::lock_guard<std::mutex> guard(s->latencyMutex);
    std::vector<int64_t> out;
    out.swap(s->latencies);
    return out;
}

} // namespace zorvan_testing

bool ZORVAN_Initial()
{
    Library& lib = Lib();
    {
        std::lock_guard<std::mutex> guard(lib.mutex);
        if (lib.initialised)
            return true;
    }
    lib.audio.SetVolume(70);
    lib.audio.Start(ChosenBackend());
    std::lock_guard<std::mutex> guard(lib.mutex);
    lib.initialised = true;
    return true;
}

bool ZORVAN_Quit()
{
    Library& lib = Lib();
    std::map<int, std::shared_ptr<Port>> ports;
    {
        std::lock_guard<std::mutex> guard(lib.mutex);
        if (!lib.initialised)
            return false;
        lib.initialised = false;
        ports.swap(lib.ports);
        lib.playGroups.clear();
    }
    for (auto& entry : ports)
        DestroyPortObject(entry.second);
    ports.clear();
    EndPortThreads(); // every port's thread, those of ports destroyed before too
    {
        std::lock_guard<std::mutex> g(GroupMutex());
        lib.startGroups.clear();
    }
    lib.audio.Stop();
    return true;
}

bool ZORVAN_SetStatePicture(int id, const char* utf8Path)
{
    return Initialised() && LoadStatePicture(id, utf8Path);
}

bool ZORVAN_CreatePort(int& port)
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.mutex);
    if (!lib.initialised || lib.nextPort >= kFirstSyncStart) {
        port = 0;
        return false;
    }
    const int id = lib.nextPort++;
    lib.ports[id] = std::make_shared<Port>(id, &lib.audio);
    port = id;
    return true;
}

bool ZORVAN_DestroyPort(int port)
{
    Library& lib = Lib();
    std::shared_ptr<Port> p;
    {
        std::lock_guard<std::mutex> guard(lib.mutex);
        if (!lib.initialised)
            return false;
        auto it = lib.ports.find(port);
        if (it == lib.ports.end())
            return false;
        p = it->second;
        lib.ports.erase(it);
    }
    DestroyPortObject(p);
    return true;
}

bool ZORVAN_SetStreamOpenMode(int port, int mode)
{
    std::shared_ptr<Port> p = FindPort(port);
    return p && p->SetMode(mode);
}

bool ZORVAN_OpenStream(int port, int)
{
    std::shared_ptr<Port> p = FindPort(port);
    return p && p->Open();
}

bool ZORVAN_OpenSyncStartStream(int port, int, int group)
{
    std::shared_ptr<Port> p = FindPort(port);
    if (!p)
        return false;
    {
        std::lock_guard<std::mutex> g(GroupMutex());
        auto it = Lib().startGroups.find(group);
        if (it == Lib().startGroups.end())
            return false;
        SyncStartGroup* grp = it->second.get();
        if (p->group != grp) {
            if (p->group) {
                auto& m = p->group->members;
                m.erase(std::remove(m.begin(), m.end(), p), m.end());
            }
            grp->members.push_back(p);
            p->group = grp;
            p->grouped = true;
            p->groupHasFirst = false;
            p->groupFirstTime = 0;
            p->groupStarved = false;
        }
    }
    return p->Open();
}

bool ZORVAN_InputData(int port, const void* data, int length)
{
    std::shared_ptr<Port> p = FindPort(port);
    return p && p->InputData(static_cast<const uint8_t*>(data), length);
}

bool ZORVAN_Play(int port, void* window)
{
    std::shared_ptr<Port> p = FindPort(port);
    return p && p->Play(window);
}

bool ZORVAN_Stop(int port)
{
    std::shared_ptr<Port> p = FindPort(port);
    if (!p)
        return false;
    p->Stop();
    return true;
}

bool ZORVAN_Pause(int id)
{
    if (WithStartGroup(id, [](SyncStartGroup& g) {
            if (!g.paused) {
                g.heldPos = PositionNow(g);
                g.paused = true;
            } else {
                g.paused = false;
                g.baseTime = g.heldPos;
                g.baseWall = Now();
                g.held = false;
            }
        }))
        return true;
    {
        Library& lib = Lib();
        std::lock_guard<std::mutex> guard(lib.mutex);
        auto it = lib.playGroups.find(id);
        if (lib.initialised && it != lib.playGroups.end()) {
            it->second.paused = !it->second.paused;
            return true;
        }
    }
    std::shared_ptr<Port> p = FindPort(id);
    if (!p)
        return false;
    p->TogglePause();
    return true;
}

static bool ChangeRate(int id, int delta)
{
    if (WithStartGroup(id, [delta](SyncStartGroup& g) {
            RebaseGroup(g);
            g.rateSteps += delta;
        }))
        return true;
    {
        Library& lib = Lib();
        std::lock_guard<std::mutex> guard(lib.mutex);
        auto it = lib.playGroups.find(id);
        if (lib.initialised && it != lib.playGroups.end()) {
            it->second.rateSteps += delta;
            return true;
        }
    }
    std::shared_ptr<Port> p = FindPort(id);
    if (!p)
        return false;
    p->ChangeRate(delta);
    return true;
}

bool ZORVAN_Fast(int id)
{
    return ChangeRate(id, +1);
}

bool ZORVAN_Slow(int id)
{
    return ChangeRate(id, -1);
}

bool ZORVAN_OneByOneForward(int port)
{
    std::shared_ptr<Port> p = FindPort(port);
    return p && p->Step();
}

bool ZORVAN_RefreshPlay(int port)
{
    std::shared_ptr<Port> p = FindPort(port);
    return p && p->RequestRedraw();
}

bool ZORVAN_SetDisplayCBFun(int port, ZORVAN_DisplayCB cb, void* user)
{
    std::shared_ptr<Port> p = FindPort(port);
    if (!p)
        return false;
    p->SetDisplayCB(cb, user);
    return true;
}

bool ZORVAN_SetDisplayPixels(int port, bool pixels)
{
    std::shared_ptr<Port> p = FindPort(port);
    if (!p)
        return false;
    p->SetDisplayPixels(pixels);
    return true;
}

bool ZORVAN_SetDrawFun(int port, ZORVAN_DrawCB cb, void* user)
{
    std::shared_ptr<Port> p = FindPort(port);
    if (!p)
        return false;
    p->surface().SetDrawFun(cb, user);
    return true;
}

bool ZORVAN_OriginalRatioModel(int port, bool keep)
{
    std::shared_ptr<Port> p = FindPort(port);
    if (!p)
        return false;
    p->SetKeepRatio(keep);
    return true;
}

bool ZORVAN_GetPictureSize(int port, int& width, int& height)
{
    std::shared_ptr<Port> p = FindPort(port);
    return p && p->PictureSize(width, height);
}

bool ZORVAN_Resize(int port, int width, int height)
{
    std::shared_ptr<Port> p = FindPort(port);
    return p && width >= 0 && height >= 0 && p->RequestRedraw();
}

bool ZORVAN_SetDisplayRegion(int port, unsigned int, const tagRECT* rect, void*, bool enable)
{
    std::shared_ptr<Port> p = FindPort(port);
    if (!p)
        return false;
    if (enable && !rect)
        return false;
    return p->SetRegion(enable ? rect : nullptr);
}

bool ZORVAN_ShowText(int port, const char* utf8)
{
    std::shared_ptr<Port> p = FindPort(port);
    if (!p)
        return false;
    p->surface().SetText(utf8 ? QString::fromUtf8(utf8) : QString());
    return true;
}

bool ZORVAN_ShowStatePicture(int port, int id)
{
    std::shared_ptr<Port> p = FindPort(port);
    return p && p->surface().ShowPicture(id);
}

bool ZORVAN_HideStatePicture(int port, int id)
{
    std::shared_ptr<Port> p = FindPort(port);
    return p && p->surface().HidePicture(id);
}

bool ZORVAN_PlaySound(int port)
{
    std::shared_ptr<Port> p = FindPort(port);
    if (!p)
        return false;
    return Lib().audio.Select(port);
}

bool ZORVAN_StopSound()
{
    if (!Initialised())
        return false;
    Lib().audio.Silence(0);
    return true;
}

bool ZORVAN_SetVolume(unsigned short volume)
{
    if (!Initialised())
        return false;
    Lib().audio.SetVolume(volume);
    return true;
}

bool ZORVAN_GetVolume(unsigned short& volume)
{
    if (!Initialised())
        return false;
    volume = static_cast<unsigned short>(Lib().audio.Volume());
    return true;
}

bool ZORVAN_CreateSyncPlay(int& group)
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.mutex);
    if (!lib.initialised || lib.nextPlay == INT32_MAX) {
        group = 0;
        return false;
    }
    group = lib.nextPlay++;
    lib.playGroups[group] = SyncPlayGroup();
    return true;
}

bool ZORVAN_DestroySyncPlay(int group)
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.mutex);
    return lib.initialised && lib.playGroups.erase(group) == 1;
}

bool ZORVAN_CreateSyncStartPlay(int& group)
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.mutex);
    if (!lib.initialised || lib.nextStart >= kFirstSyncPlay) {
        group = 0;
        return false;
    }
    group = lib.nextStart++;
    std::unique_ptr<SyncStartGroup> g(new SyncStartGroup);
    g->id = group;
    std::lock_guard<std::mutex> gg(GroupMutex());
    lib.startGroups[group] = std::move(g);
    return true;
}

bool ZORVAN_DestroySyncStartPlay(int group)
{
    if (!Initialised())
        return false;
    std::unique_ptr<SyncStartGroup> g;
    {
        std::lock_guard<std::mutex> gg(GroupMutex());
        auto it = Lib().startGroups.find(group);
        if (it == Lib().startGroups.end())
            return false;
        g = std::move(it->second);
        Lib().startGroups.erase(it);
        for (const auto& m : g->members) {
            m->group = nullptr;
            m->grouped = false;
        }
    }
    for (const auto& m : g->members)
        m->LeaveGroup();
    return true;
}

bool ZORVAN_StartAudioCapture(int port, ZORVAN_CaptureCB cb, void* user, int,
                              tWAVEFORMATEX& format)
{
    format = tWAVEFORMATEX{0, 0, 0, 0, 0, 0, 0};
    std::shared_ptr<Port> p = FindPort(port);
    if (!p || !p->StartCapture(cb, user))
        return false;
    format = tWAVEFORMATEX{1, 1, kPcmRate, kPcmBytesPerSecond, 2, 16, 0};
    return true;
}

bool ZORVAN_StartAudioEncode(int port, unsigned short type, tWAVEFORMATEX& format)
{
    std::shared_ptr<Port> p = FindPort(port);
    return p && p->StartEncoder(type, format);
}

bool ZORVAN_AudioEncode(int port, const void* pcm, int length, void* out, int outCapacity,
                        int& outLength)
{
    std::shared_ptr<Port> p = FindPort(port);
    return p && p->Encode(static_cast<const uint8_t*>(pcm), length, static_cast<uint8_t*>(out),
                          outCapacity, outLength);
}

bool ZORVAN_StartDataRecord(int port, const char* utf8Path, int)
{
    std::shared_ptr<Port> p = FindPort(port);
    return p && utf8Path && p->StartRecord(utf8Path);
}

bool ZORVAN_SetWriteFileCBFun(int port, ZORVAN_WriteFileCB cb, void* context)
{
    std::shared_ptr<Port> p = FindPort(port);
    if (!p)
        return false;
    p->SetWriteCB(cb, context);
    return true;
}
