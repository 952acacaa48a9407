#include "corvane/live/ChangeChannelGroupMonitorSpotDlg.h"

#include <QHash>
#include <QIcon>
#include <QTreeWidgetItem>

#include <unordered_set>
#include <vector>

#include "corvane/widgets/TreeWidgets.h"
#include "layer3_abstract/TypeCheck.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {

const DwellItemMembersBase::Kind kGroup = {CCfgItem_DWellSolution::TYPE_CH_GROUP, "IDCS_GROUP_MP_S",
                                           "IDCS_GROUP_MP_ILLUSTRATE", ":/skin/group.png"};

QString FullName(const CLocalNode* node)
{
    std::vector<char> buffer(128, '\0');
    node->GetNodeFullName(buffer.data(), int(buffer.size()));
    buffer.back() = '\0';
    return QString::fromUtf8(buffer.data());
}

} // namespace

ChangeChannelGroupMonitorSpotDlg::ChangeChannelGroupMonitorSpotDlg(QWidget* parent)
    : DwellItemMembersBase(kGroup, parent)
{
    setObjectName(QStringLiteral("ChangeChannelGroupMonitorSpotDlg"));
}

// Each channel is listed once, under the area that holds it directly, so that a member moved back
// leaves no copy on the right.
void ChangeChannelGroupMonitorSpotDlg::FillMembers(const CCfgItem_DWellSolution::CItemInfo& item,
                                                   QTreeWidgetItem* right)
{
    const std::unordered_set<unsigned int> members(item.m_members.begin(), item.m_members.end());
    QHash<unsigned int, QTreeWidgetItem*> areas;   // area ID to its entry
    QHash<unsigned int, unsigned int> deviceAreas; // device ID to the area that holds it
    // The area that holds a channel: its own, or its device's.
    auto holder = [&deviceAreas](const CLocalNode* ch) {
        const unsigned int parent = ch->GetAreaParentNodeID();
        auto found = deviceAreas.find(parent);
        if (found != deviceAreas.end())
            return found.value();
        COneNodeIterator one(parent);
        CLocalNode* node = one.GetNode();
        const unsigned int area = node && node->IsPU() ? node->GetAreaParentNodeID() : parent;
        if (node && node->IsPU())
            deviceAreas.insert(parent, area);
        return area;
    };
    const QIcon areaIcon(QStringLiteral(":/skin/home.png"));
    const QIcon channelIcon(QStringLiteral(":/skin/camera.png"));
    CAreaTreeNLRIterator walk;
    while (CLocalNode* node = walk.GetNext()) {
        if (!CTypeCheck::IsArea_s(node->GetNodeType()))
            continue;
        const unsigned int areaID = node->GetNodeID();
        const unsigned int parentID = node->GetAreaParentNodeID();
        QTreeWidgetItem* entry = Entry(FullName(node), areaIcon);
        entry->setData(0, ROLE_KIND, parentID);
        entry->setData(0, ROLE_KEY, areaID);
        entry->setData(0, ROLE_EXTRA, unsigned(node->GetNodeType()));
        QTreeWidgetItem* parent = areas.value(parentID, nullptr);
        m_leftGroups.append(entry);
        if (!areas.contains(areaID))
            areas.insert(areaID, entry);
        if (parent)
            parent->addChild(entry);
        else
            leftTree()->addTopLevelItem(entry);

        CAreaTreeNLRIterator inner(areaID);
        while (CLocalNode* ch = inner.GetNext()) {
            if (!CTypeCheck::IsChannel_s(ch->GetNodeType()) || holder(ch) != areaID)
                continue;
            QTreeWidgetItem* leaf = Entry(FullName(ch), channelIcon);
            leaf->setData(0, ROLE_KIND, ch->GetAreaParentNodeID());
            leaf->setData(0, ROLE_KEY, ch->GetNodeID());
            leaf->setData(0, ROLE_EXTRA, unsigned(ch->GetNodeType()));
            leaf->setData(0, ROLE_GROUP_KEY, areaID);
            if (members.count(ch->GetNodeID())) {
                right->addChild(leaf);
                m_rightLeaves.append(leaf);
            } else {
                entry->addChild(leaf);
                m_leftLeaves.append(leaf);
            }
        }
    }
}
