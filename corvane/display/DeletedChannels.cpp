#include "corvane/display/DeletedChannels.h"

#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

std::vector<unsigned int> ChannelsEndedByDeletion(const CLocalNode* deleted)
{
    std::vector<unsigned int> channels;
    if (!deleted)
        return channels;
    if (deleted->IsChannel()) {
        channels.push_back(deleted->GetNodeID());
    } else if (deleted->IsPU()) {
        CDevCHIterator it(deleted->GetNodeID());
        while (CLocalNode* ch = it.GetNext())
            channels.push_back(ch->GetNodeID());
    }
    return channels;
}
