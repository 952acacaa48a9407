// One lazily created instance of T per module. Not locked: first use happens on one thread.
#pragma once

template <class T>
class CSingleton
{
public:
    virtual ~CSingleton() {}

    // Creates the instance on first use.
    static T* Instance()
    {
        if (!m_instance) {
            ++m_Count;
            m_instance = new T;
        }
        return m_instance;
    }

    // Deletes the instance; the next Instance creates a new one.
    static void Release()
    {
        if (m_instance) {
            --m_Count;
            delete m_instance;
            m_instance = nullptr;
        }
    }

    static T* m_instance;
    static int m_Count; // instances created minus instances released
};

template <class T>
T* CSingleton<T>::m_instance = nullptr;

template <class T>
int CSingleton<T>::m_Count = 0;
