// The settings pages on the GUI thread: the settings menu built from a layout file of 50 groups
// of 10 links (beside a bare XML pass over the same file), and a show of the manual alarm page
// with 2,000 devices of 16 outputs (beside a bare walk over the same devices).
#include <benchmark/benchmark.h>

#include "bench/common/QtBenchMain.h"

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/system/SystemConfigBodyDlg.h"
#include "corvane/system/SystemManualTriggerCmdDlg.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QShowEvent>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstring>

namespace {

// Compares two settings pages with the least work that reads the same data, so the ratios show
// what the widgets add. Each benchmark prepares its input once, a layout file or a set of device
// nodes, then times page and baseline in turn within every iteration. For the menu the baseline is
// a stream reader that counts start elements and stops at the end of the document or at a parse
// error. For the alarm page it is a walk over the nodes.
int bareXmlPass(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QXmlStreamReader r(&f);
    int elements = 0;
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement)
            ++elements;
    return elements;
}

void BM_SettingsMenu(benchmark::State& state)
{
    QTemporaryDir dir;
    QByteArray xml = "<?xml version=\"1.0\"?><sysConfig><systemManager>";
    // Each group has 5 elements of its own and 10 links. With the two outer elements that makes 50
    // x 15 + 2 = 752, the count bareXmlPass returns.
    for (int g = 0; g < 50; ++g) {
        xml += "<mainItem><id>CMDID_G" + QByteArray::number(g) + "</id><name>IDCS_BASIC_CONFIG</name>"
               "<imgName>funcPane_log.png</imgName><subItem>";
        for (int l = 0; l < 10; ++l)
            xml += "<item id=\"CMDID_L" + QByteArray::number(l) + "\" name=\"IDCS_BROWSE\"/>";
        xml += "</subItem></mainItem>";
    }
    xml += "</systemManager></sysConfig>";
    QFile f(dir.filePath("FuncPaneCfg.xml"));
    f.open(QIODevice::WriteOnly);
    f.write(xml);
    // Closing writes out the buffered text before the menu and the bare pass open the file by its
    // path.
    f.close();
    // Must come before the menu is built, so that it finds this layout file.
    CConfigPaths::SetProgramFolder(dir.path());
    double build = 0, bare = 0;
    long n = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        {
            // The inner scope ends before the clock is read, so build time includes destroying the
            // menu.
            SystemConfigBodyDlg menu;
            benchmark::DoNotOptimize(menu.boards().size());
        }
        build += t.nsecsElapsed();
        t.restart();
        benchmark::DoNotOptimize(bareXmlPass(dir.filePath("FuncPaneCfg.xml")));
        bare += t.nsecsElapsed();
        ++n;
    }
    state.counters["build_ms"] = build / n / 1e6;
    state.counters["bare_xml_ms"] = bare / n / 1e6;
    state.counters["ratio_to_bare_xml"] = bare > 0 ? build / bare : 0;
    CConfigPaths::SetProgramFolder(QString());
}
BENCHMARK(BM_SettingsMenu)->Iterations(10);

int bareDeviceWalk()
{
    int sum = 0;
    CPUIterator it;
    while (it.HasNext()) {
        CLocalNode* node = it.GetNext();
        char name[128] = {};
        node->GetNodeFullName(name, sizeof name);
        // Name lengths and output counts go into the sum, so neither call can be dropped as
        // unused.
        sum += static_cast<int>(std::strlen(name)) + static_cast<int>(node->GetAlarmOutNum());
    }
    return sum;
}

void BM_ManualAlarmShow(benchmark::State& state)
{
    TANDREL_Initial(0x1201);
    CConfigPack pack;
    // Adds one block per device, with IDs 1000 to 2999. A block holds a single record, which is
    // why recordSize and dataLength are equal.
    for (uint32_t i = 0; i < 2000; ++i) {
        CONFIGPACK_STRUCT::_ncfg_device_info dev{};
        dev.nodeID = 1000 + i;
        std::snprintf(dev.name, sizeof dev.name, "recorder %u", i);
        dev.nodeType = 0x101;
        dev.alarmOutCount = 16;
        CONFIGPACK_STRUCT::_ncfg_item_head head{};
        head.itemID = CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO;
        head.recordCount = 1;
        head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
        head.recordSize = sizeof dev;
        head.dataLength = sizeof dev;
        pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&dev), int(sizeof dev));
    }
    // The nodes have to be in place before the page is shown, as both the page and the bare walk
    // read them.
    TANDREL_UpdateNodeInfo(&pack);
    SystemManualTriggerCmdDlg page;
    double show = 0, bare = 0;
    long n = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QShowEvent ev;
        // Sends the show event straight to the page, which never becomes visible. The handler has
        // finished when sendEvent returns, so its work is timed without window system or painting;
        // anything it posts for later is not included.
        QApplication::sendEvent(&page, &ev);
        show += t.nsecsElapsed();
        t.restart();
        benchmark::DoNotOptimize(bareDeviceWalk());
        bare += t.nsecsElapsed();
        ++n;
    }
    state.counters["show_ms"] = show / n / 1e6;
    state.counters["bare_walk_ms"] = bare / n / 1e6;
    state.counters["ratio_to_bare_walk"] = bare > 0 ? show / bare : 0;
    TANDREL_Quit();
}
BENCHMARK(BM_ManualAlarmShow)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return benchbase::RunQtBenchmarks(argc, argv);
}
