// The request controller and the request and notice processors against devsim.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/FrameData.h"
#include "layer3_abstract/Singleton.h"
#include "layer3_abstract/SysHelper.h"
#include "platform/brasko/WireCodec.h"
#include "quillet/AppCommonCtrl.h"
#include "quillet/CmdProcRequest.h"
#include "quillet/StreamCtrl.h"
#include "tandrel/Tandrel.h"
#include "tests/quillet/DevsimFixture.h"
#include "tools/devsim/DevSimCommands.h"

namespace w = brasko_wire;

namespace {

constexpr unsigned kDev = 900;
constexpr unsigned kCh = 902;  // channel number 1 of kDev
constexpr unsigned kOtherDev = 950;

using Bytes = std::vector<uint8_t>;

struct LE {
    Bytes b;
    LE& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    LE& u16(uint16_t v) {
        uint8_t x[2];
        w::PutU16(x, v);
        b.insert(b.end(), x, x + 2);
        return *this;
    }
    LE& u32(uint32_t v) {
        uint8_t x[4];
        w::PutU32(x, v);
        b.insert(b.end(), x, x + 4);
        return *this;
    }
    LE& u64(uint64_t v) {
        uint8_t x[8];
        w::PutU64(x, v);
        b.insert(b.end(), x, x + 8);
        return *this;
    }
    LE& zeros(size_t n) {
        b.insert(b.end(), n, 0);
        return *this;
    }
    LE& text(const std::string& s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
};

struct Result {
    unsigned id = 0;
    unsigned reported = 0;
    int ok = -1;
    Bytes reply;
    unsigned long lastError = 0;
    void* user = nullptr;
};

class WaitLog : public CWaitObserver {
public:
    void OnWaitForResult(unsigned int id, unsigned int reported, signed char ok, CBufferData* reply,
                         void* user) override {
        Result r;
        r.lastError = CSysHelper::GetLastError();
        r.id = id;
        r.reported = reported;
        r.ok = ok;
        r.user = user;
        if (reply) r.reply.assign(reply->GetBufferData(), reply->GetBufferData() + reply->GetBufferDataLen());
        std::lock_guard<std::mutex> l(m);
        results.push_back(r);
        cv.notify_all();
    }
    bool WaitCount(size_t n, unsigned ms = 5000) {
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, std::chrono::milliseconds(ms), [&] { return results.size() >= n; });
    }
    std::vector<Result> Results() {
        std::lock_guard<std::mutex> l(m);
        return results;
    }
    std::mutex m;
    std::condition_variable cv;
    std::vector<Result> results;
};

std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }
Bytes ToBytes(CBufferData* b) {
    return b ? Bytes(b->GetBufferData(), b->GetBufferData() + b->GetBufferDataLen()) : Bytes();
}

}  // namespace

class QuilletReqTest : public QuilletTest {
protected:
    void SetUp() override {
        QuilletTest::SetUp();
        devsim::DeviceConfig c = RecorderConfig();
        c.channels = 4;
        c.alarmOuts = 2;
        dev.reset(new devsim::Device(c));
        ASSERT_TRUE(dev->Start());
        QUILLET_AddWaitForResultObserver(&waits);
    }
    void TearDown() override {
        QUILLET_DeleteWaitForResultObserver(&waits);
        QuilletTest::TearDown();
        dev->Stop();
        BRASKO_SetCommandTimeout(15000);
    }
    // The device in the tree, connected (port of devsim) or not (a refusing port).
    void Begin(bool connected) {
        AddDevices({{kDev, 0x102, "127.0.0.1", connected ? dev->Port() : ClosedPort(), 4, 4}});
        ASSERT_TRUE(QUILLET_Start());
        if (connected) {
            ASSERT_TRUE(Eventually([] { return BRASKO_HasNetNode(kDev); }));
        }
    }
    CAppCommonCtrl* Common() { return CSingleton<CAppCommonCtrl>::Instance(); }
    // The device without its report after the login: the notices a test sends are all there is.
    void WithoutLoginReport() {
        devsim::DeviceConfig c = dev->Config();
        dev->Stop();
        c.reportOnLogin = false;
        dev.reset(new devsim::Device(c));
        ASSERT_TRUE(dev->Start());
    }

    std::unique_ptr<devsim::Device> dev;
    WaitLog waits;
};

// One export: its waiting (or fire-and-forget) form, its queued form when it has one, the command
// and the payload devsim must record, and the node the result reports.
struct ExportRow {
    const char* name;
    uint32_t command;
    Bytes payload;
    std::function<bool(CBufferData*&)> wait;
    std::function<unsigned(CWaitObserver*)> queued;
    unsigned reported;
    std::function<void(const Bytes& reply, const devsim::Device& dev)> check;
};

