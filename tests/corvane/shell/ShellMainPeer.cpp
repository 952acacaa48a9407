// Runs the program's start-up in a process of its own, answering every modal box by closing it
// and printing "box:<title>|<text>" for each. Language texts come from the source tree.
// With the argument "drive" it runs from its own folder instead, registers "admin" with the
// password "pw" and one recovery answer (a registration dialog shown again is cancelled, printing
// "dialog:register again"), logs in, prints "window:<w>x<h>" once the main window shows, with
// "screen:<w>x<h>" (the primary screen's available area) and "float:<x>,<y>,<w>x<h>" for each
// floating view, closes it and answers Yes to the exit question. With "hold" it runs from its own folder as well, prints
// "hold:<class>" at the first modal window and leaves it open. With "logthreads" it only logs
// 2,000 warnings from each of four threads at once and exits.
#include "corvane/shell/LoginDlg.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/shell/ProgramFolder.h"
#include "corvane/shell/RegisterAdminUserDlg.h"
#include "corvane/views/PopupDialog.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"
#include "corvane/shell/ShellMain.h"
#include "corvane/widgets/Zanth_MessageBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

bool g_drive = false;
bool g_hold = false;
int g_boxes = 0; // boxes answered by closing

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

bool drive(QWidget* modal)
{
    if (auto* reg = qobject_cast<RegisterAdminUserDlg*>(modal)) {
        // Shown again only after a box that the click opened.
        static int boxesAtClick = -1;
        if (boxesAtClick >= 0) {
            if (g_boxes > boxesAtClick) {
                say(QStringLiteral("dialog:register again"));
                reg->cancelButton()->click();
            }
            return true;
        }
        boxesAtClick = g_boxes;
        say(QStringLiteral("dialog:register"));
        reg->answer1()->setText(QStringLiteral("blue"));
        reg->nameEdit()->setText(QStringLiteral("admin"));
        reg->passwordEdit()->setText(QStringLiteral("pw"));
        reg->confirmEdit()->setText(QStringLiteral("pw"));
        // Clicked from the event loop, so that a box the click opens does not hold this timer.
        QMetaObject::invokeMethod(reg->registerButton(), "click", Qt::QueuedConnection);
        return true;
    }
    if (auto* login = qobject_cast<LoginDlg*>(modal)) {
        say(QStringLiteral("dialog:login"));
        login->userBox()->setEditText(QStringLiteral("admin"));
        login->passwordEdit()->setText(QStringLiteral("pw"));
        login->loginButton()->click();
        return true;
    }
    auto* box = qobject_cast<Zanth_MessageBox*>(modal);
    if (box && box->textLabel()->text() == LANGUAGE_SRC_GetResourceString("IDCS_SURE_EXIT_PROGRAM")) {
        say(QStringLiteral("box:exit"));
        box->button(Zanth_MessageBox::BTN_YES)->click();
        return true;
    }
    return false;
}

void closeShownWindow()
{
    static bool done = false;
    if (done)
        return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<MainWindow*>(w) && w->isVisible()) {
            done = true;
            say(QStringLiteral("window:%1x%2").arg(w->width()).arg(w->height()));
            const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
            say(QStringLiteral("screen:%1x%2").arg(area.width()).arg(area.height()));
            for (QWidget* f : QApplication::topLevelWidgets()) {
                if (qobject_cast<PopupDialog*>(f) && f->isVisible()) {
                    const QRect g = f->geometry();
                    say(QStringLiteral("float:%1,%2,%3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
                }
            }
            QTimer::singleShot(0, w, &QWidget::close);
        }
    }
}

void installCloser()
{
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, []() {
        QWidget* modal = QApplication::activeModalWidget();
        if (g_hold) {
            static bool held = false;
            if (modal && !held) {
                held = true;
                say(QStringLiteral("hold:") + QString::fromLatin1(modal->metaObject()->className()));
            }
            return;
        }
        if (!modal) {
            if (g_drive)
                closeShownWindow();
            return;
        }
        if (g_drive && drive(modal))
            return;
        QString text;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            text = box->text();
        else if (auto* zbox = qobject_cast<Zanth_MessageBox*>(modal))
            text = zbox->textLabel()->text();
        ++g_boxes;
        std::printf("box:%s|%s\n", modal->windowTitle().toUtf8().constData(), text.toUtf8().constData());
        std::fflush(stdout);
        if (auto* dlg = qobject_cast<QDialog*>(modal))
            dlg->reject();
    });
    timer->start(20);
}

// Runs once the message log is open.
void logFromThreads()
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t]() {
            for (int n = 0; n < 2000; ++n)
                qWarning("thread %d line %d of the concurrent log", t, n);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::_Exit(0); // every line is flushed as it is written
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "logthreads") {
        qAddPreRoutine(logFromThreads);
        return ShellMain(argc, argv);
    }
    g_drive = argc > 1 && QByteArray(argv[1]) == "drive";
    g_hold = argc > 1 && QByteArray(argv[1]) == "hold";
    if (!g_drive && !g_hold)
        ProgramFolder::setPath(QStringLiteral(KORVEL_SOURCE_DIR "/data"));
    qAddPreRoutine(installCloser);
    return ShellMain(argc, argv);
}
