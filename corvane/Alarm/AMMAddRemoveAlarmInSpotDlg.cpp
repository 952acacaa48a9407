/*
 * Assigns alarm inputs to one area through two trees: the right one holds the area's members, the
 * left one the unassigned sensors grouped by device. SetExeParam loads both, and the move slots
 * then carry the row items themselves across, keeping the leaf and group lists in step with the
 * trees. Moves change nothing but the dialog until slot_Enter compares the right leaves with
 * m_members and commits the difference. After a successful save slot_OnSaveResult makes the right
 * leaves the new m_members.
 */
#include "corvane/Alarm/AMMAddRemoveAlarmInSpotDlg.h"

#include <QIcon>
#include <QTreeWidgetItem>

#include <algorithm>

#include "corvane/Alarm/SensorPageSupport.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {

QString T(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

// The row belongs to no tree yet, so the caller has to insert it. Setting a check state is also
// what gives it a check box.
QTreeWidgetItem* NewRow(const QString& text, const char* icon, unsigned int key)
{
    auto* row = new QTreeWidgetItem;
    row->setText(0, text);
    row->setIcon(0, QIcon(QLatin1String(icon)));
    row->setData(0, TreeItemExchangeBaseDlg::ROLE_KEY, key);
    row->setCheckState(0, Qt::Unchecked);
    return row;
}

// False both for an ID that finds no node and for a node of another kind.
bool IsArea(unsigned int nodeID)
{
    COneNodeIterator one(nodeID);
    const CLocalNode* node = one.GetNode();
    return node && node->IsArea();
}

unsigned int Key(const QTreeWidgetItem* row) { return row->data(0, TreeItemExchangeBaseDlg::ROLE_KEY).toUInt(); }

// The checked rows of the list, in list order.
QList<QTreeWidgetItem*> Checked(const QList<QTreeWidgetItem*>& rows)
{
    // A separate list, so the move slots can remove rows from the leaf lists while looping over
    // the result.
    QList<QTreeWidgetItem*> out;
    for (QTreeWidgetItem* r : rows)
        if (r->checkState(0) == Qt::Checked)
            out << r;
    return out;
}

} // namespace

AMMAddRemoveAlarmInSpotDlg::AMMAddRemoveAlarmInSpotDlg(QWidget* parent)
    : TreeItemExchangeBaseDlg(parent)
{
    setObjectName(QStringLiteral("AMMAddRemoveAlarmInSpotDlg"));
    setMainTitle(T("IDCS_ADD_REMOVE_ALARM_INPUT_OF_AREA_S"));
    setChildTitle(T("IDCS_ADD_REMOVE_ALARM_INPUT_OF_AREA_ILLUSTRATE"));
}

// Returns true even when the area does not exist; in that case the user gets a message and the
// dialog is cancelled.
bool AMMAddRemoveAlarmInSpotDlg::SetExeParam(unsigned int areaID, _tagFunc_Page_Jump_Param param)
{
    TreeItemExchangeBaseDlg::SetExeParam(areaID, param);
    m_areaID = areaID;
    const bool area = IsArea(areaID);
    // The text is fetched anew on each call because the replacement uses up its %1.
    setMainTitle(T("IDCS_ADD_REMOVE_ALARM_INPUT_OF_AREA_S")
                     .replace(QLatin1String("%1"), area ? SensorPage::NodeName(areaID, false) : QString()));
    // Runs for a missing area too, so that the right tree and m_members keep nothing from an
    // earlier area.
    initAreaTree();
    if (!area) {
        // No area chosen, or none left: no alarm input to offer, nothing to save.
        leftTree()->clear();
        // Clearing the tree deleted its items, so the pointers in both lists must go as well.
        m_leftLeaves.clear();
        m_leftGroups.clear();
        Zanth_MessageBox::Error(T("IDCS_PROMPT_AREA_NOT_EXIST"), this);
        slot_Cancel();
        return true;
    }
    initDeviceSensorTree();
    return true;
}

