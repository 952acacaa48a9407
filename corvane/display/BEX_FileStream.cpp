/*
 * Plays recorded streams through a ZORVAN port, one channel per player. Initial joins the player
 * to its stream control and makes the port, Attach names the stream, channel and window, and
 * CODE_PLAY opens the stream and sets the callbacks. StreamCapture filters incoming packets and
 * hands them to the port, while m_pending holds in arrival order what the port refuses. Decoded
 * frames come back through DisplayFrameProc, which reports the position and publishes the picture.
 * The base class holds this path; the two players supply the stream control, the end reason and
 * the progress signal.
 */
#include "corvane/display/BEX_FileStream.h"

#include <climits>

#include "corvane/display/PlaybackSignal.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "layer3_abstract/DebugLog.h"
#include "layer3_abstract/FrameData.h"

CBEX_FileStreamBase::CBEX_FileStreamBase()
{
    m_port = -1;
    m_itemData = 0xFFFFFFFF;
}

// m_pending owns its packets through raw pointers. Leaving the stream control is left to the
// derived destructors, because LeaveSource is pure virtual again by the time this one runs.
CBEX_FileStreamBase::~CBEX_FileStreamBase()
{
    for (CFrameData* packet : m_pending)
        delete packet;
}

int CBEX_FileStreamBase::Initial(int group)
{
    KeepGroup(group);
    AddToSource();
    m_inSource = true;
    // Without a port the result is 0, but the player stays registered and m_inSource stays true,
    // so the derived destructor still leaves the control.
    if (!ZORVAN_CreatePort(m_port))
        return 0;
    ZORVAN_SetStreamOpenMode(m_port, ZORVAN_MODE_RECORDED);
    return 1;
}

void CBEX_FileStreamBase::Feed(unsigned int kind, bool join)
{
    if (const CStreamCtrlConcreteFactory::StreamFeed feed = CStreamCtrlConcreteFactory::GetStreamFeed(kind))
        feed(this, join);
}

void CBEX_FileStreamBase::Quit()
{
    // The control delivers under the lock its removal takes: no packet follows.
    LeaveSource();
    m_inSource = false;
    // The port goes only after the control is left, because StreamCapture feeds m_port without
    // holding a lock.
    ZORVAN_DestroyPort(m_port);
    m_port = -1;
}

bool CBEX_FileStreamBase::Attach(uint32_t streamID, uint32_t channelID, void* window, signed char)
{
    // A refused call leaves the earlier stream, channel and window in place.
    if (streamID == 0 || !window)
        return false;
    m_stateLock.Lock();
    m_videoStreamID = streamID;
    m_channelID = channelID;
    m_window = window;
    m_stateLock.Unlock();
    return true;
}

uint32_t CBEX_FileStreamBase::Detach()
{
    m_stateLock.Lock();
    const uint32_t was = m_videoStreamID;
    m_videoStreamID = 0;
    m_channelID = 0;
    m_window = nullptr;
    m_itemData = 0xFFFFFFFF;
    m_stateLock.Unlock();
    return was;
}

bool CBEX_FileStreamBase::OpenAudio(uint32_t audioStreamID)
{
    // Set before the sound is switched on, so that StreamCapture already accepts the audio
    // stream's packets; a refusal sets the ID to 0.
    m_stateLock.Lock();
    m_audioStreamID = audioStreamID;
    m_stateLock.Unlock();
    const bool r = ZORVAN_PlaySound(m_port);
    if (r) {
        ZORVAN_ShowStatePicture(m_port, 0x100);
    } else {
        m_stateLock.Lock();
        m_audioStreamID = 0;
        m_stateLock.Unlock();
    }
    return r;
}

