/*
 * Plays a live stream in a cell through a ZORVAN port. Initial makes the port and joins the live
 * demultiplexer; Attach, Detach and the audio calls change the stream IDs and pass them on through
 * RouteLocked, so the demultiplexer knows which packets to bring to Feed. Decoded frames leave
 * through DisplayFrameCallback, and DrawCallback lays the motion grid over the picture. The state
 * lock covers the IDs, the window and the motion data.
 */
#include "corvane/display/BEX_RealStreamPlay.h"

#include <QWidget>

#include <climits>

#include "corvane/display/LockHolder.h"

CBEX_RealStreamPlay::CBEX_RealStreamPlay() = default;

CBEX_RealStreamPlay::~CBEX_RealStreamPlay()
{
    // Quit clears m_joined, so a player that was quit does not leave a second time.
    if (m_joined)
        CLiveStreamDemux::Instance().Leave(this);
}

int CBEX_RealStreamPlay::Initial(int)
{
    ZORVAN_CreatePort(m_port);
    ZORVAN_SetStreamOpenMode(m_port, ZORVAN_MODE_LIVE);
    // Joined after the port is made, because Feed hands packets to m_port.
    CLiveStreamDemux::Instance().Join(this);
    m_joined = true;
    return 0;
}

void CBEX_RealStreamPlay::Quit()
{
    // Returns only when no packet is being fed to this player.
    CLiveStreamDemux::Instance().Leave(this);
    // From here RouteLocked does nothing, so a later change of IDs is not routed for a player that
    // has left.
    m_joined = false;
    ZORVAN_DestroyPort(m_port);
    m_port = -1;
}

// The demultiplexer follows the stream IDs; callers hold the state lock.
void CBEX_RealStreamPlay::RouteLocked()
{
    if (m_joined)
        CLiveStreamDemux::Instance().Route(this, m_videoStreamID, m_audioStreamID);
}

bool CBEX_RealStreamPlay::Attach(uint32_t streamID, void* window, signed char)
{
    m_stateLock.Lock();
    m_videoStreamID = streamID;
    RouteLocked();
    m_stateLock.Unlock();
    // The state lock is not held across these library calls; DrawCallback takes it too.
    ZORVAN_OpenStream(m_port, 0);
    ZORVAN_SetDisplayCBFun(m_port, &CBEX_RealStreamPlay::DisplayFrameCallback, this);
    UpdateFramePixels();
    ZORVAN_Play(m_port, window);
    ZORVAN_OriginalRatioModel(m_port, m_keepRatio);
    ZORVAN_SetDrawFun(m_port, &CBEX_RealStreamPlay::DrawCallback, this);
    m_stateLock.Lock();
    m_window = window;
    m_stateLock.Unlock();
    return true;
}

uint32_t CBEX_RealStreamPlay::Detach()
{
    m_stateLock.Lock();
    const uint32_t was = m_videoStreamID;
    m_videoStreamID = 0;
    m_window = nullptr;
    // With the video ID at 0 only the audio route, if there is one, remains.
    RouteLocked();
    m_stateLock.Unlock();
    return was;
}

bool CBEX_RealStreamPlay::OpenAudio(uint32_t audioStreamID)
{
    // A refusal leaves the audio ID and the route as they were.
    const bool r = ZORVAN_PlaySound(m_port);
    // The audio picture only while the port really has the sound.
    if (r) {
        ZORVAN_ShowStatePicture(m_port, 0x100);
        m_stateLock.Lock();
        m_audioStreamID = audioStreamID;
        RouteLocked();
        m_stateLock.Unlock();
    }
    return r;
}

void CBEX_RealStreamPlay::CloseAudio()
{
    CPortPlay::CloseAudio();
    m_stateLock.Lock();
    // Routes again with the IDs as the base class leaves them.
    RouteLocked();
    m_stateLock.Unlock();
}

bool CBEX_RealStreamPlay::PlaybackControl(int, uint32_t code, uint32_t, uint32_t*)
{
    // A live stream only records play and stop; other codes change nothing and still answer true.
    if (code == CODE_STOP)
        m_playState = STATE_STOPPED;
    else if (code == CODE_PLAY)
        m_playState = STATE_PLAYING;
    return true;
}

bool CBEX_RealStreamPlay::SetStateText(const QString& text)
{
    m_stateText = text;
    ZORVAN_ShowText(m_port, text.toUtf8().constData());
    return true;
}

bool CBEX_RealStreamPlay::Resize(int width, int height)
{
    return ZORVAN_Resize(m_port, width, height);
}

bool CBEX_RealStreamPlay::SetShowMode(signed char)
{
    return ZORVAN_OriginalRatioModel(m_port, m_keepRatio);
}

void CBEX_RealStreamPlay::StreamCapture(unsigned int streamID, const char* data, unsigned long length, unsigned int)
{
    m_stateLock.Lock();
    const bool mine = streamID != 0 && (streamID == m_videoStreamID || streamID == m_audioStreamID);
    m_stateLock.Unlock();
    // A null packet is ignored here, whereas the recorded players report it as the end.
    if (mine && data)
        Feed(data, length);
}

void CBEX_RealStreamPlay::Feed(const char* data, unsigned long length)
{
    // A packet the library refuses is lost; the library then waits for a key frame.
    if (length <= static_cast<unsigned long>(INT_MAX))
        ZORVAN_InputData(m_port, data, static_cast<int>(length));
}

void CBEX_RealStreamPlay::DisplayFrameCallback(int, const FRAME_TYPE& frame, const FRAME_INFO& info, void* user)
{
    if (user)
        static_cast<CBEX_RealStreamPlay*>(user)->PublishFrame(frame, info);
}

void CBEX_RealStreamPlay::DrawCallback(int, void* dc, void* user)
{
    if (!user)
        return;
    CBEX_RealStreamPlay* self = static_cast<CBEX_RealStreamPlay*>(user);
    self->m_stateLock.Lock();
    // DrawMotion takes the state lock again, so the lock has to let its holder in a second time.
    self->DrawMotion(dc);
    self->m_stateLock.Unlock();
}

bool CBEX_RealStreamPlay::DrawMotion(void*)
{
    CLockHolder guard(m_stateLock);
    if (!m_motion)
        return true;
    ZORVAN_SetLineWidth(1);
    ZORVAN_SetColor(0, 255, 0);
    // The draw callback runs on the GUI thread, inside the paint of the cell.
    QWidget* widget = m_window ? QWidget::find(reinterpret_cast<WId>(m_window)) : nullptr;
    // No window yet, or a handle that belongs to no widget of this process: nothing can be
    // measured, so nothing is drawn.
    if (!widget)
        return false;
    // The grid is scaled to the widget's size at each paint, so it follows a resized cell.
    for (const MotionRect& r : MotionGridRects(*m_motion, widget->width(), widget->height()))
        ZORVAN_DrawRect(r.left, r.top, r.right, r.bottom);
    return true;
}
