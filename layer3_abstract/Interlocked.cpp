#include "layer3_abstract/Interlocked.h"

Interlocked::Interlocked() : m_value(0) {}

Interlocked::~Interlocked() {}

int Interlocked::Increment()
{
    m_lock.Lock();
    const int v = __atomic_add_fetch(&m_value, 1, __ATOMIC_SEQ_CST);
    m_lock.Unlock();
    return v;
}

int Interlocked::Decrement()
{
    m_lock.Lock();
    const int v = __atomic_sub_fetch(&m_value, 1, __ATOMIC_SEQ_CST);
    m_lock.Unlock();
    return v;
}

int Interlocked::ExchangeAdd(int n)
{
    m_lock.Lock();
    const int v = __atomic_fetch_add(&m_value, n, __ATOMIC_SEQ_CST);
    m_lock.Unlock();
    return v;
}

int Interlocked::SetValue(int v)
{
    m_lock.Lock();
    const int before = __atomic_exchange_n(&m_value, v, __ATOMIC_SEQ_CST);
    m_lock.Unlock();
    return before;
}

Interlocked::operator int() const
{
    m_lock.Lock();
    const int v = __atomic_load_n(&m_value, __ATOMIC_SEQ_CST);
    m_lock.Unlock();
    return v;
}
