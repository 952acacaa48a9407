/*
 * Plays recorded video in several windows and keeps the streams in step. Each window has a record
 * in m_windows that ties its channel to a file stream, an event search and a player port. Windows
 * of a device that can send several channels share one file stream, so opening, closing or seeking
 * one of them destroys that stream and rebuilds the windows through Rebuild. CheckSynPlayback
 * compares the frame times that UpdateSynPlaybackInfo stores and holds back the streams that are
 * ahead. Public methods nest their scopes on m_windowLock, so one thread must be able to take that
 * lock repeatedly.
 */
#include "corvane/devsync/DevSynPlaybackOPCtrl.h"

#include "corvane/devicexml/NodeInfoHelper.h"
#include "corvane/devsync/AppDevSynPlaybackStreamCtrl.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/playback/PB_StreamCtrlBase.h"
#include "corvane/playback/PlaybackDayTime.h"
#include "corvane/config/AppLogCtrl.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "lexora/Lexora.h"
#include "mackle/Mackle.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

#include <algorithm>
#include <set>

namespace {
const unsigned int kDisplayArea = 0xE006;
const int kWindows = 25;
const unsigned int kSyncFilePlayer = 3;
// Upper limit of Fast or Slow calls in one speed change, so a player that does not reach the
// wanted rate cannot keep the loop going.
const int kSpeedSteps = 10;


// The channel node, null when it is gone or not a channel.
CLocalNode* ChannelNode(unsigned int channel)
{
    CLocalNode* node = COneNodeIterator(channel).GetNode();
    return node && node->IsChannel() ? node : nullptr;
}

// The device of a channel, 0 when the channel does not resolve.
unsigned int DeviceOf(unsigned int channel)
{
    CLocalNode* node = ChannelNode(channel);
    return node ? node->GetDevID() : 0;
}

// Decides between the two ways of streaming: true means the device's windows share one file stream
// and are rebuilt together, false means a window has a stream of its own.
bool MultiChannel(unsigned int channel)
{
    return CNodeInfoHelper(channel).SupportMultiChPlay() != 0;
}

CAppLogCtrl* Log()
{
    return CAppLogCtrl::Instance();
}
} // namespace

// ---- the iterator

using It = CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator;

// Takes a copy of the window numbers and record pointers, so later changes to m_windows do not
// disturb the walk. The records still belong to the controller, and DestroySinglePlayStream
// deletes them, so do not keep an iterator across a close or rebuild.
It::CDevSynPlaybackIterator(CDevSynPlaybackOPCtrl* op) : m_op(op)
{
    if (op)
        m_entries.assign(op->m_windows.begin(), op->m_windows.end());
}

// Walks at most one window; a cell without a record gives an empty walk.
It::CDevSynPlaybackIterator(CDevSynPlaybackOPCtrl* op, int cell) : m_op(op)
{
    if (!op)
        return;
    auto at = op->m_windows.find(cell);
    if (at != op->m_windows.end())
        m_entries.emplace_back(*at);
}

bool It::HasNext() const { return m_next < m_entries.size(); }

int It::GetNext()
{
    if (m_next < m_entries.size())
        m_current = static_cast<int>(m_next++);
    return -1;
}

// Null until GetNext has moved onto a first entry, because m_current is negative before that. The
// other readers rely on this test.
const CDevSynPlaybackOPCtrl::PlayBackInfo* It::Current() const
{
    return m_current < 0 ? nullptr : m_entries[static_cast<size_t>(m_current)].second;
}

int It::GetIndex() const { return m_current < 0 ? -1 : m_entries[static_cast<size_t>(m_current)].first; }

// Without a current entry only the port is written, as -1; the other fields keep what the caller
// had in them, so test the port first.
void It::Read(Entry& entry) const
{
    const PlayBackInfo* r = Current();
    if (r)
        entry = {r->port, r->streamID, r->channel, r->searchID};
    else
        entry.port = -1;
}

bool It::IsAudioOpend() const
{
    return m_op && Current() && m_op->m_audioWindow == GetIndex();
}

// ---- the controller

CDevSynPlaybackOPCtrl::CDevSynPlaybackOPCtrl(unsigned int viewID)
    : CDevSynPlaybackOPCtrl(viewID, CAppDevSynPlaybackStreamCtrl::Instance(), &CDevSynPlayerApi::Players())
{
}

// Takes the stream and player services from outside, while the constructor above passes the shared
// instances. Both pointers are used without a null test and are not deleted here, so they must be
// set and must outlive the controller.
CDevSynPlaybackOPCtrl::CDevSynPlaybackOPCtrl(unsigned int viewID, CAppDevSynPlaybackStreamCtrl* streams,
                                             CDevSynPlayerApi* players)
    : CPlaybackWindowsCtrl(viewID, kDisplayArea), m_streams(streams), m_players(players)
{
}

bool CDevSynPlaybackOPCtrl::InitialArea(QWidget* area, CViewElement*)
{
    return InitialDisplay(area);
}

bool CDevSynPlaybackOPCtrl::InitialDisplay(QWidget* area)
{
    if (!m_display)
        return false;
    InitialCells(area, kWindows);
    return true;
}

void CDevSynPlaybackOPCtrl::Quit()
{
    // Streams go first, while m_display still exists, because DestroySinglePlayStream clears the
    // cells through it. A second Quit finds no records and no display and does nothing more.
    CloseAllStream();
    if (m_display) {
        m_display->Quit();
        delete m_display;
        m_display = nullptr;
    }
}

