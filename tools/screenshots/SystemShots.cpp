// system_screenshots <output folder>: shows every settings page of the system folder in a real
// window of the current platform, in English and in Chinese, over a temporary program folder
// whose layout file has three settings groups. Writes system_<page>_<lang>_<platform>.png and
// exits non-zero when a file is missing or empty.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <cstring>
#include <functional>
#include <memory>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/system/BackupCfgDlg.h"
#include "corvane/system/LocalLogViewTopWnd.h"
#include "corvane/views/LogBoard.h"
#include "corvane/system/LogFilters.h"
#include "corvane/system/LogMaintainDlg.h"
#include "corvane/system/BackupPathSetDlg.h"
#include "corvane/system/CapturePathSetDlg.h"
#include "corvane/system/ResumeCfgDlg.h"
#include "corvane/system/SetCaptureDefaultNumberDlg.h"
#include "corvane/system/SystemConfigBodyDlg.h"
#include "corvane/system/SystemManualTriggerCmdDlg.h"
#include "corvane/system/SystemStartAndMainTainDlg.h"
#include "corvane/system/VideoFrameAndTitleDisplayDlg.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"
#include "platform/ospry/Ospry.h"
#include "platform/quenby/Quenby.h"
#include "tandrel/Tandrel.h"
#include "tests/tandrel/PackFixture.h"
#include "tools/screenshots/ShotSupport.h"