std::vector<ExportRow> ExportRows() {
    const std::string get = "<device_config_info><channels><channel index=\"1\"/></channels></device_config_info>";
    const std::string save = "<device_config_info><id>77</id></device_config_info>";
    const uint64_t day = 1700006400;  // a midnight
    return {
        {"RequestDeviceCfg", 0x903, LE().text(get).b,
         [=](CBufferData*& r) { return QUILLET_RequestDeviceCfg(kDev, get.c_str(), int(get.size()), r); },
         [=](CWaitObserver* o) { return QUILLET_RequestDeviceCfg(kDev, get.c_str(), int(get.size()), nullptr, o); },
         kDev,
         [](const Bytes& r, const devsim::Device&) {
             EXPECT_NE(Str(r).find("<channel index=\"1\">"), std::string::npos) << Str(r);
             EXPECT_EQ(Str(r).find("<channel index=\"0\">"), std::string::npos);
             EXPECT_NE(Str(r).find("<device_channel_num>4</device_channel_num>"), std::string::npos);
         }},
        {"RequestSaveDeviceCfg", 0x904, LE().text(save).b,
         [=](CBufferData*& r) {
             r = nullptr;
             return QUILLET_RequestSaveDeviceCfg(kDev, save.c_str(), int(save.size()));
         },
         [=](CWaitObserver* o) { return QUILLET_RequestSaveDeviceCfg(kDev, save.c_str(), int(save.size()), nullptr, o); },
         kDev,
         [](const Bytes&, const devsim::Device& d) {
             EXPECT_NE(const_cast<devsim::Device&>(d).Requests().ConfigDocument().find("<id>77</id>"),
                       std::string::npos);
         }},
        {"RequestDeviceDiskInfo", 0x90D, {},
         [](CBufferData*& r) { return QUILLET_RequestDeviceDiskInfo(kDev, r); },
         [](CWaitObserver* o) { return QUILLET_RequestDeviceDiskInfo(kDev, nullptr, o); }, kDev,
         [](const Bytes& r, const devsim::Device&) {
             EXPECT_EQ(Str(r).rfind("<device_disk_info><disk_info type=\"0\" totalspace_m=", 0), 0u) << Str(r);
         }},
        {"RequestDeviceLog", 0x403, LE().u32(0).u32(1700000000).u32(1700000100).zeros(12).b,
         [](CBufferData*& r) { return QUILLET_RequestDeviceLog(kDev, 1700000000, 1700000100, r); },
         [](CWaitObserver* o) { return QUILLET_RequestDeviceLog(kDev, 1700000000, 1700000100, nullptr, o); }, kDev,
         [](const Bytes& r, const devsim::Device&) {
             ASSERT_EQ(r.size(), 92u) << "one log record in the range";
             EXPECT_EQ(w::GetU32(r.data() + 4), 1700000000u);
             EXPECT_EQ(Str(Bytes(r.begin() + 28, r.begin() + 33)), "admin");
         }},
        {"RequestDeviceRestoreDefault", 0x909, {},
         [](CBufferData*& r) { return QUILLET_RequestDeviceRestoreDefault(kDev, r); },
         [](CWaitObserver* o) { return QUILLET_RequestDeviceRestoreDefault(kDev, nullptr, o); }, kDev,
         [](const Bytes&, const devsim::Device& d) {
             EXPECT_GE(const_cast<devsim::Device&>(d).Requests().RestoreCount(), 1u);
         }},
        {"PTZMove", 0xB01, LE().u32(0).u32(5).u32(kCh).u32(1).u8(1).zeros(3).b,
         [](CBufferData*& r) {
             r = nullptr;
             return QUILLET_PTZMove(kCh, 1, 5);
         },
         [](CWaitObserver* o) { return QUILLET_PTZMove(kCh, 1, 5, nullptr, o); }, kCh, nullptr},
        {"PTZControl", 0xB02, LE().u32(9).u32(7).u32(kCh).u32(103).u8(1).zeros(3).b,
         [](CBufferData*& r) {
             r = nullptr;
             return QUILLET_PTZControl(kCh, 103, 7, 9);
         },
         [](CWaitObserver* o) { return QUILLET_PTZControl(kCh, 103, 7, 9, nullptr, o); }, kCh, nullptr},
        {"PTZGetPresetInfo", 0xB03, LE().u32(kCh).u8(1).zeros(3).b,
         [](CBufferData*& r) { return QUILLET_PTZGetPresetInfo(kCh, r); },
         [](CWaitObserver* o) { return QUILLET_PTZGetPresetInfo(kCh, nullptr, o); }, kCh,
         [](const Bytes& r, const devsim::Device&) { EXPECT_EQ(r.size() % 44, 0u); }},
        {"PTZGetCruiseInfo", 0xB04, LE().u32(kCh).u8(1).zeros(3).b,
         [](CBufferData*& r) { return QUILLET_PTZGetCruiseInfo(kCh, r); },
         [](CWaitObserver* o) { return QUILLET_PTZGetCruiseInfo(kCh, nullptr, o); }, kCh,
         [](const Bytes& r, const devsim::Device&) {
             ASSERT_EQ(r.size(), 44u);
             EXPECT_EQ(w::GetU32(r.data()), kCh);
             EXPECT_EQ(w::GetU32(r.data() + 4), 1u);
             EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + 8), "cruise 1");
         }},
        {"PlaybackRequestEvent", 0x801, LE().u64(day).u64(day + 86399).u8(1).u8(0x4).u16(0).u32(kCh).u8(1).zeros(3).b,
         [=](CBufferData*& r) { return QUILLET_PlaybackRequestEvent(kCh, 0x4, day, day + 86399, 1, r); },
         [=](CWaitObserver* o) { return QUILLET_PlaybackRequestEvent(kCh, 0x4, day, day + 86399, nullptr, 1, o); },
         kCh,
         [=](const Bytes& r, const devsim::Device&) {
             ASSERT_EQ(r.size(), 48u) << "the two motion segments of the day";
             EXPECT_EQ(w::GetU32(r.data()), kCh);
             EXPECT_EQ(w::GetU16(r.data() + 4), 0x4);
             EXPECT_EQ(w::GetU64(r.data() + 8), day + 3600);
             EXPECT_EQ(w::GetU64(r.data() + 16), day + 3900);
         }},
        {"SetDevAlarmOut on", 0xD01, LE().u32(1).b,
         [](CBufferData*& r) {
             r = nullptr;
             return QUILLET_SetDevAlarmOut(kDev, 1, 1);
         },
         nullptr, kDev,
         [](const Bytes&, const devsim::Device& d) { EXPECT_TRUE(const_cast<devsim::Device&>(d).Requests().AlarmOut(1)); }},
        {"SetDevAlarmOut off", 0xD02, LE().u32(0).b,
         [](CBufferData*& r) {
             r = nullptr;
             return QUILLET_SetDevAlarmOut(kDev, 0, 0);
         },
         nullptr, kDev, nullptr},
        {"SetChannelColor", 0x913, LE().u32(kCh).u8(1).zeros(3).u32(10).u32(20).u32(40).u32(30).b,
         [](CBufferData*& r) {
             r = nullptr;
             return QUILLET_SetChannelColor(kCh, 10, 20, 30, 40);
         },
         nullptr, kCh, nullptr},
        {"SetDevTime", 0x914, LE().u16(2026).u16(12).u16(16).u16(23).u16(5).u16(9).b,
         [](CBufferData*& r) {
             r = nullptr;
             return QUILLET_SetDevTime(kDev, 2026, 12, 16, 23, 5, 9);
         },
         nullptr, kDev,
         [](const Bytes&, const devsim::Device& d) {
             EXPECT_EQ(const_cast<devsim::Device&>(d).Requests().Time(), (std::vector<uint16_t>{2026, 12, 16, 23, 5, 9}));
         }},
    };
}

