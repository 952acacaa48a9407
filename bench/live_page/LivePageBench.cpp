// The live page's own costs, each against a baseline measured in the same run:
//   1. the channel pane's initial fill of 4,000 and 16,000 channels (16 a device, the devices
//      in areas of ten) against building the same items with no lookups;
//   2. a pointer move over a layout of playing cells, against the same move given to a plain
//      widget of the same size;
//   3. 0x104 notices and repaints of a group dragged over one cell (target 0);
//   4. GUI-thread time of a 1080p snapshot file, against Qt writing a BMP of the same size;
//   5. stream reopenings while an edge is dragged across a stream threshold in 50 steps
//      (target at most one a cell).
//
//   live_page_bench [--x11]      64 playing cells, 1,000 pointer moves, 20 snapshots
//   live_page_bench --smoke      4 cells, 100 moves, 2 snapshots, the fills of 400 and 1,600
#include <QApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/LiveBenchSetup.h"
#include "bench/quillet/BenchDeviceTree.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/config/DWellPackBuilder.h"
#include "corvane/live/LiveCellView.h"
#include "corvane/live/LivePreviewFuncPageMain.h"
#include "corvane/live/Zanth_LiveChannelUI.h"
#include "corvane/live/Zanth_LiveDwellPanes.h"
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/viewtypes/ViewLiveFactory.h"
#include "platform/brasko/Brasko.h"
#include "platform/carrow/Carrow.h"
#include "platform/zorvan/zorvan.h"
#include "platform/zorvan/zorvan_testing.h"
#include "quillet/Quillet.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/live/LivePageFixture.h"
#include "tests/tandrel/PackFixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using livebench::Spin;
using livebench::ThreadCpuMs;
using LiveEventValue = MV_INTERACTION_DEF::event_notify_param;
constexpr unsigned kView = 4321;
constexpr unsigned kCifDevice = 7000;
constexpr unsigned kHdDevice = 8000;

double Ms(Clock::time_point a, Clock::time_point b)
{
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count()) / 1e6;
}

bool SpinUntil(const std::function<bool()>& pred, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        Spin(10);
    }
    return true;
}

// ---------------------------------------------------------------- 1. the tree fill

struct FillFigures
{
    double paneMs = 0;
    double baseMs = 0;
};

// `devices` devices of 16 channels, ten devices an area; the pane shows area, device, channel.
FillFigures TreeFill(int devices)
{
    using namespace tandrel_test;
    TANDREL_Initial(0x1201);
    const int areas = std::max(1, devices / 10);
    std::vector<_ncfg_device_info> devs;
    std::vector<_ncfg_device_ch_info> chans;
    std::vector<_ncfg_area_info> areaRecords;
    std::vector<_ncfg_disptch_device_info> links;
    for (int a = 0; a < areas; ++a)
        areaRecords.push_back(Area(unsigned(100000 + a), "area"));
    for (int d = 0; d < devices; ++d) {
        const unsigned id = unsigned(200000 + d * 20);
        devs.push_back(Device(id, "dev"));
        for (unsigned n = 0; n < 16; ++n)
            chans.push_back(Channel(id, n, id + 1 + n, "ch"));
        links.push_back(Relation(id, unsigned(100000 + d % areas)));
    }
    PackBuilder b;
    b.Add(DEV, OPERATOR_ADD, devs).Add(CH, OPERATOR_ADD, chans).Add(AREA, OPERATOR_ADD, areaRecords)
        .Add(ATREE, OPERATOR_ADD, links);
    TANDREL_UpdateNodeInfo(&b);

    FillFigures f;
    const int items = areas + devices * 17; // areas, devices and their channels
    {
        const Clock::time_point t0 = Clock::now();
        Zanth_LiveChannelUI pane(kView);
        // The fill arrives in one queued call.
        QElapsedTimer limit;
        limit.start();
        while (pane.Tree()->topLevelItemCount() < areas && limit.elapsed() < 600000)
            QCoreApplication::processEvents();
        f.paneMs = Ms(t0, Clock::now());
        int n = 0;
        for (QTreeWidgetItemIterator it(pane.Tree()); *it; ++it)
            ++n;
        if (n != items)
            std::fprintf(stderr, "the pane holds %d items of %d\n", n, items);
    }
    {
        const Clock::time_point t0 = Clock::now();
        QTreeWidget tree;
        const QIcon area(":/skin/area.png"), camera(":/skin/camera_disconnect.png");
        std::vector<QTreeWidgetItem*> parents;
        for (const auto& r : areaRecords) {
            auto* item = new QTreeWidgetItem(&tree, QStringList(QString::fromUtf8(r.name)));
            item->setIcon(0, area);
            item->setData(0, Qt::UserRole, unsigned(r.nodeID));
            parents.push_back(item);
        }
        std::vector<QTreeWidgetItem*> deviceItems;
        for (const auto& d : devs) {
            const int n = int((d.nodeID - 200000) / 20);
            auto* item = new QTreeWidgetItem(parents[size_t(n % areas)], QStringList(QString::fromUtf8(d.name)));
            item->setIcon(0, camera);
            item->setData(0, Qt::UserRole, unsigned(d.nodeID));
            deviceItems.push_back(item);
        }
        for (const auto& c : chans) {
            const int d = int((c.deviceID - 200000) / 20);
            auto* item = new QTreeWidgetItem(deviceItems[size_t(d)], QStringList(QString::fromUtf8(c.name)));
            item->setIcon(0, camera);
            item->setForeground(0, QBrush(Qt::gray));
            item->setData(0, Qt::UserRole, unsigned(c.nodeID));
        }
        f.baseMs = Ms(t0, Clock::now());
    }
    TANDREL_Quit();
    return f;
}

