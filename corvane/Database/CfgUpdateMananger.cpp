/*
 * Forwards a configuration pack to the platform libraries one after another, all of them working
 * on the same pack; a null pack or a foreign observable ends the update before the first call.
 */
#include "corvane/Database/CfgUpdateMananger.h"

#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "platform/halvard/Halvard.h"
#include "platform/ospry/Ospry.h"
#include "platform/wendle/Wendle.h"
#include "tandrel/Tandrel.h"

void CCfgUpdateMananger::Update(CConfigPack* pack, CSyncObservable<CConfigPack*>* observable)
{
    if (!pack || observable != CDatabaseManager::Instance()->ChangePackObservable())
        return;
    TANDREL_UpdateNodeInfo(pack);
    TANDREL_UpdateOtherInfo(pack);
    SCHE_UpdateInfo(pack);
    OSPRY_UpdateNodeInfo(pack);
    HALVARD_UpdateInfo(pack);
}
