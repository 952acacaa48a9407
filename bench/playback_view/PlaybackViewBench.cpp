// The playback view's costs: a full repaint of a crowded time scale, frame-time updates of its
// handles against bare moves of the same handles, the area tree's fill with its node index
// against a walk over all items, then the backup writer's throughput against a bare copy and its
// download against a discarding receiver (BackupThroughput.cpp). `--smoke` runs each once on
// small data.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidgetItemIterator>

#include <cstring>
#include <vector>

#include "bench/playback_view/BackupThroughput.h"
#include "corvane/playback/AreaChannelTree.h"
#include "corvane/playback/PlaybackTimeSlider.h"
#include "lexora/Lexora.h"
#include "tandrel/Tandrel.h"
#include "tests/tandrel/PackFixture.h"

using namespace tandrel_test;
using namespace CONFIGPACK_STRUCT;

namespace {

bool g_smoke = false;

int Rows() { return g_smoke ? 3 : 25; }
int Segments() { return g_smoke ? 50 : 2000; }

void FillSlider(PlaybackTimeSlider& slider)
{
    slider.resize(1920, 37 + 26 * Rows() + 2);
    slider.resetByCount(Rows(), false);
    for (int row = 0; row < Rows(); ++row) {
        QList<MV_INTERACTION_DEF::_event_info> events;
        const unsigned step = 86400u / unsigned(Segments());
        for (int i = 0; i < Segments(); ++i) {
            MV_INTERACTION_DEF::_event_info e;
            e.start = unsigned(i) * step;
            e.end = e.start + step / 2;
            e.type = 1u << (i % 5);
            events.append(e);
        }
        slider.resetChannelEvent(row, events);
    }
    slider.show();
    QApplication::processEvents();
}

void BM_TimeScaleFullRepaint(benchmark::State& state)
{
    PlaybackTimeSlider slider;
    FillSlider(slider);
    QImage target(slider.size(), QImage::Format_ARGB32);
    for (auto _ : state) {
        slider.render(&target);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TimeScaleFullRepaint)->Unit(benchmark::kMillisecond);

// 625 updates a second is 25 windows at 25 frames; one in 25 frames starts a new second.
void BM_FrameTimeUpdateAgainstBareMove(benchmark::State& state)
{
    PlaybackTimeSlider slider;
    FillSlider(slider);
    std::vector<QWidget*> handles;
    for (int row = 0; row < Rows(); ++row)
        handles.push_back(slider.row(row)->handle());
    unsigned second = 3600;
    qint64 updateNs = 0, moveNs = 0, updates = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (int frame = 0; frame < 25; ++frame)
            for (int row = 0; row < Rows(); ++row)
                slider.UpdateCurrentTimeByFrame(row, second + (frame == 24 ? 1 : 0));
        QApplication::processEvents();
        updateNs += t.nsecsElapsed();
        ++second;
        t.restart();
        for (int frame = 0; frame < 25; ++frame)
            for (QWidget* h : handles)
                h->move(h->x() + (frame == 24 ? 1 : 0), 0);
        QApplication::processEvents();
        moveNs += t.nsecsElapsed();
        updates += 25 * Rows();
    }
    state.counters["update_us"] = double(updateNs) / 1000.0 / double(updates);
    state.counters["move_us"] = double(moveNs) / 1000.0 / double(updates);
    state.counters["ratio"] = moveNs ? double(updateNs) / double(moveNs) : 0.0;
    // Share of one GUI second spent on 625 updates.
    state.counters["gui_share"] = double(updateNs) / double(updates) * 625.0 / 1e9;
}
BENCHMARK(BM_FrameTimeUpdateAgainstBareMove)->Unit(benchmark::kMillisecond);

void BuildNodes(int areas, int channelsPerArea)
{
    TANDREL_Quit();
    TANDREL_Initial(0x1201);
    PackBuilder b;
    std::vector<_ncfg_device_info> devices;
    std::vector<_ncfg_device_ch_info> channels;
    std::vector<_ncfg_area_info> areaRecords;
    std::vector<_ncfg_disptch_device_info> relations;
    unsigned id = 100000;
    for (int a = 0; a < areas; ++a) {
        const unsigned area = id++;
        areaRecords.push_back(Area(area, "area"));
        const unsigned device = id++;
        devices.push_back(Device(device, "dev"));
        relations.push_back(Relation(device, area));
        for (int c = 0; c < channelsPerArea; ++c)
            channels.push_back(Channel(device, unsigned(c), id++, "ch"));
    }
    b.Add(DEV, OPERATOR_ADD, devices).Add(CH, OPERATOR_ADD, channels).Add(AREA, OPERATOR_ADD, areaRecords)
        .Add(ATREE, OPERATOR_ADD, relations);
    TANDREL_UpdateNodeInfo(&b);
}

void BM_TreeFillWithIndexAgainstWalk(benchmark::State& state)
{
    const int areas = g_smoke ? 5 : 500;
    BuildNodes(areas, g_smoke ? 4 : 20);
    qint64 fillNs = 0, indexNs = 0, walkNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        AreaChannelTree tree(nullptr, false, true);
        QApplication::processEvents();
        fillNs += t.nsecsElapsed();
        std::vector<unsigned> ids;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            ids.push_back(AreaChannelTree::itemNodeID(*it));
        const size_t probes = std::min<size_t>(ids.size(), 500);
        t.restart();
        for (size_t i = 0; i < probes; ++i)
            benchmark::DoNotOptimize(tree.GetTreeItemByNodeID(ids[ids.size() - 1 - i]));
        indexNs += t.nsecsElapsed();
        t.restart();
        for (size_t i = 0; i < probes; ++i) {
            const unsigned want = ids[ids.size() - 1 - i];
            for (QTreeWidgetItemIterator it(&tree); *it; ++it)
                if (AreaChannelTree::itemNodeID(*it) == want) {
                    benchmark::DoNotOptimize(*it);
                    break;
                }
        }
        walkNs += t.nsecsElapsed();
    }
    state.counters["fill_ms"] = double(fillNs) / 1e6 / double(state.iterations());
    state.counters["walk_over_index"] = indexNs ? double(walkNs) / double(indexNs) : 0.0;
}
BENCHMARK(BM_TreeFillWithIndexAgainstWalk)->Unit(benchmark::kMillisecond)->Iterations(3);

