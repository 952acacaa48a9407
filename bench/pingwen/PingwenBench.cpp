// The device search's hot paths: an unchanged reply of a known device, against the bare lookup
// and compare it is made of, and found reports applied to the LAN search dialog.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <array>
#include <chrono>
#include <cstring>
#include <map>
#include <vector>

#include "corvane/devices/DeviceSearchOnLiveDlg.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/widgets/TreeWidgets.h"
#include "layer3_abstract/MyLock.h"
#include "pingwen/PingwenEngine.h"

namespace {

using Clock = std::chrono::steady_clock;

// Takes the engine's reports and drops them, so the timing holds the engine's own work and no
// receiver's cost.
void NoReport(const char*, const char*, const char*, const char*, const char*, const char*, unsigned int, unsigned int,
              const char*, int, const char*)
{
}

// Gives each reply its own MAC and IP from its index, so count replies stand for count different
// devices.
std::vector<MultiCastInfo> Replies(int count)
{
    std::vector<MultiCastInfo> replies(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        MultiCastInfo& p = replies[static_cast<size_t>(i)];
        // Gives the fields not set below a known zero, because replies are later compared as raw
        // bytes.
        std::memset(&p, 0, sizeof(p));
        p.magic = pingwen::kMagic;
        p.version = pingwen::kVersion;
        p.command = pingwen::kCmdReply;
        std::strcpy(p.nicName, "eth0");
        p.mac[0] = 0x02;
        // The index fills the last four MAC bytes in the machine's byte order: on a little-endian
        // machine, i = 258 gives 02 00 02 01 00 00.
        std::memcpy(p.mac + 2, &i, 4);
        p.port = 6036;
        p.ip = 0x0A000000u + static_cast<uint32_t>(i);
    }
    return replies;
}

// The lookup and the compare alone, over the same data; ns per datagram.
double BaselineNs(const std::vector<MultiCastInfo>& replies, int rounds)
{
    std::map<uint64_t, std::array<char, 140>> table;
    for (const MultiCastInfo& p : replies) {
        // The key is zeroed first since only six of its eight bytes are copied in; stray upper
        // bytes would make the lookup below miss.
        uint64_t key = 0;
        std::memcpy(&key, p.mac, 6);
        std::array<char, 140> copy;
        std::memcpy(copy.data(), &p, 140);
        table[key] = copy;
    }
    size_t same = 0;
    const auto start = Clock::now();
    for (int r = 0; r < rounds; ++r) {
        for (const MultiCastInfo& p : replies) {
            uint64_t key = 0;
            std::memcpy(&key, p.mac, 6);
            auto it = table.find(key);
            // The end() test comes first, so a missing key is not dereferenced; a match adds 1.
            same += it != table.end() && std::memcmp(it->second.data(), &p, 140) == 0;
        }
    }
    // Uses the count, so the compiler cannot drop the loops whose time is being taken.
    benchmark::DoNotOptimize(same);
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    // With 200 rounds of 1000 replies the elapsed time is divided by 200000.
    return ns / (double(rounds) * double(replies.size()));
}

void BM_UnchangedReplyOf1000KnownDevices(benchmark::State& state)
{
    const std::vector<MultiCastInfo> replies = Replies(1000);
    CPingwen engine;
    engine.SetSearchPeriod(INFINITE);
    engine.SearchStart(&NoReport);
    // An untimed first pass makes the devices known; the timed loop then sends the same bytes
    // again.
    for (const MultiCastInfo& p : replies)
        engine.OnReceiveCall(reinterpret_cast<const char*>(&p), sizeof(p));
    const double baseline = BaselineNs(replies, 200);
    double total = 0;
    long long datagrams = 0;
    for (auto _ : state) {
        // The time is summed with its own clock, so the counters below come from the datagram loop
        // and not from the benchmark's iteration time.
        const auto start = Clock::now();
        for (const MultiCastInfo& p : replies)
            engine.OnReceiveCall(reinterpret_cast<const char*>(&p), sizeof(p));
        total += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        datagrams += static_cast<long long>(replies.size());
    }
    const double perDatagram = datagrams ? total / double(datagrams) : 0;
    state.counters["ns_per_datagram"] = perDatagram;
    state.counters["baseline_ns"] = baseline;
    state.counters["ratio_to_map_find_memcmp"] = baseline > 0 ? perDatagram / baseline : 0;
    engine.SearchStop();
}
BENCHMARK(BM_UnchangedReplyOf1000KnownDevices);

bool NoOpen() { return true; }
bool NoStart(PINGWEN_SEARCH_CALLBACK) { return true; }
void NoStop() {}
// The entries are matched by position: two opens, the start, the stop. The back end is installed
// by address, so the table lives at namespace scope.
const DeviceSearchOnLiveDlg::SearchBackend kNoNetwork = {&NoOpen, &NoOpen, &NoStart, &NoStop};

_DEVICE_ONLIVE_INFO_ Found(int i)
{
    _DEVICE_ONLIVE_INFO_ r;
    // Bits 16 to 23, 8 to 15 and 0 to 7 become the last three parts: i = 1000000 (0x0F4240) gives
    // 10.15.66.64.
    r.ip = QString("10.%1.%2.%3").arg((i >> 16) & 255).arg((i >> 8) & 255).arg(i & 255);
    r.mac = QString("02:00:%1").arg(i, 8, 16, QChar('0'));
    r.netMask = "255.0.0.0";
    r.softVersion = "3.2.1";
    r.nodeType = 0x102;
    r.port = 6036;
    return r;
}

// ms for one found report and its lost report at a list of `rows` rows.
double OneReportMs(DeviceSearchOnLiveDlg& dlg, int rows, int repeats)
{
    // Starts at the present row count, so a dialog that already has `rows` rows gets no more and
    // an empty one is filled from index 0.
    for (int i = dlg.resultList()->topLevelItemCount(); i < rows; ++i)
        dlg.slot_recvOnlineDeviceInfo(Found(i), 1, dlg.generation());
    const auto start = Clock::now();
    for (int k = 0; k < repeats; ++k) {
        // Indexes from 1000000 up lie beyond the filled ones, so the report is of a new device.
        // The lost report with the same data follows, to bring the list back to its size before
        // the next repeat.
        const _DEVICE_ONLIVE_INFO_ r = Found(1000000 + k);
        dlg.slot_recvOnlineDeviceInfo(r, 1, dlg.generation());
        dlg.slot_recvOnlineDeviceInfo(r, 2, dlg.generation());
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / repeats;
}

void BM_Dialog1000FoundReports(benchmark::State& state)
{
    // Installed before the first dialog is built and taken out after the loop, when the dialogs of
    // the last iteration are gone.
    DeviceSearchOnLiveDlg::SetSearchBackend(&kNoNetwork);
    double total = 0;
    double small = 0;
    double large = 0;
    int n = 0;
    for (auto _ : state) {
        DeviceSearchOnLiveDlg dlg(nullptr);
        const auto start = Clock::now();
        for (int i = 0; i < 1000; ++i)
            dlg.slot_recvOnlineDeviceInfo(Found(i), 1, dlg.generation());
        total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        DeviceSearchOnLiveDlg few(nullptr);
        small += OneReportMs(few, 10, 50);
        // Reuses the dialog that has just taken 1000 reports, so its rows are not added again.
        large += OneReportMs(dlg, 1000, 50);
        ++n;
    }
    state.counters["found_1000_ms"] = total / n;
    state.counters["one_report_at_10_ms"] = small / n;
    state.counters["one_report_at_1000_ms"] = large / n;
    state.counters["ratio_1000_over_10"] = small > 0 ? large / small : 0;
    DeviceSearchOnLiveDlg::SetSearchBackend(nullptr);
}
BENCHMARK(BM_Dialog1000FoundReports)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when the application object is built, so this must come before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Built before benchmark::Initialize, so Qt takes its own options out of argc and argv first.
    QApplication app(argc, argv);
    app.setStyleSheet(SkinResources::StyleSheet());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
