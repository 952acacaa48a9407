/*
 * Edits a sensor's linkage rules as a difference between what was loaded and what the widgets
 * show. SetExeParam reads the rules into a sound flag and two target sets, then fills the check
 * box and lists from them; the buttons change only the rows. slot_Enter compares rows with sets
 * and packs just the creations and deletions that differ. The flag and sets are the baseline for
 * that comparison, so they move forward only in slot_OnSaveResult, after a successful write.
 */
#include "corvane/Alarm/AMMSetAlarmInRelateActionDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>

#include "corvane/Alarm/AlarmDefine.h"
#include "corvane/Alarm/SensorPageSupport.h"
#include "corvane/devices/MonitorSpotBoxes.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/ConfigPack.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "platform/halvard/Halvard.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {

QString T(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

// The alarm type used for every rule this page reads, creates or deletes.
const unsigned char kSensor = OSSIC_ALARM_TYPE::ALARM_SENSOR;

bool IsSensor(unsigned int nodeID)
{
    COneNodeIterator one(nodeID);
    CLocalNode* node = one.GetNode();
    return node && node->IsAlarmIn();
}

const QString kListStyle = QStringLiteral("VistaTreeWidget { border: 1px solid rgb(89,90,90); }");

// The trailing stretch takes the spare width, which keeps both buttons at the left edge. The
// buttons end up as children of the bar, so hiding the bar hides them as well.
QWidget* NewBar(QWidget* parent, CustomButton* add, CustomButton* remove)
{
    auto* bar = new QWidget(parent);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(add);
    layout->addWidget(remove);
    layout->addStretch(1);
    add->setParent(bar);
    remove->setParent(bar);
    return bar;
}

} // namespace

AMMSetAlarmInRelateActionDlg::AMMSetAlarmInRelateActionDlg(QWidget* parent)
    : TitleLineViewBase(parent, true)
{
    setObjectName(QStringLiteral("AMMSetAlarmInRelateActionDlg"));
    QWidget* area = body();
    m_sound = new BEXCheckBox(T("IDCS_TRIGGER_SOUND_PLAY"), area);
    m_previewHeading = new BEXLabel(T("IDCS_ASSOCIAI_PREVIEW_MP_SET"), area);
    m_previewLine = SensorPage::NewSectionBar(area);
    m_addPreview = SensorPage::NewButton("IDCS_BTN_ADD_PREVIEW_CAMERA", ":/skin/btn_add_preview_camera.png", area);
    m_removePreview = SensorPage::NewButton("IDCS_BTN_REMOVE_PREVIEW_CAMERA", ":/skin/btn_remove_preview_camera.png", area);
    m_previewBar = NewBar(area, m_addPreview, m_removePreview);
    m_previewList = SensorPage::NewCameraList(area, 240, kListStyle);
    m_recordHeading = new BEXLabel(T("IDCS_ASSOCIAT_RECORD_CAMERA_SET"), area);
    m_recordLine = SensorPage::NewSectionBar(area);
    m_addRecord = SensorPage::NewButton("IDCS_BTN_ADD_RECORD_CAMERA", ":/skin/btn_add_record_camera.png", area);
    m_removeRecord = SensorPage::NewButton("IDCS_BTN_REMOVE_RECORD_CAMERA", ":/skin/btn_remove_record_camera.png", area);
    m_recordBar = NewBar(area, m_addRecord, m_removeRecord);
    m_recordList = SensorPage::NewCameraList(area, 240, kListStyle);
    area->setMinimumSize(800, 440);
    m_ok->setText(T("IDCS_SAVE"));
    setMainTitle(T("IDCS_CHANGE_SENSOR_ALARM_TRIGGER_S"));
    setChildTitle(T("IDCS_SET_SENSOR_ALARM_TRIGGER_ILLUSTRATE"));
    m_removePreview->setEnabled(false);
    m_removeRecord->setEnabled(false);
    // The casts give the braced list one element type, QWidget*, without which the loop would not
    // compile. Hiding leaves the record list's rows in place, so loading and saving still work on
    // them.
    for (QWidget* w : {static_cast<QWidget*>(m_recordHeading), m_recordLine, m_recordBar,
                       static_cast<QWidget*>(m_recordList)})
        w->hide();
    connect(m_addPreview, &QPushButton::clicked, this, &AMMSetAlarmInRelateActionDlg::OnBnClickedBtnAddLiveChannal);
    connect(m_addRecord, &QPushButton::clicked, this, &AMMSetAlarmInRelateActionDlg::OnBnClickedBtnAddRecChannal);
    // The highlighted rows decide: Qt's current row may be one the operator let go.
    connect(m_previewList, &QTreeWidget::itemSelectionChanged, this,
            [this] { slot_enableRemoveLiveMonitorSpot(HighlightedRow(m_previewList)); });
    connect(m_recordList, &QTreeWidget::itemSelectionChanged, this,
            [this] { slot_enableRemoveVideoMonitorSpot(HighlightedRow(m_recordList)); });
    connect(m_removePreview, &QPushButton::clicked, this, &AMMSetAlarmInRelateActionDlg::slot_removeLiveMonitorSpot);
    connect(m_removeRecord, &QPushButton::clicked, this, &AMMSetAlarmInRelateActionDlg::slot_removeVideoMonitorSpot);
}

