#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "layer3_abstract/ConfigPack.h"

using namespace CONFIGPACK_STRUCT;
using Block = CConfigPack::_data_block_info;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr int kHead = sizeof(_ncfg_item_head);

_ncfg_item_head MakeHead(uint64_t id, uint16_t count, uint64_t recordSize, uint64_t destination = 0)
{
    _ncfg_item_head head{};
    head.itemID = id;
    head.recordCount = count;
    head.operatorType = OPERATOR_ADD;
    head.recordSize = recordSize;
    head.dataLength = count * recordSize;
    head.destination = destination;
    return head;
}

// A new[] block of `count` records of `recordSize` bytes, each byte derived from `seed`.
Block MakeBlock(uint64_t id, uint16_t count, uint64_t recordSize, uint64_t destination = 0, int seed = 0)
{
    const _ncfg_item_head head = MakeHead(id, count, recordSize, destination);
    const int len = int(kHead + head.dataLength);
    char* buf = new char[len];
    std::memcpy(buf, &head, kHead);
    for (int i = kHead; i < len; ++i)
        buf[i] = char(seed * 31 + i);
    return {buf, len};
}

Bytes BytesOf(const Block& b)
{
    return Bytes(b.pBuf, b.pBuf + b.nLen);
}

// Every block of the pack, as bytes, in block-list order.
std::vector<Bytes> Contents(const CConfigPack& pack)
{
    CConfigPack::BlockInfoList list;
    pack.GetConfigDataList(list);
    std::vector<Bytes> out;
    for (const auto& b : list)
        out.push_back(BytesOf(b));
    return out;
}

std::vector<Bytes> ItemContents(const CConfigPack& pack, int id)
{
    CConfigPack::BlockInfoList list;
    pack.GetItemBlockInfoList(id, list);
    std::vector<Bytes> out;
    for (const auto& b : list)
        out.push_back(BytesOf(b));
    return out;
}

uint64_t U64At(const char* buf, size_t offset)
{
    uint64_t v;
    std::memcpy(&v, buf + offset, sizeof(v));
    return v;
}

struct SerialBuffer {
    char* data = nullptr;
    int len = 0;
    ~SerialBuffer() { delete[] data; }
};

// Item 5 twice with item 9 between them, and one block of item 7 with a destination.
void FillMixed(CConfigPack& pack)
{
    pack.AddBlockInfo(5, MakeBlock(5, 2, 10, 0, 1));
    pack.AddBlockInfo(9, MakeBlock(9, 1, 36, 0, 2));
    pack.AddBlockInfo(5, MakeBlock(5, 3, 4, 0, 3));
    pack.AddBlockInfo(7, MakeBlock(7, 1, 1, 44, 4));
}

} // namespace

TEST(ConfigPack, TwoAreaRecordsSerialiseToTheFixedLayout)
{
    std::list<_ncfg_area_info> areas(2);
    areas.front().nodeID = 0x101;
    std::strcpy(areas.front().name, "north");
    areas.back().nodeID = 0x102;
    std::strcpy(areas.back().name, "south");

    CConfigPack pack;
    pack.AddListItemInfo(areas, CONFIGPACK_DATA_ITEM_ID::ITEM_AREA_INFO, OPERATOR_ADD, VEYRA_DEFINE::INVALID_NODE_ID);
    SerialBuffer s;
    s.len = pack.GetBlockBuf(s.data);
    ASSERT_EQ(s.len, 204);
    EXPECT_EQ(U64At(s.data, 0), 24u);
    EXPECT_EQ(U64At(s.data, 8), 1u);
    EXPECT_EQ(U64At(s.data, 16), 2u);

    _ncfg_item_head head;
    std::memcpy(&head, s.data + 24, kHead);
    EXPECT_EQ(uint64_t(head.itemID), 524u);
    EXPECT_EQ(head.recordCount, 2);
    EXPECT_EQ(head.operatorType, OPERATOR_ADD);
    EXPECT_EQ(uint64_t(head.recordSize), 72u);
    EXPECT_EQ(uint64_t(head.dataLength), 144u);
    EXPECT_EQ(uint64_t(head.destination), 0u);
    EXPECT_EQ(std::memcmp(s.data + 60, &areas.front(), 72), 0);
    EXPECT_EQ(std::memcmp(s.data + 132, &areas.back(), 72), 0);
    EXPECT_EQ(pack.GetBlockBufLen(), 180u);
}