bool CDevSynPlaybackOPCtrl::LoadInfo()
{
    if (m_display) {
        // Shows 16 of the kWindows cells at first and selects cell 0.
        m_display->SetRegionCellCount(16);
        m_display->SetCurSel(0);
    }
    return true;
}

bool CDevSynPlaybackOPCtrl::SetDivideMode(int cells)
{
    if (m_display)
        m_display->SetRegionCellCount(cells);
    return false;
}

// Gives -1 without a display, which Play and Stop reject as a window below 0.
int CDevSynPlaybackOPCtrl::Selected() const
{
    return m_display ? m_display->GetCurSel() : -1;
}

void CDevSynPlaybackOPCtrl::Raise(unsigned int code, int window)
{
    MV_INTERACTION_DEF::event_notify_param e;
    e.words[0] = code;
    // The detour through long long keeps the sign when widening: window -1 becomes 64 one bits,
    // and an observer that casts back gets -1 again.
    e.words[2] = static_cast<unsigned long long>(static_cast<long long>(window));
    NotifyObserver(e);
}

// Creates and attaches a player for one window and returns its port, or 0 when the player is
// refused. It changes no record; the caller has to store the port and start playing.
int CDevSynPlaybackOPCtrl::MakePlayer(int window, unsigned int streamID, unsigned int channel)
{
    const unsigned int device = DeviceOf(channel);
    CLocalNode* dev = COneNodeIterator(device).GetNode();
    const int type = dev ? static_cast<int>(dev->GetNodeType()) : 0;
    // Only these three node types get a synchronous port, which lets one Pause call act on all
    // players of the group. Others pass -1 and are paused one by one. A device that does not
    // resolve has type 0 and so gets no group.
    const int group = type == 0x102 || type == 0x103 || type == 0x104 ? m_players->CreateSynPlayPort(device) : -1;
    int port = 0;
    if (!m_players->CreatePlayPort(type, kSyncFilePlayer, port, group) || port < 1)
        return 0;
    // The shared frame observer is added to each new player here, which is why it survives a
    // rebuild.
    if (m_frameObserver)
        m_players->AddObserver(port, m_frameObserver);
    void* native = m_display ? reinterpret_cast<void*>(m_display->GetWnd(window)) : nullptr;
    m_players->Attach(port, native, streamID, channel, m_attachFlag);
    return port;
}

void CDevSynPlaybackOPCtrl::ReleasePlayer(int port)
{
    // Records without a player hold 0 or -1, so callers may pass their port unchecked.
    if (port < 1)
        return;
    m_players->SetStateText(port, QString());
    m_players->Stop(port);
    m_players->Detach(port);
    m_players->DestoryPort(port, true);
    if (m_frameObserver)
        m_players->DeleteObserver(port, m_frameObserver);
}

// Files the record of a window and starts its player on a stream that already exists. It does not
// start the stream: callers run ExecuteTask afterwards, once the record can be found by stream
// number. True means that the record was filed, even if no player could be made.
bool CDevSynPlaybackOPCtrl::CreateSinglePlayStream(int window, unsigned int streamID, unsigned int searchID,
                                                   unsigned int channel, unsigned long long start,
                                                   unsigned long long end, unsigned int mask)
{
    if (window < 0 || streamID == 0)
        return false;
    // Removes any earlier record first, since a window has at most one. If the channel or device
    // then fails to resolve, the window stays empty.
    DestroySinglePlayStream(window);
    CPlaybackLockScope hold(&m_windowLock);
    if (Find(window) || !ChannelNode(channel) || !COneNodeIterator(DeviceOf(channel)).GetNode())
        return false;
    if (m_display)
        m_display->SetItemData(window, streamID);
    // A refused player leaves port 0: a window without picture, out of every rebuild.
    const int port = MakePlayer(window, streamID, channel);
    PlayBackInfo* record = File(window, channel, start, end, mask);
    record->port = port;
    record->streamID = streamID;
    record->searchID = searchID;
    // No frame has been shown yet, so the start stands in as the position until
    // UpdateSynPlaybackInfo delivers a frame time.
    record->current = start;
    if (port > 0) {
        m_players->SetItemData(port, static_cast<unsigned int>(window));
        m_players->Play(port);
        // A new player takes over the speed of the others; with m_speed at 4 a rebuilt window is
        // brought to 4 as well.
        PlayToSpecialSpeed(port, streamID, m_speed);
    }
    Log()->AddLogPlaybackDevice(channel, 1);
    return true;
}

// Takes down the player, the cell and the record of a window, but not its file stream or search.
// Those may be shared or reused, so the caller decides about them and must read their numbers
// first, as the record is deleted here.
bool CDevSynPlaybackOPCtrl::DestroySinglePlayStream(int window)
{
    return WithRecord(window, [&](PlayBackInfo* record) {
        if (record->port > 0) {
            // Sound is closed before the player goes, because CloseAudio still needs the record's
            // port and stream number.
            if (window == m_audioWindow)
                CloseAudio(window);
            ReleasePlayer(record->port);
        }
        if (m_display) {
            m_display->SetItemData(window, 0);
            if (CPictureDisplayStatic* cell = m_display->GetPicture(window))
                cleanVideoDisplayWnd(cell);
        }
        // Covers a sounding window without a player, for which CloseAudio was not called above.
        if (window == m_audioWindow)
            m_audioWindow = -1;
        Log()->AddLogPlaybackDeviceStop(record->channel, 1);
        m_windows.erase(window);
        delete record;
        // Raised after the erase, so an observer that asks about the window already finds it
        // empty.
        Raise(0x306, window);
        return true;
    });
}

