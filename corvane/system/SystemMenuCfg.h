// The system settings menu of "FuncPaneCfg.xml" (the systemManager section) read into groups of
// links, on Qt Core only.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace SystemMenuCfg {

struct Link
{
    QString id;   // command string
    QString name; // text identifier
};

struct Group
{
    QString id;
    QString name;
    QString imgName; // empty when absent or not a plain file name
    QList<Link> children;
};

// The most the reader takes of a file; anything after it is not read.
const qint64 kMaxFileSize = 1024 * 1024;

// Groups of every mainItem inside systemManager, in document order. Reading stops at the end of
// sysConfig, at a DOCTYPE or at the first XML error; the group open at that point is kept with
// what was read of it. True when the walk ended without an error.
bool Read(const QByteArray& data, QList<Group>& groups);
// The same on a file; false, and no groups, when it cannot be opened.
bool ReadFile(const QString& path, QList<Group>& groups);

} // namespace SystemMenuCfg
