#pragma once

#include "layer3_abstract/Singleton.h"

class CDecodeFactoryMethod;

// Audio decoding.
class CDecodeProc : public CSingleton<CDecodeProc>
{
public:
    CDecodeProc();
    ~CDecodeProc() override;

    bool InitialDecode(CDecodeFactoryMethod* factory);
    void ReleaseDecode();
    bool Start();
    void Stop();
};
