// Device management on the GUI thread, each figure beside a baseline of the same run:
// - the device list filled with 2,000 and with 8,000 devices (beside a bare walk over the same
//   devices that reads what a row shows), and the ratio of the two sizes (linear: near 4);
// - one connection-state notice at 8,000 rows, from the notice to the changed row;
// - the area page's tree for 500 areas with 10,000 cameras and for four times that (beside a bare
//   walk of the area tree), and the ratio of the two sizes;
// - the add page's name proposal among 8,000 devices named like proposals (beside the bare walk).
#include <benchmark/benchmark.h>

#include "corvane/devices/AddDeviceDlg.h"
#include "corvane/devices/AreaBodyDlg.h"
#include "corvane/devices/DeviceBodyDlg.h"
#include "corvane/playback/AreaChannelTree.h"
#include "corvane/widgets/TreeWidgets.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

template <typename T>
void Apply(const std::vector<T>& records, unsigned long item)
{
    if (records.empty())
        return;
    CConfigPack pack;
    const unsigned int dest = 0;
    pack.AddListItemInfo(records, item, CONFIGPACK_STRUCT::OPERATOR_ADD, dest);
    TANDREL_UpdateNodeInfo(&pack);
}

// Devices 1 .. count, every fourth one reporting in by itself (port 0, its number as address);
// each with `channels` channels numbered from 100000.
void FillDevices(int count, int channels, const QString& namePrefix)
{
    TANDREL_Quit();
    TANDREL_Initial(0x1201);
    std::vector<CONFIGPACK_STRUCT::_ncfg_device_info> devices;
    std::vector<CONFIGPACK_STRUCT::_ncfg_device_ch_info> chs;
    const QByteArray prefix = namePrefix.toUtf8();
    for (int i = 1; i <= count; ++i) {
        CONFIGPACK_STRUCT::_ncfg_device_info d;
        std::memset(&d, 0, sizeof d);
        d.nodeID = static_cast<uint64_t>(i);
        d.nodeType = 0x102;
        std::snprintf(d.name, sizeof d.name, "%s%d", prefix.constData(), i);
        if (i % 4 == 0) {
            std::snprintf(d.address, sizeof d.address, "%d", 500000 + i);
            d.port = 0;
        } else {
            std::snprintf(d.address, sizeof d.address, "10.%d.%d.%d", i / 65536, (i / 256) % 256, i % 256);
            d.port = 6036;
        }
        std::strcpy(d.userName, "admin");
        d.channelCount = static_cast<uint16_t>(channels);
        devices.push_back(d);
        for (int c = 0; c < channels; ++c) {
            CONFIGPACK_STRUCT::_ncfg_device_ch_info ch;
            std::memset(&ch, 0, sizeof ch);
            ch.deviceID = d.nodeID;
            ch.channelNumber = static_cast<uint64_t>(c);
            ch.nodeID = 100000 + static_cast<uint64_t>((i - 1) * channels + c);
            std::snprintf(ch.name, sizeof ch.name, "CH%d", c + 1);
            ch.streamCount = 2;
            chs.push_back(ch);
        }
    }
    Apply(devices, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO);
    for (std::size_t from = 0; from < chs.size(); from += 50000)
        Apply(std::vector<CONFIGPACK_STRUCT::_ncfg_device_ch_info>(
                  chs.begin() + from, chs.begin() + std::min(chs.size(), from + 50000)),
              CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO);
}

// Areas 10 .. 10 + count - 1 (every tenth a root, the others below the root before them), the
// cameras dealt out to them in turn.
void FillAreas(int count, int cameras)
{
    std::vector<CONFIGPACK_STRUCT::_ncfg_area_info> areas;
    std::vector<CONFIGPACK_STRUCT::_ncfg_disptch_device_info> tree;
    for (int a = 0; a < count; ++a) {
        CONFIGPACK_STRUCT::_ncfg_area_info r;
        std::memset(&r, 0, sizeof r);
        r.nodeID = static_cast<uint32_t>(10 + a);
        std::snprintf(r.name, sizeof r.name, "area %d", a);
        areas.push_back(r);
        tree.push_back({r.nodeID, a % 10 == 0 ? 0u : static_cast<uint64_t>(10 + a - a % 10)});
    }
    Apply(areas, CONFIGPACK_DATA_ITEM_ID::ITEM_AREA_INFO);
    Apply(tree, CONFIGPACK_DATA_ITEM_ID::ITEM_AREA_TREE);
    tree.clear();
    for (int c = 0; c < cameras; ++c)
        tree.push_back({static_cast<uint64_t>(100000 + c), static_cast<uint64_t>(10 + c % count)});
    for (std::size_t from = 0; from < tree.size(); from += 50000)
        Apply(std::vector<CONFIGPACK_STRUCT::_ncfg_disptch_device_info>(
                  tree.begin() + from, tree.begin() + std::min(tree.size(), from + 50000)),
              CONFIGPACK_DATA_ITEM_ID::ITEM_AREA_TREE);
}

int BareDeviceWalk()
{
    int sum = 0;
    CPUIterator it;
    while (CLocalNode* node = it.GetNext()) {
        char name[64] = {}, first[64] = {}, second[64] = {};
        node->GetNodeName(name, sizeof name);
        node->GetConnectIP(first, sizeof first, second, sizeof second);
        unsigned short port = 0;
        node->GetPort(port);
        sum += static_cast<int>(std::strlen(name) + std::strlen(first)) + port + node->GetChannelNum();
    }
    return sum;
}

