// The program's start-up from its own folder, logging in as "admin" with "pw". At the first start
// it restores the export named by KORVEL_RESTORE_FILE on the restore page and answers Yes, so the
// program closes and starts again; the restarted program imports it before its login. Each start
// records "<first|again> marker=<marker of the settings> pending=<0|1>" in "restore.txt" once its
// main window shows, and every other message box as "box:<text>".
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/ExImportDataManager.h"
#include "corvane/shell/LoginDlg.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/shell/ShellMain.h"
#include "corvane/system/ResumeCfgDlg.h"
#include "corvane/system/SystemPageSupport.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QSettings>
#include <QTimer>

namespace {

QString recordPath()
{
    return CConfigPaths::ProgramFolder() + QStringLiteral("/restore.txt");
}

void record(const QString& line)
{
    QFile f(recordPath());
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(line.toUtf8() + '\n');
}

QString marker()
{
    QSettings settings(CConfigPaths::AppBasicConfigFile(), QSettings::IniFormat);
    return settings.value(QStringLiteral("marker")).toString();
}

void restore()
{
    const QString file = qEnvironmentVariable("KORVEL_RESTORE_FILE");
    SystemPage::SetFileChooser([file](QWidget*, SystemPage::FileDialog, const QString&, const QString&,
                                      const QString&) { return file; });
    auto* page = new ResumeCfgDlg;
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->browseButton()->click();
    // The question is answered by the timer below; Yes closes every window.
    page->okButton()->click();
}

void installAnswerer()
{
    // The test ends a start that does not end by itself.
    QFile pid(CConfigPaths::ProgramFolder().isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/client.pid")
                                                      : CConfigPaths::ProgramFolder() + QStringLiteral("/client.pid"));
    if (pid.open(QIODevice::WriteOnly | QIODevice::Truncate))
        pid.write(QByteArray::number(QCoreApplication::applicationPid()));
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, []() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* login = qobject_cast<LoginDlg*>(modal)) {
            login->userBox()->setCurrentText(QStringLiteral("admin"));
            login->passwordEdit()->setText(QStringLiteral("pw"));
            // Clicked from the event loop, so that a box the click opens does not hold this timer.
            QMetaObject::invokeMethod(login->loginButton(), "click", Qt::QueuedConnection);
            return;
        }
        if (auto* box = qobject_cast<Zanth_MessageBox*>(modal)) {
            const QString text = box->textLabel()->text();
            if (text == LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_IMPORT_DATA_RESTART_SYSTEM") &&
                box->button(Zanth_MessageBox::BTN_YES)) {
                QMetaObject::invokeMethod(box->button(Zanth_MessageBox::BTN_YES), "click", Qt::QueuedConnection);
                return;
            }
            record(QStringLiteral("box:") + text);
            box->reject();
            return;
        }
        if (modal) {
            record(QStringLiteral("modal:") + QString::fromLatin1(modal->metaObject()->className()));
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            return;
        }
        static bool seen = false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (seen || !qobject_cast<MainWindow*>(w) || !w->isVisible())
                continue;
            seen = true;
            _IMPORT_INFO_ pending;
            const bool again = QFile::exists(recordPath());
            record(QStringLiteral("%1 marker=%2 pending=%3")
                       .arg(again ? QStringLiteral("again") : QStringLiteral("first"), marker())
                       .arg(CExImportDataManager().GetResumeCfg(pending) ? 1 : 0));
            if (again)
                QCoreApplication::exit(3);
            else
                QTimer::singleShot(0, restore);
            return;
        }
    });
    timer->start(20);
}

} // namespace

int main(int argc, char* argv[])
{
    qAddPreRoutine(installAnswerer);
    return ShellMain(argc, argv);
}
