/*
 * Runs a Qt program's benchmarks on one QApplication, with the caller's optional hooks called
 * before and after the Google Benchmark run, and gives GUI code a bounded wait that keeps events
 * flowing.
 */
#include "bench/common/QtBenchMain.h"

#include "lexora/Lexora.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <thread>

namespace benchbase {

bool WaitGui(const std::function<bool()>& done, int limitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        // Tested only after done() answers false, so a condition that already holds succeeds even
        // with a limit of 0.
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

int RunQtBenchmarks(int argc, char** argv, const QtBenchSetup& setup)
{
    // QApplication picks its platform plugin while it is constructed, so the variable must be set
    // first.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (setup.prepare)
        setup.prepare();
    if (setup.mode) {
        const int status = setup.mode(argc, argv);
        if (status >= 0)
            return status;
    }
    if (setup.languages)
        LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (setup.cleanUp)
        setup.cleanUp();
    return 0;
}

} // namespace benchbase
