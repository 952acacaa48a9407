// alarm_screenshots <output folder>: shows the sensor pages, the alarm-preview settings page and
// the real-time alarm list in a real window of the current platform, in English and in Chinese,
// over a recorder with four sensors, three areas and linkage rules. Writes
// alarm_<page>_<lang>_<platform>.png and exits non-zero when a file is missing or empty.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include "corvane/Alarm/AMMAddRemoveAlarmInSpotDlg.h"
#include "corvane/Alarm/AMMAlarmInConfigDlg.h"
#include "corvane/Alarm/AMMChangeAreaOfSensorDlg.h"
#include "corvane/Alarm/AMMRenameSensorDlg.h"
#include "corvane/Alarm/AMMSetAlarmInRelateActionDlg.h"
#include "corvane/Alarm/InfoRealOutputViewTopWnd.h"
#include "corvane/Alarm/UpdateAlarmPreviewSetDlg.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "platform/halvard/Halvard.h"
#include "tandrel/Tandrel.h"
#include "tests/tandrel/PackFixture.h"
#include "tools/screenshots/ShotSupport.h"

namespace {

using namespace tandrel_test;

// Builds one linkage record for a sensor. The node 50 and alarm type 2 are the same for every
// rule, so callers vary only the id, sensor, action and target.
_alarm_trigger_info Rule(unsigned int id, unsigned int sensor, unsigned char action, unsigned int target)
{
    // The empty braces zero the whole record, so fields not assigned below stay 0.
    _alarm_trigger_info r{};
    r.indexID = id;
    r.aduNodeID = 50;
    r.alarmNodeID = sensor;
    r.alarmType = 2;
    r.triggerType = action;
    r.triggerInfo1 = target;
    return r;
}

// A recorder "DVR" with cameras 11 to 14 and sensors 21 to 24; areas Hall > Yard, and Porch.
void Seed()
{
    // Relation takes the child first and the parent second: Relation(101, 100) puts Yard under
    // Hall. Camera 14, sensors 23 and 24 and area Porch get no relation. Node 50 is the one every
    // rule names in aduNodeID.
    PackBuilder b;
    b.Add(OTHER, OPERATOR_ADD, Other(50, 0xB))
        .Add(DEV, OPERATOR_ADD, Device(10, "DVR"))
        .Add(AREA, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(100, "Hall"), Area(101, "Yard"), Area(102, "Porch")})
        .Add(CH, OPERATOR_ADD,
             std::vector<_ncfg_device_ch_info>{Channel(10, 0, 11, "Lobby"), Channel(10, 1, 12, "Entrance"),
                                               Channel(10, 2, 13, "Car park"), Channel(10, 3, 14, "Stairs")})
        .Add(SENSOR, OPERATOR_ADD,
             std::vector<_ncfg_device_sensor_info>{Sensor(10, 0, 21, "Door"), Sensor(10, 1, 22, "Gate"),
                                                   Sensor(10, 2, 23, "Window"), Sensor(10, 3, 24, "Smoke")})
        .Add(ATREE, OPERATOR_ADD,
             std::vector<_ncfg_disptch_device_info>{Relation(101, 100), Relation(21, 100), Relation(22, 101),
                                                    Relation(11, 100), Relation(12, 100), Relation(13, 101)});
    // The nodes go in before the rules, which refer to 50, 21, 11 and 12 by id alone.
    TANDREL_UpdateNodeInfo(&b);
    PackBuilder rules;
    rules.Add(0x603, OPERATOR_ADD,
              std::vector<_alarm_trigger_info>{Rule(901, 21, 2, 11), Rule(902, 21, 2, 12), Rule(903, 21, 3, 0)});
    // All three rules belong to sensor 21, the one the linkage page opens on: action 2 aimed at
    // cameras 11 and 12, and action 3 with target 0.
    HALVARD_UpdateInfo(&rules);
}

// Walks the whole tree, children included, and compares the id kept under Qt::UserRole in column
// 0. Returns nullptr when no row matches; the tree keeps ownership of the item.
QTreeWidgetItem* RowOf(QTreeWidget* tree, unsigned int node)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toUInt() == node)
            return *it;
    return nullptr;
}

struct Shot
{
    const char* name;
    // Returns a new page without a parent; Shoot takes ownership of it.
    std::function<QWidget*()> make;
    // Runs after the page is shown. It may be empty, and Shoot tests for that because calling an
    // empty std::function throws.
    std::function<void(QWidget*)> fill;
};

// The cast is unchecked, so Page must be the very type that make creates in the same table row.
// The node is captured by value because the returned function outlives this call.
template <class Page>
std::function<void(QWidget*)> OpenWith(unsigned int node)
{
    return [node](QWidget* w) { static_cast<Page*>(w)->SetExeParam(node, _tagFunc_Page_Jump_Param{}); };
}

