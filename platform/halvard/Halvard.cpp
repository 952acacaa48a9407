#include "platform/halvard/Halvard.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/carrow/observers/CheckedBlocks.h"
#include "layer3_abstract/ObserverList.h"
#include "platform/carrow/observers/LayerStore.h"

using CONFIGPACK_STRUCT::_alarm_trigger_info;
using CONFIGPACK_STRUCT::_ncfg_other_server_info;

namespace {

const char LIBRARY[] = "halvard";

typedef std::shared_ptr<CTriggerNode> RulePtr;
typedef std::map<uint32_t, RulePtr> RuleMap; // by rule ID

struct Event {
    bool added;
    RulePtr rule;
};

class CTriggerManager
{
public:
    static CTriggerManager& Instance()
    {
        static CTriggerManager manager;
        return manager;
    }

    void SetAppNodeType(unsigned int type) { m_appNodeType = type; }

    void Update(const CConfigPack& pack)
    {
        const auto servers = LAYER_BLOCKS::Read<_ncfg_other_server_info>(
            pack, CONFIGPACK_DATA_ITEM_ID::ITEM_OTHER_SERVER_INFO, LIBRARY);
        const auto rules =
            LAYER_BLOCKS::Read<_alarm_trigger_info>(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_ALARM_TRIGGER_INFO, LIBRARY);
        if (servers.empty() && rules.empty())
            return;

        // Serialises the event sequences with the replays of new observers.
        std::lock_guard<std::recursive_mutex> sequence(m_sequenceMutex);
        std::vector<Event> events;
        const bool changed = m_rules.Change([&](RuleMap& next) {
            for (const auto& block : servers)
                if (block.op == CONFIGPACK_STRUCT::OPERATOR_DELETE)
                    for (const auto& server : block.records)
                        DropServer(next, static_cast<uint32_t>(server.nodeID), events);
            for (const auto& block : rules)
                for (const auto& record : block.records)
                    ApplyRule(next, block.op, record, events);
            return !events.empty();
        });
        if (!changed)
            return;
        const auto observers = m_observers.Snapshot();
        for (const Event& event : events)
            for (const auto& observer : observers)
                m_observers.Call(observer, [&](CTrigggerUpdate* o) {
                    if (event.added)
                        o->AddAlarmTrigger(event.rule.get());
                    else
                        o->DelAlarmTrigger(event.rule.get());
                });
        for (const auto& observer : observers)
            m_observers.Call(observer, [](CTrigggerUpdate* o) { o->TriggerUpdateCompleted(); });
    }

    void AddObserver(CTrigggerUpdate* observer)
    {
        std::lock_guard<std::recursive_mutex> sequence(m_sequenceMutex);
        if (!m_observers.Add(observer))
            return;
        const auto rules = m_rules.Snapshot();
        for (const auto& entry : *rules)
            m_observers.ForOne(observer, [&](CTrigggerUpdate* o) { o->AddAlarmTrigger(entry.second.get()); });
        m_observers.ForOne(observer, [](CTrigggerUpdate* o) { o->TriggerUpdateCompleted(); });
    }

    void DelObserver(CTrigggerUpdate* observer) { m_observers.Remove(observer); }

private:
    CTriggerManager() = default;

    static void DropServer(RuleMap& rules, uint32_t serverID, std::vector<Event>& events)
    {
        for (auto it = rules.begin(); it != rules.end();) {
            if (it->second->GetAlarmServerID() == serverID) {
                events.push_back({false, it->second});
                it = rules.erase(it);
            } else {
                ++it;
            }
        }
    }

    static void ApplyRule(RuleMap& rules, uint16_t op, const _alarm_trigger_info& record, std::vector<Event>& events)
    {
        const uint32_t id = static_cast<uint32_t>(record.indexID);
        auto it = rules.find(id);
        switch (op) {
        case CONFIGPACK_STRUCT::OPERATOR_ADD:
            if (it != rules.end()) {
                // Received twice: held once; a different record replaces the held one.
                const _alarm_trigger_info held = it->second->GetAlarmTriggerInfo();
                if (std::memcmp(&held, &record, sizeof(record)) == 0)
                    return;
                events.push_back({false, it->second});
                rules.erase(it);
            }
            break;
        case CONFIGPACK_STRUCT::OPERATOR_DELETE:
            if (it != rules.end()) {
                events.push_back({false, it->second});
                rules.erase(it);
            }
            return;
        case CONFIGPACK_STRUCT::OPERATOR_MODIFY:
            if (it == rules.end())
                return;
            events.push_back({false, it->second});
            rules.erase(it);
            break;
        default:
            return;
        }
        auto rule = std::make_shared<CTriggerNode>(record);
        rules[id] = rule;
        events.push_back({true, rule});
    }

public:
    CLayerStore<RuleMap> m_rules;

private:
    std::recursive_mutex m_sequenceMutex;
    std::atomic<unsigned int> m_appNodeType{0}; // kept as given at start-up
    CObserverList<CTrigggerUpdate> m_observers;
};

} // namespace

