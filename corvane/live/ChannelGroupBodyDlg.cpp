#include "corvane/live/ChannelGroupBodyDlg.h"

#include <vector>

#include "corvane/devicexml/NodeArea.h"
#include "corvane/widgets/BEXWidgets.h"
#include "layer3_abstract/TypeCheck.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {

const DwellItemBodyBase::Kind kGroups = {"CMDID_CHANGE_AND_DELETE_CAMERA_GROUP",
                                         "IDCS_CREATE_CHANGE_DELETE_CHANNEL_GROUP",
                                         "IDCS_CREATE_CHANGE_DELETE_CHANNEL_GROUP_ILLUSTRATE",
                                         ":/skin/btn_create_camera_group.png",
                                         "IDCS_BTN_CREATE_CAMERA_GROUP",
                                         "IDCS_BELONG_AREA",
                                         "IDCS_MP_NAME",
                                         150,
                                         350,
                                         0x102057,
                                         0x102059,
                                         0x10205B};

// The node's full name, or null when it is missing or not of the kind.
QString FullName(unsigned int id, bool (*isKind)(unsigned long))
{
    COneNodeIterator one(id);
    CLocalNode* node = one.GetNode();
    if (!node || !isKind(node->GetNodeType()))
        return QString();
    std::vector<char> buffer(128, '\0');
    node->GetNodeFullName(buffer.data(), int(buffer.size()));
    buffer.back() = '\0';
    return QString::fromUtf8(buffer.data());
}

} // namespace

ChannelGroupBodyDlg::ChannelGroupBodyDlg(QWidget* parent) : DwellItemBodyBase(kGroups, parent)
{
    setObjectName(QStringLiteral("ChannelGroupBodyDlg"));
    connect(m_create, &QPushButton::clicked, this, &ChannelGroupBodyDlg::slot_createChannelGroup);
    connect(m_change, &QPushButton::clicked, this, &ChannelGroupBodyDlg::slot_changeChannelGroup);
    connect(m_delete, &QPushButton::clicked, this, &ChannelGroupBodyDlg::slot_deleteChannelGroup);
    taskPane()->BindLink(QStringLiteral("CMDID_CHANGE_CAMERA_GROUP"), m_change);
    taskPane()->BindLink(QStringLiteral("CMDID_DELETE_CAMERA_GROUP"), m_delete);
}

std::list<CCfgItem_DWellSolution::CItemInfo> ChannelGroupBodyDlg::Items() const
{
    std::list<CCfgItem_DWellSolution::CItemInfo> out;
    for (CCfgItem_DWellSolution::CDWellCHGroupIter it; it.HasNext();)
        out.push_back(it.GetNext());
    return out;
}

bool ChannelGroupBodyDlg::MemberRow(unsigned int member, QString& area, QString& channel) const
{
    channel = FullName(member, &CTypeCheck::IsChannel_s);
    if (channel.isNull())
        return false;
    unsigned int parent = 0;
    {
        COneNodeIterator one(member);
        parent = AreaHoldingNode(one.GetNode());
    }
    area = FullName(parent, &CTypeCheck::IsArea_s);
    return true;
}

void ChannelGroupBodyDlg::slot_createChannelGroup()
{
    OpenPage(m_kind.createPage, 0);
}

void ChannelGroupBodyDlg::slot_changeChannelGroup()
{
    OpenForChosen(m_kind.changePage);
}

void ChannelGroupBodyDlg::slot_deleteChannelGroup()
{
    OpenForChosen(m_kind.deletePage);
}
