#pragma once

#include "layer3_abstract/Singleton.h"


// Playback streams.
class CAppPlaybackStreamCtrl : public CSingleton<CAppPlaybackStreamCtrl>
{
public:
    CAppPlaybackStreamCtrl();
    ~CAppPlaybackStreamCtrl() override;

    void Ready();
    void UnReady();
};
