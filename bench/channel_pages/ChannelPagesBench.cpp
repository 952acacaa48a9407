// The channel pages. Every page observes the configuration controller, so every result of the
// program reaches all fourteen pages: one foreign result against fourteen bare virtual calls that
// compare an integer, and against fourteen such observers each listed with an observable.
// Opening the encoding page on a 64-channel recorder with a controller that answers at once, and
// one main frame-rate change with its budget check. A 255-step brightness drag against a
// simulated recorder, per step, against 255 bare colour commands. One move of a motion-area drag
// against a bare loop of the same cell tests. Filling the preset page with 255 presets and 32
// cruises; stopping a cruise preview during a 60 s dwell.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

#include <atomic>
#include <chrono>
#include <thread>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "corvane/channelconfig/DeviceMonitorSpotImgQualityDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotImgSetupDlg.h"
#include "corvane/channelconfig/MotionArea.h"
#include "corvane/channelconfig/DeviceMonitorSpotMotionAlarmDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotPTZCruiseSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotPTZPresetSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotRecordSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotVideoLossDlg.h"
#include "corvane/display/BEX_RealStreamPlay.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/HelperBase.h"
#include "lexora/Lexora.h"
#include "platform/brasko/Brasko.h"
#include "platform/ospry/Ospry.h"
#include "quillet/Quillet.h"
#include "quillet/QuilletRequest.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/devconfig/DevConfigFixture.h"

typedef MV_INTERACTION_DEF::event_notify_param EventParam;

namespace {

constexpr unsigned kBig = 500;     // 64 channels, no device behind it
constexpr unsigned kSim = 900;     // the simulated recorder

struct Bare {
    virtual ~Bare() = default;
    virtual void Call(unsigned long long task) = 0;
};
struct BareImpl : Bare {
    void Call(unsigned long long task) override
    {
        if (task == m_task)
            ++hits;
    }
    unsigned long long m_task = 7;
    unsigned hits = 0;
};

// A page's shape before the pages shared one observer: each its own entry in the observer list.
struct ListedBare : CSyncObserver<EventParam> {
    ~ListedBare() override { LeaveAllObservables(); }
    void Update(EventParam e, CSyncObservable<EventParam>*) override
    {
        if (e.words[2] == m_task)
            ++hits;
    }
    unsigned long long m_task = 7;
    unsigned hits = 0;
};

// Answers every request at once with the reply it holds.
class AnsweringCtrl : public CAppConfigCtrl
{
public:
    unsigned int GetConfig(unsigned int, const char*, int) override { return ++m_next; }
    bool ExecuteTask(unsigned int task) override
    {
        EventParam e;
        e.words[0] = APP_CONFIG_EVENT::GET_CONFIG_OK;
        e.words[2] = task;
        NotifyObserver(e);
        return true;
    }
    bool GetResultInfo(unsigned int, CMarkupSTL& out) override { return out.SetDoc(reply); }
    std::string reply;

private:
    unsigned m_next = 1000;
};

std::string BigRecorder()
{
    std::string x = "<device_config_info dev_type=\"dvr\"><device_channel_num>64</device_channel_num><channels "
                    "total_rate_main=\"1\" total_rate=\"6400\">";
    for (int ch = 0; ch < 64; ++ch) {
        x += "<channel index=\"" + std::to_string(ch) + "\"><streams supportcopytoall=\"yes\">";
        for (int s = 0; s < 2; ++s)
            x += "<stream index=\"" + std::to_string(s) + "\"><resolution sel=\"1\"><item id=\"1\" name=\"D1\">"
                 "<rate_list min=\"1\" max=\"25\"/><bitrate_list><item id=\"512\">512</item><item id=\"1024\">1024"
                 "</item></bitrate_list></item><item id=\"2\" name=\"CIF\"><rate_list min=\"1\" max=\"25\"/>"
                 "<bitrate_list><item id=\"256\">256</item></bitrate_list></item></resolution><rate>25</rate>"
                 "<encode_mode sel=\"0\"><item id=\"0\">vbr</item><item id=\"1\">cbr</item></encode_mode>"
                 "<bitrate sel=\"512\"/><quality sel=\"1\"><item id=\"1\">medium</item></quality></stream>";
        x += "</streams></channel>";
    }
    return x + "</channels></device_config_info>";
}

struct World {
    World()
    {
        TANDREL_Initial(0x1201);
        BRASKO_SetCurrentAppNodeID(1);
        QUILLET_Initial(0x1201, 0);
        OSPRY_Initial(0x1201);
        CONFIGPACK_STRUCT::_user_info info;
        std::memset(&info, 0, sizeof info);
        std::strncpy(info.name, "super", sizeof info.name - 1);
        info.userID = 1;
        info.userLevel = 5;
        CONFIGPACK_STRUCT::_ncfg_item_head head{};
        head.itemID = CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO;
        head.recordCount = 1;
        head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
        head.recordSize = sizeof info;
        head.dataLength = sizeof info;
        CConfigPack pack;
        pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&info), static_cast<int>(sizeof info));
        OSPRY_UpdateNodeInfo(&pack);
        CAppBasicConfig::Instance()->SetCurrLoginUserID(1);
        devsim::DeviceConfig config;
        config.channels = 4;
        config.accounts = {{"admin", "secret"}};
        sim.reset(new devsim::Device(config));
        sim->Start();
        devconfig_test::AddTreeDevices({{kBig, 0x102, devconfig_test::ClosedPort(), 64, "big"},
                                        {kSim, 0x102, sim->Port(), 4, "sim"}});
        CAppConfigCtrl::Instance()->Initial(&hook);
        QUILLET_Start();
        devconfig_test::Eventually([] { return BRASKO_HasNetNode(kSim); }, 15000);
    }
    ~World()
    {
        QUILLET_Stop();
        QUILLET_Quit();
        CAppConfigCtrl::Release();
        TANDREL_ClearNodeInfo();
        sim->Stop();
        OSPRY_Quit();
    }
    CHelperBase hook;
    std::unique_ptr<devsim::Device> sim;
};