// Rebuilds the baseline from the rule tree. Everything is reset before the sensor check, so a
// false result leaves an empty baseline and not the previous sensor's rules.
bool AMMSetAlarmInRelateActionDlg::GetAlarmTriggerInfo(unsigned int sensorID)
{
    m_soundFlag = false;
    m_sound->setChecked(false);
    m_previewTargets.clear();
    m_recordTargets.clear();
    if (!IsSensor(sensorID))
        return false;
    CAlarmTriggerIterator rules(sensorID, kSensor);
    while (CTriggerNode* rule = rules.GetNext()) {
        switch (rule->GetTriggerType()) {
        case VEYRA_DEFINE::TRIGGER_AUDIO:
            m_soundFlag = true;
            break;
        case VEYRA_DEFINE::TRIGGER_PREVIEW:
            m_previewTargets.insert(rule->GetTriggerNodeID());
            break;
        case VEYRA_DEFINE::TRIGGER_RECORD:
            m_recordTargets.insert(rule->GetTriggerNodeID());
            break;
        // Other actions, such as TRIGGER_PTZ or TRIGGER_EMAIL, enter neither set, so a save from
        // this page neither creates nor deletes them.
        default:
            break;
        }
    }
    return true;
}

void AMMSetAlarmInRelateActionDlg::FillList(VistaTreeWidget* list, const std::set<unsigned int>& targets)
{
    list->clear();
    // A std::set iterates in ascending order, so the rows appear sorted by node ID.
    for (unsigned int target : targets)
        SensorPage::AddCameraRow(list, target);
}

// The page can be filled repeatedly, so both branches set the button states explicitly; otherwise
// a visit without a valid sensor would leave the controls disabled for the next one. The result is
// true even when the node is no sensor and the page cancels itself.
bool AMMSetAlarmInRelateActionDlg::SetExeParam(unsigned int sensorID, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(sensorID, param);
    m_sensorID = sensorID;
    const bool sensor = GetAlarmTriggerInfo(sensorID);
    QString title = T("IDCS_CHANGE_SENSOR_ALARM_TRIGGER_S");
    setMainTitle(title.replace(QLatin1String("%1"), sensor ? SensorPage::NodeName(sensorID, true) : QString()));
    if (sensor) {
        m_sound->setChecked(m_soundFlag);
        FillList(m_previewList, m_previewTargets);
        FillList(m_recordList, m_recordTargets);
        for (QWidget* w : {static_cast<QWidget*>(m_ok), static_cast<QWidget*>(m_cancel),
                           static_cast<QWidget*>(m_sound), static_cast<QWidget*>(m_addPreview),
                           static_cast<QWidget*>(m_addRecord)})
            w->setEnabled(true);
        // Narrows what the loop above just enabled: with 4 preview rows loaded the add button goes
        // off again, with 3 it stays on.
        m_addPreview->setEnabled(m_previewList->topLevelItemCount() < MAX_PREVIEW);
        m_addRecord->setEnabled(m_recordList->topLevelItemCount() < MAX_RECORD);
    } else {
        m_previewList->clear();
        m_recordList->clear();
        for (QWidget* w : {static_cast<QWidget*>(m_ok), static_cast<QWidget*>(m_sound),
                           static_cast<QWidget*>(m_addPreview), static_cast<QWidget*>(m_addRecord)})
            w->setEnabled(false);
        m_cancel->setEnabled(true);
    }
    // Nothing is highlighted after a fresh fill, so there is nothing to remove until a selection
    // change turns these on.
    m_removePreview->setEnabled(false);
    m_removeRecord->setEnabled(false);
    if (!sensor) {
        // No alarm input chosen, or none left: nothing to link.
        Zanth_MessageBox::Error(T("IDCS_PROMPT_SENSOR_NOT_EXIST"), this);
        slot_Cancel();
    }
    return true;
}

