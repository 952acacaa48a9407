#include "tests/quillet/QuilletFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/Singleton.h"
#include "layer3_abstract/SysHelper.h"
#include "quillet/QuilletRequest.h"
#include "platform/glimmer/Glimmer.h"
#include "tandrel/Tandrel.h"

using namespace CONFIGPACK_STRUCT;

namespace {

void Put(char* field, size_t size, const std::string& text) { std::strncpy(field, text.c_str(), size - 1); }

void Apply(const std::vector<DeviceSpec>& devices, OPERATOR_TYPE op) {
    std::vector<_ncfg_device_info> recs;
    std::vector<_ncfg_device_ch_info> chans;
    for (const DeviceSpec& d : devices) {
        _ncfg_device_info r;
        std::memset(&r, 0, sizeof r);
        r.nodeID = d.id;
        Put(r.name, sizeof r.name, "dev" + std::to_string(d.id));
        Put(r.address, sizeof r.address, d.address);
        r.port = d.port;
        r.channelCount = uint16_t(d.channels);
        Put(r.userName, sizeof r.userName, d.user);
        Put(r.password, sizeof r.password, d.password);
        r.nodeType = uint16_t(d.type);
        recs.push_back(r);
        for (unsigned n = 0; n < d.inTree; ++n) {
            _ncfg_device_ch_info c;
            std::memset(&c, 0, sizeof c);
            c.deviceID = d.id;
            c.channelNumber = n;
            c.nodeID = d.id + 1 + n;
            Put(c.name, sizeof c.name, "ch" + std::to_string(n));
            c.streamCount = 2;
            chans.push_back(c);
        }
    }
    CConfigPack pack;
    const unsigned long devItem = CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO;
    const unsigned long chItem = CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO;
    const unsigned int none = 0;
    if (op == OPERATOR_DELETE) {
        if (!chans.empty()) pack.AddListItemInfo(chans, chItem, op, none);
        pack.AddListItemInfo(recs, devItem, op, none);
    } else {
        pack.AddListItemInfo(recs, devItem, op, none);
        if (!chans.empty()) pack.AddListItemInfo(chans, chItem, op, none);
    }
    TANDREL_UpdateNodeInfo(&pack);
}

}  // namespace

void AddDevices(const std::vector<DeviceSpec>& devices) { Apply(devices, OPERATOR_ADD); }
void DeleteDevice(const DeviceSpec& device) { Apply({device}, OPERATOR_DELETE); }

void ExpectChannelNumberRefused(const char* name, const std::function<unsigned(unsigned)>& call,
                                std::initializer_list<unsigned> channels) {
    for (unsigned ch : channels) {
        CSysHelper::SetLastError(0);
        const unsigned result = call(ch);
        EXPECT_EQ(result, 0u) << name << " of " << ch;
        EXPECT_EQ(QUILLET_GetLastError(), 0x2000001Fu) << name << " of " << ch;
        QUILLET_Run(result);
    }
}

void AddChannel(unsigned device, unsigned id, unsigned number) {
    _ncfg_device_ch_info c;
    std::memset(&c, 0, sizeof c);
    c.deviceID = device;
    c.channelNumber = number;
    c.nodeID = id;
    Put(c.name, sizeof c.name, "ch" + std::to_string(number));
    c.streamCount = 2;
    CConfigPack pack;
    const unsigned int none = 0;
    pack.AddListItemInfo(std::vector<_ncfg_device_ch_info>{c}, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO,
                         OPERATOR_ADD, none);
    TANDREL_UpdateNodeInfo(&pack);
}

// The port stays bound (not listening) while the test program runs, so connects to it are
// refused and no other test's listener can take it.
unsigned short ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    socklen_t len = sizeof sa;
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    return ntohs(sa.sin_port);
}

devsim::DeviceConfig RecorderConfig(unsigned number) {
    devsim::DeviceConfig c;
    c.number = number;
    c.channels = 2;
    c.accounts = {{"admin", "secret"}};
    return c;
}

