#include "corvane/config/CfgItemCHStreamSet.h"

#include <QSettings>

#include <algorithm>

#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"

using namespace ConfigItemUtil;

CCfgItem_CHStreamSet::CCfgItem_CHStreamSet() {}

bool CCfgItem_CHStreamSet::GetItemInfo(QDomDocument&) const
{
    return false;
}

bool CCfgItem_CHStreamSet::Load()
{
    auto s = OpenCfgFile(false, "CH_STREAM_INFO");
    if (!s)
        return false;
    const uint64_t n = ReadUInt(*s, QStringLiteral("ItemNumber"), 0);
    if (n >= 1) {
        const std::vector<uint32_t> states = ReadU32Array(s->value(QStringLiteral("SubItemState")).toByteArray());
        const std::vector<uint32_t> ids = ReadU32Array(s->value(QStringLiteral("SubItemID")).toByteArray());
        const uint64_t count = std::min<uint64_t>(n, std::min(states.size(), ids.size()));
        for (uint64_t i = 0; i < count; ++i)
            m_table.emplace(ids[i], static_cast<int>(states[i]));
    }
    return true;
}

bool CCfgItem_CHStreamSet::Save()
{
    auto s = OpenCfgFile(true, "CH_STREAM_INFO");
    if (!s)
        return false;
    s->setValue(QStringLiteral("ItemNumber"), static_cast<unsigned int>(m_table.size()));
    if (!m_table.empty()) {
        std::vector<uint32_t> states, ids;
        for (const auto& entry : m_table) {
            ids.push_back(entry.first);
            states.push_back(static_cast<uint32_t>(entry.second));
        }
        s->setValue(QStringLiteral("SubItemState"), WriteU32Array(states));
        s->setValue(QStringLiteral("SubItemID"), WriteU32Array(ids));
    }
    s->endGroup();
    return FinishWrite(*s, __FILE__, __LINE__);
}

void CCfgItem_CHStreamSet::UpdateData(const CConfigPack& pack)
{
    CConfigPack::BlockInfoList blocks;
    pack.GetItemBlockInfoList(static_cast<int>(CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_SET), blocks);
    ForEachRecord<_tagCH_Stream_Item>(blocks, [this](const _tagCH_Stream_Item& r, uint16_t op) {
        switch (op) {
        case CONFIGPACK_STRUCT::OPERATOR_DELETE:
            m_table.erase(r.nodeID);
            break;
        case CONFIGPACK_STRUCT::OPERATOR_ADD:
        case CONFIGPACK_STRUCT::OPERATOR_MODIFY:
            m_table[r.nodeID] = r.streamNumber;
            break;
        default:
            break;
        }
    });
}

CCfgItem_CHStreamSet::CIterator::CIterator(unsigned int nodeID)
{
    CCfgItemIterator it(263);
    if (it.HasNext()) {
        auto* item = dynamic_cast<CCfgItem_CHStreamSet*>(it.GetNext());
        if (item) {
            auto found = item->m_table.find(nodeID);
            if (found != item->m_table.end())
                m_table.insert(*found);
        }
    }
    m_pos = m_table.begin();
}

bool CCfgItem_CHStreamSet::CIterator::HasNext() const
{
    return m_pos != m_table.end();
}

std::pair<unsigned int, int> CCfgItem_CHStreamSet::CIterator::GetNext()
{
    return *m_pos++;
}