void AMMSetAlarmInRelateActionDlg::AddChosen(VistaTreeWidget* list, CustomButton* add,
                                             const std::set<unsigned int>& chosen, int max)
{
    // The count is checked after each insert, so the list should be below max on entry. With 3
    // rows, max 4 and chosen {7, 9}, camera 7 becomes the fourth row, the button goes off and 9 is
    // dropped.
    for (unsigned int channel : chosen) {
        SensorPage::AddCameraRow(list, channel);
        if (list->topLevelItemCount() >= max) {
            add->setEnabled(false);
            break;
        }
    }
}

void AMMSetAlarmInRelateActionDlg::AddCameras(int kind, VistaTreeWidget* list, CustomButton* add, int max)
{
    // Taken from the rows, not from the loaded targets, so the box is given cameras that were
    // added but not yet saved, and not those already removed.
    std::set<unsigned int> linked = ListedTargets(list);
    DEVICE::AMMAddRelateMonitorSpotBox box(kind, linked, nullptr);
    // A result other than 1 leaves the list and its button as they were.
    if (box.exec() != 1)
        return;
    std::set<unsigned int> chosen;
    box.GetAddMonitorSpot(chosen);
    AddChosen(list, add, chosen, max);
}

void AMMSetAlarmInRelateActionDlg::OnBnClickedBtnAddLiveChannal()
{
    AddCameras(0, m_previewList, m_addPreview, MAX_PREVIEW);
}

void AMMSetAlarmInRelateActionDlg::OnBnClickedBtnAddRecChannal()
{
    AddCameras(1, m_recordList, m_addRecord, MAX_RECORD);
}

void AMMSetAlarmInRelateActionDlg::slot_enableRemoveLiveMonitorSpot(QTreeWidgetItem* row)
{
    m_removePreview->setEnabled(row != nullptr);
}

void AMMSetAlarmInRelateActionDlg::slot_enableRemoveVideoMonitorSpot(QTreeWidgetItem* row)
{
    m_removeRecord->setEnabled(row != nullptr);
}

void AMMSetAlarmInRelateActionDlg::RemoveChosen(VistaTreeWidget* list, CustomButton* add, CustomButton* remove)
{
    // selectedItems returns a list of its own, and deleting a QTreeWidgetItem takes it out of the
    // tree, so the rows can be deleted while that list is walked. Nothing is written here; the
    // rules go only when slot_Enter packs the difference.
    qDeleteAll(list->selectedItems());
    list->setCurrentItem(nullptr);
    add->setEnabled(true);
    remove->setEnabled(false);
}

void AMMSetAlarmInRelateActionDlg::slot_removeLiveMonitorSpot()
{
    RemoveChosen(m_previewList, m_addPreview, m_removePreview);
}

void AMMSetAlarmInRelateActionDlg::slot_removeVideoMonitorSpot()
{
    RemoveChosen(m_recordList, m_addRecord, m_removeRecord);
}

// The set is taken by value because it is used up here, while the member must survive in case the
// save fails. For loaded {3, 5, 8} and rows 5 and 9, erasing 5 succeeds, 9 is not found and gets a
// creation, and the leftover 3 and 8 get deletions.
void AMMSetAlarmInRelateActionDlg::DiffInto(CConfigPack& pack, VistaTreeWidget* list, std::set<unsigned int> loaded,
                                            unsigned char action)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const unsigned int node = SensorPage::RowNode(list->topLevelItem(i));
        if (loaded.erase(node) == 0)
            CARROW_CreateAlarmTrigger(pack, m_sensorID, kSensor, action, node, 0);
    }
    for (unsigned int gone : loaded) {
        // The set holds only target IDs, so the rule is looked up again to get the group ID that
        // the deletion needs.
        CAlarmTriggerIterator rules(m_sensorID, kSensor, action, gone, 0);
        if (CTriggerNode* rule = rules.GetNext())
            CARROW_DelAlarmTrigger(pack, rule->GetAlarmGroupID());
    }
}