// Lists the windows of a device that have both a stream and a player, leaving out the window named
// by except; -1 leaves out none, since windows are numbered from 0.
std::vector<int> CDevSynPlaybackOPCtrl::PlayingWindowsOf(unsigned int device, int except)
{
    std::vector<int> out;
    // DeviceOf also gives 0 for a channel that is gone. Without this test all windows with deleted
    // channels would count as one device.
    if (device == 0)
        return out;
    for (const auto& entry : m_windows) {
        const PlayBackInfo* r = entry.second;
        if (entry.first != except && r->streamID != 0 && r->port > 0 && DeviceOf(r->channel) == device)
            out.push_back(entry.first);
    }
    return out;
}

// Replaces the players of all helper windows with new ones on one common stream. The caller must
// hold the window lock and see to the old file stream itself. Helpers are copies because the first
// loop deletes the records they came from. On refusal the windows stay empty, their searches are
// deleted and the result is false.
bool CDevSynPlaybackOPCtrl::Rebuild(std::vector<PlayBackHelper>& helpers, unsigned long long start,
                                    unsigned long long end, unsigned int mask, unsigned int extraSearch)
{
    for (const PlayBackHelper& h : helpers)
        DestroySinglePlayStream(h.window);
    // The two arrays run in parallel: entry i of one names the channel shown in the window at
    // entry i of the other.
    std::vector<unsigned int> channels;
    std::vector<int> windows;
    for (const PlayBackHelper& h : helpers) {
        channels.push_back(h.channel);
        windows.push_back(h.window);
    }
    const unsigned int stream = helpers.empty() ? 0
                                                : m_streams->CreateFileStream(static_cast<int>(helpers.size()),
                                                                              channels.data(), start, end,
                                                                              windows.data(), mask);
    if (stream == 0) {
        // The emptied windows keep no orphaned search: their 0x309 clears their rows.
        for (const PlayBackHelper& h : helpers)
            if (h.searchID && h.searchID != extraSearch)
                m_streams->DeleteEventStream(h.searchID);
        // The new window's helper carries this same search number, so the loop above skips it and
        // it is deleted just once, here.
        if (extraSearch)
            m_streams->DeleteEventStream(extraSearch);
        return false;
    }
    for (const PlayBackHelper& h : helpers)
        CreateSinglePlayStream(h.window, stream, h.searchID, h.channel, h.start, h.end, mask);
    // Only the new search needs starting; the other helpers bring searches that were started when
    // they were created.
    if (extraSearch)
        m_streams->ExecuteTask(extraSearch);
    m_streams->ExecuteTask(stream);
    return true;
}

bool CDevSynPlaybackOPCtrl::OpenRecStream(int window, unsigned int channel, unsigned long long start,
                                          unsigned long long end, unsigned int mask)
{
    if (window < 0)
        return false;
    // The event search covers whole days while the file stream covers only start to end. 86399 is
    // the last second of a day, 24 * 3600 - 1, so a request for 10:00 to 11:00 searches from
    // 00:00:00 to 23:59:59.
    const unsigned long long dayStart = PlaybackDayTime::ToEpoch(PlaybackDayTime::DayOf(start), 0);
    const unsigned long long dayEnd = PlaybackDayTime::ToEpoch(PlaybackDayTime::DayOf(end), 86399);
    if (!ChannelNode(channel))
        return false;
    CPlaybackLockScope hold(&m_windowLock);
    // A speed chosen earlier is kept only while some window is in the PLAYING state; otherwise the
    // new window begins at normal speed.
    if (!HasValidVideoStream())
        m_speed = 1;

    if (!MultiChannel(channel)) {
        // A device with one stream per channel needs no rebuild of other windows, so the window is
        // closed and opened on its own.
        CloseStream(window);
        const unsigned int search = m_streams->CreateFindRecEventInfo(channel, dayStart, dayEnd, window, mask);
        const unsigned int stream = m_streams->CreateFileStream(channel, start, end, window, mask);
        // The search was created first and no record holds it yet, so it has to be deleted here or
        // nothing would refer to it any more.
        if (stream == 0) {
            if (search)
                m_streams->DeleteEventStream(search);
            return false;
        }
        CreateSinglePlayStream(window, stream, search, channel, start, end, mask);
        m_streams->ExecuteTask(search);
        m_streams->ExecuteTask(stream);
        if (m_display)
            m_display->SetCurSel(window);
        return true;
    }

    const unsigned int device = DeviceOf(channel);
    unsigned int oldStream = 0;
    if (PlayBackInfo* record = Find(window)) {
        const unsigned int oldDevice = DeviceOf(record->channel);
        // A window that showed another device is closed in full, so that the windows left on that
        // device are rebuilt without it. On the same device that rebuild would be wasted, as one
        // follows below anyway.
        if (oldDevice != 0 && oldDevice != device) {
            CloseStream(window);
        } else {
            if (record->searchID)
                m_streams->DeleteEventStream(record->searchID);
            if (record->streamID)
                m_streams->DestroyStream(record->streamID);
            // Read before DestroySinglePlayStream deletes the record. A value other than 0 also
            // tells the code below that the window's old stream has already been destroyed.
            oldStream = record->streamID;
            DestroySinglePlayStream(window);
        }
    }
    std::vector<PlayBackHelper> helpers;
    unsigned long long latestEnd = end;
    unsigned int smallest = 0;
    // The other windows of the device join the new stream and take over the requested start and
    // end as their own period.
    for (int other : PlayingWindowsOf(device, window)) {
        const PlayBackInfo* r = Find(other);
        helpers.push_back({r->channel, other, r->searchID, start, end});
        latestEnd = std::max(latestEnd, r->end);
        if (smallest == 0 || r->streamID < smallest)
            smallest = r->streamID;
    }
    if (!helpers.empty() && oldStream == 0)
        m_streams->DestroyStream(smallest);
    // Created only now, after the old search of this window is gone. It is passed to Rebuild
    // twice, in the helper and as the extra search, so that it is stored in the record and also
    // started.
    const unsigned int search = m_streams->CreateFindRecEventInfo(channel, dayStart, dayEnd, window, mask);
    helpers.push_back({channel, window, search, start, end});
    if (!Rebuild(helpers, start, latestEnd, mask, search))
        return false;
    if (m_display)
        m_display->SetCurSel(window);
    return true;
}