World* g_world = nullptr;

void BM_ForeignResultToFourteenPages(benchmark::State& state)
{
    std::vector<std::unique_ptr<DeviceMonitorSpotConfigBaseDlg>> pages;
    for (int i = 0; i < 14; ++i) {
        switch (i % 5) {
        case 0: pages.emplace_back(new DeviceMonitorSpotImgSetupDlg); break;
        case 1: pages.emplace_back(new DeviceMonitorSpotImgQualityDlg); break;
        case 2: pages.emplace_back(new DeviceMonitorSpotRecordSetupDlg); break;
        case 3: pages.emplace_back(new DeviceMonitorSpotMotionAlarmDlg); break;
        default: pages.emplace_back(new DeviceMonitorSpotVideoLossDlg); break;
        }
    }
    EventParam e;
    e.words[0] = APP_CONFIG_EVENT::GET_CONFIG_OK;
    e.words[2] = 0xFFFFFF;
    CAppConfigCtrl* ctrl = CAppConfigCtrl::Instance();
    std::vector<std::unique_ptr<Bare>> bare;
    for (int i = 0; i < 14; ++i)
        bare.emplace_back(new BareImpl);
    const auto baseline = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < 1000; ++n)
            for (auto& b : bare)
                b->Call(e.words[2] + unsigned(n));
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / 1000;
    };
    CSyncObservable<EventParam> list;
    std::vector<std::unique_ptr<ListedBare>> listed;
    for (int i = 0; i < 14; ++i) {
        listed.emplace_back(new ListedBare);
        list.AddObserver(listed.back().get());
    }
    double pagesNs = 0;
    double bareNs = 0;
    double listedNs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < 1000; ++n)
            ctrl->NotifyObserver(e);
        pagesNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / 1000;
        bareNs += baseline();
        start = std::chrono::steady_clock::now();
        for (int n = 0; n < 1000; ++n)
            list.NotifyObserver(e);
        listedNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / 1000;
    }
    state.counters["delivery_ns"] = pagesNs / double(state.iterations());
    state.counters["bare_ns"] = bareNs / double(state.iterations());
    state.counters["ratio"] = bareNs > 0 ? pagesNs / bareNs : 0;
    // Fourteen observers each in the list, comparing an integer, against the same bare calls.
    state.counters["listed_ns"] = listedNs / double(state.iterations());
    state.counters["listed_ratio"] = bareNs > 0 ? listedNs / bareNs : 0;
}

