// Server nodes (other, transfer and storage servers) and the partition-group list.
#pragma once

#include <map>
#include <set>

#include "layer3_abstract/Guid.h"
#include "tandrel/LocalNode.h"

class TANDREL_API COtherServerNode : public CLocalNode
{
public:
    explicit COtherServerNode(const CONFIGPACK_STRUCT::_ncfg_other_server_info& record);
    COtherServerNode& operator=(const COtherServerNode& other);

    bool ModifyNode(const char* record) override;
    bool SetServerIPPort(const char** list1, const char** list2, int count, unsigned short port) override;
    bool SetNodePassword(const char* password) override;
    bool SetNodeName(const char* name) override;
    CLocalNode* CreateSameNode() const override;
    const char* GetNodeInfo() const override;
    unsigned int GetNodeInfoLen() const override;
    bool GetConnectIP(char* address1, int size1, char* address2, int size2) const override;
    bool GetPort(unsigned short& port) const override;
    bool GetNodeName(char* buffer, int size) const override;
    bool GetPassword(char* buffer, int size) const override;

private:
    CONFIGPACK_STRUCT::_ncfg_other_server_info m_record;
};

class TANDREL_API CTransferServerNode : public CLocalNode
{
public:
    explicit CTransferServerNode(const CONFIGPACK_STRUCT::_ncfg_transfer_info& record);
    ~CTransferServerNode() override;
    CTransferServerNode& operator=(const CTransferServerNode& other);

    bool ModifyNode(const char* record) override;
    bool SetServerIPPort(const char** list1, const char** list2, int count, unsigned short port) override;
    bool SetNodePassword(const char* password) override;
    bool SetNodeName(const char* name) override;
    bool SetNodeUserName(const char* userName) override;
    CLocalNode* CreateSameNode() const override;
    const char* GetNodeInfo() const override;
    unsigned int GetNodeInfoLen() const override;
    bool GetConnectIP(char* address1, int size1, char* address2, int size2) const override;
    bool GetPort(unsigned short& port) const override;
    bool GetUserName(char* buffer, int size) const override;
    bool GetNodeName(char* buffer, int size) const override;
    bool GetPassword(char* buffer, int size) const override;

    bool AddDevNode(CLocalNode* device);
    bool DelDevNode(CLocalNode* device);
    unsigned int GetAllDevNode(LocalNodeList& devices);

private:
    CONFIGPACK_STRUCT::_ncfg_transfer_info m_record;
    mutable CLock m_devLock;
    LocalNodeList m_devices;
};

class TANDREL_API CStorageServerNode : public CLocalNode
{
public:
    explicit CStorageServerNode(const CONFIGPACK_STRUCT::_ncfg_storage_info& record);
    CStorageServerNode& operator=(const CStorageServerNode& other);

    bool InsertChannelForStorage(CLocalNode* channel, unsigned int group) override;
    bool DeleteChannelForStorage(CLocalNode* channel, unsigned int group) override;
    unsigned int GetAllChannelForStorage(LocalNodeList& channels) override;
    bool ModifyNode(const char* record) override;
    bool SetServerIPPort(const char** list1, const char** list2, int count, unsigned short port) override;
    bool SetNodePassword(const char* password) override;
    bool SetNodeName(const char* name) override;
    CLocalNode* CreateSameNode() const override;
    bool SetPartitionGroup(PartitionGroupList& groups) override;
    const char* GetNodeInfo() const override;
    unsigned int GetNodeInfoLen() const override;
    bool GetConnectIP(char* address1, int size1, char* address2, int size2) const override;
    bool GetPort(unsigned short& port) const override;
    bool GetNodeName(char* buffer, int size) const override;
    bool GetPassword(char* buffer, int size) const override;
    unsigned int GetPartitionGroupID(unsigned int channel) const override;
    bool GetPartitionGroup(PartitionGroupList& groups) override;
    bool GetPartitionInfo(PartitionInfoList& states) override;
    unsigned int GetDefaultPartitionGroupID() override;
    bool SetPartitionState(const PartitionInfoList& states) override;

    // Drops every entry of the channel from the channel list and map (the channel leaves the
    // tree); true when one was there.
    bool ForgetChannel(const CLocalNode* channel);
    // Empties the channel list and map.
    void ClearChannels();

private:
    CONFIGPACK_STRUCT::_ncfg_storage_info m_record;
    mutable CLock m_groupLock;
    PartitionGroupList m_groups;
    mutable CLock m_stateLock;
    PartitionInfoList m_states;
    mutable CLock m_chMapLock;
    std::map<unsigned int, unsigned int> m_channelMap;
    mutable CLock m_chListLock;
    LocalNodeList m_channels; // no references
};

// A list of partition-group records and questions about it; not locked.
class CPartitionGroupInfo
{
public:
    explicit CPartitionGroupInfo(const PartitionGroupList& groups);

    unsigned int GetStorageSvrList(std::set<unsigned int>& servers) const;
    unsigned int GetStoragePartGroupList(unsigned int server, std::set<unsigned int>& groups) const;
    unsigned int GetStoragePartGroupList(unsigned int server, std::map<unsigned int, unsigned int>& kinds) const;
    unsigned int GetPartitionGroupList(unsigned int server, PartitionGroupList& out) const;
    unsigned int GetPartitionGroupList(unsigned int server, unsigned int group, PartitionGroupList& out) const;
    unsigned int GetPartitionList(unsigned int server, std::list<GUID>& out) const;
    unsigned int GetPartitionList(unsigned int server, unsigned int group, std::list<GUID>& out) const;
    unsigned int GetMaxPartitionGroupID(unsigned int server) const;
    CONFIGPACK_STRUCT::_partition_group GetPartitionGroupInfo(unsigned int server, unsigned int group) const;
    unsigned int Modify(const PartitionGroupList& changes);
    bool IsBufferGroup(unsigned int server, unsigned int group) const;
    bool IsDefaultGroup(unsigned int server, unsigned int group) const;

private:
    PartitionGroupList m_groups;
};
