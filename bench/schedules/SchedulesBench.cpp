// The schedule bar's section operations and mouse drags, and the week editor's render with many
// sections against the empty editor in the same run.
#include <benchmark/benchmark.h>

#include "bench/common/QtBenchMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <list>

#include "corvane/skin/SkinResources.h"
#include "corvane/users/ScheduleAddModifyDeleteDlg.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/views/ScheduleWnd.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "platform/wendle/Wendle.h"

namespace {

// Drives the schedule widgets directly on the GUI thread and reports per-operation costs as
// counters. PaintCounter is installed as an event filter on the bar and returns false, so the
// paints it counts still reach the widget. The week render and the list refresh each run beside a
// cheaper baseline in the same loop, an empty editor and a walk without widgets, so their ratios
// depend less on the machine's speed. The main function applies the program's style sheet first,
// which makes styling part of the measured cost.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void BM_BarOperationsByTimes(benchmark::State& state)
{
    QScheduleCtl bar(nullptr, QScheduleCtl::ScheduleEdit);
    bar.resizeItem(780, 40);
    long ops = 0;
    double ns = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 1000; ++i) {
            // Spreads the sections over the day in a repeatable way, each 600 to 7799 s long. For
            // i = 1 this gives 7919 to 8550.
            const int start = (i * 7919) % 86000;
            const int end = start + 600 + (i * 31) % 7200;
            // One erase follows two adds. Erasing takes whole minutes: i = 2 gives 15838 to 16500
            // s, which becomes 04:23 to 04:35. Adding takes seconds, with the end capped at 86400,
            // the end of the day.
            if (i % 3 == 2)
                bar.earseVectorPt(QTime(start / 3600, (start % 3600) / 60), QTime(end / 3600 % 24, (end % 3600) / 60));
            else
                bar.addVectorPt(start, std::min(end, 86400));
            ++ops;
        }
        ns += t.nsecsElapsed();
        // Each round starts from an empty bar; clearing it is left out of us_per_op.
        bar.clear();
    }
    state.counters["us_per_op"] = ops ? ns / 1000.0 / ops : 0;
}

void BM_MouseDrag(benchmark::State& state)
{
    QScheduleCtl bar(nullptr, QScheduleCtl::ScheduleEdit);
    bar.resizeItem(780, 40);
    bar.show();
    PaintCounter counter;
    bar.installEventFilter(&counter);
    // Handles the paints caused by showing the bar now, before any are counted.
    QApplication::processEvents();
    long moves = 0;
    long paints = 0;
    double ns = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 20), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &press);
        const int before = counter.paints;
        for (int i = 0; i < 500; ++i) {
            // A move has no changed button, so the held left button appears just in the buttons
            // argument. The positions run from 10 to 758.5, inside the 780 wide bar.
            QMouseEvent move(QEvent::MouseMove, QPointF(10 + i * 1.5, 20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&bar, &move);
            // Qt merges pending updates into one paint. Handling events after each move lets every
            // step paint by itself, as in a slow drag, instead of once at the end.
            QApplication::processEvents();
            ++moves;
        }
        paints += counter.paints - before;
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(760, 20), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &release);
        ns += t.nsecsElapsed();
        bar.clear();
        QApplication::processEvents();
    }
    state.counters["us_per_move"] = moves ? ns / 1000.0 / moves : 0;
    state.counters["paints_per_move"] = moves ? double(paints) / moves : 0;
}

double RenderMs(QWidget& w)
{
    // The image is allocated before the clock starts, so its cost is not in the result.
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer t;
    t.start();
    w.render(&image);
    return t.nsecsElapsed() / 1e6;
}

