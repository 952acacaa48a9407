// views_screenshots <output folder>: the main window with views of a fake factory as tabs, a
// floating view window and a saving page's wait window, in English and Chinese, into
// views_<name>_<language>.png; exits non-zero when a file is missing.
#include "ViewFakes.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/shell/FrameStatusBar.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/shell/ProgramFolder.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/views/FuncPageWorkLayerWidget.h"
#include "corvane/widgets/WaitingDlg.h"
#include "lexora/Lexora.h"
#include "tools/screenshots/ShotSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The files that must exist at the end. shoot() adds its path without looking at the result of the
// save, and main() judges them all by their size on disk.
QStringList g_written;

void shoot(QWidget* w, const QDir& out, const QString& name)
{
    w->show();
    // Lets pending layout and resize events run, so that the widget has its final size before the
    // image is made.
    QApplication::processEvents();
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(QColor(20, 25, 30));
    // With DrawChildren alone the widget's own background is not painted, and the dark fill shows
    // wherever no child covers it.
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QString path = out.filePath(QStringLiteral("views_%1.png").arg(name));
    image.save(path);
    g_written << path;
}

// Writes the view's name on its page, as plain text.
void label(CViewUIManagerBase* wnd, const QString& text)
{
    // The cast holds because each view in this program comes from the fake factory.
    auto* page = static_cast<RecordingViewWnd*>(wnd)->page;
    auto* l = new QLabel(page);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setStyleSheet(QStringLiteral("color: white;"));
    l->move(20, 20);
    l->adjustSize();
}

// The call log, the factory and the table stand outside the inner block, so they outlive the main
// window and the views made from them.
void shootLanguage(const QDir& out, const char* tag, int language)
{
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", language);
    CallLog log;
    FakeFactory factory(log);
    std::map<unsigned int, CViewAbstractFactory*> table{{1, &factory}, {8, &factory}};
    {
        MainWindow w;
        w.resize(1280, 800);
        CMonitorViewManager* vm = CMonitorViewManager::Instance();
        vm->InitialViewFrame(w.clientView(), &table, w.tabBar());
        const QString live = LANGUAGE_SRC_GetResourceString("IDCS_LIVE_PREVIEW");
        // Three tabs with the IDs 4400 to 4402 and the titles 1 to 3. Each is hidden again after
        // its label is set, so the picture shows only the one opened later, 4401.
        for (unsigned int i = 0; i < 3; ++i) {
            const unsigned int id = 4400 + i;
            vm->CreateView(id, 1, QStringLiteral("%1 %2").arg(live).arg(i + 1), 1);
            vm->SwitchViewMode(id, 2);
            label(vm->GetViewContentByID(id)->m_pUIManager, QStringLiteral("%1 %2").arg(live).arg(i + 1));
            vm->HideView(id);
        }
        vm->CreateView(4500, 1, QStringLiteral("%1 4").arg(live), 1);
        // Mode 3 makes this view a floating window, where the tabs above use 2. Its position is
        // set while it is not yet shown.
        vm->SwitchViewMode(4500, 3);
        vm->SetItemPosition(4500, QPoint(40, 40), QSize(1024, 768));
        label(vm->GetViewContentByID(4500)->m_pUIManager, QStringLiteral("%1 4").arg(live));
        w.statusBarWidget()->SetShowUser(QStringLiteral("admin"), LANGUAGE_SRC_GetResourceString("IDCS_SUPER_ADMIN"));
        w.show();
        vm->ShowView(4401);
        shoot(&w, out, QStringLiteral("main_window_%1").arg(QLatin1String(tag)));
        vm->ShowView(4500);
        // The top widget sits inside the floating window, and window() climbs to that outer one so
        // that its frame is in the picture.
        QWidget* floating = vm->GetViewContentByID(4500)->m_pUIManager->GetViewTopWnd()->window();
        shoot(floating, out, QStringLiteral("floating_view_%1").arg(QLatin1String(tag)));

        // Declared after the main window and therefore destroyed before it. The other way round,
        // the client view would delete this stack object as its child.
        CFuncPageWorkLayerWidget page(w.clientView());
        page.setGeometry(0, 0, w.clientView()->width(), w.clientView()->height());
        page.ShowWaitWnd(LANGUAGE_SRC_GetResourceString("IDCS_SAVING_DATA"));
        shoot(page.waitWnd(), out, QStringLiteral("wait_%1").arg(QLatin1String(tag)));
        page.HiddenWaitWnd();
        // Ends the views while the client view and the tab bar given to the manager still exist.
        vm->Quit();
    }
    // The application's event loop is never started, so deferred deletions have to be delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

const char kUsage[] = "views_screenshots <output folder> [zh]";

int main(int argc, char* argv[])
{
    if (shots::Help(argc, argv, kUsage))
        return 0;
    // Must precede the QApplication, which picks its platform plugin when it is constructed. The
    // second process inherits the setting.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s\n", kUsage);
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));
    QTemporaryDir tmp;
    CConfigPaths::SetProgramFolder(tmp.path());
    ProgramFolder::setPath(QStringLiteral(KORVEL_SOURCE_DIR "/data"));
    app.setStyleSheet(SkinResources::StyleSheet());
    // The main window takes its language from the system locale: Chinese runs in a second process.
    const bool chinese = argc > 2 && QByteArray(argv[2]) == "zh";
    if (chinese) {
        shootLanguage(out, "zh", 0x804);
    } else {
        shootLanguage(out, "en", 0x409);
        // The "zh" argument sends the child into the other branch, so it starts no further
        // process. Its locale is set through the environment because it has to be in place before
        // the child starts.
        QProcess zh;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("zh_CN.UTF-8"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("zh_CN.UTF-8"));
        zh.setProcessEnvironment(env);
        zh.start(QCoreApplication::applicationFilePath(), {out.path(), QStringLiteral("zh")});
        if (!zh.waitForFinished(60000) || zh.exitCode() != 0)
            return 1;
        // The child wrote these files, but they are checked here too. The names must match those
        // used in shootLanguage().
        for (const char* name : {"main_window", "floating_view", "wait"})
            g_written << out.filePath(QStringLiteral("views_%1_zh.png").arg(QLatin1String(name)));
    }
    int bad = 0;
    for (const QString& path : g_written) {
        // The size of a file that does not exist is 0, so one test covers both missing and empty
        // pictures.
        if (QFileInfo(path).size() <= 0) {
            std::fprintf(stderr, "missing: %s\n", qUtf8Printable(path));
            ++bad;
        }
    }
    return bad == 0 ? 0 : 1;
}