int BareAreaWalk()
{
    int sum = 0;
    CAreaTreeNLRIterator it;
    while (CLocalNode* node = it.GetNext()) {
        char name[128] = {};
        node->GetNodeFullName(name, sizeof name);
        sum += static_cast<int>(std::strlen(name)) + static_cast<int>(node->GetAreaParentNodeID() & 1);
    }
    return sum;
}

// Mean nanoseconds of the page's run and of the baseline's, over the iterations.
struct Pair {
    double page = 0, base = 0;
    long n = 0;
};

template <typename Page, typename Base>
Pair Measure(benchmark::State& state, Page page, Base base)
{
    Pair p;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        page();
        p.page += t.nsecsElapsed();
        t.restart();
        benchmark::DoNotOptimize(base());
        p.base += t.nsecsElapsed();
        ++p.n;
    }
    return p;
}

std::map<int, double> g_listMs;

void BM_DeviceList(benchmark::State& state)
{
    const int devices = static_cast<int>(state.range(0));
    FillDevices(devices, 0, QStringLiteral("recorder "));
    DeviceBodyDlg list;
    const Pair p = Measure(state, [&] { list.initDeviceListCtrl(); }, BareDeviceWalk);
    if (list.deviceList()->topLevelItemCount() != devices)
        state.SkipWithError("the list lacks rows");
    state.counters["fill_ms"] = p.page / p.n / 1e6;
    state.counters["bare_walk_ms"] = p.base / p.n / 1e6;
    state.counters["ratio_to_bare_walk"] = p.base > 0 ? p.page / p.base : 0;
    g_listMs[devices] = p.page / p.n;
    if (devices == 8000 && g_listMs.count(2000))
        state.counters["ratio_8000_to_2000"] = g_listMs[8000] / g_listMs[2000];
    TANDREL_Quit();
}
BENCHMARK(BM_DeviceList)->Arg(2000)->Arg(8000)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ConnectionNotice(benchmark::State& state)
{
    FillDevices(8000, 0, QStringLiteral("recorder "));
    DeviceBodyDlg list;
    list.initDeviceListCtrl();
    int k = 0;
    const Pair p = Measure(
        state,
        [&] {
            // An auto-reporting device of the middle of the list drops; the row is told queued.
            const unsigned int id = static_cast<unsigned int>(4000 + 4 * (k++ % 100));
            list.UpdateState(0, 0x102, id, 0);
            QCoreApplication::sendPostedEvents(&list);
        },
        [&] {
            COneNodeIterator it(static_cast<unsigned int>(4000 + 4 * (k % 100)));
            return it.GetNode() != nullptr;
        });
    state.counters["notice_us"] = p.page / p.n / 1e3;
    state.counters["bare_lookup_us"] = p.base / p.n / 1e3;
    state.counters["ratio_to_bare_lookup"] = p.base > 0 ? p.page / p.base : 0;
    TANDREL_Quit();
}
BENCHMARK(BM_ConnectionNotice)->Iterations(200);

int TreeItems(QTreeWidget* tree)
{
    int n = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++n;
    return n;
}

std::map<int, double> g_treeMs;

void BM_AreaTree(benchmark::State& state)
{
    const int areas = static_cast<int>(state.range(0));
    const int cameras = areas * 20;
    FillDevices(cameras / 16, 16, QStringLiteral("recorder "));
    FillAreas(areas, cameras);
    int items = 0;
    const Pair p = Measure(
        state,
        [&] {
            AreaBodyDlg page;
            // The tree builds its items in the first event-loop pass after it registered.
            QCoreApplication::sendPostedEvents();
            items = TreeItems(page.tree());
        },
        BareAreaWalk);
    if (items < areas + cameras)
        state.SkipWithError("the area tree is not filled");
    state.counters["tree_ms"] = p.page / p.n / 1e6;
    state.counters["bare_walk_ms"] = p.base / p.n / 1e6;
    state.counters["ratio_to_bare_walk"] = p.base > 0 ? p.page / p.base : 0;
    g_treeMs[areas] = p.page / p.n;
    if (areas == 2000 && g_treeMs.count(500))
        state.counters["ratio_2000_to_500"] = g_treeMs[2000] / g_treeMs[500];
    TANDREL_Quit();
}
BENCHMARK(BM_AreaTree)->Arg(500)->Arg(2000)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_NameProposal(benchmark::State& state)
{
    FillDevices(8000, 0, LANGUAGE_SRC_GetResourceString("IDCS_NEW_ADD_DEVICE"));
    QString name;
    const Pair p = Measure(state, [&] { name = AddDeviceDlg::ProposeName(); }, BareDeviceWalk);
    if (!name.endsWith(QLatin1String("8001")))
        state.SkipWithError("the proposal is not the first free number");
    state.counters["proposal_ms"] = p.page / p.n / 1e6;
    state.counters["bare_walk_ms"] = p.base / p.n / 1e6;
    state.counters["ratio_to_bare_walk"] = p.base > 0 ? p.page / p.base : 0;
    TANDREL_Quit();
}
BENCHMARK(BM_NameProposal)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
