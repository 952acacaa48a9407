// A main window torn down with the application's restart flag set. The process it starts again
// (this program, with the same environment) only records whether it found the instance ID free.
#include "corvane/config/ConfigItemBase.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/shell/ProgramFolder.h"
#include "platform/singleapp/QtSingleApplication.h"

#include <QFile>

namespace {

bool append(const QString& path, const QByteArray& line)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(line + '\n') == line.size() + 1;
}

} // namespace

int main(int argc, char* argv[])
{
    const QString folder = qEnvironmentVariable("KORVEL_RESTART_FOLDER");
    const QString record = folder + QStringLiteral("/restart.txt");
    const bool again = QFile::exists(record);
    QtSingleApplication app(QStringLiteral("KorvelRestartPeer"), argc, argv);
    if (again)
        return append(record, app.isRunning() ? "again running" : "again free") ? 0 : 1;
    if (app.isRunning() || !append(record, "first"))
        return 1;
    CConfigPaths::SetProgramFolder(folder);
    ProgramFolder::setPath(folder);
    app.setRestart(true);
    delete new MainWindow;
    return 0;
}