// Files a record with a search but no stream or player. Play later opens the video for it, using
// the period and mask stored here.
bool CDevSynPlaybackOPCtrl::FindRecEventInfo(int window, unsigned int channel, unsigned long long start,
                                             unsigned long long end, unsigned int mask)
{
    if (window < 0)
        return false;
    CPlaybackLockScope hold(&m_windowLock);
    CloseStream(window);
    const unsigned int search = m_streams->CreateFindRecEventInfo(channel, start, end, window, mask);
    if (search == 0) {
        Log()->AddLogPlaybackDeviceEvent(channel, 0);
        return false;
    }
    PlayBackInfo* record = File(window, channel, start, end, mask);
    record->searchID = search;
    record->current = start;
    m_streams->ExecuteTask(search);
    Log()->AddLogPlaybackDeviceEvent(channel, 1);
    return true;
}

bool CDevSynPlaybackOPCtrl::Play(const unsigned long long& time, int window)
{
    // -1 stands for the selected window; with nothing selected it stays below 0 and the call
    // fails.
    if (window == -1)
        window = Selected();
    if (window < 0)
        return false;
    CPlaybackLockScope hold(&m_windowLock);
    PlayBackInfo* record = Find(window);
    // Only a window that has been searched can be played, since the period comes from its record.
    if (!record || record->searchID == 0)
        return false;
    // A window that already has a stream counts as playing and is not moved to the given time;
    // seeking is done by ChangeSynPlayTime.
    if (record->streamID != 0)
        return true;
    if (!ChannelNode(record->channel))
        return false;
    // A time outside the period falls back to its start. With a period of 1000 to 2000, time 1500
    // starts at 1500, while 2500 starts at 1000.
    const unsigned long long playStart = record->start <= time && time <= record->end ? time : record->start;
    const unsigned int device = DeviceOf(record->channel);
    std::vector<PlayBackHelper> helpers;
    std::set<unsigned int> streams;
    unsigned long long streamEnd = 0;
    // One stream per channel for a device that cannot send several: the others stay as they are.
    const std::vector<int> others =
        MultiChannel(record->channel) ? PlayingWindowsOf(device, window) : std::vector<int>();
    for (int other : others) {
        const PlayBackInfo* r = Find(other);
        helpers.push_back({r->channel, other, r->searchID, r->start, r->end});
        streams.insert(r->streamID);
        streamEnd = std::max(streamEnd, r->end);
    }
    if (others.empty())
        streamEnd = record->end;
    helpers.push_back({record->channel, window, record->searchID, record->start, record->end});
    // Copied because Rebuild deletes the record before it needs the mask.
    const unsigned int mask = record->mask;
    if (streams.size() == 1)
        m_streams->DestroyStream(*streams.begin());
    // No extra search is passed, since the window's search is already running. A refusal therefore
    // deletes that search along with those of the other helpers, and the window has to be searched
    // again.
    if (!Rebuild(helpers, playStart, streamEnd, mask, 0))
        return false;
    if (m_display)
        m_display->SetCurSel(window);
    return true;
}

bool CDevSynPlaybackOPCtrl::Stop()
{
    const int window = Selected();
    if (window < 0)
        return false;
    CloseStream(window);
    return true;
}

