// The one rights question of playback, backup and alarm linkage: may the logged-in user do this
// on this node. Each question walks a fresh snapshot of libospry, so any thread may ask.
#pragma once

#include "corvane/config/AppBasicConfig.h"
#include "layer3_abstract/RightTypeDef.h"
#include "platform/ospry/Ospry.h"

namespace UserRight {

// The user holds the right bit (RIGHT_TYPE_DEF) on the node; no user, no right.
inline bool Check(unsigned int nodeID, unsigned long long right, unsigned int userID)
{
    CUserIterator it(userID);
    if (!it.HasUser())
        return false;
    CUserNode* user = it.GetNext();
    return user && user->CheckNodeRight(nodeID, right);
}

inline bool Check(unsigned int nodeID, unsigned long long right)
{
    return Check(nodeID, right, CAppBasicConfig::Instance()->GetCurrLoginUserID());
}

// A linkage output may notify the user about the target: the account is not locked and has some
// right on the target.
inline bool MayLinkTo(unsigned int targetNodeID, unsigned int userID)
{
    CUserIterator it(userID);
    if (!it.HasUser())
        return false;
    CUserNode* user = it.GetNext();
    return user && !user->IsLock() && user->HasNodeRight(targetNodeID);
}

inline bool MayLinkTo(unsigned int targetNodeID)
{
    return MayLinkTo(targetNodeID, CAppBasicConfig::Instance()->GetCurrLoginUserID());
}

} // namespace UserRight
