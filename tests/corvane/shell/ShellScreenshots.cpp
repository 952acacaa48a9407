// shell_screenshots <output folder>: renders the shell's dialogs, the main window and the tab bar
// offscreen with English texts into shell_<name>.png; exits non-zero when a file is missing.
#include "corvane/config/ConfigItemBase.h"
#include "corvane/shell/AboutDlg.h"
#include "corvane/shell/FindPWDDlg.h"
#include "corvane/shell/FrameStatusBar.h"
#include "corvane/shell/FrameTabCtrl.h"
#include "corvane/shell/LockMonitorDlg.h"
#include "corvane/shell/LoginDlg.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/shell/ProgramFolder.h"
#include "corvane/shell/RegisterAdminUserDlg.h"
#include "corvane/shell/UserModifyPwdDlg.h"
#include "corvane/shell/AppBasicConfig.h"
#include "lexora/Lexora.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Paths that shoot has tried to write; main checks them once the last picture is done.
QStringList g_written;

void shoot(QWidget* w, const QDir& out, const QString& name)
{
    w->show();
    // Lets the pending layout and style work run before the size is read and the widget is drawn.
    QApplication::processEvents();
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(QColor(20, 25, 30));
    // DrawChildren without DrawWindowBackground leaves the widget's own background unpainted, so
    // the dark fill shows through there.
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QString path = out.filePath(QStringLiteral("shell_%1.png").arg(name));
    // The result is not looked at here; the path is listed either way and a failed save turns up
    // in main's size check.
    image.save(path);
    g_written << path;
    w->hide();
}

} // namespace

int main(int argc, char* argv[])
{
    // Must come before QApplication, which chooses its platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));
    QTemporaryDir tmp;
    // Settings go to a temporary folder, while the texts and other program data are read from the
    // source tree.
    CConfigPaths::SetProgramFolder(tmp.path());
    ProgramFolder::setPath(QStringLiteral(KORVEL_SOURCE_DIR "/data"));
    QFile css(QStringLiteral(":/skin/qss/stylesheet.css"));
    if (css.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(css.readAll()));
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    std::list<QString> history{QStringLiteral("operator"), QStringLiteral("admin")};
    // Sample entries for the dialogs, set before the first of them is built.
    CAppBasicConfig::Instance()->SetHistoryLoginUser(history);
    CAppBasicConfig::Instance()->SetPWDProtectedGroup1(QStringLiteral("Your favourite film?"), QStringLiteral("x"));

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
            bar.InsertItem(10 + i, QStringLiteral("Live view %1").arg(i + 1), QIcon());
        // The tabs have IDs 10 to 16, so 13 selects the fourth one, "Live view 4".
        bar.SelectItem(13);
        shoot(&bar, out, QStringLiteral("tabbar"));
    }
    {
        MainWindow w;
        w.resize(1280, 800);
        for (int i = 0; i < 3; ++i)
            w.tabBar()->InsertItem(10 + i, QStringLiteral("Live view %1").arg(i + 1), QIcon());
        w.statusBarWidget()->SetShowUser(QStringLiteral("admin"), LANGUAGE_SRC_GetResourceString("IDCS_SUPER_ADMIN"));
        // Calls the timer's slot directly, so the picture does not depend on a tick having come.
        w.statusBarWidget()->slTimeout();
        shoot(&w, out, QStringLiteral("main_window"));
    }
    int bad = 0;
    for (const QString& path : g_written) {
        // QFileInfo gives size 0 for a file that does not exist, so one test covers missing and
        // empty pictures.
        if (QFileInfo(path).size() <= 0) {
            std::fprintf(stderr, "missing: %s\n", qUtf8Printable(path));
            ++bad;
        }
    }
    return bad == 0 ? 0 : 1;
}
