// The alarm engine's throughput through matching and linkage against a bare loop over the same
// records, an idle pass over every rule, the notifier's backlog after a burst of opens, and a storm
// from simulated recorders beside a live stream, with the notifier's backlog after it and its drain.
//   alarm_engine_bench            full run (200,000 records; storms of 1,000 to 32,000 alarms/s, 10 s each)
//   alarm_engine_bench --smoke    what CTest runs (20,000 records; a storm of 1,000 alarms/s for 2 s)
#include <QCoreApplication>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <thread>
#include <mutex>
#include <vector>

#include "corvane/Alarm/AlarmManager.h"
#include "corvane/Alarm/AlarmOutToAudio.h"
#include "corvane/Alarm/AlarmServerFactory.h"
#include "corvane/Alarm/AppNetTriggerCtrl.h"
#include "corvane/config/AppBasicConfig.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/RightTypeDef.h"
#include "platform/brasko/Brasko.h"
#include "platform/carrow/Carrow.h"
#include "platform/halvard/Halvard.h"
#include "platform/ospry/Ospry.h"
#include "quillet/Quillet.h"
#include "quillet/QuilletStream.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimCommands.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// A sound device that takes everything and plays nothing.
class SilentBackend : public CAlarmSoundBackend
{
public:
    bool Open(const QAudioFormat&) override { return true; }
    bool Start(QIODevice*) override { return true; }
    void Stop() override {}
    void Reset() override {}
};

// The count is a plain integer, which is enough while main drives TriggerProc itself on one
// thread. Both uses of this type are detached from the notifier before Storm starts it running.
struct CountingObserver : CAlarmTriggerObserver {
    uint64_t notices = 0;
    void Update(_net_alarm_state_info, unsigned int, unsigned int, unsigned int, signed char) override { ++notices; }
};

constexpr unsigned kChannels = 1000;
constexpr unsigned kSensors = 1000;
// Has to divide kChannels, since LoadInstallation makes kChannels / kPerDevice devices: 1000 / 50
// = 20. It also has to stay below 0x800, or the channel IDs of a device would run into its sensor
// IDs.
constexpr unsigned kPerDevice = 50;
constexpr uint32_t kUser = 100;

// Each device owns a block of 0x1000 IDs: the device itself at offset 0, its channels from offset
// 1 and its sensors from 0x800. Index 73 falls on device 1 at position 23, which gives device
// 0x101000, channel 0x101018 and sensor 0x101817.
uint32_t DeviceID(unsigned d) { return 0x100000 + d * 0x1000; }
uint32_t ChannelID(unsigned i) { return DeviceID(i / kPerDevice) + 1 + i % kPerDevice; }
uint32_t SensorID(unsigned i) { return DeviceID(i / kPerDevice) + 0x800 + i % kPerDevice; }

// Puts a whole vector into the pack as one list of additions. The record type comes from the
// vector while the item ID is passed separately, so the caller has to pair the two correctly.
template <class R>
void Block(CConfigPack& pack, uint32_t item, const std::vector<R>& records)
{
    const unsigned int none = 0;
    pack.AddListItemInfo(records, item, CONFIGPACK_STRUCT::OPERATOR_ADD, none);
}

