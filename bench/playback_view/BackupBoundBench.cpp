// The backup writer's bound on its pending packets: a download of a long range from the simulated
// recorder through the backup page's helper while the media library's double refuses every
// packet, until released. The writer's FIFO grows to its bound, the writer ends the recording with
// 781, and the download is stopped as the page stops it; once released, nothing more reaches the
// port. `--smoke` is the same run (the bound takes the same bytes); no figure is asserted.
#include <QApplication>
#include <QTemporaryDir>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/playback_view/BackupBenchRoad.h"
#include "lexora/Lexora.h"
#include "platform/zorvan/fake/zorvan_fake.h"
#include "tandrel/Tandrel.h"

using namespace backupbench;

namespace {

int Run(BackupRoad& road)
{
    StreamProbe& probe = road.probe;
    WriterEvents& events = road.events;
    QTemporaryDir dir(QDir::tempPath() + "/playback_backup_bound_XXXXXX");

    // 20 minutes of the main clip: about twice the bound's bytes.
    const unsigned long long start = benchbase::YesterdayAt(10);
    const unsigned long long end = start + 1200;
    zorvan_fake::RefuseInputData(INT_MAX);
    CBackupOpHelper helper;
    unsigned int stream = 0;
    const Clock::time_point t0 = Clock::now();
    int status = 0;
    if (!helper.StartDownload(dir.path(), kChannel, start, end, -1, kAllTypes, kAnySource, &stream)) {
        std::fprintf(stderr, "the download did not start\n");
        status = 1;
    }
    probe.Watch(stream, false);
    Clock::time_point at781;
    const bool overflowed =
        status == 0 && benchbase::WaitGui([&] { return events.Seen(BACKUP_EVENT::TOO_SLOW) || probe.ended; }, 120000) &&
        events.Seen(BACKUP_EVENT::TOO_SLOW, &at781);
    const unsigned long long bytesAt781 = probe.bytes;
    size_t largest = 0;
    if (CBEX_BackupStream* w = WriterOf(helper, stream))
        largest = w->LargestPendingBytes();
    // As the page does on 781.
    const bool stopped = helper.StopDownload(stream);
    const size_t inputsBefore = zorvan_fake::CallsOf("ZORVAN_InputData").size();
    zorvan_fake::RefuseInputData(0);
    benchbase::WaitGui([] { return false; }, 300);
    const size_t inputsAfter = zorvan_fake::CallsOf("ZORVAN_InputData").size() - inputsBefore;
    size_t tooSlow = 0;
    for (unsigned int code : events.Codes())
        tooSlow += code == BACKUP_EVENT::TOO_SLOW;

    std::printf("\nThe writer's bound, the media library refusing every packet (%llu s of the main clip asked)\n",
                end - start);
    std::printf("  bound                         %10.1f MiB\n", CBEX_BackupStream::kPendingLimit / 1048576.0);
    std::printf("  largest FIFO reached          %10.1f MiB\n", largest / 1048576.0);
    std::printf("  received when 781 came        %10.1f MiB in %.2f s\n", bytesAt781 / 1048576.0,
                overflowed ? Seconds(at781 - t0) : -1.0);
    std::printf("  781 raised                    %10zu time(s)\n", tooSlow);
    std::printf("  download stopped on 781       %10s (tasks left %d)\n", stopped ? "yes" : "no",
                helper.GetDownloadingTaskCount());
    std::printf("  port inputs after the release %10zu\n", inputsAfter);
    if (!overflowed || tooSlow != 1 || !stopped) {
        std::fprintf(stderr, "the writer did not end the download with 781\n");
        status = 1;
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    (void)argc;
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    zorvan_fake::Reset();
    TANDREL_Initial(0x1201);
    QUILLET_Initial(0x1201, 0);
    int status = 0;
    {
        BackupRoad road;
        status = road.Start() ? Run(road) : 1;
    }
    TANDREL_Quit();
    LANGUAGE_SRC_Quit();
    return status;
}
