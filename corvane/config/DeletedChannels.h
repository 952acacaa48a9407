// The channels that a node deletion ends, and the channel groups' side of such a deletion.
#pragma once

#include <QObject>

#include <vector>

#include "tandrel/UpdateOperator.h"

class CLocalNode;

// The deleted node itself when it is a channel; every channel of it when it is a device; else
// none. Called from the node manager's delete notice, while the node still exists. Taking a node
// out of an area deletes nothing: that notice is not one to call this from.
std::vector<unsigned int> ChannelsEndedByDeletion(const CLocalNode* deleted);

// Takes a deleted channel, or every channel of a deleted device, out of every channel group and
// writes the settings, whatever views are open; a channel that only leaves its area keeps its
// groups. The notice comes on the thread that applies the node pack; the groups change on the
// thread this object was made on (the GUI thread), where the settings items live.
class CDeletedChannelGroups : public CUpdateOperator
{
public:
    void DeleteItem(const CLocalNode* node, CConfigPack& pack) override;
    using CUpdateOperator::DeleteItem;

    // On the GUI thread: the channels leave every group that holds them, and the settings are
    // written when any group changed. False when no group held any of them or the write failed.
    static bool LeaveGroups(const std::vector<unsigned int>& channels);

private:
    // Receives the posted step; a step still queued when the object goes is dropped.
    QObject m_receiver;
};
