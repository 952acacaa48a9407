// system_screenshots <output folder>: shows every settings page of the system folder in a real
// window of the current platform, in English and in Chinese, over a temporary program folder
// whose layout file has three settings groups. Writes system_<page>_<lang>_<platform>.png and
// exits non-zero when a file is missing or empty.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <memory>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/system/BackupCfgDlg.h"
#include "corvane/system/BackupPathSetDlg.h"
#include "corvane/system/CapturePathSetDlg.h"
#include "corvane/system/ResumeCfgDlg.h"
#include "corvane/system/SetCaptureDefaultNumberDlg.h"
#include "corvane/system/SystemConfigBodyDlg.h"
#include "corvane/system/SystemManualTriggerCmdDlg.h"
#include "corvane/system/SystemStartAndMainTainDlg.h"
#include "corvane/system/VideoFrameAndTitleDisplayDlg.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/widgets/BEXWidgets.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"
#include "tandrel/Tandrel.h"
#include "tools/screenshots/ShotSupport.h"

namespace {

// The shipped layout file with its settings menu cut to the first three groups.
QByteArray ThreeGroupLayout()
{
    QFile f(QStringLiteral(KORVEL_SOURCE_DIR "/data/FuncPaneCfg.xml"));
    f.open(QIODevice::ReadOnly);
    QByteArray xml = f.readAll();
    const int start = xml.indexOf("<systemManager>");
    const int end = xml.indexOf("</systemManager>");
    int cut = start;
    for (int i = 0; i < 3 && cut >= 0; ++i) {
        cut = xml.indexOf("</mainItem>", cut);
        if (cut >= 0)
            cut += int(sizeof("</mainItem>") - 1);
    }
    if (start >= 0 && end > cut && cut > 0)
        xml.remove(cut, end - cut);
    return xml;
}

// Two devices; the first has eight alarm outputs.
void SeedDevices()
{
    CConfigPack pack;
    const struct
    {
        uint32_t id;
        const char* name;
        uint16_t outputs;
    } devices[] = {{10, "Gate recorder", 8}, {11, "Yard camera", 2}};
    for (const auto& d : devices) {
        CONFIGPACK_STRUCT::_ncfg_device_info dev{};
        dev.nodeID = d.id;
        std::strncpy(dev.name, d.name, sizeof dev.name - 1);
        dev.nodeType = 0x101;
        dev.alarmOutCount = d.outputs;
        CONFIGPACK_STRUCT::_ncfg_item_head head{};
        head.itemID = CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO;
        head.recordCount = 1;
        head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
        head.recordSize = sizeof dev;
        head.dataLength = sizeof dev;
        pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&dev), int(sizeof dev));
    }
    TANDREL_UpdateNodeInfo(&pack);
}

struct Shot
{
    const char* name;
    std::function<QWidget*()> make;
};

QStringList Shoot(const QDir& out, unsigned long language, const QString& suffix)
{
    LANGUAGE_SRC_Quit();
    LANGUAGE_SRC_Initial(KORVEL_LANGUAGE_FOLDER, language);
    const Shot shots[] = {
        {"menu", [] { return new SystemConfigBodyDlg; }},
        {"backup", [] {
             auto* p = new BackupCfgDlg;
             p->fileEdit()->setText(QStringLiteral("/home/operator/korvel-2026-12-17.dat"));
             return p;
         }},
        {"restore", [] { return new ResumeCfgDlg; }},
        {"snap_count", [] { return new SetCaptureDefaultNumberDlg; }},
        {"snap_folder", [] { return new CapturePathSetDlg; }},
        {"backup_folder", [] { return new BackupPathSetDlg; }},
        {"manual_alarm", [] { return new SystemManualTriggerCmdDlg; }},
        {"video", [] { return new VideoFrameAndTitleDisplayDlg; }},
        {"startup", [] {
             auto* p = new SystemStartAndMainTainDlg;
             return p;
         }},
    };
    QStringList written;
    for (const Shot& shot : shots) {
        std::unique_ptr<QWidget> page(shot.make());
        page->resize(1100, 620);
        page->show();
        if (auto* startup = qobject_cast<SystemStartAndMainTainDlg*>(page.get())) {
            startup->autoRebootBox()->setChecked(true);
            startup->userEdit()->setText(QStringLiteral("operator"));
            startup->passwordEdit()->setText(QStringLiteral("secret"));
        }
        shots::Settle(page.get());
        written << shots::SaveWindow(page.get(), out, QStringLiteral("system_%1_%2").arg(QLatin1String(shot.name), suffix));
    }
    CFunPageShortcutManager::Release();
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: system_screenshots <output folder>\n");
        return 2;
    }
    QDir().mkpath(args[1]);
    const QDir out(args[1]);
    QTemporaryDir folder;
    {
        QFile layout(folder.filePath(QStringLiteral("FuncPaneCfg.xml")));
        layout.open(QIODevice::WriteOnly);
        layout.write(ThreeGroupLayout());
        QFile ini(folder.filePath(QStringLiteral("AppBasicCfg.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[SNAP_CONFIG]\nSnapNumber=3\n[PATH_CONFIG]\nbakcup_Path=/home/operator/\n"
                  "record_Path=/home/operator/Movies/\ncapture_Path=/home/operator/Pictures/\n"
                  "[VIDEO_PARAMETER]\nVideo_Display_Proportion=4\nVideo_Display_Title_Format=2\n"
                  "[SYA_MAINTAIN_CONFIG]\nrestart_PC=1\nlInterval_day=7\n"
                  "[ALARM_MANUAL_TRIGGER]\ndevice_id=10\nalarm_out_index=2\nalarm_name=Siren\nalarm_enable=1\n");
    }
    CConfigPaths::SetProgramFolder(folder.path());
    TANDREL_Initial(0x1201);
    SeedDevices();
    CCfgItemFactory_MC items;
    CLocalConfigManager::Instance()->Initial(&items);
    CLocalConfigManager::Instance()->LoadConfig();
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    app.setFont(font);
    app.setStyleSheet(SkinResources::StyleSheet());
    const QString platform = QGuiApplication::platformName();
    const QStringList written = Shoot(out, 0x409, "en_" + platform) + Shoot(out, 0x804, "zh_" + platform);
    CLocalConfigManager::Instance()->Quit();
    CLocalConfigManager::Release();
    TANDREL_Quit();
    LANGUAGE_SRC_Quit();
    CConfigPaths::SetProgramFolder(QString());
    return shots::CheckWritten("system_screenshots", written, out);
}