// Closes one window and, when it shared a stream, starts a new one for the windows that remain.
// The shared stream carries the closed channel too, so it is destroyed and rebuilt without it.
bool CDevSynPlaybackOPCtrl::CloseStream(int window)
{
    if (window < 0)
        return false;
    CPlaybackLockScope hold(&m_windowLock);
    PlayBackInfo* record = Find(window);
    if (!record)
        return false;
    // These are needed after DestroySinglePlayStream has deleted the record.
    const unsigned int oldStream = record->streamID;
    const unsigned int mask = record->mask;
    const unsigned int channel = record->channel;
    // Also a window whose channel is gone is emptied: a deleted channel must not keep playing.
    if (record->searchID)
        m_streams->DeleteEventStream(record->searchID);
    if (oldStream)
        m_streams->DestroyStream(oldStream);
    DestroySinglePlayStream(window);

    if (oldStream != 0) {
        // Windows of the stopped stream whose channel is gone too are emptied; the others find
        // their device through their own channels.
        std::set<unsigned int> devices;
        if (DeviceOf(channel) != 0 && MultiChannel(channel))
            devices.insert(DeviceOf(channel));
        // Numbers are collected first because emptying a window erases it from m_windows, which
        // would upset a loop running over it.
        std::vector<int> sharers;
        for (const auto& entry : m_windows)
            if (entry.second->streamID == oldStream)
                sharers.push_back(entry.first);
        for (int other : sharers) {
            PlayBackInfo* r = Find(other);
            // Looked up again, since the window may have been emptied after the list was made.
            if (!r)
                continue;
            if (DeviceOf(r->channel) == 0) {
                if (r->searchID)
                    m_streams->DeleteEventStream(r->searchID);
                DestroySinglePlayStream(other);
            } else if (MultiChannel(r->channel)) {
                devices.insert(DeviceOf(r->channel));
            }
        }
        for (unsigned int device : devices) {
            std::vector<PlayBackHelper> helpers;
            unsigned long long resume = 0;
            unsigned long long streamEnd = 0;
            for (int other : PlayingWindowsOf(device, window)) {
                const PlayBackInfo* r = Find(other);
                if (helpers.empty())
                    resume = r->start;
                helpers.push_back({r->channel, other, r->searchID, r->start, r->end});
                streamEnd = std::max(streamEnd, r->end);
            }
            // Resumes at the latest position that is still before its window's end, so the rest
            // does not start over. With start 1000, end 2000 and positions 1200 and 1500 it
            // resumes at 1500; a position of 2000 is passed over as finished.
            for (const PlayBackHelper& h : helpers) {
                const PlayBackInfo* r = Find(h.window);
                if (r->current > resume && r->current < h.end)
                    resume = r->current;
            }
            if (!helpers.empty())
                Rebuild(helpers, resume, streamEnd, mask, 0);
        }
    }
    if (m_display)
        m_display->SetCurSel(window);
    // DestroySinglePlayStream raised this code before the remaining windows were rebuilt; here it
    // comes when they are back in place.
    Raise(0x306, window);
    return true;
}

// Does not go through CloseStream, which would rebuild the remaining windows after each one
// closed.
void CDevSynPlaybackOPCtrl::CloseAllStream()
{
    // A set, because windows that share a stream name the same number and it must be destroyed
    // once. Searches belong to single windows and need no such filter.
    std::set<unsigned int> streams;
    std::vector<int> windows;
    std::vector<unsigned int> searches;
    {
        CPlaybackLockScope hold(&m_windowLock);
        for (const auto& entry : m_windows) {
            if (entry.second->streamID)
                streams.insert(entry.second->streamID);
            if (entry.second->searchID)
                searches.push_back(entry.second->searchID);
            windows.push_back(entry.first);
        }
    }
    for (unsigned int stream : streams)
        m_streams->DestroyStream(stream);
    for (unsigned int search : searches)
        m_streams->DeleteEventStream(search);
    for (int window : windows)
        DestroySinglePlayStream(window);
}

void CDevSynPlaybackOPCtrl::CloseStreamsByChannelNode(unsigned int channel)
{
    CPlaybackLockScope hold(&m_windowLock);
    // Collected before closing, as CloseStream erases records and replaces those of other windows.
    std::vector<int> windows;
    for (const auto& entry : m_windows)
        if (entry.second->channel == channel)
            windows.push_back(entry.first);
    for (int window : windows)
        CloseStream(window);
}

// Seeks by replacing each stream with one that begins at the given time.
bool CDevSynPlaybackOPCtrl::ChangeSynPlayTime(const unsigned long long& time)
{
    std::vector<int> firsts;
    {
        CPlaybackLockScope hold(&m_windowLock);
        // Set before the rebuild, because new players are brought to m_speed as they are created.
        m_speed = 1;
        std::set<unsigned int> seen;
        for (const auto& entry : m_windows)
            if (entry.second->streamID && seen.insert(entry.second->streamID).second)
                firsts.push_back(entry.first);
    }
    for (int window : firsts)
        OpenRepeatStream(window, time);
    return true;
}

bool CDevSynPlaybackOPCtrl::OpenRepeatStream(int window, unsigned long long time)
{
    CPlaybackLockScope hold(&m_windowLock);
    PlayBackInfo* record = Find(window);
    if (!record || !ChannelNode(record->channel))
        return false;
    if (!MultiChannel(record->channel))
        return OpenSingleRepeatStream(window, time);
    std::vector<PlayBackHelper> helpers;
    std::set<unsigned int> streams;
    unsigned long long streamEnd = 0;
    const unsigned int mask = record->mask;
    // -1 excludes nothing, so the given window is in the list too if it is playing.
    for (int w : PlayingWindowsOf(DeviceOf(record->channel), -1)) {
        const PlayBackInfo* r = Find(w);
        helpers.push_back({r->channel, w, r->searchID, r->start, r->end});
        streams.insert(r->streamID);
        streamEnd = std::max(streamEnd, r->end);
    }
    if (helpers.empty())
        return false;
    // The device holds one stream; any other left over would play on unseen.
    for (unsigned int stream : streams)
        m_streams->DestroyStream(stream);
    const bool ok = Rebuild(helpers, time, streamEnd, mask, 0);
    if (m_display)
        m_display->SetCurSel(window);
    return ok;
}

