// The libquillet calls of playback, search and backup streams, behind one interface so that the
// stream controls can be run against a recording fake. `Quillet()` is bound to the library.
#pragma once

class CStreamCaptureObserver;
class CWaitObserver;

class CPlaybackQuilletApi
{
public:
    virtual ~CPlaybackQuilletApi() = default;

    // Queued forms: an operation or stream ID, 0 on failure (the reason in the last error).
    virtual unsigned int PlaybackRequestEvent(unsigned int channelID, unsigned char mask, unsigned long long start,
                                              unsigned long long end, void* userParameter, signed char toDevice,
                                              CWaitObserver* observer) = 0;
    virtual unsigned int PlaybackControlPlay(unsigned int channelID, unsigned char mask, unsigned long long start,
                                             unsigned long long end, unsigned char entryByte, void* userParameter,
                                             signed char toDevice, CWaitObserver* observer) = 0;
    virtual unsigned int RecDataBackupStart(unsigned int channelID, unsigned char mask, unsigned long long start,
                                            unsigned long long end, unsigned char entryByte, void* userParameter,
                                            signed char toDevice, CWaitObserver* observer) = 0;
    // Several channels of one device in one stream; 0 also when they are of several devices.
    virtual unsigned int PlaybackControlPlayMultiCh(int, unsigned int*, unsigned char, unsigned long long,
                                                    unsigned long long, unsigned char, void*, CWaitObserver*)
    {
        return 0;
    }
    virtual void Run(unsigned int id) = 0;

    virtual bool RecDataBackupStop(unsigned int streamID, signed char wait) = 0;
    virtual bool PlaybackControlStop(unsigned int streamID, signed char wait) = 0;
    virtual bool PlaybackControlPause(unsigned int streamID, signed char wait) = 0;
    virtual bool PlaybackControlResume(unsigned int streamID, signed char wait) = 0;
    virtual bool PlaybackControlSendFrameIndex(unsigned int streamID, unsigned int index) = 0;
    virtual bool OpenOnlyKeyFrame(unsigned int streamID) = 0;
    virtual bool CloseOnlyKeyFrame(unsigned int streamID) = 0;

    virtual void AddPlaybackStreamObserver(CStreamCaptureObserver* observer) = 0;
    virtual void DelPlaybackStreamObserver(CStreamCaptureObserver* observer) = 0;

    // The process-wide binding to libquillet's exports.
    static CPlaybackQuilletApi& Quillet();
};
