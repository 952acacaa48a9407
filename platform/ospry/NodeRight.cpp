#include "platform/ospry/NodeRight.h"

#include "layer3_abstract/TypeCheck.h"
#include "tandrel/NodeIterator.h"

namespace {

// Bounds the area-parent walk, so a cycle in the tree ends it (as not found).
constexpr int MAX_AREA_DEPTH = 1024;

bool EffectiveRight(const NodeRightMap& rights, unsigned int nodeID, unsigned long long& mask,
                    const RightNodeLookup& lookup, bool ofAlarmInput)
{
    mask = 0;
    auto own = rights.find(nodeID);
    if (own != rights.end()) {
        mask = own->second;
        return true;
    }
    RightNodeInfo node{};
    if (!lookup(nodeID, node))
        return false;
    const unsigned long type = node.nodeType;
    if (CTypeCheck::IsChannel_s(type) || CTypeCheck::IsPU_s(type) || CTypeCheck::IsArea_s(type)) {
        unsigned int parent = node.areaParentID;
        for (int depth = 0; parent != 0 && depth < MAX_AREA_DEPTH; ++depth) {
            auto entry = rights.find(parent);
            if (entry != rights.end()) {
                mask = entry->second;
                return true;
            }
            RightNodeInfo up{};
            parent = lookup(parent, up) ? up.areaParentID : 0;
        }
        return false;
    }
    if (CTypeCheck::IsAlarmIn_s(type) && !ofAlarmInput)
        return EffectiveRight(rights, node.deviceID, mask, lookup, true);
    return false;
}

} // namespace

bool OSPRY_LookupTandrelNode(unsigned int nodeID, RightNodeInfo& info)
{
    COneNodeIterator it(nodeID);
    const CLocalNode* node = it.GetNode();
    if (!node)
        return false;
    info.nodeType = node->GetNodeType();
    info.areaParentID = node->GetAreaParentNodeID();
    info.deviceID = node->GetDevID();
    return true;
}

bool OSPRY_GetNodeRight(const NodeRightMap& rights, unsigned int nodeID, unsigned long long& mask,
                        const RightNodeLookup& lookup)
{
    return EffectiveRight(rights, nodeID, mask, lookup, false);
}
