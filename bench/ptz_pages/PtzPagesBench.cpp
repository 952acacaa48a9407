// The PTZ road on the GUI thread: a PTZControlLeft against devsim as a ratio to a bare send of the
// same frame through libbrasko, and a 255-record preset reply through the document, the table and
// the list rows of the panel. --smoke runs a few hundred sends (what CTest runs).
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "bench/quillet/BenchDeviceTree.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/live/AddChannelGroupDlg.h"
#include "corvane/live/AppPTZCtrl.h"
#include "corvane/live/ChangeChannelGroupMonitorSpotDlg.h"
#include "corvane/config/DWellPackBuilder.h"
#include "corvane/live/PTZCtrlDlg.h"
#include "corvane/live/PTZListDocument.h"
#include "platform/brasko/Brasko.h"
#include "platform/brasko/WireCodec.h"
#include "platform/markup/MarkupSTL.h"
#include "quillet/CmdProcParam.h"
#include "quillet/Quillet.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/Tandrel.h"
#include "tests/tandrel/PackFixture.h"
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

// 1,000 recorders of 16 channels, ten recorders in each of 100 areas.
void BuildLargeTree()
{
    using namespace tandrel_test;
    using namespace CONFIGPACK_STRUCT;
    PackBuilder b;
    std::vector<_ncfg_device_info> devices;
    std::vector<_ncfg_device_ch_info> channels;
    std::vector<_ncfg_area_info> areas;
    std::vector<_ncfg_disptch_device_info> relations;
    for (unsigned a = 0; a < 100; ++a)
        areas.push_back(Area(900000 + a, "area"));
    for (unsigned d = 0; d < 1000; ++d) {
        const unsigned id = 1000000 + d * 100;
        devices.push_back(Device(id, "dvr"));
        for (unsigned c = 0; c < 16; ++c) {
            channels.push_back(Channel(id, c, id + 1 + c, "ch"));
            relations.push_back(Relation(id + 1 + c, 900000 + d / 10));
        }
    }
    b.Add(DEV, OPERATOR_ADD, devices)
        .Add(CH, OPERATOR_ADD, channels)
        .Add(AREA, OPERATOR_ADD, areas)
        .Add(ATREE, OPERATOR_ADD, relations);
    TANDREL_UpdateNodeInfo(&b);
}

double Ms(const std::function<void()>& f)
{
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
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
    // The panel takes only the reply of the list it asked for: it asks for the channel's.
    PTZCtrlDlg panel(false, nullptr);
    panel.SetWorkMode(PTZCtrlDlg::WORK_MODE_FIXED);
    panel.SetCHNodeID(kChannel);
    const tuint32 presetOp = panel.PresetOperationID();
    QTreeWidget* list = panel.findChild<QTreeWidget*>("ptzPresetList");
    std::vector<double> fill = Time(runs, [&](int) {
        list->clear();
        QMetaObject::invokeMethod(&panel, "slot_OPResultNotify", Q_ARG(tuint32, 0x501), Q_ARG(tuint32, presetOp),
                                  Q_ARG(QByteArray, document));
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

    // The create and member pages over a large tree, against the same number of rows made
    // without any lookup.
    QTemporaryDir settings;
    CConfigPaths::SetProgramFolder(settings.path());
    CARROW_SetExePath(QFile::encodeName(settings.path()).constData());
    CCfgItemFactory_MC items;
    CLocalConfigManager::Instance()->Initial(&items);
    BuildLargeTree();
    std::vector<unsigned int> members;
    for (unsigned d = 0; d < 1000; d += 7)
        members.push_back(1000000 + d * 100 + 1);
    unsigned int group = 0;
    CLocalConfigManager::Instance()->Update(
        CDWellPackBuilder::Create(CCfgItem_DWellSolution::TYPE_CH_GROUP, "big", 10, members, &group).get());
    const int pageRuns = smoke ? 1 : 5;
    double create = 0, member = 0, rows = 0;
    AddChannelGroupDlg createPage;
    ChangeChannelGroupMonitorSpotDlg memberPage;
    for (int i = 0; i < pageRuns; ++i) {
        create += Ms([&] { createPage.reloadData(); });
        member += Ms([&] { memberPage.SetExeParam(group, _tagFunc_Page_Jump_Param()); });
        rows += Ms([&] {
            QTreeWidget tree;
            for (int a = 0; a < 100; ++a) {
                QTreeWidgetItem* area = new QTreeWidgetItem(&tree);
                area->setText(0, QStringLiteral("area"));
                for (int c = 0; c < 160; ++c) {
                    QTreeWidgetItem* row = new QTreeWidgetItem(area);
                    row->setText(0, QStringLiteral("dvr_ch"));
                    row->setData(0, Qt::UserRole + 2, a * 160 + c);
                    row->setCheckState(0, Qt::Unchecked);
                }
            }
        });
    }
    std::printf("1,000 devices x 16 channels in 100 areas, %d runs (mean):\n", pageRuns);
    std::printf("  bare rows               %8.1f ms\n", rows / pageRuns);
    std::printf("  group create page       %8.1f ms  ratio %.2f\n", create / pageRuns, create / rows);
    std::printf("  group member page       %8.1f ms  ratio %.2f\n", member / pageRuns, member / rows);
    CLocalConfigManager::Instance()->Quit();
    TANDREL_Quit();
    dev.Stop();
    return 0;
}
