// The node-update observers of the node manager, and the observable of other configuration.
#pragma once

#include <list>

#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"
#include "layer3_abstract/ObserverList.h"
#include "tandrel/UpdateOperator.h"

// Registered CUpdateOperators in registration order. Every notice walks the list under the
// observer-list lock, taking the next entry before each call, so an observer may remove itself.
class CCfgObervable
{
public:
    CCfgObervable();
    virtual ~CCfgObervable();
    CCfgObervable(const CCfgObervable&) = delete;
    CCfgObervable& operator=(const CCfgObervable&) = delete;

    virtual void AddObserver(CUpdateOperator* observer);
    virtual void AddItem(const CLocalNode* node, CConfigPack& pack);
    virtual void ModifyItem(const CLocalNode* old, const CLocalNode* node, CConfigPack& pack);
    virtual void DeleteItem(const CLocalNode* node, CConfigPack& pack);
    virtual void AddItem(const CEMapNode* node, CConfigPack& pack);
    virtual void ModifyItem(const CEMapNode* old, const CEMapNode* node, CConfigPack& pack);
    virtual void DeleteItem(const CEMapNode* node, CConfigPack& pack);
    virtual void AddStreamInfoItem(const CLocalNode* node, CConfigPack& pack);
    virtual void ModifyStreamInfoItem(const CLocalNode* old, const CLocalNode* node, CConfigPack& pack);
    virtual void DeleteStreamInfoItem(const CLocalNode* node, CConfigPack& pack);
    virtual void AddTransferTree(const CLocalNode* server, const CLocalNode* device, CConfigPack& pack);
    virtual void DeleteTransferTree(const CLocalNode* server, const CLocalNode* node, CConfigPack& pack);
    virtual void AddAreaTree(const CLocalNode* area, const CLocalNode* node, CConfigPack& pack);
    virtual void ModifyAreaTree(const CLocalNode* oldArea, const CLocalNode* newArea, const CLocalNode* node,
                                CConfigPack& pack);
    virtual void DeleteAreaTree(const CLocalNode* area, const CLocalNode* node, CConfigPack& pack);
    virtual void StorageAddChannel(const CLocalNode* storage, const CLocalNode* channel, CConfigPack& pack);
    virtual void StorageRemoveChannel(const CLocalNode* storage, const CLocalNode* channel, CConfigPack& pack);
    virtual void AddChannelRecordSchedule(const CLocalNode* node, CConfigPack& pack);
    virtual void ChangeChannelRecordSchedule(const CLocalNode* old, const CLocalNode* node, CConfigPack& pack);
    virtual void DeleteChannelRecordSchedule(const CLocalNode* node, CConfigPack& pack);
    virtual void AddChannelMotionSchedule(const CLocalNode* node, CConfigPack& pack);
    virtual void ChangeChannelMotionSchedule(const CLocalNode* old, const CLocalNode* node, CConfigPack& pack);
    virtual void DeleteChannelMotionSchedule(const CLocalNode* node, CConfigPack& pack);
    virtual void AddSensorSchedule(const CLocalNode* node, CConfigPack& pack);
    virtual void ChangeSensorSchedule(const CLocalNode* old, const CLocalNode* node, CConfigPack& pack);
    virtual void DeleteSensorSchedule(const CLocalNode* node, CConfigPack& pack);
    virtual void StorageAddPartitionGroup(const CLocalNode* storage, CConfigPack& pack);
    virtual void StorageDeletePartitionGroup(const CLocalNode* storage, CConfigPack& pack);
    virtual void ItemNotity(CConfigPack& pack, unsigned int itemID);

    void DeleteObserver(CUpdateOperator* observer);
    void ClearAllOberver();
    void UpdateCompleted();

private:
    template <class Call>
    void Notify(Call call);

    // Called on the thread that applies a pack, with no lock of the list held.
    CObserverList<CUpdateOperator> m_observers;
};

// Passes every pack given to TANDREL_UpdateOtherInfo to its observers; not locked.
class COtherConfigManager : public CObservable<CConfigPack*>
{
};
