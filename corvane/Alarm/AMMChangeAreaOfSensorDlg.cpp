#include "corvane/Alarm/AMMChangeAreaOfSensorDlg.h"

#include <QIcon>
#include <QStandardItemModel>
#include <QTreeView>

#include "corvane/Alarm/SensorPageSupport.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/LinkBoard.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"

namespace {

QString T(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

QString LinkStyle(const char* colour)
{
    return QStringLiteral("LinkButton{border:0px; background:rgba(0,0,0,0); color:%1; font:12px; text-align:left;}")
        .arg(QLatin1String(colour));
}

// The sensor's area, or 0 unless the node is a sensor.
bool SensorArea(unsigned int sensorID, unsigned int& area)
{
    COneNodeIterator one(sensorID);
    CLocalNode* node = one.GetNode();
    if (!node || !node->IsAlarmIn())
        return false;
    area = node->GetAreaParentNodeID();
    return true;
}

} // namespace

AMMChangeAreaOfSensorDlg::AMMChangeAreaOfSensorDlg(QWidget* parent)
    : TitleLineViewBase(parent, true)
{
    setObjectName(QStringLiteral("AMMChangeAreaOfSensorDlg"));
    setMainTitle(T("IDCS_CHAGE_SENSOR_AREA"));
    setChildTitle(T("IDCS_CHAGE_SENSOR_AREA_ILLUSTRATE"));
    m_label = new BEXLabel(T("IDCS_SELECT_AREA"), body());
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_box = new BEXComboBoxTree(body());
    m_link = new LinkButton(T("IDCS_ADD_NEW_AREA"), QStringLiteral("CMDID_CREATE_AREA"), body());
    m_link->setEnterStyle(LinkStyle("#C7E294"), false);
    m_link->setLeaveStyle(LinkStyle("#839266"), true);
    body()->setMinimumSize(800, 177);
    connect(m_link, &QPushButton::clicked, this, &AMMChangeAreaOfSensorDlg::slot_createNewArea);
    connect(this, &AMMChangeAreaOfSensorDlg::sig_UpdateResource, this, &AMMChangeAreaOfSensorDlg::slot_UpdateResource,
            Qt::QueuedConnection);
    LoadAreaInfo();
    TANDREL_AddNodeUpdateObserver(static_cast<CUpdateOperator*>(this));
}

AMMChangeAreaOfSensorDlg::~AMMChangeAreaOfSensorDlg()
{
    TANDREL_DelNodeUpdateObserver(static_cast<CUpdateOperator*>(this));
}

void AMMChangeAreaOfSensorDlg::AddEntry(unsigned int areaID, unsigned int parentID, const QString& name)
{
    auto* entry = new QStandardItem(QIcon(QStringLiteral(":/skin/home.png")), name);
    entry->setData(areaID, ROLE_AREA);
    entry->setEditable(false);
    auto parent = m_areas.find(parentID);
    if (parentID != 0 && parent != m_areas.end())
        parent->second->appendRow(entry);
    else
        m_box->model()->appendRow(entry);
    // An ID already filed keeps its first entry.
    m_areas.emplace(areaID, entry);
}

void AMMChangeAreaOfSensorDlg::LoadAreaInfo()
{
    m_box->model()->clear();
    m_areas.clear();
    CAreaTreeNLRIterator it;
    while (CLocalNode* node = it.GetNext()) {
        if (!node->IsArea())
            continue;
        char name[64] = {};
        node->GetNodeName(name, sizeof name);
        name[sizeof name - 1] = '\0';
        AddEntry(node->GetNodeID(), node->GetAreaParentNodeID(), QString::fromUtf8(name));
    }
}

void AMMChangeAreaOfSensorDlg::DropEntry(QStandardItem* entry)
{
    // The whole subtree leaves the map, so that no ID points at a freed entry.
    std::vector<QStandardItem*> walk{entry};
    while (!walk.empty()) {
        QStandardItem* at = walk.back();
        walk.pop_back();
        for (int r = 0; r < at->rowCount(); ++r)
            walk.push_back(at->child(r));
        for (auto it = m_areas.begin(); it != m_areas.end();)
            it = it->second == at ? m_areas.erase(it) : std::next(it);
    }
    QStandardItem* parent = entry->parent();
    if (parent)
        parent->removeRow(entry->row());
    else
        m_box->model()->removeRow(entry->row());
}

unsigned int AMMChangeAreaOfSensorDlg::CurrentArea() const
{
    QStandardItem* entry = m_box->currentItem();
    return entry ? entry->data(ROLE_AREA).toUInt() : 0;
}

bool AMMChangeAreaOfSensorDlg::SelectArea(unsigned int areaID)
{
    auto it = m_areas.find(areaID);
    if (it == m_areas.end())
        return false;
    const QModelIndex index = it->second->index();
    m_box->treeView()->setCurrentIndex(index);
    m_box->setRootModelIndex(index.parent());
    m_box->setCurrentIndex(index.row());
    m_box->setRootModelIndex(QModelIndex());
    m_box->treeView()->setCurrentIndex(index);
    return true;
}

bool AMMChangeAreaOfSensorDlg::SetExeParam(unsigned int sensorID, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(sensorID, param);
    m_sensorID = sensorID;
    unsigned int area = 0;
    if (!SensorArea(sensorID, area)) {
        Zanth_MessageBox::Error(T("IDCS_PROMPT_SENSOR_NOT_EXIST"), this);
        slot_Cancel();
        return true;
    }
    setMainTitle(T("IDCS_CHANGE_DEVICE_NAME_S").replace(QLatin1String("%1"), SensorPage::NodeName(sensorID, true)));
    if (!SelectArea(area) && m_box->model()->rowCount() > 0) {
        m_box->setCurrentIndex(0);
        m_box->treeView()->setCurrentIndex(m_box->model()->index(0, 0));
    }
    return true;
}

void AMMChangeAreaOfSensorDlg::slot_Enter()
{
    unsigned int current = 0;
    if (!SensorArea(m_sensorID, current))
        return;
    const unsigned int area = CurrentArea();
    if (area == 0 || area == current) {
        TitleLineViewBase::slot_Enter();
        return;
    }
    SensorPage::Commit(this, [&](CConfigPack& pack) { return CARROW_ChangeAreaOfSensor(pack, m_sensorID, area); },
                       "IDCS_SAVING_DATA");
}

void AMMChangeAreaOfSensorDlg::slot_createNewArea()
{
    CFunPageShortcutManager::Instance()->ExecuteShortcut(0x102039, 0, _tagFunc_Page_Jump_Param{});
}

void AMMChangeAreaOfSensorDlg::Queue(const _NodeUpdateInfoTag& tag)
{
    m_lock.Lock();
    m_tags.push_back(tag);
    m_lock.Unlock();
}

void AMMChangeAreaOfSensorDlg::AddAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack&)
{
    if (!node || !node->IsArea())
        return;
    char name[128] = {};
    node->GetNodeName(name, sizeof name);
    name[sizeof name - 1] = '\0';
    Queue({node->GetNodeID(), parent ? parent->GetNodeID() : 0, QString::fromUtf8(name), 0});
}

