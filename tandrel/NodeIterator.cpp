#include "tandrel/NodeIterator.h"

#include <set>

#include "layer3_abstract/Singleton.h"
#include "tandrel/AutoLock.h"
#include "tandrel/DeviceManager.h"

namespace {

CDeviceManager* Manager()
{
    return CSingleton<CDeviceManager>::Instance();
}

// Walks one node of the area tree; the node carries one reference, which the snapshot takes
// over or which is released when the node is dropped. A node met again (relations that form a
// loop) is dropped, so the walk always ends. A device brings the channels that have no area row
// of their own: a row names the channel's own area, or none.
void WalkArea(CLocalNode* node, bool preOrder, bool alarmInputs, const std::set<unsigned int>& ownRows,
              std::set<const CLocalNode*>& seen, LocalNodeList& out)
{
    const bool kept = node->IsArea() || node->IsPU() || (alarmInputs ? node->IsAlarmIn() : node->IsChannel());
    if (!kept || !seen.insert(node).second) {
        node->Release();
        return;
    }
    if (preOrder)
        out.push_back(node);
    LocalNodeList children;
    node->GetAllChildNode(children);
    const bool device = node->IsPU();
    for (CLocalNode* child : children) {
        if (device && ownRows.count(child->GetNodeID()) != 0)
            child->Release();
        else
            WalkArea(child, preOrder, alarmInputs, ownRows, seen, out);
    }
    if (!preOrder)
        out.push_back(node);
}

void WalkArea(CLocalNode* node, bool preOrder, bool alarmInputs, LocalNodeList& out)
{
    std::set<unsigned int> ownRows;
    {
        CTandrelAutoLock guard(Manager()->ManagerLock());
        Manager()->AreaRowChildren(ownRows);
    }
    std::set<const CLocalNode*> seen(out.begin(), out.end());
    WalkArea(node, preOrder, alarmInputs, ownRows, seen, out);
}

// Fills a snapshot with the walk from a node or from every root area, under the manager lock.
template <class Iterator>
void FillAreaTree(Iterator& it, bool hasStart, unsigned int id, bool alarmInputs)
{
    CDeviceManager* manager = Manager();
    CTandrelAutoLock guard(manager->ManagerLock());
    LocalNodeList starts;
    manager->AreaTreeStarts(hasStart, id, alarmInputs, starts);
    for (CLocalNode* start : starts)
        it.EnumChileNode(start);
}

// The list of one node (looked up by ID, checked by the filter), copied with references.
template <class Filter, class Copy>
void FillFromNode(LocalNodeList& out, unsigned int id, Filter accept, Copy copy)
{
    // The whole snapshot under the manager lock: a pack being applied is seen whole or not at all.
    CTandrelAutoLock guard(Manager()->ManagerLock());
    CLocalNode* node = Manager()->GetNode(id);
    if (!node)
        return;
    if (accept(node))
        copy(node, out);
    node->Release();
}

} // namespace

// CIteratorBase

CIteratorBase::CIteratorBase()
{
    m_cursor = m_snapshot.end();
}

CIteratorBase::~CIteratorBase()
{
    for (CLocalNode* node : m_snapshot)
        node->Release();
}

CLocalNode* CIteratorBase::GetNext()
{
    if (m_cursor == m_snapshot.end())
        return nullptr;
    return *m_cursor++;
}

bool CIteratorBase::HasNext()
{
    return m_cursor != m_snapshot.end();
}

void CIteratorBase::Begin()
{
    m_cursor = m_snapshot.begin();
}

// The iterators

COneNodeIterator::COneNodeIterator(unsigned int nodeID)
{
    Manager()->SnapshotOne(nodeID, m_snapshot);
    Begin();
}

CLocalNode* COneNodeIterator::GetNode()
{
    return m_cursor == m_snapshot.end() ? nullptr : *m_cursor;
}

COneNodeIterator::operator CLocalNode*()
{
    return GetNode();
}

COneTypeIterator::COneTypeIterator(CTypeCheck::_ossic_node_type_def_ type)
{
    Manager()->SnapshotType(type, m_snapshot);
    Begin();
}

CPUIterator::CPUIterator() : COneTypeIterator(CTypeCheck::NODE_TYPE_PU_FIRST) {}
CMDUIterator::CMDUIterator() : COneTypeIterator(CTypeCheck::NODE_TYPE_MDU) {}
CMSUIterator::CMSUIterator() : COneTypeIterator(CTypeCheck::NODE_TYPE_MSU) {}

CDevCHIterator::CDevCHIterator(unsigned int deviceID)
{
    FillFromNode(
        m_snapshot, deviceID, [](CLocalNode* n) { return n->IsPU(); },
        [](CLocalNode* n, LocalNodeList& out) { static_cast<CDevNode*>(n)->GetAllChannelNode(out); });
    Begin();
}

