/*
 * Runs recorded playback in a grid of windows. Each window has a record in m_windows that ties
 * together a search stream, a play stream and a player port, where 0 means none. Opening goes from
 * search to play stream to player, and the stream is started last; StopPlayer ends the play stream
 * and the port but keeps the search, and CloseStream drops the whole record. In synchronised mode
 * UpdateSynPlaybackInfo collects frame times and CheckSynPlayback holds back the windows that are
 * ahead. m_windowLock guards the records and has to be re-entrant, because locked methods call one
 * another.
 */
#include "corvane/playback/CompatiblePlaybackOPCtrl.h"

#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "corvane/playback/PlaybackPlayerApi.h"
#include "corvane/config/AppLogCtrl.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "mackle/Mackle.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

#include <vector>

namespace {
const unsigned int kDisplayArea = 0x2006;
const int kCells = 25;
const unsigned int kFilePlayer = 2;
const int kSpeedSteps = 10;

// The text of a window that waits for the slowest one.
QString SyncWaitingText()
{
    return QString::fromUtf8("同步等待中");
}


// The node type of the device that owns a channel, 0 when unknown.
int DeviceTypeOf(unsigned int channel)
{
    COneNodeIterator node(channel);
    CLocalNode* ch = node.GetNode();
    if (!ch)
        return 0;
    // A second lookup is needed because the channel node carries only the ID of its device.
    COneNodeIterator device(ch->GetDevID());
    CLocalNode* dev = device.GetNode();
    return dev ? static_cast<int>(dev->GetNodeType()) : 0;
}

CAppLogCtrl* Log()
{
    return CAppLogCtrl::Instance();
}
} // namespace

CCompatiblePlaybackOPCtrl::CCompatiblePlaybackOPCtrl(unsigned int viewID)
    : CCompatiblePlaybackOPCtrl(viewID, CAppPlaybackStreamCtrl::Instance(), &CPlaybackPlayerApi::Players())
{
}

// Both pointers are stored as given, so the objects have to outlive this controller. The other
// constructor passes the shared instances.
CCompatiblePlaybackOPCtrl::CCompatiblePlaybackOPCtrl(unsigned int viewID, CAppPlaybackStreamCtrl* streams,
                                                     CPlaybackPlayerApi* players)
    : CPlaybackWindowsCtrl(viewID, kDisplayArea), m_streams(streams), m_players(players)
{
}

bool CCompatiblePlaybackOPCtrl::InitialArea(QWidget* area, CViewElement* element)
{
    // If the UI manager is not a frame observer, the cast gives null and playback runs without
    // one: StartPlayer and StopPlayer test for it.
    return InitialDisplay(area, dynamic_cast<CSyncObserver<CDecodeFrameData*>*>(element->m_pUIManager));
}

bool CCompatiblePlaybackOPCtrl::InitialDisplay(QWidget* area, CSyncObserver<CDecodeFrameData*>* frameObserver)
{
    InitialCells(area, kCells);
    m_frameObserver = frameObserver;
    return true;
}

void CCompatiblePlaybackOPCtrl::Quit()
{
    {
        CPlaybackLockScope hold(&m_windowLock);
        // Marked first so that a synchronisation check made while the windows close no longer
        // counts, pauses or resumes them.
        for (auto& entry : m_windows)
            entry.second->syncState = PLAYBACK_SYNC::LEFT_OUT;
    }
    CloseAllStream();
    // The display goes last because closing a stream still clears cells and item data through it.
    m_display->Quit();
}

bool CCompatiblePlaybackOPCtrl::LoadInfo()
{
    m_display->SetRegionCellCount(4);
    m_display->SetCurSel(0);
    return true;
}

void CCompatiblePlaybackOPCtrl::SetDivideMode(int count)
{
    // Windows that fall outside the new grid are closed while the old count still holds: going
    // from 9 to 4 closes windows 4 to 8. A larger grid closes none.
    for (int i = count; i < m_display->GetRegionCellCount(); ++i)
        CloseStream(i);
    m_display->SetRegionCellCount(count);
}

// Only -1 stands for the selected window. The result can still be negative when the display
// reports no selection.
int CCompatiblePlaybackOPCtrl::Resolve(int window) const
{
    return window == -1 ? m_display->GetCurSel() : window;
}

// Returns 0 when the window has no record or no player, and callers treat a port below 1 as
// nothing to act on. Call it with m_windowLock held, as the record may otherwise be deleted
// meanwhile.
int CCompatiblePlaybackOPCtrl::PortOf(int window) const
{
    PlayBackInfo* record = Find(window);
    return record ? record->port : 0;
}

