#include "layer3_abstract/qt/AppHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstring>

QString CAppHelper::GetProgramFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    const QFileInfo exe(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    return exe.absolutePath();
}

bool CAppHelper::GetExePath(char* buffer, unsigned int bufferSize, const char* fileName)
{
    if (!buffer || bufferSize == 0)
        return false;
    const QString name = fileName ? QString::fromUtf8(fileName) : QString();
    const QByteArray path = QDir(GetProgramFolder()).filePath(name).toUtf8();
    if (path.isEmpty())
        return false;
    // A cut path would name another file: a path that does not fit is refused.
    if (static_cast<size_t>(path.size()) > static_cast<size_t>(bufferSize) - 1) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, path.constData(), static_cast<size_t>(path.size()));
    buffer[path.size()] = '\0';
    return true;
}

QString CAppHelper::GetAppBasicConfigFile()
{
    return QDir(GetProgramFolder()).filePath(QStringLiteral("Korvel.ini"));
}

bool CAppHelper::StringCutBytesByUTF8(QString& text, int n)
{
    if (n < 0)
        n = 0;
    if (text.size() > n)
        text.truncate(n);
    // Never leave half of a surrogate pair at the end.
    if (!text.isEmpty() && text.at(text.size() - 1).isHighSurrogate())
        text.chop(1);
    while (text.toUtf8().size() > n) {
        text.chop(1);
        if (!text.isEmpty() && text.at(text.size() - 1).isHighSurrogate())
            text.chop(1);
    }
    const QByteArray bytes = text.toUtf8();
    text = QString::fromUtf8(bytes.constData());
    return true;
}

QString CAppHelper::MACAddressToString(const unsigned char* address)
{
    if (!address)
        return QString();
    return QString::asprintf("%02X:%02X:%02X:%02X:%02X:%02X", address[0], address[1], address[2],
                             address[3], address[4], address[5]);
}