TEST(ConfigPack, SerialBufferReadsBackIntoIdenticalBlocks)
{
    CConfigPack pack;
    FillMixed(pack);
    SerialBuffer s;
    s.len = pack.GetBlockBuf(s.data);
    ASSERT_EQ(s.len, int(24 + pack.GetBlockBufLen()));

    // Read from an odd address: the reader must not rely on alignment.
    std::vector<char> shifted(s.len + 1);
    std::memcpy(shifted.data() + 1, s.data, s.len);
    CConfigPack copy;
    EXPECT_EQ(copy.SetConfigBlockByID(shifted.data() + 1, s.len), 0);
    EXPECT_EQ(Contents(copy), Contents(pack));
    for (int id : {5, 7, 9})
        EXPECT_EQ(ItemContents(copy, id), ItemContents(pack, id)) << id;
}

TEST(ConfigPack, TruncatedSerialBufferAddsNoBlock)
{
    CConfigPack pack;
    FillMixed(pack);
    SerialBuffer s;
    s.len = pack.GetBlockBuf(s.data);
    for (int len = 0; len < s.len; ++len) {
        // An exact-size copy, so that a read past the length shows under a sanitizer.
        std::unique_ptr<char[]> cut(new char[len > 0 ? len : 1]);
        std::memcpy(cut.get(), s.data, len);
        CConfigPack target;
        target.SetConfigBlockByID(cut.get(), len);
        ASSERT_EQ(target.GetBlockBufLen(), 0u) << "length " << len;
    }
    CConfigPack full;
    full.SetConfigBlockByID(s.data, s.len);
    EXPECT_EQ(Contents(full).size(), 4u);
}

TEST(ConfigPack, InconsistentHeadsAddNoBlockAtAll)
{
    struct Case {
        const char* what;
        uint64_t blockCount;     // word at byte 8
        _ncfg_item_head second;  // the first head is always sound
    };
    const _ncfg_item_head ok = MakeHead(5, 2, 8);
    _ncfg_item_head tooMany = ok;
    tooMany.recordCount = 3;             // 3 x 8 > 16
    _ncfg_item_head hugeRecord = ok;
    hugeRecord.recordSize = 1ull << 63;  // count x size wraps in 64 bits
    _ncfg_item_head hugeLength = ok;
    hugeLength.dataLength = 1ull << 31;
    hugeLength.recordCount = 0;
    _ncfg_item_head wrapsLow32 = ok;
    wrapsLow32.dataLength = (1ull << 32) + 16; // low 32 bits would look like 16
    _ncfg_item_head pastEnd = ok;
    pastEnd.dataLength = 17;             // one byte more than the buffer holds
    const Case cases[] = {
        {"record count x size above data length", 2, tooMany},
        {"record size overflowing the product", 2, hugeRecord},
        {"data length of 2^31", 2, hugeLength},
        {"data length beyond 32 bits", 2, wrapsLow32},
        {"data running past the buffer", 2, pastEnd},
        {"block count beyond the buffer", 3, ok},
        {"block count near 2^64", ~0ull, ok},
    };
    for (const auto& c : cases) {
        std::vector<char> buf(24 + 2 * kHead + 32);
        const uint64_t words[3] = {24, c.blockCount, 2};
        std::memcpy(buf.data(), words, sizeof(words));
        std::memcpy(buf.data() + 24, &ok, kHead);
        std::memcpy(buf.data() + 24 + kHead, &c.second, kHead);
        CConfigPack pack;
        pack.SetConfigBlockByID(buf.data(), int(buf.size()));
        EXPECT_EQ(pack.GetBlockBufLen(), 0u) << c.what;
    }

    // The words at bytes 0 and 16 are not checked.
    std::vector<char> buf(24 + kHead + 16);
    const uint64_t words[3] = {99, 1, 77};
    std::memcpy(buf.data(), words, sizeof(words));
    std::memcpy(buf.data() + 24, &ok, kHead);
    CConfigPack pack;
    pack.SetConfigBlockByID(buf.data(), int(buf.size()));
    EXPECT_EQ(pack.GetBlockBufLen(), unsigned(kHead + 16));
}

