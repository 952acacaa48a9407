// The operation-log writer against a recording log library.
#include "corvane/config/AppBasicConfig.h"
#include "corvane/config/AppLogCtrl.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "platform/ospry/Ospry.h"
#include "platform/quenby/Quenby.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Tells which of the four LOG_Add functions below was called.
enum Kind { SYSTEM, LOGIN, OPERATE, ALARM };

// One recorded call, in a shape shared by all four kinds. Fields that a kind doesn't have are
// filled with 0 or an empty string, so tests can compare them without special cases.
struct Call {
    Kind kind;
    unsigned int code;
    unsigned int node;     // node ID; 0 for system and login
    unsigned int userID;
    std::string name;
    unsigned int type;     // client type, or node type of an alarm record
    signed char success;
    unsigned int time;
};

// Guards g_calls; record and takeCalls both hold it while they touch the list.
std::mutex g_lock;
std::vector<Call> g_calls;

// Hands over the calls made since the last take and leaves the list empty, so each check sees just
// its own records. The swap keeps the time under the lock short.
std::vector<Call> takeCalls()
{
    std::lock_guard<std::mutex> g(g_lock);
    std::vector<Call> out;
    out.swap(g_calls);
    return out;
}

void record(const Call& c)
{
    std::lock_guard<std::mutex> g(g_lock);
    g_calls.push_back(c);
}

} // namespace

// The recording log library.
bool LOG_Initial(const char*, const char*, unsigned int) { return true; }
void LOG_Quit() {}
void LOG_SetKeepDays(int) {}
// These functions take the place of the real log library at link time, so their signatures must
// stay the same as the ones the writer is compiled against. A system record has nothing but its
// code.
void LOG_AddSystemLogRecord(unsigned int code) { record({SYSTEM, code, 0, 0, "", 0, 0, 0}); }
void LOG_AddLoginLogRecord(unsigned int code, unsigned int userID, const char* userName, unsigned int clientType)
{
    // The name is copied into a std::string, so userName must not be null; a user without a known
    // name has to arrive as an empty string.
    record({LOGIN, code, 0, userID, userName, clientType, 0, 0});
}
void LOG_AddOperateLogRecord(unsigned int code, unsigned int userID, const char* userName, unsigned int clientType,
                             unsigned int nodeID, signed char success, unsigned int time)
{
    record({OPERATE, code, nodeID, userID, userName, clientType, success, time});
}
void LOG_AddAlarmLogRecord(unsigned int code, unsigned int nodeID, unsigned int nodeType)
{
    // An alarm record has no user; the type field holds the node type here and not a client type.
    record({ALARM, code, nodeID, 0, "", nodeType, 0, 0});
}

namespace {

// Adds or deletes one account in the user library, depending on op. It builds the same kind of
// one-record pack for both, so deleting needs the same ID as adding.
void setUser(unsigned int id, const char* name, CONFIGPACK_STRUCT::OPERATOR_TYPE op)
{
    CONFIGPACK_STRUCT::_user_info info;
    // Clears padding as well as fields, since the struct is handed over as raw bytes, and leaves
    // the name terminated after the bounded copy.
    std::memset(&info, 0, sizeof info);
    std::strncpy(info.name, name, sizeof info.name - 1);
    info.userID = id;
    info.userLevel = 2;
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO;
    // The head has to describe the bytes that follow: one record, so the data length equals the
    // record size. With more records it would be the count times the size.
    head.recordCount = 1;
    head.operatorType = op;
    head.recordSize = sizeof info;
    head.dataLength = sizeof info;
    CConfigPack pack;
    pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&info), static_cast<int>(sizeof info));
    OSPRY_UpdateNodeInfo(&pack);
}

// Each test starts with user 3 known to the library but nobody logged in; a test that needs a
// login calls logIn itself.
class WriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OSPRY_Initial(0x1201));
        setUser(3, "op", CONFIGPACK_STRUCT::OPERATOR_ADD);
        CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
        // Cleared along with the user ID because both outlive a test, and logIn sets both.
        CAppBasicConfig::Instance()->SetCurrAppNodeType(static_cast<CTypeCheck::_ossic_node_type_def_>(0));
        // Throws away anything recorded before the test body starts.
        takeCalls();
    }
    void TearDown() override
    {
        CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
        OSPRY_Quit();
        // Gives up the writer after each test, so the next one doesn't work with the same object.
        CAppLogCtrl::Release();
    }
    // Sets the client type and the user ID that the login and operation records are expected to
    // carry: 0x1201 and 3.
    void logIn()
    {
        CAppBasicConfig::Instance()->SetCurrAppNodeType(static_cast<CTypeCheck::_ossic_node_type_def_>(0x1201));
        CAppBasicConfig::Instance()->SetCurrLoginUserID(3);
    }
    CAppLogCtrl* w() { return CAppLogCtrl::Instance(); }
};