// The record's channel and play stream have to be set before this call, because the port is
// attached with both. The port is stored only on success, so after a failure the caller has just
// the streams to undo.
bool CCompatiblePlaybackOPCtrl::StartPlayer(PlayBackInfo* record, int window)
{
    int port = 0;
    if (!m_players->CreatePlayPort(DeviceTypeOf(record->channel), kFilePlayer, port, -1) || port < 1)
        return false;
    // Registered before Play so that the observer does not miss the first frames.
    if (m_frameObserver)
        m_players->AddObserver(port, m_frameObserver);
    m_players->Attach(port, reinterpret_cast<void*>(m_display->GetWnd(window)), record->playStreamID,
                      record->channel, 0);
    m_players->SetItemData(port, static_cast<unsigned int>(window));
    m_players->Play(port);
    record->port = port;
    return true;
}

// Ends the play stream and the player but leaves searchStreamID alone, so Play or OpenRepeatStream
// can start the window again from the same search.
void CCompatiblePlaybackOPCtrl::StopPlayer(PlayBackInfo* record, int window)
{
    if (record->playStreamID) {
        m_streams->DestroyStream(record->playStreamID);
        // Sound has to stop while the record still holds its port and stream ID, since StopSound
        // reads both.
        if (window == m_audioWindow)
            CloseAudio(window);
    }
    if (record->port >= 1) {
        m_players->SetStateText(record->port, QString());
        m_players->Stop(record->port);
        m_players->Detach(record->port);
        m_players->DestoryPort(record->port, false);
        if (m_frameObserver)
            m_players->DeleteObserver(record->port, m_frameObserver);
    }
    // Nothing of the destroyed port or stream stays behind: the port number may be another
    // window's next.
    record->port = 0;
    record->playStreamID = 0;
    m_display->SetItemData(window, 0);
}

// Starts playback in a window that so far has only a search. A failure puts the play stream and
// the item data back to 0 and leaves the search in place, so a later Play can try again.
bool CCompatiblePlaybackOPCtrl::OpenPlay(PlayBackInfo* record, int window, unsigned long long start)
{
    const unsigned int play = m_streams->CreateFileStream(record->channel, start, record->end, window, record->mask,
                                                          record->searchStreamID);
    if (play == 0)
        return false;
    record->playStreamID = play;
    m_display->SetItemData(window, play);
    if (!StartPlayer(record, window)) {
        m_streams->DestroyStream(play);
        record->playStreamID = 0;
        m_display->SetItemData(window, 0);
        return false;
    }
    m_streams->SetAttachStream(play, record->searchStreamID);
    // The task runs only once the player is attached, so the stream has a receiver from its first
    // data.
    m_streams->ExecuteTask(play);
    m_display->SetCurSel(window);
    return true;
}

bool CCompatiblePlaybackOPCtrl::OpenRecStream(unsigned int channel, unsigned long long start, unsigned long long end,
                                              int window, unsigned int mask, unsigned int source)
{
    // Any negative window means the selected one here, not just -1 as in Resolve.
    if (window < 0)
        window = m_display->GetCurSel();
    if (window < 0)
        return false;
    CPlaybackLockScope hold(&m_windowLock);
    // Deletes the window's former record. Without this, storing the new pointer in m_windows below
    // would leak the old one.
    CloseStream(window);

    auto* record = new PlayBackInfo;
    record->channel = channel;
    record->mask = mask;
    record->start = start;
    record->end = end;
    // The search comes first because the play stream is created with its ID.
    record->searchStreamID = m_streams->CreateFindRecEventInfo(channel, start, end, window, mask, source);
    const unsigned int play =
        m_streams->CreateFileStream(channel, start, end, window, mask, record->searchStreamID);
    if (play == 0) {
        // Nothing stays filed: the search would paint the row of an empty window.
        if (record->searchStreamID)
            m_streams->DeleteEventStream(record->searchStreamID);
        delete record;
        Log()->AddLogPlaybackDevice(channel, 0);
        return false;
    }
    record->playStreamID = play;
    m_display->SetItemData(window, play);
    if (!StartPlayer(record, window)) {
        // The device stream never runs without a receiver.
        m_streams->DestroyStream(play);
        m_streams->DeleteEventStream(record->searchStreamID);
        m_display->SetItemData(window, 0);
        delete record;
        Log()->AddLogPlaybackDevice(channel, 0);
        return false;
    }
    // From here m_windows owns the record and CloseStream deletes it. Until this line the record
    // is local, so the failure paths above delete it themselves.
    m_windows[window] = record;
    m_streams->SetAttachStream(play, record->searchStreamID);
    m_streams->ExecuteTask(play);
    m_display->SetCurSel(window);
    Log()->AddLogPlaybackDevice(channel, 1);
    return true;
}

