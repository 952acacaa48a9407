/*
 * Turns a deleted node into the IDs of the channels that go with it, then takes those channels out
 * of the channel groups. The delete notice only gathers IDs; the rest is queued to the receiver's
 * thread. There one pack is built for all the channels, applied to the settings and then saved.
 */
#include "corvane/config/DeletedChannels.h"

#include <memory>

#include "corvane/config/DWellPackBuilder.h"
#include "corvane/config/LocalConfigManager.h"
#include "layer3_abstract/DebugLog.h"
#include "layer3_abstract/HandOff.h"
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

void CDeletedChannelGroups::DeleteItem(const CLocalNode* node, CConfigPack&)
{
    // Read while the node exists; the groups are read and changed only on the GUI thread, and
    // never under the node manager's lock.
    std::vector<unsigned int> channels = ChannelsEndedByDeletion(node);
    if (channels.empty())
        return;
    // The queued step holds its own copy of the IDs, so it needs nothing from the node when it
    // runs later.
    QMetaObject::invokeMethod(&m_receiver, HandOff::Queue([channels]() { LeaveGroups(channels); }),
                              Qt::QueuedConnection);
}

bool CDeletedChannelGroups::LeaveGroups(const std::vector<unsigned int>& channels)
{
    std::unique_ptr<CConfigPack> pack = CDWellPackBuilder::ChannelsRemoved(channels);
    // A null pack means that no group held these channels, so the settings are neither changed nor
    // written.
    if (!pack)
        return false;
    CLocalConfigManager::Instance()->Update(pack.get());
    if (CLocalConfigManager::Instance()->SaveAllConfig())
        return true;
    CDebugLog::AbnormalLog("deleted channels left their groups, but the settings were not written", __FILE__,
                           __LINE__);
    return false;
}
