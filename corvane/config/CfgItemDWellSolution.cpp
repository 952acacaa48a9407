/*
 * Keeps dwell schemes and channel groups in one table ordered by ID, so an ID belongs to one entry
 * of either kind and m_type tells them apart. Load fills the table from numbered INI sections, and
 * Save numbers the sections afresh from the table. UpdateData applies the item and link records of
 * a pack and sends at most one notice for it. Readers work on copies: an iterator finds the item
 * by its number and copies the matching entries.
 */
#include "corvane/config/CfgItemDWellSolution.h"

#include <QSettings>

#include <algorithm>
#include <cstring>

#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/LocalConfigManager.h"
#include "platform/carrow/Carrow.h"

using namespace ConfigItemUtil;

CCfgItem_DWellSolution::CItemInfo::CItemInfo() : m_id(0), m_type(0), m_dwellTime(0) {}

// m_members stays as it was, because links arrive in records of their own.
CCfgItem_DWellSolution::CItemInfo& CCfgItem_DWellSolution::CItemInfo::operator=(const _tagDWell_Item_Info& record)
{
    m_id = static_cast<unsigned int>(record.id);
    m_type = record.type;
    m_name = QString::fromUtf8(FieldBytes(record.name, sizeof(record.name)));
    m_dwellTime = static_cast<int>(record.dwellTime);
    return *this;
}

CCfgItem_DWellSolution::CItemInfo::operator _tagDWell_Item_Info() const
{
    _tagDWell_Item_Info record;
    // Zeroing first pads a short name: 5 bytes of text leave 59 zero bytes behind them.
    std::memset(&record, 0, sizeof(record));
    record.id = m_id;
    // The field holds up to 64 bytes without a terminator; cut at a character boundary.
    const QByteArray name = CutUtf8(m_name.toUtf8(), static_cast<int>(sizeof(record.name)));
    std::memcpy(record.name, name.constData(), static_cast<size_t>(name.size()));
    record.dwellTime = m_dwellTime;
    record.type = static_cast<uint8_t>(m_type);
    return record;
}

CCfgItem_DWellSolution::CCfgItem_DWellSolution() {}

bool CCfgItem_DWellSolution::GetItemInfo(QDomDocument&) const
{
    // False tells the caller that there is no XML form; the entries are read through the
    // iterators.
    return false;
}

void CCfgItem_DWellSolution::LoadKind(QSettings& s, const QString& counter, const QString& prefix,
                                      const QString& defaultName, const QString& arrayKey, int type)
{
    int64_t n = ReadInt(s, counter + QStringLiteral("/ItemNumber"), 0);
    // CountNumberedSections caps the stored count: with ItemNumber 5 and a result of 3, i runs
    // from 0 to 2. A missing or negative number reads no section.
    n = std::min<int64_t>(n, CountNumberedSections(s, prefix));
    for (int64_t i = 0; i < n; ++i) {
        s.beginGroup(prefix + QString::number(i));
        CItemInfo info;
        // An entry whose ID is no 32-bit number is dropped. An ID past the counter's end is kept,
        // and ends the counter.
        const int64_t storedID = ReadNumber<int64_t>(s, QStringLiteral("ItemID"), -1, 0, UINT32_MAX);
        if (storedID < 0) {
            // The group must be closed on this path too, or the next section would be looked up
            // inside this one.
            s.endGroup();
            continue;
        }
        info.m_id = static_cast<unsigned int>(storedID);
        info.m_name = s.value(QStringLiteral("ItemName"), defaultName).toString();
        info.m_dwellTime = ReadNumber<int32_t>(s, QStringLiteral("DWellTime"), 60, 0);
        info.m_type = type;
        // Inside a section this key is the entry's own member count. It is tested for zero here,
        // while the length follows from the array itself.
        if (ReadInt(s, QStringLiteral("ItemNumber"), 0) != 0) {
            const std::vector<uint32_t> members = ReadU32Array(s.value(arrayKey).toByteArray());
            info.m_members.assign(members.begin(), members.end());
        }
        s.endGroup();
        // emplace keeps an entry already present, so of two sections with the same ID the first
        // one read stays.
        m_table.emplace(info.m_id, info);
    }
}

