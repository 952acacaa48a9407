// One account's rights as an editable value: node ID to 64-bit mask, the system rights under the
// account's own user ID. Pages copy an account's rights, edit the copy and save the difference.
#pragma once

#include <map>

#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/RightTypeDef.h"
#include "platform/ospry/NodeRight.h"

class CConfigPack;
class CUserNode;

class CRights
{
public:
    // A copy of the account's entries; null gives an empty set.
    explicit CRights(CUserNode* user = nullptr);
    CRights(unsigned int const& nodeID, unsigned long long const& mask);
    CRights(const CRights& other) = default;
    CRights& operator=(const CRights& other) = default;

    // Inserts or overwrites; a mask of 0 is a real entry that stops inheritance.
    void SetNodeRight(unsigned int nodeID, unsigned long long const& mask);
    void RemoveNodeRight(unsigned int nodeID);
    void RemoveAll();

    // Effective right with inheritance over the node manager's tree; mask always written.
    bool GetNodeRight(unsigned int const& nodeID, unsigned long long& mask) const;
    // The node's own entry only; mask written only when found.
    bool GetNodeDirectRight(unsigned int nodeID, unsigned long long& mask) const;
    unsigned long long CheckNodeRights(unsigned long long const& wanted, unsigned int nodeID) const;
    bool HasNodeRight(unsigned int const& nodeID) const;
    // Empties the caller's map, then copies every entry into it.
    void GetRightsList(std::map<unsigned int, unsigned long long>& list) const;
    const NodeRightMap& Entries() const { return m_rights; }

    // Appends one 1282 block per entry in node order, each followed by its copy addressed to the
    // user when addressed is not 0. Always true.
    bool RightMakePack(unsigned int const& userID, CONFIGPACK_STRUCT::OPERATOR_TYPE op, CConfigPack& pack,
                       signed char addressed) const;

private:
    NodeRightMap m_rights;
};