// Files a record with a search but no play stream or port. Play later turns it into playback
// through OpenPlay.
bool CCompatiblePlaybackOPCtrl::FindRecEventInfo(unsigned int channel, unsigned long long start,
                                                 unsigned long long end, unsigned int mask, int window)
{
    window = Resolve(window);
    if (window < 0)
        return false;
    CPlaybackLockScope hold(&m_windowLock);
    CloseStream(window);
    const unsigned int search =
        m_streams->CreateFindRecEventInfo(channel, start, end, window, mask, PLAYBACK_EVENT::SOURCE_ANY);
    if (search == 0) {
        Log()->AddLogPlaybackDeviceEvent(channel, 0);
        return false;
    }
    File(window, channel, start, end, mask)->searchStreamID = search;
    Log()->AddLogPlaybackDeviceEvent(channel, 1);
    return true;
}

// Replaces the play stream and player of an existing window and keeps its search and sync state.
// The record object stays the same, even on failure, so callers may go on using their pointer to
// it.
bool CCompatiblePlaybackOPCtrl::OpenRepeatStream(unsigned int channel, unsigned long long start,
                                                 unsigned long long end, int window, unsigned int mask)
{
    CPlaybackLockScope hold(&m_windowLock);
    PlayBackInfo* record = Find(window);
    if (!record)
        return false;
    // Has to be read before StopPlayer, which clears the stream ID and closes the window's sound.
    const bool hadSound = record->playStreamID && window == m_audioWindow;
    StopPlayer(record, window);
    const unsigned int play = m_streams->CreateFileStream(channel, start, end, window, mask, record->searchStreamID);
    if (play == 0)
        return false;
    record->channel = channel;
    record->playStreamID = play;
    record->start = start;
    record->end = end;
    record->mask = mask;
    m_display->SetItemData(window, play);
    if (!StartPlayer(record, window)) {
        m_streams->DestroyStream(play);
        record->playStreamID = 0;
        m_display->SetItemData(window, 0);
        return false;
    }
    // Sound can return only now, as OpenAudio needs the new port and the new stream ID.
    if (hadSound)
        OpenAudio(window);
    m_streams->SetAttachStream(play, record->searchStreamID);
    m_streams->ExecuteTask(play);
    return true;
}

// Starts a window that has only a search, or resumes one that already has a play stream. The time
// matters only in the first case; a window without a search cannot be played.
bool CCompatiblePlaybackOPCtrl::Play(unsigned long long time, int window)
{
    CPlaybackLockScope hold(&m_windowLock);
    window = Resolve(window);
    PlayBackInfo* record = Find(window);
    if (!record || record->searchStreamID == 0)
        return false;
    if (record->playStreamID == 0) {
        // A time outside the record falls back to its start. For a record from 1000 to 2000, 1500
        // starts at 1500, while 2500 starts at 1000; both ends count as inside.
        const unsigned long long start = record->start <= time && time <= record->end ? time : record->start;
        return OpenPlay(record, window, start);
    }
    if (!m_streams->IsKeyFrameStream(record->playStreamID))
        m_streams->Resume(record->playStreamID);
    // The player gets the same Pause call here as in Pause(); only the call to the stream differs.
    if (record->port >= 1)
        m_players->Pause(record->port);
    return true;
}

bool CCompatiblePlaybackOPCtrl::Pause(int window)
{
    CPlaybackLockScope hold(&m_windowLock);
    window = Resolve(window);
    PlayBackInfo* record = Find(window);
    if (!record)
        return false;
    if (record->playStreamID)
        m_streams->Pause(record->playStreamID);
    if (record->port >= 1)
        m_players->Pause(record->port);
    return true;
}

void CCompatiblePlaybackOPCtrl::Stop()
{
    // Closes the selected window entirely, search included, so Play cannot restart it afterwards.
    CloseStream(m_display->GetCurSel());
}

bool CCompatiblePlaybackOPCtrl::OneByOneForward(int window)
{
    CPlaybackLockScope hold(&m_windowLock);
    window = Resolve(window);
    PlayBackInfo* record = Find(window);
    if (!record || record->port < 1)
        return false;
    m_streams->NextFrame(record->playStreamID);
    return m_players->OneByOneForward(record->port);
}

bool CCompatiblePlaybackOPCtrl::Fast(int window)
{
    CPlaybackLockScope hold(&m_windowLock);
    // -1 acts on the selected window here, whereas RefreshPlay and the zoom methods look up the
    // number as given.
    const int port = PortOf(Resolve(window));
    return port >= 1 && m_players->Fast(port);
}