// Three operation hooks and one system hook are called with user 0. Only the system record comes
// out, because an operation record needs a user to sign it.
TEST_F(WriterTest, BeforeLoginOnlySystemRecordsAreWritten)
{
    w()->AddLogLiveChannelStart(11, 1);
    w()->AddLogSearchLog(1);
    w()->AddLogLiveDwellGroupStart({11, 12}, 1);
    w()->AddLogSysStart();
    const std::vector<Call> calls = takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, SYSTEM);
    EXPECT_EQ(calls[0].code, 0x21u);
}

TEST_F(WriterTest, ADwellGroupWritesOneRecordPerNodeWithOneTime)
{
    logIn();
    w()->AddLogLiveDwellGroupStart({11, 12, 13, 14}, 1);
    // An empty group must write nothing, which is why the total below stays at the four records of
    // the first call.
    w()->AddLogLiveDwellGroupStart({}, 1);
    const std::vector<Call> calls = takeCalls();
    ASSERT_EQ(calls.size(), 4u);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].kind, OPERATE);
        EXPECT_EQ(calls[i].code, 0x805u);
        // The records keep the order of the list, so the nodes run 11, 12, 13, 14.
        EXPECT_EQ(calls[i].node, 11u + i);
        EXPECT_EQ(calls[i].success, 1);
        EXPECT_EQ(calls[i].type, 0x1201u);
        EXPECT_EQ(calls[i].userID, 3u);
        EXPECT_EQ(calls[i].name, "op");
        // The time is taken once for the group and not once per node; comparing with the first
        // record would catch a second change in between.
        EXPECT_EQ(calls[i].time, calls[0].time);
    }
    // Without this check, four records with no time at all would pass the comparison above.
    EXPECT_NE(calls[0].time, 0u);
}

