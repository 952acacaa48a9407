// Re-login of a device whose connection data change, against simulated devices on loopback.
#include <chrono>
#include <functional>
#include <thread>

#include "DbMgrFixture.h"
#include "corvane/Database/UpdateRSUCfg.h"
#include "platform/brasko/Brasko.h"
#include "platform/carrow/Carrow.h"
#include "quillet/Quillet.h"
#include "tandrel/Tandrel.h"
#include "tools/devsim/DevSim.h"

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

namespace {

// Tests the predicate before the time limit, so it runs at least once even with ms = 0, and once
// more after the last sleep. With the default of 8000 that is up to 801 tests. Only the sleeps are
// counted, so a slow predicate makes the real wait longer than ms.
template <class P> bool Eventually(P pred, unsigned ms = 8000)
{
    for (unsigned waited = 0;; waited += 10) {
        if (pred())
            return true;
        if (waited >= ms)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

size_t Logins(const devsim::Device& dev)
{
    size_t n = 0;
    for (const auto& r : dev.Records())
        n += r.loggedIn ? 1 : 0;
    return n;
}

devsim::DeviceConfig Recorder()
{
    devsim::DeviceConfig c;
    c.channels = 2;
    c.sensors = 1;
    // One account per user name: the password change is seen by the login it sends.
    c.accounts = {{"admin", "secret"}, {"other", "secret"}};
    return c;
}

// Connections that sent a login of that user and password.
size_t LoginsWith(const devsim::Device& dev, const char* user, const char* password)
{
    // Counts login frames that were sent, whether or not the device accepted them. The payload
    // holds the user in bytes 8 to 71 and the password in bytes 72 to 135, so it needs 8 + 64 + 64
    // = 136 bytes before either field may be read. strncmp makes the match exact, letter case
    // included.
    size_t n = 0;
    for (const auto& r : dev.Records())
        for (const auto& f : r.frames)
            if (f.command == 0x101 && f.payload.size() >= 136 &&
                std::strncmp(reinterpret_cast<const char*>(f.payload.data() + 8), user, 64) == 0 &&
                std::strncmp(reinterpret_cast<const char*>(f.payload.data() + 72), password, 64) == 0) {
                // Leaving the frame loop here counts a connection once, even if it repeated the
                // login.
                ++n;
                break;
            }
    return n;
}

// One row of the case table. A change that returns false could not be built and stops the test.
// The fields user and password are read only when reLogin is true, and onOtherDevice then selects
// the device that must receive the new login.
struct ReLoginCase {
    const char* name;
    // Appends the change of the device (or of one of its nodes) to the pack.
    std::function<bool(CConfigPack&, unsigned int device, uint16_t otherPort)> change;
    bool reLogin;
    bool onOtherDevice;
    const char* user; // of the new login
    const char* password;
};

// Copies the whole record of the first channel and alters only the name, so the modify block
// carries the other fields unchanged. The length check comes before the memcpy because the node
// info is raw memory that must have exactly the layout of the record.
bool RenameChannel(CConfigPack& pack, unsigned int device)
{
    CDevCHIterator it(device);
    CLocalNode* channel = it.GetNext();
    _ncfg_device_ch_info record;
    if (!channel || channel->GetNodeInfoLen() != sizeof record)
        return false;
    std::memcpy(&record, channel->GetNodeInfo(), sizeof record);
    std::strcpy(record.name, "renamed");
    AddBlock(pack, ITEM_DEVICE_CH_INFO, OPERATOR_MODIFY, std::vector<_ncfg_device_ch_info>{record});
    return true;
}

bool RenameSensor(CConfigPack& pack, unsigned int device)
{
    CDevSensorIterator it(device);
    CLocalNode* sensor = it.GetNext();
    // A device without a sensor yields false here, before GetNodeID could be called on a null
    // pointer.
    return sensor && CARROW_ModifySensorName(pack, sensor->GetNodeID(), "door");
}

// The two rows that change only letter case differ on purpose: "SECRET" for "secret" must cause a
// new login, "ADMIN" for "admin" must not. The name and sensor rows show that a modified node
// alone is no reason to reconnect.
const ReLoginCase kCases[] = {
    {"port", [](CConfigPack& p, unsigned d, uint16_t other) { return CARROW_ModifyDevPort(p, d, other); }, true, true,
     "admin", "secret"},
    {"user_name", [](CConfigPack& p, unsigned d, uint16_t) { return CARROW_ModifyDevLoginUsername(p, d, "other"); },
     true, false, "other", "secret"},
    {"password", [](CConfigPack& p, unsigned d, uint16_t) { return CARROW_ModifyDevLoginUserpwd(p, d, "newpass"); },
     true, false, "admin", "newpass"},
    {"password_case_only",
     [](CConfigPack& p, unsigned d, uint16_t) { return CARROW_ModifyDevLoginUserpwd(p, d, "SECRET"); }, true, false,
     "admin", "SECRET"},
    {"user_name_case_only",
     [](CConfigPack& p, unsigned d, uint16_t) { return CARROW_ModifyDevLoginUsername(p, d, "ADMIN"); }, false, false, "", ""},
    {"device_name", [](CConfigPack& p, unsigned d, uint16_t) { return CARROW_ModifyDevName(p, d, "renamed"); }, false,
     false, "", ""},
    {"channel", [](CConfigPack& p, unsigned d, uint16_t) { return RenameChannel(p, d); }, false, false, "", ""},
    {"alarm_input", [](CConfigPack& p, unsigned d, uint16_t) { return RenameSensor(p, d); }, false, false, "", ""},
};

class ReLoginTest : public DbMgrTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last. QUILLET is only initialized here;
        // LoggedIn starts it once the device has been written.
        DbMgrTest::SetUp();
        BRASKO_SetCurrentAppNodeID(1);
        QUILLET_Initial(0x1201, 0);
        TANDREL_AddNodeUpdateObserver(&m_reLogin);
    }
    void TearDown() override
    {
        // The observer is registered by address, so it is removed while m_reLogin still exists,
        // and before QUILLET stops.
        TANDREL_DelNodeUpdateObserver(&m_reLogin);
        QUILLET_Stop();
        QUILLET_Quit();
        DbMgrTest::TearDown();
    }
    // A device on `dev`, logged in.
    unsigned int LoggedIn(devsim::Device& dev)
    {
        CConfigPack pack;
        const unsigned int id =
            CARROW_CreateDev(pack, 0, 0x102, "dvr", "127.0.0.1", dev.Port(), "admin", "secret", 2, 2, 1, 0, 2,
                             nullptr, 0, 0);
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(WriteAndForward(pack));
        EXPECT_TRUE(QUILLET_Start());
        // Waits for exactly one login, which gives the tests a fixed start: one connection on
        // record, whose count and closed flag they compare later.
        EXPECT_TRUE(Eventually([&] { return BRASKO_HasNetNode(id) && Logins(dev) == 1; }))
            << "connections " << dev.Records().size();
        return id;
    }
    CUpdateRSUCfg m_reLogin;
};

class ReLoginCaseTest : public ReLoginTest, public ::testing::WithParamInterface<ReLoginCase>
{
};

} // namespace

