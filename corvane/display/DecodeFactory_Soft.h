#pragma once

// Creates the audio decode engines.
class CDecodeFactoryMethod
{
public:
    virtual ~CDecodeFactoryMethod() {}
};

class CDecodeFactory_Soft : public CDecodeFactoryMethod
{
public:
    CDecodeFactory_Soft();
    ~CDecodeFactory_Soft() override;
};