std::set<unsigned int> AMMSetAlarmInRelateActionDlg::ListedTargets(VistaTreeWidget* list)
{
    std::set<unsigned int> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out.insert(SensorPage::RowNode(list->topLevelItem(i)));
    return out;
}

// The baseline is refreshed before the base class handles the result. If it stayed old after a
// success, saving again from the same rows would create the same triggers a second time.
void AMMSetAlarmInRelateActionDlg::slot_OnSaveResult(unsigned long dwLeftParam, long dwRightParam)
{
    // Only a write that succeeded makes the rows the loaded state; a failed one is tried again.
    if (LastSaveSucceeded()) {
        m_soundFlag = m_sound->isChecked();
        m_previewTargets = ListedTargets(m_previewList);
        m_recordTargets = ListedTargets(m_recordList);
    }
    TitleLineViewBase::slot_OnSaveResult(dwLeftParam, dwRightParam);
}

void AMMSetAlarmInRelateActionDlg::slot_Enter()
{
    if (!IsSensor(m_sensorID)) {
        Zanth_MessageBox::Error(T("IDCS_PROMPT_SENSOR_NOT_EXIST"), this);
        return;
    }
    // Loading does not cap the rows, so a sensor that already has more linked cameras than allowed
    // is stopped here, before a pack is created.
    if (m_previewList->topLevelItemCount() > MAX_PREVIEW) {
        Zanth_MessageBox::Error(T("IDCS_PROMPT_MAX_ASSOCIATE_LIVE_MP"), this);
        return;
    }
    if (m_recordList->topLevelItemCount() > MAX_RECORD) {
        Zanth_MessageBox::Error(T("IDCS_PROMPT_MAX_ASSOCIATE_RECORD_MP"), this);
        return;
    }
    CreateConfigPack();
    CConfigPack& pack = *m_pConfigPack;
    if (m_sound->isChecked() != m_soundFlag) {
        if (m_soundFlag) {
            // Sound has no target camera, so its rule is created and looked up with node 0 and
            // parameter 0.
            CAlarmTriggerIterator rules(m_sensorID, kSensor, VEYRA_DEFINE::TRIGGER_AUDIO, 0, 0);
            if (CTriggerNode* rule = rules.GetNext())
                CARROW_DelAlarmTrigger(pack, rule->GetAlarmGroupID());
        } else {
            CARROW_CreateAlarmTrigger(pack, m_sensorID, kSensor, VEYRA_DEFINE::TRIGGER_AUDIO, 0, 0);
        }
    }
    DiffInto(pack, m_previewList, m_previewTargets, VEYRA_DEFINE::TRIGGER_PREVIEW);
    DiffInto(pack, m_recordList, m_recordTargets, VEYRA_DEFINE::TRIGGER_RECORD);
    // An empty pack means the widgets match the baseline; the page closes without sending anything
    // or showing the wait window.
    if (pack.GetBlockBufLen() == 0) {
        ReleaseConfigPack();
        slot_Cancel();
        return;
    }
    // The pack is released but the baseline is untouched, so pressing save again builds the same
    // difference.
    if (SaveConfig() == 0) {
        ReleaseConfigPack();
        Zanth_MessageBox::Error(T("IDCS_DATA_UPDATE_FAIL"), this);
        return;
    }
    ShowWaitWnd(T("IDCS_SAVING_DATA"));
}

// Positions are fixed inside the body. The preview list reaches down to y 330, past the record
// heading at 270, and the buttons at 400 lie within the record list's area; this layout relies on
// the record section staying hidden.
void AMMSetAlarmInRelateActionDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    m_sound->setGeometry(240, 15, 400, 30);
    m_previewHeading->setGeometry(0, 60, 280, 30);
    m_previewLine->setGeometry(295, 75, 500, 1);
    m_previewBar->setGeometry(210, 90, 520, 33);
    m_previewList->setGeometry(215, 130, 500, 200);
    m_recordHeading->setGeometry(0, 270, 280, 30);
    m_recordLine->setGeometry(295, 285, 500, 1);
    m_recordBar->setGeometry(210, 300, 520, 33);
    m_recordList->setGeometry(215, 340, 500, 120);
    m_cancel->setGeometry(515, 400, 90, 32);
    m_ok->setGeometry(645, 400, 90, 32);
}
