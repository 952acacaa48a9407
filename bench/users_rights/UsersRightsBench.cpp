// The rights value and the account pages at size: effective rights over a deep area tree against
// one map lookup, the user manager's rebuild against a bare walk of the accounts, the picker's
// tree at two sizes, and the right change page's difference for many entries.
#include <benchmark/benchmark.h>

#include "bench/common/QtBenchMain.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstring>
#include <map>
#include <vector>

#include "corvane/config/AppBasicConfig.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/users/AddResourceBox.h"
#include "corvane/users/Rights.h"
#include "corvane/users/UserManagerBodyDlg.h"
#include "corvane/users/UserRightChangeDlg.h"
#include "layer3_abstract/ConfigPack.h"
#include "lexora/Lexora.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/Tandrel.h"
#include "tests/platform/carrow/observers/PackBuilder.h"

namespace {

using namespace CONFIGPACK_STRUCT;

// Areas 1..levels in a chain under one another, then `areas` leaf areas under the last, and
// `channels` channels of 100-channel devices spread over the leaf areas. Returns a channel ID.
unsigned int BuildTree(int levels, int areas, int channels)
{
    TANDREL_Quit();
    TANDREL_Initial(0x1201);
    std::vector<_ncfg_area_info> areaRecords;
    std::vector<_ncfg_disptch_device_info> links;
    auto area = [&](unsigned int id, unsigned int parent) {
        _ncfg_area_info a{};
        a.nodeID = id;
        std::strcpy(a.name, "area");
        areaRecords.push_back(a);
        links.push_back({id, parent});
    };
    for (int i = 1; i <= levels; ++i)
        area(i, i - 1);
    const unsigned int firstLeaf = 1000;
    for (int i = 0; i < areas; ++i)
        area(firstLeaf + i, levels);
    std::vector<_ncfg_device_info> devices;
    std::vector<_ncfg_device_ch_info> chans;
    const unsigned int firstChannel = 100000;
    for (int c = 0; c < channels; ++c) {
        const unsigned int device = 50000 + c / 100;
        if (c % 100 == 0) {
            _ncfg_device_info d{};
            d.nodeID = device;
            d.nodeType = 0x102;
            d.channelCount = 100;
            std::strcpy(d.name, "dvr");
            devices.push_back(d);
        }
        _ncfg_device_ch_info ch{};
        ch.deviceID = device;
        ch.channelNumber = c % 100;
        ch.nodeID = firstChannel + c;
        std::strcpy(ch.name, "ch");
        chans.push_back(ch);
        links.push_back({firstChannel + c, firstLeaf + (areas ? c % areas : 0)});
    }
    CConfigPack pack;
    TEST_PACK::AddBlock(pack, 524, OPERATOR_ADD, areaRecords);
    TEST_PACK::AddBlock(pack, 513, OPERATOR_ADD, devices);
    TEST_PACK::AddBlock(pack, 514, OPERATOR_ADD, chans);
    TEST_PACK::AddBlock(pack, 525, OPERATOR_ADD, links);
    TANDREL_UpdateNodeInfo(&pack);
    return firstChannel + channels / 2;
}

void BM_GetNodeRight(benchmark::State& state)
{
    const unsigned int channel = BuildTree(5, 1, 10000);
    CRights rights(1u, 0x3Full); // only the top area holds an entry
    std::map<unsigned int, unsigned long long> map{{1u, 0x3Full}};
    for (unsigned int i = 0; i < 1000; ++i)
        map[200000 + i] = i;
    const int n = 10000;
    double walkNs = 0, findNs = 0;
    unsigned long long sink = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < n; ++i) {
            unsigned long long mask = 0;
            rights.GetNodeRight(channel, mask);
            sink += mask;
        }
        walkNs += t.nsecsElapsed();
        t.restart();
        for (int i = 0; i < n; ++i) {
            auto it = map.find(1u + (i & 1));
            sink += it == map.end() ? 0 : it->second;
        }
        findNs += t.nsecsElapsed();
    }
    benchmark::DoNotOptimize(sink);
    const double calls = double(state.iterations()) * n;
    state.counters["ns_per_call"] = walkNs / calls;
    state.counters["ratio_to_map_find"] = findNs > 0 ? walkNs / findNs : 0;
}

