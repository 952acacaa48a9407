// Node-update observer: what libtandrel tells about the changes a pack made to the node tree.
// Every handler is called on the thread that applies the pack, with the node manager's lock and
// the observer-list lock held; nodes and packs are valid during the call only.
#pragma once

#include "layer3_abstract/ConfigPack.h"

class CLocalNode;
class CEMapNode; // declared only; nothing creates one

class CUpdateOperator
{
public:
    virtual ~CUpdateOperator() {}
    virtual void AddItem(const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void AddItem(const CEMapNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void ModifyItem(const CLocalNode* /*old*/, const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void ModifyItem(const CEMapNode* /*old*/, const CEMapNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void DeleteItem(const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void DeleteItem(const CEMapNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void AddStreamInfoItem(const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void ModifyStreamInfoItem(const CLocalNode* /*old*/, const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void DeleteStreamInfoItem(const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void AddTransferTree(const CLocalNode* /*server*/, const CLocalNode* /*device*/, CConfigPack& /*pack*/) {}
    virtual void DeleteTransferTree(const CLocalNode* /*server*/, const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void AddAreaTree(const CLocalNode* /*area*/, const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void ModifyAreaTree(const CLocalNode* /*oldArea*/, const CLocalNode* /*newArea*/, const CLocalNode* /*node*/,
                                CConfigPack& /*pack*/)
    {
    }
    virtual void DeleteAreaTree(const CLocalNode* /*area*/, const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void StorageAddChannel(const CLocalNode* /*storage*/, const CLocalNode* /*channel*/, CConfigPack& /*pack*/) {}
    virtual void StorageRemoveChannel(const CLocalNode* /*storage*/, const CLocalNode* /*channel*/, CConfigPack& /*pack*/)
    {
    }
    virtual void AddChannelRecordSchedule(const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void ChangeChannelRecordSchedule(const CLocalNode* /*old*/, const CLocalNode* /*node*/, CConfigPack& /*pack*/)
    {
    }
    virtual void DeleteChannelRecordSchedule(const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void AddChannelMotionSchedule(const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void ChangeChannelMotionSchedule(const CLocalNode* /*old*/, const CLocalNode* /*node*/, CConfigPack& /*pack*/)
    {
    }
    virtual void DeleteChannelMotionSchedule(const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void AddSensorSchedule(const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void ChangeSensorSchedule(const CLocalNode* /*old*/, const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void DeleteSensorSchedule(const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void StorageAddPartitionGroup(const CLocalNode* /*storage*/, CConfigPack& /*pack*/) {}
    virtual void StorageDeletePartitionGroup(const CLocalNode* /*storage*/, CConfigPack& /*pack*/) {}
    virtual void ItemNotity(CConfigPack& /*pack*/, unsigned int /*itemID*/) {}
    virtual void UpdateCompleted() {}
    virtual void OnAddObserver() {}
};
