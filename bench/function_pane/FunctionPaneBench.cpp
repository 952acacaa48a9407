// The function pane on the GUI thread: a show of the home page with the shipped layout file and
// the 99 registered pages (beside a bare XML pass over the same file), a show of a task-panel
// page, and the creation of the function-pane view (94 stand-in pages, 99 registrations).
#include <benchmark/benchmark.h>

#include "bench/common/QtBenchMain.h"

#include "corvane/config/ConfigItemBase.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/FuncPanePage.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/ViewElement.h"
#include "corvane/viewtypes/ViewFuncPaneFactory.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "lexora/Lexora.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>

namespace {

const unsigned int kPaneID = 8000;

// The main window's frame with the function-pane factory, the layout in a program folder.
struct Frame
{
    QTemporaryDir dir;
    QWidget main;
    CFrameTabCtrl tabs{nullptr};
    CViewFuncPaneFactory factory;
    std::map<unsigned int, CViewAbstractFactory*> table{{8, &factory}};

    Frame()
    {
        QFile::copy(QStringLiteral(KORVEL_SOURCE_DIR "/data/FuncPaneCfg.xml"), dir.filePath("FuncPaneCfg.xml"));
        CConfigPaths::SetProgramFolder(dir.path());
        main.resize(1280, 760);
        main.show();
        CMonitorViewManager::Instance()->InitialViewFrame(&main, &table, &tabs);
    }
    ~Frame()
    {
        CMonitorViewManager::Instance()->Quit();
        CFunPageShortcutManager::Release();
        CConfigPaths::SetProgramFolder(QString());
    }
    CViewUIManagerBase* createPane()
    {
        CMonitorViewManager* vm = CMonitorViewManager::Instance();
        vm->CreateView(kPaneID, 8, QStringLiteral("pane"), 1);
        vm->SwitchViewMode(kPaneID, 2);
        vm->ShowView(kPaneID);
        return vm->GetViewContentByID(kPaneID)->m_pUIManager;
    }
};

int bareXmlPass(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly | QIODevice::Text);
    QXmlStreamReader r(&f);
    int elements = 0;
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement)
            ++elements;
    }
    return elements;
}

void BM_HomePageShow(benchmark::State& state)
{
    Frame frame;
    QWidget* home = frame.createPane()->GetViewWndElement(0x6002);
    double show = 0, bare = 0;
    long n = 0;
    for (auto _ : state) {
        home->hide();
        QElapsedTimer t;
        t.start();
        home->show();
        show += t.nsecsElapsed();
        t.restart();
        benchmark::DoNotOptimize(bareXmlPass(CConfigPaths::FilePath(QStringLiteral("FuncPaneCfg.xml"))));
        bare += t.nsecsElapsed();
        ++n;
    }
    state.counters["show_ms"] = show / n / 1e6;
    state.counters["bare_xml_ms"] = bare / n / 1e6;
    state.counters["ratio_to_bare_xml"] = bare > 0 ? show / bare : 0;
    state.counters["boards"] = static_cast<double>(static_cast<CFuncPanePage*>(home)->boards().size());
}
BENCHMARK(BM_HomePageShow)->Iterations(50);

void BM_TaskPanelPageShow(benchmark::State& state)
{
    Frame frame;
    // The device list: a list page with the panel of its field.
    QWidget* page = frame.createPane()->GetViewWndElement(0xb002);
    page->resize(1280, 760);
    double show = 0;
    long n = 0;
    for (auto _ : state) {
        page->hide();
        QElapsedTimer t;
        t.start();
        page->show();
        show += t.nsecsElapsed();
        ++n;
    }
    state.counters["show_ms"] = show / n / 1e6;
}
BENCHMARK(BM_TaskPanelPageShow)->Iterations(50);

void BM_CreateFunctionPaneView(benchmark::State& state)
{
    Frame frame;
    CMonitorViewManager* vm = CMonitorViewManager::Instance();
    double create = 0;
    long n = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        vm->CreateView(kPaneID, 8, QStringLiteral("pane"), 1);
        create += t.nsecsElapsed();
        vm->DestroyView(kPaneID);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++n;
    }
    state.counters["create_ms"] = create / n / 1e6;
}
BENCHMARK(BM_CreateFunctionPaneView)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return benchbase::RunQtBenchmarks(argc, argv);
}
