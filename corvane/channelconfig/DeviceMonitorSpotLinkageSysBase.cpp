/*
 * Lets the user choose what the client does on one alarm type of a channel: one camera to pop up
 * and a sound to play. Opening the page reads the matching rules and keeps them beside the values
 * being edited. Saving compares the two and puts only the differences into a configuration pack,
 * so an unchanged page commits nothing. A pop-up target of 0 means that there is no such rule.
 */
#include "corvane/channelconfig/DeviceMonitorSpotLinkageSysBase.h"

#include <QFontMetrics>

#include <cstring>
#include <list>

#include "corvane/devices/MonitorSpotBoxes.h"
#include "corvane/widgets/BEXWidgets.h"
#include "platform/carrow/Carrow.h"
#include "platform/halvard/Halvard.h"
#include "tandrel/NodeIterator.h"

// The title ID is kept as a bare pointer and used again on each SetExeParam, so the string must
// outlive the page, as a literal does.
DeviceMonitorSpotLinkageSysBase::DeviceMonitorSpotLinkageSysBase(unsigned char alarmType, const char* titleID,
                                                                 const char* childTitleID, QWidget* parent)
    : DeviceMonitorSpotClientPageBase("IDCS_DEVC_SYSTEM_LOCAL_LINKAGE", parent), m_alarmType(alarmType),
      m_titleID(titleID)
{
    m_sound = new BEXCheckBox(Text("IDCS_DEVC_TRIGGER_AUDIO"), m_body);
    m_popup = new BEXPushButton(Text("IDCS_DEVC_TRIGGER_BIG_SCREEN"), m_body);
    m_target = new BEXLabel(Text("IDCS_DEVC_CURRENT_TRIGGER_CHANNEL_NULL"), m_body);
    // The label shows node names; as plain text, a name holding markup characters appears as it
    // was typed.
    m_target->setTextFormat(Qt::PlainText);
    connect(m_popup, &QPushButton::clicked, this, &DeviceMonitorSpotLinkageSysBase::slot_bigPageClicked);
    setMainTitle(Text(titleID));
    setChildTitle(Text(childTitleID));
}

// The zeros matter: GetBigScreenTriggerInfo writes the targets only when it finds a rule, and
// GetAudioTriggerInfo only ever ticks the box.
void DeviceMonitorSpotLinkageSysBase::ResetParamer()
{
    DeviceMonitorSpotClientPageBase::ResetParamer();
    m_bigScreenTarget = 0;
    m_savedBigScreenTarget = 0;
    m_audioLinked = false;
    m_sound->setChecked(false);
}

bool DeviceMonitorSpotLinkageSysBase::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    if (!OpenClientPage(nodeId, param, m_titleID))
        return true;
    GetBigScreenTriggerInfo();
    GetAudioTriggerInfo();
    ShowLoaded();
    return true;
}

void DeviceMonitorSpotLinkageSysBase::GetBigScreenTriggerInfo()
{
    CAlarmTriggerIterator rules(m_channelNodeId, m_alarmType, ACTION_POPUP);
    // Only the first rule is shown. Both copies take its target, so SaveChanges sees a difference
    // only after the user picks another one.
    if (CTriggerNode* rule = rules.GetNext()) {
        m_bigScreenTarget = rule->GetTriggerNodeID();
        m_savedBigScreenTarget = m_bigScreenTarget;
    }
    SetCurTriggerInfo(m_bigScreenTarget);
}

void DeviceMonitorSpotLinkageSysBase::GetAudioTriggerInfo()
{
    m_audioLinked = false;
    CAlarmTriggerIterator rules(m_channelNodeId, m_alarmType, ACTION_SOUND);
    if (rules.HasNext()) {
        m_sound->setChecked(true);
        m_audioLinked = true;
    }
}