CTriggerNode::CTriggerNode(const _alarm_trigger_info& info) : m_info(info) {}

unsigned int CTriggerNode::GetNodeID() const
{
    return static_cast<unsigned int>(m_info.alarmNodeID);
}

unsigned char CTriggerNode::GetAlarmType() const
{
    return m_info.alarmType;
}

unsigned char CTriggerNode::GetTriggerType() const
{
    return m_info.triggerType;
}

unsigned int CTriggerNode::GetTriggerNodeID() const
{
    return static_cast<unsigned int>(m_info.triggerInfo1);
}

unsigned int CTriggerNode::GetTriggerPara() const
{
    return static_cast<unsigned int>(m_info.triggerInfo2);
}

unsigned int CTriggerNode::GetAlarmGroupID() const
{
    return static_cast<unsigned int>(m_info.indexID);
}

unsigned int CTriggerNode::GetAlarmServerID() const
{
    return static_cast<unsigned int>(m_info.aduNodeID);
}

_alarm_trigger_info CTriggerNode::GetAlarmTriggerInfo() const
{
    return m_info;
}

bool HALVARD_Initial(unsigned int appNodeType)
{
    CTriggerManager::Instance().SetAppNodeType(appNodeType);
    return true;
}

void HALVARD_Quit()
{
    CTriggerManager::Instance().m_rules.Clear();
}

void HALVARD_UpdateInfo(CConfigPack* pack)
{
    if (pack)
        CTriggerManager::Instance().Update(*pack);
}

void HALVARD_AddTriggerUpdateObserver(CTrigggerUpdate* observer)
{
    CTriggerManager::Instance().AddObserver(observer);
}

void HALVARD_DelTriggerUpdateObserver(CTrigggerUpdate* observer)
{
    CTriggerManager::Instance().DelObserver(observer);
}

bool HALVARD_GetAllTriggerInfo(CConfigPack& pack)
{
    const auto rules = CTriggerManager::Instance().m_rules.Snapshot();
    std::vector<_alarm_trigger_info> records;
    records.reserve(rules->size());
    for (const auto& entry : *rules)
        records.push_back(entry.second->GetAlarmTriggerInfo());
    pack.AddListItemInfo(records, CONFIGPACK_DATA_ITEM_ID::ITEM_ALARM_TRIGGER_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD,
                         VEYRA_DEFINE::INVALID_NODE_ID);
    return true;
}

struct CAlarmTriggerIterator::Filter {
    unsigned int alarmNodeID;
    unsigned int alarmType;
    bool matchTrigger;
    unsigned int triggerType;
    bool matchTarget;
    unsigned int targetNodeID;
    unsigned int parameter;
};

CAlarmTriggerIterator::CAlarmTriggerIterator(const Filter& filter) : m_next(0)
{
    const auto rules = CTriggerManager::Instance().m_rules.Snapshot();
    for (const auto& entry : *rules) {
        const CTriggerNode& rule = *entry.second;
        if (rule.GetNodeID() != filter.alarmNodeID || rule.GetAlarmType() != filter.alarmType)
            continue;
        if (filter.matchTrigger && rule.GetTriggerType() != filter.triggerType)
            continue;
        if (filter.matchTarget &&
            (rule.GetTriggerNodeID() != filter.targetNodeID || rule.GetTriggerPara() != filter.parameter))
            continue;
        m_rules.push_back(entry.second);
    }
}

CAlarmTriggerIterator::CAlarmTriggerIterator(unsigned int alarmNodeID, unsigned int alarmType)
    : CAlarmTriggerIterator(Filter{alarmNodeID, alarmType, false, 0, false, 0, 0})
{
}

CAlarmTriggerIterator::CAlarmTriggerIterator(unsigned int alarmNodeID, unsigned int alarmType,
                                             unsigned int triggerType)
    : CAlarmTriggerIterator(Filter{alarmNodeID, alarmType, true, triggerType, false, 0, 0})
{
}

CAlarmTriggerIterator::CAlarmTriggerIterator(unsigned int alarmNodeID, unsigned int alarmType,
                                             unsigned int triggerType, unsigned int targetNodeID,
                                             unsigned int parameter)
    : CAlarmTriggerIterator(Filter{alarmNodeID, alarmType, true, triggerType, true, targetNodeID, parameter})
{
}

CAlarmTriggerIterator::~CAlarmTriggerIterator() = default;

bool CAlarmTriggerIterator::HasNext() const
{
    return m_next < m_rules.size();
}

CTriggerNode* CAlarmTriggerIterator::GetNext()
{
    return m_next < m_rules.size() ? m_rules[m_next++].get() : nullptr;
}
