// Runs the program's start-up from its own folder and cancels every dialog, printing
// "dialog:register", "dialog:login splash=<0|1>" (whether the splash still runs) and
// "box:<text>" for each, and "window" when the main window shows.
#include "corvane/shell/LoginDlg.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/shell/RegisterAdminUserDlg.h"
#include "corvane/shell/ShellMain.h"
#include "corvane/shell/Zanth_StartupScreen.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void installCanceller()
{
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, []() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            static bool shown = false;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!shown && qobject_cast<MainWindow*>(w) && w->isVisible()) {
                    shown = true;
                    say(QStringLiteral("window"));
                    QCoreApplication::exit(3);
                }
            }
            return;
        }
        if (qobject_cast<RegisterAdminUserDlg*>(modal))
            say(QStringLiteral("dialog:register"));
        else if (qobject_cast<LoginDlg*>(modal))
            say(QStringLiteral("dialog:login splash=%1").arg(Zanth_StartupScreen::hasScreen() ? 1 : 0));
        else if (auto* box = qobject_cast<Zanth_MessageBox*>(modal))
            say(QStringLiteral("box:") + box->textLabel()->text());
        else if (auto* qbox = qobject_cast<QMessageBox*>(modal))
            say(QStringLiteral("box:") + qbox->text());
        if (auto* dlg = qobject_cast<QDialog*>(modal))
            dlg->reject();
    });
    timer->start(20);
}

} // namespace

int main(int argc, char* argv[])
{
    qAddPreRoutine(installCanceller);
    return ShellMain(argc, argv);
}
