// The node manager: the node tree, kept in step with the configuration packs it is given.
#pragma once

#include <list>
#include <map>
#include <set>

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"
#include "layer3_abstract/TypeCheck.h"
#include "tandrel/CfgObervable.h"
#include "tandrel/LocalNode.h"
#include "tandrel/ServerNode.h"

// Cursor over the records of one block.
class CExplainBlock
{
public:
    CExplainBlock(const char* block, const CONFIGPACK_STRUCT::_ncfg_item_head& head);
    const CONFIGPACK_STRUCT::_ncfg_item_head& Head() const { return m_head; }
    unsigned short Operator() const { return m_head.operatorType; }
    unsigned int Count() const { return m_head.recordCount; }
    // Record i, at 36 + i x record size.
    const char* Record(unsigned int i) const;
    // The next record, or null after the last.
    const char* Next();

private:
    unsigned short m_index;
    const char* m_block;
    CONFIGPACK_STRUCT::_ncfg_item_head m_head;
};

class CDeviceManager : public CSyncObserver<CConfigPack*>, public CCfgObervable
{
public:
    typedef std::map<unsigned int, CLocalNode*> NodeMap;
    typedef std::list<CONFIGPACK_STRUCT::_ncfg_disptch_device_info> RelationList;
    typedef std::list<CONFIGPACK_STRUCT::_ncfg_channel_storage_info> StorageRelationList;

    // Addresses of every live node, and their lock.
    static std::set<const CLocalNode*> m_LocalNodeResource;
    static CLock m_LocalNodeRecLock;

    CDeviceManager();
    ~CDeviceManager() override;

    bool Initial(CTypeCheck::_ossic_node_type_def_ type);
    void Quit();
    void ClearNodeInfo();

    void Update(CConfigPack* pack, CSyncObservable<CConfigPack*>* observable) override;
    void AddObserver(CUpdateOperator* observer) override;

    static unsigned int NodeTypeToItemID(unsigned int type);
    static bool IsNodeCfgID(unsigned int itemID);
    // Any-kind lookup without a reference; the caller holds the manager lock.
    CLocalNode* FindNodeInMap(unsigned int id) const;

    // Queries.
    CLocalNode* GetNode(unsigned int id) const;
    unsigned int GetChannelID(unsigned int deviceID, unsigned char number);
    bool GetChannelStorageInfo(const unsigned int& channelID, StorageRelationList& out);
    unsigned int GetEMapID();
    unsigned int GetADUID();
    unsigned int GetRootNodeID();
    unsigned int GetTolvaneNodeID();
    bool GetNodeInfo(unsigned int id, CConfigPack* pack, CONFIGPACK_STRUCT::OPERATOR_TYPE op) const;
    static void AddNodeToPack(const CLocalNode* node, CConfigPack* pack, unsigned short op);
    bool GetNodeCfgInfo(unsigned short itemID, CConfigPack& pack, unsigned int id);
    bool GetChannelStorageInfoForOneStorageID(unsigned short itemID, CConfigPack& pack, unsigned int storageID);
    bool SetServiceIPPort(unsigned int id, const char** list1, const char** list2, int count, unsigned short port,
                          CConfigPack* pack);
    bool SetPartitionState(unsigned int id, PartitionInfoList& states);

    // Pack builders: each returns the number of records added.
    unsigned int GetAllDeviceInfo(CConfigPack& pack);
    unsigned int GetAllChannelInfo(CConfigPack& pack);
    unsigned int GetAllSensorInfo(CConfigPack& pack);
    unsigned int GetAllStorageInfo(CConfigPack& pack);
    unsigned int GetAllTransferInfo(CConfigPack& pack);
    unsigned int GetAllOtherServerInfo(CConfigPack& pack);
    unsigned int GetAllAreaInfo(CConfigPack& pack);
    unsigned int GetAllIDMapInfo(CConfigPack& pack);
    unsigned int GetAllTransferTreeInfo(CConfigPack& pack);
    unsigned int GetAllAreaTreeInfo(CConfigPack& pack);
    unsigned int GetAllChannelStorageInfo(CConfigPack& pack);
    unsigned int GetAllChannelStreamInfo(CConfigPack& pack);
    unsigned int GetAllPartitionInfo(CConfigPack& pack);
    unsigned int GetAllPartitionGroupInfo(CConfigPack& pack);
    unsigned int GetAllRecScheduleInfo(CConfigPack& pack);
    unsigned int GetAllMotionScheduleInfo(CConfigPack& pack);
    unsigned int GetAllSensorScheduleInfo(CConfigPack& pack);
    bool GetConfigPackByID(unsigned int* itemIDs, int count, CConfigPack& pack);