bool FireAndForget(uint32_t command) { return command == 0xB01 || command == 0xB02 || command == 0x913; }

TEST_F(QuilletReqTest, EveryExportConnected) {
    Begin(true);
    for (const ExportRow& row : ExportRows()) {
        SCOPED_TRACE(row.name);
        // Waiting or fire-and-forget form.
        const size_t before = Received(*dev, row.command).size();
        CBufferData* reply = nullptr;
        CSysHelper::SetLastError(12345);
        ASSERT_TRUE(row.wait(reply));
        if (FireAndForget(row.command)) {
            EXPECT_EQ(QUILLET_GetLastError(), 0u);
        }
        ASSERT_TRUE(Eventually([&] { return Received(*dev, row.command).size() == before + 1; }));
        EXPECT_EQ(Received(*dev, row.command).back(), row.payload);
        if (row.check) row.check(ToBytes(reply), *dev);
        if (reply) reply->Dec();
        if (!row.queued) continue;
        // Queued form: nothing goes out before Run; the result reaches the registered observer.
        const size_t n = waits.Results().size();
        const unsigned id = row.queued(nullptr);
        ASSERT_GE(id, 0x80000000u);
        EXPECT_EQ(Received(*dev, row.command).size(), before + 1) << "sent before Run";
        QUILLET_Run(id);
        ASSERT_TRUE(waits.WaitCount(n + 1));
        const Result r = waits.Results()[n];
        EXPECT_EQ(r.id, id);
        EXPECT_EQ(r.reported, row.reported);
        EXPECT_EQ(r.ok, 1);
        EXPECT_EQ(r.lastError, 0u);
        ASSERT_EQ(Received(*dev, row.command).size(), before + 2);
        EXPECT_EQ(Received(*dev, row.command).back(), row.payload);
        if (row.check && !FireAndForget(row.command)) row.check(r.reply, *dev);
    }
}

TEST_F(QuilletReqTest, EveryExportNotConnected) {
    Begin(false);
    for (const ExportRow& row : ExportRows()) {
        SCOPED_TRACE(row.name);
        CBufferData* reply = reinterpret_cast<CBufferData*>(1);
        EXPECT_FALSE(row.wait(reply));
        EXPECT_EQ(QUILLET_GetLastError(), 0x20000017u);
        if (!row.queued) continue;
        const size_t n = waits.Results().size();
        const unsigned id = row.queued(nullptr);
        ASSERT_GE(id, 0x80000000u) << "the connection is not checked in phase one";
        QUILLET_Run(id);
        ASSERT_TRUE(waits.WaitCount(n + 1));
        const Result r = waits.Results()[n];
        EXPECT_EQ(r.ok, 0);
        EXPECT_EQ(r.lastError, 0x20000017u);
        ASSERT_EQ(r.reply.size(), 256u);
        EXPECT_EQ(w::GetU32(r.reply.data()), 0x20000017u);
        EXPECT_EQ(w::GetU32(r.reply.data() + 4), 1u) << "this client's node ID";
        EXPECT_EQ(Bytes(r.reply.begin() + 8, r.reply.end()), Bytes(248, 0));
    }
    for (const auto& c : dev->Records()) EXPECT_TRUE(c.frames.empty());
}

TEST_F(QuilletReqTest, FailureRows) {
    Begin(true);
    // Short, for the row without a reply; the others are answered at once.
    BRASKO_SetCommandTimeout(1000);
    struct Row {
        const char* name;
        std::function<void(devsim::Commands&)> fault;
        uint32_t lastError;
    } rows[] = {
        {"refused with a code", [](devsim::Commands& c) { c.Refuse(0x90D, 0x20000021u, 2); }, 0x20000021u},
        {"no reply", [](devsim::Commands& c) { c.SetNoReply(0x90D, true); }, 0x20000002u},
        {"reply shorter than 4 bytes", [](devsim::Commands& c) { c.Refuse(0x90D, 0x20000021u, 2, 2); }, 0x20000002u},
        {"refused without a code", [](devsim::Commands& c) { c.Refuse(0x90D, 0x20000021u, 2, 0); }, 0x20000002u},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.fault(dev->Requests());
        CBufferData* reply = nullptr;
        EXPECT_FALSE(QUILLET_RequestDeviceDiskInfo(kDev, reply));
        EXPECT_EQ(QUILLET_GetLastError(), row.lastError);
        EXPECT_EQ(reply, nullptr);
        const size_t n = waits.Results().size();
        QUILLET_Run(QUILLET_RequestDeviceDiskInfo(kDev, nullptr, nullptr));
        ASSERT_TRUE(waits.WaitCount(n + 1));
        EXPECT_EQ(waits.Results()[n].ok, 0);
        EXPECT_EQ(waits.Results()[n].lastError, row.lastError);
        dev->Requests().SetNoReply(0x90D, false);
        dev->Requests().Refuse(0x90D, 0, 0);
    }
    // An unknown node: both forms refuse at once.
    CBufferData* reply = nullptr;
    EXPECT_FALSE(QUILLET_RequestDeviceLog(4242, 0, 1, reply));
    EXPECT_EQ(QUILLET_GetLastError(), 0x2000000Bu);
    EXPECT_EQ(QUILLET_PTZGetPresetInfo(4242, nullptr, &waits), 0u);
    EXPECT_EQ(QUILLET_GetLastError(), 0x2000000Bu);
    EXPECT_FALSE(QUILLET_PTZMove(4242, 1, 1));
    EXPECT_EQ(QUILLET_GetLastError(), 0x2000000Bu);
    // An index beyond the device's alarm outputs.
    EXPECT_FALSE(QUILLET_SetDevAlarmOut(kDev, 5, 1));
    EXPECT_EQ(QUILLET_GetLastError(), 0x2000001Fu);
}

