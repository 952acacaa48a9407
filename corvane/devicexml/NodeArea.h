// The area a node lies in, for the pages that show a channel under its area.
#pragma once

class CLocalNode;

// The node's area parent; where that is the node's own device (a device added into an area holds
// the channels that have no area of their own), the device's area. 0 when no area holds it.
unsigned int AreaHoldingNode(const CLocalNode* node);