// Every hook of the code table, logged in as user 3.
TEST_F(WriterTest, EveryHookWritesItsKindCodeAndNode)
{
    logIn();
    CAppLogCtrl* c = w();
    CHelperBase* h = c;  // the overrides are reached through the hook interface too
    struct Case {
        const char* hook;
        std::function<void()> call;
        Kind kind;
        unsigned int code, node, type;
    };
    // A single node, so that the hooks taking a list also write exactly one record and fit the
    // common check below.
    const std::list<unsigned int> one{77};
    // Every row names a hook, a call to it and the record it must produce. Hooks that take a
    // single node each get their own ID, so a mixed-up argument shows. The last column is the
    // client type for login and operation records, 0 for system records, and the node's own type
    // for alarm records. The lambdas refer to c, h and one, which must live as long as this table.
    const Case cases[] = {
        {"Login", [&] { c->AddLogLogin(); }, LOGIN, 0x11, 0, 0x1201},
        {"Logout", [&] { c->AddLogLogout(); }, LOGIN, 0x12, 0, 0x1201},
        {"SysStart", [&] { c->AddLogSysStart(); }, SYSTEM, 0x21, 0, 0},
        {"SysShutdown", [&] { c->AddLogSysShutdown(); }, SYSTEM, 0x22, 0, 0},
        {"SysShutdownAbnormal", [&] { c->AddLogSysShutdownAbnormal(); }, SYSTEM, 0x23, 0, 0},
        {"SysRestart", [&] { c->AddLogSysRestart(); }, SYSTEM, 0x24, 0, 0},
        {"SeverStart", [&] { c->AddLogSeverStart(); }, SYSTEM, 0x25, 0, 0},
        {"ServerStop", [&] { c->AddLogServerStop(); }, SYSTEM, 0x26, 0, 0},
        {"ServerStartSuccess", [&] { c->AddLogServerStartSuccess(); }, SYSTEM, 0x27, 0, 0},
        {"ServerStartFail", [&] { c->AddLogServerStartFail(); }, SYSTEM, 0x28, 0, 0},
        {"ServerStopAbnormal", [&] { c->AddLogServerStopAbnormal(); }, SYSTEM, 0x29, 0, 0},
        {"ServerAutoConnected", [&] { c->AddLogServerAutoConnected(); }, SYSTEM, 0x2A, 0, 0},
        {"AlarmMotion", [&] { c->AddLogAlarmMotion(21); }, ALARM, 0x40, 21, 0x81},
        {"AlarmSensor", [&] { c->AddLogAlarmSensor(22); }, ALARM, 0x80, 22, 0x302},
        {"AlarmVLoss", [&] { c->AddLogAlarmVLoss(23); }, ALARM, 0x100, 23, 0x81},
        {"SearchLog", [&] { c->AddLogSearchLog(1); }, OPERATE, 0x401, 0, 0x1201},
        {"SearchDevLog", [&] { h->AddLogSearchDevLog(31, 1); }, OPERATE, 0x402, 31, 0x1201},
        {"ExportLog", [&] { c->AddLogExportLog(1); }, OPERATE, 0x403, 0, 0x1201},
        {"LiveChannelStart", [&] { h->AddLogLiveChannelStart(32, 1); }, OPERATE, 0x801, 32, 0x1201},
        {"LiveChannelClose", [&] { h->AddLogLiveChannelClose(33, 1); }, OPERATE, 0x802, 33, 0x1201},
        {"LiveDwellGroupStart", [&] { h->AddLogLiveDwellGroupStart(one, 1); }, OPERATE, 0x805, 77, 0x1201},
        {"LiveDwellGroupClose", [&] { h->AddLogLiveDwellGroupClose(one, 1); }, OPERATE, 0x806, 77, 0x1201},
        {"LiveDwellChannelStart", [&] { h->AddLogLiveDwellChannelStart(one, 1); }, OPERATE, 0x807, 77, 0x1201},
        {"LiveDwellChannelClose", [&] { h->AddLogLiveDwellChannelClose(one, 1); }, OPERATE, 0x808, 77, 0x1201},
        {"PlaybackMSU", [&] { h->AddLogPlaybackMSU(34, 1); }, OPERATE, 0x1001, 34, 0x1201},
        {"PLaybackMSUStop", [&] { h->AddLogPLaybackMSUStop(35, 1); }, OPERATE, 0x1002, 35, 0x1201},
        {"PlaybackMSUEvent", [&] { c->AddLogPlaybackMSUEvent(36, 1); }, OPERATE, 0x1003, 36, 0x1201},
        {"PlaybackDevice", [&] { c->AddLogPlaybackDevice(37, 1); }, OPERATE, 0x1004, 37, 0x1201},
        {"PlaybackDeviceStop", [&] { c->AddLogPlaybackDeviceStop(38, 1); }, OPERATE, 0x1005, 38, 0x1201},
        {"PlaybackDeviceEvent", [&] { c->AddLogPlaybackDeviceEvent(39, 1); }, OPERATE, 0x1006, 39, 0x1201},
        {"RecDataBackupDevice", [&] { c->AddLogRecDataBackupDevice(40, 1); }, OPERATE, 0x1007, 40, 0x1201},
        {"RecDataBackupDevStop", [&] { c->AddLogRecDataBackupDevStop(41, 1); }, OPERATE, 0x1008, 41, 0x1201},
        {"RecDataBackupMSU", [&] { c->AddLogRecDataBackupMSU(42, 1); }, OPERATE, 0x1009, 42, 0x1201},
        {"RecDataBackupMSUStop", [&] { c->AddLogRecDataBackupMSUStop(43, 1); }, OPERATE, 0x100A, 43, 0x1201},
        {"PTZCruiseStart", [&] { h->AddLogPTZCruiseStart(44, 1); }, OPERATE, 0x2001, 44, 0x1201},
        {"PTZCruiseStop", [&] { h->AddLogPTZCruiseStop(45, 1); }, OPERATE, 0x2002, 45, 0x1201},
        {"PTZPreset", [&] { h->AddLogPTZPreset(46, 1); }, OPERATE, 0x2003, 46, 0x1201},
        {"PTZCtrlDirect", [&] { h->AddLogPTZCtrlDirect(47, 1); }, OPERATE, 0x2004, 47, 0x1201},
        {"PTZTrackStart", [&] { c->AddLogPTZTrackStart(48, 1); }, OPERATE, 0x2005, 48, 0x1201},
        {"PTZTrackStop", [&] { c->AddLogPTZTrackStop(49, 1); }, OPERATE, 0x2006, 49, 0x1201},
        {"PTZScanStart", [&] { c->AddLogPTZScanStart(50, 1); }, OPERATE, 0x2007, 50, 0x1201},
        {"PTZScanStop", [&] { c->AddLogPTZScanStop(51, 1); }, OPERATE, 0x2008, 51, 0x1201},
        {"PTZControl", [&] { c->AddLogPTZControl(52, 1); }, OPERATE, 0x2009, 52, 0x1201},
        {"DeviceReboot", [&] { h->AddLogDeviceReboot(53, 1); }, OPERATE, 0x4001, 53, 0x1201},
        {"DeviceCfgRestore", [&] { h->AddLogDeviceCfgRestore(54, 1); }, OPERATE, 0x4002, 54, 0x1201},
        {"DeviceCfgSave", [&] { h->AddLogDeviceCfgSave(55, 1); }, OPERATE, 0x4003, 55, 0x1201},
        {"DeviceCfgImport", [&] { h->AddLogDeviceCfgImport(56, 1); }, OPERATE, 0x4004, 56, 0x1201},
        {"DeviceCfgExport", [&] { h->AddLogDeviceCfgExport(57, 1); }, OPERATE, 0x4005, 57, 0x1201},
        {"SaveConfigOther", [&] { c->AddLogSaveConfigOther(1); }, OPERATE, 0x8001, 0, 0x1201},
        {"SaveConfigEMap", [&] { c->AddLogSaveConfigEMap(1); }, OPERATE, 0x8002, 0, 0x1201},
        {"TalkbackStart", [&] { c->AddLogTalkbackStart(58, 1); }, OPERATE, 0x10001, 58, 0x1201},
        {"TalkbackStop", [&] { c->AddLogTalkbackStop(59, 1); }, OPERATE, 0x10002, 59, 0x1201},
        {"TalkbackRecordStart", [&] { c->AddLogTalkbackRecordStart(60, 1); }, OPERATE, 0x10003, 60, 0x1201},
        {"TalkbackRecordStop", [&] { c->AddLogTalkbackRecordStop(61, 1); }, OPERATE, 0x10004, 61, 0x1201},
        {"BroadcastStart", [&] { c->AddLogBroadcastStart(one, 1); }, OPERATE, 0x10005, 77, 0x1201},
        {"BroadcastStop", [&] { c->AddLogBroadcastStop(one, 1); }, OPERATE, 0x10006, 77, 0x1201},
        {"DeviceOnline", [&] { c->AddLogDeviceOnline(62, 0x102); }, ALARM, 0x40001, 62, 0x102},
        {"DeviceOffline", [&] { c->AddLogDeviceOffline(63, 0x103); }, ALARM, 0x40002, 63, 0x103},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hook);
        k.call();
        // Taking the calls inside the loop ties each record to the hook just run; the trace above
        // names that hook when a check fails.
        const std::vector<Call> calls = takeCalls();
        // Has to be an ASSERT, since the lines below index the first element and an empty list
        // would be read out of bounds.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].kind, k.kind);
        EXPECT_EQ(calls[0].code, k.code);
        EXPECT_EQ(calls[0].node, k.node);
        EXPECT_EQ(calls[0].type, k.type);
        // System and alarm records carry no user, so the signature is checked just for the other
        // two kinds.
        if (k.kind == LOGIN || k.kind == OPERATE) {
            EXPECT_EQ(calls[0].userID, 3u);
            EXPECT_EQ(calls[0].name, "op");
        }
    }
    // Writes no record for either flag value, although a user is logged in; that is why this hook
    // isn't in the table.
    c->AddLogSaveConfigTVWall(1);
    c->AddLogSaveConfigTVWall(0);
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(WriterTest, TheSuccessFlagPassesUnchanged)
{
    logIn();
    // The value 7 would expose a flag turned into 0 or 1, and -128 and 127 are the ends of a
    // signed char, where a change of sign or a clamp would show.
    for (signed char flag : {static_cast<signed char>(7), static_cast<signed char>(0),
                             static_cast<signed char>(-128), static_cast<signed char>(127)}) {
        w()->AddLogPTZPreset(11, flag);
        const std::vector<Call> calls = takeCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].success, flag);
    }
}