// Node 0 and a node that is not found both end in the "no channel" text.
void DeviceMonitorSpotLinkageSysBase::SetCurTriggerInfo(unsigned int nodeId)
{
    COneNodeIterator it(nodeId);
    CLocalNode* node = nodeId ? it.GetNode() : nullptr;
    if (!node) {
        m_target->setText(Text("IDCS_CURRENT_TRIGGER_CHANNEL_NULL"));
        return;
    }
    char name[256] = {};
    node->GetNodeFullName(name, sizeof name);
    // strnlen keeps the length inside the buffer even if the name fills it without a terminator.
    m_target->setText(Text("IDCS_CURRENT_TRIGGER_CHANNEL") +
                      QString::fromUtf8(name, int(strnlen(name, sizeof name))));
}

// With no target yet, the picker starts on the page's own channel. Accepting an empty choice sets
// the target to 0; cancelling keeps the old one. Nothing reaches the rules before SaveChanges.
void DeviceMonitorSpotLinkageSysBase::slot_bigPageClicked()
{
    DEVICE::MonitorspotRecordResBox picker(2, this);
    picker.SetRecordChIDList({m_bigScreenTarget ? m_bigScreenTarget : m_channelNodeId});
    if (picker.exec() == QDialog::Accepted) {
        std::list<unsigned int> chosen;
        picker.GetRecordChIDList(chosen);
        m_bigScreenTarget = chosen.empty() ? 0 : chosen.front();
    }
    SetCurTriggerInfo(m_bigScreenTarget);
}

bool DeviceMonitorSpotLinkageSysBase::DeleteRules(unsigned char action, bool& changed)
{
    CAlarmTriggerIterator rules(m_channelNodeId, m_alarmType, action);
    while (CTriggerNode* rule = rules.GetNext()) {
        if (!CARROW_DelAlarmTrigger(*configPack(), rule->GetAlarmTriggerInfo().indexID))
            return false;
        changed = true;
    }
    return true;
}

// Example: loaded target 5, chosen 9, sound untouched: the pop-up rules are deleted, one with
// target 9 is created and the pack is committed. With 0 chosen, only the deletions go in.
void DeviceMonitorSpotLinkageSysBase::SaveChanges()
{
    if (!CheckChannel())
        return;
    CreateConfigPack();
    bool changed = false;
    bool built = true;
    if (m_bigScreenTarget != m_savedBigScreenTarget) {
        // Every pop-up rule goes, duplicates made elsewhere included.
        built = DeleteRules(ACTION_POPUP, changed);
        if (built && m_bigScreenTarget != 0) {
            built = CARROW_CreateAlarmTrigger(*configPack(), m_channelNodeId, m_alarmType, ACTION_POPUP,
                                              m_bigScreenTarget, 0) != 0;
            changed = true;
        }
    }
    if (built && m_sound->isChecked() != m_audioLinked) {
        if (m_sound->isChecked()) {
            built = CARROW_CreateAlarmTrigger(*configPack(), m_channelNodeId, m_alarmType, ACTION_SOUND, 0, 0) != 0;
            changed = true;
        } else {
            built = DeleteRules(ACTION_SOUND, changed);
        }
    }
    // A step that could not be added ends the save here, before slot_Cancel, so the page is not
    // left.
    if (!built) {
        Commit(false);
        return;
    }
    if (changed) {
        Commit(true);
        m_savedBigScreenTarget = m_bigScreenTarget;
    } else {
        ReleaseConfigPack();
    }
    slot_Cancel();
}

void DeviceMonitorSpotLinkageSysBase::resizeEvent(QResizeEvent* event)
{
    DeviceMonitorSpotClientPageBase::resizeEvent(event);
    int top = PlaceSection();
    m_sound->setGeometry(kLeft + 20, top, 300, 26);
    top += 46;
    // A text 80 pixels wide gives 104 and is raised to 120; one of 150 gives 174.
    const int width = std::max(120, QFontMetrics(m_popup->font()).horizontalAdvance(m_popup->text()) + 24);
    m_popup->setGeometry(kLeft + 20, top, width, 32);
    m_target->setGeometry(kLeft + 30 + width, top, 500, 32);
    PlaceButtons(top);
}