    // Snapshots for the iterators; each node appended carries one reference for the caller.
    void SnapshotOne(unsigned int id, LocalNodeList& out);
    void SnapshotType(unsigned int type, LocalNodeList& out);
    void SnapshotAll(LocalNodeList& out);
    void SnapshotUnusedChannels(LocalNodeList& out);
    void SnapshotUnusedSensors(LocalNodeList& out);
    // The child of every area-tree row; the caller holds the manager lock.
    void AreaRowChildren(std::set<unsigned int>& out);
    // Start nodes of an area-tree walk: the node with that ID, or every root area. The caller
    // holds the manager lock.
    void AreaTreeStarts(bool hasStart, unsigned int id, bool alarmInputs, LocalNodeList& out);

    CLock& ManagerLock() { return m_managerLock; }

private:
    template <class Record>
    unsigned int GetAllNodeMapItem(const NodeMap& map, unsigned int itemID, CConfigPack& pack);
    template <class Schedule>
    unsigned int ScheduleBlocks(const NodeMap& map, unsigned int itemID, Schedule get, CConfigPack& pack);
    bool RunBuilder(unsigned int itemID, CConfigPack& pack);

    void NotifyNodeObserver(CONFIGPACK_STRUCT::OPERATOR_TYPE op, const CLocalNode* old, const CLocalNode* node);
    bool CheckBlock(const char* block, int length, CONFIGPACK_STRUCT::_ncfg_item_head& head);
    void RunHandler(unsigned int itemID, CExplainBlock& block);

    void UpdateNodeItem(unsigned int itemID, CExplainBlock& block);
    void AddNode(unsigned int itemID, NodeMap& map, CLocalNode* node, const char* record);
    void DeleteNode(unsigned int itemID, NodeMap& map, unsigned int key);
    void ModifyNode(NodeMap& map, unsigned int key, const char* record);
    void UpdateStorage(CExplainBlock& block);
    void UpdateIDMap(CExplainBlock& block);
    void UpdateTransferTree(CExplainBlock& block);
    void UpdateChannelStorageInfo(CExplainBlock& block);
    void UpdateAreaTree(CExplainBlock& block);
    void UpdateChannelStream(CExplainBlock& block);
    void UpdateMSUPartitionGroup(CExplainBlock& block);
    void UpdateSchedule(unsigned int itemID, CExplainBlock& block);

    NodeMap* MapOfItem(unsigned int itemID);
    static CLocalNode* Find(const NodeMap& map, unsigned int id);
    void ReleaseMap(NodeMap& map);

    RelationList m_transferTree;
    RelationList m_areaTree;
    StorageRelationList m_channelStorage;
    NodeMap m_devices;
    NodeMap m_channels;
    NodeMap m_sensors;
    NodeMap m_storages;
    NodeMap m_transfers;
    NodeMap m_otherServers;
    NodeMap m_areas;
    std::map<unsigned int, CONFIGPACK_STRUCT::_ncfg_id_map_info> m_idMap;
    mutable CLock m_managerLock;
    unsigned int m_appNodeType;
};

// Writes the whole node model into a pack (configuration export); has no state.
class CSaveDeviceManager
{
public:
    CSaveDeviceManager() {}
    ~CSaveDeviceManager() {}
    static bool GetAllDeviceInfo(CConfigPack& pack);
};
