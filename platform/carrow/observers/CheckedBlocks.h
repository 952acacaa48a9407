// The blocks a data library applies: destination 0 only, heads checked before any record is
// read. A block whose record size is not the item's, or whose records do not fit its data, is
// skipped with one debug-log report.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/DebugLog.h"

namespace LAYER_BLOCKS {

template <class Record>
struct Block {
    uint16_t op; // CONFIGPACK_STRUCT::OPERATOR_TYPE
    std::vector<Record> records;
};

// The item's blocks in pack order, with copies of their records.
template <class Record>
std::vector<Block<Record>> Read(const CConfigPack& pack, uint32_t itemID, const char* library)
{
    typedef CONFIGPACK_STRUCT::_ncfg_item_head Head;
    std::vector<Block<Record>> blocks;
    CConfigPack::BlockInfoList list;
    pack.GetItemBlockInfoList(static_cast<int>(itemID), list);
    for (const CConfigPack::_data_block_info& info : list) {
        Head head{};
        const bool readable = info.pBuf && info.nLen >= int(sizeof(Head));
        if (readable)
            std::memcpy(&head, info.pBuf, sizeof(Head));
        if (readable && head.destination != VEYRA_DEFINE::INVALID_NODE_ID)
            continue;
        const uint64_t room = readable ? uint64_t(info.nLen) - sizeof(Head) : 0;
        if (!readable || head.recordSize != sizeof(Record) || head.dataLength > room ||
            uint64_t(head.recordCount) * head.recordSize > head.dataLength) {
            char text[192];
            std::snprintf(text, sizeof(text),
                          "%s: block of item %u skipped: record size %llu, count %u, data length %llu",
                          library, unsigned(itemID), (unsigned long long)head.recordSize,
                          unsigned(head.recordCount), (unsigned long long)head.dataLength);
            CDebugLog::AbnormalLog(text, __FILE__, __LINE__);
            continue;
        }
        Block<Record> block;
        block.op = head.operatorType;
        block.records.resize(head.recordCount);
        if (head.recordCount)
            std::memcpy(block.records.data(), info.pBuf + sizeof(Head),
                        size_t(head.recordCount) * sizeof(Record));
        blocks.push_back(std::move(block));
    }
    return blocks;
}

} // namespace LAYER_BLOCKS