// Swaps stream and player but keeps the record, so the search, period and mask survive.
bool CDevSynPlaybackOPCtrl::OpenSingleRepeatStream(int window, unsigned long long time)
{
    CPlaybackLockScope hold(&m_windowLock);
    PlayBackInfo* record = Find(window);
    if (!record || MultiChannel(record->channel))
        return false;
    bool sound = false;
    if (record->streamID) {
        m_streams->DestroyStream(record->streamID);
        // Sound is closed while the record still holds the old port and stream, and the flag
        // remembers to open it again on the new player.
        if (window == m_audioWindow) {
            CloseAudio(window);
            sound = true;
        }
        ReleasePlayer(record->port);
        // Nothing of the destroyed player stays: its number may be another window's next.
        record->port = -1;
        record->streamID = 0;
        if (m_display)
            m_display->SetItemData(window, 0);
    }
    const unsigned int stream =
        m_streams->CreateFileStream(record->channel, time, record->end, window, record->mask);
    // The record remains with its search and without a stream, so a later Play can still open the
    // window.
    if (stream == 0)
        return false;
    record->streamID = stream;
    if (m_display)
        m_display->SetItemData(window, stream);
    const int port = MakePlayer(window, stream, record->channel);
    record->port = port;
    if (port > 0) {
        m_players->SetItemData(port, static_cast<unsigned int>(window));
        m_players->Play(port);
    }
    // Possible only after the new port is in the record, because OpenAudio refuses a window
    // without a player.
    if (sound)
        OpenAudio(window);
    m_streams->ExecuteTask(stream);
    return true;
}

// Moves a player rate by rate until it reports the wanted speed, and remembers the speed only on
// success. The port may also be a synchronous one, as CheckSynPlayback passes it.
bool CDevSynPlaybackOPCtrl::PlayToSpecialSpeed(int port, unsigned int streamID, int speed)
{
    if (!IsLadderRate(speed) || port < 1)
        return false;
    CPlaybackLockScope hold(&m_windowLock);
    bool reached = false;
    // Eleven readings for at most ten moves: the last pass only checks whether the tenth move
    // reached the speed.
    for (int step = 0; step <= kSpeedSteps; ++step) {
        const int rate = m_players->GetPlayRate(port);
        if (rate == speed) {
            reached = true;
            break;
        }
        if (step == kSpeedSteps)
            break;
        bool moved = false;
        if (rate < speed) {
            // Going above rate 2 needs a key frame stream, so it is switched before Fast. On the
            // way down the switch back happens at rate 4, before Slow.
            if (rate == 2 && !m_streams->IsKeyFrameStream(streamID))
                m_streams->StartupKeyframeStream(streamID);
            moved = m_players->Fast(port);
        } else {
            if (rate == 4 && m_streams->IsKeyFrameStream(streamID))
                m_streams->ResetKeyframeStream(streamID);
            moved = m_players->Slow(port);
        }
        // A player that refuses, or still reports the same rate, is at its limit and ends the
        // attempt.
        if (!moved || m_players->GetPlayRate(port) == rate)
            break;
    }
    if (reached)
        m_speed = speed;
    return reached;
}

bool CDevSynPlaybackOPCtrl::SynPause()
{
    CPlaybackLockScope hold(&m_windowLock);
    std::set<int> groups;
    for (auto& entry : m_windows) {
        PlayBackInfo* r = entry.second;
        if (r->state != DEVSYN_STATE::PLAYING)
            continue;
        r->state = DEVSYN_STATE::USER_PAUSED;
        const int group = r->port > 0 ? m_players->GetSynPortByPlayPort(r->port) : -1;
        // A group is paused through its own port, and only once. Pause also resumes, as SynPlay
        // shows, so a second call for the next window of the group would start it again.
        if (group < 0) {
            if (r->port > 0)
                m_players->Pause(r->port);
        } else if (groups.insert(group).second) {
            m_players->Pause(group);
        }
    }
    return true;
}

bool CDevSynPlaybackOPCtrl::SynPlay()
{
    CPlaybackLockScope hold(&m_windowLock);
    std::set<int> groups;
    for (auto& entry : m_windows) {
        PlayBackInfo* r = entry.second;
        // Only windows paused by SynPause resume; those held by CheckSynPlayback stay WAITING
        // until the others catch up.
        if (r->state != DEVSYN_STATE::USER_PAUSED)
            continue;
        r->state = DEVSYN_STATE::PLAYING;
        const int group = r->port > 0 ? m_players->GetSynPortByPlayPort(r->port) : -1;
        bool resumed = false;
        if (group < 0) {
            if (r->port > 0) {
                m_players->Pause(r->port);
                resumed = true;
            }
        } else if (groups.insert(group).second) {
            m_players->Pause(group);
            resumed = true;
        }
        // resumed is true just for the first window of a group, so the shared stream is reset
        // once.
        if (resumed && m_streams->IsKeyFrameStream(r->streamID))
            m_streams->ResetKeyframeStream(r->streamID);
    }
    return true;
}

bool CDevSynPlaybackOPCtrl::SynOneByOneForward()
{
    CPlaybackLockScope hold(&m_windowLock);
    for (auto& entry : m_windows)
        if (entry.second->state == DEVSYN_STATE::USER_PAUSED && entry.second->port > 0)
            m_players->OneByOneForward(entry.second->port);
    return true;
}

bool CDevSynPlaybackOPCtrl::RefreshPlay(int window)
{
    CPlaybackLockScope hold(&m_windowLock);
    PlayBackInfo* r = Find(window);
    return r && r->port > 0 && m_players->RefreshPlay(r->port);
}

void CDevSynPlaybackOPCtrl::UpdateSynPlaybackInfo(int window, unsigned long long frameTime)
{
    CPlaybackLockScope hold(&m_windowLock);
    PlayBackInfo* r = Find(window);
    if (!r)
        return;
    // The first frame turns a filed window into a playing one. Other states stay, so a late frame
    // does not resume a paused window.
    if (r->state == DEVSYN_STATE::FILED)
        r->state = DEVSYN_STATE::PLAYING;
    // The text of a WAITING window was set by CheckSynPlayback and must stay until the wait is
    // over.
    if (r->state != DEVSYN_STATE::WAITING && r->port > 0)
        m_players->SetStateText(r->port, QString());
    r->current = frameTime;
}

