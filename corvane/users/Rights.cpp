/*
 * Keeps an account's rights in a map that callers edit in memory and then write out as config pack
 * blocks. Queries take two paths: the effective ones pass the map to OSPRY_GetNodeRight, while
 * GetNodeDirectRight looks in the map alone. Edits touch only this map and reach a pack when
 * RightMakePack runs.
 */
#include "corvane/users/Rights.h"

#include <cstring>

#include "layer3_abstract/ConfigPack.h"
#include "platform/ospry/Ospry.h"

CRights::CRights(CUserNode* user)
{
    if (user)
        m_rights = user->GetNodeRightMap();
}

CRights::CRights(unsigned int const& nodeID, unsigned long long const& mask)
{
    m_rights[nodeID] = mask;
}

void CRights::SetNodeRight(unsigned int nodeID, unsigned long long const& mask)
{
    m_rights[nodeID] = mask;
}

void CRights::RemoveNodeRight(unsigned int nodeID)
{
    m_rights.erase(nodeID);
}

void CRights::RemoveAll()
{
    m_rights.clear();
}

bool CRights::GetNodeRight(unsigned int const& nodeID, unsigned long long& mask) const
{
    return OSPRY_GetNodeRight(m_rights, nodeID, mask);
}

bool CRights::GetNodeDirectRight(unsigned int nodeID, unsigned long long& mask) const
{
    auto it = m_rights.find(nodeID);
    if (it == m_rights.end())
        return false;
    mask = it->second;
    return true;
}

// Returns the wanted bits that are granted, so non-zero can mean just some of them: wanted 6
// against an effective mask of 3 gives 2. Compare the result with wanted to ask for all.
unsigned long long CRights::CheckNodeRights(unsigned long long const& wanted, unsigned int nodeID) const
{
    unsigned long long mask = 0;
    GetNodeRight(nodeID, mask);
    return wanted & mask;
}

// An entry of 0 counts as no right here, though GetNodeDirectRight reports it as found.
bool CRights::HasNodeRight(unsigned int const& nodeID) const
{
    unsigned long long mask = 0;
    GetNodeRight(nodeID, mask);
    return mask != 0;
}

void CRights::GetRightsList(std::map<unsigned int, unsigned long long>& list) const
{
    list = m_rights;
}

namespace {

void AppendRightBlock(CConfigPack& pack, unsigned int userID, unsigned int nodeID, unsigned long long mask,
                      CONFIGPACK_STRUCT::OPERATOR_TYPE op, unsigned long long destination)
{
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS;
    head.recordCount = 1;
    head.operatorType = op;
    // One record per block, so record size and data length are the same number.
    head.recordSize = sizeof(CONFIGPACK_STRUCT::_node_access_rights);
    head.dataLength = sizeof(CONFIGPACK_STRUCT::_node_access_rights);
    head.destination = destination;
    const CONFIGPACK_STRUCT::_node_access_rights record{userID, nodeID, mask};
    const int length = static_cast<int>(sizeof(head) + sizeof(record));
    char* buffer = new char[length];
    std::memcpy(buffer, &head, sizeof(head));
    std::memcpy(buffer + sizeof(head), &record, sizeof(record));
    pack.AddBlockInfo(static_cast<int>(head.itemID), {buffer, length});
}

} // namespace

// Two entries with addressed set give four blocks: the first entry to 0, the first to userID, the
// second to 0, the second to userID. An empty map appends nothing.
bool CRights::RightMakePack(unsigned int const& userID, CONFIGPACK_STRUCT::OPERATOR_TYPE op, CConfigPack& pack,
                            signed char addressed) const
{
    for (const auto& entry : m_rights) {
        AppendRightBlock(pack, userID, entry.first, entry.second, op, 0);
        if (addressed != 0)
            AppendRightBlock(pack, userID, entry.first, entry.second, op, userID);
    }
    return true;
}
