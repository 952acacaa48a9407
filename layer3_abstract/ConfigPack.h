#pragma once
// Configuration pack: blocks of configuration records, each one item head followed by the
// records of one data item. The serial buffer (GetBlockBuf / SetConfigBlockByID) is also stored
// inside export files and is binding byte for byte.

#include <cstdint>
#include <climits>
#include <cstring>
#include <list>
#include <map>
#include <set>
#include <type_traits>

#include "layer3_abstract/ConfigPackStruct.h"

// 1 for every pack; 0 marks the pack that carries the whole database at start.
typedef int32_t CONFIG_PACK_ATTRIB;

class CConfigPack
{
public:
    // One block: a new[] buffer holding an item head and the records, and its length
    // (36 + data length).
    struct _data_block_info {
        char* pBuf;
        int nLen;
    };
    typedef std::list<_data_block_info> BlockInfoList;

    // Records per block; longer record lists are split into several blocks of the same item.
    enum : uint32_t { MAX_RECORDS_PER_BLOCK = 65535 };
    // Size of the serial buffer's header (three 64-bit words).
    enum : uint32_t { SERIAL_HEADER_SIZE = 24 };
    enum : uint32_t { SERIAL_FORMAT_WORD = 2 };

    CConfigPack();
    virtual ~CConfigPack();
    CConfigPack(const CConfigPack&) = delete;
    CConfigPack& operator=(const CConfigPack&) = delete;

    // Not used by the system; touches nothing and returns -1.
    virtual int GetConfigBlockByID(const CONFIGPACK_STRUCT::_ncfg_item_head* head, int len,
                                   char** out, int* outLen);
    // Frees a buffer made by GetBlockBuf and sets it to null.
    virtual void ReleaseConfigData(char*& buffer) const;

    // Appends the block under the item ID; the pack takes ownership of the buffer. The head
    // inside the buffer is not checked against the ID.
    int AddBlockInfo(int itemID, const _data_block_info& block);

    // Packs every record of the list (std::list or any container of one record type) into
    // blocks of at most MAX_RECORDS_PER_BLOCK records each, in list order.
    template <class RecordList>
    void AddListItemInfo(const RecordList& records, const unsigned long& itemID,
                         const CONFIGPACK_STRUCT::OPERATOR_TYPE& op, const unsigned int& destination);

    // Adds a copy of every described block; the data of block i follows that of block i-1.
    // Adds nothing when a head's data length does not fit a block. Returns 0.
    int SetConfigBlock(int count, const CONFIGPACK_STRUCT::_ncfg_item_head* heads, const char* data);
    int SetConfigBlockByItem(const CONFIGPACK_STRUCT::_ncfg_item_head& head, const char* data);
    // Refuses a head whose data length exceeds len or whose records do not fit it.
    int SetConfigBlockByItem(const CONFIGPACK_STRUCT::_ncfg_item_head& head, const char* data, int len);
    // Reads a serial buffer. Adds no block at all unless every head is consistent and the whole
    // buffer fits len. Returns 0.
    int SetConfigBlockByID(const char* buffer, int len);

    // Serialises into a new byte array; returns its length. 0 (out untouched) for an empty pack
    // or one that would not fit an int.
    int GetBlockBuf(char*& out) const;
    // Sum of the block lengths, without the serial header.
    unsigned int GetBlockBufLen() const;
    int GetBlockInfo(int& totalLen, int& count) const;
    // A new pack owned by the caller: copies of all blocks in order, the same attribute.
    CConfigPack* GetSelfCopy();

    // out := every block, in insertion order.
    void GetConfigDataList(BlockInfoList& out) const;
    // Appends the item's blocks, in insertion order.
    void GetItemBlockInfoList(int itemID, BlockInfoList& out) const;
    void ItemListCopy(int itemID, BlockInfoList& out) const;
    // Appends the blocks of each item of the set, in ascending ID order. Returns 0.
    int GetConfigInfo(const std::set<unsigned short>& itemIDs, BlockInfoList& out) const;

    // Remove and free blocks; each returns true.
    bool ClearConfigInfo(const std::set<unsigned short>& itemIDs);
    bool ClearHasDestInfo();
    // Removes that block of this pack, frees it and sets the argument to null and 0. False (and
    // nothing changed) when the block is not one of this pack.
    bool DeleteBlockInfo(_data_block_info& block);

    void SetConfigPackAttrib(CONFIG_PACK_ATTRIB attrib);
    CONFIG_PACK_ATTRIB GetConfigPackAttrib() const;

private:
    struct BlockEntry {
        _data_block_info info;
        uint32_t key; // the item list that holds the block
    };

    void AppendBlock(uint32_t key, const _data_block_info& block);
    void RemoveFromItem(uint32_t key, const char* buf);

    std::list<BlockEntry> m_blocks;
    std::map<uint32_t, BlockInfoList*> m_items;
    CONFIG_PACK_ATTRIB m_attrib;
};

// Walks the blocks of one item of a pack, from the first.
class CBlockInfoIterator
{
public:
    CBlockInfoIterator(const CConfigPack& pack, int itemID);
    CBlockInfoIterator(const CBlockInfoIterator&) = delete;
    CBlockInfoIterator& operator=(const CBlockInfoIterator&) = delete;
    bool HasNext() const;
    // The current block; advances by one.
    const CConfigPack::_data_block_info& GetNext();

private:
    CConfigPack::BlockInfoList m_list;
    CConfigPack::BlockInfoList::const_iterator m_pos;
};

template <class RecordList>
void CConfigPack::AddListItemInfo(const RecordList& records, const unsigned long& itemID,
                                  const CONFIGPACK_STRUCT::OPERATOR_TYPE& op,
                                  const unsigned int& destination)
{
    typedef typename RecordList::value_type Record;
    static_assert(std::is_trivially_copyable<Record>::value, "records are copied byte for byte");
    // A block's length must also fit its int length field.
    constexpr uint64_t fitInt = (INT_MAX - sizeof(CONFIGPACK_STRUCT::_ncfg_item_head)) / sizeof(Record);
    constexpr uint32_t perBlock = fitInt < MAX_RECORDS_PER_BLOCK ? uint32_t(fitInt) : MAX_RECORDS_PER_BLOCK;
    auto it = records.begin();
    while (it != records.end()) {
        // Gather up to one block's worth of records in list order.
        uint32_t count = 0;
        auto first = it;
        while (it != records.end() && count < perBlock) {
            ++it;
            ++count;
        }
        const uint64_t dataLen = uint64_t(count) * sizeof(Record);
        char* buf = new char[sizeof(CONFIGPACK_STRUCT::_ncfg_item_head) + dataLen]();
        CONFIGPACK_STRUCT::_ncfg_item_head head{};
        head.itemID = itemID;
        head.recordCount = static_cast<uint16_t>(count);
        head.operatorType = static_cast<uint16_t>(op);
        head.recordSize = sizeof(Record);
        head.dataLength = dataLen;
        head.destination = destination;
        std::memcpy(buf, &head, sizeof(head));
        char* dst = buf + sizeof(head);
        for (auto r = first; r != it; ++r, dst += sizeof(Record))
            std::memcpy(dst, &*r, sizeof(Record));
        AddBlockInfo(static_cast<int>(itemID),
                     {buf, static_cast<int>(sizeof(head) + dataLen)});
    }
}