bool CCfgItem_DWellSolution::Load()
{
    auto s = OpenCfgFile(false);
    if (!s)
        return false;
    LoadKind(*s, QStringLiteral("SCHEME_DWELL__INFO"), QStringLiteral("SCHEME_DWELL_"), QStringLiteral("DWellSolution"),
             QStringLiteral("CHGROUPID"), TYPE_SCHEME);
    // Groups come second, so a group whose ID a scheme already holds is left out.
    LoadKind(*s, QStringLiteral("CH_GROUP_DWELL_INFO"), QStringLiteral("CH_GROUP_DWELL_"),
             QStringLiteral("DWellCHGroup"), QStringLiteral("CHID"), TYPE_CH_GROUP);
    // The map is sorted, so its last key is the highest ID of both kinds. An empty map has no last
    // entry to read.
    if (!m_table.empty())
        CARROW_EnsureNodeIDAbove(m_table.rbegin()->first);
    return true;
}

void CCfgItem_DWellSolution::SaveKind(QSettings& s, const QString& counter, const QString& prefix,
                                      const QString& arrayKey, int type) const
{
    // k counts the entries written, not the table position, so the sections have no gaps. With
    // scheme 3, group 5 and scheme 9, the schemes go to sections 0 and 1 and the counter becomes
    // 2.
    int k = 0;
    for (const auto& entry : m_table) {
        const CItemInfo& info = entry.second;
        if (info.m_type != type)
            continue;
        s.beginGroup(prefix + QString::number(k));
        s.setValue(QStringLiteral("ItemID"), info.m_id);
        s.setValue(QStringLiteral("ItemName"), info.m_name);
        s.setValue(QStringLiteral("DWellTime"), info.m_dwellTime);
        if (!info.m_members.empty())
            s.setValue(arrayKey, WriteU32Array(std::vector<uint32_t>(info.m_members.begin(), info.m_members.end())));
        s.setValue(QStringLiteral("ItemNumber"), static_cast<unsigned int>(info.m_members.size()));
        s.endGroup();
        ++k;
    }
    s.setValue(counter + QStringLiteral("/ItemNumber"), k);
}

bool CCfgItem_DWellSolution::Save()
{
    auto s = OpenCfgFile(true);
    if (!s)
        return false;
    // Section names and array keys must match those in Load, or the entries would not be found
    // again.
    SaveKind(*s, QStringLiteral("SCHEME_DWELL__INFO"), QStringLiteral("SCHEME_DWELL_"), QStringLiteral("CHGROUPID"),
             TYPE_SCHEME);
    SaveKind(*s, QStringLiteral("CH_GROUP_DWELL_INFO"), QStringLiteral("CH_GROUP_DWELL_"), QStringLiteral("CHID"),
             TYPE_CH_GROUP);
    return FinishWrite(*s, __FILE__, __LINE__);
}

