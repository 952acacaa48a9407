#pragma once

#include "corvane/views/MonitorViewManager.h"
#include "layer3_abstract/Observer.h"
#include "layer3_abstract/Singleton.h"

class CStreamCaptureObserver;


// Device-synchronous playback streams.
class CAppDevSynPlaybackStreamCtrl : public CSingleton<CAppDevSynPlaybackStreamCtrl>
{
public:
    CAppDevSynPlaybackStreamCtrl();
    ~CAppDevSynPlaybackStreamCtrl() override;

    bool Initial();
    // Receivers of the recorded packets.
    void AddOutStreamObsever(CStreamCaptureObserver* observer);
    void DelOutStreamObsever(CStreamCaptureObserver* observer);
    // Observers of the stream events (0x304, 0x305, 0x309, 0x312, 0x313, 0x314), which may come
    // on the device library's threads. 0x312 points word 3 at the searched day (long long,
    // seconds since 1970) and word 4 at a std::list<MV_INTERACTION_DEF::_event_info>, both valid
    // only during the call.
    void AddObserver(CObserver<MV_INTERACTION_DEF::event_notify_param>* observer);
    void DeleteObserver(CObserver<MV_INTERACTION_DEF::event_notify_param>* observer);
    void Ready();
    void UnReady();
    void Quit();
};