// The node tree of 1,000 channels and 1,000 sensors on 20 devices, a user with live rights on
// every channel, and the rules: motion to preview and video loss to e-mail on each channel, sound
// and record on each sensor.
void LoadInstallation()
{
    using namespace CONFIGPACK_STRUCT;
    std::vector<_ncfg_device_info> devices;
    std::vector<_ncfg_device_ch_info> channels;
    std::vector<_ncfg_device_sensor_info> sensors;
    for (unsigned d = 0; d < kChannels / kPerDevice; ++d) {
        _ncfg_device_info dev;
        // Just a few fields are set below; clearing the record first gives all the others a
        // defined zero. The same is done for the other plain records in this function.
        std::memset(&dev, 0, sizeof dev);
        dev.nodeID = DeviceID(d);
        dev.nodeType = 0x102;
        dev.channelCount = kPerDevice;
        dev.sensorCount = kPerDevice;
        devices.push_back(dev);
    }
    // Channel i and sensor i share the device and the number within it, so one loop over kChannels
    // fills both lists.
    for (unsigned i = 0; i < kChannels; ++i) {
        _ncfg_device_ch_info c;
        std::memset(&c, 0, sizeof c);
        c.deviceID = DeviceID(i / kPerDevice);
        c.channelNumber = i % kPerDevice;
        c.nodeID = ChannelID(i);
        channels.push_back(c);
        _ncfg_device_sensor_info s;
        std::memset(&s, 0, sizeof s);
        s.deviceID = DeviceID(i / kPerDevice);
        s.sensorNumber = i % kPerDevice;
        s.nodeID = SensorID(i);
        sensors.push_back(s);
    }
    CConfigPack tree;
    Block(tree, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO, devices);
    Block(tree, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, channels);
    Block(tree, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_SENSOR_INFO, sensors);
    // The tree goes in before the rights and the rules, because both refer to its node IDs.
    TANDREL_UpdateNodeInfo(&tree);

    _user_info user;
    std::memset(&user, 0, sizeof user);
    user.userID = kUser;
    user.userLevel = 2;
    user.rightsCtrlEnable = 1;
    std::strcpy(user.name, "operator");
    // One right per channel and none for the sensors, although the sensor rules below name
    // channels as record targets.
    std::vector<_node_access_rights> rights;
    for (unsigned i = 0; i < kChannels; ++i)
        rights.push_back({kUser, ChannelID(i), RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE});
    CConfigPack users;
    Block(users, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, std::vector<_user_info>{user});
    Block(users, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, rights);
    OSPRY_UpdateNodeInfo(&users);
    // The logged-in user has to be the one just given the live rights, so both use kUser.
    CAppBasicConfig::Instance()->SetCurrLoginUserID(kUser);

    std::vector<_alarm_trigger_info> rules;
    auto rule = [&](uint32_t source, uint8_t type, uint8_t action, uint32_t target) {
        _alarm_trigger_info r;
        std::memset(&r, 0, sizeof r);
        // Indexes start at 1 and have no gaps, because the size is read before the rule is
        // appended. With four rules per round, channel 2 gets the indexes 9 to 12.
        r.indexID = rules.size() + 1;
        r.alarmNodeID = source;
        r.alarmType = type;
        r.triggerType = action;
        r.triggerInfo1 = target;
        rules.push_back(r);
    };
    for (unsigned i = 0; i < kChannels; ++i) {
        rule(ChannelID(i), 1, 2, ChannelID(i));
        rule(ChannelID(i), 3, 5, ChannelID(i));
        // The sound rule has no target node, so it passes 0; the record rule after it names the
        // channel with the same index as the sensor.
        rule(SensorID(i), 2, 3, 0);
        rule(SensorID(i), 2, 1, ChannelID(i));
    }
    CConfigPack triggers;
    Block(triggers, CONFIGPACK_DATA_ITEM_ID::ITEM_ALARM_TRIGGER_INFO, rules);
    HALVARD_UpdateInfo(&triggers);
}

struct Record {
    uint32_t node;
    uint8_t type;
    uint16_t source; // index into the source table
    int8_t state;
};

// Sources 0..2999: motion and video loss of each channel, then each sensor. Each alternates.
std::vector<Record> Records(size_t count)
{
    std::vector<Record> out;
    out.reserve(count);
    std::vector<int8_t> last(3 * kChannels, 0);
    // The fixed seed gives the same sequence in every run, so figures from different runs rest on
    // the same records.
    std::mt19937 random(20261217);
    for (size_t n = 0; n < count; ++n) {
        const unsigned source = random() % (3 * kChannels);
        const unsigned i = source % kChannels;
        // The source number alone decides the type: 0 to 999 is type 1, 1000 to 1999 type 3, 2000
        // to 2999 type 2. Source 2345 is therefore sensor 345, which sits on device 6 as node
        // 0x10682D.
        const uint8_t type = source < kChannels ? 1 : source < 2 * kChannels ? 3 : 2;
        // The first record of a source switches it on, the next one off, and so on. Every record
        // is thus a real change of state, never a repeat of the one before it.
        last[source] = last[source] ? 0 : 1;
        out.push_back({type == 2 ? SensorID(i) : ChannelID(i), type, uint16_t(source), last[source]});
    }
    return out;
}

