/*
 * Three dialog pages that change which area a camera belongs to: one takes a camera out of its
 * area, one exchanges cameras between an area and the free ones under their devices, one moves a
 * camera to another area. Their changes end in CARROW_ChangeAreaOfChannel written into a
 * configuration pack, with area 0 meaning no area. The exchange dialog fills both trees in
 * SetExeParam, moves items between them in memory, and on OK saves just the difference from the
 * starting state. Node IDs kept as item data link the rows to the nodes.
 */
#include "corvane/devices/MonitorSpotPages.h"

#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/LinkBoard.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/TypeCheck.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

#include <QHash>
#include <QSet>
#include <QStandardItemModel>
#include <QTreeView>

using DEVICE::Text;

namespace {

// Short names for the base dialog's item roles: the parent area's ID, the node's own ID, its type,
// and for a channel the ID of its device.
enum { kParent = TreeItemExchangeBaseDlg::ROLE_KIND, kNode = TreeItemExchangeBaseDlg::ROLE_KEY,
       kType = TreeItemExchangeBaseDlg::ROLE_EXTRA, kDevice = TreeItemExchangeBaseDlg::ROLE_GROUP_KEY };

// The item belongs to no tree yet; the caller must add it to one, which then owns it. Setting a
// check state is also what gives the row its check box.
QTreeWidgetItem* MakeItem(const QString& text, const char* icon, CLocalNode* node)
{
    auto* item = new QTreeWidgetItem(QStringList(text));
    item->setIcon(0, QIcon(QString::fromLatin1(icon)));
    item->setData(0, kParent, node->GetAreaParentNodeID());
    item->setData(0, kNode, node->GetNodeID());
    item->setData(0, kType, static_cast<unsigned int>(node->GetNodeType()));
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

// Full names are used on the area side and short ones on the device side. If the node no longer
// exists, the item keeps its old text.
void Rename(QTreeWidgetItem* item, bool full)
{
    COneNodeIterator it(item->data(0, kNode).toUInt());
    if (CLocalNode* node = it.GetNode())
        item->setText(0, DEVICE::NodeName(node, full));
}

// Also false when the ID finds no node, so a deleted area fails like a node of another type.
bool IsArea(unsigned int nodeID)
{
    COneNodeIterator it(nodeID);
    CLocalNode* node = it.GetNode();
    return node && CTypeCheck::IsArea_s(node->GetNodeType());
}

// Returns a separate list, so the move slots can take items out of m_leftLeaves and m_rightLeaves
// while they loop over the result. Device and area rows are not in those lists, so a tick on such
// a row is not itself collected.
QList<QTreeWidgetItem*> Checked(const QList<QTreeWidgetItem*>& items)
{
    QList<QTreeWidgetItem*> out;
    for (QTreeWidgetItem* item : items)
        if (item->checkState(0) == Qt::Checked)
            out.append(item);
    return out;
}

} // namespace

// ---- remove one camera from its area

DeviceMonitorSpotDeleteDlg::DeviceMonitorSpotDeleteDlg(QWidget* parent)
    : DeviceFieldPage("IDCS_SURE_TO_REMOVE_MONITOR_POINT", "IDCS_REMOVE_MONITOR_POINT_ILLUSTRATE", parent)
{
    setObjectName(QStringLiteral("DeviceMonitorSpotDeleteDlg"));
    body()->setMinimumSize(800, 72);
}

void DeviceMonitorSpotDeleteDlg::Load(CLocalNode*)
{
    CAreaTreeNLRIterator it;
    CLocalNode* camera = DEVICE::FindInAreaTree(it, m_nodeID, true);
    SetTitleName("IDCS_SURE_TO_REMOVE_MONITOR_POINT", camera ? DEVICE::NodeName(camera, true) : QString());
}

void DeviceMonitorSpotDeleteDlg::slot_Enter()
{
    Commit([this](CConfigPack& pack) { return CARROW_ChangeAreaOfChannel(pack, m_nodeID, 0); },
           "IDCS_REMOVING_MONITOR_POINT", false);
}

void DeviceMonitorSpotDeleteDlg::resizeEvent(QResizeEvent* event)
{
    DeviceFieldPage::resizeEvent(event);
    cancelButton()->setGeometry(463, 50, 90, 32);
    okButton()->setGeometry(600, 50, 90, 32);
}

// ---- add cameras to an area and take them out

DeviceMonitorSpotAddDlg::DeviceMonitorSpotAddDlg(QWidget* parent) : TreeItemExchangeBaseDlg(parent)
{
    setObjectName(QStringLiteral("DeviceMonitorSpotAddDlg"));
    setMainTitle(Text("IDCS_ADD_MP_TO_AREA_S"));
    setChildTitle(Text("IDCS_ADD_MP_TO_AREA_ILLUSTRATE"));
}

bool DeviceMonitorSpotAddDlg::SetExeParam(unsigned int areaID, _tagFunc_Page_Jump_Param param)
{
    TreeItemExchangeBaseDlg::SetExeParam(areaID, param);
    m_area = areaID;
    m_initial.clear();
    leftTree()->clear();
    rightTree()->clear();
    // Clearing the trees deletes their items, so these lists of raw pointers must be emptied with
    // them.
    m_leftLeaves.clear();
    m_rightLeaves.clear();
    m_leftGroups.clear();
    m_rightGroups.clear();

    COneNodeIterator areaIt(areaID);
    CLocalNode* area = areaIt.GetNode();
    m_areaValid = IsArea(areaID);
    moveLeftButton()->setEnabled(false);
    moveRightButton()->setEnabled(false);
    setMainTitle(Text("IDCS_ADD_MP_TO_AREA_S").arg(m_areaValid ? DEVICE::NodeName(area, true) : QString()));
    if (!m_areaValid) {
        // No area chosen, or none left: no channel to offer, nothing to save.
        Zanth_MessageBox::Error(Text("IDCS_PROMPT_AREA_NOT_EXIST"), this);
        slot_Cancel();
        return true;
    }
    QHash<unsigned int, QTreeWidgetItem*> rightByID;
    {
        QTreeWidgetItem* top = MakeItem(DEVICE::NodeName(area, true), ":/skin/home.png", area);
        rightTree()->addTopLevelItem(top);
        m_rightGroups.append(top);
        CAreaTreeNLRIterator subtree(areaID);
        while (CLocalNode* node = subtree.GetNext()) {
            if (!CTypeCheck::IsChannel_s(node->GetNodeType()))
                continue;
            QTreeWidgetItem* item = MakeItem(DEVICE::NodeName(node, true), ":/skin/camera.png", node);
            top->addChild(item);
            m_rightLeaves.append(item);
            // Records the starting state; slot_Enter compares the right tree with it.
            m_initial.append(node->GetNodeID());
            rightByID.insert(node->GetNodeID(), item);
        }
    }

    // The channels some area holds, by a row of their own or through their device.
    QSet<unsigned int> placed;
    {
        CAreaTreeNLRIterator all;
        while (CLocalNode* node = all.GetNext())
            if (CTypeCheck::IsChannel_s(node->GetNodeType()))
                placed.insert(node->GetNodeID());
    }
    CPUIterator devices;
    while (CLocalNode* device = devices.GetNext()) {
        if (!CTypeCheck::IsPU_s(device->GetNodeType()))
            continue;
        QTreeWidgetItem* deviceItem = nullptr;
        CDevCHIterator channels(device->GetNodeID());
        while (CLocalNode* channel = channels.GetNext()) {
            // Items made in the area walk have no device ID yet, so it is added here. This must
            // precede the skip below, since a channel on the right is itself placed in an area.
            if (QTreeWidgetItem* right = rightByID.value(channel->GetNodeID()))
                right->setData(0, kDevice, device->GetNodeID());
            if (placed.contains(channel->GetNodeID()))
                continue;
            // Created at the first free channel, so a device whose channels are all placed gets no
            // row. With four channels and three placed, the device shows one child.
            if (!deviceItem) {
                deviceItem = MakeItem(DEVICE::NodeName(device, false), ":/skin/device.png", device);
                leftTree()->addTopLevelItem(deviceItem);
                m_leftGroups.append(deviceItem);
            }
            QTreeWidgetItem* item = MakeItem(DEVICE::NodeName(channel, false), ":/skin/camera.png", channel);
            item->setData(0, kDevice, device->GetNodeID());
            deviceItem->addChild(item);
            m_leftLeaves.append(item);
        }
    }
    leftTree()->resizeToContents();
    rightTree()->resizeToContents();
    return true;
}

void DeviceMonitorSpotAddDlg::slot_MoveToRight()
{
    QTreeWidgetItem* top = rightTree()->topLevelItem(0);
    for (QTreeWidgetItem* item : Checked(m_leftLeaves)) {
        Rename(item, true);
        QTreeWidgetItem* device = item->parent();
        m_leftLeaves.removeOne(item);
        if (device) {
            // removeChild gives the item up without deleting it; Qt refuses to add an item that
            // still has a parent.
            device->removeChild(item);
            if (device->childCount() == 0) {
                // Dropped from the list before it is deleted, so no dangling pointer stays in
                // m_leftGroups; slot_MoveToLeft builds the row anew when a channel comes back.
                m_leftGroups.removeOne(device);
                delete device;
            }
        } else {
            leftTree()->takeTopLevelItem(leftTree()->indexOfTopLevelItem(item));
        }
        m_rightLeaves.append(item);
        if (top)
            top->addChild(item);
        else
            rightTree()->addTopLevelItem(item);
        item->setCheckState(0, Qt::Unchecked);
    }
    moveRightButton()->setEnabled(false);
    rightTree()->resizeToContents();
}

void DeviceMonitorSpotAddDlg::slot_MoveToLeft()
{
    for (QTreeWidgetItem* item : Checked(m_rightLeaves)) {
        Rename(item, false);
        if (QTreeWidgetItem* parent = item->parent()) {
            parent->removeChild(item);
            m_rightLeaves.removeOne(item);
            m_leftLeaves.append(item);
            // Looks for the channel's device row on the left; there is none if the device had no
            // free channel or its row was removed by slot_MoveToRight.
            QTreeWidgetItem* device = searchItemLeftParent(item);
            if (!device) {
                COneNodeIterator channelIt(item->data(0, kNode).toUInt());
                CLocalNode* channel = channelIt.GetNode();
                // If the channel node is gone the device ID is 0, and if the device node is gone
                // the row gets an empty name; the item is kept either way.
                const unsigned int deviceID = channel ? channel->GetDevID() : 0;
                COneNodeIterator deviceIt(deviceID);
                CLocalNode* deviceNode = deviceIt.GetNode();
                device = new QTreeWidgetItem(QStringList(deviceNode ? DEVICE::NodeName(deviceNode, false) : QString()));
                device->setData(0, kNode, deviceID);
                device->setIcon(0, QIcon(QStringLiteral(":/skin/device.png")));
                device->setCheckState(0, Qt::Unchecked);
                leftTree()->addTopLevelItem(device);
                m_leftGroups.append(device);
                item->setData(0, kDevice, deviceID);
            }
            device->addChild(item);
        }
        item->setCheckState(0, Qt::Unchecked);
    }
    leftTree()->resizeToContents();
    // The area row may have been ticked along with its cameras and would otherwise stay ticked.
    if (QTreeWidgetItem* top = rightTree()->topLevelItem(0))
        top->setCheckState(0, Qt::Unchecked);
    moveLeftButton()->setEnabled(false);
}

void DeviceMonitorSpotAddDlg::slot_Enter()
{
    // A channel is never given to a node that is no area.
    if (!m_areaValid || !IsArea(m_area)) {
        // The area is looked up again on OK because it may have gone since the dialog was filled;
        // in that case nothing is written.
        Zanth_MessageBox::Error(Text("IDCS_PROMPT_AREA_NOT_EXIST"), this);
        return;
    }
    QList<unsigned int> added;
    // taken starts as the initial channels. An ID found in it is struck off as unchanged, one not
    // found is new, and what remains was moved out. From 5, 6, 7 at the start and 6, 7, 9 now,
    // added is 9 and removed is 5.
    QSet<unsigned int> taken(m_initial.begin(), m_initial.end());
    for (QTreeWidgetItem* item : m_rightLeaves) {
        const unsigned int id = item->data(0, kNode).toUInt();
        if (!taken.remove(id))
            added.append(id);
    }
    QList<unsigned int> removed;
    for (unsigned int id : m_initial)
        if (taken.contains(id))
            removed.append(id);
    // Also reached when a camera was moved out and back; the base class takes over and no pack is
    // filled here.
    if (added.isEmpty() && removed.isEmpty()) {
        TreeItemExchangeBaseDlg::slot_Enter();
        return;
    }
    DEVICE::CommitPack(
        this,
        [&](CConfigPack& pack) {
            // Additions and removals go into one pack, and the first call that fails ends the
            // filling with false.
            for (unsigned int id : added)
                if (!CARROW_ChangeAreaOfChannel(pack, id, m_area))
                    return false;
            for (unsigned int id : removed)
                if (!CARROW_ChangeAreaOfChannel(pack, id, 0))
                    return false;
            return true;
        },
        "IDCS_UPDATA_DATA");
}

// ---- move one camera to another area

DeviceMonitorSpotChangeAreaDlg::DeviceMonitorSpotChangeAreaDlg(QWidget* parent)
    : DeviceFieldPage("IDCS_CHANGE_MP_AREA_S", "IDCS_CHAGE_SENSOR_AREA_ILLUSTRATE", parent)
    , m_areaBox(new BEXComboBoxTree(body()))
    , m_addArea(new LinkButton(Text("IDCS_ADD_NEW_AREA"), QString(), body()))
{
    setObjectName(QStringLiteral("DeviceMonitorSpotChangeAreaDlg"));
    auto* label = new BEXLabel(Text("IDCS_SELECT_AREA"), body());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetRow(label, m_areaBox, m_addArea);
    m_addArea->setLeaveStyle(QStringLiteral("QPushButton{font: 12px; color: #839266; text-align: left; border: none; "
                                            "background: transparent;}"),
                             true);
    m_addArea->setEnterStyle(QStringLiteral("QPushButton{font: 12px; color: #C7E294; text-align: left; border: none; "
                                            "background: transparent;}"),
                             false);
    connect(m_addArea, &LinkButton::sig_CMDIDSel, this, &DeviceMonitorSpotChangeAreaDlg::slot_addArea);
    body()->setMinimumSize(800, 192);
}

void DeviceMonitorSpotChangeAreaDlg::Load(CLocalNode*)
{
    // Reset first, so a camera found in no area counts as being in area 0 and not in the area of
    // the last camera.
    m_currentArea = 0;
    SetTitleName("IDCS_CHANGE_MP_AREA_S", QString());
    CAreaTreeNLRIterator it;
    if (CLocalNode* camera = DEVICE::FindInAreaTree(it, m_nodeID, true)) {
        SetTitleName("IDCS_CHANGE_MP_AREA_S", DEVICE::NodeName(camera, true));
        m_currentArea = camera->GetAreaParentNodeID();
    }
    reloadData();
}

void DeviceMonitorSpotChangeAreaDlg::reloadData()
{
    QStandardItemModel* model = m_areaBox->model();
    model->clear();
    QHash<unsigned int, QStandardItem*> entries;
    QString currentName;
    CAreaTreeNLRIterator it;
    while (CLocalNode* node = it.GetNext()) {
        if (!CTypeCheck::IsArea_s(node->GetNodeType()))
            continue;
        const QString name = DEVICE::NodeName(node, true);
        auto* entry = new QStandardItem(QIcon(QStringLiteral(":/skin/home.png")), name);
        entry->setEditable(false);
        entry->setData(node->GetAreaParentNodeID(), m_parentRole);
        entry->setData(node->GetNodeID(), m_nodeRole);
        entry->setData(static_cast<unsigned int>(node->GetNodeType()), m_typeRole);
        // Nesting works from entries already met, so an area whose parent has not come up yet, or
        // has none, becomes a top-level row. If area 1 is met before its child 3, then 3 goes
        // under 1.
        if (QStandardItem* parent = entries.value(node->GetAreaParentNodeID()))
            parent->appendRow(entry);
        else
            model->appendRow(entry);
        entries.insert(node->GetNodeID(), entry);
        if (node->GetNodeID() == m_currentArea)
            currentName = name;
    }
    // Only a top-level entry of that text is taken; otherwise nothing is current, or the box
    // would make its first row current and OK would move the camera there.
    QModelIndex current;
    // The name stays null when the walk did not meet m_currentArea, for instance when the camera
    // has no area.
    if (!currentName.isNull()) {
        const QList<QStandardItem*> found = model->findItems(currentName, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!found.isEmpty())
            current = found.front()->index();
    }
    DEVICE::SelectChoice(m_areaBox, current);
}

void DeviceMonitorSpotChangeAreaDlg::showEvent(QShowEvent* event)
{
    DeviceFieldPage::showEvent(event);
}

void DeviceMonitorSpotChangeAreaDlg::slot_addArea()
{
    CFunPageShortcutManager::Instance()->ExecuteShortcut(0x102039, 0, _tagFunc_Page_Jump_Param());
}

void DeviceMonitorSpotChangeAreaDlg::slot_Enter()
{
    const QModelIndex index = m_areaBox->treeView()->currentIndex();
    // No selection gives 0, which is handled like picking the area the camera is already in:
    // nothing is committed.
    const unsigned int area = index.isValid() ? index.data(m_nodeRole).toUInt() : 0;
    if (area == 0 || area == m_currentArea) {
        DeviceFieldPage::slot_Enter();
        return;
    }
    Commit([&](CConfigPack& pack) { return CARROW_ChangeAreaOfChannel(pack, m_nodeID, area); },
           "IDCS_REMOVING_MONITOR_POINT", false);
}

void DeviceMonitorSpotChangeAreaDlg::resizeEvent(QResizeEvent* event)
{
    DeviceFieldPage::resizeEvent(event);
    // Set after the base class's layout, so these positions are the ones that hold.
    m_label->setGeometry(0, 36, 235, 30);
    m_areaBox->setGeometry(245, 40, 180, 26);
    m_addArea->setGeometry(455, 36, 200, 30);
    cancelButton()->setGeometry(410, 160, 90, 32);
    okButton()->setGeometry(530, 160, 90, 32);
}
