#pragma once

#include "layer3_abstract/Singleton.h"
#include "layer3_abstract/Observer.h"
struct CDecodeFrameData;

// Audio encoding of the captured frames.
class CEncodeProc : public CSingleton<CEncodeProc>, public CSyncObserver<CDecodeFrameData*>
{
public:
    CEncodeProc();
    ~CEncodeProc() override;

    bool InitialEncode();
    void ReleaseEncode();
};