TEST_F(WriterTest, AnUnknownOrDeletedUserStillSignsLoginAndOperationRecords)
{
    // User 9 was not added to the library. The record is still written, with the ID kept and the
    // name left empty, so a failed name lookup doesn't lose the entry.
    CAppBasicConfig::Instance()->SetCurrLoginUserID(9);  // not in the library
    w()->AddLogLogin();
    std::vector<Call> calls = takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, 0x11u);
    EXPECT_EQ(calls[0].userID, 9u);
    EXPECT_EQ(calls[0].name, "");

    logIn();
    // The account disappears while its user is still logged in. The login ID stays 3, and the name
    // is gone from the records that follow.
    setUser(3, "op", CONFIGPACK_STRUCT::OPERATOR_DELETE);
    w()->AddLogLiveChannelStart(11, 1);
    w()->AddLogLiveDwellChannelStart({11, 12}, 1);
    calls = takeCalls();
    // One record from the channel hook and two from the list of two nodes. All three must keep the
    // ID, whichever path wrote them.
    ASSERT_EQ(calls.size(), 3u);
    for (const Call& c : calls) {
        EXPECT_EQ(c.userID, 3u);
        EXPECT_EQ(c.name, "");
    }
}

TEST_F(WriterTest, AlarmAndConnectStatesBecomeAlarmRecords)
{
    // Pairs an alarm state with the record it should lead to; an empty list means that no record
    // is written.
    struct AlarmCase {
        unsigned char type;
        signed char active;
        std::vector<unsigned int> expect;  // code, node, node type
    } alarms[] = {
        {1, 1, {0x40, 11, 0x81}},
        {2, 1, {0x80, 11, 0x302}},
        {3, 1, {0x100, 11, 0x81}},
        {2, 0, {}},
        {4, 1, {}},
        {0, 1, {}},
    };
    for (const AlarmCase& a : alarms) {
        // The index carries both the node and the alarm type. Types 1, 2 and 3 are written when
        // active, as 0x40, 0x80 and 0x100. An alarm that ends (type 2 with active 0) and the types
        // 0 and 4 leave nothing behind.
        w()->UpdateState(0, 0, ALARM_INDEX(11, a.type), a.active);
        const std::vector<Call> calls = takeCalls();
        std::vector<unsigned int> got;
        for (const Call& c : calls)
            got.insert(got.end(), {c.code, c.node, c.type});
        // All records are flattened into one list, three numbers each, so a surplus record would
        // make it six long and fail as well.
        EXPECT_EQ(got, a.expect) << "type " << int(a.type) << " active " << int(a.active);
    }
    // The rows probe the edges of the device types: 0x100 and 0x1FF give nothing, while 0x101 and
    // 0x1FE just inside them are written. A channel, 0x81, is left out too. Any nonzero state in
    // the table, 5 and -1 included, counts as online (0x40001); 0 is offline (0x40002).
    struct ConnectCase {
        unsigned int type;
        signed char state;
        std::vector<unsigned int> expect;
    } connects[] = {
        {0x81, 1, {}},
        {0x100, 1, {}},
        {0x1FF, 1, {}},
        {0x102, 5, {0x40001, 10, 0x102}},
        {0x102, 0, {0x40002, 10, 0x102}},
        {0x101, -1, {0x40001, 10, 0x101}},
        {0x1FE, 0, {0x40002, 10, 0x1FE}},
    };
    // UpdateState exists for alarms and for connections with different parameters; going through
    // this base class selects the connection one. Its arguments put the node type before the node
    // ID, which is 10 in every row.
    CConnectStateObserver* observer = w();
    for (const ConnectCase& k : connects) {
        observer->UpdateState(0, k.type, 10, k.state);
        const std::vector<Call> calls = takeCalls();
        std::vector<unsigned int> got;
        for (const Call& c : calls)
            got.insert(got.end(), {c.code, c.node, c.type});
        EXPECT_EQ(got, k.expect) << "type " << k.type << " state " << int(k.state);
    }
}

} // namespace
