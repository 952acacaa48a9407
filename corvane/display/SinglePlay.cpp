/*
 * Supplies what all players share: refusing defaults for operations a subclass leaves out, stream
 * numbers read under m_stateLock, digital zoom and the delivery of frames. Zoom state is a factor
 * plus an offset from the picture centre; ZoomIn and ZoomMove change it, then Zoom turns it into a
 * rectangle and pulls the offset back inside the picture. PublishFrame labels a decoded frame with
 * its stream and hands it to the observers.
 */
#include "corvane/display/SinglePlay.h"

#include <QWidget>

#include "corvane/display/DisplaySettings.h"
#include "corvane/display/LockHolder.h"

using StateLocker = CLockHolder;

CSinglePlay::CSinglePlay()
{
    // Reads the ratio setting once; a later change of the setting reaches this player only when
    // UpdatePlayRatioModel is called again.
    UpdatePlayRatioModel();
}

CSinglePlay::~CSinglePlay()
{
    delete m_motion;
}

// Defaults for subclasses that do not override them: mostly a failure value, here -1, the same
// value m_port has before a port is assigned.
int CSinglePlay::Initial(int) { return -1; }
void CSinglePlay::Quit() {}
bool CSinglePlay::Attach(uint32_t, void*, signed char) { return false; }
bool CSinglePlay::Attach(uint32_t, void*, int, signed char) { return false; }
bool CSinglePlay::Attach(uint32_t, uint32_t, void*, signed char) { return false; }
uint32_t CSinglePlay::Detach() { return 0xFFFFFFFF; }
bool CSinglePlay::OpenAudio(uint32_t) { return false; }
void CSinglePlay::CloseAudio() {}
int CSinglePlay::PlayFrame(uint64_t) { return -1; }
bool CSinglePlay::PlaybackControl(int, uint32_t, uint32_t, uint32_t*) { return false; }
bool CSinglePlay::RefreshPlay() { return false; }
bool CSinglePlay::GetPlayPos(uint32_t, uint64_t&) { return false; }
int CSinglePlay::GetPlayRate() { return 1; }
int CSinglePlay::GetPlayState() { return m_playState; }
bool CSinglePlay::ConvertToBMPFile(const uint8_t*, int, tagBITMAPINFOHEADER, QString) { return false; }
void* CSinglePlay::GetDrawDC() { return nullptr; }
bool CSinglePlay::SetStateText(const QString&) { return false; }
bool CSinglePlay::SetStateImage(int, signed char) { return false; }
void CSinglePlay::ClearAllStateImage() {}
bool CSinglePlay::Resize(int, int) { return false; }
// Unlike its neighbours this answers true, so having nothing to draw does not count as a failure.
bool CSinglePlay::DrawMotion(void*) { return true; }

bool CSinglePlay::SetMotionAreaInfo(const MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO& info)
{
    StateLocker guard(m_stateLock);
    // The copy is allocated on the first call and overwritten on later ones, so the caller keeps
    // ownership of info. The destructor frees it.
    if (!m_motion)
        m_motion = new MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO;
    *m_motion = info;
    return true;
}

uint32_t CSinglePlay::GetVideoStreamID() const
{
    StateLocker guard(m_stateLock);
    return m_videoStreamID;
}

uint32_t CSinglePlay::GetAudioStreamID() const
{
    StateLocker guard(m_stateLock);
    return m_audioStreamID;
}

void CSinglePlay::UpdateFramePixels()
{
    m_lock.Lock();
    // Only the yes or no is taken under the observer lock; the library call follows after its
    // release.
    const bool watched = !m_observers.empty();
    m_lock.Unlock();
    if (m_port > 0)
        ZORVAN_SetDisplayPixels(m_port, watched);
}

void CSinglePlay::UpdatePlayRatioModel()
{
    m_keepRatio = DisplaySettings::KeepPictureRatio();
}