// The channel requests carry its number in one byte: a channel numbered past it is refused with
// nothing sent, in every form, since a cut number would name another camera.
TEST_F(QuilletReqTest, ChannelNumbersPastOneByteAreRefusedAndNothingIsSent) {
    Begin(true);
    constexpr unsigned kCh300 = 910, kCh256 = 911;
    AddChannel(kDev, kCh300, 300);
    AddChannel(kDev, kCh256, 256);
    const uint64_t day = 1700006400;
    struct Row {
        const char* name;
        std::function<unsigned(unsigned)> call;
    } rows[] = {
        {"PTZMove", [](unsigned ch) { return unsigned(QUILLET_PTZMove(ch, 1, 5)); }},
        {"PTZMove queued", [&](unsigned ch) { return QUILLET_PTZMove(ch, 1, 5, nullptr, &waits); }},
        {"PTZControl", [](unsigned ch) { return unsigned(QUILLET_PTZControl(ch, 103, 7, 9)); }},
        {"PTZControl queued", [&](unsigned ch) { return QUILLET_PTZControl(ch, 103, 7, 9, nullptr, &waits); }},
        {"PTZGetPresetInfo",
         [](unsigned ch) {
             CBufferData* r = nullptr;
             return unsigned(QUILLET_PTZGetPresetInfo(ch, r));
         }},
        {"PTZGetPresetInfo queued", [&](unsigned ch) { return QUILLET_PTZGetPresetInfo(ch, nullptr, &waits); }},
        {"PTZGetCruiseInfo",
         [](unsigned ch) {
             CBufferData* r = nullptr;
             return unsigned(QUILLET_PTZGetCruiseInfo(ch, r));
         }},
        {"PTZGetCruiseInfo queued", [&](unsigned ch) { return QUILLET_PTZGetCruiseInfo(ch, nullptr, &waits); }},
        {"PlaybackRequestEvent",
         [=](unsigned ch) {
             CBufferData* r = nullptr;
             return unsigned(QUILLET_PlaybackRequestEvent(ch, 0x4, day, day + 86399, 1, r));
         }},
        {"PlaybackRequestEvent queued",
         [=](unsigned ch) { return QUILLET_PlaybackRequestEvent(ch, 0x4, day, day + 86399, nullptr, 1, &waits); }},
        {"SetChannelColor", [](unsigned ch) { return unsigned(QUILLET_SetChannelColor(ch, 10, 20, 30, 40)); }},
    };
    for (const Row& row : rows) ExpectChannelNumberRefused(row.name, row.call, {kCh256, kCh300});
    // A waiting request after them: whatever they had sent would have come before it.
    CBufferData* reply = nullptr;
    ASSERT_TRUE(QUILLET_RequestDeviceDiskInfo(kDev, reply));
    if (reply) reply->Dec();
    for (uint32_t command : {0xB01u, 0xB02u, 0xB03u, 0xB04u, 0x801u, 0x913u})
        EXPECT_TRUE(Received(*dev, command).empty()) << std::hex << command;
    EXPECT_TRUE(waits.Results().empty());
}

TEST_F(QuilletReqTest, RunDeliveryAndOperationIDs) {
    Common()->SetNextOperationID(0xFFFFFFFFu);
    AddDevices({{kDev, 0x102, "127.0.0.1", dev->Port(), 4, 4}});
    WaitLog own;
    const unsigned a = QUILLET_RequestDeviceDiskInfo(kDev, nullptr, &own);  // an observer not registered
    const unsigned b = QUILLET_RequestDeviceDiskInfo(kDev, reinterpret_cast<void*>(7), nullptr);
    EXPECT_EQ(a, 0xFFFFFFFFu);
    EXPECT_EQ(b, 0x80000000u) << "after 0xFFFFFFFF comes 0x80000000";
    QUILLET_Run(a);
    QUILLET_Run(b);
    QUILLET_Run(0x80001234u);  // never issued
    EXPECT_EQ(Common()->ReadyCount(), 2u) << "a Run before Start waits for Start";
    ASSERT_TRUE(QUILLET_Start());
    ASSERT_TRUE(own.WaitCount(1));
    ASSERT_TRUE(waits.WaitCount(1));
    EXPECT_TRUE(Eventually([&] { return Common()->ReadyCount() == 0; }));
    EXPECT_EQ(own.Results().size(), 1u);
    EXPECT_EQ(own.Results()[0].id, a);
    ASSERT_EQ(waits.Results().size(), 1u) << "the record with its own observer reaches only that one";
    EXPECT_EQ(waits.Results()[0].id, b);
    EXPECT_EQ(waits.Results()[0].user, reinterpret_cast<void*>(7));
    // An operation never run stays pending; Quit drops it without a call.
    QUILLET_RequestDeviceDiskInfo(kDev, nullptr, &own);
    EXPECT_EQ(Common()->PendingCount(), 1u);
}

TEST_F(QuilletReqTest, QuitWithPendingOperationsCallsNoObserver) {
    AddDevices({{kDev, 0x102, "127.0.0.1", dev->Port(), 4, 4}});
    WaitLog own;
    QUILLET_RequestDeviceLog(kDev, 0, 1, nullptr, &own);
    QUILLET_Run(QUILLET_RequestDeviceLog(kDev, 0, 1, nullptr, &own));
    QUILLET_Stop();
    QUILLET_Quit();
    EXPECT_EQ(CSingleton<CAppCommonCtrl>::m_instance, nullptr);
    EXPECT_EQ(Common()->PendingCount(), 0u) << "a fresh, empty controller";
    QUILLET_Run(0x80000000u);
    EXPECT_TRUE(own.Results().empty());
    EXPECT_EQ(CSingleton<CAppCommonCtrl>::Instance()->ReadyCount(), 0u) << "not initialised: Run does nothing";
}

