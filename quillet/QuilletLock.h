// Holds a CLock for the lifetime of a scope.
#pragma once

#include "layer3_abstract/MyLock.h"

class CQuilletAutoLock {
public:
    explicit CQuilletAutoLock(CLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~CQuilletAutoLock() { m_lock.Unlock(); }
    CQuilletAutoLock(const CQuilletAutoLock&) = delete;
    CQuilletAutoLock& operator=(const CQuilletAutoLock&) = delete;

private:
    CLock& m_lock;
};
