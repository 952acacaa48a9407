/*
 * Serves skin pictures from one process-wide hash filled on demand, and paints the edit frame from
 * three of them; the switch and the load counter are shared by every call.
 */
#include "corvane/widgets/SkinCache.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

int g_loads = 0;
bool g_cacheEnabled = true;

QHash<QString, QPixmap>& cache()
{
    static QHash<QString, QPixmap> pixmaps;
    return pixmaps;
}

} // namespace

namespace SkinCache {

const QPixmap& Pixmap(const QString& path)
{
    if (!g_cacheEnabled) {
        // A few slots, so that a painter may hold several pictures at once.
        static QPixmap uncached[8];
        static int next = 0;
        ++g_loads;
        // Slots are reused in turn, so a reference returned here shows another picture after eight
        // more uncached calls.
        QPixmap& slot = uncached[next++ % 8];
        slot = QPixmap::fromImage(QImage(path));  // past QPixmapCache too
        return slot;
    }
    QHash<QString, QPixmap>& pixmaps = cache();
    auto it = pixmaps.find(path);
    if (it == pixmaps.end()) {
        ++g_loads;
        // A path that fails to load is kept as a null pixmap too: it counts as one load and is not
        // tried again.
        it = pixmaps.insert(path, QPixmap(path));
    }
    return it.value();
}

void DrawEditFrame(QPainter& painter, const QWidget* widget)
{
    const bool enabled = widget->isEnabled();
    const QPixmap& left = Pixmap(enabled ? ":/skin/edit_uniline_left.png" : ":/skin/edit_uniline_dis_left.png");
    const QPixmap& mid = Pixmap(enabled ? ":/skin/edit_uniline_mid.png" : ":/skin/edit_uniline_dis_mid.png");
    const QPixmap& right = Pixmap(enabled ? ":/skin/edit_uniline_right.png" : ":/skin/edit_uniline_dis_right.png");
    const int w = widget->width();
    const int h = widget->height();
    painter.save();
    painter.drawPixmap(QRect(0, 0, 49, h), left, QRect(0, 0, 49, 26));
    // With w = 200 the left piece covers 0..48, the middle 107 pixels from 49, and the right
    // starts at 156.
    if (w > 93)  // narrower edits: the end pieces overlap and the middle is empty
        painter.drawPixmap(QRect(49, 0, w - 93, h), mid, QRect(0, 0, 2, 26));
    painter.drawPixmap(QRect(w - 44, 0, 44, h), right, QRect(0, 0, 44, 26));
    painter.restore();
}

int LoadCount()
{
    return g_loads;
}

void SetCacheEnabled(bool enabled)
{
    g_cacheEnabled = enabled;
}

} // namespace SkinCache