TEST_P(ReLoginCaseTest, OneReLoginExactlyWhenTheConnectionDataChange)
{
    const ReLoginCase& c = GetParam();
    devsim::Device dev(Recorder());
    // Both devices run in every case because the change is always given the second port, though
    // only the "port" row uses it.
    devsim::Device other(Recorder());
    ASSERT_TRUE(dev.Start() && other.Start());
    const unsigned int id = LoggedIn(dev);
    CConfigPack pack;
    ASSERT_TRUE(c.change(pack, id, other.Port()));
    ASSERT_TRUE(WriteAndForward(pack));
    // The request closes the connection before the update returns.
    EXPECT_EQ(BRASKO_HasNetNode(id), !c.reLogin);
    if (c.reLogin) {
        // In the "port" case the user and password stay the same and only the device differs. The
        // new login is therefore counted on the other device, and the count of old logins on dev
        // stays at 1.
        devsim::Device& target = c.onOtherDevice ? other : dev;
        EXPECT_TRUE(Eventually([&] { return LoginsWith(target, c.user, c.password) >= 1; }));
        EXPECT_TRUE(dev.Records()[0].closed);
    }
    // One login with the old data, never a second one.
    EXPECT_EQ(LoginsWith(dev, "admin", "secret"), 1u);
    if (!c.reLogin) {
        EXPECT_EQ(dev.Records().size(), 1u);
        EXPECT_FALSE(dev.Records()[0].closed);
    }
}

