#pragma once

#include "layer3_abstract/Singleton.h"
#include "layer3_abstract/HelperBase.h"

// Operation-log writer: system, login and hook records.
class CAppLogCtrl : public CHelperBase, public CSingleton<CAppLogCtrl>
{
public:
    CAppLogCtrl();
    ~CAppLogCtrl() override;

    bool Initial();
    void Ready();
    void UnReady();
    void Quit();
    void AddLogSysStart();
    void AddLogSysShutdown();
    void AddLogLogin();
    void AddLogLogout();
};
