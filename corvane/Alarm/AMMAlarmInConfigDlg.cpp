#include "corvane/Alarm/AMMAlarmInConfigDlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QSignalBlocker>

#include "corvane/Alarm/AlarmDefine.h"
#include "corvane/Alarm/SensorPageSupport.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"

namespace {

QString T(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

enum : unsigned int { KIND_ADD = 0, KIND_MODIFY = 1, KIND_OWNER = 3, KIND_DELETE = 4 };
enum : unsigned int { TYPE_CHANNEL = 0x81, TYPE_AREA = 0x82 };
enum : unsigned int {
    PAGE_SELF = 0x102085,
    PAGE_ADD_REMOVE = 0x102088,
    PAGE_RENAME = 0x102087,
    PAGE_LINKAGE = 0x10208a,
    PAGE_MOVE = 0x10208b
};

const QString kListStyle = QStringLiteral("VistaTreeWidget { border: 1px solid rgb(89,90,90); background: transparent; "
                                          "background-color: #14191E;color: #FFFFFF; }");

bool IsAreaOrSensor(const CLocalNode* node) { return node && (node->IsArea() || node->IsAlarmIn()); }

} // namespace

AMMAlarmInConfigDlg::AMMAlarmInConfigDlg(QWidget* parent)
    : ModifyBodyViewBase(QStringLiteral("CMDID_CHANGE_ALARM_IN_CONFIG"), parent)
{
    setObjectName(QStringLiteral("AMMAlarmInConfigDlg"));
    m_outline = new QFrame(this);
    m_outline->setStyleSheet(
        QStringLiteral("QFrame { border-color: rgb(89,90,90);  border-style: solid; border-width: 1px; }"));
    m_buttonBar = new StretchImage(QStringLiteral(":/skin/MenuMiddle.png"), this);
    auto* layout = new QHBoxLayout(m_buttonBar);
    layout->setContentsMargins(6, 2, 6, 2);
    m_addRemove = SensorPage::NewButton("IDCS_ADD_REMOVE_ALARMIN_IN_AREA", ":/skin/btn_add_remove_sensor.png", m_buttonBar);
    m_rename = SensorPage::NewButton("IDCS_CHANGE_NAME", ":/skin/btn_rename.png", m_buttonBar);
    m_setRelate = SensorPage::NewButton("IDCS_SET_ALARM_TRGGER", ":/skin/btn_set_alarm_relate.png", m_buttonBar);
    m_changeArea = SensorPage::NewButton("IDCS_CHANGE_AREA_OF_SENSOR", ":/skin/btn_change_area_of_sensor.png", m_buttonBar);
    for (CustomButton* b : {m_addRemove, m_rename, m_setRelate, m_changeArea}) {
        layout->addWidget(b);
        b->setEnabled(false);
    }
    layout->addStretch(1);
    m_tree = new CheckBoxTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setStyleSheet(QStringLiteral("CheckBoxTreeWidget{ background-color: rgb(28, 35, 41);  }"));
    m_sound = new BEXCheckBox(T("IDCS_TRIGGER_SOUND_PLAY"), this);
    m_sound->setEnabled(false);
    m_previewLabel = new BEXLabel(T("IDCS_ASSOCIATE_LIVE_MP"), this);
    m_previewList = SensorPage::NewCameraList(this, 230, kListStyle);
    m_recordLabel = new BEXLabel(T("IDCS_ASSOCIATE_RECORD_MP"), this);
    m_recordList = SensorPage::NewCameraList(this, 230, kListStyle);
    ShowDetails(false);
    setMainTitle(T("IDCS_CHANGE_SENSOR_SET"));
    setChildTitle(T("IDCS_CHANGE_SENSOR_SET_ILLUSTRATE"));
    connect(this, &AMMAlarmInConfigDlg::sig_UpdateResource, this, &AMMAlarmInConfigDlg::slot_UpdateResource,
            Qt::QueuedConnection);
    connect(this, &AMMAlarmInConfigDlg::sig_AddTriggerInfo, this, &AMMAlarmInConfigDlg::slot_AddTriggerInfo,
            Qt::QueuedConnection);
    connect(this, &AMMAlarmInConfigDlg::sig_DeleteTriggerInfo, this, &AMMAlarmInConfigDlg::slot_DeleteTriggerInfo,
            Qt::QueuedConnection);
    // The highlighted row decides: Qt's current row may be one the operator let go.
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] { slot_itemSelect(HighlightedRow(m_tree)); });
    connect(m_addRemove, &QPushButton::clicked, this, &AMMAlarmInConfigDlg::OnBnClickedBtnAddRemove);
    connect(m_rename, &QPushButton::clicked, this, &AMMAlarmInConfigDlg::OnBnClickedBtnRename);
    connect(m_setRelate, &QPushButton::clicked, this, &AMMAlarmInConfigDlg::OnBnClickedBtnSetRelate);
    connect(m_changeArea, &QPushButton::clicked, this, &AMMAlarmInConfigDlg::OnBnClickedBtnChangeSensorArea);
    // The task panel's links to the same four pages take the chosen row as the buttons do.
    taskPane()->BindLink(QStringLiteral("CMDID_ADD_REMOVE_ALARM_IN_SPOT"), m_addRemove);
    taskPane()->BindLink(QStringLiteral("CMDID_CHANGE_ALARM_IN_SPOT_NAME"), m_rename);
    taskPane()->BindLink(QStringLiteral("CMDID_SET_ALARM_IN_RELATE_ACTION"), m_setRelate);
    taskPane()->BindLink(QStringLiteral("CMDID_CHANGE_AREA_OF_SENSOR"), m_changeArea);
    TANDREL_AddNodeUpdateObserver(static_cast<CUpdateOperator*>(this));
    HALVARD_AddTriggerUpdateObserver(static_cast<CTrigggerUpdate*>(this));
}

