// The device list pages: a user's rights shown in a tree of 34 rights x 64 channels against
// building as many plain tree items; one switch of inputs on a 64-input recorder; the change
// lists of 64 users x 34 rights written into the document and taken as text. Ratios are
// measured in the run.
#include <benchmark/benchmark.h>

#include "bench/common/QtBenchMain.h"

#include <QTreeWidget>

#include <chrono>
#include <string>

#include "corvane/devconfig/AppConfigCtrl.h"
#include "corvane/devconfig/DeviceAlarmInTriggerAndScheduleConfigDlg.h"
#include "corvane/devconfig/DeviceUserManageDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRights = 34;
constexpr int kChannels = 64;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

std::string UsersDocument(int users)
{
    std::string s = "<device_config_info dev_type=\"dvr\"><device_channel_num>" + std::to_string(kChannels) +
                    "</device_channel_num><users user_max_num=\"128\"><level_list><item id=\"0\">normal</item>"
                    "</level_list><user_right>";
    for (int r = 0; r < kRights; ++r)
        s += "<item id=\"" + std::to_string(r + 1) + "\" name=\"right" + std::to_string(r) +
             "\" ch_right=\"yes\"><item id=\"0\">yes</item></item>";
    s += "</user_right><userlist>";
    for (int u = 0; u < users; ++u) {
        s += "<user id=\"" + std::to_string(u) + "\"><name>dXNlcg==</name><level>0</level><mac bind=\"no\">"
             "00:00:00:00:00:00</mac><right>";
        for (int r = 0; r < kRights; ++r)
            s += "<item id=\"" + std::to_string(r + 1) + "\" chmask=\"" + (u % 2 ? "12297829382473034410" : "15") +
                 "\">" + (r % 3 ? "yes" : "no") + "</item>";
        s += "</right></user>";
    }
    return s + "</userlist></users></device_config_info>";
}

std::string InputsDocument(int inputs)
{
    std::string s = "<device_config_info dev_type=\"dvr\"><device_channel_num>64</device_channel_num>"
                    "<device_sensor_num>" + std::to_string(inputs) + "</device_sensor_num><device_alarmout_num>64"
                    "</device_alarmout_num><sensors>";
    for (int i = 0; i < inputs; ++i) {
        s += "<sensor index=\"" + std::to_string(i) + "\"><name>aW4=</name><switch>on</switch><buzzer>off</buzzer>"
             "<type sel=\"0\"><item id=\"0\">NO</item><item id=\"1\">NC</item></type><hold_time_list_sec sel=\"10\">"
             "<item id=\"10\">10</item></hold_time_list_sec><alarmout_mask>255</alarmout_mask><record_mask>3"
             "</record_mask><big_view_mask>4</big_view_mask><email enable=\"yes\"><title max_len=\"64\"/>"
             "<context max_len=\"64\"/><attachment>no</attachment><email_list/></email><ptz_trigger>";
        for (int c = 0; c < 64; ++c)
            s += "<channel index=\"" + std::to_string(c) + "\" sel=\"1\" number=\"0\"><item id=\"0\" count=\"0\">"
                 "no trigger</item><item id=\"1\" count=\"16\">preset</item></channel>";
        s += "</ptz_trigger><schedule><week><mon><item start_time=\"0:0:00\" end_time=\"24:0:00\"/></mon></week>"
             "</schedule></sensor>";
    }
    return s + "</sensors><email_info><receivers><receiver id=\"1\"><email_addr>a@example.org</email_addr>"
               "</receiver></receivers></email_info></device_config_info>";
}

// The pages with a reply loaded as the page base loads it.
class UsersPage : public DeviceUserManageDlg
{
public:
    void Load(const std::string& xml)
    {
        m_xmlParse.LoadXml(QString::fromStdString(xml));
        GetConfigInfo();
    }
};

class InputsPage : public DeviceAlarmInTriggerAndScheduleConfigDlg
{
public:
    void Load(const std::string& xml)
    {
        m_xmlParse.LoadXml(QString::fromStdString(xml));
        GetConfigInfo();
    }
};

void BM_UserIntoRightTree(benchmark::State& state)
{
    UsersPage page;
    page.Load(UsersDocument(2));
    QTreeWidget plain;
    double load = 0, baseline = 0;
    int next = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        page.userList()->setCurrentItem(page.userList()->topLevelItem(next));
        auto t1 = Clock::now();
        plain.clear();
        auto* top = new QTreeWidgetItem(&plain);
        for (int r = 0; r < kRights; ++r) {
            auto* right = new QTreeWidgetItem(top);
            for (int c = 0; c < kChannels; ++c)
                new QTreeWidgetItem(right);
        }
        auto t2 = Clock::now();
        next = 1 - next;
        load += Seconds(t1 - t0);
        baseline += Seconds(t2 - t1);
    }
    state.counters["ms_per_user"] = load * 1e3 / double(state.iterations());
    state.counters["ratio_to_plain_items"] = baseline > 0 ? load / baseline : 0;
}
BENCHMARK(BM_UserIntoRightTree);

void BM_InputSwitch(benchmark::State& state)
{
    InputsPage page;
    page.Load(InputsDocument(64));
    int next = 1;
    double elapsed = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        page.sensorBox()->setCurrentIndex(next);
        elapsed += Seconds(Clock::now() - t0);
        next = (next + 1) % 64;
    }
    state.counters["ms_per_switch"] = elapsed * 1e3 / double(state.iterations());
}
BENCHMARK(BM_InputSwitch);

void BM_UserChangeLists(benchmark::State& state)
{
    const QString text = QString::fromStdString(UsersDocument(64));
    double elapsed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        XML_DEVICE_INFO::CXmlParse xml;
        xml.LoadXml(text);
        XML_DEVICE_INFO::_USER_INFO_ users;
        xml.GetUserInfo(users);
        for (auto& u : users.userlist)
            for (auto& r : u.second.right)
                r.second.granted = !r.second.granted;
        state.ResumeTiming();
        auto t0 = Clock::now();
        xml.SetUserInfo(users);
        benchmark::DoNotOptimize(xml.GetXml());
        elapsed += Seconds(Clock::now() - t0);
    }
    state.counters["ms_per_save"] = elapsed * 1e3 / double(state.iterations());
}
BENCHMARK(BM_UserChangeLists);

} // namespace

int main(int argc, char** argv)
{
    benchbase::QtBenchSetup setup;
    setup.cleanUp = [] {
        CAppConfigCtrl::Release();
        LANGUAGE_SRC_Quit();
    };
    return benchbase::RunQtBenchmarks(argc, argv, setup);
}
