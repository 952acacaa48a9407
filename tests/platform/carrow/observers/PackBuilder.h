// Test helpers: packs made from records, and a capture of the debug log.
#pragma once

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/DebugLog.h"
#include "platform/carrow/observers/CfgUpdateObserver.h"

namespace TEST_PACK {

constexpr uint16_t ADD = CONFIGPACK_STRUCT::OPERATOR_ADD;
constexpr uint16_t DEL = CONFIGPACK_STRUCT::OPERATOR_DELETE;
constexpr uint16_t MOD = CONFIGPACK_STRUCT::OPERATOR_MODIFY;

// One block of the records as given, also when there is none. The head may be overridden to lie.
template <class Record>
void AddBlock(CConfigPack& pack, uint32_t itemID, uint16_t op, const std::vector<Record>& records,
              uint64_t destination = 0)
{
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = itemID;
    head.recordCount = static_cast<uint16_t>(records.size());
    head.operatorType = op;
    head.recordSize = sizeof(Record);
    head.dataLength = records.size() * sizeof(Record);
    head.destination = destination;
    const size_t length = sizeof(head) + head.dataLength;
    char* buffer = new char[length];
    std::memcpy(buffer, &head, sizeof(head));
    if (!records.empty())
        std::memcpy(buffer + sizeof(head), records.data(), head.dataLength);
    pack.AddBlockInfo(int(itemID), {buffer, int(length)});
}

// A block with the given head and `dataBytes` zero bytes of data.
inline void AddRawBlock(CConfigPack& pack, const CONFIGPACK_STRUCT::_ncfg_item_head& head, size_t dataBytes)
{
    const size_t length = sizeof(head) + dataBytes;
    char* buffer = new char[length]();
    std::memcpy(buffer, &head, sizeof(head));
    pack.AddBlockInfo(int(head.itemID), {buffer, int(length)});
}

// The records of every block of the item, in pack order.
template <class Record>
std::vector<Record> RecordsOf(const CConfigPack& pack, uint32_t itemID, std::vector<int>* blockSizes = nullptr)
{
    std::vector<Record> out;
    CConfigPack::BlockInfoList list;
    pack.GetItemBlockInfoList(int(itemID), list);
    for (const auto& block : list) {
        CONFIGPACK_STRUCT::_ncfg_item_head head;
        std::memcpy(&head, block.pBuf, sizeof(head));
        if (blockSizes)
            blockSizes->push_back(head.recordCount);
        for (uint16_t i = 0; i < head.recordCount; ++i) {
            Record r;
            std::memcpy(&r, block.pBuf + sizeof(head) + i * sizeof(Record), sizeof(Record));
            out.push_back(r);
        }
    }
    return out;
}

// Installs a debug-log sink for its lifetime and keeps the texts.
class LogCapture
{
public:
    LogCapture()
    {
        CDebugLog::SetSink([this](CDebugLog::Kind, const char* text, const char*, int) {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_texts.push_back(text ? text : "");
        });
    }
    ~LogCapture() { CDebugLog::SetSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Texts()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_texts;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
};

// Counts the calls of the user and schedule libraries.
class CountingObserver : public CUpdateCarrow_No_Operator
{
public:
    void OnAddObserver(CCfgObservable_No_Operator* source) override
    {
        ++added;
        lastSource = source;
    }
    void UpdateCompleted(CCfgObservable_No_Operator* source) override
    {
        ++completed;
        lastSource = source;
    }
    std::atomic<int> added{0};
    std::atomic<int> completed{0};
    std::atomic<CCfgObservable_No_Operator*> lastSource{nullptr};
};

} // namespace TEST_PACK
