#include "bench/common/QtBenchMain.h"

#include "lexora/Lexora.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace benchbase {

int RunQtBenchmarks(int argc, char** argv, const QtBenchSetup& setup)
{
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
