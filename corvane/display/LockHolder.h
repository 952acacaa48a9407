#pragma once

#include "layer3_abstract/MyLock.h"

// Holds a CLock for one scope, or until Unlock.
class CLockHolder
{
public:
    explicit CLockHolder(CLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~CLockHolder() { Unlock(); }
    CLockHolder(const CLockHolder&) = delete;
    CLockHolder& operator=(const CLockHolder&) = delete;

    void Unlock()
    {
        if (m_held) {
            m_held = false;
            m_lock.Unlock();
        }
    }

private:
    CLock& m_lock;
    bool m_held = true;
};
