// Thread-safe signed 32-bit counter.
#pragma once

#include "layer3_abstract/MyLock.h"

// libtandrel and libbrasko export the class; every other module keeps its own hidden copy.
#if defined(KORVEL_BUILD_TANDREL) || defined(KORVEL_BUILD_BRASKO) || defined(KORVEL_INTERLOCKED_EXPORT)
#define L3_INTERLOCKED_API __attribute__((visibility("default")))
#else
#define L3_INTERLOCKED_API
#endif

class L3_INTERLOCKED_API Interlocked
{
public:
    Interlocked();
    ~Interlocked();
    Interlocked(const Interlocked&) = delete;
    Interlocked& operator=(const Interlocked&) = delete;

    // Add 1 or -1; return the new value.
    int Increment();
    int Decrement();
    // Adds n; returns the value before.
    int ExchangeAdd(int n);
    // Replaces the value; returns the value before.
    int SetValue(int v);
    operator int() const;

private:
    int m_value;
    mutable CLock m_lock;
};