AMMAlarmInConfigDlg::~AMMAlarmInConfigDlg()
{
    TANDREL_DelNodeUpdateObserver(static_cast<CUpdateOperator*>(this));
    HALVARD_DelTriggerUpdateObserver(static_cast<CTrigggerUpdate*>(this));
}

// ---------------------------------------------------------------- observers (other threads)

void AMMAlarmInConfigDlg::Queue(const _NodeUpdateInfoTag& tag)
{
    m_lock.Lock();
    m_tags.push_back(tag);
    m_lock.Unlock();
}

void AMMAlarmInConfigDlg::TagOf(const CLocalNode* node, unsigned int owner, unsigned int kind, int nameSize)
{
    _NodeUpdateInfoTag tag;
    tag.nodeID = node->GetNodeID();
    tag.ownerAreaID = owner;
    std::vector<char> name(size_t(nameSize), '\0');
    if (node->IsArea())
        node->GetNodeName(name.data(), nameSize);
    else
        node->GetNodeFullName(name.data(), nameSize);
    name[size_t(nameSize) - 1] = '\0';
    tag.name = QString::fromUtf8(name.data());
    tag.kind = kind;
    tag.nodeType = node->GetNodeType();
    Queue(tag);
}

void AMMAlarmInConfigDlg::OnAddObserver()
{
    m_lock.Lock();
    CSensorAreaTreeNLRIterator it;
    while (CLocalNode* node = it.GetNext())
        if (IsAreaOrSensor(node))
            TagOf(node, node->GetAreaParentNodeID(), KIND_ADD);
    m_lock.Unlock();
    emit sig_UpdateResource(0, 0);
}

void AMMAlarmInConfigDlg::AddAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack&)
{
    if (IsAreaOrSensor(node))
        TagOf(node, parent ? parent->GetNodeID() : 0, KIND_ADD);
}

void AMMAlarmInConfigDlg::ModifyAreaTree(const CLocalNode*, const CLocalNode* newArea, const CLocalNode* node,
                                         CConfigPack&)
{
    if (node && node->IsAlarmIn())
        TagOf(node, newArea ? newArea->GetNodeID() : 0, KIND_OWNER);
}

