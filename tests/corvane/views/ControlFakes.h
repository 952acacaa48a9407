#pragma once

// Peeks into the observer lists and the live controls' log hooks.
#include "corvane/live/LiveVideoOPCtrl.h"
#include "layer3_abstract/Observer.h"

#include <set>
#include <vector>

class CHelperBase;

namespace fakes {

// Counts the entries of an observer in an observable's list.
template <class T>
struct ListPeek : CObservable<T>
{
    static int count(CObservable<T>* observable, CObserver<T>* observer)
    {
        auto& list = observable->*(&ListPeek::m_observers);
        int n = 0;
        for (CObserver<T>* o : list)
            n += o == observer;
        return n;
    }
};

// The log hook a live control was made with.
struct HookPeek : CLiveVideoOPCtrl
{
    static CHelperBase* hook(const CLiveVideoOPCtrl* control) { return control->*(&HookPeek::m_hook); }
};

} // namespace fakes