void AMMAddRemoveAlarmInSpotDlg::initAreaTree()
{
    rightTree()->clear();
    m_rightLeaves.clear();
    m_rightGroups.clear();
    m_members.clear();
    QTreeWidgetItem* areaRow = nullptr;
    {
        COneNodeIterator one(m_areaID);
        CLocalNode* area = one.GetNode();
        if (area && area->IsArea()) {
            areaRow = NewRow(SensorPage::NodeName(m_areaID, true), ":/skin/home.png", m_areaID);
            rightTree()->addTopLevelItem(areaRow);
            m_rightGroups << areaRow;
        }
    }
    if (areaRow) {
        CSensorAreaTreeLRNIterator it(m_areaID);
        while (CLocalNode* node = it.GetNext()) {
            // Keeps direct members: an alarm input whose parent is another area, even one nested
            // in this area, is skipped.
            if (!node->IsAlarmIn() || node->GetAreaParentNodeID() != m_areaID)
                continue;
            QTreeWidgetItem* row = NewRow(SensorPage::NodeName(node->GetNodeID(), true), ":/skin/sensor.png",
                                          node->GetNodeID());
            // Without a device node the group key stays unset and reads as 0, which makes
            // slot_MoveToLeft ask the sensor's node for its device.
            COneNodeIterator dev(node->GetDevID());
            if (dev.GetNode())
                row->setData(0, ROLE_GROUP_KEY, node->GetDevID());
            areaRow->addChild(row);
            m_rightLeaves << row;
            m_members.push_back(node->GetNodeID());
        }
        areaRow->setExpanded(true);
    }
    rightTree()->resizeToContents();
}

void AMMAddRemoveAlarmInSpotDlg::initDeviceSensorTree()
{
    leftTree()->clear();
    m_leftLeaves.clear();
    m_leftGroups.clear();
    CPUIterator devices;
    while (CLocalNode* device = devices.GetNext()) {
        const unsigned int deviceID = device->GetNodeID();
        QList<QTreeWidgetItem*> free;
        CDevSensorIterator sensors(deviceID);
        while (CLocalNode* sensor = sensors.GetNext()) {
            // A sensor is free when its area parent is 0 or its own device. With device 12,
            // parents 0 and 12 are listed, while parent 30 means it already belongs elsewhere.
            const unsigned int area = sensor->GetAreaParentNodeID();
            if (area != 0 && area != sensor->GetDevID())
                continue;
            QTreeWidgetItem* row = NewRow(SensorPage::NodeName(sensor->GetNodeID(), false), ":/skin/sensor.png",
                                          sensor->GetNodeID());
            row->setData(0, ROLE_GROUP_KEY, deviceID);
            free << row;
        }
        // The device row is created after this test, so a device with no free sensor gets no row.
        if (free.isEmpty())
            continue;
        QTreeWidgetItem* deviceRow = NewRow(SensorPage::NodeName(deviceID, false), ":/skin/device.png", deviceID);
        deviceRow->addChildren(free);
        leftTree()->addTopLevelItem(deviceRow);
        deviceRow->setExpanded(true);
        m_leftGroups << deviceRow;
        m_leftLeaves << free;
    }
    leftTree()->resizeToContents();
}

void AMMAddRemoveAlarmInSpotDlg::slot_MoveToRight()
{
    QTreeWidgetItem* areaRow = rightTree()->topLevelItem(0);
    for (QTreeWidgetItem* row : Checked(m_leftLeaves)) {
        const unsigned int sensor = Key(row);
        {
            // If the node has gone meanwhile, the row moves with its old text.
            COneNodeIterator one(sensor);
            if (one.GetNode())
                row->setText(0, SensorPage::NodeName(sensor, true));
        }
        QTreeWidgetItem* device = row->parent();
        if (device) {
            // removeChild detaches the row without deleting it, so the same item, keys included,
            // can go into the other tree.
            device->removeChild(row);
            if (device->childCount() == 0) {
                // Must precede the delete: slot_MoveToLeft reads the key of every row in
                // m_leftGroups.
                m_leftGroups.removeAll(device);
                delete device;
            }
        }
        m_leftLeaves.removeAll(row);
        if (areaRow)
            areaRow->addChild(row);
        else
            rightTree()->addTopLevelItem(row);
        m_rightLeaves << row;
        // Left checked, the row would be picked up by the next move back.
        row->setCheckState(0, Qt::Unchecked);
    }
    moveRightButton()->setEnabled(false);
    leftTree()->resizeToContents();
    rightTree()->resizeToContents();
}

