// The start the pictures of the device and channel settings pages share: the output folder and
// one language from the command line ("<output folder> <en|zh> [--x11]"), the libraries with the
// super user logged in, devsim's recorder and IP camera, and a wait that turns the event loop.
#pragma once

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "corvane/config/AppBasicConfig.h"
#include "corvane/devconfig/AppConfigCtrl.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/HelperBase.h"
#include "platform/brasko/Brasko.h"
#include "platform/ospry/Ospry.h"
#include "quillet/Quillet.h"
#include "tandrel/Tandrel.h"
#include "tools/devsim/DevSim.h"
#include "tools/screenshots/ShotSupport.h"

namespace config_shots {

constexpr unsigned kRecorder = 900;
constexpr unsigned kCamera = 950;

// Until `pred` holds, the events processed between the polls; false after `ms`.
inline bool Until(const std::function<bool()>& pred, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// The output folder, the language ("en" or "zh", the pictures' suffix) loaded, the font and skin;
// false with a line on stderr without them, or with --x11 off the xcb platform.
inline bool Begin(QApplication& app, const char* usage, const char* tool, QDir& out, QString& lang)
{
    if (!shots::Begin(app, usage, out, 2))
        return false;
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--x11")) && QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "%s: --x11 needs the xcb platform\n", tool);
        return false;
    }
    lang = args[2];
    shots::UseLanguage(KORVEL_SOURCE_DIR "/data", lang == QLatin1String("zh") ? 0x804 : 0x409);
    return true;
}

// The node tree, libquillet, the settings control over `hook` and the super user logged in.
inline void StartLibraries(CHelperBase& hook)
{
    TANDREL_Initial(0x1201);
    BRASKO_SetCurrentAppNodeID(1);
    QUILLET_Initial(0x1201, 0);
    CAppConfigCtrl::Instance()->Initial(&hook);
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
}

// devsim's recorder of four channels and IP camera of one, "admin"/"secret", `configure` editing
// each first; empty when one does not start.
inline std::vector<std::unique_ptr<devsim::Device>> StartDevices(
    const std::function<void(devsim::DeviceConfig&)>& configure = nullptr)
{
    std::vector<std::unique_ptr<devsim::Device>> sims;
    for (devsim::Kind kind : {devsim::Kind::kRecorder, devsim::Kind::kIPCamera}) {
        devsim::DeviceConfig config;
        config.kind = kind;
        config.channels = kind == devsim::Kind::kRecorder ? 4 : 1;
        config.accounts = {{"admin", "secret"}};
        if (configure)
            configure(config);
        sims.emplace_back(new devsim::Device(config));
        if (!sims.back()->Start())
            return {};
    }
    return sims;
}

// Starts libquillet; false, with a line on stderr, when the two devices do not log in.
inline bool Connect(const char* tool)
{
    QUILLET_Start();
    if (Until([] { return BRASKO_HasNetNode(kRecorder) && BRASKO_HasNetNode(kCamera); }, 15000))
        return true;
    std::fprintf(stderr, "%s: the simulated devices did not log in\n", tool);
    return false;
}

} // namespace config_shots
