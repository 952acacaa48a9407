// Runs the program's start-up from its own folder and cancels every dialog, printing
// "dialog:register", "dialog:login splash=<0|1>" (whether the splash still runs) and
// "box:<text>" for each, and "window" when the main window shows; the program then ends through
// its shut-down with exit code 3. With KORVEL_PEER_LOGIN ("name:password") the first login dialog
// logs in with that account instead. With KORVEL_PEER_SNAP (a number) a page's save of the snap
// frame count is handed to the second data manager just before the end.
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalOtherDataManager.h"
#include "corvane/shell/LoginDlg.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/shell/RegisterAdminUserDlg.h"
#include "corvane/shell/ShellMain.h"
#include "corvane/shell/Zanth_StartupScreen.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

bool loggingIn = false;

void saveSnapCount(uint32_t count)
{
    CConfigPack pack;
    pack.AddListItemInfo(std::vector<_tagSnap_Frame_Num>{{count}}, CONFIGPACK_DATA_ITEM_ID::ITEM_SNAP_FRAME_COUNT,
                         CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0);
    CLocalOtherDataManager::Instance()->UpdateCfgData(&pack, nullptr);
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
                    bool snap = false;
                    const uint32_t count = qEnvironmentVariable("KORVEL_PEER_SNAP").toUInt(&snap);
                    if (snap)
                        saveSnapCount(count);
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
