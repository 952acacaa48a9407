// Export, check and import of a large installation, and saving the settings file.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/ExImportDataManager.h"
#include "corvane/config/LocalConfigManager.h"
#include "platform/carrow/Carrow.h"
#include "platform/halvard/Halvard.h"
#include "platform/ospry/Ospry.h"
#include "platform/wendle/Wendle.h"
#include "tandrel/Tandrel.h"

namespace {

using namespace CONFIGPACK_STRUCT;

template <class R>
void AddBlock(CConfigPack& pack, unsigned int id, const std::vector<R>& records)
{
    pack.AddListItemInfo(records, id, OPERATOR_ADD, 0);
}

// 2,000 devices with 32 channels each, in the database and in the node library.
struct Installation {
    // The steps depend on each other: the folder is set before the libraries start, the schema is
    // written through a bare SQLite handle that is closed before the database manager gets the
    // path, and the export at the end needs the filled database and libraries.
    Installation()
    {
        CConfigPaths::SetProgramFolder(dir.path());
        CARROW_SetExePath(QFile::encodeName(dir.path()).constData());
        const std::string db = dir.filePath("SystemDb.db3").toStdString();
        std::ifstream in(KORVEL_SOURCE_DIR "/data/SystemDb.sql");
        std::stringstream schema;
        schema << in.rdbuf();
        sqlite3* handle = nullptr;
        sqlite3_open(db.c_str(), &handle);
        sqlite3_exec(handle, schema.str().c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(handle);
        CDatabaseManager::Instance()->Initial(0x1201, QString::fromStdString(db));
        TANDREL_Initial(0x1201);
        OSPRY_Initial(0x1201);
        SCHE_Initial();
        HALVARD_Initial(0x1201);
        QFile app(dir.filePath("Korvel.ini"));
        app.open(QIODevice::WriteOnly);
        app.write("[LoginServerList]\n");
        app.close();

        std::vector<_ncfg_device_info> devices;
        std::vector<_ncfg_device_ch_info> channels;
        std::vector<_ncfg_ch_stream_info> streams;
        for (uint32_t d = 0; d < 2000; ++d) {
            _ncfg_device_info dev{};
            // Devices are 100 IDs apart to leave room for their channels. Device 1 is 100100 and
            // its channels run from 100102 to 100164, below device 2 at 100200. More than 49
            // channels per device would run into the next one.
            dev.nodeID = 100000 + d * 100;
            std::snprintf(dev.name, sizeof(dev.name), "recorder %u", d);
            std::strcpy(dev.address, "127.0.10.1");
            dev.port = 9000;
            dev.channelCount = 32;
            dev.nodeType = 0x101;
            devices.push_back(dev);
            for (uint32_t c = 0; c < 32; ++c) {
                _ncfg_device_ch_info ch{};
                ch.deviceID = dev.nodeID;
                ch.channelNumber = c;
                ch.nodeID = dev.nodeID + 2 + 2 * c;
                std::snprintf(ch.name, sizeof(ch.name), "camera %u", c);
                channels.push_back(ch);
                // One stream record per channel, tied to it by the same node ID: 64,000 of each in
                // all.
                _ncfg_ch_stream_info s{};
                s.nodeID = ch.nodeID;
                streams.push_back(s);
            }
        }
        CConfigPack pack;
        AddBlock(pack, 513, devices);
        AddBlock(pack, 514, channels);
        AddBlock(pack, 527, streams);
        // An export that the check accepts carries a super administrator.
        _user_info super{};
        std::strcpy(super.name, "admin");
        super.userID = 50;
        super.userLevel = 5;
        AddBlock(pack, 1281, std::vector<_user_info>{super});
        // The database and both node libraries take the same pack, so they agree on the
        // installation before it is exported.
        CDatabaseManager::Instance()->UpdateDataToDataBase(&pack);
        TANDREL_UpdateNodeInfo(&pack);
        OSPRY_UpdateNodeInfo(&pack);
        exportPath = dir.filePath("large.cfg");
        // Written once, outside any timing: the check and import benchmarks read this file, and
        // its size is the byte count behind the throughput figures.
        CExImportDataManager().ExportData(exportPath);
        fileSize = QFileInfo(exportPath).size();
    }
    QTemporaryDir dir;
    QString exportPath;
    int64_t fileSize = 0;
};

// Built on the first call and shared from then on. The benchmarks call it ahead of their loops, so
// the costly set-up is not timed, and it is not repeated when the library calls a benchmark
// function again to settle the iteration count.
Installation& Large()
{
    static Installation installation;
    return installation;
}

void BM_ExportData(benchmark::State& state)
{
    Installation& inst = Large();
    // A second file name, so the export that the other benchmarks read is not overwritten.
    const QString target = inst.dir.filePath("again.cfg");
    for (auto _ : state)
        benchmark::DoNotOptimize(CExImportDataManager().ExportData(target));
    state.SetBytesProcessed(state.iterations() * inst.fileSize);
}
BENCHMARK(BM_ExportData)->Unit(benchmark::kMillisecond);

void BM_CheckFile(benchmark::State& state)
{
    Installation& inst = Large();
    for (auto _ : state) {
        // A new manager for each pass, so its construction and destruction count, and no member
        // state of an earlier check is reused.
        CExImportDataManager mgr;
        benchmark::DoNotOptimize(mgr.CheckFile(inst.exportPath));
    }
    state.SetBytesProcessed(state.iterations() * inst.fileSize);
}
BENCHMARK(BM_CheckFile)->Unit(benchmark::kMillisecond);

void BM_ImportData(benchmark::State& state)
{
    Installation& inst = Large();
    CExImportDataManager checked;
    checked.CheckFile(inst.exportPath);
    CConfigPack::BlockInfoList blocks;
    // The data that the replace step needs is taken out of the checked file once, ahead of the
    // loop. front() below requires that the file holds at least one such block.
    checked.CheckedPack()->GetItemBlockInfoList(258, blocks);
    CConfigPack model;
    const size_t head = sizeof(_ncfg_item_head);
    // The block's content after its item head is itself a serialised pack, so the head is skipped
    // and its size taken off the length.
    model.SetConfigBlockByID(blocks.front().pBuf + head, blocks.front().nLen - static_cast<int>(head));
    double importSeconds = 0, replaceSeconds = 0;
    for (auto _ : state) {
        // Both steps run back to back in each pass and are timed apart, so the ratio compares them
        // under like conditions. The benchmark's own time per iteration covers the two together.
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(CExImportDataManager().ImportData(inst.exportPath));
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(CDatabaseManager::Instance()->ReplaceAllItem(&model));
        auto t2 = std::chrono::steady_clock::now();
        importSeconds += std::chrono::duration<double>(t1 - t0).count();
        replaceSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.SetBytesProcessed(state.iterations() * inst.fileSize);
    // Import time as a multiple of the bare replace: 3 s against 2 s gives 1.5. It is 0 when no
    // replace time was measured.
    state.counters["ratio_to_ReplaceAllItem"] = replaceSeconds > 0 ? importSeconds / replaceSeconds : 0;
}
BENCHMARK(BM_ImportData)->Unit(benchmark::kMillisecond);

// 20 live views of 128 cells and 500 dwell entries.
void BM_SaveAllConfig(benchmark::State& state)
{
    // A folder of its own keeps the saved settings apart from those of the large installation.
    QTemporaryDir dir;
    CConfigPaths::SetProgramFolder(dir.path());
    CARROW_SetExePath(QFile::encodeName(dir.path()).constData());
    // The manager is handed a pointer to this local object, so Quit and Release must run before
    // the function returns.
    CCfgItemFactory_MC factory;
    CLocalConfigManager* mgr = CLocalConfigManager::Instance();
    mgr->Initial(&factory);
    mgr->LoadConfig();
    CConfigPack pack;
    std::vector<_tagView_Item_Info> views;
    std::vector<_tagPreview_Page_Info> cells;
    for (uint32_t v = 0; v < 20; ++v) {
        _tagView_Item_Info view{};
        // Odd IDs from 900001 to 900039, one for each of the 20 views.
        view.viewID = 900001 + 2 * v;
        view.pageType = 1;
        std::snprintf(view.name, sizeof(view.name), "live %u", v);
        views.push_back(view);
        _tagPreview_Page_Info page{};
        // Ties the page to its view. Every page shows the same 128 nodes, 1000 to 1127.
        page.viewID = view.viewID;
        page.cellCount = 128;
        for (int c = 0; c < 128; ++c)
            page.cellNodeID[c] = 1000 + static_cast<uint32_t>(c);
        cells.push_back(page);
    }
    // The views are added first; the cells follow as a modification that names those views by ID.
    pack.AddListItemInfo(views, 0x20008, OPERATOR_ADD, 0);
    pack.AddListItemInfo(cells, 0x20009, OPERATOR_MODIFY, 0);
    std::vector<_tagDWell_Item_Info> dwell(500);
    for (uint32_t i = 0; i < 500; ++i) {
        dwell[i] = _tagDWell_Item_Info{};
        dwell[i].id = 2000000 + i;
        // Alternates the two types, 250 entries of each: even entries get 2, odd ones 1.
        dwell[i].type = i % 2 ? 1 : 2;
        std::snprintf(dwell[i].name, sizeof(dwell[i].name), "entry %u", i);
    }
    pack.AddListItemInfo(dwell, 0x20006, OPERATOR_ADD, 0);
    // Applied once ahead of the loop, so only the saving is timed, on the same settings in each
    // pass.
    mgr->Update(&pack);
    for (auto _ : state)
        benchmark::DoNotOptimize(mgr->SaveAllConfig());
    mgr->Quit();
    CLocalConfigManager::Release();
    // The local folder is deleted on return, so the program folder goes back to one that lives
    // until the program ends. If no earlier benchmark has built the large installation, this call
    // does.
    CConfigPaths::SetProgramFolder(Large().dir.path());
}
BENCHMARK(BM_SaveAllConfig)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