bool CBEX_FileStreamBase::PlaybackControl(int, uint32_t code, uint32_t, uint32_t*)
{
    switch (code) {
    case CODE_PLAY:
        OpenForPlay();
        ZORVAN_Play(m_port, m_window);
        ZORVAN_OriginalRatioModel(m_port, m_keepRatio);
        ZORVAN_SetDrawFun(m_port, &CBEX_FileStreamBase::DrawProc, this);
        ZORVAN_SetDisplayCBFun(m_port, &CBEX_FileStreamBase::DisplayFrameProc, this);
        UpdateFramePixels();
        m_playState = STATE_PLAYING;
        break;
    case CODE_STOP:
        // The call is virtual, so for a device-synchronous player a stop also gives up its group.
        Quit();
        m_playState = STATE_STOPPED;
        break;
    case CODE_PAUSE:
        if (ControlsLibrary())
            ZORVAN_Pause(m_port);
        // Pause is a toggle. A member of a group only changes the recorded state, as
        // ControlsLibrary is false for it.
        m_playState = m_playState == STATE_PAUSED ? STATE_PLAYING : STATE_PAUSED;
        break;
    case CODE_FAST: {
        if (ControlsLibrary())
            ZORVAN_Fast(m_port);
        const int s = m_speed;
        // Doubles above zero and halves below: -4, -2, 1, 2, 4. The step from -2 goes straight to
        // 1, since halving it would give -1.
        m_speed = s > 0 ? s * 2 : s == -2 ? 1 : s / 2;
        updateSpeedIcon(m_port, m_speed);
        break;
    }
    case CODE_SLOW: {
        if (ControlsLibrary())
            ZORVAN_Slow(m_port);
        const int s = m_speed;
        // The way back down: 4, 2, 1, -2, -4. The step from 1 goes to -2, since halving 1 would
        // give 0.
        m_speed = s == 1 ? -2 : s > 1 ? s / 2 : s * 2;
        updateSpeedIcon(m_port, m_speed);
        break;
    }
    case CODE_ONE_FRAME:
        ZORVAN_OneByOneForward(m_port);
        break;
    default:
        break;
    }
    return true;
}

void CBEX_FileStreamBase::updateSpeedIcon(int port, int speed) const
{
    int picture = 0;
    switch (speed) {
    case 2: picture = 0x305; break;
    case 4: picture = 0x306; break;
    case 8: picture = 0x307; break;
    case 16: picture = 0x308; break;
    case 32: picture = 0x309; break;
    case -32: picture = 0x300; break;
    case -16: picture = 0x301; break;
    case -8: picture = 0x302; break;
    case -4: picture = 0x303; break;
    case -2: picture = 0x304; break;
    // Normal speed 1, like any value without a picture, leaves 0 here and so hides the icon.
    default: break;
    }
    if (picture)
        ZORVAN_ShowStatePicture(port, picture);
    else
        ZORVAN_HideStatePicture(port, 0x300);
}

bool CBEX_FileStreamBase::SetStateText(const QString& text)
{
    if (text == m_stateText)
        return false;
    m_stateText = text;
    ZORVAN_ShowText(m_port, text.toUtf8().constData());
    return true;
}

void CBEX_FileStreamBase::StreamCapture(unsigned int streamID, const char* data, unsigned long length, unsigned int)
{
    // The IDs are copied under the lock, so that neither the event nor the library call below runs
    // while it is held. The test against 0 keeps cleared IDs from matching.
    m_stateLock.Lock();
    const bool mine = streamID != 0 && (streamID == m_videoStreamID || streamID == m_audioStreamID);
    const uint32_t channel = m_channelID;
    const uint32_t item = m_itemData;
    const uint32_t video = m_videoStreamID;
    m_stateLock.Unlock();
    if (!mine)
        return;
    // A null packet marks the end of the stream and is turned into an event instead of being fed.
    if (!data) {
        MV_INTERACTION_DEF::event_notify_param e;
        e.words[0] = 0x308;
        e.words[2] = EndReason();
        e.words[3] = item;
        // The window's stream that ended: the window may show another one when the end is handled.
        e.words[4] = video;
        CPlayerManager::PostEvent(e);
        return;
    }
    if (length > static_cast<unsigned long>(INT_MAX))
        return;
    const int len = static_cast<int>(length);
    // Copy flag 0 makes this a view over the caller's bytes, enough to read the header; Queue
    // makes the copy that outlives the call.
    const CFrameData packet(data, len, 0);
    if (packet.GetChannelID() != channel)
        return;
    // Packets after a gap build on ones that were dropped, so feeding resumes only at a key frame.
    if (m_waitKeyFrame) {
        if (!packet.IsKeyframe()) {
            ++m_dropped;
            return;
        }
        m_waitKeyFrame = false;
    }
    // Older packets go first to keep the order. When the port refuses the oldest, the new one
    // joins the back and the rest wait for the next call.
    while (!m_pending.empty()) {
        CFrameData* oldest = m_pending.front();
        if (!ZORVAN_InputData(m_port, oldest->GetFrameData(), oldest->GetFrameDataLen())) {
            Queue(data, len);
            return;
        }
        m_pendingBytes -= static_cast<size_t>(oldest->GetFrameDataLen());
        m_pending.pop_front();
        --m_pendingCount;
        delete oldest;
    }
    if (!ZORVAN_InputData(m_port, data, len))
        Queue(data, len);
}

