// A tab switch as the main window does it, a page opened by its command string, and the save
// round trip through both data managers, each beside its own baseline from the same run.
#include <benchmark/benchmark.h>

#include "bench/common/QtBenchMain.h"

#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/LocalOtherDataManager.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/FuncPageWorkLayerWidget.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/ViewAbstractFactory.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

class QuietCtrl : public CViewOPCtrlBase
{
public:
    using CViewOPCtrlBase::CViewOPCtrlBase;
    bool Initial(CViewElement*) override { return true; }
    void Quit() override {}
    bool Resume() override { return true; }
    bool Suspend() override { return true; }
};

// One page in each top widget, under element 2.
class PageFactory : public CViewAbstractFactory
{
public:
    bool CreateViewUI(unsigned int id, CViewUIManagerBase*& wnd, QWidget* parent) override
    {
        wnd = new CViewUIManagerBase(id);
        auto* top = new CViewTopWidget(parent, id);
        auto* page = new CFuncPageViewLayerWidget(top);
        top->AddPage(page);
        wnd->SetViewTopWnd(top);
        wnd->AddElementToViewWnd(1, top);
        wnd->AddElementToViewWnd(2, page);
        return true;
    }
    CViewOPCtrlBase* CreateOPCtrl(unsigned int id) override { return new QuietCtrl(id); }
    void DestroyOPCtrl(CViewOPCtrlBase*& c) override
    {
        delete c;
        c = nullptr;
    }
};

struct Frame
{
    QWidget main;
    CFrameTabCtrl tabs{nullptr};
    PageFactory factory;
    std::map<unsigned int, CViewAbstractFactory*> table{{1, &factory}};
    std::vector<std::unique_ptr<CExeShortcutCmdObject>> cmds;

