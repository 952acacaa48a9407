// Paint cost of the skinned widgets with cached pictures against pictures read per paint, the
// tri-state rule over large subtrees, the fill of a tree of many rows, and one run of the skin
// generator.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "corvane/skin/SkinResources.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/SkinCache.h"
#include "corvane/widgets/TreeWidgets.h"

namespace {

std::unique_ptr<VistaTreeWidget> bigTree()
{
    auto tree = std::make_unique<VistaTreeWidget>();
    tree->setColumnCount(5);
    for (int i = 0; i < 1000; ++i) {
        QTreeWidgetItem* item = new QTreeWidgetItem(tree.get());
        for (int c = 0; c < 5; ++c)
            item->setText(c, QString("row %1 col %2").arg(i).arg(c));
    }
    tree->resize(800, 1000 * 30);
    tree->setCurrentItem(tree->topLevelItem(3));
    tree->show();
    return tree;
}

std::unique_ptr<QWidget> editForm()
{
    auto form = std::make_unique<QWidget>();
    for (int i = 0; i < 30; ++i) {
        BEXLineEdit* edit = new BEXLineEdit(QString("edit %1").arg(i), form.get());
        edit->setGeometry(10 + (i % 3) * 210, 10 + (i / 3) * 34, 200, 26);
    }
    form->resize(650, 360);
    form->show();
    return form;
}

double renderMs(QWidget* w, bool cached)
{
    SkinCache::SetCacheEnabled(cached);
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer t;
    t.start();
    w->render(&image);
    const double ms = t.nsecsElapsed() / 1e6;
    SkinCache::SetCacheEnabled(true);
    return ms;
}

void paintRatio(benchmark::State& state, QWidget* w)
{
    renderMs(w, true);  // warm the cache
    double cached = 0, perPaint = 0;
    for (auto _ : state) {
        cached += renderMs(w, true);
        perPaint += renderMs(w, false);
    }
    const double n = double(state.iterations());
    state.counters["cached_ms"] = cached / n;
    state.counters["per_paint_ms"] = perPaint / n;
    state.counters["per_paint_over_cached"] = cached > 0 ? perPaint / cached : 0;
}

void BM_VistaTreePaint(benchmark::State& state)
{
    auto tree = bigTree();
    paintRatio(state, tree.get());
}
BENCHMARK(BM_VistaTreePaint)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LineEditFormPaint(benchmark::State& state)
{
    auto form = editForm();
    paintRatio(state, form.get());
}
BENCHMARK(BM_LineEditFormPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

// A root over groups of 50 leaves; returns the milliseconds of one check of the root.
double checkRootMs(int leaves)
{
    CheckBoxTreeWidget tree;
    QTreeWidgetItem* root = new QTreeWidgetItem(&tree, QStringList{"root"});
    root->setCheckState(0, Qt::Unchecked);
    for (int g = 0; g < leaves / 50; ++g) {
        QTreeWidgetItem* group = new QTreeWidgetItem(root, QStringList{"group"});
        group->setCheckState(0, Qt::Unchecked);
        for (int i = 0; i < 50; ++i)
            (new QTreeWidgetItem(group, QStringList{"leaf"}))->setCheckState(0, Qt::Unchecked);
    }
    QElapsedTimer t;
    t.start();
    root->setCheckState(0, Qt::Checked);
    return t.nsecsElapsed() / 1e6;
}

// The milliseconds of `run` at a small and a large size, and their ratio ("<what>_<n>_ms",
// "ratio_<large>_over_<small>").
void sizeRatio(benchmark::State& state, double (*run)(int), int smallSize, int largeSize, const std::string& what)
{
    double small = 0, large = 0;
    for (auto _ : state) {
        small += run(smallSize);
        large += run(largeSize);
    }
    const double n = double(state.iterations());
    const std::string a = std::to_string(smallSize), b = std::to_string(largeSize);
    state.counters[what + "_" + a + "_ms"] = small / n;
    state.counters[what + "_" + b + "_ms"] = large / n;
    state.counters["ratio_" + b + "_over_" + a] = small > 0 ? large / small : 0;
}

void BM_CheckRoot(benchmark::State& state)
{
    sizeRatio(state, checkRootMs, 2500, 10000, "leaves");
}
BENCHMARK(BM_CheckRoot)->Unit(benchmark::kMillisecond)->Iterations(2);

// Milliseconds to fill a check-box tree with `channels` ticked rows under one area, as the trees
// fill from the node tree, and to give every row a new look once (its channel goes online).
double fillMs(int channels)
{
    CheckBoxTreeWidget tree;
    QTreeWidgetItem* area = new QTreeWidgetItem(&tree, QStringList{"area"});
    area->setCheckState(0, Qt::Checked);
    QElapsedTimer t;
    t.start();
    std::vector<QTreeWidgetItem*> rows;
    rows.reserve(size_t(channels));
    for (int i = 0; i < channels; ++i) {
        QTreeWidgetItem* row = new QTreeWidgetItem(area, QStringList{QString("channel %1").arg(i)});
        row->setCheckState(0, Qt::Checked);
        rows.push_back(row);
    }
    for (QTreeWidgetItem* row : rows)
        row->setForeground(0, QBrush(Qt::gray));
    return t.nsecsElapsed() / 1e6;
}

void BM_FillTree(benchmark::State& state)
{
    sizeRatio(state, fillMs, 1000, 8000, "rows");
}
BENCHMARK(BM_FillTree)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SkinGenerator(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const int rc = QProcess::execute(KORVEL_SKINGEN, {KORVEL_SKIN_MANIFEST, dir.filePath("skin"), dir.filePath("skin.qrc")});
        state.counters["run_ms"] = t.nsecsElapsed() / 1e6;
        if (rc != 0)
            state.SkipWithError("skingen failed");
    }
}
BENCHMARK(BM_SkinGenerator)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setStyleSheet(SkinResources::StyleSheet());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