void BM_OpenEncodingOn64Channels(benchmark::State& state)
{
    CAppConfigCtrl* real = CAppConfigCtrl::m_instance;
    auto* fake = new AnsweringCtrl;
    fake->reply = BigRecorder();
    CAppConfigCtrl::m_instance = fake;
    double openMs = 0;
    double changeUs = 0;
    {
        DeviceMonitorSpotImgQualityDlg page;
        page.resize(1300, 800);
        page.show();
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            page.SetExeParam(kBig + 1 + 10, _tagFunc_Page_Jump_Param());
            while (!page.body()->isVisibleTo(&page))
                QApplication::processEvents();
            openMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            QComboBox* rate = page.mainColumn().frameRate;
            start = std::chrono::steady_clock::now();
            rate->setCurrentIndex(rate->currentIndex() == 10 ? 11 : 10);
            changeUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        }
    }
    CAppConfigCtrl::m_instance = real;
    delete fake;
    state.counters["open_ms"] = openMs / double(state.iterations());
    state.counters["rate_change_us"] = changeUs / double(state.iterations());
}

void BM_BrightnessDragAgainstDevsim(benchmark::State& state)
{
    DeviceMonitorSpotImgSetupDlg page;
    page.resize(1300, 800);
    page.show();
    page.SetExeParam(kSim + 1, _tagFunc_Page_Jump_Param());
    for (int i = 0; i < 2000 && !page.isLoaded(); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    QSlider* slider = page.slider(DeviceMonitorSpotImgSetupDlg::BRIGHTNESS);
    slider->setRange(0, 255);
    double stepUs = 0;
    double bareUs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int v = 0; v < 255; ++v)
            slider->setValue(slider->value() == v ? v + 1 : v);
        stepUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / 255;
        start = std::chrono::steady_clock::now();
        for (int v = 0; v < 255; ++v)
            QUILLET_SetChannelColor(kSim + 1, v, 128, 128, 128);
        bareUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / 255;
    }
    state.counters["step_us"] = stepUs / double(state.iterations());
    state.counters["bare_us"] = bareUs / double(state.iterations());
    state.counters["ratio"] = bareUs > 0 ? stepUs / bareUs : 0;
    state.counters["loaded"] = page.isLoaded() ? 1 : 0;
}

// One move of a motion drag on a 22 x 18 grid: the cell tests, the bits and the hand-over of the
// 528-byte record to a player, against a bare loop of the same rectangle tests.
void BM_MotionDragMove(benchmark::State& state)
{
    MotionArea::Record record{};
    record.columns = 22;
    record.rows = 18;
    CBEX_RealStreamPlay player;
    const QRect box(100, 100, 425, 300);
    const int moves = 2000;
    volatile int hits = 0;
    const auto bare = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < moves; ++n) {
            const QRect drag(QPoint(105, 105), QPoint(150 + n % 300, 140 + n % 200));
            const double sx = 424.0 / 22, sy = 299.0 / 18;
            for (int r = 0; r < 18; ++r)
                for (int c = 0; c < 22; ++c) {
                    const int left = int(c * sx + box.left()), top = int(r * sy + box.top());
                    hits = hits + QRect(QPoint(left, top), QPoint(left + int(sx) - 1, top + int(sy) - 1)).intersects(drag);
                }
        }
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / moves;
    };
    double moveUs = 0;
    double bareUs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < moves; ++n) {
            MotionArea::ApplyDrag(record, box, QRect(QPoint(105, 105), QPoint(150 + n % 300, 140 + n % 200)),
                                  n % 2 == 0);
            player.SetMotionAreaInfo(record);
        }
        moveUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / moves;
        bareUs += bare();
    }
    state.counters["move_us"] = moveUs / double(state.iterations());
    state.counters["bare_us"] = bareUs / double(state.iterations());
    state.counters["ratio"] = bareUs > 0 ? moveUs / bareUs : 0;
}

