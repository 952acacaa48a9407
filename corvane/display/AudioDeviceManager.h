#pragma once

#include "layer3_abstract/Singleton.h"
#include "layer3_abstract/Observer.h"
struct CDecodeFrameData;

// Audio input devices; source of the captured microphone frames.
class CAudioDeviceManager : public CSingleton<CAudioDeviceManager>, public CSyncObservable<CDecodeFrameData*>
{
public:
    CAudioDeviceManager();
    ~CAudioDeviceManager() override;

    int Initial();
    void Ready();
    void UnReady();
    bool Start();
    void Stop();
    void Quit();
};