bool CCompatiblePlaybackOPCtrl::Slow(int window)
{
    CPlaybackLockScope hold(&m_windowLock);
    const int port = PortOf(Resolve(window));
    return port >= 1 && m_players->Slow(port);
}

bool CCompatiblePlaybackOPCtrl::RefreshPlay(int window)
{
    CPlaybackLockScope hold(&m_windowLock);
    const int port = PortOf(window);
    return port >= 1 && m_players->RefreshPlay(port);
}

// Reaches a rate by single Fast or Slow steps, reading the rate back after each. If Fast takes 1
// to 2 and then to 4, a request for 4 steps up in the first two passes and finds the match in the
// third.
bool CCompatiblePlaybackOPCtrl::PlayToSpecialSpeed(int window, int speed)
{
    if (!IsLadderRate(speed))
        return false;
    CPlaybackLockScope hold(&m_windowLock);
    window = Resolve(window);
    const int port = PortOf(window);
    if (port < 1)
        return false;
    // At most the ladder's length in steps; a step that fails or leaves the rate where it was ends it.
    for (int step = 0; step <= kSpeedSteps; ++step) {
        const int rate = m_players->GetPlayRate(port);
        if (rate == speed)
            return true;
        // The last pass only compares: ten steps are allowed, and the result of the tenth still
        // has to be read.
        if (step == kSpeedSteps)
            break;
        const bool moved = rate < speed ? m_players->Fast(port) : m_players->Slow(port);
        if (!moved || m_players->GetPlayRate(port) == rate)
            return false;
    }
    return false;
}

bool CCompatiblePlaybackOPCtrl::GetCurPlaySpeed(int& rate)
{
    CPlaybackLockScope hold(&m_windowLock);
    // On failure the caller's rate is left unchanged.
    const int port = PortOf(m_display->GetCurSel());
    if (port < 1)
        return false;
    rate = m_players->GetPlayRate(port);
    return true;
}

// Releases the search, the player and the record in that order. It erases from m_windows, so it
// must not be called from a loop over that map.
bool CCompatiblePlaybackOPCtrl::CloseStream(int window)
{
    return WithRecord(window, [&](PlayBackInfo* record) {
        if (record->searchStreamID)
            m_streams->DeleteEventStream(record->searchStreamID);
        StopPlayer(record, window);
        if (CPictureDisplayStatic* cell = m_display->GetPicture(window))
            cleanVideoDisplayWnd(cell);
        // Logged before the delete because the channel is read from the record.
        Log()->AddLogPlaybackDeviceStop(record->channel, 1);
        delete record;
        m_windows.erase(window);
        return true;
    });
}

void CCompatiblePlaybackOPCtrl::CloseAllStream()
{
    for (int i = 0; i < m_display->CellCount(); ++i)
        CloseStream(i);
    // Windows beyond the cells (a display not made yet) go too.
    std::vector<int> rest;
    {
        // The numbers are copied first because CloseStream erases entries, which would invalidate
        // the iterator of this loop.
        CPlaybackLockScope hold(&m_windowLock);
        for (auto& entry : m_windows)
            rest.push_back(entry.first);
    }
    for (int window : rest)
        CloseStream(window);
}

void CCompatiblePlaybackOPCtrl::CloseStreamsByChannelNode(unsigned int channel)
{
    std::vector<int> windows;
    {
        // Collects first and closes afterwards, for the same reason as CloseAllStream. One channel
        // may be open in several windows, and all of them close.
        CPlaybackLockScope hold(&m_windowLock);
        for (auto& entry : m_windows)
            if (entry.second->channel == channel)
                windows.push_back(entry.first);
    }
    for (int window : windows)
        CloseStream(window);
}

void CCompatiblePlaybackOPCtrl::CloseDownloadByChannelNode(unsigned int) {}

// Takes no lock itself. m_audioWindow is reset even when the window's record is gone, so the next
// OpenAudio starts from a clear state.
void CCompatiblePlaybackOPCtrl::StopSound()
{
    if (m_audioWindow < 0)
        return;
    if (PlayBackInfo* record = Find(m_audioWindow)) {
        if (record->port >= 1)
            m_players->StopAudio(record->port);
        m_players->CloseSound(record->playStreamID);
    }
    m_audioWindow = -1;
}

bool CCompatiblePlaybackOPCtrl::OpenAudio(int window)
{
    return SwitchSoundTo(window, [&] {
        // The old window falls silent before the new one is checked, so at most one window has
        // sound. If the new window has no player, none has.
        StopSound();
        PlayBackInfo* record = Find(window);
        if (!record || record->port < 1 || record->playStreamID == 0)
            return false;
        m_players->PlayAudio(record->port, record->playStreamID);
        m_players->OpenSound(record->playStreamID);
        m_audioWindow = window;
        return true;
    });
}

