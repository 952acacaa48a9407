// Holds a CLock for the lifetime of a scope.
#pragma once

#include "layer3_abstract/MyLock.h"

class LogLockScope
{
public:
    explicit LogLockScope(CLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~LogLockScope() { m_lock.Unlock(); }
    LogLockScope(const LogLockScope&) = delete;
    LogLockScope& operator=(const LogLockScope&) = delete;

private:
    CLock& m_lock;
};