// One line of the result table. The notices stay 0 for a run that does not drive the notifier.
struct Run {
    const char* name;
    double seconds;
    uint64_t notices;
    uint64_t reductions;
};

// The baseline is the time of one bare pass over the same number of records, so the ratio of the
// two times is also the ratio per record. A run of 0.2 s over 200,000 records against a baseline
// of 0.0004 s prints 1,000,000 alarms/s and 500 x.
void Print(const Run& run, size_t records, double baseline)
{
    const double rate = records / run.seconds;
    std::printf("%-32s %12.0f alarms/s  %8.0f x the bare time  notices %8llu  reductions %8llu\n", run.name, rate,
                run.seconds / baseline, static_cast<unsigned long long>(run.notices),
                static_cast<unsigned long long>(run.reductions));
}


// ---- the storm ------------------------------------------------------------------------------

// Marks the start of each delivery: registered before the manager.
struct StallStart : CAlarmStateObserver {
    // Kept per thread, so that deliveries running on two threads at once do not overwrite each
    // other's start. StallEnd has to be called on the same thread as StallStart to read the
    // matching value.
    static thread_local Clock::time_point started;
    // Raised on the delivering threads and read by Storm, which compares it with the number of
    // alarms sent; hence atomic.
    std::atomic<uint64_t> states{0};
    void UpdateState(signed char, unsigned int, ALARM_INDEX, signed char) override
    {
        started = Clock::now();
        ++states;
    }
};
thread_local Clock::time_point StallStart::started;

// Registered after the manager: the time since the start is the manager's UpdateState.
struct StallEnd : CAlarmStateObserver {
    // Storm sets this back to 0 before each rate, so the value is the longest delivery of that
    // rate alone.
    std::atomic<int64_t> longestUs{0};
    void UpdateState(signed char, unsigned int, ALARM_INDEX, signed char) override
    {
        const int64_t us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - StallStart::started).count();
        if (us > longestUs.load())
            longestUs = us;
    }
};

// Packets of the live stream and the longest gap between two of them.
struct LiveGaps : CStreamCaptureObserver {
    std::mutex mutex;
    // Also tells whether "last" can be used: at 0 the next packet just sets the time and no gap is
    // measured.
    uint64_t packets = 0;
    Clock::time_point last{};
    int64_t longestUs = 0;
    void StreamCapture(unsigned int, const char*, unsigned long length, unsigned int) override
    {
        if (!length)
            return;
        std::lock_guard<std::mutex> guard(mutex);
        const Clock::time_point now = Clock::now();
        if (packets)
            longestUs = std::max<int64_t>(longestUs, std::chrono::duration_cast<std::chrono::microseconds>(now - last).count());
        last = now;
        ++packets;
    }
    // Clearing the packet count is what keeps the time across the restart from counting as a gap;
    // "last" can stay as it is.
    void Restart()
    {
        std::lock_guard<std::mutex> guard(mutex);
        longestUs = 0;
        packets = 0;
    }
    // A gap counts once the packet that ends it has arrived. With fewer than two packets since the
    // restart the result is 0.
    int64_t Longest()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return longestUs;
    }
};

