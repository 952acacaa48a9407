#pragma once

#include "layer3_abstract/Singleton.h"


// Live and talk streams.
class CAppLiveAndTalkbackStreamCtrl : public CSingleton<CAppLiveAndTalkbackStreamCtrl>
{
public:
    CAppLiveAndTalkbackStreamCtrl();
    ~CAppLiveAndTalkbackStreamCtrl() override;

    bool Initial();
    bool Start();
    void Stop();
    void Quit();
};
