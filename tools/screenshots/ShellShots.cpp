// shell_screenshots <output folder> [zh]: shows the shell's dialogs, the main window (also with
// its Start menu open) and the tab bar with the program's look, in English or (zh) Chinese, and
// saves them as shell_<name>.png (shell_<name>_zh.png). Under X11 the pictures are taken from
// the screen, so that the open menu is captured as the operator sees it; on the offscreen
// platform the menu is drawn over the window. Exits non-zero when a file is missing or empty.
#include "corvane/Alarm/InfoRealOutputViewTopWnd.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/shell/AboutDlg.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/shell/FindPWDDlg.h"
#include "corvane/shell/FrameStatusBar.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/shell/LockMonitorDlg.h"
#include "corvane/shell/LoginDlg.h"
#include "corvane/shell/MainMenuBar.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/shell/ProgramFolder.h"
#include "corvane/shell/RegisterAdminUserDlg.h"
#include "corvane/shell/ShellMain.h"
#include "corvane/shell/UserModifyPwdDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"
#include "tools/screenshots/ShotSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <cstring>

namespace {

QStringList g_written;
QString g_suffix;

bool onScreen()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Lets the window system show the window and the event loop paint it (bounded wait).
void settle(QWidget* w)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000 && !(w->windowHandle() && w->windowHandle()->isExposed()))
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The window and every popup open over it, as the screen shows them.
QImage capture(QWidget* w)
{
    if (onScreen()) {
        QApplication::sync();
        const QRect r = w->frameGeometry();
        return w->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
    }
    // The window with its own background, as the window system would show it.
    QImage image = w->grab().toImage();
    QPainter painter(&image);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != w && top->isVisible() && qobject_cast<QMenu*>(top))
            top->render(&painter, top->pos() - w->pos(), QRegion(), QWidget::DrawChildren);
    }
    return image;
}

void save(const QImage& image, const QDir& out, const QString& name)
{
    const QString path = out.filePath(QStringLiteral("shell_%1%2.png").arg(name, g_suffix));
    image.save(path);
    g_written << path;
}

void shoot(QWidget* w, const QDir& out, const QString& name)
{
    w->move(0, 0);
    w->show();
    settle(w);
    save(capture(w), out, name);
    w->hide();
}

// A recorder with two channels and a sensor "Door" in the node tree, and one start of each kind
// from it (a name with markup shows as it is), queued for the list's next tick.
void alarmListRows(const QString& folder, CInfoRealOutputViewTopWnd* list)
{
    CARROW_SetExePath(qUtf8Printable(folder));
    TANDREL_Initial(0x1201);
    CConfigPack pack;
    const unsigned int device = CARROW_CreateDev(pack, 0, 0x102, "DVR-1", "127.0.0.1", 6036, "admin", "x", 2, 2, 2,
                                                 1, 0, nullptr, 0, 0);
    TANDREL_UpdateNodeInfo(&pack);
    std::vector<unsigned int> channels, sensors;
    for (CDevCHIterator it(device); CLocalNode* n = it.GetNext();)
        channels.push_back(n->GetNodeID());
    for (CDevSensorIterator it(device); CLocalNode* n = it.GetNext();)
        sensors.push_back(n->GetNodeID());
    if (channels.empty() || sensors.size() < 2) {
        std::fprintf(stderr, "alarm list: no recorder in the node tree\n");
        return;
    }
    CConfigPack names;
    CARROW_ModifySensorName(names, sensors[0], "Door");
    CARROW_ModifySensorName(names, sensors[1], "<b>Gate</b>");
    TANDREL_UpdateNodeInfo(&names);
    list->UpdateState(0, 0, ALARM_INDEX(channels[0], 1), 1);
    list->UpdateState(0, 0, ALARM_INDEX(sensors[0], 2), 1);
    list->UpdateState(0, 0, ALARM_INDEX(channels.back(), 3), 1);
    list->UpdateState(0, 0, ALARM_INDEX(sensors[1], 2), 1);
}

} // namespace

const char kUsage[] = "shell_screenshots <output folder> [zh]";

