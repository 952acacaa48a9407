/*
 * Gives the folder set through setPath, otherwise the one of the running executable.
 */
#include "corvane/shell/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
QString& overridden()
{
    static QString folder;
    return folder;
}
} // namespace

namespace ProgramFolder {

QString path()
{
    if (!overridden().isEmpty())
        return overridden();
    // applicationDirPath needs the application object; earlier calls resolve the /proc link
    // instead.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Drops the file name: "/opt/app/run" becomes "/opt/app".
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

void setPath(const QString& folder)
{
    overridden() = folder;
}

} // namespace ProgramFolder