namespace {

// The shipped layout file with its settings menu cut to the first three groups.
QByteArray ThreeGroupLayout()
{
    // If the shipped file can't be opened, readAll() gives an empty array, both searches return -1
    // and the result is empty.
    QFile f(QStringLiteral(KORVEL_SOURCE_DIR "/data/FuncPaneCfg.xml"));
    f.open(QIODevice::ReadOnly);
    QByteArray xml = f.readAll();
    const int start = xml.indexOf("<systemManager>");
    const int end = xml.indexOf("</systemManager>");
    // Each pass finds the next closing tag and steps over its 11 characters (sizeof counts the
    // terminator, hence the - 1), so after three passes the position is just behind the third
    // group. A missing start tag leaves it at -1 and the loop doesn't run.
    int cut = start;
    for (int i = 0; i < 3 && cut >= 0; ++i) {
        cut = xml.indexOf("</mainItem>", cut);
        if (cut >= 0)
            cut += int(sizeof("</mainItem>") - 1);
    }
    // With fewer than three groups the position is -1 or, if a later section has such tags too,
    // behind the end tag. Both fail this test and the text stays whole, so nothing outside the
    // settings menu is cut.
    if (start >= 0 && end > cut && cut > 0)
        xml.remove(cut, end - cut);
    return xml;
}

// Two devices; the first has eight alarm outputs.
void SeedDevices()
{
    // Each device goes into the pack as a block of its own with one record, which is why record
    // size and data length are the same number.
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
        // The record starts zeroed and at most size - 1 bytes are copied, so a name of any length
        // stays terminated.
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
    // The library has to be initialised by then; main does that before it calls the seeding
    // functions.
    TANDREL_UpdateNodeInfo(&pack);
}

// Accounts, channels in two areas, and 130 log records of one day.
void SeedLogs(const QString& folder)
{
    using namespace tandrel_test;
    // The ids and names here come back in the log records below: user 1 is "admin" and user 2
    // "night shift". ShootLogs logs in as 3 and 1, so the log pages are seen at levels 2 and 5.
    CConfigPack users;
    const struct
    {
        unsigned int id;
        const char* name;
        uint8_t level;
    } accounts[] = {{1, "admin", 5}, {2, "night shift", 4}, {3, "operator", 2}};
    for (const auto& a : accounts) {
        CONFIGPACK_STRUCT::_user_info info;
        std::memset(&info, 0, sizeof info);
        std::strncpy(info.name, a.name, sizeof info.name - 1);
        info.userID = a.id;
        info.userLevel = a.level;
        CONFIGPACK_STRUCT::_ncfg_item_head head{};
        head.itemID = CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO;
        head.recordCount = 1;
        head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
        head.recordSize = sizeof info;
        head.dataLength = sizeof info;
        users.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&info), int(sizeof info));
    }
    OSPRY_UpdateNodeInfo(&users);
    // Channels name devices 10 and 11 from SeedDevices, and the relations put 101 and 102 in area
    // 200, 103 and 111 in area 201. The log records and the channel filters use the same channel
    // ids.
    PackBuilder b;
    b.Add(CH, OPERATOR_ADD,
          std::vector<_ncfg_device_ch_info>{Channel(10, 0, 101, "Entrance"), Channel(10, 1, 102, "Lobby"),
                                            Channel(10, 2, 103, "Parking"), Channel(11, 0, 111, "Fence")})
        .Add(AREA, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(200, "Main building"), Area(201, "Outside")})
        .Add(ATREE, OPERATOR_ADD,
             std::vector<_ncfg_disptch_device_info>{Relation(101, 200), Relation(102, 200), Relation(103, 201),
                                                    Relation(111, 201)});
    TANDREL_UpdateNodeInfo(&b);

    LOG_Initial(QFile::encodeName(folder + "/SystemLog.dat").constData(),
                QFile::encodeName(folder + "/AbnormalLog.dat").constData(), 0x1201);
    // Eight in the morning of the current day, local time, in seconds. The operate, alarm and
    // login records are placed at offsets from it, so they keep their spacing whatever the hour of
    // the run.
    const unsigned int day = static_cast<unsigned int>(QDateTime(QDate::currentDate(), QTime(8, 0)).toSecsSinceEpoch());
    const unsigned int codes[] = {0x801, 0x8001, 0x1001, 0x2003, 0x802, 0x4003, 0x10001};
    const unsigned int nodes[] = {101, 0, 102, 103, 101, 10, 111};
    // Code and node share the index i % 7, so a code always comes with the same node. For i = 8
    // that is code 0x8001 on node 0, user 1 "admin", a result of 0 because 8 % 5 is 3, and 776
    // seconds after eight. The last record, i = 118, falls at 11:10:46, well inside the same day.
    for (int i = 0; i < 120 - 1; ++i)
        LOG_AddOperateLogRecord(codes[i % 7], 1 + unsigned(i % 2), i % 2 ? "night shift" : "admin", 0x1201, nodes[i % 7],
                                i % 5 == 3 ? 0 : 1, day + unsigned(i) * 97);
    // Three records with one code and one time that differ in the channel alone. They are added
    // after the loop but are dated 30 seconds past eight, between its first two records, so the
    // order of adding is not the order of time.
    for (unsigned int ch : {101u, 102u, 103u})
        LOG_AddOperateLogRecord(0x805, 1, "admin", 0x1201, ch, 1, day + 30);
    for (int i = 0; i < 8; ++i) {
        // The alarm call takes no time, so the test clock is set before each record. The eight
        // alarms run from 08:00:40 in steps of ten minutes to 09:10:40, alternating between device
        // 10 and channel 103.
        LOG_SetTestClock(day + 40 + unsigned(i) * 600);
        LOG_AddAlarmLogRecord(i % 2 ? 0x40 : 0x40001, i % 2 ? 103 : 10, i % 2 ? 0x81 : 0x102);
    }
    LOG_SetTestClock(day + 5);
    LOG_AddLoginLogRecord(0x11, 1, "admin", 0x1201);
    LOG_SetTestClock(0);
    LOG_AddAbnormalLogRecord("Korvel", "MainWindow.cpp:Start", 318, "The settings file could not be written.");
    LOG_AddAbnormalLogRecord("Korvel", "DatabaseManager.cpp:Initial", 97, "The database is locked; retrying.");
    LOG_Flush();
}

void Press(QWidget* w, int key, Qt::KeyboardModifiers mods)
{
    // sendEvent() delivers at once and doesn't take ownership, so the event can live on the stack
    // and the widget has handled the key when the function returns.
    QKeyEvent ev(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &ev);
}

