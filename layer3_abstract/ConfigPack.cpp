#include "layer3_abstract/ConfigPack.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

using CONFIGPACK_STRUCT::_ncfg_item_head;

namespace {

constexpr uint64_t kHeadSize = sizeof(_ncfg_item_head);
// Largest data length whose block length still fits an int.
constexpr uint64_t kMaxDataLen = INT_MAX - kHeadSize;

// The head of a block; bytes the block does not hold read as zero.
_ncfg_item_head ReadHead(const CConfigPack::_data_block_info& block)
{
    _ncfg_item_head head{};
    if (block.pBuf && block.nLen > 0)
        std::memcpy(&head, block.pBuf, std::min<uint64_t>(uint64_t(block.nLen), kHeadSize));
    return head;
}

// A head taken from outside input: its data length fits a block and holds all its records.
bool HeadIsConsistent(const _ncfg_item_head& head)
{
    if (head.dataLength > kMaxDataLen)
        return false;
    if (head.recordCount != 0 && head.recordSize > head.dataLength / head.recordCount)
        return false;
    return true;
}

void PutU64(char* at, uint64_t v) { std::memcpy(at, &v, sizeof(v)); }

} // namespace

CConfigPack::CConfigPack() : m_attrib(1) {}

CConfigPack::~CConfigPack()
{
    for (auto& item : m_items) {
        for (auto& block : *item.second)
            delete[] block.pBuf;
        delete item.second;
    }
    m_items.clear();
    m_blocks.clear();
}

int CConfigPack::GetConfigBlockByID(const _ncfg_item_head*, int, char**, int*)
{
    return -1;
}

void CConfigPack::ReleaseConfigData(char*& buffer) const
{
    if (buffer) {
        delete[] buffer;
        buffer = nullptr;
    }
}

void CConfigPack::AppendBlock(uint32_t key, const _data_block_info& block)
{
    auto it = m_items.find(key);
    if (it == m_items.end())
        it = m_items.emplace(key, new BlockInfoList).first;
    it->second->push_back(block);
    m_blocks.push_back({block, key});
}

int CConfigPack::AddBlockInfo(int itemID, const _data_block_info& block)
{
    if (block.pBuf)
        AppendBlock(static_cast<uint32_t>(itemID), block);
    return 0;
}

int CConfigPack::SetConfigBlock(int count, const _ncfg_item_head* heads, const char* data)
{
    if (count <= 0 || !heads)
        return 0;
    for (int i = 0; i < count; ++i) {
        if (heads[i].dataLength > kMaxDataLen || (heads[i].dataLength && !data))
            return 0;
    }
    uint64_t offset = 0;
    for (int i = 0; i < count; ++i) {
        const uint64_t dataLen = heads[i].dataLength;
        char* buf = new char[kHeadSize + dataLen];
        std::memcpy(buf, &heads[i], kHeadSize);
        if (dataLen)
            std::memcpy(buf + kHeadSize, data + offset, dataLen);
        offset += dataLen;
        AppendBlock(static_cast<uint32_t>(heads[i].itemID),
                    {buf, static_cast<int>(kHeadSize + dataLen)});
    }
    return 0;
}

int CConfigPack::SetConfigBlockByItem(const _ncfg_item_head& head, const char* data)
{
    return SetConfigBlock(1, &head, data);
}

int CConfigPack::SetConfigBlockByItem(const _ncfg_item_head& head, const char* data, int len)
{
    if (len < 0 || head.dataLength > uint64_t(len) || !HeadIsConsistent(head))
        return 0;
    return SetConfigBlock(1, &head, data);
}

int CConfigPack::SetConfigBlockByID(const char* buffer, int len)
{
    if (!buffer || len < int(SERIAL_HEADER_SIZE))
        return 0;
    uint64_t count;
    std::memcpy(&count, buffer + 8, sizeof(count));
    const uint64_t avail = uint64_t(len) - SERIAL_HEADER_SIZE;
    if (count == 0 || count > avail / kHeadSize)
        return 0;

    // Copy the heads out: the buffer need not be aligned for them.
    std::vector<_ncfg_item_head> heads(count);
    std::memcpy(heads.data(), buffer + SERIAL_HEADER_SIZE, count * kHeadSize);
    uint64_t total = SERIAL_HEADER_SIZE + count * kHeadSize;
    for (const auto& head : heads) {
        if (!HeadIsConsistent(head))
            return 0;
        total += head.dataLength; // each below 2^31, so no overflow
    }
    if (total > uint64_t(len))
        return 0;
    return SetConfigBlock(int(count), heads.data(), buffer + SERIAL_HEADER_SIZE + count * kHeadSize);
}

int CConfigPack::GetBlockBuf(char*& out) const
{
    if (m_blocks.empty())
        return 0;
    const uint64_t count = m_blocks.size();
    uint64_t total = SERIAL_HEADER_SIZE;
    for (const auto& entry : m_blocks)
        total += kHeadSize + ReadHead(entry.info).dataLength;
    if (total > uint64_t(INT_MAX))
        return 0;

    char* buf = new char[total];
    PutU64(buf, SERIAL_HEADER_SIZE);
    PutU64(buf + 8, count);
    PutU64(buf + 16, SERIAL_FORMAT_WORD);
    char* headAt = buf + SERIAL_HEADER_SIZE;
    char* dataAt = headAt + count * kHeadSize;
    for (const auto& entry : m_blocks) {
        const _ncfg_item_head head = ReadHead(entry.info);
        std::memcpy(headAt, &head, kHeadSize);
        headAt += kHeadSize;
        // A block shorter than its head says contributes zeros for the missing bytes.
        const uint64_t held = entry.info.nLen > int(kHeadSize) ? uint64_t(entry.info.nLen) - kHeadSize : 0;
        const uint64_t dataLen = head.dataLength;
        const uint64_t copied = held < dataLen ? held : dataLen;
        if (copied)
            std::memcpy(dataAt, entry.info.pBuf + kHeadSize, copied);
        std::memset(dataAt + copied, 0, dataLen - copied);
        dataAt += dataLen;
    }
    out = buf;
    return int(total);
}