void BM_WeekRender(benchmark::State& state)
{
    ScheduleWnd empty;
    ScheduleWnd full;
    // Both editors get the same geometry, so the ratio shows the cost of the sections alone.
    for (ScheduleWnd* w : {&empty, &full}) {
        w->setFixedSize(880, 7 * 84 + 1);
        w->resizeItem(880, 85);
    }
    // Twelve one-hour sections a day with an hour between them, from 00:00-01:00 to 22:00-23:00,
    // 84 in the week.
    for (int d = 0; d < 7; ++d)
        for (int k = 0; k < 12; ++k)
            full.addScheduleTimeSection(d, unsigned(k * 7200), unsigned(k * 7200 + 3600));
    // One unmeasured render each, so that first-time work such as style polishing does not count
    // against either editor.
    RenderMs(empty);
    RenderMs(full);
    double emptyMs = 0;
    double fullMs = 0;
    for (auto _ : state) {
        emptyMs += RenderMs(empty);
        fullMs += RenderMs(full);
    }
    const double n = double(state.iterations());
    state.counters["full_ms"] = fullMs / n;
    state.counters["ratio_to_empty"] = emptyMs > 0 ? fullMs / emptyMs : 0;
}

// Reads every name and section list as the list page does, without any widget.
long BareWalk()
{
    long sections = 0;
    CSchItemIterator it;
    char name[128];
    std::list<CONFIGPACK_STRUCT::_schedule_time_section> list;
    while (it.GetNext()) {
        it.GetItemName(name, sizeof name);
        it.GetSchTimeSection(list);
        // Name and sections both feed the result, which the caller hands to DoNotOptimize, so the
        // reads cannot be optimised away.
        sections += long(list.size()) + long(name[0] != 0);
    }
    return sections;
}

void BM_ListRefresh1000Schedules(benchmark::State& state)
{
    QTemporaryDir folder;
    // Set before SCHE_Initial, so the module starts on a temporary folder and not on the real
    // program folder.
    CARROW_SetExePath(folder.path().toUtf8().constData());
    SCHE_Initial();
    {
        CConfigPack pack;
        std::vector<SCHE_TIME_SECTION> week;
        for (uint32_t d = 0; d < 7; ++d) {
            // Two sections a day, 08:00-12:00 and 13:00-18:00, make 14 for each schedule.
            week.push_back({d, 8 * 3600, 12 * 3600});
            week.push_back({d, 13 * 3600, 18 * 3600});
        }
        for (int i = 0; i < 1000; ++i) {
            const std::string name = "Schedule " + std::to_string(i);
            CARROW_CreateSchedule(pack, name.c_str(), week.data(), int(week.size()));
        }
        // The 1000 schedules are applied in one update, before the page exists, so building the
        // fixture does not refresh it.
        SCHE_UpdateInfo(&pack);
    }
    ScheduleAddModifyDeleteDlg page;
    page.resize(1400, 900);
    page.show();
    QApplication::processEvents();
    double pageNs = 0;
    double bareNs = 0;
    long checksum = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        page.slot_UpdateResource();
        // Layout and repaint are posted by the refresh and run here, so this belongs inside the
        // timed part.
        QApplication::processEvents();
        pageNs += t.nsecsElapsed();
        t.restart();
        checksum += BareWalk();
        bareNs += t.nsecsElapsed();
    }
    benchmark::DoNotOptimize(checksum);
    const double n = double(state.iterations());
    state.counters["refresh_ms"] = pageNs / 1e6 / n;
    state.counters["bare_walk_ms"] = bareNs / 1e6 / n;
    state.counters["ratio_to_bare"] = bareNs > 0 ? pageNs / bareNs : 0;
    // Shows how many rows the refresh really produced, so a fast time on an empty list can be
    // noticed.
    state.counters["rows"] = page.list()->topLevelItemCount();
    SCHE_Quit();
}

BENCHMARK(BM_BarOperationsByTimes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MouseDrag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListRefresh1000Schedules)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchbase::QtBenchSetup setup;
    // Setting the style sheet needs a live QApplication, which does not exist yet at this point,
    // hence a hook.
    setup.prepare = [] { qApp->setStyleSheet(SkinResources::StyleSheet()); };
    setup.cleanUp = [] { LANGUAGE_SRC_Quit(); };
    return benchbase::RunQtBenchmarks(argc, argv, setup);
}