// Keeps streams in step by pausing those ahead of the slowest and resuming them once it has caught
// up. It acts only on changes of state, so repeated calls do not toggle Pause again.
void CDevSynPlaybackOPCtrl::CheckSynPlayback()
{
    CPlaybackLockScope hold(&m_windowLock);
    std::map<unsigned int, std::vector<int>> groups;
    for (const auto& entry : m_windows) {
        const PlayBackInfo* r = entry.second;
        // Filed windows have no frame time yet and ended ones no longer advance; counting either
        // would hold the common time back and keep the other streams waiting.
        if (r->streamID != 0 && r->state != DEVSYN_STATE::FILED && r->state != DEVSYN_STATE::ENDED)
            groups[r->streamID].push_back(entry.first);
    }
    if (groups.empty())
        return;
    std::map<unsigned int, unsigned long long> times;
    unsigned long long common = ~0ull;
    // A stream is as far as its most advanced window, and the common time is that of the slowest
    // stream. With windows at 100 and 103 on one stream and 101 on another, the times are 103 and
    // 101, so the first stream waits until the second reaches 103.
    for (const auto& g : groups) {
        unsigned long long t = 0;
        for (int w : g.second)
            t = std::max(t, Find(w)->current);
        times[g.first] = t;
        common = std::min(common, t);
    }
    const QString waiting = LANGUAGE_SRC_GetResourceString("IDCS_SYN_WAITING");
    for (const auto& g : groups) {
        const PlayBackInfo* last = Find(g.second.back());
        const int group = last->port > 0 ? m_players->GetSynPortByPlayPort(last->port) : -1;
        bool changed = false;
        if (times[g.first] > common) {
            for (int w : g.second) {
                PlayBackInfo* r = Find(w);
                if (r->state != DEVSYN_STATE::PLAYING)
                    continue;
                r->state = DEVSYN_STATE::WAITING;
                changed = true;
                if (r->port > 0) {
                    if (group < 0)
                        m_players->Pause(r->port);
                    m_players->SetStateText(r->port, waiting);
                }
            }
            // One call for the group, and only if a window really changed from PLAYING to WAITING.
            if (group >= 0 && changed)
                m_players->Pause(group);
        } else {
            for (int w : g.second) {
                PlayBackInfo* r = Find(w);
                if (r->state != DEVSYN_STATE::WAITING)
                    continue;
                r->state = DEVSYN_STATE::PLAYING;
                changed = true;
                if (r->port > 0) {
                    if (group < 0) {
                        m_players->Pause(r->port);
                        // The speed is set again after the pause, using the value last reached by
                        // any player.
                        PlayToSpecialSpeed(r->port, r->streamID, m_speed);
                    }
                    m_players->SetStateText(r->port, QString());
                }
            }
            if (group >= 0 && changed) {
                m_players->Pause(group);
                PlayToSpecialSpeed(group, g.first, m_speed);
            }
        }
    }
}

void CDevSynPlaybackOPCtrl::NotifyStreamNormalEnd(int window)
{
    CPlaybackLockScope hold(&m_windowLock);
    PlayBackInfo* r = Find(window);
    if (!r)
        return;
    // Takes the window out of the comparison in CheckSynPlayback, so its last frame time does not
    // stop the streams still running.
    r->state = DEVSYN_STATE::ENDED;
    if (r->port > 0)
        m_players->SetStateText(r->port, QString());
    if (r->streamID)
        m_streams->SetStreamNormalEnd(r->streamID);
}

bool CDevSynPlaybackOPCtrl::OpenAudio(int window)
{
    return SwitchSoundTo(window, [&] {
        // Only one window sounds at a time, so the old one is silenced first. It stays silent even
        // if the new window turns out to have no player and the call fails.
        if (m_audioWindow >= 0) {
            if (PlayBackInfo* old = Find(m_audioWindow)) {
                m_players->StopAudio(old->port);
                m_players->CloseSound(old->streamID);
            }
            m_audioWindow = -1;
        }
        PlayBackInfo* r = Find(window);
        if (!r || r->port < 1)
            return false;
        m_players->PlayAudio(r->port, r->streamID);
        m_players->OpenSound(r->streamID);
        m_audioWindow = window;
        Raise(0x208, window);
        return true;
    });
}

void CDevSynPlaybackOPCtrl::CloseAudio(int window)
{
    CPlaybackLockScope hold(&m_windowLock);
    PlayBackInfo* r = Find(window);
    // Only the sounding window can be closed; for others nothing happens and no event is raised.
    if (window < 0 || window != m_audioWindow || !r)
        return;
    m_players->StopAudio(r->port);
    m_players->CloseSound(r->streamID);
    m_audioWindow = -1;
    Raise(0x209, window);
}

void CDevSynPlaybackOPCtrl::CloseCurAudio()
{
    // Has an effect only when the selected window is the one with sound.
    CloseAudio(Selected());
}

bool CDevSynPlaybackOPCtrl::IsAudioOpened(int window)
{
    CPlaybackLockScope hold(&m_windowLock);
    return Find(window) && window == m_audioWindow;
}

bool CDevSynPlaybackOPCtrl::ZoomOut(int window)
{
    const int port = GetPortByIndex(window);
    return port > 0 && m_players->ZoomIn(port, 2);
}

bool CDevSynPlaybackOPCtrl::ZoomReset(int window)
{
    const int port = GetPortByIndex(window);
    return port > 0 && m_players->ZoomReset(port);
}

