// Nodes of the tree: reference-counted, each keeping its configuration record whole.
#pragma once

#include <list>
#include <map>

#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/Interlocked.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/TypeCheck.h"
#include "tandrel/TandrelExport.h"

class CLocalNode;
typedef std::list<CLocalNode*> LocalNodeList;
typedef std::list<CONFIGPACK_STRUCT::_partition_group> PartitionGroupList;
typedef std::list<_net_partition_info> PartitionInfoList;

// Base of every node. A new node counts one reference, owned by its creator; the last Release
// destroys it. Containers hold one reference per entry, back pointers hold none.
class TANDREL_API CLocalNode : public CTypeCheck
{
public:
    CLocalNode(unsigned int nodeID, unsigned int nodeType);
    CLocalNode(const CLocalNode&) = delete;
    CLocalNode& operator=(const CLocalNode&) = delete;

    virtual ~CLocalNode();
    virtual bool InsertChannelForStorage(CLocalNode* channel, unsigned int group);
    virtual bool DeleteChannelForStorage(CLocalNode* channel, unsigned int group);
    virtual unsigned int GetAllChannelForStorage(LocalNodeList& channels);
    virtual bool InsertStorageForChannel(unsigned int storage, unsigned int group);
    virtual bool DeleteStorageForChannel(unsigned int storage);
    virtual void GetAllStorageForChannel(std::map<unsigned int, unsigned int>& storages);
    virtual bool ModifyNode(const char* record) = 0;
    virtual bool SetServerIPPort(const char** list1, const char** list2, int count, unsigned short port);
    virtual bool SetNodePassword(const char* password);
    virtual bool SetNodeName(const char* name);
    virtual bool SetNodeUserName(const char* userName);
    virtual CLocalNode* CreateSameNode() const = 0;
    virtual bool SetPartitionGroup(PartitionGroupList& groups);
    virtual bool SetRecordSchedule(unsigned int scheduleID);
    virtual bool DelRecordSchedule();
    virtual bool SetMotionSchedule(unsigned int scheduleID);
    virtual bool DelMotionSchedule();
    virtual bool SetSensorSchedule(unsigned int scheduleID);
    virtual bool DelSensorSchedule();
    virtual unsigned int GetAllChildNode(LocalNodeList& children);
    virtual const char* GetNodeInfo() const = 0;
    virtual unsigned int GetNodeInfoLen() const = 0;
    virtual bool GetConnectIP(char* address1, int size1, char* address2, int size2) const;
    virtual bool GetPort(unsigned short& port) const;
    virtual bool GetUserName(char* buffer, int size) const;
    virtual bool GetNodeName(char* buffer, int size) const;
    virtual bool GetNodeFullName(char* buffer, int size) const;
    virtual bool GetPassword(char* buffer, int size) const;
    virtual unsigned int GetAreaParentNodeID() const;
    virtual unsigned int GetMDUID() const;
    virtual unsigned int GetChannelNum() const;
    virtual unsigned int GetPartitionGroupID(unsigned int channel) const;
    virtual bool GetPartitionGroup(PartitionGroupList& groups);
    virtual bool GetPartitionInfo(PartitionInfoList& states);
    virtual bool GetRecordSchedule(unsigned int& scheduleID);
    virtual bool GetMotionSchedule(unsigned int& scheduleID);
    virtual bool GetSensorSchedule(unsigned int& scheduleID);
    virtual unsigned int GetSensorInNum();
    virtual unsigned int GetAlarmOutNum();
    virtual unsigned int GetDefaultPartitionGroupID();
    virtual unsigned char GetRecordStream() const;
    virtual bool SetPartitionState(const PartitionInfoList& states);
    virtual unsigned int GetChStreamCount();
    virtual bool GetStreamResolution(int index, int& width, int& height);
    virtual bool GetChStreamInfo(int index, char* text, unsigned long size) const;
    virtual const char* GetChStreamInfo() const;
    virtual unsigned int GetDevID() const;

    int Add() const;
    int Release() const;
    bool InsertAreaChildNode(CLocalNode* child);
    bool DeleteAreaChildNode(CLocalNode* child);
    bool InsertAreaParentNode(CLocalNode* parent);
    bool DeleteAreaParentNode(CLocalNode* parent);
    unsigned int GetNodeID() const;
    unsigned int GetNodeType() const;

private:
    const unsigned int m_nodeID;
    CLocalNode* m_areaParent;
    mutable CLock m_nodeLock;
    LocalNodeList m_areaChildren;
    mutable Interlocked m_refCount;
};

class TANDREL_API CDevNode : public CLocalNode
{
public:
    explicit CDevNode(const CONFIGPACK_STRUCT::_ncfg_device_info& record);
    ~CDevNode() override;
    CDevNode& operator=(const CDevNode* other);

    bool ModifyNode(const char* record) override;
    bool SetNodePassword(const char* password) override;
    bool SetNodeName(const char* name) override;
    bool SetNodeUserName(const char* userName) override;
    CLocalNode* CreateSameNode() const override;
    unsigned int GetAllChildNode(LocalNodeList& children) override;
    const char* GetNodeInfo() const override;
    unsigned int GetNodeInfoLen() const override;
    bool GetConnectIP(char* address1, int size1, char* address2, int size2) const override;
    bool GetPort(unsigned short& port) const override;
    bool GetUserName(char* buffer, int size) const override;
    bool GetNodeName(char* buffer, int size) const override;
    bool GetPassword(char* buffer, int size) const override;
    unsigned int GetMDUID() const override;
    unsigned int GetChannelNum() const override;
    unsigned int GetSensorInNum() override;
    unsigned int GetAlarmOutNum() override;
    const char* GetChStreamInfo() const override;
    using CLocalNode::GetChStreamInfo;