CDevSensorIterator::CDevSensorIterator(unsigned int deviceID)
{
    FillFromNode(
        m_snapshot, deviceID, [](CLocalNode* n) { return n->IsPU(); },
        [](CLocalNode* n, LocalNodeList& out) { static_cast<CDevNode*>(n)->GetAllSensorNode(out); });
    Begin();
}

CMSUCHIterator::CMSUCHIterator(unsigned int storageID)
{
    FillFromNode(
        m_snapshot, storageID, [](CLocalNode* n) { return n->GetNodeType() == CTypeCheck::NODE_TYPE_MSU; },
        [](CLocalNode* n, LocalNodeList& out) { n->GetAllChannelForStorage(out); });
    Begin();
}

CMDUDevIterator::CMDUDevIterator(unsigned int transferID)
{
    FillFromNode(
        m_snapshot, transferID, [](CLocalNode* n) { return n->GetNodeType() == CTypeCheck::NODE_TYPE_MDU; },
        [](CLocalNode* n, LocalNodeList& out) { static_cast<CTransferServerNode*>(n)->GetAllDevNode(out); });
    Begin();
}

CMDUDevChIterator::CMDUDevChIterator(unsigned int nodeID)
{
    CTandrelAutoLock guard(Manager()->ManagerLock());
    CLocalNode* node = Manager()->GetNode(nodeID);
    if (node) {
        m_snapshot.push_back(node);
        CMDUDevIterator devices(nodeID);
        while (CLocalNode* device = devices.GetNext()) {
            device->Add();
            m_snapshot.push_back(device);
            CDevCHIterator channels(device->GetNodeID());
            while (CLocalNode* channel = channels.GetNext()) {
                channel->Add();
                m_snapshot.push_back(channel);
            }
        }
    }
    Begin();
}

CNoUsedCHIteratorList::CNoUsedCHIteratorList()
{
    Manager()->SnapshotUnusedChannels(m_snapshot);
    Begin();
}

CNoUsedSensorIteratorList::CNoUsedSensorIteratorList()
{
    Manager()->SnapshotUnusedSensors(m_snapshot);
    Begin();
}

CAllNodeIterator::CAllNodeIterator()
{
    Manager()->SnapshotAll(m_snapshot);
    Begin();
}

CAreaTreeNLRIterator::CAreaTreeNLRIterator(unsigned int nodeID)
{
    FillAreaTree(*this, true, nodeID, false);
    Begin();
}

CAreaTreeNLRIterator::CAreaTreeNLRIterator()
{
    FillAreaTree(*this, false, 0, false);
    Begin();
}

void CAreaTreeNLRIterator::EnumChileNode(CLocalNode* node)
{
    WalkArea(node, true, false, m_snapshot);
}

CAreaTreeLRNIterator::CAreaTreeLRNIterator(unsigned int nodeID)
{
    FillAreaTree(*this, true, nodeID, false);
    Begin();
}

CAreaTreeLRNIterator::CAreaTreeLRNIterator()
{
    FillAreaTree(*this, false, 0, false);
    Begin();
}

void CAreaTreeLRNIterator::EnumChileNode(CLocalNode* node)
{
    WalkArea(node, false, false, m_snapshot);
}

CSensorAreaTreeNLRIterator::CSensorAreaTreeNLRIterator(unsigned int nodeID)
{
    FillAreaTree(*this, true, nodeID, true);
    Begin();
}

CSensorAreaTreeNLRIterator::CSensorAreaTreeNLRIterator()
{
    FillAreaTree(*this, false, 0, true);
    Begin();
}

void CSensorAreaTreeNLRIterator::EnumChileNode(CLocalNode* node)
{
    WalkArea(node, true, true, m_snapshot);
}

CSensorAreaTreeLRNIterator::CSensorAreaTreeLRNIterator(unsigned int nodeID)
{
    FillAreaTree(*this, true, nodeID, true);
    Begin();
}

CSensorAreaTreeLRNIterator::CSensorAreaTreeLRNIterator()
{
    FillAreaTree(*this, false, 0, true);
    Begin();
}

void CSensorAreaTreeLRNIterator::EnumChileNode(CLocalNode* node)
{
    WalkArea(node, false, true, m_snapshot);
}

CMDUAreaTreeNLRIterator::CMDUAreaTreeNLRIterator(unsigned int) {}

bool CMDUAreaTreeNLRIterator::IsValid(CLocalNode*, unsigned int)
{
    return true;
}

CMDUAreaTreeLRNIterator::CMDUAreaTreeLRNIterator(unsigned int) {}
CMSUAreaTreeNLRIterator::CMSUAreaTreeNLRIterator(unsigned int) {}
CMSUAreaTreeLRNIterator::CMSUAreaTreeLRNIterator(unsigned int) {}
