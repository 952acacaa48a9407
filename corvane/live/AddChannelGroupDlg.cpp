/*
 * Shows areas and channels as a tree of tickable rows from which a channel group is made.
 * reloadData walks the area tree once and hangs each row under the row of its parent, noting
 * channel rows in m_memberRows and the first row of each node in m_rows. SetExeParam rebuilds the
 * tree and then ticks the channels handed in, which it finds through m_rows.
 */
#include "corvane/live/AddChannelGroupDlg.h"

#include <QIcon>

#include <vector>

#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/devicexml/NodeArea.h"
#include "corvane/widgets/TreeWidgets.h"
#include "layer3_abstract/TypeCheck.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {

const DwellItemCreateBase::Kind kGroup = {CCfgItem_DWellSolution::TYPE_CH_GROUP, "IDCS_GROUP_NAME",
                                          "IDCS_ADD_CHANNEL_GROUP", "IDCS_ADD_CHANNEL_GROUP_ILLUSTRATE"};

} // namespace

AddChannelGroupDlg::AddChannelGroupDlg(QWidget* parent) : DwellItemCreateBase(kGroup, parent)
{
    setObjectName(QStringLiteral("AddChannelGroupDlg"));
}

QTreeWidgetItem* AddChannelGroupDlg::GetTreeItemByItemData(unsigned int const& id) const
{
    return m_rows.value(id, nullptr);
}

unsigned int AddChannelGroupDlg::MemberID(const QTreeWidgetItem* row) const
{
    return row->data(0, ROLE_NODE_ID).toUInt();
}

void AddChannelGroupDlg::reloadData()
{
    // Both tables hold plain pointers to rows that m_tree->clear() deletes, so they are emptied
    // along with the tree.
    m_memberRows.clear();
    m_rows.clear();
    m_tree->clear();
    const QIcon areaIcon(QStringLiteral(":/skin/home.png"));
    const QIcon channelIcon(QStringLiteral(":/skin/camera.png"));
    CAreaTreeNLRIterator walk;
    while (CLocalNode* node = walk.GetNext()) {
        const unsigned long type = node->GetNodeType();
        const bool area = CTypeCheck::IsArea_s(type);
        if (!area && !CTypeCheck::IsChannel_s(type))
            continue;
        // A channel of a device added into an area stands under that area.
        const unsigned int parentID = area ? node->GetAreaParentNodeID() : AreaHoldingNode(node);
        // The parent is found only if its row was made earlier in the walk, so this relies on
        // areas coming before what they hold.
        QTreeWidgetItem* parent = parentID ? GetTreeItemByItemData(parentID) : nullptr;
        // An area with parent ID 0 becomes a top-level row. A channel without a holding area, or a
        // node whose parent has no row, is left out.
        if (!parent && !(area && parentID == 0))
            continue;
        // The last byte is forced to zero so that fromUtf8 stops inside the buffer even when a
        // name fills all 128 bytes.
        std::vector<char> buffer(128, '\0');
        node->GetNodeFullName(buffer.data(), int(buffer.size()));
        buffer.back() = '\0';
        QTreeWidgetItem* row = new QTreeWidgetItem;
        row->setText(0, QString::fromUtf8(buffer.data()));
        row->setData(0, ROLE_PARENT_ID, parentID);
        row->setData(0, ROLE_NODE_ID, node->GetNodeID());
        row->setData(0, ROLE_NODE_TYPE, unsigned(type));
        row->setCheckState(0, Qt::Unchecked);
        row->setIcon(0, area ? areaIcon : channelIcon);
        if (parent)
            parent->addChild(row);
        else
            m_tree->addTopLevelItem(row);
        // A node met again keeps its first row here, while each of its channel rows still goes
        // into m_memberRows.
        if (!m_rows.contains(node->GetNodeID()))
            m_rows.insert(node->GetNodeID(), row);
        if (!area)
            m_memberRows.push_back(row);
    }
    m_tree->resizeToContents();
}

// A list handed in (save as group) is read here only: a replay from the history has none.
bool AddChannelGroupDlg::SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param)
{
    DwellItemCreateBase::SetExeParam(target, param);
    ResetName();
    reloadData();
    // The ticks come after reloadData, which makes every row unchecked. An ID that has no row in
    // the tree is passed over.
    if (const FuncPageJump::IDList* handed = FuncPageJump::GetIDList(param)) {
        const FuncPageJump::IDList channels = *handed;
        for (unsigned int id : channels)
            if (QTreeWidgetItem* row = GetTreeItemByItemData(id))
                row->setCheckState(0, Qt::Checked);
        m_tree->expandAll();
    }
    return true;
}
