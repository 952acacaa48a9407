// libtandrel: the node manager library. Exported functions over the node manager and the
// other-configuration observable; both are created on first use and deleted by TANDREL_Quit.
#pragma once

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/Observer.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/ServerNode.h"
#include "tandrel/TandrelExport.h"
#include "tandrel/UpdateOperator.h"

TANDREL_API bool TANDREL_Initial(unsigned int appNodeType);
TANDREL_API void TANDREL_Quit();
TANDREL_API void TANDREL_ClearNodeInfo();
TANDREL_API void TANDREL_UpdateNodeInfo(CConfigPack* pack);
TANDREL_API void TANDREL_AddNodeUpdateObserver(CUpdateOperator* observer);
TANDREL_API void TANDREL_DelNodeUpdateObserver(CUpdateOperator* observer);
TANDREL_API void TANDREL_UpdateOtherInfo(CConfigPack* pack);
TANDREL_API void TANDREL_AddOtherUpdateObserver(CObserver<CConfigPack*>* observer);
TANDREL_API void TANDREL_DelOtherUpdateObserver(CObserver<CConfigPack*>* observer);
// 0 when the device has no channel with that number.
TANDREL_API unsigned int TANDREL_GetChannelID(unsigned int deviceID, unsigned char number);
TANDREL_API bool TANDREL_GetAllNodeInfo(CConfigPack& pack);
// The lowest storage server the channel is assigned to, and its partition group; 0 when none.
TANDREL_API unsigned int TANDREL_GetChannelStorageServer(unsigned int channelID);
TANDREL_API unsigned int TANDREL_GetChannelPartitionGroup(unsigned int channelID);
TANDREL_API unsigned int TANDREL_GetEMapNodeID();
TANDREL_API unsigned int TANDREL_GetADUNodeID();
TANDREL_API unsigned int TANDREL_GetRSUNodeID();
TANDREL_API unsigned int TANDREL_GetTolvaneNodeID();
TANDREL_API bool TANDREL_IsNodeCfgID(unsigned int itemID);
TANDREL_API bool TANDREL_SetServiceIPPort(unsigned int nodeID, const char** list1, const char** list2, int count,
                                          unsigned short port, CConfigPack* pack);
TANDREL_API bool TANDREL_GetNodeCfgInfo(unsigned short itemID, CConfigPack& pack, unsigned int nodeID);
TANDREL_API bool TANDREL_GetNodeInfo(CConfigPack& pack, unsigned int nodeID, CONFIGPACK_STRUCT::OPERATOR_TYPE op);
TANDREL_API bool TANDREL_GetConfigPackByID(unsigned int* itemIDs, int count, CConfigPack& pack);
