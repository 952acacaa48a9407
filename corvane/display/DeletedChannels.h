// The channels that a node deletion ends, for the pages that show or use channels.
#pragma once

#include <vector>

class CLocalNode;

// The deleted node itself when it is a channel; every channel of it when it is a device; else
// none. Called from the node manager's delete notice, while the node still exists. Taking a node
// out of an area deletes nothing: that notice is not one to call this from.
std::vector<unsigned int> ChannelsEndedByDeletion(const CLocalNode* deleted);
