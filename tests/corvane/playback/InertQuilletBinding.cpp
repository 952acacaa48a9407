// Stands in for the binding to libquillet in test programs that link the playback stream control
// without the network library: every request is refused, every control answers false.
#include "corvane/playback/PlaybackQuilletApi.h"

namespace {
// Answers the playback interface from one object without state: opening calls return ID 0, and the
// arguments are neither kept nor used, so no observer is ever called back.
// PlaybackControlPlayMultiCh is not overridden, so the base class's own version answers it.
// Callers reach the object through Quillet(), which is defined here.
class CInertApi final : public CPlaybackQuilletApi
{
public:
    unsigned int PlaybackRequestEvent(unsigned int, unsigned char, unsigned long long, unsigned long long, void*,
                                      signed char, CWaitObserver*) override
    {
        return 0;
    }
    unsigned int PlaybackControlPlay(unsigned int, unsigned char, unsigned long long, unsigned long long,
                                     unsigned char, void*, signed char, CWaitObserver*) override
    {
        return 0;
    }
    unsigned int RecDataBackupStart(unsigned int, unsigned char, unsigned long long, unsigned long long,
                                    unsigned char, void*, signed char, CWaitObserver*) override
    {
        return 0;
    }
    void Run(unsigned int) override {}
    bool RecDataBackupStop(unsigned int, signed char) override { return false; }
    bool PlaybackControlStop(unsigned int, signed char) override { return false; }
    bool PlaybackControlPause(unsigned int, signed char) override { return false; }
    bool PlaybackControlResume(unsigned int, signed char) override { return false; }
    bool PlaybackControlSendFrameIndex(unsigned int, unsigned int) override { return false; }
    bool OpenOnlyKeyFrame(unsigned int) override { return false; }
    bool CloseOnlyKeyFrame(unsigned int) override { return false; }
    void AddPlaybackStreamObserver(CStreamCaptureObserver*) override {}
    void DelPlaybackStreamObserver(CStreamCaptureObserver*) override {}
};
} // namespace

// A program may link only one definition of this function, so this source cannot be linked
// together with another one that defines it.
CPlaybackQuilletApi& CPlaybackQuilletApi::Quillet()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that store it.
    static CInertApi api;
    return api;
}
