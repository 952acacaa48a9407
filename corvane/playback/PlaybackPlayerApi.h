// The player-manager and sound calls of the playback controller, behind one interface so that the
// controller can be run against a recording fake. `Players()` is bound to the player manager and
// the audio device manager.
#pragma once

#include <QString>

#include <cstdint>

#include "layer3_abstract/Observer.h"

struct CDecodeFrameData;
struct tagBITMAPINFOHEADER;

class CPlaybackPlayerApi
{
public:
    virtual ~CPlaybackPlayerApi() = default;

    virtual bool CreatePlayPort(int deviceNodeType, unsigned int kind, int& port, int group) = 0;
    virtual void DestoryPort(int port, bool leaveGroup) = 0;
    virtual bool SetItemData(int port, unsigned int value) = 0;
    virtual void Attach(int port, void* window, unsigned int streamID, unsigned int channelID, signed char flag) = 0;
    virtual unsigned int Detach(int port) = 0;
    virtual bool Play(int port) = 0;
    virtual bool Stop(int port) = 0;
    // Toggles between paused and playing.
    virtual bool Pause(int port) = 0;
    virtual bool Fast(int port) = 0;
    virtual bool Slow(int port) = 0;
    virtual bool OneByOneForward(int port) = 0;
    virtual bool RefreshPlay(int port) = 0;
    virtual int GetPlayRate(int port) = 0;
    virtual bool PlayAudio(int port, unsigned int audioStreamID) = 0;
    virtual void StopAudio(int port) = 0;
    virtual bool AddObserver(int port, CSyncObserver<CDecodeFrameData*>* observer) = 0;
    virtual void DeleteObserver(int port, CSyncObserver<CDecodeFrameData*>* observer) = 0;
    virtual bool SetStateText(int port, const QString& text) = 0;
    virtual bool ZoomIn(int port, int factor) = 0;
    virtual bool ZoomReset(int port) = 0;
    virtual bool ZoomMove(int port, int dx, int dy) = 0;
    virtual bool IsZoomIn(int port) = 0;
    virtual bool ConvertToBMPFile(int port, const uint8_t* picture, int length, const tagBITMAPINFOHEADER& header,
                                  const QString& path) = 0;
    // The sound device of a stream.
    virtual bool OpenSound(unsigned int streamID) = 0;
    virtual void CloseSound(unsigned int streamID) = 0;

    // The process-wide binding.
    static CPlaybackPlayerApi& Players();
};
