// Fixture of the account page tests: the seeded nodes and accounts, and helpers.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <thread>

#include "tests/corvane/users/UsersSeed.h"
#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/LocalOtherDataManager.h"
#include "corvane/config/AppBasicConfig.h"

namespace users_test {

// Bounded: a hang fails by the time-out of the wait.
inline bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

// The node tree, four accounts and the super administrator logged in.
class UsersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadNodes();
        OSPRY_Initial(0x1201);
        AddAccounts({{SUPER, "root", 5}, {ADMIN, "alice", 4}, {OPER, "bob", 2}, {OTHER, "carol", 2}},
                    {{ADMIN, ADMIN, 0x8DF}, {OPER, OPER, 0x41}, {OPER, CH_A1, 0x6}, {OPER, DEV_A, 0x1C0}});
        CAppBasicConfig::Instance()->SetCurrLoginUserID(SUPER);
    }
    void TearDown() override
    {
        OSPRY_Quit();
        TANDREL_Quit();
    }
};

// Managers that take packs and never answer: the page's pack stays to be read.
struct IdleManagers {
    CDatabaseManager database;
    CLocalOtherDataManager other;
};

// The records of the item in the page's pack, in order.
template <class Record>
std::vector<Record> Records(const CConfigPack* pack, unsigned int item, std::vector<uint16_t>* ops = nullptr)
{
    std::vector<Record> out;
    if (!pack)
        return out;
    CConfigPack::BlockInfoList list;
    pack->GetItemBlockInfoList(int(item), list);
    for (const auto& block : list) {
        CONFIGPACK_STRUCT::_ncfg_item_head head;
        std::memcpy(&head, block.pBuf, sizeof(head));
        if (head.destination != 0)
            continue;
        for (uint16_t i = 0; i < head.recordCount; ++i) {
            Record r;
            std::memcpy(&r, block.pBuf + sizeof(head) + i * sizeof(Record), sizeof(Record));
            out.push_back(r);
            if (ops)
                ops->push_back(head.operatorType);
        }
    }
    return out;
}

} // namespace users_test
