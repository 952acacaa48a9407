#pragma once

// Recording fakes of the alarm-preview control and main page, linked in place of their
// stand-ins: the page holds a display-and-function UI. The live control and page are the real
// ones.
#include "corvane/live/LiveVideoOPCtrl.h"
#include "layer3_abstract/Observer.h"

#include <set>
#include <vector>

class CHelperBase;

namespace fakes {

// Alarm-preview controls made through their own constructor and not yet destroyed.
extern std::set<const CLiveVideoOPCtrl*> alarmControls;

// Events that reached the alarm-preview page's display-and-function UI, by code.
extern std::vector<unsigned int> alarmUIEvents;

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
