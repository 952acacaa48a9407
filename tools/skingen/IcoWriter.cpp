#include "tools/skingen/IcoWriter.h"

#include <QFile>
#include <QtEndian>

namespace IcoWriter {
namespace {

void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

QByteArray encode(const QImage& source)
{
    if (source.isNull() || source.width() > 256 || source.height() > 256)
        return {};
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    const int maskStride = ((w + 31) / 32) * 4;
    const quint32 bitmapSize = 40 + quint32(w) * quint32(h) * 4 + quint32(maskStride) * quint32(h);

    QByteArray out;
    out.reserve(int(22 + bitmapSize));
    // Directory with one entry.
    put16(out, 0);
    put16(out, 1);
    put16(out, 1);
    out.append(char(w == 256 ? 0 : w));
    out.append(char(h == 256 ? 0 : h));
    out.append(char(0));  // no palette
    out.append(char(0));
    put16(out, 1);        // planes
    put16(out, 32);       // bits per pixel
    put32(out, bitmapSize);
    put32(out, 22);       // offset of the bitmap
    // Bitmap header: the height counts the colour rows and the mask rows.
    put32(out, 40);
    put32(out, quint32(w));
    put32(out, quint32(h) * 2);
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);        // no compression
    put32(out, bitmapSize - 40);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    // Colour rows, bottom up, blue green red alpha.
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(row[x])));
            out.append(char(qGreen(row[x])));
            out.append(char(qRed(row[x])));
            out.append(char(qAlpha(row[x])));
        }
    }
    // Mask rows, bottom up: a set bit is a transparent pixel; the row's padding stays zero.
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray mask(maskStride, '\0');
        for (int x = 0; x < w; ++x) {
            if (qAlpha(row[x]) == 0)
                mask[x / 8] = char(uchar(mask[x / 8]) | (0x80u >> (x % 8)));
        }
        out.append(mask);
    }
    return out;
}

bool write(const QString& path, const QImage& image)
{
    const QByteArray bytes = encode(image);
    if (bytes.isEmpty())
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace IcoWriter