void CCfgItem_DWellSolution::UpdateData(const CConfigPack& pack)
{
    bool seen = false;
    // Links with owner 0 go to the item that last got its ID in this pack, so the item's record
    // has to come before its links. If new items get 41 and then 42, such a link goes to 42.
    unsigned int lastNewID = 0;
    ForEachBlock(pack, [&](uint32_t id, const CConfigPack::BlockInfoList& one) {
        if (id == CONFIGPACK_DATA_ITEM_ID::ITEM_DWELL_ITEM) {
            seen = true;
            ForEachRecord<_tagDWell_Item_Info>(one, [&](const _tagDWell_Item_Info& r, uint16_t op) {
                CItemInfo info;
                info = r;
                // A change touches name and dwell time; type and members stay, and an unknown ID
                // is ignored.
                if (op == CONFIGPACK_STRUCT::OPERATOR_MODIFY) {
                    auto found = m_table.find(info.m_id);
                    if (found != m_table.end()) {
                        found->second.m_name = info.m_name;
                        found->second.m_dwellTime = info.m_dwellTime;
                    }
                } else if (op == CONFIGPACK_STRUCT::OPERATOR_DELETE) {
                    m_table.erase(info.m_id);
                } else if (op == CONFIGPACK_STRUCT::OPERATOR_ADD) {
                    if (info.m_id == 0) {
                        // At the counter's end the item is not made, nor are its links.
                        info.m_id = CARROW_GetNodeIDValue();
                        // Stored before the test for 0, so that a failed creation also clears the
                        // previous ID and the links that follow are not attached to the wrong
                        // item.
                        lastNewID = info.m_id;
                        if (info.m_id == 0)
                            return;
                    }
                    if (info.m_id > CARROW_LAST_NODE_ID)
                        return;
                    // An ID already in the table keeps its entry, members included.
                    m_table.emplace(info.m_id, info);
                }
            });
        } else if (id == CONFIGPACK_DATA_ITEM_ID::ITEM_DWELL_LINK) {
            seen = true;
            ForEachRecord<_tagDWell_Link_Info>(one, [&](const _tagDWell_Link_Info& r, uint16_t op) {
                if (op == CONFIGPACK_STRUCT::OPERATOR_DELETE) {
                    auto found = m_table.find(static_cast<unsigned int>(r.ownerID));
                    if (found == m_table.end())
                        return;
                    auto& members = found->second.m_members;
                    auto member = std::find_if(members.begin(), members.end(),
                                               [&](unsigned int m) { return uint64_t(m) == r.memberID; });
                    if (member != members.end())
                        members.erase(member);
                } else if (op == CONFIGPACK_STRUCT::OPERATOR_ADD) {
                    const unsigned int owner = r.ownerID ? static_cast<unsigned int>(r.ownerID) : lastNewID;
                    // Owner 0 is still possible here when no item was created; such a link is
                    // dropped.
                    auto found = owner == 0 ? m_table.end() : m_table.find(owner);
                    if (found == m_table.end())
                        return;
                    auto& members = found->second.m_members;
                    const unsigned int member = static_cast<unsigned int>(r.memberID);
                    // A repeated link is ignored, and new members keep the order in which they
                    // arrive.
                    if (std::find(members.begin(), members.end(), member) == members.end())
                        members.push_back(member);
                }
            });
        }
    });
    if (seen) {
        QDomDocument notice;
        notice.setContent(QStringLiteral(
            "<root><Operator>UpdateCompleted</Operator><Info_Type>DWell_Solution</Info_Type></root>"));
        SendNotice(notice);
    }
}

CCfgItem_DWellSolution::CIterBase::CIterBase(int type, bool all, unsigned int id)
{
    CCfgItemIterator it(256);
    // An item that is not found or is of another class gives an empty list.
    auto* item = it.HasNext() ? dynamic_cast<CCfgItem_DWellSolution*>(it.GetNext()) : nullptr;
    if (item) {
        for (const auto& entry : item->m_table) {
            if ((type == 0 || entry.second.m_type == type) && (all || entry.first == id))
                m_list.push_back(entry.second);
        }
    }
    // Set after the filling: on an empty list begin() is the end position and would stay there.
    m_pos = m_list.begin();
}

bool CCfgItem_DWellSolution::CIterBase::HasNext() const
{
    return m_pos != m_list.end();
}

CCfgItem_DWellSolution::CItemInfo CCfgItem_DWellSolution::CIterBase::GetNext()
{
    // HasNext must have returned true, since the end position cannot be dereferenced.
    return *m_pos++;
}

CCfgItem_DWellSolution::CDWellSolutionIter::CDWellSolutionIter() : CIterBase(TYPE_SCHEME, true, 0) {}
CCfgItem_DWellSolution::CDWellSolutionIter::CDWellSolutionIter(unsigned int id) : CIterBase(TYPE_SCHEME, false, id) {}
CCfgItem_DWellSolution::CDWellCHGroupIter::CDWellCHGroupIter() : CIterBase(TYPE_CH_GROUP, true, 0) {}
CCfgItem_DWellSolution::CDWellCHGroupIter::CDWellCHGroupIter(unsigned int id) : CIterBase(TYPE_CH_GROUP, false, id) {}
// Type 0 searches both kinds; the ID is the table key, so at most one entry matches.
CCfgItem_DWellSolution::CDWellIter::CDWellIter(unsigned int id) : CIterBase(0, false, id) {}