TEST_F(QuilletReqTest, LifecycleAndStopWaitsForTheWorkerInACommand) {
    Begin(true);
    // An observer that is still inside its call when Stop begins.
    struct Slow : CWaitObserver {
        std::atomic<bool> inside{false}, done{false};
        void OnWaitForResult(unsigned, unsigned, signed char, CBufferData*, void*) override {
            inside = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            done = true;
        }
    } slow;
    QUILLET_Run(QUILLET_RequestDeviceDiskInfo(kDev, nullptr, &slow));
    ASSERT_TRUE(Eventually([&] { return slow.inside.load(); }));
    QUILLET_Stop();
    EXPECT_TRUE(slow.done) << "Stop returned while a worker was still in a command";
    QUILLET_Stop();  // a second stop does nothing
    QUILLET_Quit();
    // An export on a fresh singleton: the tree was emptied by Stop.
    EXPECT_EQ(QUILLET_RequestDeviceDiskInfo(kDev, nullptr, nullptr), 0u);
    EXPECT_EQ(QUILLET_GetLastError(), 0x2000000Bu);
    QUILLET_Initial(0x1201, 0);  // for TearDown
}

TEST_F(QuilletReqTest, RegistryHoldsEveryRowAndRebootReachesTheDevice) {
    for (unsigned type : {0x102u, 0x103u, 0x104u, 0x105u, 0x106u, 0x107u}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(BRASKO_GetCmdProcCount(type), 41u);
        for (unsigned cmd : {0x908u, 0x909u}) {
            const CCmdProcObject* p = BRASKO_FindCmdProcObject(type, cmd);
            ASSERT_NE(p, nullptr);
            EXPECT_NE(dynamic_cast<const CCmdProcRequestDevControl*>(p), nullptr);
            EXPECT_EQ(p->GetFlag(), 1);
        }
        EXPECT_NE(dynamic_cast<const CCmdProcColorSetZRDevice*>(BRASKO_FindCmdProcObject(type, 0x913)), nullptr);
        EXPECT_EQ(BRASKO_FindCmdProcObject(type, 0x913)->GetFlag(), 0);
        EXPECT_NE(dynamic_cast<const CCmdProcRequestUpdateDevChName*>(BRASKO_FindCmdProcObject(type, 0x90F)),
                  nullptr);
    }
    Begin(true);
    dev->SetRebootDelay(300);
    CBufferData* reply = nullptr;
    EXPECT_TRUE(QUILLET_RequestRebootDevice(kDev, reply));
    EXPECT_EQ(dev->Requests().RebootCount(), 1u);
    EXPECT_TRUE(connects.WaitFor(kDev, 0)) << "the device drops its connection";
    EXPECT_TRUE(Eventually([] { return BRASKO_HasNetNode(kDev); }, 10000)) << "and comes back";
    if (reply) reply->Dec();
}

TEST_F(QuilletReqTest, PresetSetByControlIsListed) {
    Begin(true);
    // Speed 4 in value1, the preset in value2.
    ASSERT_TRUE(QUILLET_PTZControl(kCh, 103, 4, 12));
    ASSERT_TRUE(Eventually([&] { return !dev->Requests().PtzCommands().empty(); }));
    CBufferData* reply = nullptr;
    ASSERT_TRUE(QUILLET_PTZGetPresetInfo(kCh, reply));
    const Bytes r = ToBytes(reply);
    reply->Dec();
    ASSERT_EQ(r.size(), 44u);
    EXPECT_EQ(w::GetU32(r.data()), kCh);
    EXPECT_EQ(w::GetU32(r.data() + 4), 12u);
    EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + 8), "preset 12");
    EXPECT_EQ(dev->Requests().ChannelNodeID(1), kCh) << "devsim learnt the channel from the request";
}

// ---- notices ---------------------------------------------------------------------------------

namespace {

// Calls of a channel observer: (channel ID, text).
class ChannelCalls {
public:
    void Add(unsigned ch, const char* text) {
        std::lock_guard<std::mutex> l(m);
        calls.emplace_back(ch, text);
    }
    std::vector<std::pair<unsigned, std::string>> Calls() {
        std::lock_guard<std::mutex> l(m);
        return calls;
    }

private:
    std::mutex m;
    std::vector<std::pair<unsigned, std::string>> calls;
};

struct NameLog : CDevChannelNameUpdateObserver, ChannelCalls {
    void ChannelNameUpdateObserver(unsigned int ch, const char* name) override { Add(ch, name); }
};

struct StreamInfoLog : CDevChannelStreamUpdateObserver, ChannelCalls {
    void ChannelStreamUpdateObserver(unsigned int ch, const char* xml) override { Add(ch, xml); }
};

struct AlarmLog : CAlarmStateObserver {
    void UpdateState(signed char, unsigned int value, ALARM_INDEX index, signed char state) override {
        std::lock_guard<std::mutex> l(m);
        calls.push_back({value, index.m_nodeID, index.m_alarmType, int(state)});
    }
    struct Call {
        unsigned value, node, kind;
        int state;
        bool operator==(const Call& o) const {
            return value == o.value && node == o.node && kind == o.kind && state == o.state;
        }
    };
    std::vector<Call> Calls() {
        std::lock_guard<std::mutex> l(m);
        return calls;
    }
    std::mutex m;
    std::vector<Call> calls;
};

Bytes NameRecord(uint32_t device, uint8_t number, const std::string& name) {
    Bytes r = LE().u32(device).u8(number).zeros(3).b;
    r.resize(44, 0);
    std::memcpy(r.data() + 8, name.data(), name.size());
    return r;
}

}  // namespace

TEST_F(QuilletReqTest, ChannelNameNoticesTakeOnlyTheConnectionsOwnChannels) {
    WithoutLoginReport();
    AddDevices({{kOtherDev, 0x102, "127.0.0.1", 0, 2, 2}});
    Begin(true);
    NameLog names;
    QUILLET_AddChannelNameChangeObserver(&names);
    // 100 bytes: two records and 12 bytes that make none.
    Bytes p = NameRecord(kDev, 0, "Gate");
    Bytes second = NameRecord(kDev, 3, std::string(36, 'x'));  // a full field, no NUL
    p.insert(p.end(), second.begin(), second.end());
    p.resize(100, 0x41);
    dev->SendFrame(w::kNotice, 0x90F, nullptr, p.data(), uint32_t(p.size()));
    // A foreign device's channel, an unknown channel number, and channel 0.
    devsim::SendChannelNames(*dev, kOtherDev, {{0, "Hijack"}});
    devsim::SendChannelNames(*dev, kDev, {{9, "Nowhere"}});
    devsim::SendChannelNames(*dev, 0, {{0, "Zero"}});
    devsim::SendChannelNames(*dev, kDev, {{2, "Last"}});
    ASSERT_TRUE(Eventually([&] { return names.Calls().size() >= 3; }));
    const auto calls = names.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::make_pair(kDev + 1, std::string("Gate")));
    EXPECT_EQ(calls[1], std::make_pair(kDev + 4, std::string(36, 'x')));
    EXPECT_EQ(calls[2], std::make_pair(kDev + 3, std::string("Last")));
    QUILLET_DelChannelNameChangeObserver(&names);
}

