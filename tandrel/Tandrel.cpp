#include "tandrel/Tandrel.h"

#include "layer3_abstract/Singleton.h"
#include "tandrel/DeviceManager.h"

namespace {

CDeviceManager* Manager()
{
    return CSingleton<CDeviceManager>::Instance();
}

COtherConfigManager* Others()
{
    return CSingleton<COtherConfigManager>::Instance();
}

unsigned int FirstStorage(unsigned int channelID, bool group)
{
    CDeviceManager::StorageRelationList storages;
    Manager()->GetChannelStorageInfo(channelID, storages);
    if (storages.empty())
        return 0;
    const auto& first = storages.front();
    return static_cast<unsigned int>(group ? first.partitionGroupID : first.storageServerID);
}

} // namespace

bool TANDREL_Initial(unsigned int appNodeType)
{
    return Manager()->Initial(static_cast<CTypeCheck::_ossic_node_type_def_>(appNodeType));
}

void TANDREL_Quit()
{
    Manager()->Quit();
    CSingleton<CDeviceManager>::Release();
    CSingleton<COtherConfigManager>::Release();
}

void TANDREL_ClearNodeInfo()
{
    Manager()->ClearNodeInfo();
}

void TANDREL_UpdateNodeInfo(CConfigPack* pack)
{
    Manager()->Update(pack, nullptr);
}

void TANDREL_AddNodeUpdateObserver(CUpdateOperator* observer)
{
    Manager()->AddObserver(observer);
}

void TANDREL_DelNodeUpdateObserver(CUpdateOperator* observer)
{
    Manager()->DeleteObserver(observer);
}

void TANDREL_UpdateOtherInfo(CConfigPack* pack)
{
    Others()->NotifyObserver(pack);
}

void TANDREL_AddOtherUpdateObserver(CObserver<CConfigPack*>* observer)
{
    Others()->AddObserver(observer);
}

void TANDREL_DelOtherUpdateObserver(CObserver<CConfigPack*>* observer)
{
    Others()->DeleteObserver(observer);
}

unsigned int TANDREL_GetChannelID(unsigned int deviceID, unsigned char number)
{
    return Manager()->GetChannelID(deviceID, number);
}

bool TANDREL_GetAllNodeInfo(CConfigPack& pack)
{
    return CSaveDeviceManager::GetAllDeviceInfo(pack);
}

unsigned int TANDREL_GetChannelStorageServer(unsigned int channelID)
{
    return FirstStorage(channelID, false);
}

unsigned int TANDREL_GetChannelPartitionGroup(unsigned int channelID)
{
    return FirstStorage(channelID, true);
}

unsigned int TANDREL_GetEMapNodeID()
{
    return Manager()->GetEMapID();
}

unsigned int TANDREL_GetADUNodeID()
{
    return Manager()->GetADUID();
}

unsigned int TANDREL_GetRSUNodeID()
{
    return Manager()->GetRootNodeID();
}

unsigned int TANDREL_GetTolvaneNodeID()
{
    return Manager()->GetTolvaneNodeID();
}

bool TANDREL_IsNodeCfgID(unsigned int itemID)
{
    return CDeviceManager::IsNodeCfgID(itemID);
}

bool TANDREL_SetServiceIPPort(unsigned int nodeID, const char** list1, const char** list2, int count,
                              unsigned short port, CConfigPack* pack)
{
    return Manager()->SetServiceIPPort(nodeID, list1, list2, count, port, pack);
}

bool TANDREL_GetNodeCfgInfo(unsigned short itemID, CConfigPack& pack, unsigned int nodeID)
{
    return Manager()->GetNodeCfgInfo(itemID, pack, nodeID);
}

bool TANDREL_GetNodeInfo(CConfigPack& pack, unsigned int nodeID, CONFIGPACK_STRUCT::OPERATOR_TYPE op)
{
    return Manager()->GetNodeInfo(nodeID, &pack, op);
}

bool TANDREL_GetConfigPackByID(unsigned int* itemIDs, int count, CConfigPack& pack)
{
    return Manager()->GetConfigPackByID(itemIDs, count, pack);
}