int main(int argc, char* argv[])
{
    if (shots::Help(argc, argv, kUsage))
        return 0;
    const bool chinese = argc > 2 && std::strcmp(argv[2], "zh") == 0;
    // The main window picks its language from the system locale.
    if (chinese)
        qputenv("LC_ALL", "zh_CN.UTF-8");
    else
        qputenv("LC_ALL", "C.UTF-8");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s\n", kUsage);
        return 2;
    }
    g_suffix = chinese ? QStringLiteral("_zh") : QString();
    QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));
    QTemporaryDir tmp;
    CConfigPaths::SetProgramFolder(tmp.path());
    ProgramFolder::setPath(QStringLiteral(KORVEL_SOURCE_DIR "/data"));
    ShellApplyLook(app);
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", chinese ? 0x804 : 0x409);
    std::list<QString> history{QStringLiteral("operator"), QStringLiteral("admin")};
    CAppBasicConfig::Instance()->SetHistoryLoginUser(history);
    CAppBasicConfig::Instance()->SetPWDProtectedGroup1(LANGUAGE_SRC_GetResourceString("IDCS_HIGH_SCHOOL_TEACHER_NAME"),
                                                       QStringLiteral("x"));

    { LoginDlg d(nullptr); shoot(&d, out, QStringLiteral("login")); }
    { RegisterAdminUserDlg d(nullptr); shoot(&d, out, QStringLiteral("register")); }
    { FindPWDDlg d(QStringLiteral("admin"), nullptr); shoot(&d, out, QStringLiteral("recovery")); }
    { UserModifyPwdDlg d(nullptr); shoot(&d, out, QStringLiteral("change_password")); }
    { LockMonitorDlg d(nullptr); shoot(&d, out, QStringLiteral("lock")); }
    { AboutDlg d(nullptr); shoot(&d, out, QStringLiteral("about")); }
    {
        CFrameTabCtrl bar;
        bar.resize(1000, 55);
        for (int i = 0; i < 7; ++i)
            bar.InsertItem(10 + i, LANGUAGE_SRC_GetResourceString("IDCS_LIVE_PREVIEW") + QStringLiteral(" %1").arg(i + 1),
                           QIcon());
        bar.SelectItem(13);
        shoot(&bar, out, QStringLiteral("tabbar"));
    }
    {
        // The default views' names, the long ones selected and under the pointer's close button.
        CFrameTabCtrl bar;
        bar.resize(1000, 55);
        const char* const names[] = {"IDCS_FUNCTION_PANEL", "IDCS_LIVE_PREVIEW", "IDCS_DEVSYN_PLAYBACK_RECORD_TAB",
                                     "IDCS_ALARM_PREVIEW", "IDCS_LOCAL_LOG"};
        for (int i = 0; i < 5; ++i)
            bar.InsertItem(20 + i, LANGUAGE_SRC_GetResourceString(names[i]), QIcon());
        bar.SelectItem(22);
        bar.tabs()[3]->closeButton()->show();
        shoot(&bar, out, QStringLiteral("tabbar_default_views"));
    }
    {
        MainWindow w;
        w.resize(1280, 800);
        w.statusBarWidget()->SetShowUser(QStringLiteral("admin"), LANGUAGE_SRC_GetResourceString("IDCS_SUPER_ADMIN"));
        w.statusBarWidget()->slTimeout();
        // No view yet: the tab bar shows only its empty skin, and then the Start menu open.
        w.move(0, 0);
        w.show();
        settle(&w);
        save(capture(&w), out, QStringLiteral("main_window_empty"));
        QAction* start = w.mainMenu()->actions().value(0);
        if (start && start->menu()) {
            w.mainMenu()->setActiveAction(start);
            if (!start->menu()->isVisible())
                start->menu()->popup(w.mainMenu()->mapToGlobal(w.mainMenu()->actionGeometry(start).bottomLeft()));
            // The hover look on the entry with the sub-menu arrow.
            const QList<QAction*> entries = start->menu()->actions();
            if (entries.size() > 1)
                start->menu()->setActiveAction(entries[1]);
            settle(start->menu());
            save(capture(&w), out, QStringLiteral("main_window_menu"));
            start->menu()->hide();
        }
        for (int i = 0; i < 3; ++i)
            w.tabBar()->InsertItem(10 + i,
                                   LANGUAGE_SRC_GetResourceString("IDCS_LIVE_PREVIEW") + QStringLiteral(" %1").arg(i + 1),
                                   QIcon());
        settle(&w);
        save(capture(&w), out, QStringLiteral("main_window"));

        // The alarm list under the views, shown by the status bar's toggle, with a start of each kind.
        alarmListRows(tmp.path(), w.alarmList());
        w.statusBarWidget()->alarmListToggle()->click();
        settle(&w);
        w.alarmList()->slot_timeout();
        settle(&w);
        save(capture(&w), out, QStringLiteral("alarm_list"));
    }
    int bad = 0;
    for (const QString& path : g_written) {
        if (QFileInfo(path).size() <= 0) {
            std::fprintf(stderr, "missing: %s\n", qUtf8Printable(path));
            ++bad;
        }
    }
    return bad == 0 ? 0 : 1;
}