// Runs a search and lets its closing pause pass.
void Search(LocalLogViewTopWnd* page)
{
    // The disabled search button marks a search in progress. Events are pumped until it is enabled
    // again, for ten seconds at most; after that the caller goes on with whatever the page shows.
    page->slot_searchLog();
    QElapsedTimer t;
    t.start();
    while (!page->searchButton()->isEnabled() && t.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

QStringList ShootLogs(const QDir& out, const QString& suffix)
{
    QStringList written;
    // Each picture goes through here, so a widget has always been exposed and painted, within the
    // limits of Settle, before it is saved, and its path always reaches the list that CheckWritten
    // goes through.
    auto save = [&](QWidget* w, const char* name) {
        shots::Settle(w);
        written << shots::SaveWindow(w, out, QStringLiteral("system_%1_%2").arg(QLatin1String(name), suffix));
    };
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    // User 3 gets just the picture of the boards. User 1 comes last and so remains the current
    // login for the filter and retention pictures below, and after this function returns.
    for (unsigned int user : {3u, 1u}) {
        CAppBasicConfig::Instance()->SetCurrLoginUserID(user);
        LocalLogViewTopWnd page;
        page.resize(1400, 760);
        page.show();
        save(&page, user == 3 ? "log_boards_operator" : "log_boards_admin");
        if (user == 3)
            continue;
        // One channel offline in the filter.
        page.channelFilter()->UpdateState(0, 0x81, 101, 1);
        // Channel 103 is the one of the four seeded channels that gets no update, which makes it
        // the offline one.
        page.channelFilter()->UpdateState(0, 0x81, 102, 1);
        page.channelFilter()->UpdateState(0, 0x81, 111, 1);
        Search(&page);
        save(&page, "log_view_page1");
        page.slot_lastPage();
        save(&page, "log_view_page3");
        // Back to the first page, so that the row opened below is the fourth of that page and not
        // of the last one.
        page.slot_firstPage();
        // Queued before the double click because the detail box is modal: the callback runs from
        // the event loop while the box is open. It waits up to twenty short rounds for the box to
        // become the active modal widget, saves it and accepts it, which closes it and lets the
        // double click return.
        QTimer::singleShot(0, [&] {
            for (int i = 0; i < 20 && !qobject_cast<LogItemTextDlg*>(QApplication::activeModalWidget()); ++i)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            if (auto* box = qobject_cast<LogItemTextDlg*>(QApplication::activeModalWidget())) {
                save(box, "log_detail");
                box->accept();
            }
        });
        page.slot_logListDoubleClieked(page.logList()->topLevelItem(3));
        // The range runs from yesterday's midnight to the midnight two days ahead, for instance
        // from the 16th to the 19th on the 17th. Records written during this run therefore lie
        // inside it, even if the day changes meanwhile.
        page.startEdit()->setDateTime(today.addDays(-1));
        page.endEdit()->setDateTime(today.addDays(2));
        Press(&page, Qt::Key_F2, Qt::ControlModifier);
        save(&page, "log_abnormal");
    }
    {
        // The two filter panels share one bare frame without a layout, so the positions are worked
        // out by hand: 10 + 200 leaves a gap of 20 before 230, and 230 + 280 leaves a margin of 10
        // in the width of 520. The frame is their parent and deletes them.
        QWidget frame;
        frame.setStyleSheet(QStringLiteral("background-color: #14191D;"));
        frame.resize(520, 420);
        auto* users = new LocalLogUserDlg(&frame);
        users->setGeometry(10, 10, 200, 400);
        auto* channels = new LogChannelDlg(&frame);
        channels->setGeometry(230, 10, 280, 400);
        frame.show();
        QApplication::processEvents();
        // Here channel 102 is the one left without an update.
        channels->UpdateState(0, 0x81, 101, 1);
        channels->UpdateState(0, 0x81, 103, 1);
        channels->UpdateState(0, 0x81, 111, 1);
        // One cleared row shows both check states in one picture. A list with fewer than two rows
        // is saved as it is.
        if (users->list()->topLevelItemCount() > 1)
            users->list()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        save(&frame, "log_filters");
    }
    {
        LogMaintainDlg maintain;
        maintain.resize(1100, 620);
        maintain.show();
        save(&maintain, "log_retention");
    }
    return written;
}

// One settings page: the name becomes part of the file name, and the function builds the page when
// its turn comes. The caller owns the widget it returns.
struct Shot
{
    const char* name;
    std::function<QWidget*()> make;
};

QStringList Shoot(const QDir& out, unsigned long language, const QString& suffix)
{
    // The language is changed before any page is built, since the pages are made anew for each
    // language and not retranslated.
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
        // Each page is destroyed at the end of its round, so one settings page exists at a time.
        std::unique_ptr<QWidget> page(shot.make());
        page->resize(1100, 620);
        page->show();
        // The cast gives null for the other pages. The fields are filled before Settle lets the
        // page paint, so that the picture has them.
        if (auto* startup = qobject_cast<SystemStartAndMainTainDlg*>(page.get())) {
            startup->autoRebootBox()->setChecked(true);
            startup->userEdit()->setText(QStringLiteral("operator"));
            startup->passwordEdit()->setText(QStringLiteral("secret"));
        }
        shots::Settle(page.get());
        written << shots::SaveWindow(page.get(), out, QStringLiteral("system_%1_%2").arg(QLatin1String(shot.name), suffix));
    }
    written << ShootLogs(out, suffix);
    // Released after the last page of a language, so that the manager's instance is not carried
    // over into the other language's run.
    CFunPageShortcutManager::Release();
    return written;
}

} // namespace