unsigned int CConfigPack::GetBlockBufLen() const
{
    unsigned int sum = 0;
    for (const auto& entry : m_blocks)
        sum += static_cast<unsigned int>(entry.info.nLen);
    return sum;
}

int CConfigPack::GetBlockInfo(int& totalLen, int& count) const
{
    count = static_cast<int>(m_blocks.size());
    totalLen = static_cast<int>(GetBlockBufLen());
    return 0;
}

CConfigPack* CConfigPack::GetSelfCopy()
{
    // Block by block: the same blocks, order and keys as serialising and reading back.
    CConfigPack* copy = new CConfigPack;
    for (const auto& entry : m_blocks) {
        const int len = std::max(entry.info.nLen, 0);
        char* buf = new char[len];
        std::memcpy(buf, entry.info.pBuf, len);
        const uint32_t key = len >= int(sizeof(uint64_t)) ? uint32_t(ReadHead(entry.info).itemID) : entry.key;
        copy->AppendBlock(key, {buf, len});
    }
    copy->m_attrib = m_attrib;
    return copy;
}

void CConfigPack::GetConfigDataList(BlockInfoList& out) const
{
    out.clear();
    for (const auto& entry : m_blocks)
        out.push_back(entry.info);
}

void CConfigPack::GetItemBlockInfoList(int itemID, BlockInfoList& out) const
{
    auto it = m_items.find(static_cast<uint32_t>(itemID));
    if (it != m_items.end())
        out.insert(out.end(), it->second->begin(), it->second->end());
}

void CConfigPack::ItemListCopy(int itemID, BlockInfoList& out) const
{
    GetItemBlockInfoList(itemID, out);
}

int CConfigPack::GetConfigInfo(const std::set<unsigned short>& itemIDs, BlockInfoList& out) const
{
    for (unsigned short id : itemIDs)
        GetItemBlockInfoList(id, out);
    return 0;
}

void CConfigPack::RemoveFromItem(uint32_t key, const char* buf)
{
    auto it = m_items.find(key);
    if (it == m_items.end())
        return;
    BlockInfoList& list = *it->second;
    for (auto b = list.begin(); b != list.end(); ++b) {
        if (b->pBuf == buf) {
            list.erase(b);
            break;
        }
    }
    if (list.empty()) {
        delete it->second;
        m_items.erase(it);
    }
}

bool CConfigPack::ClearConfigInfo(const std::set<unsigned short>& itemIDs)
{
    for (unsigned short id : itemIDs) {
        auto it = m_items.find(id);
        if (it == m_items.end())
            continue;
        m_blocks.remove_if([id](const BlockEntry& e) { return e.key == id; });
        for (auto& block : *it->second)
            delete[] block.pBuf;
        delete it->second;
        m_items.erase(it);
    }
    return true;
}

bool CConfigPack::ClearHasDestInfo()
{
    std::unordered_set<const char*> removed;
    std::set<uint32_t> keys;
    for (auto it = m_blocks.begin(); it != m_blocks.end();) {
        if (ReadHead(it->info).destination != VEYRA_DEFINE::INVALID_NODE_ID) {
            removed.insert(it->info.pBuf);
            keys.insert(it->key);
            delete[] it->info.pBuf;
            it = m_blocks.erase(it);
        } else {
            ++it;
        }
    }
    for (uint32_t key : keys) {
        auto item = m_items.find(key);
        item->second->remove_if([&removed](const _data_block_info& b) { return removed.count(b.pBuf) != 0; });
        if (item->second->empty()) {
            delete item->second;
            m_items.erase(item);
        }
    }
    return true;
}

bool CConfigPack::DeleteBlockInfo(_data_block_info& block)
{
    if (!block.pBuf)
        return false;
    for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
        if (it->info.pBuf == block.pBuf) {
            RemoveFromItem(it->key, block.pBuf);
            delete[] it->info.pBuf;
            m_blocks.erase(it);
            block.pBuf = nullptr;
            block.nLen = 0;
            return true;
        }
    }
    return false;
}

void CConfigPack::SetConfigPackAttrib(CONFIG_PACK_ATTRIB attrib)
{
    m_attrib = attrib;
}

CONFIG_PACK_ATTRIB CConfigPack::GetConfigPackAttrib() const
{
    return m_attrib;
}

CBlockInfoIterator::CBlockInfoIterator(const CConfigPack& pack, int itemID)
{
    pack.GetItemBlockInfoList(itemID, m_list);
    m_pos = m_list.begin();
}

bool CBlockInfoIterator::HasNext() const
{
    return m_pos != m_list.end();
}

const CConfigPack::_data_block_info& CBlockInfoIterator::GetNext()
{
    return *m_pos++;
}