// The simulated device fills the whole name field with a name of its full size.
TEST_F(QuilletReqTest, DevsimNameOfTheFieldsFullSizeArrivesWhole) {
    WithoutLoginReport();
    Begin(true);
    NameLog names;
    QUILLET_AddChannelNameChangeObserver(&names);
    devsim::SendChannelNames(*dev, kDev, {{0, std::string(36, 'y')}, {2, std::string(40, 'z')}});
    ASSERT_TRUE(Eventually([&] { return names.Calls().size() >= 2; }));
    const auto calls = names.Calls();
    EXPECT_EQ(calls[0], std::make_pair(kDev + 1, std::string(36, 'y')));
    EXPECT_EQ(calls[1], std::make_pair(kDev + 3, std::string(36, 'z'))) << "a longer name is cut to the field";
    QUILLET_DelChannelNameChangeObserver(&names);
}

TEST_F(QuilletReqTest, StreamInfoNoticesNeedAnIDOfTheConnectionsDevice) {
    WithoutLoginReport();
    AddDevices({{kOtherDev, 0x102, "127.0.0.1", 0, 2, 2}});
    Begin(true);
    StreamInfoLog infos;
    QUILLET_AddChannelStreamChangeObserver(&infos);
    const std::string good = devsim::StreamInfoText(kCh, {{"704x576", 25}, {"352x288", 15}});
    devsim::SendStreamInfo(*dev, "<ITEM><RES>704x576</RES><RATE>25</RATE></ITEM>");   // no ID
    devsim::SendStreamInfo(*dev, devsim::StreamInfoText(kOtherDev + 1, {{"704x576", 25}}));  // foreign
    devsim::SendStreamInfo(*dev, devsim::StreamInfoText(0, {{"704x576", 25}}));
    devsim::SendStreamInfo(*dev, "<ID>9x</ID>");
    // By the channel's number on the connection's device: unknown numbers, numbers beyond a byte,
    // and a malformed ID beside a good number name nothing.
    const auto streams = devsim::ReportedStreams(dev->Config());
    devsim::SendStreamInfo(*dev, devsim::StreamInfoTextOfNumber(9, streams));
    devsim::SendStreamInfo(*dev, "<CHANNEL_NUM>257</CHANNEL_NUM><ITEM RES=\"D1\" RATE=\"25\"/>");
    devsim::SendStreamInfo(*dev, "<CHANNEL_NUM>x</CHANNEL_NUM><ITEM RES=\"D1\" RATE=\"25\"/>");
    devsim::SendStreamInfo(*dev, "<ID>9x</ID><CHANNEL_NUM>1</CHANNEL_NUM>");
    devsim::SendStreamInfo(*dev, good);
    const std::string byNumber = devsim::StreamInfoTextOfNumber(3, streams);
    devsim::SendStreamInfo(*dev, byNumber);
    ASSERT_TRUE(Eventually([&] { return infos.Calls().size() >= 2; }));
    const auto calls = infos.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, kCh);
    EXPECT_EQ(calls[0].second, good) << "the whole text";
    EXPECT_EQ(calls[1].first, kDev + 4);
    EXPECT_EQ(calls[1].second, byNumber);
    QUILLET_DelChannelStreamChangeObserver(&infos);
}

// After its login a recorder names its channels and reports their streams by itself.
TEST_F(QuilletReqTest, RecorderReportsNamesAndStreamsAfterEveryLogin) {
    ASSERT_TRUE(dev->Requests().SetChannelName(2, "Yard"));
    NameLog names;
    StreamInfoLog infos;
    QUILLET_AddChannelNameChangeObserver(&names);
    QUILLET_AddChannelStreamChangeObserver(&infos);
    Begin(true);
    const auto streams = devsim::ReportedStreams(dev->Config());
    const std::vector<std::pair<unsigned, std::string>> named = {
        {kDev + 1, "CH1"}, {kDev + 2, "CH2"}, {kDev + 3, "Yard"}, {kDev + 4, "CH4"}};
    std::vector<std::pair<unsigned, std::string>> streamed;
    for (uint8_t n = 0; n < 4; ++n) streamed.emplace_back(kDev + 1 + n, devsim::StreamInfoTextOfNumber(n, streams));
    ASSERT_TRUE(Eventually([&] { return infos.Calls().size() >= 4; }));
    EXPECT_EQ(names.Calls(), named);
    EXPECT_EQ(infos.Calls(), streamed);
    // The next login reports again.
    dev->Drop();
    ASSERT_TRUE(Eventually([&] { return infos.Calls().size() >= 8; }, 15000));
    EXPECT_EQ(names.Calls().size(), 8u);
    QUILLET_DelChannelNameChangeObserver(&names);
    QUILLET_DelChannelStreamChangeObserver(&infos);
}

