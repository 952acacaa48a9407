#pragma once

#include "layer3_abstract/Singleton.h"

class CHelperBase;

// PTZ control.
class CAppPTZCtrl : public CSingleton<CAppPTZCtrl>
{
public:
    CAppPTZCtrl();
    ~CAppPTZCtrl() override;

    bool SetHelper(CHelperBase* helper);
};
