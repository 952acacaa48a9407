// The rule of effective rights, over one account's node-to-mask map. The user library and the
// right pages (CRights) both ask it.
#pragma once

#include <functional>
#include <map>

typedef std::map<unsigned int, unsigned long long> NodeRightMap;

// What the walk needs to know of a node.
struct RightNodeInfo {
    unsigned int nodeType;
    // The area that holds the node; for a channel or alarm input in no area its device; 0 at top.
    unsigned int areaParentID;
    // The device that owns a channel or alarm input.
    unsigned int deviceID;
};

// Finds a node; false when there is none.
typedef std::function<bool(unsigned int nodeID, RightNodeInfo& info)> RightNodeLookup;

// The node manager's nodes (libtandrel).
bool OSPRY_LookupTandrelNode(unsigned int nodeID, RightNodeInfo& info);

// Effective right of a node; mask is always written (0 when not found).
// 1. The node's own entry, whatever its mask (0 stops inheritance).
// 2. A channel, device or area: the nearest ancestor with an entry along the area-parent chain.
// 3. An alarm input: the effective right of its device.
// 4. Any other node, or an unknown one: not found.
bool OSPRY_GetNodeRight(const NodeRightMap& rights, unsigned int nodeID, unsigned long long& mask,
                        const RightNodeLookup& lookup = OSPRY_LookupTandrelNode);

