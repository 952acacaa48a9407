// libhalvard: the trigger library. Alarm linkage rules (item 1539) mirrored from the change packs
// of the database, keyed by rule ID, with iterators and trigger-update observers.
#pragma once

#include <memory>
#include <vector>

#include "layer3_abstract/ConfigPack.h"

// One linkage rule. Immutable; a copy made from GetAlarmTriggerInfo() is independent.
class CTriggerNode
{
public:
    explicit CTriggerNode(const CONFIGPACK_STRUCT::_alarm_trigger_info& info);

    // The alarm source (a channel for motion and video loss, an alarm input for sensor alarms).
    unsigned int GetNodeID() const;
    // 1 motion, 2 sensor, 3 video loss.
    unsigned char GetAlarmType() const;
    // 1 record, 2 live preview, 3 sound, 4 PTZ, 5 e-mail.
    unsigned char GetTriggerType() const;
    // The target node (TRIGGER_INFO_1).
    unsigned int GetTriggerNodeID() const;
    // The action's parameter (TRIGGER_INFO_2).
    unsigned int GetTriggerPara() const;
    // The rule ID, under which the rule is deleted.
    unsigned int GetAlarmGroupID() const;
    // The alarm server that holds the rule.
    unsigned int GetAlarmServerID() const;
    CONFIGPACK_STRUCT::_alarm_trigger_info GetAlarmTriggerInfo() const;

private:
    CONFIGPACK_STRUCT::_alarm_trigger_info m_info;
};

// Trigger-update observer. Called on the thread that applies the pack; the node is valid during
// the call only.
class CTrigggerUpdate
{
public:
    virtual ~CTrigggerUpdate() {}
    virtual void AddAlarmTrigger(CTriggerNode* node) = 0;
    virtual void DelAlarmTrigger(CTriggerNode* node) = 0;
    virtual void TriggerUpdateCompleted() {}
};

bool HALVARD_Initial(unsigned int appNodeType);
// Forgets every rule, telling nobody. Registered observers stay registered.
void HALVARD_Quit();
// Applies the pack's blocks of destination 0: 517 deletes drop their alarm server's rules, then
// 1539 add, delete and modify by rule ID. Observers get DelAlarmTrigger for each dropped rule and
// AddAlarmTrigger for each new one (a changed rule is a Del then an Add), then one
// TriggerUpdateCompleted; a pack that changes no rule tells nobody.
void HALVARD_UpdateInfo(CConfigPack* pack);
// Registers and replays: AddAlarmTrigger for every rule held, then TriggerUpdateCompleted. A
// second registration of the same observer changes nothing. A replay and the calls of one pack
// never interleave, so an observer must not wait inside a call for a thread that registers one.
void HALVARD_AddTriggerUpdateObserver(CTrigggerUpdate* observer);
// No call reaches the observer after this returns.
void HALVARD_DelTriggerUpdateObserver(CTrigggerUpdate* observer);
// Appends add blocks (1539) of every rule.
bool HALVARD_GetAllTriggerInfo(CConfigPack& pack);

// The rules of one alarm source and alarm type at construction, in rule ID order, optionally
// narrowed to one action, and to one target and parameter. Nodes stay valid while it lives.
class CAlarmTriggerIterator
{
public:
    CAlarmTriggerIterator(unsigned int alarmNodeID, unsigned int alarmType);
    CAlarmTriggerIterator(unsigned int alarmNodeID, unsigned int alarmType, unsigned int triggerType);
    CAlarmTriggerIterator(unsigned int alarmNodeID, unsigned int alarmType, unsigned int triggerType,
                          unsigned int targetNodeID, unsigned int parameter);
    ~CAlarmTriggerIterator();
    CAlarmTriggerIterator(const CAlarmTriggerIterator&) = delete;
    CAlarmTriggerIterator& operator=(const CAlarmTriggerIterator&) = delete;

    bool HasNext() const;
    // The next rule; null at the end.
    CTriggerNode* GetNext();

private:
    struct Filter;
    explicit CAlarmTriggerIterator(const Filter& filter);

    std::vector<std::shared_ptr<CTriggerNode>> m_rules;
    std::size_t m_next;
};
