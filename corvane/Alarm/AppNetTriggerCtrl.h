#pragma once

#include "layer3_abstract/Singleton.h"


// Alarm-linkage notifier.
class CAppNetTriggerCtrl : public CSingleton<CAppNetTriggerCtrl>
{
public:
    CAppNetTriggerCtrl();
    ~CAppNetTriggerCtrl() override;

    bool Start();
    void Stop();
};
