// The skin's one palette and the drawing of every manifest key.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

struct SkinEntry
{
    QString name;
    int width = 0;
    int height = 0;
    int frames = 1;
    QStringList order;  // state of each frame; empty for a single picture
    QString key;
};

namespace SkinPainter {

// The picture of a manifest entry, ARGB32 premultiplied, frames side by side.
QImage draw(const SkinEntry& entry);
// Frame i of an animation entry.
QImage drawAnimationFrame(const SkinEntry& entry, int index);

} // namespace SkinPainter