TEST(ConfigPack, SetConfigBlockByItemRefusesADataLengthBeyondTheGivenLength)
{
    const _ncfg_item_head head = MakeHead(522, 2, 24);
    std::vector<char> data(48, 'x');
    CConfigPack pack;
    pack.SetConfigBlockByItem(head, data.data(), 47);
    EXPECT_EQ(pack.GetBlockBufLen(), 0u);
    pack.SetConfigBlockByItem(head, data.data(), -1);
    EXPECT_EQ(pack.GetBlockBufLen(), 0u);
    pack.SetConfigBlockByItem(head, data.data(), 48);
    ASSERT_EQ(ItemContents(pack, 522).size(), 1u);
    EXPECT_EQ(ItemContents(pack, 522)[0].size(), size_t(kHead + 48));
    pack.SetConfigBlockByItem(head, data.data());
    EXPECT_EQ(ItemContents(pack, 522).size(), 2u);
}

TEST(ConfigPack, LongRecordListsSplitIntoBlocksOf65535)
{
    std::list<_node_schedule_info> records;
    for (uint32_t i = 0; i < 70000; ++i)
        records.push_back({i, i ^ 0x5A5A});
    CConfigPack pack;
    pack.AddListItemInfo(records, CONFIGPACK_DATA_ITEM_ID::ITEM_RECORD_SCHEDULE, OPERATOR_MODIFY, 0u);

    CConfigPack::BlockInfoList blocks;
    pack.GetItemBlockInfoList(CONFIGPACK_DATA_ITEM_ID::ITEM_RECORD_SCHEDULE, blocks);
    ASSERT_EQ(blocks.size(), 2u);
    const uint16_t expectedCounts[2] = {65535, 4465};
    uint32_t next = 0;
    int i = 0;
    for (const auto& b : blocks) {
        _ncfg_item_head head;
        std::memcpy(&head, b.pBuf, kHead);
        EXPECT_EQ(uint64_t(head.itemID), 771u);
        EXPECT_EQ(head.recordCount, expectedCounts[i]);
        EXPECT_EQ(head.operatorType, OPERATOR_MODIFY);
        EXPECT_EQ(uint64_t(head.recordSize), 8u);
        EXPECT_EQ(uint64_t(head.dataLength), expectedCounts[i] * 8u);
        EXPECT_EQ(uint64_t(head.destination), 0u);
        EXPECT_EQ(b.nLen, int(kHead + uint64_t(head.dataLength)));
        for (uint32_t r = 0; r < head.recordCount; ++r, ++next) {
            _node_schedule_info rec;
            std::memcpy(&rec, b.pBuf + kHead + r * 8, 8);
            ASSERT_EQ(rec.nodeID, next);
            ASSERT_EQ(rec.scheduleID, next ^ 0x5A5A);
        }
        ++i;
    }
    EXPECT_EQ(next, 70000u);

    std::list<_node_schedule_info> exact(65535);
    CConfigPack one;
    one.AddListItemInfo(exact, 771, OPERATOR_ADD, 0u);
    EXPECT_EQ(ItemContents(one, 771).size(), 1u);
    CConfigPack none;
    none.AddListItemInfo(std::list<_node_schedule_info>(), 771, OPERATOR_ADD, 0u);
    EXPECT_EQ(none.GetBlockBufLen(), 0u);
}

