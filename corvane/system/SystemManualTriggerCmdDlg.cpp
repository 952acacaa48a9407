#include "corvane/system/SystemManualTriggerCmdDlg.h"

#include <QDomDocument>

#include <cstring>

#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/system/MonitorSpotAlarmOutWnd.h"
#include "corvane/system/SystemPageSupport.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {
const int kNameBytes = 60;
}

SystemManualTriggerCmdDlg::SystemManualTriggerCmdDlg(QWidget* parent)
    : TitleLineViewBase(parent),
      m_enable(new BEXCheckBox(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_ENABLE"), body())),
      m_nameLabel(new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_ALARM_OUTPUT_NAME"), body())),
      m_name(new BEXLineEdit(body())),
      m_deviceLabel(new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_SELECT_DEVICE"), body())),
      m_device(new BEXComboBox(body())),
      m_outputsLabel(new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SELECT_ALARM_OUT"), body())),
      m_outputs(new MonitorSpotAlarmOutWnd(body())),
      m_status(new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_CURRENT_TRIGGER_ALARM_INFO_NULL"), body()))
{
    setObjectName(QStringLiteral("SystemManualTriggerCmdDlg"));
    setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_MANUALLY_TRIGGER_ALARM_OUT"));
    setChildTitle(LANGUAGE_SRC_GetResourceString("IDCS_MANUALLY_TRIGGER_ALARM_OUT_ILLUSTRATE"));
    for (BEXLabel* label : {m_nameLabel, m_deviceLabel, m_outputsLabel})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Device names come from devices.
    m_status->setTextFormat(Qt::PlainText);
    body()->setMinimumSize(1024, 420);
    connect(m_enable, &QCheckBox::stateChanged, this, &SystemManualTriggerCmdDlg::slot_CheckableChange);
    connect(m_device, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SystemManualTriggerCmdDlg::slot_DeviceChange);
}

SystemManualTriggerCmdDlg::~SystemManualTriggerCmdDlg() = default;

void SystemManualTriggerCmdDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    m_enable->setGeometry(210, 20, 300, 25);
    m_nameLabel->setGeometry(20, 60, 180, 25);
    m_name->setGeometry(210, 60, 300, 25);
    m_deviceLabel->setGeometry(20, 100, 180, 25);
    m_device->setGeometry(210, 100, 300, 25);
    m_outputsLabel->setGeometry(20, 140, 180, 25);
    m_outputs->setGeometry(210, 140, 500, 150);
    m_status->setGeometry(210, 300, 600, 25);
    m_cancel->setGeometry(550, 340, 90, 30);
    m_ok->setGeometry(670, 340, 90, 30);
}

void SystemManualTriggerCmdDlg::slot_CheckableChange(int state)
{
    const bool on = state == Qt::Checked;
    m_name->setEnabled(on);
    m_device->setEnabled(on);
    m_outputs->setEnabled(on);
}

void SystemManualTriggerCmdDlg::slot_DeviceChange(int index)
{
    resetAlarmOutWnd(index >= 0 ? m_device->itemData(index).toUInt() : 0u);
}

void SystemManualTriggerCmdDlg::resetAlarmOutWnd(unsigned int deviceID)
{
    // The panel is rebuilt whole at every device change.
    const QRect geometry = m_outputs->geometry();
    const bool enabled = m_outputs->isEnabled();
    delete m_outputs;
    m_outputs = new MonitorSpotAlarmOutWnd(body());
    m_outputs->setGeometry(geometry);
    m_outputs->setEnabled(enabled);
    m_outputs->show();
    COneNodeIterator it(deviceID);
    CLocalNode* node = deviceID != 0 && it.HasNext() ? it.GetNext() : nullptr;
    if (node) {
        const unsigned int n = static_cast<uint16_t>(node->GetAlarmOutNum());
        const QString pattern = LANGUAGE_SRC_GetResourceString("IDCS_ALARM_OUT_D");
        for (unsigned int i = 0; i < n; ++i)
            m_outputs->addItem(static_cast<int>(i), pattern.arg(i + 1));
    }
    m_outputs->adjustItems();
}

void SystemManualTriggerCmdDlg::initDeviceList()
{
    const QSignalBlocker block(m_device);
    m_device->clear();
    CPUIterator it;
    while (it.HasNext()) {
        CLocalNode* node = it.GetNext();
        if (!node || !CTypeCheck::IsPU_s(node->GetNodeType()))
            continue;
        char name[128] = {};
        node->GetNodeFullName(name, sizeof name);
        m_device->addItem(SystemPage::FieldText(name, sizeof name), node->GetNodeID());
    }
}

bool SystemManualTriggerCmdDlg::xmlExplain(_tagAlarm_Manual_Trigger_Param& record, const QDomDocument& doc)
{
    bool all = true;
    int64_t v = 0;
    if (ConfigItemUtil::ExplainInt(doc, QStringLiteral("device_id"), v))
        record.deviceID = static_cast<uint64_t>(v);
    else
        all = false;
    if (ConfigItemUtil::ExplainInt(doc, QStringLiteral("alarm_out_index"), v))
        record.alarmOutIndex = static_cast<int32_t>(v);
    else
        all = false;
    if (ConfigItemUtil::ExplainInt(doc, QStringLiteral("alarm_enable"), v))
        record.alarmEnable = static_cast<int32_t>(v);
    else
        all = false;
    QString name;
    if (ConfigItemUtil::FirstNodeValue(doc, QStringLiteral("alarm_name"), name))
        SystemPage::CopyText(name.toUtf8(), record.alarmName, sizeof record.alarmName);
    else
        all = false;
    return all;
}

bool SystemManualTriggerCmdDlg::initAlarmOutParam(_tagAlarm_Manual_Trigger_Param& record)
{
    QDomDocument doc;
    return SystemPage::ItemDocument(268, doc) && xmlExplain(record, doc);
}

void SystemManualTriggerCmdDlg::showEvent(QShowEvent* event)
{
    m_enable->setChecked(false);
    m_name->clear();
    _tagAlarm_Manual_Trigger_Param record;
    std::memset(&record, 0, sizeof record);
    record.alarmOutIndex = -1;
    initAlarmOutParam(record);
    initDeviceList();
    int index = -1;
    for (int i = 0; i < m_device->count(); ++i)
        if (m_device->itemData(i).toUInt() == record.deviceID && record.deviceID != 0)
            index = i;
    // A stored device that is gone: the first device with no output checked, and no status.
    const bool found = index >= 0;
    {
        const QSignalBlocker block(m_device);
        m_device->setCurrentIndex(found ? index : (m_device->count() > 0 ? 0 : -1));
    }
    slot_DeviceChange(m_device->currentIndex());
    m_enable->setChecked(record.alarmEnable != 0);
    m_name->setText(SystemPage::FieldText(record.alarmName, sizeof record.alarmName));
    m_outputs->setChecked(found ? record.alarmOutIndex : -1);
    if (found && record.alarmEnable != 0 && record.alarmOutIndex >= 0 && record.alarmOutIndex < m_outputs->count())
        m_status->setText(LANGUAGE_SRC_GetResourceString("IDCS_CURRENT_TRIGGER_ALARM_INFO_S_D")
                              .arg(m_device->currentText(), QString::number(record.alarmOutIndex + 1)));
    else
        m_status->setText(LANGUAGE_SRC_GetResourceString("IDCS_CURRENT_TRIGGER_ALARM_INFO_NULL"));
    slot_CheckableChange(m_enable->checkState());
    TitleLineViewBase::showEvent(event);
}

void SystemManualTriggerCmdDlg::slot_Enter()
{
    const bool enabled = m_enable->isChecked();
    const QByteArray name = m_name->text().trimmed().toUtf8();
    const int output = m_outputs->currentIndex();
    if (enabled && name.isEmpty()) {
        Zanth_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_ALARM_OUT_EMPTY"), this);
        return;
    }
    if (enabled && output < 0) {
        Zanth_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_SELECT_ALARM_OUTPUT"), this);
        return;
    }
    _tagAlarm_Manual_Trigger_Param record;
    std::memset(&record, 0, sizeof record);
    record.deviceID = m_device->currentIndex() >= 0 ? m_device->currentData().toUInt() : 0u;
    record.alarmOutIndex = output;
    SystemPage::CopyText(name, record.alarmName, kNameBytes + 1);
    record.alarmEnable = enabled ? 1 : 0;
    if (SystemPage::Commit(CONFIGPACK_DATA_ITEM_ID::ITEM_MANUAL_TRIGGER_ALARM_SET, &record, sizeof record))
        TitleLineViewBase::slot_Enter();
}