const char kUsage[] = "system_screenshots <output folder>";

int main(int argc, char** argv)
{
    if (shots::Help(argc, argv, kUsage))
        return 0;
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s\n", kUsage);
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
        // The manual alarm entry points at seeded data: device 10 is the recorder with eight
        // outputs, so output index 2 exists.
        ini.write("[SNAP_CONFIG]\nSnapNumber=3\n[PATH_CONFIG]\nbakcup_Path=/home/operator/\n"
                  "record_Path=/home/operator/Movies/\ncapture_Path=/home/operator/Pictures/\n"
                  "[VIDEO_PARAMETER]\nVideo_Display_Proportion=4\nVideo_Display_Title_Format=2\n"
                  "[SYA_MAINTAIN_CONFIG]\nrestart_PC=1\nlInterval_day=7\n"
                  "[ALARM_MANUAL_TRIGGER]\ndevice_id=10\nalarm_out_index=2\nalarm_name=Siren\nalarm_enable=1\n");
    }
    // The folder must be set before LoadConfig, which is to find the files just written there.
    CConfigPaths::SetProgramFolder(folder.path());
    TANDREL_Initial(0x1201);
    OSPRY_Initial(0x1201);
    SeedDevices();
    SeedLogs(folder.path());
    // The manager is handed the address of this local object, so Quit and Release come before main
    // returns.
    CCfgItemFactory_MC items;
    CLocalConfigManager::Instance()->Initial(&items);
    CLocalConfigManager::Instance()->LoadConfig();
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    app.setFont(font);
    app.setStyleSheet(SkinResources::StyleSheet());
    const QString platform = QGuiApplication::platformName();
    // The suffix keeps the two languages apart: on X11 the menu page becomes
    // system_menu_en_xcb.png and system_menu_zh_xcb.png.
    const QStringList written = Shoot(out, 0x409, "en_" + platform) + Shoot(out, 0x804, "zh_" + platform);
    CLocalConfigManager::Instance()->Quit();
    CLocalConfigManager::Release();
    // The log files lie in the temporary folder, which is removed when main returns, so the log is
    // closed before that. The pictures are in the output folder and can still be checked
    // afterwards.
    LOG_Quit();
    OSPRY_Quit();
    TANDREL_Quit();
    LANGUAGE_SRC_Quit();
    CConfigPaths::SetProgramFolder(QString());
    return shots::CheckWritten("system_screenshots", written, out);
}
