// devconfig_screenshots <output folder> <en|zh> [--x11]: logs a simulated recorder and camera in
// through libquillet, opens each device page for them in a real window, waits for the reply and
// writes devconfig_<page>[_ipc]_<lang>.png. Exits non-zero when a file is missing, empty or one
// flat colour, or a page still shows its wait window instead of its body.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "corvane/devconfig/AppConfigCtrl.h"
#include "corvane/devconfig/DeviceAlarmInTriggerAndScheduleConfigDlg.h"
#include "corvane/devconfig/DeviceAlarmOutputConfigDlg.h"
#include "corvane/devconfig/DeviceBaseConfigDlg.h"
#include "corvane/devconfig/DeviceDDNSConfigDlg.h"
#include "corvane/devconfig/DeviceDiskInfoViewDlg.h"
#include "corvane/devconfig/DeviceEmailConfigDlg.h"
#include "corvane/devconfig/DeviceExceptionAlarmConfigDlg.h"
#include "corvane/devconfig/DeviceModifyNetworkConfigDlg.h"
#include "corvane/devconfig/DeviceModifyTimeConfigDlg.h"
#include "corvane/devconfig/DeviceUserManageDlg.h"
#include "corvane/devconfig/DeviceViewLogDlg.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/WaitingDlg.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/HelperBase.h"
#include "lexora/Lexora.h"
#include "platform/brasko/Brasko.h"
#include "platform/ospry/Ospry.h"
#include "quillet/Quillet.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/devconfig/ConfigShots.h"
#include "tests/corvane/devconfig/DevConfigFixture.h"
#include "tools/devsim/DevSimConfigDoc.h"
#include "tools/screenshots/ShotSupport.h"

using namespace config_shots;