void CCompatiblePlaybackOPCtrl::CloseAudio(int window)
{
    CPlaybackLockScope hold(&m_windowLock);
    // A request for a window that does not have the sound changes nothing, so closing one window
    // leaves another's audio alone.
    if (window >= 0 && window == m_audioWindow)
        StopSound();
}

bool CCompatiblePlaybackOPCtrl::IsAudioOpened(int window)
{
    CPlaybackLockScope hold(&m_windowLock);
    return window >= 0 && window == m_audioWindow && Find(window);
}

void CCompatiblePlaybackOPCtrl::CloseCurAudio() {}

bool CCompatiblePlaybackOPCtrl::ZoomOut(int window)
{
    CPlaybackLockScope hold(&m_windowLock);
    const int port = PortOf(window);
    // The window's ZoomOut is the player's ZoomIn with an argument of 2; IsZoomOut likewise asks
    // the player's IsZoomIn.
    return port >= 1 && m_players->ZoomIn(port, 2);
}

bool CCompatiblePlaybackOPCtrl::ZoomReset(int window)
{
    CPlaybackLockScope hold(&m_windowLock);
    const int port = PortOf(window);
    return port >= 1 && m_players->ZoomReset(port);
}

bool CCompatiblePlaybackOPCtrl::ZoomMove(int window, int x, int y)
{
    CPlaybackLockScope hold(&m_windowLock);
    const int port = PortOf(window);
    return port >= 1 && m_players->ZoomMove(port, x, y);
}

bool CCompatiblePlaybackOPCtrl::IsZoomOut(int window)
{
    CPlaybackLockScope hold(&m_windowLock);
    const int port = PortOf(window);
    return port >= 1 && m_players->IsZoomIn(port);
}

bool CCompatiblePlaybackOPCtrl::ConvertToBMPFile(int window, const unsigned char* data, int length,
                                                 const tagBITMAPINFOHEADER& header, const QString& path)
{
    CPlaybackLockScope hold(&m_windowLock);
    const int port = PortOf(window);
    return port >= 1 && m_players->ConvertToBMPFile(port, data, length, header, path);
}

// Returns the play stream ID, or 0 when the window has no player. The registration belongs to the
// port: StartPlayer gives a new port only m_frameObserver, so other observers have to be added
// again after the window is reopened.
unsigned int CCompatiblePlaybackOPCtrl::AddObserver(int window, CSyncObserver<CDecodeFrameData*>* observer)
{
    CPlaybackLockScope hold(&m_windowLock);
    PlayBackInfo* record = Find(window);
    if (!record || record->port < 1)
        return 0;
    m_players->AddObserver(record->port, observer);
    return record->playStreamID;
}

void CCompatiblePlaybackOPCtrl::DeleteObserver(int window, CSyncObserver<CDecodeFrameData*>* observer)
{
    CPlaybackLockScope hold(&m_windowLock);
    const int port = PortOf(window);
    if (port >= 1)
        m_players->DeleteObserver(port, observer);
}

unsigned int CCompatiblePlaybackOPCtrl::WatchFrames(int window, CSyncObserver<CDecodeFrameData*>* observer)
{
    // Removed first so that repeated calls for the same port do not register the observer twice.
    DeleteObserver(window, observer);
    return AddObserver(window, observer);
}

int CCompatiblePlaybackOPCtrl::GetIndexByStreamID(unsigned int playStreamID)
{
    CPlaybackLockScope hold(&m_windowLock);
    // Windows without a play stream hold 0, so a search for 0 would match one of them by accident.
    if (playStreamID == 0)
        return -1;
    for (auto& entry : m_windows)
        if (entry.second->playStreamID == playStreamID)
            return entry.first;
    return -1;
}

bool CCompatiblePlaybackOPCtrl::IsExistPlayPort(int port)
{
    CPlaybackLockScope hold(&m_windowLock);
    // Records without a player hold port 0, which must not count as an existing port.
    if (port < 1)
        return false;
    for (auto& entry : m_windows)
        if (entry.second->port == port)
            return true;
    return false;
}

bool CCompatiblePlaybackOPCtrl::IsSuccessOpenEvent(int window)
{
    CPlaybackLockScope hold(&m_windowLock);
    PlayBackInfo* record = Find(window);
    return record && m_streams->IsSuccessStream(record->searchStreamID);
}

