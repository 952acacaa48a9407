// Skin pictures for paint events: each loaded once from the resources and kept, with the
// scaled copies a painter asks for made only when the size changes.
#pragma once

#include <QPixmap>
#include <QString>

class QPainter;
class QWidget;

namespace SkinCache {

// The picture of a resource path, loaded on first use.
const QPixmap& Pixmap(const QString& path);

// Draws the three-slice skinned edit frame over the whole widget (the disabled pictures when
// the widget is disabled): left 49 x 26, middle 2 x 26 stretched, right 44 x 26.
void DrawEditFrame(QPainter& painter, const QWidget* widget);

// Number of pictures read from the resources so far (for measurements).
int LoadCount();

// Measurements only: with the cache off every call reads the picture from the resources again.
void SetCacheEnabled(bool enabled);

} // namespace SkinCache