namespace {

// One flat colour over the whole picture.
bool Flat(const QString& path)
{
    const QImage image(path);
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

struct Shot {
    QString name;
    std::function<DeviceBaseDlg*()> make;
    unsigned device;
    // Run once the body is shown (the log page searches); true when it has its result.
    std::function<bool(DeviceBaseDlg*)> then;
};

bool SearchLog(DeviceBaseDlg* page)
{
    auto* log = static_cast<DeviceViewLogDlg*>(page);
    log->slot_Enter();
    return Until([&] { return log->listedCount() > 0 && log->waitWnd() && !log->waitWnd()->isVisible(); }, 8000);
}

// The second user with its rights in the tree.
bool ShowSecondUser(DeviceBaseDlg* page)
{
    auto* users = static_cast<DeviceUserManageDlg*>(page);
    if (users->userList()->topLevelItemCount() < 2)
        return false;
    users->userList()->setCurrentItem(users->userList()->topLevelItem(1));
    users->rightTree()->expandAll();
    return true;
}

} // namespace

const char kUsage[] = "devconfig_screenshots <output folder> <en|zh> [--x11]";

int main(int argc, char** argv)
{
    if (shots::Help(argc, argv, kUsage))
        return 0;
    QApplication app(argc, argv);
    QDir out;
    QString lang;
    if (!config_shots::Begin(app, kUsage, "devconfig_screenshots", out, lang))
        return 2;

    CHelperBase hook;
    StartLibraries(hook);
    std::vector<std::unique_ptr<devsim::Device>> sims = StartDevices([](devsim::DeviceConfig& config) {
        const bool recorder = config.kind == devsim::Kind::kRecorder;
        config.sensors = recorder ? 4 : 1;
        config.alarmOuts = recorder ? 4 : 1;
        config.accounts = {{"admin", "secret"}, {"operator", "dummy"}};
    });
    if (sims.empty())
        return 3;
    sims[0]->Requests().SetDiskReply(
        "<device_disk_info><disk_info type=\"SATA\" totalspace_m=\"1907729\" freespace_m=\"512000\" "
        "status=\"using\" property=\"readwrite\" ownedby=\"this\"/><disk_info type=\"SATA\" "
        "totalspace_m=\"953869\" freespace_m=\"953869\" status=\"unformat\" property=\"redundancy\" "
        "ownedby=\"other\"/></device_disk_info>");
    {
        // Three e-mail receivers, each alarm input mailing the second.
        std::string doc = sims[0]->Requests().ConfigDocument();
        const std::string one = "<receiver id=\"0\">";
        const size_t at = doc.find(one);
        if (at != std::string::npos) {
            const size_t end = doc.find("</receiver>", at) + std::strlen("</receiver>");
            doc.replace(at, end - at,
                        "<receiver id=\"0\"><name>" + devsim::Base64("operator") +
                            "</name><email_addr>op@example.org</email_addr></receiver><receiver id=\"3\"><name>" +
                            devsim::Base64("guard") + "</name><email_addr>guard@example.org</email_addr></receiver>"
                            "<receiver id=\"7\"><name>" + devsim::Base64("manager") +
                            "</name><email_addr>manager@example.org</email_addr></receiver>");
        }
        for (size_t p = doc.find("<email_list/>"); p != std::string::npos; p = doc.find("<email_list/>", p))
            doc.replace(p, std::strlen("<email_list/>"), "<email_list><item id=\"3\"/></email_list>");
        sims[0]->Requests().SetConfigDocument(doc);
    }
    std::vector<devsim::LogEntry> entries;
    const uint32_t today = uint32_t(QDateTime(QDate::currentDate(), QTime(8, 0)).toSecsSinceEpoch());
    const uint32_t types[] = {0x11, 0x2009, 0x1004, 0x4003, 0x20004, 0x12, 0x401, 0x21};
    for (uint32_t i = 0; i < 70; ++i) {
        devsim::LogEntry e;
        e.type = types[i % 8];
        e.time = today + i * 137;
        const uint8_t address[4] = {192, 168, 1, uint8_t(20 + i % 5)};
        std::memcpy(e.address, address, 4);
        e.user = i % 3 ? "admin" : "operator";
        entries.push_back(e);
    }
    sims[0]->Requests().SetLogEntries(entries);
    devconfig_test::AddTreeDevices({{kRecorder, 0x102, sims[0]->Port(), 4, "Lobby recorder"},
                                    {kCamera, 0x103, sims[1]->Port(), 1, "Gate camera"}});
    if (!Connect("devconfig_screenshots"))
        return 3;

    const std::vector<Shot> shots = {
        {"basic", [] { return new DeviceBaseConfigDlg; }, kRecorder, nullptr},
        {"basic_ipc", [] { return new DeviceBaseConfigDlg; }, kCamera, nullptr},
        {"network", [] { return new DeviceModifyNetworkConfigDlg; }, kRecorder, nullptr},
        {"ddns", [] { return new DeviceDDNSConfigDlg; }, kRecorder, nullptr},
        {"time", [] { return new DeviceModifyTimeConfigDlg; }, kRecorder, nullptr},
        {"time_ipc", [] { return new DeviceModifyTimeConfigDlg; }, kCamera, nullptr},
        {"disk", [] { return new DeviceDiskInfoViewDlg; }, kRecorder, nullptr},
        {"log", [] { return new DeviceViewLogDlg; }, kRecorder, SearchLog},
        {"users", [] { return new DeviceUserManageDlg; }, kRecorder, ShowSecondUser},
        {"email", [] { return new DeviceEmailConfigDlg; }, kRecorder, nullptr},
        {"alarmin", [] { return new DeviceAlarmInTriggerAndScheduleConfigDlg; }, kRecorder, nullptr},
        {"alarmout", [] { return new DeviceAlarmOutputConfigDlg; }, kRecorder, nullptr},
        {"alarmout_ipc", [] { return new DeviceAlarmOutputConfigDlg; }, kCamera, nullptr},
        {"exception", [] { return new DeviceExceptionAlarmConfigDlg; }, kRecorder, nullptr},
    };
    QStringList written;
    int bad = 0;
    for (const Shot& shot : shots) {
        std::unique_ptr<DeviceBaseDlg> page(shot.make());
        // The log and time pages' bodies ask for about 900 x 700 below the title.
        const bool tall = shot.name == QLatin1String("log") || shot.name.startsWith(QLatin1String("time"));
        const bool wide = shot.name == QLatin1String("users") || shot.name == QLatin1String("alarmin") ||
                          shot.name == QLatin1String("email");
        page->resize(1100, tall ? 1000 : wide ? 760 : 700);
        page->show();
        page->SetExeParam(shot.device, _tagFunc_Page_Jump_Param());
        bool loaded = Until([&] { return page->body()->isVisibleTo(page.get()); }, 8000);
        if (loaded && shot.then)
            loaded = shot.then(page.get());
        Until([&] { return !page->waitWnd() || !page->waitWnd()->isVisible(); }, 2000);
        shots::Settle(page.get());
        const QString name = QStringLiteral("devconfig_%1_%2").arg(shot.name, lang);
        written << shots::SaveWindow(page.get(), out, name);
        if (!loaded || (page->waitWnd() && page->waitWnd()->isVisible())) {
            std::fprintf(stderr, "devconfig_screenshots: %s shows no body\n", qPrintable(name));
            ++bad;
        }
        if (Flat(written.back())) {
            std::fprintf(stderr, "devconfig_screenshots: %s is one flat colour\n", qPrintable(name));
            ++bad;
        }
    }
    QUILLET_Stop();
    QUILLET_Quit();
    CAppConfigCtrl::Release();
    TANDREL_ClearNodeInfo();
    for (auto& sim : sims)
        sim->Stop();
    OSPRY_Quit();
    LANGUAGE_SRC_Quit();
    return bad + shots::CheckWritten("devconfig_screenshots", written, out);
}
