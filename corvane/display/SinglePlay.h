#pragma once

#include <QString>

#include <cstdint>

#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/MotionGrid.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"
#include "platform/zorvan/zorvan.h"

// One player: a media-library port bound to one window, fed the packets of one stream, handing
// every decoded frame to its frame observers.
class CSinglePlay : public CSyncObservable<CDecodeFrameData*>
{
public:
    enum Play_State { STATE_NOT_STARTED = 516, STATE_STOPPED = 517, STATE_PLAYING = 518, STATE_PAUSED = 519 };
    enum Play_Contorl_Code { CODE_PLAY = 1, CODE_STOP = 2, CODE_PAUSE = 3, CODE_FAST = 4, CODE_SLOW = 5, CODE_ONE_FRAME = 7 };

    CSinglePlay();
    ~CSinglePlay() override;

    virtual int Initial(int group);
    virtual void Quit();
    virtual bool Attach(uint32_t streamID, void* window, signed char flag);
    virtual bool Attach(uint32_t streamID, void* window, int group, signed char flag);
    virtual bool Attach(uint32_t streamID, uint32_t channelID, void* window, signed char flag);
    virtual uint32_t Detach();
    virtual bool OpenAudio(uint32_t audioStreamID);
    virtual void CloseAudio();
    virtual int PlayFrame(uint64_t);
    virtual bool PlaybackControl(int port, uint32_t code, uint32_t, uint32_t*);
    virtual bool RefreshPlay();
    virtual bool GetPlayPos(uint32_t, uint64_t&);
    virtual int GetPlayRate();
    virtual int GetPlayState();
    virtual bool ConvertToBMPFile(const uint8_t* picture, int length, tagBITMAPINFOHEADER header, QString path);
    virtual void* GetDrawDC();
    virtual bool SetStateText(const QString& text);
    virtual QString StateText() const { return QString(); }
    virtual bool SetStateImage(int picture, signed char show);
    virtual void ClearAllStateImage();
    virtual bool SetMotionAreaInfo(const MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO& info);
    virtual bool Resize(int width, int height);
    virtual bool DrawMotion(void* dc);
    virtual bool GetPictureSize(int* width, int* height) = 0;
    virtual bool SetDisplayRegion(tagRECT* rect) = 0;
    virtual bool ResetDisplayRegion() = 0;

    bool SetItemData(uint32_t data)
    {
        m_itemData = data;
        return true;
    }
    uint32_t GetItemData() const { return m_itemData; }
    bool ZoomIn(int factor);
    bool ZoomReset();
    bool ZoomMove(int dx, int dy);
    bool IsZoomIn() const { return m_zoom != 1; }
    // The library copies each picture for the frame callback only while frame observers are
    // registered (after each add or delete of one; never waits for a frame callback).
    void UpdateFramePixels();
    void UpdatePlayRatioModel();

    uint32_t GetVideoStreamID() const;
    uint32_t GetAudioStreamID() const;
    int GetPort() const { return m_port; }
    int GetZoomFactor() const { return m_zoom; }
    bool KeepsRatio() const { return m_keepRatio; }

protected:
    bool Zoom();
    // Hands a decoded frame to the frame observers over the library's bytes.
    void PublishFrame(const FRAME_TYPE& frame, const FRAME_INFO& info);

    uint32_t m_videoStreamID = 0;
    uint32_t m_audioStreamID = 0;
    uint32_t m_itemData = 0;
    int m_playState = STATE_NOT_STARTED;
    int m_zoom = 1;
    double m_offsetX = 0;
    double m_offsetY = 0;
    mutable CLock m_stateLock;
    void* m_window = nullptr;
    MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO* m_motion = nullptr;
    bool m_keepRatio = false;
    int m_port = -1;
};
