#pragma once

// Creates the stream controls of the players.
class CStreamCtrlAbstractFactroy
{
public:
    virtual ~CStreamCtrlAbstractFactroy() {}
};

class CStreamCtrlConcreteFactory : public CStreamCtrlAbstractFactroy
{
public:
    CStreamCtrlConcreteFactory();
    ~CStreamCtrlConcreteFactory() override;
};