void AMMAlarmInConfigDlg::DeleteAreaTree(const CLocalNode*, const CLocalNode* node, CConfigPack&)
{
    if (!IsAreaOrSensor(node))
        return;
    _NodeUpdateInfoTag tag;
    tag.nodeID = node->GetNodeID();
    tag.kind = KIND_DELETE;
    tag.nodeType = node->GetNodeType();
    Queue(tag);
}

void AMMAlarmInConfigDlg::ModifyItem(const CLocalNode*, const CLocalNode* now, CConfigPack&)
{
    if (!now)
        return;
    if (IsAreaOrSensor(now)) {
        TagOf(now, now->GetAreaParentNodeID(), KIND_MODIFY);
        return;
    }
    if (!now->IsPU())
        return;
    auto members = [&](CIteratorBase& it) {
        while (CLocalNode* member = it.GetNext()) {
            const unsigned int area = member->GetAreaParentNodeID();
            if (area == 0)
                continue;
            COneNodeIterator one(area);
            CLocalNode* owner = one.GetNode();
            if (owner && owner->IsArea())
                TagOf(member, area, KIND_MODIFY, 256);
        }
    };
    CDevSensorIterator sensors(now->GetNodeID());
    members(sensors);
    CDevCHIterator channels(now->GetNodeID());
    members(channels);
}

void AMMAlarmInConfigDlg::UpdateCompleted() { emit sig_UpdateResource(1, 0); }

bool AMMAlarmInConfigDlg::IsSelected(unsigned int nodeID)
{
    m_lock.Lock();
    const bool selected = m_selected != 0 && m_selected == nodeID;
    m_lock.Unlock();
    return selected;
}

void AMMAlarmInConfigDlg::AddAlarmTrigger(CTriggerNode* rule)
{
    if (rule && IsSelected(rule->GetNodeID()))
        emit sig_AddTriggerInfo(rule->GetTriggerType(), rule->GetTriggerNodeID());
}

void AMMAlarmInConfigDlg::DelAlarmTrigger(CTriggerNode* rule)
{
    if (rule && IsSelected(rule->GetNodeID()))
        emit sig_DeleteTriggerInfo(rule->GetTriggerType(), rule->GetTriggerNodeID());
}

// ---------------------------------------------------------------- GUI thread

void AMMAlarmInConfigDlg::slot_UpdateResource(ulong, ulong)
{
    for (;;) {
        m_lock.Lock();
        if (m_tags.empty()) {
            m_lock.Unlock();
            break;
        }
        const _NodeUpdateInfoTag tag = m_tags.front();
        m_tags.pop_front();
        m_lock.Unlock();
        switch (tag.kind) {
        case KIND_ADD:
            AddTreeItem(tag);
            break;
        case 1:
        case 2:
            ModifyTreeItem(tag);
            break;
        case KIND_OWNER:
            ChangeOwnerArea(tag);
            break;
        case KIND_DELETE:
            DeleteTreeItem(tag);
            break;
        default:
            break;
        }
    }
    m_tree->resizeToContents();
}

void AMMAlarmInConfigDlg::AddTreeItem(const _NodeUpdateInfoTag& tag)
{
    auto* row = new QTreeWidgetItem;
    row->setText(0, tag.name);
    row->setIcon(0, QIcon(tag.nodeType == TYPE_AREA ? QStringLiteral(":/skin/home.png") : QStringLiteral(":/skin/sensor.png")));
    row->setData(0, SensorPage::ROLE_NODE, tag.nodeID);
    if (QTreeWidgetItem* owner = tag.ownerAreaID ? SensorPage::FindRow(m_tree, tag.ownerAreaID) : nullptr)
        owner->addChild(row);
    else
        m_tree->addTopLevelItem(row);
}