void BM_UserManagerRebuild(benchmark::State& state)
{
    OSPRY_Quit();
    OSPRY_Initial(0x1201);
    std::vector<_user_info> users;
    for (unsigned int i = 0; i < 1000; ++i) {
        _user_info u{};
        u.userID = 2 + 2 * i;
        u.userLevel = i == 0 ? 5 : 2;
        std::snprintf(u.name, sizeof(u.name), "user%u", i);
        std::strcpy(u.email, "user@example.org");
        std::strcpy(u.tel, "0123456789");
        std::strcpy(u.description, "an operator");
        users.push_back(u);
    }
    CConfigPack pack;
    TEST_PACK::AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, OPERATOR_ADD, users);
    OSPRY_UpdateNodeInfo(&pack);
    CAppBasicConfig::Instance()->SetCurrLoginUserID(2);
    UserManagerBodyDlg page;
    double pageNs = 0, walkNs = 0;
    size_t sink = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        page.InitialUserList();
        pageNs += t.nsecsElapsed();
        t.restart();
        CAllUserIterator it;
        while (CUserNode* user = it.GetNext()) {
            char name[128] = {}, phone[32] = {}, email[128] = {}, description[512] = {};
            user->GetAccountName(name, sizeof(name));
            user->GetPhoneNum(phone, sizeof(phone));
            user->GetEmail(email, sizeof(email));
            user->GetDescription(description, sizeof(description));
            sink += std::strlen(name) + std::strlen(phone) + std::strlen(email) + std::strlen(description) +
                    (user->IsLock() ? 1 : 0) + (user->IsOperator() ? 1 : 0);
        }
        walkNs += t.nsecsElapsed();
    }
    benchmark::DoNotOptimize(sink);
    const double n = double(state.iterations());
    state.counters["rebuild_ms"] = pageNs / n / 1e6;
    state.counters["ratio_to_walk"] = walkNs > 0 ? pageNs / walkNs : 0;
}

double PickerMs(int channels)
{
    BuildTree(1, 500, channels);
    QElapsedTimer t;
    t.start();
    USER::AddResourceBox box(true);
    return t.nsecsElapsed() / 1e6;
}

void BM_PickerTree(benchmark::State& state)
{
    double smallMs = 0, largeMs = 0;
    for (auto _ : state) {
        smallMs += PickerMs(10000);
        largeMs += PickerMs(20000);
    }
    const double n = double(state.iterations());
    state.counters["ms_10000"] = smallMs / n;
    state.counters["ratio_20000_to_10000"] = smallMs > 0 ? largeMs / smallMs : 0;
}

void BM_ConvertDataToPack(benchmark::State& state)
{
    TANDREL_Quit();
    TANDREL_Initial(0x1201);
    OSPRY_Quit();
    OSPRY_Initial(0x1201);
    _user_info u{};
    u.userID = 4;
    u.userLevel = 2;
    std::strcpy(u.name, "many");
    std::vector<_node_access_rights> rights;
    for (unsigned int i = 0; i < 10000; ++i)
        rights.push_back({4, 100 + 2 * i, 0x6});
    CConfigPack pack;
    TEST_PACK::AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, OPERATOR_ADD, std::vector<_user_info>{u});
    TEST_PACK::AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, OPERATOR_ADD, rights);
    OSPRY_UpdateNodeInfo(&pack);
    UserRightChangeDlg page;
    double ns = 0;
    for (auto _ : state) {
        page.SetExeParam(4, _tagFunc_Page_Jump_Param());
        // Every entry changes, a third is removed, as many are added.
        for (unsigned int i = 0; i < 10000; ++i) {
            if (i % 3 == 0)
                page.editedRights().RemoveNodeRight(100 + 2 * i);
            else
                page.editedRights().SetNodeRight(100 + 2 * i, 0x7);
        }
        for (unsigned int i = 0; i < 3334; ++i)
            page.editedRights().SetNodeRight(900000 + i, 0x2);
        page.CreateConfigPack();
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(page.ConvertDataToPack());
        ns += t.nsecsElapsed();
        page.ReleaseConfigPack();
    }
    state.counters["ms"] = ns / double(state.iterations()) / 1e6;
}

BENCHMARK(BM_GetNodeRight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UserManagerRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickerTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertDataToPack)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchbase::QtBenchSetup setup;
    setup.prepare = [] { qApp->setStyleSheet(SkinResources::StyleSheet()); };
    setup.cleanUp = [] {
        LANGUAGE_SRC_Quit();
        OSPRY_Quit();
        TANDREL_Quit();
    };
    return benchbase::RunQtBenchmarks(argc, argv, setup);
}
