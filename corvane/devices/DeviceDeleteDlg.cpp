#include "corvane/devices/DeviceDeleteDlg.h"

#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/devices/DeviceTexts.h"
#include "corvane/views/FuncPageJumpParam.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/TypeCheck.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

#include <algorithm>
#include <cstring>

using DEVICE::Text;

DeviceDeleteDlg::DeviceDeleteDlg(QWidget* parent)
    : TitleLineViewBase(parent)
{
    setObjectName(QStringLiteral("DeviceDeleteDlg"));
    setMainTitle(Text("IDCS_DELETE_ENCODE_DEVICE_S"));
    setChildTitle(Text("IDCS_DELETE_ENCODE_DEVICE_ILLUSTRATE"));
    mainTitle()->setTextFormat(Qt::PlainText);
}

bool DeviceDeleteDlg::SetExeParam(unsigned int nodeID, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(nodeID, param);
    m_devices.clear();
    m_names.clear();
    if (const FuncPageJump::IDList* list = FuncPageJump::GetIDList(param))
        m_devices = *list;
    const std::list<unsigned int> present = presentDevices();
    for (unsigned int id : present) {
        COneNodeIterator it(id);
        char name[64] = {};
        it.GetNode()->GetNodeName(name, sizeof name);
        m_names.append(QString::fromUtf8(name));
    }
    fitTitle();
    if (present.empty()) {
        // No device chosen, or none left: nothing to delete.
        Zanth_MessageBox::Error(Text("IDCS_PROMPT_DEVICE_NOT_EXIST"), this);
        slot_Cancel();
    }
    return true;
}

std::list<unsigned int> DeviceDeleteDlg::presentDevices() const
{
    std::list<unsigned int> present;
    for (unsigned int id : m_devices) {
        COneNodeIterator it(id);
        CLocalNode* node = it.GetNode();
        if (node && CTypeCheck::IsPU_s(node->GetNodeType()))
            present.push_back(id);
    }
    return present;
}

void DeviceDeleteDlg::fitTitle()
{
    const QString pattern = Text("IDCS_DELETE_ENCODE_DEVICE_S");
    const int room = width() - 50;
    QString names;
    for (const QString& name : m_names) {
        const QString next = names.isEmpty() ? name : names + QLatin1Char(';') + name;
        // Counted at 20 pixels a character: the names stop before the title would overflow.
        if (pattern.arg(next).size() * 20 > room) {
            names += QStringLiteral("......");
            break;
        }
        names = next;
    }
    setMainTitle(pattern.arg(names));
}

void DeviceDeleteDlg::slot_Enter()
{
    // IDs that no longer name a device (deleted meanwhile) are passed over; the others go in one pack.
    const std::list<unsigned int> present = presentDevices();
    if (present.empty()) {
        Zanth_MessageBox::Error(Text("IDCS_PROMPT_DEVICE_NOT_EXIST"), this);
        return;
    }
    CreateConfigPack();
    bool built = true;
    for (unsigned int id : present)
        built = CARROW_DelDev(*m_pConfigPack, id) && built;
    if (!built) {
        ReleaseConfigPack();
        Zanth_MessageBox::Error(Text("IDCS_DATA_UPDATE_FAIL"), this);
        return;
    }
    ShowWaitWnd(Text("IDCS_DELETING_DEVICE_INFO"));
    if (SaveConfig() == 0) {
        ReleaseConfigPack();
        HiddenWaitWnd();
        Zanth_MessageBox::Error(Text("IDCS_DATA_UPDATE_FAIL"), this);
        return;
    }
    // The manual trigger is cleared in slot_OnSaveResult, once the write has succeeded.
}

void DeviceDeleteDlg::slot_OnSaveResult(unsigned long left, long right)
{
    // A failed write leaves the devices, and the manual trigger naming one of them, as they were.
    if (LastSaveSucceeded())
        ClearManualTriggerInfo();
    TitleLineViewBase::slot_OnSaveResult(left, right);
}

void DeviceDeleteDlg::ClearManualTriggerInfo()
{
    CCfgItemIterator it(268);
    auto* item = dynamic_cast<CCfgItem_ManualTriggerAlarmSet*>(it.HasNext() ? it.GetNext() : nullptr);
    if (!item)
        return;
    const unsigned int device = item->GetDeviceID();
    if (std::find(m_devices.begin(), m_devices.end(), device) == m_devices.end())
        return;
    // The reset record: device 0, output -1 (none), no name, disabled.
    _tagAlarm_Manual_Trigger_Param record;
    std::memset(&record, 0, sizeof record);
    record.alarmOutIndex = -1;
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = CONFIGPACK_DATA_ITEM_ID::ITEM_MANUAL_TRIGGER_ALARM_SET;
    head.recordCount = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_MODIFY;
    head.recordSize = sizeof record;
    head.dataLength = sizeof record;
    static_assert(sizeof record == 80, "the stored record is 80 bytes");
    CConfigPack pack;
    pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&record), int(sizeof record));
    CLocalConfigManager::Instance()->Update(&pack);
}

void DeviceDeleteDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    fitTitle();
    cancelButton()->setGeometry(430, 40, 90, 32);
    okButton()->setGeometry(560, 40, 90, 32);
    body()->setMinimumSize(800, 87);
}