QStringList Shoot(const QDir& out, const QString& suffix)
{
    // This array has the same name as the namespace shots, yet shots::Settle below still resolves:
    // a name before :: is looked up among namespaces and types, not variables.
    const Shot shots[] = {
        {"sensor-list", [] { return new AMMAlarmInConfigDlg; },
         [](QWidget* w) {
             // Lets work queued by the show run before the tree is expanded and searched, since
             // RowOf finds only rows that exist at that moment.
             QApplication::processEvents();
             auto* page = static_cast<AMMAlarmInConfigDlg*>(w);
             page->sensorTree()->expandAll();
             page->sensorTree()->setCurrentItem(RowOf(page->sensorTree(), 21));
         }},
        {"sensor-linkage", [] { return new AMMSetAlarmInRelateActionDlg; }, OpenWith<AMMSetAlarmInRelateActionDlg>(21)},
        {"sensor-rename", [] { return new AMMRenameSensorDlg; }, OpenWith<AMMRenameSensorDlg>(21)},
        {"sensor-move", [] { return new AMMChangeAreaOfSensorDlg; }, OpenWith<AMMChangeAreaOfSensorDlg>(22)},
        {"sensor-membership", [] { return new AMMAddRemoveAlarmInSpotDlg; }, OpenWith<AMMAddRemoveAlarmInSpotDlg>(100)},
        {"alarm-preview-settings", [] { return new UpdateAlarmPreviewSetDlg; }, nullptr},
        {"alarm-list", [] { return new CInfoRealOutputViewTopWnd(nullptr); },
         [](QWidget* w) {
             auto* list = static_cast<CInfoRealOutputViewTopWnd*>(w);
             // Two sensors and two cameras from Seed, so the list shows both kinds of source.
             const ALARM_INDEX alarms[] = {{21, 2}, {11, 1}, {13, 3}, {22, 2}};
             for (const ALARM_INDEX& a : alarms)
                 list->UpdateState(0, 0, a, 1);
             // Called directly once the four states are in, so the picture does not wait for a
             // timer.
             list->slot_timeout();
         }},
    };
    QStringList written;
    for (const Shot& shot : shots) {
        // The page is destroyed at the end of each pass, so only one is alive at a time.
        std::unique_ptr<QWidget> page(shot.make());
        page->resize(1100, 620);
        if (qobject_cast<CInfoRealOutputViewTopWnd*>(page.get()))
            page->resize(1100, 240);
        page->show();
        if (shot.fill)
            shot.fill(page.get());
        shots::Settle(page.get());
        written << shots::SaveWindow(page.get(), out, QStringLiteral("alarm_%1_%2").arg(QLatin1String(shot.name), suffix));
    }
    // Runs once per language, after the last page is gone.
    CFunPageShortcutManager::Release();
    return written;
}

} // namespace

const char kUsage[] = "alarm_screenshots <output folder>";

int main(int argc, char** argv)
{
    // Answered before QApplication exists, so asking for help needs no display.
    if (shots::Help(argc, argv, kUsage))
        return 0;
    QApplication app(argc, argv);
    QDir out;
    if (!shots::Begin(app, kUsage, out))
        return 2;
    // Deleted with its contents when main returns; the layout file and the program folder set
    // below live in it.
    QTemporaryDir folder;
    // The sensor list's task panel takes its skin from the layout file.
    if (!shots::SeedLayout(QStringLiteral(KORVEL_SOURCE_DIR "/data/FuncPaneCfg.xml"), QDir(folder.path())))
        return 1;
    CConfigPaths::SetProgramFolder(folder.path());
    CARROW_SetExePath(folder.path().toUtf8().constData());
    TANDREL_Initial(0x1201);
    HALVARD_Initial(0x1201);
    // Needs both stores initialised, as it feeds one and then the other.
    Seed();
    // Handed to the configuration manager by pointer, so it has to live until the manager is
    // released below.
    CCfgItemFactory_MC items;
    CLocalConfigManager::Instance()->Initial(&items);
    CLocalConfigManager::Instance()->LoadConfig();
    const QStringList written =
        shots::InBothLanguages(KORVEL_LANGUAGE_FOLDER, [&](const QString& suffix) { return Shoot(out, suffix); });
    // Shuts down in reverse order: the configuration manager first, then the rules, then the
    // nodes.
    CLocalConfigManager::Instance()->Quit();
    CLocalConfigManager::Release();
    HALVARD_Quit();
    TANDREL_Quit();
    LANGUAGE_SRC_Quit();
    CConfigPaths::SetProgramFolder(QString());
    return shots::CheckWritten("alarm_screenshots", written, out);
}
