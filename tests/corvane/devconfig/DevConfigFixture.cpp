/*
 * Builds the surroundings the tests run in: a node tree filled with device records, simulated
 * devices on loopback, and the controller taken through its start and shutdown. Login ties these
 * together by writing the simulators' ports into the tree, starting libquillet and waiting until
 * the matching nodes are logged in. Results come back through two mutex-guarded logs, one for
 * announced events and one for hook calls, which tests read as copies. Controller, tree and
 * command time-out are shared by the whole process, so each test has to leave them reset.
 */
#include "tests/corvane/devconfig/DevConfigFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "platform/brasko/Brasko.h"
#include "quillet/Quillet.h"
#include "tandrel/Tandrel.h"

namespace devconfig_test {

namespace {

// strncpy writes no terminator when the text fills size - 1 bytes, so the record must be zeroed
// beforehand.
void Put(char* field, size_t size, const std::string& text)
{
    std::strncpy(field, text.c_str(), size - 1);
}

// Binding with port 0 lets the system choose a port, which getsockname then reads. The socket
// never listens, so connects are refused while it is kept open; once closed, the port is free for
// the caller but also for other programs.
unsigned short BoundPort(bool keep)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    socklen_t len = sizeof sa;
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    if (!keep)
        ::close(fd);
    return ntohs(sa.sin_port);
}

} // namespace

void AddTreeDevices(const std::vector<TreeDevice>& devices)
{
    std::vector<CONFIGPACK_STRUCT::_ncfg_device_info> records;
    std::vector<CONFIGPACK_STRUCT::_ncfg_device_ch_info> channels;
    for (const TreeDevice& d : devices) {
        CONFIGPACK_STRUCT::_ncfg_device_info r;
        // Clears the fields not set below and supplies the terminators that Put relies on.
        std::memset(&r, 0, sizeof r);
        r.nodeID = d.id;
        Put(r.name, sizeof r.name, d.name.empty() ? "dev" + std::to_string(d.id) : d.name);
        Put(r.address, sizeof r.address, "127.0.0.1");
        r.port = d.port;
        r.channelCount = uint16_t(d.channels);
        Put(r.userName, sizeof r.userName, "admin");
        // Name and password must equal the account that AddSim gives the simulators, or the login
        // fails.
        Put(r.password, sizeof r.password, "secret");
        r.nodeType = uint16_t(d.type);
        records.push_back(r);
        for (unsigned n = 0; n < d.channels; ++n) {
            CONFIGPACK_STRUCT::_ncfg_device_ch_info c;
            std::memset(&c, 0, sizeof c);
            c.deviceID = d.id;
            c.channelNumber = n;
            c.nodeID = d.id + 1 + n;
            Put(c.name, sizeof c.name, "ch" + std::to_string(n));
            c.streamCount = 2;
            channels.push_back(c);
        }
    }
    CConfigPack pack;
    const unsigned int none = 0;
    pack.AddListItemInfo(records, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, none);
    if (!channels.empty())
        pack.AddListItemInfo(channels, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD,
                             none);
    TANDREL_UpdateNodeInfo(&pack);
}

unsigned short ClosedPort()
{
    return BoundPort(true);
}

unsigned short FreePort()
{
    return BoundPort(false);
}

void EventLog::Update(MV_INTERACTION_DEF::event_notify_param event,
                      CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    Seen seen;
    seen.event = event;
    CMarkupSTL reply;
    // Fetched inside the callback, because the controller erases the result after announcing it.
    // The mutex is taken only afterwards, so it is not held during a call into the controller.
    seen.fetched = CAppConfigCtrl::Instance()->GetResultInfo(static_cast<unsigned int>(event.words[2]), reply);
    seen.reply = reply.GetDoc();
    std::lock_guard<std::mutex> guard(m_lock);
    m_events.push_back(seen);
    m_cv.notify_all();
}

bool EventLog::WaitCount(size_t n, unsigned ms)
{
    std::unique_lock<std::mutex> guard(m_lock);
    // n is the total since the log was created, and events that came before the call count too.
    return m_cv.wait_for(guard, std::chrono::milliseconds(ms), [&] { return m_events.size() >= n; });
}

std::vector<Seen> EventLog::Events()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_events;
}

void HookLog::Add(const char* name, unsigned int node, signed char ok)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.push_back({name, node, ok});
}

std::vector<HookCall> HookLog::Calls()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_calls;
}

void DevConfigTest::SetUp()
{
    TANDREL_Initial(0x1201);
    BRASKO_SetCurrentAppNodeID(1);
    QUILLET_Initial(0x1201, 0);
    // Loaded machines answer late; a test of the time-out shortens it itself.
    BRASKO_SetCommandTimeout(15000);
    CAppConfigCtrl* ctrl = Ctrl();
    // The port is set before Initial and Ready. libquillet is initialised but not started here;
    // Login or the test itself does that.
    ctrl->SetAutoReportPort(FreePort());
    ctrl->Initial(&m_hook);
    ctrl->Ready();
}

void DevConfigTest::TearDown()
{
    CAppConfigCtrl* ctrl = Ctrl();
    // The controller is stopped before the library it uses, and released only after that library
    // has quit. The simulators stop last.
    ctrl->Stop();
    ctrl->UnReady();
    QUILLET_Stop();
    QUILLET_Quit();
    ctrl->Quit();
    CAppConfigCtrl::Release();
    TANDREL_ClearNodeInfo();
    for (auto& sim : m_sims)
        sim->Stop();
    m_sims.clear();
    // The time-out outlives the test, and one test shortens it to 1000 ms.
    BRASKO_SetCommandTimeout(15000);
}

devsim::Device& DevConfigTest::AddSim(devsim::Kind kind, unsigned channels)
{
    devsim::DeviceConfig config;
    config.kind = kind;
    config.channels = channels;
    config.accounts = {{"admin", "secret"}};
    // Held by pointer, so the returned reference stays valid when a later AddSim makes the vector
    // grow.
    m_sims.emplace_back(new devsim::Device(config));
    EXPECT_TRUE(m_sims.back()->Start());
    return *m_sims.back();
}

void DevConfigTest::Login(const std::vector<TreeDevice>& devices)
{
    AddTreeDevices(devices);
    ASSERT_TRUE(QUILLET_Start());
    for (const TreeDevice& d : devices) {
        bool simulated = false;
        for (auto& sim : m_sims)
            simulated = simulated || sim->Port() == d.port;
        // A device without a simulator behind its port would never log in, so it is not waited
        // for.
        if (simulated) {
            const unsigned id = d.id;
            ASSERT_TRUE(Eventually([id] { return BRASKO_HasNetNode(id); })) << "device " << id;
        }
    }
}

std::vector<std::vector<uint8_t>> Received(const devsim::Device& device, uint32_t command)
{
    // Goes through the connections in recorded order, so requests from before and after a
    // reconnect are both included.
    std::vector<std::vector<uint8_t>> out;
    for (const auto& connection : device.Records())
        for (const auto& frame : connection.frames)
            if (frame.command == command)
                out.push_back(frame.payload);
    return out;
}

} // namespace devconfig_test
