#include "corvane/devicexml/NodeArea.h"

#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

unsigned int AreaHoldingNode(const CLocalNode* node)
{
    if (!node)
        return 0;
    const unsigned int parent = node->GetAreaParentNodeID();
    if (parent == 0 || parent != node->GetDevID())
        return parent;
    COneNodeIterator device(parent);
    const CLocalNode* dev = device.GetNode();
    return dev ? dev->GetAreaParentNodeID() : 0;
}