// ---------------------------------------------------------------- the page

class CellEvents : public CObserver<LiveEventValue>
{
public:
    void Update(LiveEventValue v, CObservable<LiveEventValue>*) override
    {
        if (v.words[0] == 0x104)
            ++selected;
    }
    int selected = 0;
};

class Opens : public CSyncObserver<LiveEventValue>
{
public:
    ~Opens() override { LeaveAllObservables(); }
    void Update(LiveEventValue v, CSyncObservable<LiveEventValue>*) override
    {
        if (v.words[0] == 0x303)
            ++opens;
    }
    std::atomic<int> opens{0};
};

class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// The first decoded video frame of a port, copied.
class FirstFrame : public CSyncObserver<CDecodeFrameData*>
{
public:
    ~FirstFrame() override { LeaveAllObservables(); }
    void Update(CDecodeFrameData* f, CSyncObservable<CDecodeFrameData*>*) override
    {
        if (f->m_frameKind != CDecodeFrameData::KIND_VIDEO || done)
            return;
        frame.reset(f->Copy());
        done = true;
    }
    std::atomic<bool> done{false};
    FrameCopy frame;
};

struct Page : LivePageHost
{
    // The views go while the factory that made them is still here.
    ~Page()
    {
        CMonitorViewManager::Instance()->Quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Page() : LivePageHost(&liveFactory) // the host keeps the address only
    {
        ok = Open(kView, QSize(1920, 1080));
        SpinUntil([this] { return main.windowHandle() && main.windowHandle()->isExposed(); }, 5000);
        // The cell toolbar follows the pointer only in the active window.
        main.activateWindow();
        SpinUntil([this] { return main.isActiveWindow(); }, 5000);
    }
    bool Ok() const { return ok; }
    CVideoDisplayWndManager* Cells() const { return cells; }
    QPoint CellCentre(int cell) const { return At(cell); }
    bool Play(unsigned device, int count)
    {
        op->SetDivideMode(count);
        for (int i = 0; i < count; ++i)
            op->OpenStream(device + 1 + unsigned(i), i);
        return SpinUntil([&] {
            for (int i = 0; i < count; ++i)
                if (!LiveCellView(op, i).HasImage())
                    return false;
            return true;
        }, 30000);
    }

    CViewLiveFactory liveFactory;
    bool ok = false;
};

// ---------------------------------------------------------------- 2. pointer moves

class PlainTarget : public QWidget
{
protected:
    void mouseMoveEvent(QMouseEvent* e) override { last = e->pos(); }

public:
    QPoint last;
};

void PointerMoves(Page& p, int cells, int moves)
{
    std::vector<QPoint> path;
    for (int i = 0; i < moves; ++i) {
        const QPoint c = p.CellCentre(i / 4 % cells);
        path.push_back(c + QPoint(i % 4, i % 4)); // a few moves in each cell, then the next
    }
    auto run = [&](QWidget* target) {
        const Clock::time_point t0 = Clock::now();
        for (const QPoint& at : path) {
            QMouseEvent e(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &e);
        }
        return Ms(t0, Clock::now()) * 1e3 / double(path.size());
    };
    PlainTarget plain;
    plain.setMouseTracking(true);
    plain.resize(p.tiles->size());
    const double base = run(&plain);
    const double live = run(p.tiles);
    std::printf("pointer move over %d playing cells: %.2f us a move, a plain widget %.2f us (x%.1f)\n", cells, live,
                base, base > 0 ? live / base : 0);
}

// ---------------------------------------------------------------- 3. drag moves on one cell

void DragMoves(Page& p, int moves)
{
    std::vector<unsigned> members{kCifDevice + 1, kCifDevice + 2};
    CCfgItem_DWellSolution::CItemInfo item;
    item.m_id = 9100;
    item.m_type = CCfgItem_DWellSolution::TYPE_CH_GROUP;
    item.m_name = QStringLiteral("bench group");
    item.m_dwellTime = 10;
    CConfigPack pack;
    CDWellPackBuilder::AddItemBlock(pack, CONFIGPACK_STRUCT::OPERATOR_ADD, item);
    for (unsigned m : members)
        CDWellPackBuilder::AddLinkBlock(pack, CONFIGPACK_STRUCT::OPERATOR_ADD, item.m_id, m);
    CLocalConfigManager::Instance()->Update(&pack);
    Spin(50);
    Zanth_LiveChannelGroupUI* groups = p.page->m_pChannelGroupUI;
    QTreeWidgetItem* g = groups->List()->topLevelItemCount() ? groups->List()->topLevelItem(0) : nullptr;
    std::unique_ptr<QMimeData> mime(g ? groups->List()->buildMimeData(g) : nullptr);
    if (!mime) {
        std::printf("drag move: no group to drag\n");
        return;
    }
    DisplayFrame* frame = p.tiles->m_pDisplayFrame;
    QRect r;
    p.Cells()->GetRegionCellRect(1, r);
    QDragEnterEvent enter(r.center(), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &enter);
    QDragMoveEvent first(r.center(), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &first);
    Spin(50);
    CellEvents events;
    PaintCounter paints;
    p.Cells()->AddObserver(&events);
    p.tiles->installEventFilter(&paints);
    for (int i = 0; i < moves; ++i) {
        const QPoint at = r.center() + QPoint(i % 5 - 2, i % 3 - 1);
        QDragMoveEvent move(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame, &move);
        QCoreApplication::processEvents();
    }
    Spin(50);
    p.tiles->removeEventFilter(&paints);
    p.Cells()->DeleteObserver(&events);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(frame, &leave);
    const double notices = double(events.selected) / moves, repaints = double(paints.paints) / moves;
    std::printf("drag move on one cell, %d moves: %.3f 0x104 notices and %.3f repaints a move  %s\n", moves, notices,
                repaints, events.selected == 0 && paints.paints == 0 ? "ok" : "MISSED");
}

// ---------------------------------------------------------------- 4. snapshots

void Snapshots(Page& p, const QString& folder, int files)
{
    _tagPath_Info paths{};
    std::snprintf(paths.capturePath, sizeof paths.capturePath, "%s", folder.toUtf8().constData());
    CConfigPack pack;
    pack.AddListItemInfo(std::vector<_tagPath_Info>{paths}, CONFIGPACK_DATA_ITEM_ID::ITEM_PATH_SET,
                         CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0);
    CLocalConfigManager::Instance()->Update(&pack);
    if (!p.Play(kHdDevice, 1)) {
        std::printf("snapshot: the 1080p cell shows nothing\n");
        return;
    }
    FirstFrame first;
    CPlayerManager::Instance()->AddObserver(p.op->PortOf(0), &first);
    SpinUntil([&] { return first.done.load(); }, 10000);
    CPlayerManager::Instance()->DeleteObserver(p.op->PortOf(0), &first);
    if (!first.frame) {
        std::printf("snapshot: no frame\n");
        return;
    }
    p.Cells()->SetCurSel(0);
    p.tiles->slot_Snap(); // takes the folder; the frames it asks for are written as well
    SpinUntil([&] { return p.tiles->SnapRequests().isEmpty(); }, 10000);
    const unsigned channel = LiveCellView(p.op, 0).Channel();
    std::vector<double> cpu;
    for (int i = 0; i < files; ++i) {
        first.frame->m_frameTime += 10000; // a file of its own
        const double c0 = ThreadCpuMs();
        p.tiles->slot_SnapPicture(first.frame, channel, 0);
        cpu.push_back(ThreadCpuMs() - c0);
    }
    std::vector<double> base;
    const QImage picture(first.frame->m_width, first.frame->m_height, QImage::Format_RGB888);
    for (int i = 0; i < files; ++i) {
        const double c0 = ThreadCpuMs();
        picture.save(QDir(folder).filePath(QStringLiteral("base_%1.bmp").arg(i)), "BMP");
        base.push_back(ThreadCpuMs() - c0);
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(base.begin(), base.end());
    const double c = cpu[cpu.size() / 2], b = base[base.size() / 2];
    std::printf("snapshot of %d x %d: %.2f ms GUI-thread CPU a file, Qt writing a BMP %.2f ms (x%.2f)\n",
                first.frame->m_width, first.frame->m_height, c, b, b > 0 ? c / b : 0);
    p.op->CloseAllStream();
}

// ---------------------------------------------------------------- 5. an edge dragged

void EdgeDrag(Page& p)
{
    if (!p.Play(kCifDevice, 4)) {
        std::printf("edge drag: the cells show nothing\n");
        return;
    }
    Opens opens;
    CAppLiveAndTalkbackStreamCtrl::Instance()->CSyncObservable<LiveEventValue>::AddObserver(&opens);
    QWidget* top = p.page->parentWidget();
    const QSize from = top->size(), to(480, 300);
    const unsigned before = LiveCellView(p.op, 0).StreamType();
    // 50 steps, each faster than the settle time, from the whole screen to a small window.
    for (int step = 1; step <= 50; ++step) {
        const double k = step / 50.0;
        const QSize s(int(from.width() + (to.width() - from.width()) * k),
                      int(from.height() + (to.height() - from.height()) * k));
        top->resize(s);
        p.page->resize(s);
        Spin(15);
    }
    Spin(1500);
    CAppLiveAndTalkbackStreamCtrl::Instance()->CSyncObservable<LiveEventValue>::DeleteObserver(&opens);
    const unsigned after = LiveCellView(p.op, 0).StreamType();
    const double perCell = opens.opens / 4.0;
    std::printf("edge drag, 50 steps over 4 cells, stream %u to %u: %d reopenings, %.2f a cell  %s\n", before, after,
                opens.opens.load(), perCell, perCell <= 1.0 ? "ok" : "MISSED");
    top->resize(from);
    p.page->resize(from);
    p.op->CloseAllStream();
}

} // namespace

int main(int argc, char** argv)
{
    bool smoke = false, x11 = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        smoke = smoke || a == "--smoke";
        x11 = x11 || a == "--x11";
    }
    qputenv("QT_QPA_PLATFORM", x11 && !qEnvironmentVariableIsEmpty("DISPLAY") ? "xcb" : "offscreen");
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings); // as the program runs
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QTemporaryDir dir;
    CCfgItemFactory_MC factory;
    livebench::OpenSettings(dir.path(), &factory);

    // 1. Before anything else holds the node tree.
    const int small = smoke ? 25 : 250, large = smoke ? 100 : 1000;
    const FillFigures a = TreeFill(small), b = TreeFill(large);
    std::printf("channel tree fill: %d channels %.1f ms (x%.2f of building the items), %d channels %.1f ms "
                "(x%.2f); %d to %d channels x%.2f  %s\n",
                small * 16, a.paneMs, a.baseMs > 0 ? a.paneMs / a.baseMs : 0, large * 16, b.paneMs,
                b.baseMs > 0 ? b.paneMs / b.baseMs : 0, small * 16, large * 16, a.paneMs > 0 ? b.paneMs / a.paneMs : 0,
                a.paneMs > 0 && b.paneMs / a.paneMs <= 4.5 ? "ok" : "MISSED");

    zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::NoDevice);
    ZORVAN_Initial();
    TANDREL_Initial(0x1201);
    QUILLET_Initial(0x1201, 0);
    livebench::LogInAsSuperAdmin();
    const int cells = smoke ? 4 : 64;
    int status = 0;
    {
        livebench::DevsimProcess cif(KORVEL_DEVSIM, cells, KORVEL_CLIP_DIR "/h264_cif.mkv");
        livebench::DevsimProcess hd(KORVEL_DEVSIM, 1, KORVEL_CLIP_DIR "/h264_1080p.mkv");
        if (!cif.Port() || !hd.Port())
            return 1;
        BuildTree(kCifDevice, unsigned(cells), cif.Port());
        livebench::SetStreamTexts(kCifDevice, unsigned(cells));
        BuildTree(kHdDevice, 1, hd.Port());
        livebench::SetStreamTexts(kHdDevice, 1);
        QUILLET_Start();
        SpinUntil([&] {
            return BRASKO_GetConnectState(kCifDevice + unsigned(cells)) != 0 && BRASKO_GetConnectState(kHdDevice + 1) != 0;
        }, 15000);
        CStreamCtrlConcreteFactory players;
        CPlayerManager::Instance()->Initial(0, &players);
        CAppLiveAndTalkbackStreamCtrl::Instance()->Start();
        {
            Page page;
            if (!page.Ok()) {
                std::fprintf(stderr, "the live page was not made\n");
                status = 1;
            } else {
                if (page.Play(kCifDevice, cells))
                    PointerMoves(page, cells, smoke ? 100 : 1000);
                else
                    std::printf("pointer move: the cells show nothing\n");
                DragMoves(page, smoke ? 50 : 500);
                page.op->CloseAllStream();
                Snapshots(page, dir.path(), smoke ? 2 : 20);
                EdgeDrag(page);
            }
        }
        livebench::StopStreams();
    }
    livebench::QuitLibraries();
    return status;
}