void LoginLog::UpdateLoginState(int state, unsigned int c, _net_login_success_info* s, const char* e,
                                unsigned long n) {
    std::lock_guard<std::mutex> l(m);
    if (state == 4) ++fours;
    if (states.empty() || states.back() != state) states.push_back(state);
    if (state == 2 || state == 5 || state == 6) {
        code = c;
        if (s) success = *s;
        if (e) extra.assign(e, n);
    }
    cv.notify_all();
}

bool LoginLog::WaitFinal(unsigned ms) {
    std::unique_lock<std::mutex> l(m);
    return cv.wait_for(l, std::chrono::milliseconds(ms), [&] {
        return !states.empty() && (states.back() == 2 || states.back() == 5 || states.back() == 6);
    });
}

bool LoginLog::WaitFours(int n, unsigned ms) {
    std::unique_lock<std::mutex> l(m);
    return cv.wait_for(l, std::chrono::milliseconds(ms), [&] { return fours >= n; });
}

std::vector<int> LoginLog::States() {
    std::lock_guard<std::mutex> l(m);
    return states;
}

void ConnectLog::UpdateState(signed char, unsigned int type, unsigned int id, signed char state) {
    std::lock_guard<std::mutex> l(m);
    events.emplace_back(type, id, state ? 1 : 0);
    cv.notify_all();
}

size_t ConnectLog::Count(unsigned id, int state) {
    std::lock_guard<std::mutex> l(m);
    size_t n = 0;
    for (auto& e : events)
        if (std::get<1>(e) == id && std::get<2>(e) == state) ++n;
    return n;
}

bool ConnectLog::WaitFor(unsigned id, int state, unsigned ms) {
    std::unique_lock<std::mutex> l(m);
    return cv.wait_for(l, std::chrono::milliseconds(ms), [&] {
        for (auto& e : events)
            if (std::get<1>(e) == id && std::get<2>(e) == state) return true;
        return false;
    });
}

uint64_t TestClock::Monotonic100ns() {
    const uint64_t f = frozen;
    if (f) return f;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t(ts.tv_sec) * 10000000u + uint64_t(ts.tv_nsec) / 100u) * speed;
}

uint64_t TestClock::WallFileTime() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return (uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec)) / 100u + 116444736000000000ull;
}

void QuilletTest::SetUp() {
    TANDREL_Initial(0x1201);
    GLIMMER_SetListenAddress("127.0.0.1");
    BRASKO_SetCurrentAppNodeID(1);
    QUILLET_Initial(0x1201, 0);
    BRASKO_AddConnectStateObserver(&connects);
}

void QuilletTest::TearDown() {
    QUILLET_StopAutoReport();
    Manager()->StopAllLogin();
    Manager()->Stop();
    QUILLET_Stop();
    BRASKO_DelConnectStateObserver(&connects);
    QUILLET_Quit();
    TANDREL_ClearNodeInfo();
    CPFTime::SetClockSource(nullptr);
    BRASKO_SetKeepalive(5000, 15000);
}

void QuilletTest::StartLoginManager() {
    BRASKO_Start();
    ASSERT_TRUE(Manager()->Start());
}

CLoginManager* QuilletTest::Manager() { return CSingleton<CLoginManager>::Instance(); }

void QuilletTest::StartLogin(unsigned type, unsigned id, unsigned short port, const std::string& user,
                             const std::string& password, std::vector<unsigned> channels, LoginLog* log,
                             const char* address) {
    CNetNodeInfo info;
    info.m_nodeID = id;
    info.m_nodeType = type;
    QuilletCopyText(info.m_address, sizeof info.m_address, address);
    QuilletCopyText(info.m_userName, sizeof info.m_userName, user.c_str());
    QuilletCopyText(info.m_password, sizeof info.m_password, password.c_str());
    info.m_port = port;
    _ossic_net_login_info login{};
    login.nodeType = type == 0 ? 0 : BRASKO_GetCurrentAppNodeType();
    login.nodeID = id == QUILLET_TEST_NODE_ID ? QUILLET_TEST_NODE_ID : BRASKO_GetCurrentAppNodeID();
    QuilletCopyText(login.userName, sizeof login.userName, user.c_str());
    QuilletCopyText(login.password, sizeof login.password, password.c_str());
    ASSERT_NE(Manager()->LoginServer(info, login, &channels, 0, log), nullptr);
}