    explicit Frame(unsigned int views)
    {
        main.resize(1024, 700);
        main.show();
        CMonitorViewManager::Instance()->InitialViewFrame(&main, &table, &tabs);
        for (unsigned int id = 1; id <= views; ++id) {
            CMonitorViewManager::Instance()->CreateView(id, 1, QString::number(id), 1);
            CMonitorViewManager::Instance()->SwitchViewMode(id, 2);
            CMonitorViewManager::Instance()->HideView(id);
            cmds.emplace_back(new CFuncPageNetPreview);
            cmds.back()->m_viewID = id;
            cmds.back()->m_elementID = 2;
            CFunPageShortcutManager::Instance()->RegisterShortcut(0x102000, QStringLiteral("CMDID_LIVE_MANUAL_REAL_PREVIEW"),
                                                                  QStringLiteral("live"), cmds.back().get(), 0, id);
            CFunPageShortcutManager::Instance()->SetGroupDefaultPage(id, 0x102000);
        }
        CMonitorViewManager::Instance()->ShowView(1);
    }
    ~Frame()
    {
        CFunPageShortcutManager::Release();
        CMonitorViewManager::Instance()->Quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void BM_TabSwitch(benchmark::State& state)
{
    const unsigned int views = 20;
    Frame frame(views);
    CMonitorViewManager* vm = CMonitorViewManager::Instance();
    std::vector<QWidget*> tops;
    for (unsigned int id = 1; id <= views; ++id)
        tops.push_back(vm->GetViewContentByID(id)->m_pUIManager->GetViewTopWnd());
    unsigned int shown = 1;
    double framework = 0, bare = 0, select = 0;
    long n = 0;
    for (auto _ : state) {
        const unsigned int next = shown % views + 1;
        QElapsedTimer t;
        t.start();
        vm->HideView(shown);
        vm->ShowView(next);
        CFunPageShortcutManager::Instance()->ExecuteShortcut(next);
        framework += t.nsecsElapsed();
        // The same widgets moved by hand.
        t.restart();
        tops[next - 1]->hide();
        tops[shown - 1]->show();
        tops[shown - 1]->raise();
        tops[shown - 1]->hide();
        tops[next - 1]->show();
        tops[next - 1]->raise();
        bare += t.nsecsElapsed() / 2.0;
        // The tab bar's own restyling of the two tabs, which every switch pays.
        t.restart();
        frame.tabs.SelectItem(shown);
        frame.tabs.SelectItem(next);
        select += t.nsecsElapsed() / 2.0;
        shown = next;
        ++n;
    }
    state.counters["switch_us"] = framework / n / 1e3;
    state.counters["bare_us"] = bare / n / 1e3;
    state.counters["ratio_to_bare"] = bare > 0 ? framework / bare : 0;
    state.counters["tab_select_us"] = select / n / 1e3;
    state.counters["ratio_to_bare_and_tab_select"] = bare + select > 0 ? framework / (bare + select) : 0;
}
BENCHMARK(BM_TabSwitch)->Iterations(200);

void BM_OpenByCommandString(benchmark::State& state)
{
    CFunPageShortcutManager* reg = CFunPageShortcutManager::Instance();
    std::vector<std::unique_ptr<CExeShortcutCmdObject>> cmds;
    QHash<QString, unsigned int> plain;
    for (unsigned int i = 0; i < 104; ++i) {
        cmds.emplace_back(new CFuncPageCreateUser); // no view: runs nothing
        const QString cmd = QStringLiteral("CMDID_PAGE_%1").arg(i);
        reg->RegisterShortcut(0x102000 + i, cmd, cmd, cmds.back().get(), 0, 1 + i % 7);
        plain.insert(cmd, 0x102000 + i);
    }
    for (unsigned int i = 0; i < 400; ++i)
        reg->ExecuteShortcut(0x102000 + i % 104, 1 + i % 104 % 7, 0, _tagFunc_Page_Jump_Param());
    const QString wanted = QStringLiteral("CMDID_PAGE_61");
    double open = 0, lookup = 0;
    long n = 0;
    unsigned int sink = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        CShortcutIterator it(wanted);
        if (it.HasItem())
            reg->ExecuteShortcut(it.GetShortcutID(), it.GetGroupID(), 0, _tagFunc_Page_Jump_Param());
        open += t.nsecsElapsed();
        t.restart();
        sink += plain.value(wanted);
        lookup += t.nsecsElapsed();
        ++n;
    }
    benchmark::DoNotOptimize(sink);
    state.counters["open_ns"] = open / n;
    state.counters["hash_lookup_ns"] = lookup / n;
    state.counters["ratio_to_lookup"] = lookup > 0 ? open / lookup : 0;
    state.counters["history"] = static_cast<double>(reg->history().size());
    CFunPageShortcutManager::Release();
}
BENCHMARK(BM_OpenByCommandString)->Iterations(2000);

class TimedPage : public CFuncPageWorkLayerWidget
{
public:
    void slot_OnSaveResult(unsigned long l, long r) override
    {
        done = true;
        CFuncPageWorkLayerWidget::slot_OnSaveResult(l, r);
    }
    bool done = false;
};

void BM_SaveRoundTrip(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/SystemDb.db3");
    QFile schema(QStringLiteral(KORVEL_SOURCE_DIR "/data/SystemDb.sql"));
    schema.open(QIODevice::ReadOnly);
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, schema.readAll().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    CDatabaseManager database;
    database.Initial(0x1201, path);
    database.Start();
    CLocalOtherDataManager other;
    other.Initial(0x1201);
    other.Start();
    TimedPage page;
    page.SetDataManagers(&database, &other);
    double total = 0;
    long n = 0;
    unsigned int nextID = 1000;
    for (auto _ : state) {
        page.CreateConfigPack();
        for (int i = 0; i < records; ++i) {
            CONFIGPACK_STRUCT::_node_access_rights right{};
            right.userID = 1;
            right.nodeID = nextID++;
            right.rightMask = 1;
            CONFIGPACK_STRUCT::_ncfg_item_head head{};
            head.itemID = CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS;
            head.recordCount = 1;
            head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
            head.recordSize = sizeof right;
            head.dataLength = sizeof right;
            page.configPack()->SetConfigBlockByItem(head, reinterpret_cast<const char*>(&right), sizeof right);
        }
        page.done = false;
        QElapsedTimer t;
        t.start();
        page.SaveConfig();
        while (!page.done && t.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(200);
        }
        total += t.nsecsElapsed();
        ++n;
    }
    state.counters["round_trip_ms"] = total / n / 1e6;
    state.counters["database_period_ms"] = 50;
    state.counters["second_manager_period_ms"] = 100;
    other.Stop();
    other.Quit();
    database.Stop();
    database.Quit();
}
BENCHMARK(BM_SaveRoundTrip)->Arg(0)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchbase::RunQtBenchmarks(argc, argv);
}