TEST(ConfigPack, EmptyPack)
{
    CConfigPack pack;
    EXPECT_EQ(pack.GetConfigPackAttrib(), 1);
    EXPECT_EQ(pack.GetBlockBufLen(), 0u);
    char sentinel = 0;
    char* out = &sentinel;
    EXPECT_EQ(pack.GetBlockBuf(out), 0);
    EXPECT_EQ(out, &sentinel);
    int total = -1, count = -1;
    EXPECT_EQ(pack.GetBlockInfo(total, count), 0);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(pack.GetConfigBlockByID(nullptr, 0, nullptr, nullptr), -1);

    pack.SetConfigPackAttrib(0);
    std::unique_ptr<CConfigPack> copy(pack.GetSelfCopy());
    EXPECT_EQ(copy->GetBlockBufLen(), 0u);
    EXPECT_EQ(copy->GetConfigPackAttrib(), 0);
}

TEST(ConfigPack, BlocksKeepInsertionOrderInBothLists)
{
    CConfigPack pack;
    FillMixed(pack);
    const auto all = Contents(pack);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(U64At(reinterpret_cast<const char*>(all[0].data()), 0), 5u);
    EXPECT_EQ(U64At(reinterpret_cast<const char*>(all[1].data()), 0), 9u);
    EXPECT_EQ(U64At(reinterpret_cast<const char*>(all[2].data()), 0), 5u);
    EXPECT_EQ(U64At(reinterpret_cast<const char*>(all[3].data()), 0), 7u);
    EXPECT_EQ(ItemContents(pack, 5), (std::vector<Bytes>{all[0], all[2]}));
    EXPECT_TRUE(ItemContents(pack, 6).empty());

    int total = 0, count = 0;
    pack.GetBlockInfo(total, count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(total, int(pack.GetBlockBufLen()));

    // By ID in ascending order, whatever the insertion order.
    CConfigPack::BlockInfoList byIds;
    pack.GetConfigInfo({9, 5}, byIds);
    std::vector<Bytes> got;
    for (const auto& b : byIds)
        got.push_back(BytesOf(b));
    EXPECT_EQ(got, (std::vector<Bytes>{all[0], all[2], all[1]}));

    CBlockInfoIterator it(pack, 5);
    std::vector<Bytes> walked;
    while (it.HasNext())
        walked.push_back(BytesOf(it.GetNext()));
    EXPECT_EQ(walked, (std::vector<Bytes>{all[0], all[2]}));
}

TEST(ConfigPack, ItemListAppendsAndDataListReplaces)
{
    CConfigPack pack;
    FillMixed(pack);
    char marker[4] = {};
    const Block foreign = {marker, 4};

    CConfigPack::BlockInfoList list{foreign};
    pack.GetItemBlockInfoList(5, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.front().pBuf, marker);
    pack.GetItemBlockInfoList(42, list);
    EXPECT_EQ(list.size(), 3u);
    pack.ItemListCopy(9, list);
    EXPECT_EQ(list.size(), 4u);

    pack.GetConfigDataList(list);
    ASSERT_EQ(list.size(), 4u);
    for (const auto& b : list)
        EXPECT_NE(b.pBuf, marker);
}

TEST(ConfigPack, ClearHasDestInfoRemovesBlocksWithADestination)
{
    CConfigPack pack;
    FillMixed(pack);
    pack.AddBlockInfo(5, MakeBlock(5, 1, 8, 3, 5));
    const auto before = Contents(pack);

    EXPECT_TRUE(pack.ClearHasDestInfo());
    EXPECT_EQ(Contents(pack), (std::vector<Bytes>{before[0], before[1], before[2]}));
    EXPECT_TRUE(ItemContents(pack, 7).empty()); // its only block had a destination
    EXPECT_EQ(ItemContents(pack, 5), (std::vector<Bytes>{before[0], before[2]}));
}

TEST(ConfigPack, ClearConfigInfoRemovesTheListedItems)
{
    CConfigPack pack;
    FillMixed(pack);
    const auto before = Contents(pack);
    EXPECT_TRUE(pack.ClearConfigInfo({5, 8}));
    EXPECT_EQ(Contents(pack), (std::vector<Bytes>{before[1], before[3]}));
    EXPECT_TRUE(ItemContents(pack, 5).empty());

    // The pack stays usable for the removed item.
    pack.AddBlockInfo(5, MakeBlock(5, 1, 2, 0, 9));
    EXPECT_EQ(ItemContents(pack, 5).size(), 1u);
    EXPECT_EQ(Contents(pack).size(), 3u);
}

TEST(ConfigPack, DeleteBlockInfoRemovesOneBlock)
{
    CConfigPack pack;
    FillMixed(pack);
    const auto before = Contents(pack);
    CConfigPack::BlockInfoList list;
    pack.GetConfigDataList(list);

    Block third = *std::next(list.begin(), 2);
    EXPECT_TRUE(pack.DeleteBlockInfo(third));
    EXPECT_EQ(third.pBuf, nullptr);
    EXPECT_EQ(third.nLen, 0);
    EXPECT_EQ(Contents(pack), (std::vector<Bytes>{before[0], before[1], before[3]}));
    EXPECT_EQ(ItemContents(pack, 5), (std::vector<Bytes>{before[0]}));

    Block nine = *std::next(list.begin(), 1);
    EXPECT_TRUE(pack.DeleteBlockInfo(nine));
    EXPECT_TRUE(ItemContents(pack, 9).empty());
    EXPECT_EQ(Contents(pack), (std::vector<Bytes>{before[0], before[3]}));

    char other[kHead] = {};
    Block foreign = {other, kHead};
    EXPECT_FALSE(pack.DeleteBlockInfo(foreign));
    EXPECT_EQ(foreign.pBuf, other);
    EXPECT_EQ(Contents(pack).size(), 2u);
}

TEST(ConfigPack, SelfCopyHoldsItsOwnBlocksAndTheAttribute)
{
    CConfigPack pack;
    FillMixed(pack);
    pack.SetConfigPackAttrib(0);
    std::unique_ptr<CConfigPack> copy(pack.GetSelfCopy());
    EXPECT_EQ(copy->GetConfigPackAttrib(), 0);
    EXPECT_EQ(Contents(*copy), Contents(pack));
    EXPECT_EQ(ItemContents(*copy, 5), ItemContents(pack, 5));

    CConfigPack::BlockInfoList mine, theirs;
    pack.GetConfigDataList(mine);
    copy->GetConfigDataList(theirs);
    EXPECT_NE(mine.front().pBuf, theirs.front().pBuf);
    pack.ClearConfigInfo({5, 7, 9});
    EXPECT_EQ(Contents(*copy).size(), 4u);
}

TEST(ConfigPack, GetBlockBufRefusesATotalBeyondInt)
{
    // A block whose head claims more data than an int can count.
    _ncfg_item_head head = MakeHead(257, 1, 0);
    head.recordSize = head.dataLength = uint64_t(INT_MAX);
    char* buf = new char[kHead];
    std::memcpy(buf, &head, kHead);
    CConfigPack pack;
    pack.AddBlockInfo(257, {buf, kHead});
    char* out = nullptr;
    EXPECT_EQ(pack.GetBlockBuf(out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST(ConfigPack, ReleaseConfigDataFreesAndNulls)
{
    CConfigPack pack;
    FillMixed(pack);
    char* out = nullptr;
    ASSERT_GT(pack.GetBlockBuf(out), 0);
    pack.ReleaseConfigData(out);
    EXPECT_EQ(out, nullptr);
    pack.ReleaseConfigData(out);
    EXPECT_EQ(out, nullptr);
}
