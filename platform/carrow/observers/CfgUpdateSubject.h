// The observable side of CUpdateCarrow_No_Operator, as the user and schedule libraries offer it.
#pragma once

#include "platform/carrow/observers/CfgUpdateObserver.h"
#include "layer3_abstract/ObserverList.h"

class CCfgUpdateSubject : public CCfgObservable_No_Operator
{
public:
    // Registers, then OnAddObserver (again for an observer already registered).
    void AddObserver(CUpdateCarrow_No_Operator* observer)
    {
        m_observers.Add(observer);
        m_observers.ForOne(observer, [this](CUpdateCarrow_No_Operator* o) { o->OnAddObserver(this); });
    }

    // No call reaches the observer after this returns.
    void DelObserver(CUpdateCarrow_No_Operator* observer) { m_observers.Remove(observer); }

    void NotifyCompleted()
    {
        m_observers.ForEach([this](CUpdateCarrow_No_Operator* o) { o->UpdateCompleted(this); });
    }

private:
    CObserverList<CUpdateCarrow_No_Operator> m_observers;
};
