// A small GIF89a writer: animated, looping, one colour table, index 0 transparent.
#pragma once

#include <QImage>
#include <QString>
#include <QVector>

namespace GifWriter {

// Writes the frames (all of the first frame's size) with delayCs hundredths of a second per
// frame. Colours are taken from the frames; at most 255 distinct opaque colours are kept, the
// rest map to the nearest one. Pixels with alpha below 128 are transparent.
bool write(const QString& path, const QVector<QImage>& frames, int delayCs);

// The same, into a byte array (empty on bad input).
QByteArray encode(const QVector<QImage>& frames, int delayCs);

} // namespace GifWriter