// Needs both the play stream and the search to have succeeded; IsSuccessOpenEvent asks for the
// search alone.
bool CCompatiblePlaybackOPCtrl::IsSuccessOpenInStream(int window) const
{
    CPlaybackLockScope hold(&m_windowLock);
    PlayBackInfo* record = Find(window);
    return record && m_streams->IsSuccessStream(record->playStreamID) &&
           m_streams->IsSuccessStream(record->searchStreamID);
}

bool CCompatiblePlaybackOPCtrl::IsStreamNormalEnd(int window) const
{
    CPlaybackLockScope hold(&m_windowLock);
    PlayBackInfo* record = Find(window);
    return record && m_streams->IsStreamNormalEnd(record->playStreamID);
}

bool CCompatiblePlaybackOPCtrl::NotifyStreamNormalEnd(int window)
{
    CPlaybackLockScope hold(&m_windowLock);
    PlayBackInfo* record = Find(window);
    if (!record)
        return false;
    if (m_synchronised) {
        // A finished window gets no newer frame time. Left in the comparison, it would hold the
        // minimum down and keep the other windows waiting.
        record->syncState = PLAYBACK_SYNC::LEFT_OUT;
        if (record->port >= 1)
            m_players->SetStateText(record->port, QString());
    }
    m_streams->SetStreamNormalEnd(record->playStreamID);
    return true;
}

bool CCompatiblePlaybackOPCtrl::IsSynWait(int window) const
{
    CPlaybackLockScope hold(&m_windowLock);
    PlayBackInfo* record = Find(window);
    return m_synchronised && record && record->syncState == PLAYBACK_SYNC::WAITING;
}

// Switching on reopens the playing windows at the selected window's last time and takes over its
// rate; switching off releases the waiting ones. Switching to the mode already on leaves the
// windows as they are.
bool CCompatiblePlaybackOPCtrl::SwitchSynPlayback(bool on)
{
    CPlaybackLockScope hold(&m_windowLock);
    if (!on) {
        if (m_synchronised) {
            m_synchronised = false;
            for (auto& entry : m_windows) {
                PlayBackInfo* record = entry.second;
                // Only windows held back by synchronisation are resumed. Those the user paused
                // stay paused, though their state is reset as well.
                if (record->syncState == PLAYBACK_SYNC::WAITING)
                    Play(record->frameTime, entry.first);
                record->syncState = PLAYBACK_SYNC::NONE;
                if (record->port >= 1)
                    m_players->SetStateText(record->port, QString());
            }
        }
        m_syncSpeed = 1;
        return true;
    }
    if (m_synchronised)
        return true;
    m_synchronised = true;
    const int selected = m_display->GetCurSel();
    // With fewer than two windows there is nothing to align, so only the mode is set.
    if (m_windows.size() < 2)
        return true;
    // Without a running selected window there is no time to align to, so the windows are not
    // reopened and the common rate becomes 1.
    if (!IsSuccessOpenInStream(selected) || IsStreamNormalEnd(selected)) {
        m_syncSpeed = 1;
        return true;
    }
    // Both selected values were last written by UpdateSynPlaybackInfo while the mode was off. If
    // the selected window was at time 5000 with rate 2, the playing windows reopen at 5000 and
    // take rate 2 with their first frame.
    m_syncSpeed = m_selectedRate;
    std::vector<int> playing;
    for (auto& entry : m_windows)
        if (entry.second->playStreamID)
            playing.push_back(entry.first);
    for (int window : playing) {
        PlayBackInfo* record = Find(window);
        OpenRepeatStream(record->channel, m_selectedTime, record->end, window, record->mask);
    }
    return true;
}

// Feeds the synchronisation with the time of a window's latest frame. With the mode off it only
// remembers the selected window's time and rate, which SwitchSynPlayback needs later.
void CCompatiblePlaybackOPCtrl::UpdateSynPlaybackInfo(int window, unsigned long long frameTime)
{
    CPlaybackLockScope hold(&m_windowLock);
    PlayBackInfo* record = Find(window);
    if (!record)
        return;
    if (m_synchronised) {
        // The first frame after a reopen brings the window into the comparison. The common rate is
        // set here because StartPlayer sets none on the new port.
        if (record->syncState == PLAYBACK_SYNC::NONE) {
            record->syncState = PLAYBACK_SYNC::IN_STEP;
            PlayToSpecialSpeed(window, m_syncSpeed);
        }
        // A waiting window keeps its text even if a late frame still arrives.
        if (record->syncState != PLAYBACK_SYNC::WAITING && record->port >= 1)
            m_players->SetStateText(record->port, QString());
        record->frameTime = frameTime;
        return;
    }
    if (window == m_display->GetCurSel()) {
        m_selectedTime = frameTime;
        if (record->port >= 1)
            m_selectedRate = m_players->GetPlayRate(record->port);
    }
}