// 255 presets and 32 cruises of four points on one channel of the 64-channel recorder.
std::string PresetsAndCruises()
{
    std::string x = "<device_config_info dev_type=\"dvr\"><device_channel_num>64</device_channel_num><channels>"
                    "<channel index=\"10\"><ptz><presets max_count=\"255\" name_max_len=\"32\">";
    for (int n = 0; n < 255; ++n)
        x += "<preset index=\"" + std::to_string(n) + "\" switch=\"on\">cHJlc2V0</preset>";
    x += "</presets><cruise_dwell_time_list min=\"1\" max=\"60\"/><cruises cruise_max_count=\"32\">";
    for (int c = 0; c < 32; ++c) {
        x += "<cruise index=\"" + std::to_string(c) + "\" name=\"dG91cg==\" cruisepointcount=\"4\">";
        for (int p = 0; p < 4; ++p)
            x += "<cruise_point preset_index=\"" + std::to_string(c * 4 + p) +
                 "\" dwell_speed=\"4\" dwell_time_list_sec=\"5\"/>";
        x += "</cruise>";
    }
    return x + "</cruises></ptz></channel></channels></device_config_info>";
}

void BM_FillPresetPageWith255PresetsAnd32Cruises(benchmark::State& state)
{
    CAppConfigCtrl* real = CAppConfigCtrl::m_instance;
    auto* fake = new AnsweringCtrl;
    fake->reply = PresetsAndCruises();
    CAppConfigCtrl::m_instance = fake;
    double fillMs = 0;
    int rows = 0;
    {
        DeviceMonitorSpotPTZPresetSetupDlg page;
        page.resize(1300, 800);
        page.show();
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            page.SetExeParam(kBig + 1 + 10, _tagFunc_Page_Jump_Param());
            while (!page.body()->isVisibleTo(&page))
                QApplication::processEvents();
            fillMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            rows = page.variableList()->topLevelItemCount();
        }
    }
    CAppConfigCtrl::m_instance = real;
    delete fake;
    state.counters["fill_ms"] = fillMs / double(state.iterations());
    state.counters["rows"] = rows;
}

// A preview of one point with a 60 s dwell: from the stop to the end of the thread.
void BM_StopCruisePreviewDuringALongDwell(benchmark::State& state)
{
    CAppConfigCtrl* real = CAppConfigCtrl::m_instance;
    auto* fake = new AnsweringCtrl;
    fake->reply = "<device_config_info dev_type=\"dvr\"><device_channel_num>64</device_channel_num><channels>"
                  "<channel index=\"10\"><ptz><cruises cruise_max_count=\"8\"><cruise index=\"0\" name=\"dG91cg==\">"
                  "<cruise_point preset_index=\"0\" dwell_speed=\"4\" dwell_time_list_sec=\"60\"/></cruise>"
                  "</cruises></ptz></channel></channels></device_config_info>";
    CAppConfigCtrl::m_instance = fake;
    double stopMs = 0;
    {
        DeviceMonitorSpotPTZCruiseSetupDlg page;
        page.resize(1300, 800);
        page.show();
        page.SetExeParam(kBig + 1 + 10, _tagFunc_Page_Jump_Param());
        while (!page.body()->isVisibleTo(&page))
            QApplication::processEvents();
        std::atomic<int> dwells{0};
        page.SetDwellWait([&dwells](CMyEvent& wake, unsigned int ms) {
            ++dwells;
            wake.WaitEvent(ms);
        });
        page.cruiseList()->setCurrentItem(page.cruiseList()->topLevelItem(0));
        for (auto _ : state) {
            const int before = dwells;
            page.HanddlePreviewOperate();
            while (dwells == before)
                std::this_thread::yield();
            const auto start = std::chrono::steady_clock::now();
            page.HanddlePreviewOperate();
            stopMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    CAppConfigCtrl::m_instance = real;
    delete fake;
    state.counters["stop_ms"] = stopMs / double(state.iterations());
}

BENCHMARK(BM_ForeignResultToFourteenPages)->Iterations(20);
BENCHMARK(BM_MotionDragMove)->Iterations(5);
BENCHMARK(BM_OpenEncodingOn64Channels)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrightnessDragAgainstDevsim)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPresetPageWith255PresetsAnd32Cruises)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopCruisePreviewDuringALongDwell)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    benchmark::Initialize(&argc, argv);
    {
        World world;
        g_world = &world;
        benchmark::RunSpecifiedBenchmarks();
        g_world = nullptr;
    }
    LANGUAGE_SRC_Quit();
    return 0;
}
