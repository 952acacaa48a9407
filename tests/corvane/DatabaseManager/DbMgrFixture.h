// A fresh database per test, the manager on it, the four data libraries, and pack helpers.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "corvane/Database/CfgUpdateMananger.h"
#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "layer3_abstract/ConfigPack.h"
#include "tests/corvane/Database/DbFixture.h"

// One block of records.
template <class T>
void AddBlock(CConfigPack& pack, uint32_t item, CONFIGPACK_STRUCT::OPERATOR_TYPE op, const std::vector<T>& records,
              unsigned int destination = 0)
{
    const unsigned long id = item;
    pack.AddListItemInfo(records, id, op, destination);
}

// Item IDs of the pack's blocks, in pack order.
std::vector<uint32_t> ItemOrder(const CConfigPack& pack);

// Every record of an item, in pack order.
template <class T> std::vector<T> RecordsOf(const CConfigPack& pack, uint32_t item)
{
    std::vector<T> out;
    CConfigPack::BlockInfoList list;
    pack.GetItemBlockInfoList(int(item), list);
    for (const auto& block : list) {
        CONFIGPACK_STRUCT::_ncfg_item_head head;
        std::memcpy(&head, block.pBuf, sizeof head);
        for (uint32_t i = 0; i < head.recordCount; ++i) {
            T r;
            std::memcpy(&r, block.pBuf + sizeof head + i * sizeof(T), sizeof r);
            out.push_back(r);
        }
    }
    return out;
}

// Keeps a copy of every pack it is told of.
class CPackRecorder : public CSyncObserver<CConfigPack*>
{
public:
    ~CPackRecorder() override;
    void Update(CConfigPack* pack, CSyncObservable<CConfigPack*>*) override;
    std::vector<CConfigPack*> packs;
};

class DbMgrTest : public DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the pack and forwards it as the thread would.
    bool WriteAndForward(CConfigPack& pack);

    CDatabaseManager* m_manager = nullptr;
    CCfgUpdateMananger m_forwarder;
};