// Pauses the windows ahead of the slowest and resumes those it has caught up with. With times 100
// and 103 the second waits. Once the first reports 105, the minimum is 103, so the second resumes
// and the first waits in turn.
void CCompatiblePlaybackOPCtrl::CheckSynPlayback()
{
    CPlaybackLockScope hold(&m_windowLock);
    if (!m_synchronised || m_windows.empty())
        return;
    auto counts = [](const PlayBackInfo* r) {
        // A window in state NONE has had no frame since it was opened, so its frameTime says
        // nothing yet. Windows paused by the user do count, which keeps those ahead of them
        // waiting.
        return r->syncState != PLAYBACK_SYNC::NONE && r->syncState != PLAYBACK_SYNC::LEFT_OUT;
    };
    bool any = false;
    unsigned long long minimum = 0;
    for (auto& entry : m_windows) {
        if (!counts(entry.second))
            continue;
        // The first counted window sets the minimum whatever its time; compared with the initial
        // 0, no time would ever be smaller.
        if (!any || entry.second->frameTime < minimum)
            minimum = entry.second->frameTime;
        any = true;
    }
    if (!any)
        return;
    std::vector<int> windows;
    for (auto& entry : m_windows)
        if (counts(entry.second))
            windows.push_back(entry.first);
    for (int window : windows) {
        PlayBackInfo* record = Find(window);
        // The window list was copied before the loop, so the record is looked up again for each
        // number.
        if (!record)
            continue;
        if (record->syncState == PLAYBACK_SYNC::IN_STEP && record->frameTime > minimum) {
            record->syncState = PLAYBACK_SYNC::WAITING;
            Pause(window);
            if (record->port >= 1)
                m_players->SetStateText(record->port, SyncWaitingText());
        } else if (record->syncState == PLAYBACK_SYNC::WAITING && record->frameTime == minimum) {
            // Equality is enough: the minimum is taken over the waiting windows too, so a waiting
            // window that has become the slowest matches it exactly.
            record->syncState = PLAYBACK_SYNC::IN_STEP;
            Play(record->frameTime, window);
            // SynStep passes over waiting windows, so the common rate may have changed while this
            // one was held back.
            PlayToSpecialSpeed(window, m_syncSpeed);
            if (record->port >= 1)
                m_players->SetStateText(record->port, QString());
        }
    }
}

// Reopens all windows that have a search at the new time, including those that had ended or were
// never played. The common rate goes back to 1. With the mode off it does nothing and still
// returns true.
bool CCompatiblePlaybackOPCtrl::ChangeSynPlayTime(const unsigned long long& time)
{
    CPlaybackLockScope hold(&m_windowLock);
    if (!m_synchronised)
        return true;
    m_syncSpeed = 1;
    std::vector<int> windows;
    for (auto& entry : m_windows)
        if (entry.second->searchStreamID)
            windows.push_back(entry.first);
    for (int window : windows) {
        PlayBackInfo* record = Find(window);
        OpenRepeatStream(record->channel, time, record->end, window, record->mask);
        // State NONE makes the next frame rejoin the window with the common rate. Until then its
        // old frameTime stays out of the comparison.
        record->syncState = PLAYBACK_SYNC::NONE;
        if (record->port >= 1)
            m_players->SetStateText(record->port, QString());
    }
    return true;
}

bool CCompatiblePlaybackOPCtrl::SynPause()
{
    CPlaybackLockScope hold(&m_windowLock);
    if (!m_synchronised)
        return true;
    for (auto& entry : m_windows) {
        // Waiting windows are already paused, so they keep their state and get no second Pause
        // call.
        if (entry.second->syncState != PLAYBACK_SYNC::IN_STEP)
            continue;
        Pause(entry.first);
        entry.second->syncState = PLAYBACK_SYNC::USER_PAUSED;
    }
    return true;
}

bool CCompatiblePlaybackOPCtrl::SynPlay()
{
    CPlaybackLockScope hold(&m_windowLock);
    if (!m_synchronised)
        return true;
    for (auto& entry : m_windows) {
        // Resumes only what SynPause stopped; waiting windows are left to CheckSynPlayback.
        if (entry.second->syncState != PLAYBACK_SYNC::USER_PAUSED)
            continue;
        Play(entry.second->frameTime, entry.first);
        entry.second->syncState = PLAYBACK_SYNC::IN_STEP;
    }
    return true;
}