void AMMAlarmInConfigDlg::ModifyTreeItem(const _NodeUpdateInfoTag& tag)
{
    if (QTreeWidgetItem* row = SensorPage::FindRow(m_tree, tag.nodeID))
        row->setText(0, tag.name);
    if (tag.nodeType == TYPE_AREA) {
        for (VistaTreeWidget* list : {m_previewList, m_recordList})
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = list->topLevelItem(i);
                COneNodeIterator one(SensorPage::RowNode(row));
                CLocalNode* node = one.GetNode();
                if (node && node->GetAreaParentNodeID() == tag.nodeID)
                    row->setText(1, tag.name);
            }
        return;
    }
    if (SensorPage::RowNode(HighlightedRow(m_tree)) == tag.nodeID) {
        COneNodeIterator one(tag.nodeID);
        if (one.GetNode())
            SetLabels(tag.nodeID);
    }
    if (tag.nodeType == TYPE_CHANNEL)
        for (VistaTreeWidget* list : {m_previewList, m_recordList})
            if (QTreeWidgetItem* row = SensorPage::FindRow(list, tag.nodeID))
                row->setText(0, tag.name);
}

void AMMAlarmInConfigDlg::ChangeOwnerArea(const _NodeUpdateInfoTag& tag)
{
    if (QTreeWidgetItem* row = SensorPage::FindRow(m_tree, tag.nodeID))
        RemoveRow(row);
    QTreeWidgetItem* owner = tag.ownerAreaID ? SensorPage::FindRow(m_tree, tag.ownerAreaID) : nullptr;
    if (!owner)
        return;
    auto* row = new QTreeWidgetItem;
    row->setText(0, tag.name);
    row->setIcon(0, QIcon(QStringLiteral(":/skin/sensor.png")));
    row->setData(0, SensorPage::ROLE_NODE, tag.nodeID);
    owner->addChild(row);
}

void AMMAlarmInConfigDlg::DeleteTreeItem(const _NodeUpdateInfoTag& tag)
{
    if (QTreeWidgetItem* row = SensorPage::FindRow(m_tree, tag.nodeID))
        RemoveRow(row);
}

void AMMAlarmInConfigDlg::RemoveRow(QTreeWidgetItem* row)
{
    QTreeWidgetItem* chosen = HighlightedRow(m_tree);
    bool goes = false;
    for (QTreeWidgetItem* at = chosen; at && !goes; at = at->parent())
        goes = at == row;
    {
        // Qt would highlight another row on its own: the operator chooses the next one.
        const QSignalBlocker quiet(m_tree);
        delete row;
        m_tree->setCurrentItem(goes ? nullptr : chosen);
    }
    if (goes)
        slot_itemSelect(nullptr);
}

void AMMAlarmInConfigDlg::ShowDetails(bool show)
{
    m_sound->setVisible(show);
    m_previewLabel->setVisible(show);
    m_previewList->setVisible(show);
    // The record list is kept filled but never shown here.
    m_recordLabel->hide();
    m_recordList->hide();
}

void AMMAlarmInConfigDlg::SetLabels(unsigned int sensorID)
{
    const QString name = SensorPage::NodeName(sensorID, true);
    m_previewLabel->setText(T("IDCS_ASSOCIATE_LIVE_MP").replace(QLatin1String("%1"), name));
    m_recordLabel->setText(T("IDCS_ASSOCIATE_RECORD_MP").replace(QLatin1String("%1"), name));
}

void AMMAlarmInConfigDlg::initAlarmInInfo(unsigned int sensorID)
{
    m_sound->setChecked(false);
    m_previewList->clear();
    m_recordList->clear();
    SetLabels(sensorID);
    CAlarmTriggerIterator rules(sensorID, OSSIC_ALARM_TYPE::ALARM_SENSOR);
    while (CTriggerNode* rule = rules.GetNext())
        slot_AddTriggerInfo(rule->GetTriggerType(), rule->GetTriggerNodeID());
    ShowDetails(true);
}