// Computes the visible rectangle in picture pixels. With w = 1920 and zoom 2, hw is 480 and cx
// 960, so offset 0 shows 480 to 1440. Without a picture size it answers true and applies nothing,
// which lets ZoomIn keep its new factor.
bool CSinglePlay::Zoom()
{
    int w = 0, h = 0;
    if (!GetPictureSize(&w, &h))
        return true;
    const int z = m_zoom;
    const int hw = w / (2 * z), cx = w / 2, hh = h / (2 * z), cy = h / 2;
    int left = int(m_offsetX + (cx - hw)), right = int((cx + hw) + m_offsetX);
    int top = int(m_offsetY + (cy - hh)), bottom = int((cy + hh) + m_offsetY);
    if (left > right || top > bottom)
        return false;
    if (left < 0) {
        left = 0;
        right = w / z;
        m_offsetX = hw - cx;
    }
    // Offset 600 in the same example gives 1080 to 2040, so the rectangle becomes 960 to 1920 and
    // the offset 480. Storing the corrected offset matters: otherwise dragging back would first
    // have to undo the excess.
    if (right > w) {
        left = w - w / z;
        right = w;
        m_offsetX = cx - hw;
    }
    if (top < 0) {
        top = 0;
        bottom = h / z;
        m_offsetY = hh - cy;
    }
    if (bottom > h) {
        top = h - h / z;
        bottom = h;
        m_offsetY = cy - hh;
    }
    tagRECT rect{left, top, right, bottom};
    SetDisplayRegion(&rect);
    return true;
}

// The factor multiplies the present zoom. At zoom 4 the limit is 16 / 4 = 4, so 2 leads to 8 and 5
// is refused; at 16 only 1 passes.
bool CSinglePlay::ZoomIn(int factor)
{
    // 16 is the largest zoom that has a picture.
    if (factor < 1 || factor > 16 / m_zoom)
        return false;
    {
        StateLocker guard(m_stateLock);
        m_zoom *= factor;
    }
    if (!Zoom()) {
        StateLocker guard(m_stateLock);
        // Exact undo, since m_zoom was just multiplied by the same integer.
        m_zoom /= factor;
        return false;
    }
    // Other products, such as 3 or 6, give 0 and show no new picture.
    const int picture = m_zoom == 2 ? 0x200 : m_zoom == 4 ? 0x201 : m_zoom == 8 ? 0x202 : m_zoom == 16 ? 0x203 : 0;
    if (picture)
        ZORVAN_ShowStatePicture(m_port, picture);
    return true;
}

bool CSinglePlay::ZoomReset()
{
    {
        StateLocker guard(m_stateLock);
        // The offsets must go back with the factor, or the next ZoomIn would start from the old
        // drag position.
        m_zoom = 1;
        m_offsetX = 0;
        m_offsetY = 0;
    }
    ResetDisplayRegion();
    ZORVAN_HideStatePicture(m_port, 0x200);
    return true;
}

bool CSinglePlay::ZoomMove(int dx, int dy)
{
    // At zoom 1 the whole picture is visible and there is nothing to move.
    if (m_zoom == 1)
        return false;
    int w = 0, h = 0;
    if (!GetPictureSize(&w, &h))
        return true;
    void* window = nullptr;
    {
        StateLocker guard(m_stateLock);
        window = m_window;
    }
    // QWidget::find answers null when the handle belongs to no widget of this process, and the
    // move is then refused.
    QWidget* widget = window ? QWidget::find(reinterpret_cast<WId>(window)) : nullptr;
    if (!widget)
        return false;
    const int W = widget->geometry().width(), H = widget->geometry().height();
    // Both sizes are divisors below.
    if (W < 1 || H < 1)
        return false;
    {
        StateLocker guard(m_stateLock);
        // Converts window pixels to picture pixels, as the window shows w / zoom of them. With w =
        // 1920, W = 480 and zoom 2, a drag of 10 moves 20. The double keeps fractions, so small
        // drags at high zoom add up.
        m_offsetX += (double(dx) * w) / (double(W) * m_zoom);
        m_offsetY += (double(dy) * h) / (double(H) * m_zoom);
    }
    Zoom();
    return true;
}

void CSinglePlay::PublishFrame(const FRAME_TYPE& frame, const FRAME_INFO& info)
{
    if (!frame.pDataBuf || frame.nDataLen < 1)
        return;
    // A local object over the library's bytes: an observer that needs the frame after its callback
    // must copy it.
    CDecodeFrameData data(frame.pDataBuf, frame.nDataLen, 0);
    {
        StateLocker guard(m_stateLock);
        if (frame.bIsAudio) {
            data.m_frameKind = CDecodeFrameData::KIND_AUDIO;
            data.m_streamID = m_audioStreamID;
        } else {
            data.m_frameKind = CDecodeFrameData::KIND_VIDEO;
            data.m_streamID = m_videoStreamID;
        }
    }
    data.m_width = info.nWidth;
    data.m_height = info.nHeight;
    data.m_format = info.nFormat;
    data.m_frameTime = info.nStamp;
    // Runs after m_stateLock is released, so observers can call the stream getters of this player.
    NotifyObserver(&data);
}
