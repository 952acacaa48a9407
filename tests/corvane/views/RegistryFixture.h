#pragma once

// The user library loaded with three accounts, the real view manager with fake factories, and a
// fresh registry per test.
#include "ViewFakes.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <map>
#include <memory>

enum : unsigned int { USER_SUPER = 1, USER_ADMIN = 2, USER_OPERATOR = 3, USER_UNKNOWN = 99 };
const unsigned long long MASK_ALL = ~0ull;
const unsigned long long MASK_LOG = 0x40;

// Starts the user library with the three accounts: the operator lacks the log right.
void LoadFixtureUsers();

// Adds one record to the pack as an added item with no destination.
template <class T>
void addRecordBlock(CConfigPack& pack, unsigned int item, const T& record)
{
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = item;
    head.recordCount = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
    head.recordSize = sizeof record;
    head.dataLength = sizeof record;
    pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&record), static_cast<int>(sizeof record));
}

// Writes "exec:<name>:<target>", "show:<name>" and "hide:<name>".
class RecordingCmd : public CExeShortcutCmdObject
{
public:
    RecordingCmd(const char* name, CallLog& log) : m_name(name), m_log(log) {}
    bool ExecutCmd(unsigned int target, _tagFunc_Page_Jump_Param p) override
    {
        m_log.calls.push_back(std::string("exec:") + m_name + ":" + std::to_string(target));
        last = p;
        return true;
    }
    bool Show() override { return m_log.calls.push_back(std::string("show:") + m_name), true; }
    bool Hide() override { return m_log.calls.push_back(std::string("hide:") + m_name), true; }
    _tagFunc_Page_Jump_Param last;

private:
    const char* m_name;
    CallLog& m_log;
};

class RegistryFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static CFunPageShortcutManager* reg() { return CFunPageShortcutManager::Instance(); }
    static CMonitorViewManager* vm() { return CMonitorViewManager::Instance(); }
    static void login(unsigned int userID);
    // A recording command registered under the ID in the group.
    RecordingCmd* page(const char* name, unsigned int id, unsigned int group, unsigned long long mask = 0,
                       const char* cmdId = nullptr);
    // A tabbed view of the fake factory, in the state given (2 hidden, 3 shown, 5 minimised).
    void view(unsigned int id, int state, int mode = 2);

    QWidget main;
    CFrameTabCtrl tabBar{nullptr};
    CallLog log;
    FakeFactory factory{log};
    std::map<unsigned int, CViewAbstractFactory*> factories;
    std::vector<std::unique_ptr<RecordingCmd>> cmds;
};