    bool InsertMDUNode(CLocalNode* server);
    bool RemoveMDUNode(CLocalNode* server = nullptr);
    bool AddChannelNode(CLocalNode* channel);
    bool AddSensorNode(CLocalNode* sensor);
    bool DelChannelNode(CLocalNode* channel);
    bool DelSensorNode(CLocalNode* sensor);
    unsigned int GetAllChannelNode(LocalNodeList& channels);
    unsigned int GetAllSensorNode(LocalNodeList& sensors);
    void SetChStreamInfo(const char* text);

private:
    CONFIGPACK_STRUCT::_ncfg_device_info m_record;
    mutable CLock m_streamLock;
    mutable CLock m_channelLock;
    LocalNodeList m_channels;
    mutable CLock m_sensorLock;
    LocalNodeList m_sensors;
    char m_streamInfo[256];
    mutable CLock m_mduLock; // guards m_mdu
    CLocalNode* m_mdu;
};

class TANDREL_API CChannelNode : public CLocalNode
{
public:
    explicit CChannelNode(const CONFIGPACK_STRUCT::_ncfg_device_ch_info& record);
    ~CChannelNode() override;
    CChannelNode& operator=(const CChannelNode& other);

    bool InsertStorageForChannel(unsigned int storage, unsigned int group) override;
    bool DeleteStorageForChannel(unsigned int storage) override;
    void GetAllStorageForChannel(std::map<unsigned int, unsigned int>& storages) override;
    bool ModifyNode(const char* record) override;
    CLocalNode* CreateSameNode() const override;
    bool SetRecordSchedule(unsigned int scheduleID) override;
    bool DelRecordSchedule() override;
    bool SetMotionSchedule(unsigned int scheduleID) override;
    bool DelMotionSchedule() override;
    const char* GetNodeInfo() const override;
    unsigned int GetNodeInfoLen() const override;
    bool GetConnectIP(char* address1, int size1, char* address2, int size2) const override;
    bool GetPort(unsigned short& port) const override;
    bool GetUserName(char* buffer, int size) const override;
    bool GetNodeName(char* buffer, int size) const override;
    bool GetNodeFullName(char* buffer, int size) const override;
    bool GetPassword(char* buffer, int size) const override;
    unsigned int GetAreaParentNodeID() const override;
    unsigned int GetMDUID() const override;
    unsigned int GetChannelNum() const override;
    bool GetRecordSchedule(unsigned int& scheduleID) override;
    bool GetMotionSchedule(unsigned int& scheduleID) override;
    unsigned char GetRecordStream() const override;
    unsigned int GetChStreamCount() override;
    bool GetStreamResolution(int index, int& width, int& height) override;
    bool GetChStreamInfo(int index, char* text, unsigned long size) const override;
    const char* GetChStreamInfo() const override;
    unsigned int GetDevID() const override;

    bool InsertDevNode(CDevNode* device);
    bool RemoveDevNode(CDevNode* device = nullptr);
    void SetChStreamInfo(const char* text);

private:
    mutable CLock m_channelLock;
    CDevNode* m_device;
    CONFIGPACK_STRUCT::_ncfg_device_ch_info m_record;
    std::map<unsigned int, unsigned int> m_storages;
    unsigned int m_recordSchedule;
    unsigned int m_motionSchedule;
    char m_streamInfo[256];
};

class TANDREL_API CSensorNode : public CLocalNode
{
public:
    explicit CSensorNode(const CONFIGPACK_STRUCT::_ncfg_device_sensor_info& record);
    ~CSensorNode() override;
    CSensorNode& operator=(const CSensorNode& other);

    bool ModifyNode(const char* record) override;
    CLocalNode* CreateSameNode() const override;
    bool SetSensorSchedule(unsigned int scheduleID) override;
    bool DelSensorSchedule() override;
    const char* GetNodeInfo() const override;
    unsigned int GetNodeInfoLen() const override;
    bool GetConnectIP(char* address1, int size1, char* address2, int size2) const override;
    bool GetPort(unsigned short& port) const override;
    bool GetUserName(char* buffer, int size) const override;
    bool GetNodeName(char* buffer, int size) const override;
    bool GetNodeFullName(char* buffer, int size) const override;
    bool GetPassword(char* buffer, int size) const override;
    unsigned int GetAreaParentNodeID() const override;
    unsigned int GetMDUID() const override;
    bool GetSensorSchedule(unsigned int& scheduleID) override;
    unsigned int GetSensorInNum() override;
    unsigned int GetDevID() const override;

    bool InsertDevNode(CDevNode* device);
    bool RemoveDevNode(CDevNode* device = nullptr);

private:
    mutable CLock m_sensorLock;
    CDevNode* m_device;
    CONFIGPACK_STRUCT::_ncfg_device_sensor_info m_record;
    unsigned int m_sensorSchedule;
};

class TANDREL_API CAreaNode : public CLocalNode
{
public:
    explicit CAreaNode(const CONFIGPACK_STRUCT::_ncfg_area_info& record);
    CAreaNode& operator=(const CAreaNode& other);

    bool ModifyNode(const char* record) override;
    CLocalNode* CreateSameNode() const override;
    const char* GetNodeInfo() const override;
    unsigned int GetNodeInfoLen() const override;
    bool GetNodeName(char* buffer, int size) const override;
    bool GetNodeFullName(char* buffer, int size) const override;

private:
    CONFIGPACK_STRUCT::_ncfg_area_info m_record;
};

// Copies a NUL-terminated text into a buffer of size bytes, cut to fit; false for a null or
// empty buffer.
bool TandrelCopyText(char* buffer, int size, const char* text, int fieldWidth);
// Copies a text into a fixed field, cut to width - 1 bytes and zero-padded.
void TandrelSetField(char* field, int width, const char* text);