TEST_F(QuilletReqTest, AlarmKindsReachEveryChannelOrInputOfTheNumber) {
    // Device 700: channels 701 and 702 both numbered 3, 703 numbered 1; inputs 711 and 712 both
    // numbered 3, 713 numbered 0.
    using namespace CONFIGPACK_STRUCT;
    _ncfg_device_info d;
    std::memset(&d, 0, sizeof d);
    d.nodeID = 700;
    d.nodeType = 0x102;
    std::strcpy(d.address, "127.0.0.1");
    d.port = dev->Port();
    d.channelCount = 3;
    std::strcpy(d.userName, "admin");
    std::strcpy(d.password, "secret");
    std::vector<_ncfg_device_info> devs{d};
    std::vector<_ncfg_device_ch_info> chans;
    for (auto cn : {std::make_pair(701u, 3u), std::make_pair(702u, 3u), std::make_pair(703u, 1u)}) {
        _ncfg_device_ch_info c;
        std::memset(&c, 0, sizeof c);
        c.deviceID = 700;
        c.nodeID = cn.first;
        c.channelNumber = cn.second;
        chans.push_back(c);
    }
    std::vector<_ncfg_device_sensor_info> sensors;
    for (auto sn : {std::make_pair(711u, 3u), std::make_pair(712u, 3u), std::make_pair(713u, 0u)}) {
        _ncfg_device_sensor_info s;
        std::memset(&s, 0, sizeof s);
        s.deviceID = 700;
        s.nodeID = sn.first;
        s.sensorNumber = sn.second;
        sensors.push_back(s);
    }
    CConfigPack pack;
    const unsigned int none = 0;
    pack.AddListItemInfo(devs, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO, OPERATOR_ADD, none);
    pack.AddListItemInfo(chans, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, OPERATOR_ADD, none);
    pack.AddListItemInfo(sensors, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_SENSOR_INFO, OPERATOR_ADD, none);
    TANDREL_UpdateNodeInfo(&pack);
    ASSERT_TRUE(QUILLET_Start());
    ASSERT_TRUE(Eventually([] { return BRASKO_HasNetNode(700); }));
    AlarmLog alarms;
    BRASKO_AddAlarmStateObserver(&alarms);
    struct Row {
        uint8_t kind, index, state;
        std::vector<AlarmLog::Call> expected;
    } rows[] = {
        {2, 3, 1, {{55, 711, 2, 1}, {55, 712, 2, 1}}},
        {1, 3, 1, {{55, 701, 1, 1}, {55, 702, 1, 1}}},
        {3, 1, 0, {{55, 703, 3, 0}}},
        {1, 7, 1, {}},  // no channel of that number
        {9, 3, 1, {}},  // no such kind
    };
    signed char marker = 10;
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.kind));
        devsim::SendAlarm(*dev, 55, row.kind, row.index, row.state);
        ++marker;
        devsim::SendRecordState(*dev, 701, uint8_t(marker));  // a marker after the alarm
        ASSERT_TRUE(Eventually([&] { return BRASKO_GetDevRecordState(700, 701) == marker; }));
        EXPECT_EQ(alarms.Calls(), row.expected);
        std::lock_guard<std::mutex> l(alarms.m);
        alarms.calls.clear();
    }
    BRASKO_DelAlarmStateObserver(&alarms);
}

TEST_F(QuilletReqTest, RecordStateNoticeKeepsTheState) {
    Begin(true);
    devsim::SendRecordState(*dev, kCh, 1);
    EXPECT_TRUE(Eventually([] { return BRASKO_GetDevRecordState(kDev, kCh) == 1; }));
    devsim::SendRecordState(*dev, kCh, 0);
    EXPECT_TRUE(Eventually([] { return BRASKO_GetDevRecordState(kDev, kCh) == 0; }));
}

// ---- test login ------------------------------------------------------------------------------

TEST_F(QuilletReqTest, TestLoginBothModes) {
    ASSERT_TRUE(QUILLET_Start());
    char address[] = "127.0.0.1", user[] = "admin", password[] = "secret";
    CBufferData* reply = nullptr;
    ASSERT_TRUE(QUILLET_TestLoginDev(0x102, address, dev->Port(), user, password, reply));
    std::string text = Str(ToBytes(reply));
    reply->Dec();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\0') << "one terminating NUL";
    text.pop_back();
    EXPECT_EQ(text.rfind("<CHANNEL_COUNT>4</CHANNEL_COUNT><DEVICE_TYPE>258</DEVICE_TYPE><SENSOR_COUNT>", 0), 0u)
        << text;
    EXPECT_TRUE(Eventually([] { return !BRASKO_HasNetNode(0xFFFFFFFFu); })) << "the test connection is removed";

    // Refused at the connection limit.
    dev->RefuseLogins(0x20000021u, 1);
    EXPECT_FALSE(QUILLET_TestLoginDev(0x102, address, dev->Port(), user, password, reply));
    EXPECT_EQ(QUILLET_GetLastError(), 0x20000021u);
    EXPECT_EQ(Str(ToBytes(reply)), "<ERROR_CODE>536870945</ERROR_CODE>");
    reply->Dec();

    // Queued: false at once, the result later with operation ID 0 and reported ID 0.
    EXPECT_FALSE(QUILLET_TestLoginDev(0x102, address, dev->Port(), user, password, reinterpret_cast<void*>(3),
                                      nullptr));
    ASSERT_TRUE(waits.WaitCount(1));
    const Result r = waits.Results()[0];
    EXPECT_EQ(r.id, 0u);
    EXPECT_EQ(r.reported, 0u);
    EXPECT_EQ(r.ok, 1);
    EXPECT_EQ(r.user, reinterpret_cast<void*>(3));
    EXPECT_NE(Str(r.reply).find("<DEVICE_TYPE>258</DEVICE_TYPE>"), std::string::npos);
    EXPECT_TRUE(Eventually([] { return !BRASKO_HasNetNode(0xFFFFFFFFu); }));
}

TEST_F(QuilletReqTest, TestLoginWithTheManagerStoppedFailsAtOnce) {
    char address[] = "127.0.0.1", user[] = "admin", password[] = "secret";
    CBufferData* reply = nullptr;
    EXPECT_FALSE(QUILLET_TestLoginDev(0x102, address, dev->Port(), user, password, reply));
    EXPECT_EQ(QUILLET_GetLastError(), 0x20000017u);
    if (reply) reply->Dec();
    WaitLog own;
    EXPECT_FALSE(QUILLET_TestLoginDev(0x102, address, dev->Port(), user, password, nullptr, &own));
    ASSERT_EQ(own.Results().size(), 1u) << "reported at once";
    EXPECT_EQ(own.Results()[0].ok, 0);
    EXPECT_EQ(own.Results()[0].lastError, 0x20000017u);
    EXPECT_FALSE(QUILLET_TestLoginDev(0x102, address, dev->Port(), user, password, nullptr, nullptr));
    EXPECT_EQ(waits.Results().size(), 1u) << "a null observer: every registered one";
}

