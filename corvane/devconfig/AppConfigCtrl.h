#pragma once

#include "layer3_abstract/Singleton.h"

class CHelperBase;

// Remote configuration requests and the auto-report listener.
class CAppConfigCtrl : public CSingleton<CAppConfigCtrl>
{
public:
    CAppConfigCtrl();
    ~CAppConfigCtrl() override;

    bool Initial(CHelperBase* helper);
    void Ready();
    bool Start();
    void Stop();
    void UnReady();
    void Quit();
};
