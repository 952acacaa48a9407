#include "corvane/playback/PlaybackQuilletApi.h"

#include "quillet/QuilletRequest.h"
#include "quillet/QuilletStream.h"

namespace {
class CLibraryApi final : public CPlaybackQuilletApi
{
public:
    unsigned int PlaybackRequestEvent(unsigned int channelID, unsigned char mask, unsigned long long start,
                                      unsigned long long end, void* userParameter, signed char toDevice,
                                      CWaitObserver* observer) override
    {
        return QUILLET_PlaybackRequestEvent(channelID, mask, start, end, userParameter, toDevice, observer);
    }
    unsigned int PlaybackControlPlay(unsigned int channelID, unsigned char mask, unsigned long long start,
                                     unsigned long long end, unsigned char entryByte, void* userParameter,
                                     signed char toDevice, CWaitObserver* observer) override
    {
        return QUILLET_PlaybackControlPlay(channelID, mask, start, end, entryByte, userParameter, toDevice, observer);
    }
    unsigned int RecDataBackupStart(unsigned int channelID, unsigned char mask, unsigned long long start,
                                    unsigned long long end, unsigned char entryByte, void* userParameter,
                                    signed char toDevice, CWaitObserver* observer) override
    {
        return QUILLET_RecDataBackupStart(channelID, mask, start, end, entryByte, userParameter, toDevice, observer);
    }
    unsigned int PlaybackControlPlayMultiCh(int count, unsigned int* channelIDs, unsigned char mask,
                                            unsigned long long start, unsigned long long end, unsigned char entryByte,
                                            void* userParameter, CWaitObserver* observer) override
    {
        return QUILLET_PlaybackControlPlayMultiCh(count, channelIDs, mask, start, end, entryByte, userParameter,
                                                  observer);
    }
    void Run(unsigned int id) override { QUILLET_Run(id); }
    bool RecDataBackupStop(unsigned int streamID, signed char wait) override
    {
        return QUILLETRecDataBackupStop(streamID, wait);
    }
    bool PlaybackControlStop(unsigned int streamID, signed char wait) override
    {
        return QUILLET_PlaybackControlStop(streamID, wait);
    }
    bool PlaybackControlPause(unsigned int streamID, signed char wait) override
    {
        return QUILLET_PlaybackControlPause(streamID, wait);
    }
    bool PlaybackControlResume(unsigned int streamID, signed char wait) override
    {
        return QUILLET_PlaybackControlResume(streamID, wait);
    }
    bool PlaybackControlSendFrameIndex(unsigned int streamID, unsigned int index) override
    {
        return QUILLET_PlaybackControlSendFrameIndex(streamID, index);
    }
    bool OpenOnlyKeyFrame(unsigned int streamID) override { return QUILLET_OpenOnlyKeyFrame(streamID); }
    bool CloseOnlyKeyFrame(unsigned int streamID) override { return QUILLET_CloseOnlyKeyFrame(streamID); }
    void AddPlaybackStreamObserver(CStreamCaptureObserver* observer) override
    {
        QUILLET_AddPlaybackStreamObserver(observer);
    }
    void DelPlaybackStreamObserver(CStreamCaptureObserver* observer) override
    {
        QUILLET_DelPlaybackStreamObserver(observer);
    }
};
} // namespace

CPlaybackQuilletApi& CPlaybackQuilletApi::Quillet()
{
    static CLibraryApi api;
    return api;
}
