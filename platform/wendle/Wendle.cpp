/*
 * Keeps weekly schedules in memory, a name record and a list of time sections per ID, and tells
 * whether a moment falls inside one. SCHE_UpdateInfo hands a config pack to the single
 * CScheduleManager, which applies its blocks in one Change call and then notifies the observers if
 * something was applied. Queries, the export and CSchItemIterator work on a Snapshot of that
 * store. A schedule exists for them only through its name record, so sections without one are
 * stored but not reported.
 */
#include "platform/wendle/Wendle.h"

#include <ctime>
#include <map>
#include <set>

#include "platform/carrow/observers/CfgUpdateSubject.h"
#include "platform/carrow/observers/CheckedBlocks.h"
#include "platform/carrow/observers/LayerStore.h"
#include "platform/carrow/observers/RecordText.h"

using CONFIGPACK_STRUCT::_schedule_name;
using CONFIGPACK_STRUCT::_schedule_time_section;

namespace WENDLE_DETAIL {

// Sections of one ID in order of arrival; overlapping or equal ones are not merged.
typedef std::vector<_schedule_time_section> Sections;

// Names and sections are kept apart, as the two tables keep them: a schedule is known by its
// name record; sections of an ID without one stay until a name arrives or they are deleted.
struct Store {
    std::map<uint32_t, _schedule_name> names;
    std::map<uint32_t, Sections> sections;

    // Null means that the ID has no entry. The pointer leads into this store, so the caller must
    // keep the snapshot while using it.
    const Sections* SectionsOf(uint32_t id) const
    {
        auto it = sections.find(id);
        return it == sections.end() ? nullptr : &it->second;
    }
};

} // namespace WENDLE_DETAIL

namespace {

using WENDLE_DETAIL::Sections;
using WENDLE_DETAIL::Store;

const char LIBRARY[] = "wendle";

// The maps use the low 32 bits of the record's ID: 0x100000005 is filed under 5.
uint32_t KeyOf(uint64_t id)
{
    return static_cast<uint32_t>(id);
}

// Holds the schedule data and is also the subject with which observers register.
class CScheduleManager : public CCfgUpdateSubject
{
public:
    static CScheduleManager& Instance()
    {
        static CScheduleManager manager;
        return manager;
    }

    // True when any block was applied.
    bool Apply(const CConfigPack& pack)
    {
        // Both kinds are read before the store is touched, so a pack without schedule blocks ends
        // here and causes no change or notification.
        const auto sectionBlocks = LAYER_BLOCKS::Read<_schedule_time_section>(
            pack, CONFIGPACK_DATA_ITEM_ID::ITEM_SCHEDULE_TIME_SECTION, LIBRARY);
        const auto nameBlocks =
            LAYER_BLOCKS::Read<_schedule_name>(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_SCHEDULE_NAME, LIBRARY);
        if (sectionBlocks.empty() && nameBlocks.empty())
            return false;
        return m_data.Change([&](Store& store) {
            bool changed = false;
            // The database's order: sections (519) before names (520).
            for (const auto& block : sectionBlocks)
                changed |= ApplySections(store, block);
            // The |= evaluates its right side whatever changed already holds, so later blocks are
            // still applied; || would skip them.
            for (const auto& block : nameBlocks)
                changed |= ApplyNames(store, block);
            return changed;
        });
    }

    CLayerStore<Store> m_data;

private:
    CScheduleManager() = default;

    // Delete and modify act once per distinct schedule ID of the block.
    static bool ApplySections(Store& store, const LAYER_BLOCKS::Block<_schedule_time_section>& block)
    {
        if (block.records.empty())
            return false;
        switch (block.op) {
        // Adding appends to what the ID already has, so the same block applied twice stores its
        // sections twice.
        case CONFIGPACK_STRUCT::OPERATOR_ADD:
            for (const auto& section : block.records)
                store.sections[KeyOf(section.scheduleID)].push_back(section);
            return true;
        case CONFIGPACK_STRUCT::OPERATOR_DELETE:
        case CONFIGPACK_STRUCT::OPERATOR_MODIFY: {
            // Collected first so that modify clears each ID before any new section goes in. With
            // two stored sections for ID 7 and a block of three for it, exactly those three
            // remain; erasing per record would leave only the last.
            std::set<uint32_t> ids;
            for (const auto& section : block.records)
                ids.insert(KeyOf(section.scheduleID));
            for (uint32_t id : ids)
                store.sections.erase(id);
            if (block.op == CONFIGPACK_STRUCT::OPERATOR_MODIFY)
                for (const auto& section : block.records)
                    store.sections[KeyOf(section.scheduleID)].push_back(section);
            // Reported as a change even when no stored section matched a delete.
            return true;
        }
        default:
            return false;
        }
    }

    // Every operator acts per record.
    static bool ApplyNames(Store& store, const LAYER_BLOCKS::Block<_schedule_name>& block)
    {
        bool changed = false;
        for (const auto& name : block.records) {
            const uint32_t id = KeyOf(name.scheduleID);
            switch (block.op) {
            case CONFIGPACK_STRUCT::OPERATOR_ADD:
                // An add for a known ID replaces its name record.
                store.names[id] = name;
                changed = true;
                break;
            case CONFIGPACK_STRUCT::OPERATOR_DELETE:
                // Sections of the ID stay in the store and show up again if a name with that ID is
                // added later.
                changed |= store.names.erase(id) > 0;
                break;
            case CONFIGPACK_STRUCT::OPERATOR_MODIFY: {
                auto it = store.names.find(id);
                // A modify for an unknown ID is ignored; it does not create the schedule.
                if (it != store.names.end()) {
                    it->second = name;
                    changed = true;
                }
                break;
            }
            default:
                break;
            }
        }
        return changed;
    }

};

} // namespace

