#include "tandrel/CfgObervable.h"

CCfgObervable::CCfgObervable() {}

CCfgObervable::~CCfgObervable() {}

template <class Call>
void CCfgObervable::Notify(Call call)
{
    m_observers.ForEach(call);
}

void CCfgObervable::AddObserver(CUpdateOperator* observer)
{
    if (!observer)
        return;
    // Added again: it moves to the end.
    m_observers.Remove(observer);
    m_observers.Add(observer);
    observer->OnAddObserver();
}

void CCfgObervable::DeleteObserver(CUpdateOperator* observer)
{
    m_observers.Remove(observer);
}

void CCfgObervable::ClearAllOberver()
{
    m_observers.Clear();
}

void CCfgObervable::UpdateCompleted()
{
    Notify([](CUpdateOperator* o) { o->UpdateCompleted(); });
}

void CCfgObervable::AddItem(const CLocalNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->AddItem(node, pack); });
}

void CCfgObervable::ModifyItem(const CLocalNode* old, const CLocalNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->ModifyItem(old, node, pack); });
}

void CCfgObervable::DeleteItem(const CLocalNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->DeleteItem(node, pack); });
}

void CCfgObervable::AddItem(const CEMapNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->AddItem(node, pack); });
}

void CCfgObervable::ModifyItem(const CEMapNode* old, const CEMapNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->ModifyItem(old, node, pack); });
}

void CCfgObervable::DeleteItem(const CEMapNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->DeleteItem(node, pack); });
}

void CCfgObervable::AddStreamInfoItem(const CLocalNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->AddStreamInfoItem(node, pack); });
}

void CCfgObervable::ModifyStreamInfoItem(const CLocalNode* old, const CLocalNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->ModifyStreamInfoItem(old, node, pack); });
}

void CCfgObervable::DeleteStreamInfoItem(const CLocalNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->DeleteStreamInfoItem(node, pack); });
}

void CCfgObervable::AddTransferTree(const CLocalNode* server, const CLocalNode* device, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->AddTransferTree(server, device, pack); });
}

void CCfgObervable::DeleteTransferTree(const CLocalNode* server, const CLocalNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->DeleteTransferTree(server, node, pack); });
}

void CCfgObervable::AddAreaTree(const CLocalNode* area, const CLocalNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->AddAreaTree(area, node, pack); });
}

void CCfgObervable::ModifyAreaTree(const CLocalNode* oldArea, const CLocalNode* newArea, const CLocalNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->ModifyAreaTree(oldArea, newArea, node, pack); });
}

void CCfgObervable::DeleteAreaTree(const CLocalNode* area, const CLocalNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->DeleteAreaTree(area, node, pack); });
}

void CCfgObervable::StorageAddChannel(const CLocalNode* storage, const CLocalNode* channel, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->StorageAddChannel(storage, channel, pack); });
}

void CCfgObervable::StorageRemoveChannel(const CLocalNode* storage, const CLocalNode* channel, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->StorageRemoveChannel(storage, channel, pack); });
}

void CCfgObervable::AddChannelRecordSchedule(const CLocalNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->AddChannelRecordSchedule(node, pack); });
}

void CCfgObervable::ChangeChannelRecordSchedule(const CLocalNode* old, const CLocalNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->ChangeChannelRecordSchedule(old, node, pack); });
}

void CCfgObervable::DeleteChannelRecordSchedule(const CLocalNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->DeleteChannelRecordSchedule(node, pack); });
}

void CCfgObervable::AddChannelMotionSchedule(const CLocalNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->AddChannelMotionSchedule(node, pack); });
}

void CCfgObervable::ChangeChannelMotionSchedule(const CLocalNode* old, const CLocalNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->ChangeChannelMotionSchedule(old, node, pack); });
}

void CCfgObervable::DeleteChannelMotionSchedule(const CLocalNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->DeleteChannelMotionSchedule(node, pack); });
}

void CCfgObervable::AddSensorSchedule(const CLocalNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->AddSensorSchedule(node, pack); });
}

void CCfgObervable::ChangeSensorSchedule(const CLocalNode* old, const CLocalNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->ChangeSensorSchedule(old, node, pack); });
}

void CCfgObervable::DeleteSensorSchedule(const CLocalNode* node, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->DeleteSensorSchedule(node, pack); });
}

void CCfgObervable::StorageAddPartitionGroup(const CLocalNode* storage, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->StorageAddPartitionGroup(storage, pack); });
}

void CCfgObervable::StorageDeletePartitionGroup(const CLocalNode* storage, CConfigPack& pack)
{
    Notify([&](CUpdateOperator* o) { o->StorageDeletePartitionGroup(storage, pack); });
}

void CCfgObervable::ItemNotity(CConfigPack& pack, unsigned int itemID)
{
    Notify([&](CUpdateOperator* o) { o->ItemNotity(pack, itemID); });
}
