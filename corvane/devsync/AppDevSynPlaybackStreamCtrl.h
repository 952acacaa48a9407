#pragma once

#include "layer3_abstract/Singleton.h"


// Device-synchronous playback streams.
class CAppDevSynPlaybackStreamCtrl : public CSingleton<CAppDevSynPlaybackStreamCtrl>
{
public:
    CAppDevSynPlaybackStreamCtrl();
    ~CAppDevSynPlaybackStreamCtrl() override;

    bool Initial();
    void Ready();
    void UnReady();
    void Quit();
};
