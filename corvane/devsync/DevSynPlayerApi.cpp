/*
 * Binds the player calls of the device-synchronous controller to the process's players. The
 * ordinary calls go unchanged to the playback controller's own binding, so both controllers act on
 * the same ports. The two start-group calls are not part of that interface and go straight to
 * CPlayerManager. One object without state serves every caller of Players(); a controller can be
 * given another binding through its constructor instead.
 */
#include "corvane/devsync/DevSynPlaybackOPCtrl.h"

#include "corvane/display/PlayerManager.h"

namespace {
// The playback controller's binding, with the start groups of the player manager.
class CManagerApi final : public CDevSynPlayerApi
{
public:
    // Looked up again on each call and not kept in a member, so this class holds no pointer that
    // could go stale.
    static CPlaybackPlayerApi& P() { return CPlaybackPlayerApi::Players(); }

    // The port is a reference handed straight through, so what the inner call writes reaches the
    // caller, and its bool tells whether to rely on it.
    bool CreatePlayPort(int type, unsigned int kind, int& port, int group) override
    {
        return P().CreatePlayPort(type, kind, port, group);
    }
    void DestoryPort(int port, bool leaveGroup) override { P().DestoryPort(port, leaveGroup); }
    bool SetItemData(int port, unsigned int value) override { return P().SetItemData(port, value); }
    void Attach(int port, void* window, unsigned int streamID, unsigned int channelID, signed char flag) override
    {
        P().Attach(port, window, streamID, channelID, flag);
    }
    unsigned int Detach(int port) override { return P().Detach(port); }
    bool Play(int port) override { return P().Play(port); }
    bool Stop(int port) override { return P().Stop(port); }
    bool Pause(int port) override { return P().Pause(port); }
    bool Fast(int port) override { return P().Fast(port); }
    bool Slow(int port) override { return P().Slow(port); }
    bool OneByOneForward(int port) override { return P().OneByOneForward(port); }
    bool RefreshPlay(int port) override { return P().RefreshPlay(port); }
    int GetPlayRate(int port) override { return P().GetPlayRate(port); }
    bool PlayAudio(int port, unsigned int audioStreamID) override { return P().PlayAudio(port, audioStreamID); }
    void StopAudio(int port) override { P().StopAudio(port); }
    bool AddObserver(int port, CSyncObserver<CDecodeFrameData*>* observer) override
    {
        return P().AddObserver(port, observer);
    }
    void DeleteObserver(int port, CSyncObserver<CDecodeFrameData*>* observer) override
    {
        P().DeleteObserver(port, observer);
    }
    bool SetStateText(int port, const QString& text) override { return P().SetStateText(port, text); }
    bool ZoomIn(int port, int factor) override { return P().ZoomIn(port, factor); }
    bool ZoomReset(int port) override { return P().ZoomReset(port); }
    bool ZoomMove(int port, int dx, int dy) override { return P().ZoomMove(port, dx, dy); }
    bool IsZoomIn(int port) override { return P().IsZoomIn(port); }
    bool ConvertToBMPFile(int port, const uint8_t* picture, int length, const tagBITMAPINFOHEADER& header,
                          const QString& path) override
    {
        return P().ConvertToBMPFile(port, picture, length, header, path);
    }
    bool OpenSound(unsigned int streamID) override { return P().OpenSound(streamID); }
    void CloseSound(unsigned int streamID) override { P().CloseSound(streamID); }
    // A player joins a group when the number returned here is passed as the group of
    // CreatePlayPort.
    int CreateSynPlayPort(unsigned int device) override { return CPlayerManager::Instance()->CreateSynPlayPort(device); }
    int GetSynPortByPlayPort(int port) override { return CPlayerManager::Instance()->GetSynPortByPlayPort(port); }
};
} // namespace

CDevSynPlayerApi& CDevSynPlayerApi::Players()
{
    // Built on the first call and kept until the process ends, so a controller may hold the
    // returned reference as a pointer for its whole life.
    static CManagerApi api;
    return api;
}
