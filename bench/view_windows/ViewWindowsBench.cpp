// The playback view window's frame handler (flag test, record, queued signal) beside a bare queued
// call carrying a heap record in the same run, the GUI thread's share of those frames at 25 cells
// of 25 frames a second, and the start-up cost of a live view.
#include <benchmark/benchmark.h>

#include "bench/common/QtBenchMain.h"

#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/SinglePlay.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/PlaybackRecords.h"
#include "corvane/viewtypes/PlaybackViewWndBase.h"
#include "corvane/views/ViewElement.h"
#include "corvane/viewtypes/ViewLiveFactory.h"
#include "corvane/viewtypes/ViewPlaybackFactory.h"
#include "lexora/Lexora.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QWidget>

#include <map>

namespace {

class BenchPlayer : public CSinglePlay
{
public:
    bool GetPictureSize(int*, int*) override { return false; }
    bool SetDisplayRegion(tagRECT*) override { return false; }
    bool ResetDisplayRegion() override { return false; }
    void send(CDecodeFrameData* frame) { NotifyObserver(frame); }
};

const int kBatch = 250;

void BM_PlaybackFrameHandler(benchmark::State& state)
{
    QWidget main;
    CViewPlaybackFactory factory;
    std::map<unsigned int, CViewAbstractFactory*> table{{2, &factory}};
    CMonitorViewManager* vm = CMonitorViewManager::Instance();
    vm->InitialViewFrame(&main, &table, nullptr);
    vm->CreateView(7001, 2, "pb", 1);
    auto* wnd = dynamic_cast<CPlaybackViewWndBase*>(vm->GetViewContentByID(7001)->m_pUIManager);
    BenchPlayer player;
    player.SetItemData(3);
    player.AddObserver(wnd);
    CDecodeFrameData frame(nullptr, 0, 0);
    frame.m_frameKind = CDecodeFrameData::KIND_VIDEO;
    frame.m_frameTime = 116444736000000000ull + 1700000000ull * 10000000ull;
    QObject receiver;
    double handler = 0, bare = 0, deliverHandler = 0, deliverBare = 0;
    long frames = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kBatch; ++i)
            player.send(&frame);
        handler += t.nsecsElapsed();
        t.restart();
        QCoreApplication::sendPostedEvents();
        deliverHandler += t.nsecsElapsed();
        t.restart();
        for (int i = 0; i < kBatch; ++i) {
            auto* record = new PlaybackFrameTime;
            QMetaObject::invokeMethod(&receiver, [record]() { delete record; }, Qt::QueuedConnection);
        }
        bare += t.nsecsElapsed();
        t.restart();
        QCoreApplication::sendPostedEvents();
        deliverBare += t.nsecsElapsed();
        frames += kBatch;
    }
    player.DeleteObserver(wnd);
    vm->Quit();
    state.counters["handler_ns_per_frame"] = handler / frames;
    state.counters["bare_queued_ns_per_frame"] = bare / frames;
    state.counters["ratio_to_bare"] = bare > 0 ? handler / bare : 0;
    state.counters["gui_delivery_ns_per_frame"] = deliverHandler / frames;
    // Of every second of the GUI thread, at 625 frames a second.
    state.counters["gui_share_at_625fps"] = deliverHandler / frames * 625 / 1e9;
    state.counters["bare_gui_share_at_625fps"] = deliverBare / frames * 625 / 1e9;
}
BENCHMARK(BM_PlaybackFrameHandler)->Iterations(40);

void BM_CreateLiveView(benchmark::State& state)
{
    QWidget main;
    CViewLiveFactory factory;
    std::map<unsigned int, CViewAbstractFactory*> table{{1, &factory}};
    CMonitorViewManager* vm = CMonitorViewManager::Instance();
    vm->InitialViewFrame(&main, &table, nullptr);
    double create = 0;
    long n = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        vm->CreateView(7101, 1, "live", 1);
        create += t.nsecsElapsed();
        vm->DestroyView(7101);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++n;
    }
    vm->Quit();
    state.counters["create_ms"] = create / n / 1e6;
}
BENCHMARK(BM_CreateLiveView)->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    return benchbase::RunQtBenchmarks(argc, argv);
}
