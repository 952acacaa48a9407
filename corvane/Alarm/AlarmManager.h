#pragma once

#include "layer3_abstract/Singleton.h"

class CAlarmAbstractFactory;

// Alarm processing.
class CAlarmManager : public CSingleton<CAlarmManager>
{
public:
    CAlarmManager();
    ~CAlarmManager() override;

    bool Initial(CAlarmAbstractFactory* factory);
    void Ready();
    bool StartupAlarmProc();
    void StopAlarmProc();
    void UnReady();
    void Quit();
};