void AMMChangeAreaOfSensorDlg::ModifyItem(const CLocalNode*, const CLocalNode* now, CConfigPack&)
{
    if (!now || !now->IsArea())
        return;
    char name[128] = {};
    now->GetNodeName(name, sizeof name);
    name[sizeof name - 1] = '\0';
    Queue({now->GetNodeID(), 0, QString::fromUtf8(name), 1});
}

void AMMChangeAreaOfSensorDlg::DeleteAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack&)
{
    if (node && node->IsArea())
        Queue({node->GetNodeID(), parent ? parent->GetNodeID() : 0, QString(), 2});
}

void AMMChangeAreaOfSensorDlg::UpdateCompleted() { emit sig_UpdateResource(); }

void AMMChangeAreaOfSensorDlg::slot_UpdateResource()
{
    for (;;) {
        m_lock.Lock();
        if (m_tags.empty()) {
            m_lock.Unlock();
            return;
        }
        const _NodeUpdateInfoTag tag = m_tags.front();
        m_tags.pop_front();
        m_lock.Unlock();
        auto it = m_areas.find(tag.nodeID);
        switch (tag.kind) {
        case 0:
            AddEntry(tag.nodeID, tag.parentID, tag.name);
            break;
        case 1:
            if (it != m_areas.end())
                it->second->setText(tag.name);
            break;
        case 2:
            if (it != m_areas.end())
                DropEntry(it->second);
            break;
        default:
            break;
        }
    }
}

void AMMChangeAreaOfSensorDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    m_label->setGeometry(0, 61, 295, 30);
    m_box->setGeometry(305, 61, 200, 30);
    m_link->setGeometry(515, 61, 200, 30);
    m_cancel->setGeometry(510, 145, 90, 32);
    m_ok->setGeometry(640, 145, 90, 32);
}
