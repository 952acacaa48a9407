// The PTZ road on the GUI thread: a PTZControlLeft against devsim as a ratio to a bare send of the
// same frame through libbrasko, and a 255-record preset reply through the document, the table and
// the list rows of the panel. --smoke runs a few hundred sends (what CTest runs).
#include <QApplication>
#include <QByteArray>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "bench/quillet/BenchDeviceTree.h"
#include "corvane/live/AppPTZCtrl.h"
#include "corvane/live/PTZCtrlDlg.h"
#include "corvane/live/PTZListDocument.h"
#include "platform/brasko/Brasko.h"
#include "platform/brasko/WireCodec.h"
#include "platform/markup/MarkupSTL.h"
#include "quillet/CmdProcParam.h"
#include "quillet/Quillet.h"
#include "tandrel/Tandrel.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimCommands.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr unsigned kDevice = 3100;
constexpr unsigned kChannel = kDevice + 1;

struct Figures
{
    double median = 0, p99 = 0;
};

Figures Summarise(std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    Figures f;
    f.median = us[us.size() / 2];
    f.p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    return f;
}

template <class F> std::vector<double> Time(int n, F f)
{
    std::vector<double> us;
    us.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const auto t0 = Clock::now();
        f(i);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    return us;
}

// The frame PTZControlLeft makes, sent straight through the node.
bool BareSend(int speed)
{
    CNetNodeIterator it(kDevice);
    CNetNode* node = it.GetNext();
    if (!node)
        return false;
    CCmdProcParamPTZControl p;
    brasko_wire::PutU32(p.m_ptz, 0);
    brasko_wire::PutU32(p.m_ptz + 4, unsigned(speed));
    brasko_wire::PutU32(p.m_ptz + 8, kChannel);
    brasko_wire::PutU32(p.m_ptz + 12, 3);
    p.m_ptz[16] = 0;
    p.m_targetID = kDevice;
    return node->ExecuteCommand(0xB01, &p);
}

QByteArray PresetDocument(int records)
{
    std::vector<unsigned char> reply(size_t(records) * PTZListDocument::RecordSize, 0);
    for (int i = 0; i < records; ++i) {
        unsigned char* r = reply.data() + size_t(i) * PTZListDocument::RecordSize;
        brasko_wire::PutU32(r, kChannel);
        brasko_wire::PutU32(r + 4, unsigned(records - i));
        std::snprintf(reinterpret_cast<char*>(r + 8), 36, "preset <%d> & co", records - i);
    }
    CMarkupSTL doc;
    PTZListDocument::Build(reply.data(), reply.size(), true, doc);
    return QByteArray::fromStdString(doc.GetDoc());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    const int sends = smoke ? 300 : 20000;

    devsim::DeviceConfig config;
    config.channels = 1;
    config.accounts = {{"admin", "secret"}};
    devsim::Device dev(config);
    if (!dev.Start()) {
        std::fprintf(stderr, "the simulated device did not start\n");
        return 1;
    }
    TANDREL_Initial(0x1201);
    QUILLET_Initial(0x1201, 0);
    BuildTree(kDevice, 1, dev.Port());
    QUILLET_Start();
    const auto end = Clock::now() + std::chrono::seconds(15);
    while (!BRASKO_HasNetNode(kDevice) && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!BRASKO_HasNetNode(kDevice)) {
        std::fprintf(stderr, "no connection to the simulated device\n");
        return 1;
    }
    CAppPTZCtrl* service = CAppPTZCtrl::Instance();
    // Interleaved in blocks, so that both see the same machine load.
    std::vector<double> bare, ptz;
    for (int block = 0; block < 10; ++block) {
        std::vector<double> b = Time(sends / 10, [](int i) { BareSend(1 + i % 8); });
        std::vector<double> p = Time(sends / 10, [service](int i) { service->PTZControlLeft(kChannel, 1 + i % 8); });
        bare.insert(bare.end(), b.begin(), b.end());
        ptz.insert(ptz.end(), p.begin(), p.end());
    }
    const Figures fb = Summarise(bare), fp = Summarise(ptz);
    std::printf("PTZControlLeft on the GUI thread, %d sends each:\n", sends);
    std::printf("  bare send   median %8.2f us  p99 %8.2f us\n", fb.median, fb.p99);
    std::printf("  service     median %8.2f us  p99 %8.2f us  ratio median %.2f p99 %.2f\n", fp.median, fp.p99,
                fp.median / fb.median, fp.p99 / fb.p99);

    // 255 records: document built from the reply, then the table and the rows of the panel.
    const int runs = smoke ? 5 : 100;
    std::vector<unsigned char> reply(255 * PTZListDocument::RecordSize, 'a');
    std::vector<double> build = Time(runs, [&](int) {
        CMarkupSTL doc;
        PTZListDocument::Build(reply.data(), reply.size(), true, doc);
        doc.GetDoc();
    });
    const QByteArray document = PresetDocument(255);
    PTZCtrlDlg panel(false, nullptr);
    QTreeWidget* list = panel.findChild<QTreeWidget*>("ptzPresetList");
    std::vector<double> fill = Time(runs, [&](int) {
        list->clear();
        QMetaObject::invokeMethod(&panel, "slot_OPResultNotify", Q_ARG(tuint32, 0x501), Q_ARG(QByteArray, document));
    });
    if (list->topLevelItemCount() != 255) {
        std::fprintf(stderr, "the list holds %d rows\n", list->topLevelItemCount());
        return 1;
    }
    const Figures fd = Summarise(build), ff = Summarise(fill);
    std::printf("255-record preset reply, %d runs:\n", runs);
    std::printf("  reply to document        median %8.3f ms\n", fd.median / 1000);
    std::printf("  document to table, rows  median %8.3f ms\n", ff.median / 1000);
    QUILLET_Stop();
    QUILLET_Quit();
    TANDREL_Quit();
    dev.Stop();
    return 0;
}
