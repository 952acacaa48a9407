#include "corvane/playback/PlaybackPlayerApi.h"

#include "corvane/display/AudioDeviceManager.h"
#include "corvane/display/PlayerManager.h"

namespace {
class CManagerApi final : public CPlaybackPlayerApi
{
public:
    static CPlayerManager* M() { return CPlayerManager::Instance(); }

    bool CreatePlayPort(int type, unsigned int kind, int& port, int group) override
    {
        return M()->CreatePlayPort(type, kind, port, group);
    }
    void DestoryPort(int port, bool leaveGroup) override { M()->DestoryPort(port, leaveGroup); }
    bool SetItemData(int port, unsigned int value) override { return M()->SetItemData(port, value); }
    void Attach(int port, void* window, unsigned int streamID, unsigned int channelID, signed char flag) override
    {
        M()->Attach(port, window, streamID, channelID, flag);
    }
    unsigned int Detach(int port) override { return M()->Detach(port); }
    bool Play(int port) override { return M()->Play(port); }
    bool Stop(int port) override { return M()->Stop(port); }
    bool Pause(int port) override { return M()->Pause(port); }
    bool Fast(int port) override { return M()->Fast(port); }
    bool Slow(int port) override { return M()->Slow(port); }
    bool OneByOneForward(int port) override { return M()->OneByOneForward(port); }
    bool RefreshPlay(int port) override { return M()->RefreshPlay(port); }
    int GetPlayRate(int port) override { return M()->GetPlayRate(port); }
    bool PlayAudio(int port, unsigned int audioStreamID) override { return M()->PlayAudio(port, audioStreamID); }
    void StopAudio(int port) override { M()->StopAudio(port); }
    bool AddObserver(int port, CSyncObserver<CDecodeFrameData*>* observer) override
    {
        return M()->AddObserver(port, observer);
    }
    void DeleteObserver(int port, CSyncObserver<CDecodeFrameData*>* observer) override
    {
        M()->DeleteObserver(port, observer);
    }
    bool SetStateText(int port, const QString& text) override { return M()->SetStateText(port, text); }
    bool ZoomIn(int port, int factor) override { return M()->ZoomIn(port, factor); }
    bool ZoomReset(int port) override { return M()->ZoomReset(port); }
    bool ZoomMove(int port, int dx, int dy) override { return M()->ZoomMove(port, dx, dy); }
    bool IsZoomIn(int port) override { return M()->IsZoomIn(port); }
    bool ConvertToBMPFile(int port, const uint8_t* picture, int length, const tagBITMAPINFOHEADER& header,
                          const QString& path) override
    {
        return M()->ConvertToBMPFile(port, picture, length, header, path);
    }
    bool OpenSound(unsigned int streamID) override { return CAudioDeviceManager::Instance()->OpenSound(streamID); }
    void CloseSound(unsigned int streamID) override { CAudioDeviceManager::Instance()->CloseSound(streamID); }
};
} // namespace

CPlaybackPlayerApi& CPlaybackPlayerApi::Players()
{
    static CManagerApi api;
    return api;
}