bool SCHE_Initial()
{
    // The first call constructs the manager; later ones find the same object.
    CScheduleManager::Instance();
    return true;
}

void SCHE_Quit()
{
    CScheduleManager::Instance().m_data.Clear();
}

void SCHE_UpdateInfo(CConfigPack* pack)
{
    if (!pack)
        return;
    CScheduleManager& manager = CScheduleManager::Instance();
    // Observers are told after Apply has returned, once for the whole pack however many blocks it
    // held.
    if (manager.Apply(*pack))
        manager.NotifyCompleted();
}

bool SCHE_GetAllNodeInfo(CConfigPack& pack)
{
    const auto store = CScheduleManager::Instance().m_data.Snapshot();
    std::vector<_schedule_name> names;
    std::vector<_schedule_time_section> sections;
    // Walking the names gives ascending IDs and leaves out sections that have no name record.
    for (const auto& entry : store->names) {
        names.push_back(entry.second);
        if (const Sections* own = store->SectionsOf(entry.first))
            sections.insert(sections.end(), own->begin(), own->end());
    }
    pack.AddListItemInfo(names, CONFIGPACK_DATA_ITEM_ID::ITEM_SCHEDULE_NAME, CONFIGPACK_STRUCT::OPERATOR_ADD,
                         VEYRA_DEFINE::INVALID_NODE_ID);
    pack.AddListItemInfo(sections, CONFIGPACK_DATA_ITEM_ID::ITEM_SCHEDULE_TIME_SECTION,
                         CONFIGPACK_STRUCT::OPERATOR_ADD, VEYRA_DEFINE::INVALID_NODE_ID);
    return true;
}

void SCHE_AddObserver(CUpdateCarrow_No_Operator* observer)
{
    CScheduleManager::Instance().AddObserver(observer);
}

void SCHE_DeleteObserver(CUpdateCarrow_No_Operator* observer)
{
    CScheduleManager::Instance().DelObserver(observer);
}

bool SCHE_IsInSchedule(unsigned int scheduleID)
{
    const time_t now = time(nullptr);
    // tm_wday counts from Sunday as 0, so section weekdays are compared on that scale. 14:30:15
    // becomes second 52215.
    tm local{};
    if (!localtime_r(&now, &local))
        return false;
    return SCHE_IsInSchedule(scheduleID, unsigned(local.tm_wday),
                             unsigned(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec));
}

bool SCHE_IsInSchedule(unsigned int scheduleID, unsigned int weekday, unsigned int secondOfDay)
{
    // Name and sections are looked up in the same snapshot, so both answers belong to one state of
    // the store.
    const auto store = CScheduleManager::Instance().m_data.Snapshot();
    if (!store->names.count(scheduleID))
        return false;
    const Sections* sections = store->SectionsOf(scheduleID);
    if (!sections)
        return false;
    for (const auto& section : *sections)
        if (section.weekday == weekday && section.start <= secondOfDay && secondOfDay < section.end)
            return true;
    return false;
}

// Lists the named schedules in ascending ID. The iterator starts before the first item, so GetNext
// must succeed before the item getters return anything.
CSchItemIterator::CSchItemIterator()
    : m_store(CScheduleManager::Instance().m_data.Snapshot()), m_next(0), m_current(0), m_onItem(false)
{
    for (const auto& entry : m_store->names)
        m_ids.push_back(entry.first);
}

CSchItemIterator::CSchItemIterator(unsigned int scheduleID)
    : m_store(CScheduleManager::Instance().m_data.Snapshot()), m_next(0), m_current(0), m_onItem(false)
{
    // An unknown ID leaves the list empty, and HasNext is false from the start.
    if (m_store->names.count(scheduleID))
        m_ids.push_back(scheduleID);
}

CSchItemIterator::~CSchItemIterator() = default;

bool CSchItemIterator::HasNext() const
{
    return m_next < m_ids.size();
}

bool CSchItemIterator::GetNext()
{
    // Going past the end also clears the current item, so the getters stop answering for the last
    // one.
    m_onItem = m_next < m_ids.size();
    if (!m_onItem)
        return false;
    m_current = m_ids[m_next++];
    return true;
}

unsigned int CSchItemIterator::GetItemID() const
{
    // 0 stands for no current item.
    return m_onItem ? m_current : 0;
}

bool CSchItemIterator::GetItemName(char* buffer, int size) const
{
    auto it = m_store->names.find(m_current);
    // m_current keeps its old value after the end, so m_onItem is what rules out a stale answer.
    if (!m_onItem || it == m_store->names.end())
        return false;
    return LAYER_TEXT::CopyField(it->second.name, buffer, size);
}

bool CSchItemIterator::GetSchTimeSection(std::list<_schedule_time_section>& sections) const
{
    // Cleared first, so the caller's earlier content is gone even when this returns false.
    sections.clear();
    if (!m_onItem || !m_store->names.count(m_current))
        return false;
    // A named schedule without sections gives true and an empty list; false means there is no
    // current item.
    if (const Sections* own = m_store->SectionsOf(m_current))
        sections.assign(own->begin(), own->end());
    return true;
}