bool CDevSynPlaybackOPCtrl::ZoomMove(int window, int dx, int dy)
{
    const int port = GetPortByIndex(window);
    return port > 0 && m_players->ZoomMove(port, dx, dy);
}

bool CDevSynPlaybackOPCtrl::IsZoomOut(int window)
{
    const int port = GetPortByIndex(window);
    return port > 0 && m_players->IsZoomIn(port);
}

// Returns the window's stream number, or 0 when nothing was attached. The observer belongs to the
// current player: a rebuild creates a new one without it, so it has to be added again.
unsigned int CDevSynPlaybackOPCtrl::AddSnapObserver(int window, CSyncObserver<CDecodeFrameData*>* observer)
{
    CPlaybackLockScope hold(&m_windowLock);
    PlayBackInfo* r = Find(window);
    if (!r || r->port < 1 || !observer)
        return 0;
    m_players->AddObserver(r->port, observer);
    return r->streamID;
}

void CDevSynPlaybackOPCtrl::DelSnapObserver(int window, CSyncObserver<CDecodeFrameData*>* observer)
{
    CPlaybackLockScope hold(&m_windowLock);
    PlayBackInfo* r = Find(window);
    if (r && r->port > 0 && observer)
        m_players->DeleteObserver(r->port, observer);
}

unsigned int CDevSynPlaybackOPCtrl::WatchFrames(int window, CSyncObserver<CDecodeFrameData*>* observer)
{
    // Removing first keeps an observer that is already attached from being added twice.
    DelSnapObserver(window, observer);
    return AddSnapObserver(window, observer);
}

// Only stores the pointer; MakePlayer hands it to players created from now on. The observer is not
// owned here.
void CDevSynPlaybackOPCtrl::AttachObserver(CSyncObserver<CDecodeFrameData*>* observer)
{
    m_frameObserver = observer;
}

void CDevSynPlaybackOPCtrl::DetachObserver()
{
    m_frameObserver = nullptr;
}

int CDevSynPlaybackOPCtrl::GetIndexByStreamIDAndCh(unsigned int streamID, unsigned int channel)
{
    CPlaybackLockScope hold(&m_windowLock);
    // Both numbers are compared, because a shared stream serves several windows with different
    // channels.
    for (const auto& entry : m_windows)
        if (entry.second->streamID == streamID && entry.second->channel == channel)
            return entry.first;
    return -1;
}

void CDevSynPlaybackOPCtrl::GetIndexSeriesByStreamIDAndDev(unsigned int streamID, unsigned int device,
                                                           std::vector<int>& out)
{
    out.clear();
    CPlaybackLockScope hold(&m_windowLock);
    // A channel that is gone counts as device 0, so it does not match a real device.
    for (const auto& entry : m_windows)
        if (entry.second->streamID == streamID && DeviceOf(entry.second->channel) == device)
            out.push_back(entry.first);
}

// A window that has only been searched counts as open too, since its record already names the
// channel.
bool CDevSynPlaybackOPCtrl::IsChannelHasOpen(unsigned int channel, int& window)
{
    CPlaybackLockScope hold(&m_windowLock);
    for (const auto& entry : m_windows) {
        if (entry.second->channel == channel) {
            window = entry.first;
            return true;
        }
    }
    window = -1;
    return false;
}

bool CDevSynPlaybackOPCtrl::IsSynWait(int window) const
{
    CPlaybackLockScope hold(&m_windowLock);
    const PlayBackInfo* r = Find(window);
    return r && r->state == DEVSYN_STATE::WAITING;
}

// Ask only with ports from 1 up: records without a player hold 0 or -1 and would match those.
bool CDevSynPlaybackOPCtrl::IsExistPlayPort(int port)
{
    CPlaybackLockScope hold(&m_windowLock);
    for (const auto& entry : m_windows)
        if (entry.second->port == port)
            return true;
    return false;
}

bool CDevSynPlaybackOPCtrl::IsSuccessOpenEvent(int window) const
{
    CPlaybackLockScope hold(&m_windowLock);
    const PlayBackInfo* r = Find(window);
    return r && r->searchID && m_streams->IsSuccessStream(r->searchID);
}

// Needs both the file stream and the event search to have succeeded, where IsSuccessOpenEvent
// looks at the search alone.
bool CDevSynPlaybackOPCtrl::IsSuccessOpenInStream(int window) const
{
    CPlaybackLockScope hold(&m_windowLock);
    const PlayBackInfo* r = Find(window);
    return r && r->streamID && r->searchID && m_streams->IsSuccessStream(r->streamID) &&
           m_streams->IsSuccessStream(r->searchID);
}

bool CDevSynPlaybackOPCtrl::IsStreamNormalEnd(int window) const
{
    CPlaybackLockScope hold(&m_windowLock);
    const PlayBackInfo* r = Find(window);
    // The mark belongs to the stream, so once one window has reported its end, the windows sharing
    // that stream answer true as well.
    return r && r->streamID && m_streams->IsStreamNormalEnd(r->streamID);
}

// Paused and waiting windows do not count, so OpenRecStream returns to speed 1 when all windows
// are paused.
bool CDevSynPlaybackOPCtrl::HasValidVideoStream()
{
    CPlaybackLockScope hold(&m_windowLock);
    for (const auto& entry : m_windows)
        if (entry.second->streamID && entry.second->port > 0 && entry.second->state == DEVSYN_STATE::PLAYING)
            return true;
    return false;
}