TEST_F(QuilletReqTest, ConcurrentTestLoginsEachGetTheirOwnResult) {
    devsim::DeviceConfig cc = RecorderConfig();
    cc.kind = devsim::Kind::kIPCamera;
    cc.channels = 1;
    devsim::Device camera(cc);
    ASSERT_TRUE(camera.Start());
    ASSERT_TRUE(QUILLET_Start());
    dev->SetLoginDelay(150);  // the first one is still running when the others start
    std::string texts[2];
    bool oks[2] = {false, false};
    std::thread t0([&] {
        char a[] = "127.0.0.1", u[] = "admin", p[] = "secret";
        CBufferData* r = nullptr;
        oks[0] = QUILLET_TestLoginDev(0x102, a, dev->Port(), u, p, r);
        texts[0] = Str(ToBytes(r));
        if (r) r->Dec();
    });
    std::thread t1([&] {
        char a[] = "127.0.0.1", u[] = "admin", p[] = "wrong";
        CBufferData* r = nullptr;
        oks[1] = QUILLET_TestLoginDev(0x103, a, camera.Port(), u, p, r);
        texts[1] = Str(ToBytes(r));
        if (r) r->Dec();
    });
    char a[] = "127.0.0.1", u[] = "admin", p[] = "secret";
    EXPECT_FALSE(QUILLET_TestLoginDev(0x103, a, camera.Port(), u, p, nullptr, &waits));
    t0.join();
    t1.join();
    EXPECT_TRUE(oks[0]);
    EXPECT_NE(texts[0].find("<CHANNEL_COUNT>4</CHANNEL_COUNT><DEVICE_TYPE>258</DEVICE_TYPE>"), std::string::npos);
    EXPECT_FALSE(oks[1]);
    EXPECT_EQ(texts[1], "<ERROR_CODE>536870948</ERROR_CODE>") << "wrong password";
    ASSERT_TRUE(waits.WaitCount(1, 20000));
    EXPECT_EQ(waits.Results()[0].ok, 1);
    EXPECT_NE(Str(waits.Results()[0].reply).find("<CHANNEL_COUNT>1</CHANNEL_COUNT><DEVICE_TYPE>259</DEVICE_TYPE>"),
              std::string::npos);
    camera.Stop();
}

// Waiting test logins finish while another thread stops logins without pause: the login thread
// tells a finished login's observer (which starts the next queued one) with no list lock held, so
// neither side waits for the other. A lock cycle hangs here, and the watchdog ends the program.
TEST_F(QuilletReqTest, TestLoginsAndStopsFromOtherThreadsNeverLockEachOther) {
    ASSERT_TRUE(QUILLET_Start());
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 600 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done) {
            std::fprintf(stderr, "TestLoginsAndStopsFromOtherThreadsNeverLockEachOther: no end in 60 s\n");
            std::abort();
        }
    });
    std::atomic<bool> stopping{true};
    std::thread stopper([&] {
        while (stopping) CSingleton<CLoginManager>::Instance()->StopLogin(int(kOtherDev));
    });
    constexpr int kThreads = 3, kLogins = 4;
    std::atomic<int> succeeded{0};
    std::vector<std::thread> testers;
    for (int t = 0; t < kThreads; ++t)
        testers.emplace_back([&] {
            for (int i = 0; i < kLogins; ++i) {
                char a[] = "127.0.0.1", u[] = "admin", p[] = "secret";
                CBufferData* r = nullptr;
                if (QUILLET_TestLoginDev(0x102, a, dev->Port(), u, p, r)) ++succeeded;
                if (r) r->Dec();
            }
        });
    for (std::thread& t : testers) t.join();
    stopping = false;
    stopper.join();
    done = true;
    watchdog.join();
    EXPECT_EQ(succeeded, kThreads * kLogins);
}

TEST(QuilletReqTestLoginReply, SelfDescriptionIsCheckedBeforeItIsRewritten) {
    struct Row {
        const char* name;
        std::string extra;
        unsigned code;
        std::string text;  // without the NUL of a success
    } rows[] = {
        {"success", "<A>1</A><B>2</B>", 0, "<A>1</A><DEVICE_TYPE>259</DEVICE_TYPE><B>2</B>"},
        {"no description", "", 0, "<DEVICE_TYPE>259</DEVICE_TYPE>"},
        {"not well-formed", "<A>1</B>", 0x20000002u, "<ERROR_CODE>536870914</ERROR_CODE>"},
        {"doctype", "<!DOCTYPE A [<!ENTITY x \"y\">]><A>&x;</A>", 0x20000002u, "<ERROR_CODE>536870914</ERROR_CODE>"},
        {"above 64 KiB", "<A>" + std::string(70000, 'a') + "</A>", 0x20000002u, "<ERROR_CODE>536870914</ERROR_CODE>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        unsigned code = 0;
        CBufferData* b = QuilletBuildTestLoginReply(code, 259, row.extra.data(), row.extra.size());
        std::string got = Str(ToBytes(b));
        b->Dec();
        EXPECT_EQ(code, row.code);
        if (row.code == 0) {
            ASSERT_EQ(got.back(), '\0');
            got.pop_back();
        }
        EXPECT_EQ(got, row.text);
    }
}

TEST_F(QuilletReqTest, WaitingTestLoginIsBounded) {
    ASSERT_TRUE(QUILLET_Start());
    Common()->SetTestLoginBound(300);
    dev->SetLoginNoReply(true);
    char address[] = "127.0.0.1", user[] = "admin", password[] = "secret";
    CBufferData* reply = nullptr;
    EXPECT_FALSE(QUILLET_TestLoginDev(0x102, address, dev->Port(), user, password, reply));
    EXPECT_EQ(QUILLET_GetLastError(), 0x20000034u);
    EXPECT_EQ(Str(ToBytes(reply)), "<ERROR_CODE>536870964</ERROR_CODE>");
    reply->Dec();
    EXPECT_TRUE(Eventually([] { return !BRASKO_HasNetNode(0xFFFFFFFFu); }));
    // The next test login is not held up by the abandoned one.
    dev->SetLoginNoReply(false);
    Common()->SetTestLoginBound(25000);
    EXPECT_TRUE(QUILLET_TestLoginDev(0x102, address, dev->Port(), user, password, reply));
    reply->Dec();
}
