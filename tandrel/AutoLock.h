// Holds a CLock for the lifetime of a scope (library-internal).
#pragma once

#include "layer3_abstract/MyLock.h"

class CTandrelAutoLock
{
public:
    explicit CTandrelAutoLock(CLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~CTandrelAutoLock() { m_lock.Unlock(); }
    CTandrelAutoLock(const CTandrelAutoLock&) = delete;
    CTandrelAutoLock& operator=(const CTandrelAutoLock&) = delete;

private:
    CLock& m_lock;
};
