// Update-observer slots of the user and schedule libraries. Pages derive from
// CUpdateCarrow_No_Operator; the library passes itself as the observable. Either call may come on
// any thread, so observers hand their work to the GUI thread by a queued call.
#pragma once

class CCfgObservable_No_Operator
{
public:
    virtual ~CCfgObservable_No_Operator() {}
};

class CUpdateCarrow_No_Operator
{
public:
    virtual ~CUpdateCarrow_No_Operator() {}
    // Once, when the observer has been registered.
    virtual void OnAddObserver(CCfgObservable_No_Operator* /*observable*/) {}
    // After the library has applied changed data.
    virtual void UpdateCompleted(CCfgObservable_No_Operator* /*observable*/) {}
};
