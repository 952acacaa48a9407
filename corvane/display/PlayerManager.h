#pragma once

#include "layer3_abstract/Singleton.h"

class CStreamCtrlAbstractFactroy;

// Players and the media library.
class CPlayerManager : public CSingleton<CPlayerManager>
{
public:
    CPlayerManager();
    ~CPlayerManager() override;

    bool Initial(signed char flag, CStreamCtrlAbstractFactroy* factory);
    void Quit();
};
