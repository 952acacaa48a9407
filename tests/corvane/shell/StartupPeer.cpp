// Runs the program's start-up from its own folder and cancels every dialog, printing
// "dialog:register", "dialog:login splash=<0|1>" (whether the splash still runs) and
// "box:<text>" for each, and "window" when the main window shows. With KORVEL_PEER_LOGIN
// ("name:password") the first login dialog logs in with that account instead.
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
#include <cstdlib>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

bool loggingIn = false;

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
                    // A logged-in run ends here: its start is what is looked at, not the shut-down.
                    if (loggingIn)
                        std::_Exit(3);
                    QCoreApplication::exit(3);
                }
            }
            return;
        }
        if (qobject_cast<RegisterAdminUserDlg*>(modal)) {
            say(QStringLiteral("dialog:register"));
        } else if (auto* login = qobject_cast<LoginDlg*>(modal)) {
            // Until the login's answer (the window, or a box) the dialog stays as it is.
            if (loggingIn)
                return;
            say(QStringLiteral("dialog:login splash=%1").arg(Zanth_StartupScreen::hasScreen() ? 1 : 0));
            static bool tried = false;
            const QString account = qEnvironmentVariable("KORVEL_PEER_LOGIN");
            if (!tried && account.contains(QLatin1Char(':'))) {
                tried = true;
                loggingIn = true;
                login->userBox()->setCurrentText(account.section(QLatin1Char(':'), 0, 0));
                login->passwordEdit()->setText(account.section(QLatin1Char(':'), 1));
                // From the event loop, so that a box the click opens does not hold this timer.
                QMetaObject::invokeMethod(login->loginButton(), "click", Qt::QueuedConnection);
                return;
            }
        } else if (auto* box = qobject_cast<Zanth_MessageBox*>(modal)) {
            loggingIn = false;
            say(QStringLiteral("box:") + box->textLabel()->text());
        } else if (auto* qbox = qobject_cast<QMessageBox*>(modal)) {
            say(QStringLiteral("box:") + qbox->text());
        }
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