// The second number in statm is the resident set in pages. With pages of 4096 bytes the factor is
// 4, so 25,000 pages give 100,000 KiB. If the file cannot be opened or parsed the result is 0.
long ResidentKiB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Waits in steps of 20 ms and runs the pending Qt events in between, which a plain sleep would
// hold up. It can overrun by about one step, so callers that need the true length measure it
// themselves.
void Sleep(double seconds)
{
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void Storm(bool smoke, CAlarmAbstractFactory* factory)
{
    QTemporaryDir dir;
    CARROW_SetExePath(dir.path().toUtf8().constData());
    // What main initialised is closed and initialised again, after the new path is set, before the
    // storm builds a tree, user and rules of its own.
    TANDREL_Quit();
    HALVARD_Quit();
    OSPRY_Quit();
    TANDREL_Initial(0x1201);
    OSPRY_Initial(0x1201);
    HALVARD_Initial(0x1201);
    BRASKO_SetCurrentAppNodeID(1);
    QUILLET_Initial(0x1201, 0);

    // Each recorder has 64 channels with two alarm types each and 64 sensors with one, 192 sources
    // in all. Four recorders with four actions per source make 4 * 192 * 4 = 3072 rules.
    const unsigned kDevices = 4, kSources = 64;
    devsim::DeviceConfig config;
    config.channels = kSources;
    config.sensors = kSources;
    config.accounts = {{"admin", "secret"}};
    std::vector<std::unique_ptr<devsim::Device>> devices;
    std::vector<std::vector<uint32_t>> channels(kDevices), sensors(kDevices);
    for (unsigned d = 0; d < kDevices; ++d) {
        devices.emplace_back(new devsim::Device(config));
        if (!devices.back()->Start())
            return;
        CConfigPack pack;
        // The node uses the port the simulated recorder is listening on, and the account has to
        // match the one in config.accounts, or the wait for the logins below runs to its limit.
        const unsigned int id = CARROW_CreateDev(pack, 0, 0x102, "DVR", "127.0.0.1", devices.back()->Port(), "admin",
                                                 "secret", 2, int(kSources), int(kSources), 1, 0, nullptr, 0, 0);
        TANDREL_UpdateNodeInfo(&pack);
        channels[d].resize(kSources);
        sensors[d].resize(kSources);
        // The nodes are filed by their own number and not by the order in which the iterator
        // yields them. So channels[d][i], sensors[d][i] and the storm's source number i all mean
        // the same input. The modulo keeps the index inside the table.
        for (CDevCHIterator it(id); CLocalNode* n = it.GetNext();)
            channels[d][n->GetChannelNum() % kSources] = n->GetNodeID();
        for (CDevSensorIterator it(id); CLocalNode* n = it.GetNext();)
            sensors[d][n->GetSensorInNum() % kSources] = n->GetNodeID();
    }
    using namespace CONFIGPACK_STRUCT;
    _user_info user;
    std::memset(&user, 0, sizeof user);
    user.userID = kUser;
    user.userLevel = 2;
    user.rightsCtrlEnable = 1;
    std::strcpy(user.name, "operator");
    std::vector<_node_access_rights> rights;
    std::vector<_alarm_trigger_info> rules;
    for (unsigned d = 0; d < kDevices; ++d) {
        for (unsigned i = 0; i < kSources; ++i) {
            rights.push_back({kUser, channels[d][i], RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE});
            const std::pair<uint32_t, uint8_t> sources[] = {{channels[d][i], 1}, {channels[d][i], 3}, {sensors[d][i], 2}};
            for (const auto& src : sources) {
                // Unlike in LoadInstallation, every source gets all four actions: preview, e-mail,
                // sound and record. One alarm therefore matches four rules.
                for (uint8_t action : {2, 5, 3, 1}) {
                    _alarm_trigger_info r;
                    std::memset(&r, 0, sizeof r);
                    r.indexID = rules.size() + 1;
                    r.alarmNodeID = src.first;
                    r.alarmType = src.second;
                    r.triggerType = action;
                    r.triggerInfo1 = channels[d][i];
                    rules.push_back(r);
                }
            }
        }
    }
    CConfigPack users;
    Block(users, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, std::vector<_user_info>{user});
    Block(users, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, rights);
    OSPRY_UpdateNodeInfo(&users);
    CConfigPack triggers;
    Block(triggers, CONFIGPACK_DATA_ITEM_ID::ITEM_ALARM_TRIGGER_INFO, rules);
    HALVARD_UpdateInfo(&triggers);

    StallStart start;
    StallEnd end;
    // The order of registration is what makes the stall figure: start, then the new manager, then
    // end. Moving either observer to the other side of the manager would leave the manager's work
    // out of the measured time.
    BRASKO_AddAlarmStateObserver(&start);
    CAlarmManager::Release();
    CAlarmManager* m = CAlarmManager::Instance();
    m->Initial(factory);
    m->Ready();
    BRASKO_AddAlarmStateObserver(&end);
    QUILLET_Start();
    // Waits until each recorder has exactly one logged-in connection, for at most 1000 * 10 ms =
    // 10 s plus the checks. After that the run goes on whether or not all are connected.
    for (int i = 0; i < 1000; ++i) {
        bool all = true;
        for (auto& d : devices)
            all = all && d->LoggedInConnections() == 1;
        if (all)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    LiveGaps live;
    // Registered before the stream is requested, so that the first packets are seen too. The
    // stream comes from recorder 0, which also sends its share of the storm.
    QUILLET_AddLiveStreamObserver(&live);
    const unsigned int stream = QUILLET_RequestOpenLiveStream(channels[0][0], 0, 0, nullptr, nullptr);
    QUILLET_Run(stream);
    CAppNetTriggerCtrl* notifier = CAppNetTriggerCtrl::Instance();
    notifier->RemoveAll();

    const double seconds = smoke ? 2.0 : 10.0;
    // One second for the stream to get going; Restart then drops what was measured in it. The next
    // stretch, without a storm, gives the gap to hold the later ones against.
    Sleep(1.0);
    live.Restart();
    Sleep(seconds);
    std::printf("storm: %zu rules on %u recorders; live stream alone: longest gap %.1f ms over %.0f s\n",
                m->GetAlarmCount(), kDevices, live.Longest() / 1000.0, seconds);
    std::printf("%8s %10s %10s %12s %12s %10s %10s %10s %10s %8s %10s %8s %8s\n", "rate", "kept/s", "seen/s",
                "pass p50 us", "pass max us", "stall us", "gap ms", "rule q", "reduct.", "notif q", "drops", "after",
                "drain s");
    const long residentStart = ResidentKiB();
    std::vector<devsim::AlarmSource> sources;
    for (unsigned i = 0; i < kSources; ++i) {
        sources.push_back({1, uint8_t(i)});
        sources.push_back({3, uint8_t(i)});
        sources.push_back({2, uint8_t(i)});
    }
    // The full run doubles the rate from 1,000 to 32,000, which makes six rounds; the smoke run
    // makes one.
    for (unsigned rate = 1000; rate <= (smoke ? 1000u : 32000u); rate *= 2) {
        notifier->Start();
        m->StartupAlarmProc();
        // These counters run on from round to round, so each round notes them first and reports
        // the difference.
        const uint64_t seenBefore = start.states.load();
        const uint64_t reductionsBefore = m->GetReductionCount();
        const uint64_t dropsBefore = notifier->GetDroppedCount();
        end.longestUs = 0;
        live.Restart();
        std::vector<std::unique_ptr<devsim::AlarmStorm>> storms;
        const auto t0 = Clock::now();
        for (auto& d : devices) {
            // Each recorder sends its share of the rate: 250 alarms/s from each of four for a
            // total of 1,000.
            storms.emplace_back(new devsim::AlarmStorm(*d, sources, rate / kDevices));
            storms.back()->Start();
        }
        Sleep(seconds);
        uint64_t sent = 0;
        for (auto& s : storms) {
            s->Stop();
            sent += s->Sent();
        }
        // Taken after the storms have stopped and before the wait below, so that waiting for late
        // alarms does not lower the two rates.
        const double elapsed = Seconds(Clock::now() - t0);
        // Gives alarms still on their way up to 500 * 10 ms = 5 s to arrive. If some never do, the
        // wait ends there and "seen/s" stays below "kept/s".
        for (int i = 0; i < 500 && start.states.load() - seenBefore < sent; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const double seen = double(start.states.load() - seenBefore);
        // The notifier's backlog once the storm is over, and (full run) the time it takes to drain
        // at one preview open a pass; the smoke run gives the time that backlog implies.
        const size_t backlog = notifier->GetQueueLength();
        const auto drainStart = Clock::now();
        double drain = notifier->GetPassesToDrain() * CAppNetTriggerCtrl::PASS_PERIOD_MS / 1000.0;
        if (!smoke) {
            // The notifier has to be still running here, which is why it is stopped further down.
            // The wait ends after 120 s, so a drain time of about 120 can mean that the queue was
            // not yet empty.
            while (notifier->GetQueueLength() > 0 && Seconds(Clock::now() - drainStart) < 120)
                Sleep(0.02);
            drain = Seconds(Clock::now() - drainStart);
        }
        m->StopAlarmProc();
        notifier->Stop();
        std::vector<uint32_t> passes = m->TakePassDurations();
        // Sorting puts the longest pass at the back and the median at size / 2; of ten passes that
        // is the sixth. With no passes at all both columns print 0.
        std::sort(passes.begin(), passes.end());
        std::printf("%8u %10.0f %10.0f %12u %12u %10lld %10.1f %10zu %10llu %8zu %10llu %8zu %8.1f\n", rate,
                    sent / elapsed, seen / elapsed, passes.empty() ? 0 : passes[passes.size() / 2],
                    passes.empty() ? 0 : passes.back(), static_cast<long long>(end.longestUs.load()),
                    live.Longest() / 1000.0, m->GetLongestQueue(),
                    static_cast<unsigned long long>(m->GetReductionCount() - reductionsBefore),
                    notifier->GetLongestQueue(), static_cast<unsigned long long>(notifier->GetDroppedCount() - dropsBefore),
                    backlog, drain);
        // The smoke run does not drain, and a long drain is cut off, so notices can be left over;
        // they must not count in the next round.
        notifier->RemoveAll();
    }
    std::printf("resident memory: %ld KiB at the first storm, %ld KiB after the last\n", residentStart, ResidentKiB());
    QUILLET_RequestCloseLiveStream(stream, 0);
    // The observers are locals of this function and have to be detached before it returns. The end
    // marker, the manager and the start marker go in the reverse of the order in which they came.
    QUILLET_DelLiveStreamObserver(&live);
    BRASKO_DelAlarmStateObserver(&end);
    CAlarmManager::Release();
    BRASKO_DelAlarmStateObserver(&start);
    QUILLET_Stop();
    QUILLET_Quit();
    // The simulated recorders go last, after the client side that was connected to them has
    // stopped and quit.
    devices.clear();
}

} // namespace

int main(int argc, char** argv)
{
    // Has to exist before Storm, whose waits process the events of this application.
    QCoreApplication app(argc, argv);
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    const size_t count = smoke ? 20000 : 200000;

    TANDREL_Initial(0x1201);
    OSPRY_Initial(0x1201);
    HALVARD_Initial(0x1201);
    CAppBasicConfig::Instance();
    CAppNetTriggerCtrl* notifier = CAppNetTriggerCtrl::Instance();
    // One factory serves every manager made by fresh and by Storm, so it is deleted at the end,
    // after the last manager has been released.
    auto* factory = new CAlarmServerFactory(new SilentBackend, QString());
    LoadInstallation();
    const std::vector<Record> records = Records(count);
    std::printf("alarm engine: %zu records over %u sources, %u rules\n", count, 3 * kChannels, 4 * kChannels);

    // Baseline: a bare loop over the same records into a pre-sized array.
    std::vector<uint32_t> ons(3 * kChannels, 0), offs(3 * kChannels, 0);
    auto t0 = Clock::now();
    // One bare pass is very short, so ten are timed and the mean is used.
    for (int repeat = 0; repeat < 10; ++repeat) {
        for (const Record& r : records)
            (r.state ? ons : offs)[r.source]++;
    }
    const double baseline = Seconds(Clock::now() - t0) / 10;
    // Printing two of the counters makes the result of the loop count, so the compiler cannot drop
    // it as dead code. The sum is ten times the number of records of source 0.
    std::printf("%-32s %12.0f alarms/s  (checksum %u)\n", "bare loop", count / baseline, ons[0] + offs[0]);

    CountingObserver counter;
    notifier->AddObserver(&counter);
    // Gives each measurement a new manager without alarm states from the one before. The queue and
    // the count are cleared after Ready, so that anything raised during the replay is left out.
    // The returned pointer is good until the next call.
    auto fresh = [&]() {
        CAlarmManager::Release();
        CAlarmManager* m = CAlarmManager::Instance();
        m->Initial(factory);
        m->Ready(); // the rules arrive by replay
        notifier->RemoveAll();
        counter.notices = 0;
        return m;
    };

    std::vector<Run> runs;
    {
        CAlarmManager* m = fresh();
        t0 = Clock::now();
        // All records go in first and a single pass follows. The notifier is not driven, which is
        // why the run is entered with 0 notices.
        for (const Record& r : records)
            m->UpdateState(0, 0, ALARM_INDEX(r.node, r.type), r.state);
        m->TimeElapseProc(500);
        runs.push_back({"matching", Seconds(Clock::now() - t0), 0, m->GetReductionCount()});
    }
    const size_t batches[] = {500, 5000, 50000};
    const char* names[] = {"matching and linkage, B=500", "matching and linkage, B=5000",
                           "matching and linkage, B=50000"};
    for (int b = 0; b < 3; ++b) {
        CAlarmManager* m = fresh();
        t0 = Clock::now();
        for (size_t at = 0; at < records.size(); at += batches[b]) {
            // The last batch is cut to what is left. The full run makes 400, 40 and 4 batches; in
            // the smoke run B=50000 comes down to one batch of 20,000.
            const size_t end = std::min(records.size(), at + batches[b]);
            for (size_t k = at; k < end; ++k)
                m->UpdateState(0, 0, ALARM_INDEX(records[k].node, records[k].type), records[k].state);
            m->TimeElapseProc(500);
            // Delivers everything the pass queued before the next batch begins, so the delivery is
            // part of the measured time and the queue does not grow from batch to batch.
            while (notifier->TriggerProc()) {
            }
        }
        runs.push_back({names[b], Seconds(Clock::now() - t0), counter.notices, m->GetReductionCount()});
    }
    for (const Run& run : runs)
        Print(run, count, baseline);

    // An idle pass over every rule.
    {
        CAlarmManager* m = fresh();
        // Three passes outside the timing take up any work left from loading the rules, so that
        // the timed ones are idle.
        for (int i = 0; i < 3; ++i)
            m->TimeElapseProc(500);
        const int passes = smoke ? 50 : 500;
        t0 = Clock::now();
        for (int i = 0; i < passes; ++i)
            m->TimeElapseProc(500);
        std::printf("idle pass over %zu rules: %.1f us\n", m->GetAlarmCount(), Seconds(Clock::now() - t0) / passes * 1e6);
    }

    // Backlog: 1,000 preview rules opened in one pass.
    {
        CAlarmManager* m = fresh();
        const uint64_t droppedBefore = notifier->GetDroppedCount();
        // Switches on motion for each channel. Each of these sources has one rule, to preview, so
        // the pass meets 1,000 opens at once.
        for (unsigned i = 0; i < kChannels; ++i)
            m->UpdateState(0, 0, ALARM_INDEX(ChannelID(i), 1), 1);
        m->TimeElapseProc(500);
        const size_t queued = notifier->GetQueueLength();
        std::printf("backlog: %zu notices queued after one pass, %llu dropped, the last kept one delivered after "
                    "%.1f s at one notice per %d ms\n",
                    queued, static_cast<unsigned long long>(notifier->GetDroppedCount() - droppedBefore),
                    queued * CAppNetTriggerCtrl::PASS_PERIOD_MS / 1000.0, int(CAppNetTriggerCtrl::PASS_PERIOD_MS));
        // Joins the counter that is already attached, which makes the two observers of the printed
        // figure.
        CountingObserver second;
        notifier->AddObserver(&second);
        // No more deliveries than there are queued notices, so that no call in the timed loop
        // finds the queue empty.
        const int deliveries = int(std::min<size_t>(queued, 1000));
        t0 = Clock::now();
        for (int i = 0; i < deliveries; ++i)
            notifier->TriggerProc();
        std::printf("one notice to two observers: %.2f us\n", Seconds(Clock::now() - t0) / deliveries * 1e6);
        notifier->DeleteObserver(&second);
    }

    // Detached here because Storm starts the notifier on its own, while this counter is meant for
    // deliveries driven by main.
    notifier->DeleteObserver(&counter);
    Storm(smoke, factory);
    // Storm returns early if a simulated recorder does not start, and the manager from the last
    // fresh call is then still there. It has to go before the factory it was given.
    CAlarmManager::Release();
    delete factory;
    notifier->RemoveAll();
    CAppNetTriggerCtrl::Release();
    HALVARD_Quit();
    OSPRY_Quit();
    TANDREL_Quit();
    return 0;
}