void AMMAddRemoveAlarmInSpotDlg::slot_MoveToLeft()
{
    for (QTreeWidgetItem* row : Checked(m_rightLeaves)) {
        const unsigned int sensor = Key(row);
        unsigned int deviceID = row->data(0, ROLE_GROUP_KEY).toUInt();
        {
            COneNodeIterator one(sensor);
            if (CLocalNode* node = one.GetNode()) {
                row->setText(0, SensorPage::NodeName(sensor, false));
                if (deviceID == 0)
                    deviceID = node->GetDevID();
            }
        }
        // Rows sit at the top level when slot_MoveToRight found no area row, and those need
        // takeTopLevelItem instead.
        if (QTreeWidgetItem* parent = row->parent())
            parent->removeChild(row);
        else
            rightTree()->takeTopLevelItem(rightTree()->indexOfTopLevelItem(row));
        m_rightLeaves.removeAll(row);
        QTreeWidgetItem* deviceRow = nullptr;
        for (QTreeWidgetItem* g : m_leftGroups)
            if (Key(g) == deviceID)
                deviceRow = g;
        // The device has no row if all its sensors were assigned or its last free one was moved
        // right. The new row goes to the end, not to its place in device order.
        if (!deviceRow) {
            deviceRow = NewRow(SensorPage::NodeName(deviceID, false), ":/skin/device.png", deviceID);
            leftTree()->addTopLevelItem(deviceRow);
            deviceRow->setExpanded(true);
            m_leftGroups << deviceRow;
        }
        // Stores the device found above for rows that came without a group key.
        row->setData(0, ROLE_GROUP_KEY, deviceID);
        deviceRow->addChild(row);
        m_leftLeaves << row;
        row->setCheckState(0, Qt::Unchecked);
    }
    if (QTreeWidgetItem* areaRow = rightTree()->topLevelItem(0))
        areaRow->setCheckState(0, Qt::Unchecked);
    moveLeftButton()->setEnabled(false);
    leftTree()->resizeToContents();
    rightTree()->resizeToContents();
}

void AMMAddRemoveAlarmInSpotDlg::slot_Enter()
{
    // Checked again because the area can disappear while the dialog is open.
    if (!IsArea(m_areaID)) {
        Zanth_MessageBox::Error(T("IDCS_PROMPT_AREA_NOT_EXIST"), this);
        return;
    }
    // Pairs of sensor and new area, 0 for none. With members 5 and 7 and right leaves 7 and 9, 7
    // cancels out, 9 is paired with m_areaID and 5, left over, with 0.
    std::list<std::pair<unsigned int, unsigned int>> changes;
    // The members at opening stay as loaded until a write succeeds.
    std::list<unsigned int> left = m_members;
    for (QTreeWidgetItem* row : m_rightLeaves) {
        const unsigned int sensor = Key(row);
        auto kept = std::find(left.begin(), left.end(), sensor);
        if (kept != left.end())
            left.erase(kept);
        else
            changes.emplace_back(sensor, m_areaID);
    }
    for (unsigned int gone : left)
        changes.emplace_back(gone, 0);
    // Nothing differs, so the base class finishes without a commit.
    if (changes.empty()) {
        TreeItemExchangeBaseDlg::slot_Enter();
        return;
    }
    SensorPage::Commit(this,
                       [&](CConfigPack& pack) {
                           bool ok = true;
                           // The call stands before "&& ok" so that the remaining sensors are
                           // still processed after one fails.
                           for (const auto& c : changes)
                               ok = CARROW_ChangeAreaOfSensor(pack, c.first, c.second) && ok;
                           return ok;
                       },
                       "IDCS_UPDATA_DATA");
}

void AMMAddRemoveAlarmInSpotDlg::slot_OnSaveResult(unsigned long dwLeftParam, long dwRightParam)
{
    // After a failed save m_members stays as it was, so the next slot_Enter works out the same
    // changes again.
    if (LastSaveSucceeded()) {
        m_members.clear();
        for (QTreeWidgetItem* row : m_rightLeaves)
            m_members.push_back(Key(row));
    }
    TreeItemExchangeBaseDlg::slot_OnSaveResult(dwLeftParam, dwRightParam);
}