void AMMAlarmInConfigDlg::slot_itemSelect(QTreeWidgetItem* current)
{
    const unsigned int nodeID = SensorPage::RowNode(current);
    m_lock.Lock();
    m_selected = current ? nodeID : 0;
    m_lock.Unlock();
    bool sensor = false, area = false;
    if (current) {
        COneNodeIterator one(nodeID);
        if (CLocalNode* node = one.GetNode()) {
            sensor = node->IsAlarmIn();
            area = node->IsArea();
        }
    }
    if (sensor) {
        m_addRemove->setEnabled(false);
        for (CustomButton* b : {m_rename, m_setRelate, m_changeArea})
            b->setEnabled(true);
        initAlarmInInfo(nodeID);
    } else {
        // An area, or nothing chosen.
        m_addRemove->setEnabled(area);
        for (CustomButton* b : {m_rename, m_setRelate, m_changeArea})
            b->setEnabled(false);
        ShowDetails(false);
    }
}

void AMMAlarmInConfigDlg::slot_AddTriggerInfo(ulong type, ulong target)
{
    switch (type) {
    case VEYRA_DEFINE::TRIGGER_RECORD:
        SensorPage::AddCameraRow(m_recordList, unsigned(target));
        break;
    case VEYRA_DEFINE::TRIGGER_PREVIEW:
        SensorPage::AddCameraRow(m_previewList, unsigned(target));
        break;
    case VEYRA_DEFINE::TRIGGER_AUDIO:
        m_sound->setChecked(true);
        break;
    default:
        break;
    }
}

void AMMAlarmInConfigDlg::slot_DeleteTriggerInfo(ulong type, ulong target)
{
    switch (type) {
    case VEYRA_DEFINE::TRIGGER_RECORD:
        delete SensorPage::FindRow(m_recordList, unsigned(target));
        break;
    case VEYRA_DEFINE::TRIGGER_PREVIEW:
        delete SensorPage::FindRow(m_previewList, unsigned(target));
        break;
    case VEYRA_DEFINE::TRIGGER_AUDIO:
        m_sound->setChecked(false);
        break;
    default:
        break;
    }
}

bool AMMAlarmInConfigDlg::SetExeParam(unsigned int nodeID, _tagFunc_Page_Jump_Param param)
{
    ModifyBodyViewBase::SetExeParam(nodeID, param);
    if (QTreeWidgetItem* row = SensorPage::FindRow(m_tree, nodeID)) {
        m_tree->setCurrentItem(row);
        slot_itemSelect(row);
    }
    return true;
}

void AMMAlarmInConfigDlg::OpenPage(unsigned int target)
{
    const unsigned int nodeID = SensorPage::RowNode(HighlightedRow(m_tree));
    if (nodeID == 0 || !CShortcutIterator(PAGE_SELF).HasItem())
        return;
    CFunPageShortcutManager::Instance()->ExecuteShortcut(target, nodeID, _tagFunc_Page_Jump_Param{});
}

void AMMAlarmInConfigDlg::OnBnClickedBtnAddRemove() { OpenPage(PAGE_ADD_REMOVE); }
void AMMAlarmInConfigDlg::OnBnClickedBtnRename() { OpenPage(PAGE_RENAME); }
void AMMAlarmInConfigDlg::OnBnClickedBtnSetRelate() { OpenPage(PAGE_LINKAGE); }
void AMMAlarmInConfigDlg::OnBnClickedBtnChangeSensorArea() { OpenPage(PAGE_MOVE); }

void AMMAlarmInConfigDlg::resizeEvent(QResizeEvent* event)
{
    ModifyBodyViewBase::resizeEvent(event);
    const int w = width(), h = height();
    const int left = w * 20 / 100;
    m_outline->setGeometry(left, 140, w - left - 10, h - 140 - 10);
    m_buttonBar->setGeometry(left, 140, w - left - 10, 33);
    m_tree->setGeometry(left, 175, w * 16 / 100, qMax(0, h - 46 - 175));
    const int x = w * 36 / 100 + 180;
    m_sound->setGeometry(x, 230, 480, 20);
    m_previewLabel->setGeometry(x, 290, 480, 20);
    const int share = qMax(0, (h - 46 - 310 - 20) / 2);
    m_previewList->setGeometry(x, 310, 480, share);
    m_recordLabel->setGeometry(x, 310 + share, 480, 20);
    m_recordList->setGeometry(x, 330 + share, 480, share);
}
