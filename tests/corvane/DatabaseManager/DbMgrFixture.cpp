/*
 * Builds a manager on a database made for the test, takes both apart again, and reads packs back
 * for the tests. SetUp starts the libraries before it creates the manager; TearDown stops the
 * manager, takes the forwarder off and releases the manager before the libraries quit in reverse
 * order. The recorder owns copies of the packs it is told of, so a test can still read them after
 * the notification has returned.
 */
#include "DbMgrFixture.h"

#include <unistd.h>

#include "platform/carrow/Carrow.h"
#include "platform/halvard/Halvard.h"
#include "platform/ospry/Ospry.h"
#include "platform/pwhash/PwHash.h"
#include "platform/wendle/Wendle.h"
#include "tandrel/Tandrel.h"

std::vector<uint32_t> ItemOrder(const CConfigPack& pack)
{
    CConfigPack::BlockInfoList list;
    pack.GetConfigDataList(list);
    std::vector<uint32_t> items;
    for (const auto& block : list) {
        CONFIGPACK_STRUCT::_ncfg_item_head head;
        std::memcpy(&head, block.pBuf, sizeof head);
        items.push_back(uint32_t(head.itemID));
    }
    return items;
}

CPackRecorder::~CPackRecorder()
{
    // Leaving comes first, so that no observable can call Update while the copies are being
    // deleted.
    LeaveAllObservables();
    for (CConfigPack* p : packs)
        delete p;
}

void CPackRecorder::Update(CConfigPack* pack, CSyncObservable<CConfigPack*>*)
{
    packs.push_back(pack->GetSelfCopy());
}

void DbMgrTest::SetUp()
{
    DbTest::SetUp();
    ASSERT_TRUE(PwHash::SetCostForTests(1, 8));
    CARROW_SetExePath(m_dir.c_str());
    TANDREL_Initial(0x1201);
    SCHE_Initial();
    OSPRY_Initial(0x1201);
    HALVARD_Initial(0x1201);
    m_manager = CDatabaseManager::Instance();
    m_manager->Initial(0x1201, QString::fromStdString(m_path));
}

void DbMgrTest::TearDown()
{
    m_manager->Stop();
    m_manager->ChangePackObservable()->DeleteObserver(&m_forwarder);
    CDatabaseManager::Release();
    HALVARD_Quit();
    OSPRY_Quit();
    SCHE_Quit();
    TANDREL_Quit();
    PwHash::ResetCost();
    for (const char* f : {"/NodeIDValue.dat", "/NodeIDValue.dat.tmp"})
        unlink((m_dir + f).c_str());
    DbTest::TearDown();
}

bool DbMgrTest::WriteAndForward(CConfigPack& pack)
{
    if (!m_manager->UpdateDataToDataBase(&pack))
        return false;
    m_forwarder.Update(&pack, m_manager->ChangePackObservable());
    return true;
}
