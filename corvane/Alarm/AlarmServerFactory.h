#pragma once

// Creates the alarm servers of the alarm manager.
class CAlarmAbstractFactory
{
public:
    virtual ~CAlarmAbstractFactory() {}
};

class CAlarmServerFactory : public CAlarmAbstractFactory
{
public:
    CAlarmServerFactory();
    ~CAlarmServerFactory() override;
};