// Milliseconds to fill the ticking playback tree with one device of `channels` channels in one
// area, and to take every channel online.
double OneDeviceMs(int channels)
{
    BuildNodes(1, channels);
    QElapsedTimer t;
    t.start();
    AreaChannelTree tree(nullptr, true, false);
    QApplication::processEvents();
    std::vector<unsigned> ids;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        ids.push_back(AreaChannelTree::itemNodeID(*it));
    for (unsigned id : ids)
        tree.slot_UpdateConnectState(id, true);
    return double(t.nsecsElapsed()) / 1e6;
}

// Linear in the channels of one device: 8 times the channels, about 8 times the time.
void BM_OneDeviceOfManyChannels(benchmark::State& state)
{
    const int small = g_smoke ? 100 : 1000, large = small * 8;
    double smallMs = 0, largeMs = 0;
    for (auto _ : state) {
        smallMs += OneDeviceMs(small);
        largeMs += OneDeviceMs(large);
    }
    const double n = double(state.iterations());
    state.counters["small_ms"] = smallMs / n;
    state.counters["large_ms"] = largeMs / n;
    state.counters["ratio_8x_channels"] = smallMs > 0 ? largeMs / smallMs : 0.0;
}
BENCHMARK(BM_OneDeviceOfManyChannels)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args;
    static char minTime[] = "--benchmark_min_time=0.01";
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) {
            g_smoke = true;
            args.push_back(minTime);
        } else {
            args.push_back(argv[i]);
        }
    }
    BindBackupBenchStreamControl();
    int count = int(args.size());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(count, args.data());
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    const int status = RunBackupThroughput(g_smoke);
    TANDREL_Quit();
    return status;
}