bool CCompatiblePlaybackOPCtrl::SynOneByOneForward()
{
    CPlaybackLockScope hold(&m_windowLock);
    if (!m_synchronised)
        return true;
    for (auto& entry : m_windows)
        if (entry.second->syncState == PLAYBACK_SYNC::USER_PAUSED)
            OneByOneForward(entry.first);
    return true;
}

bool CCompatiblePlaybackOPCtrl::SynFast()
{
    return SynStep(true);
}

bool CCompatiblePlaybackOPCtrl::SynSlow()
{
    return SynStep(false);
}

// Steps the rate of the windows that are in step. Waiting windows catch up with m_syncSpeed when
// CheckSynPlayback resumes them.
bool CCompatiblePlaybackOPCtrl::SynStep(bool faster)
{
    CPlaybackLockScope hold(&m_windowLock);
    if (!m_synchronised)
        return true;
    bool first = true;
    for (auto& entry : m_windows) {
        if (entry.second->syncState != PLAYBACK_SYNC::IN_STEP)
            continue;
        const bool moved = faster ? Fast(entry.first) : Slow(entry.first);
        // The first window that really changed sets the common rate: if it goes from 2 to 4,
        // m_syncSpeed becomes 4. Later windows do not overwrite it.
        if (moved && first) {
            m_syncSpeed = m_players->GetPlayRate(entry.second->port);
            first = false;
        }
    }
    return true;
}

// The iterator.

CCompatiblePlaybackOPCtrl::CPlaybackIterator::CPlaybackIterator(CCompatiblePlaybackOPCtrl* op) : m_op(op)
{
    CPlaybackLockScope hold(&op->m_windowLock);
    // Copies the map but not the records. Windows may open or close during the walk without
    // disturbing it, yet a record pointer is valid only until its window is closed.
    m_snapshot = op->m_windows;
    m_current = m_snapshot.begin();
    m_next = m_snapshot.begin();
}

CCompatiblePlaybackOPCtrl::CPlaybackIterator::CPlaybackIterator(CCompatiblePlaybackOPCtrl* op, int cell) : m_op(op)
{
    CPlaybackLockScope hold(&op->m_windowLock);
    // A cell without a record leaves the snapshot empty, so Current gives null and GetIndex gives
    // -1.
    if (PlayBackInfo* record = op->Find(cell))
        m_snapshot[cell] = record;
    // The position starts on the first entry, so a one-cell iterator can be read without calling
    // GetNext.
    m_current = m_snapshot.begin();
    m_next = m_snapshot.begin();
}

bool CCompatiblePlaybackOPCtrl::CPlaybackIterator::HasNext() const
{
    return m_next != m_snapshot.end();
}

int CCompatiblePlaybackOPCtrl::CPlaybackIterator::GetNext()
{
    if (m_next == m_snapshot.end())
        return -1;
    // Current follows the window just returned. After the last one it stays there, and further
    // calls return -1 without moving it.
    m_current = m_next++;
    return m_current->first;
}

const CCompatiblePlaybackOPCtrl::PlayBackInfo* CCompatiblePlaybackOPCtrl::CPlaybackIterator::Current() const
{
    return m_current == m_snapshot.end() ? nullptr : m_current->second;
}

int CCompatiblePlaybackOPCtrl::CPlaybackIterator::GetIndex() const
{
    return m_current == m_snapshot.end() ? -1 : m_current->first;
}

void CCompatiblePlaybackOPCtrl::CPlaybackIterator::Read(Entry& entry) const
{
    // The entry is left untouched when there is no current record, so the caller should initialise
    // it. The values are listed in the order of Entry's members.
    if (const PlayBackInfo* r = Current())
        entry = {r->port, r->playStreamID, r->channel, r->searchStreamID};
}

bool CCompatiblePlaybackOPCtrl::CPlaybackIterator::GetEventMask(unsigned int& mask) const
{
    const PlayBackInfo* r = Current();
    mask = r ? r->mask : 0;
    // A record whose mask is 0 gives false, just like a missing record.
    return mask != 0;
}

bool CCompatiblePlaybackOPCtrl::CPlaybackIterator::IsAudioOpend() const
{
    // Compares with the controller's present audio window, not with its value when the snapshot
    // was taken.
    return m_current != m_snapshot.end() && m_current->first == m_op->m_audioWindow;
}

int CCompatiblePlaybackOPCtrl::CPlaybackIterator::GetIndexByStreamID(const unsigned int& streamID) const
{
    if (streamID == 0)
        return -1;
    // Only windows in the snapshot are searched, but their stream IDs are read from the live
    // records.
    for (auto& entry : m_snapshot)
        if (entry.second->playStreamID == streamID)
            return entry.first;
    return -1;
}
