/*
 * Carries out the port operations of CSinglePlay by passing m_port and the arguments to the media
 * library. The zoom code of the base class reaches the library through the picture size and
 * display region calls here.
 */
#include "corvane/display/PortPlay.h"

bool CPortPlay::RefreshPlay()
{
    return ZORVAN_RefreshPlay(m_port);
}

bool CPortPlay::ConvertToBMPFile(const uint8_t* picture, int length, tagBITMAPINFOHEADER header, QString path)
{
    // The cast is explicit because brace initialisation rejects a narrowing conversion.
    const FRAME_INFO info{header.biWidth, header.biHeight, 0, static_cast<int32_t>(header.biCompression)};
    // The temporary UTF-8 array lives until the end of this statement, so its pointer stays valid
    // throughout the call.
    return ZORVAN_ConvertToBMPFile(picture, length, info, path.toUtf8().constData());
}

bool CPortPlay::GetPictureSize(int* width, int* height)
{
    if (!width || !height)
        return false;
    return ZORVAN_GetPictureSize(m_port, *width, *height);
}

bool CPortPlay::SetDisplayRegion(tagRECT* rect)
{
    return ZORVAN_SetDisplayRegion(m_port, 0, rect, nullptr, true);
}

bool CPortPlay::ResetDisplayRegion()
{
    return ZORVAN_SetDisplayRegion(m_port, 0, nullptr, nullptr, false);
}

// ZORVAN_StopSound takes no port, so the stream test keeps a player without audio from stopping
// sound. The lock is not held across the library calls, and a second call finds 0 and skips them.
void CPortPlay::CloseAudio()
{
    m_stateLock.Lock();
    const uint32_t audio = m_audioStreamID;
    m_stateLock.Unlock();
    if (audio != 0) {
        ZORVAN_StopSound();
        ZORVAN_HideStatePicture(m_port, 0x100);
    }
    m_stateLock.Lock();
    m_audioStreamID = 0;
    m_stateLock.Unlock();
}
