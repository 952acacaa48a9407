// Hands every pack of the database manager, the start-up pack and each written pack, to the node,
// schedule, user and trigger libraries, in that order.
#pragma once

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/Observer.h"

class CCfgUpdateMananger : public CSyncObserver<CConfigPack*>
{
public:
    ~CCfgUpdateMananger() override { LeaveAllObservables(); }
    // Packs of any other observable are ignored.
    void Update(CConfigPack* pack, CSyncObservable<CConfigPack*>* observable) override;
};