// The row name becomes part of the test name. GoogleTest accepts only letters, digits and
// underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(Changes, ReLoginCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReLoginCase>& info) { return std::string(info.param.name); });

TEST_F(ReLoginTest, ADeletedDeviceIsReLoggedOnlyThroughADevicePack)
{
    devsim::Device dev(Recorder());
    ASSERT_TRUE(dev.Start());
    const unsigned int id = LoggedIn(dev);
    COneNodeIterator it(id);
    const CLocalNode* node = it.GetNode();
    ASSERT_NE(node, nullptr);

    // Here the channel block stands ahead of the device block. DeleteItem must then leave the
    // connection alone, and the second half of the test needs that connection still open.
    CConfigPack channelFirst;
    RenameChannel(channelFirst, id);
    TANDREL_GetNodeInfo(channelFirst, id, OPERATOR_DELETE);
    m_reLogin.DeleteItem(node, channelFirst);
    EXPECT_TRUE(BRASKO_HasNetNode(id));

    // Same node and same delete, but the device block is now the first in the pack, and the
    // connection must go.
    CConfigPack deviceFirst;
    TANDREL_GetNodeInfo(deviceFirst, id, OPERATOR_DELETE);
    m_reLogin.DeleteItem(node, deviceFirst);
    EXPECT_FALSE(BRASKO_HasNetNode(id));
}

TEST(ReLoginRule, AddressesCompareWithoutLetterCasePasswordsExactly)
{
    // Zeroed first, so records differ only in what a case edits.
    _ncfg_device_info a{};
    a.nodeType = 0x102;
    a.port = 9000;
    std::strcpy(a.address, "localhost");
    std::strcpy(a.userName, "admin");
    std::strcpy(a.password, "pw");
    struct Case {
        const char* what;
        std::function<void(_ncfg_device_info&)> edit;
        bool reLogin;
    } cases[] = {
        {"same", [](_ncfg_device_info&) {}, false},
        {"address case", [](_ncfg_device_info& r) { std::strcpy(r.address, "LocalHost"); }, false},
        {"address", [](_ncfg_device_info& r) { std::strcpy(r.address, "127.0.0.2"); }, true},
        {"port", [](_ncfg_device_info& r) { r.port = 9001; }, true},
        {"user", [](_ncfg_device_info& r) { std::strcpy(r.userName, "root"); }, true},
        {"password", [](_ncfg_device_info& r) { std::strcpy(r.password, "pw2"); }, true},
        {"password case", [](_ncfg_device_info& r) { std::strcpy(r.password, "PW"); }, true},
    };
    CDevNode before(a);
    for (const Case& c : cases) {
        // Each case starts from a fresh copy of the base record, so edits do not add up and every
        // expected result belongs to a single changed field.
        _ncfg_device_info b = a;
        c.edit(b);
        CDevNode after(b);
        EXPECT_EQ(CUpdateRSUCfg::IsNeedReLogin(&before, &after), c.reLogin) << c.what;
    }
}
