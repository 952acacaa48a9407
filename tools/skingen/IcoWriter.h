// A small ICO writer: one 32-bit image with its alpha, and a mask that marks the transparent
// pixels. Every byte it writes is set, so the same picture always gives the same file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace IcoWriter {

// The file's bytes; empty for a null image or one larger than 256 x 256.
QByteArray encode(const QImage& image);

bool write(const QString& path, const QImage& image);

} // namespace IcoWriter