void CBEX_FileStreamBase::Queue(const char* data, int length)
{
    // The limit is 33554432 bytes: with 33000000 pending, a packet of 600000 is dropped and one of
    // 500000 still fits. The log line is written only when the wait begins, not for each lost
    // packet.
    if (m_pendingBytes + static_cast<size_t>(length) > kPendingLimit) {
        if (!m_waitKeyFrame)
            CDebugLog::AbnormalLog("playback queue full: packets dropped up to the next key frame", __FILE__, __LINE__);
        ++m_dropped;
        m_waitKeyFrame = true;
        return;
    }
    m_pending.push_back(new CFrameData(data, length, 1));
    ++m_pendingCount;
    m_pendingBytes += static_cast<size_t>(length);
}

void CBEX_FileStreamBase::DisplayFrameProc(int, const FRAME_TYPE& frame, const FRAME_INFO& info, void* user)
{
    if (!user)
        return;
    CBEX_FileStreamBase* self = static_cast<CBEX_FileStreamBase*>(user);
    const uint32_t index = frame.nFrameIndex;
    const uint32_t stream = self->GetVideoStreamID();
    // From speed 4 up each frame is reported. Below that the unsigned difference thins the
    // reports: after 100, frame 107 is skipped and 108 reported. A jump back to 99 wraps to a huge
    // difference and is reported at once, as is a repeat of 100.
    if (self->m_speed >= 4) {
        self->ReportFrameIndex(stream, index);
    } else if (index - self->m_lastReported > 7 || index == self->m_lastReported) {
        self->ReportFrameIndex(stream, index);
        self->m_lastReported = index;
    }
    if (frame.nDataLen == 0 || !frame.pDataBuf)
        return;
    self->PublishFrame(frame, info);
}

void CBEX_FileStreamBase::DrawProc(int, void*, void* user)
{
    if (!user)
        return;
    CBEX_FileStreamBase* self = static_cast<CBEX_FileStreamBase*>(user);
    self->m_stateLock.Lock();
    self->m_stateLock.Unlock();
}

// ---- the playback player ----

CBEX_FileStream_Intelligent::CBEX_FileStream_Intelligent() = default;

// A player deleted without Quit leaves its stream control before it goes.
CBEX_FileStream_Intelligent::~CBEX_FileStream_Intelligent()
{
    if (m_inSource)
        LeaveSource();
}

void CBEX_FileStream_Intelligent::AddToSource()
{
    Feed(CStreamCtrlConcreteFactory::KIND_PLAYBACK, true);
}

void CBEX_FileStream_Intelligent::LeaveSource()
{
    Feed(CStreamCtrlConcreteFactory::KIND_PLAYBACK, false);
}

void CBEX_FileStream_Intelligent::ReportFrameIndex(uint32_t streamID, uint32_t index)
{
    emit IntelligentPlaybackSignal::Instance()->sig_RefreshPlay(streamID, static_cast<tint32>(index));
}

// ---- the device-synchronous player ----

CBEX_FileStream_DevSync::CBEX_FileStream_DevSync() = default;

CBEX_FileStream_DevSync::~CBEX_FileStream_DevSync()
{
    if (m_inSource)
        LeaveSource();
}

void CBEX_FileStream_DevSync::Quit()
{
    CBEX_FileStreamBase::Quit();
    // Back to -1, the player counts as single again until Initial hands it a group.
    m_group = -1;
}

bool CBEX_FileStream_DevSync::Resize(int width, int height)
{
    return ZORVAN_Resize(m_port, width, height);
}

void CBEX_FileStream_DevSync::AddToSource()
{
    Feed(CStreamCtrlConcreteFactory::KIND_DEVSYNC, true);
}

void CBEX_FileStream_DevSync::LeaveSource()
{
    Feed(CStreamCtrlConcreteFactory::KIND_DEVSYNC, false);
}

void CBEX_FileStream_DevSync::OpenForPlay()
{
    // Members of a group open with the group number, for a common start; a single player opens the
    // plain way.
    if (m_group != -1)
        ZORVAN_OpenSyncStartStream(m_port, 0, m_group);
    else
        ZORVAN_OpenStream(m_port, 0);
}

void CBEX_FileStream_DevSync::ReportFrameIndex(uint32_t streamID, uint32_t index)
{
    emit DevSyncPlaybackSignal::Instance()->sig_RefreshPlay(streamID, static_cast<tint32>(index));
}
