#include "corvane/skin/SkinResources.h"

#include <QFile>

QString SkinResources::StyleSheet()
{
    QFile file(":/skin/qss/stylesheet.css");
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
