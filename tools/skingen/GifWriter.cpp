/*
 * Turns a list of images into the bytes of an animated GIF. encode first maps all frames onto one
 * shared palette, then writes the header, the colour table and one block per frame, whose pixels
 * lzw packs into codes. The palette has to be complete before the first byte goes out, because the
 * table size in the header comes from the final number of colours. write calls encode and stores
 * the result; nothing is kept between calls.
 */
#include "tools/skingen/GifWriter.h"

#include <QFile>
#include <QHash>

namespace {

void putShort(QByteArray& out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// Variable-length LZW of Appendix F of the GIF89a document, with the dictionary kept as a hash
// of (prefix code, byte).
QByteArray lzw(const QByteArray& indices, int minCodeSize)
{
    const int clear = 1 << minCodeSize;
    const int eoi = clear + 1;
    QByteArray out;
    quint32 bitBuf = 0;
    int bitCount = 0;
    int codeSize = minCodeSize + 1;
    // Codes are packed from the low bit up. At most 7 bits wait between calls, so with a 12-bit
    // code 19 bits are in use, well inside bitBuf.
    auto putCode = [&](int code) {
        bitBuf |= quint32(code) << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8) {
            out.append(char(bitBuf & 0xFF));
            bitBuf >>= 8;
            bitCount -= 8;
        }
    };
    QHash<quint32, int> dict;
    int next = eoi + 1;
    putCode(clear);
    int prefix = -1;
    for (unsigned char c : indices) {
        if (prefix < 0) {
            prefix = c;
            continue;
        }
        const quint32 key = (quint32(prefix) << 8) | c;
        auto it = dict.constFind(key);
        if (it != dict.constEnd()) {
            prefix = it.value();
            continue;
        }
        putCode(prefix);
        if (next < 4096) {
            dict.insert(key, next++);
            // The width grows one code after the limit, since the decoder adds its entries one
            // step later. With 3 bits, giving out code 7 makes next 8 and keeps the width; giving
            // out code 8 makes it 9 and moves to 4 bits.
            if (next > (1 << codeSize) && codeSize < 12)
                ++codeSize;
        } else {
            // The 4096 codes are used up. The clear code still goes out at the old width; then
            // both sides start with an empty dictionary, and c opens the next string.
            putCode(clear);
            dict.clear();
            next = eoi + 1;
            codeSize = minCodeSize + 1;
        }
        prefix = c;
    }
    if (prefix >= 0)
        putCode(prefix);
    putCode(eoi);
    if (bitCount > 0)
        out.append(char(bitBuf & 0xFF));
    return out;
}

} // namespace

namespace GifWriter {

QByteArray encode(const QVector<QImage>& frames, int delayCs)
{
    if (frames.isEmpty() || frames[0].isNull())
        return QByteArray();
    const int w = frames[0].width();
    const int h = frames[0].height();

    // Palette: index 0 transparent, then the opaque colours in order of first use.
    QVector<QRgb> palette{qRgb(0, 0, 0)};
    QHash<QRgb, int> lookup;
    QVector<QByteArray> indexed;
    for (const QImage& source : frames) {
        const QImage f = source.convertToFormat(QImage::Format_ARGB32).scaled(w, h);
        QByteArray idx(w * h, 0);
        for (int y = 0; y < h; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(f.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const QRgb p = line[x];
                if (qAlpha(p) < 128)
                    continue;
                const QRgb opaque = p | 0xFF000000u;
                auto it = lookup.constFind(opaque);
                int i;
                if (it != lookup.constEnd()) {
                    i = it.value();
                } else if (palette.size() < 256) {
                    i = palette.size();
                    palette.push_back(opaque);
                    lookup.insert(opaque, i);
                } else {
                    // The palette is full, so the nearest colour by squared distance is taken. The
                    // search starts at 1 to keep an opaque pixel from turning into the transparent
                    // index 0.
                    int best = 1, bestD = INT_MAX;
                    for (int k = 1; k < palette.size(); ++k) {
                        const int dr = qRed(palette[k]) - qRed(opaque);
                        const int dg = qGreen(palette[k]) - qGreen(opaque);
                        const int db = qBlue(palette[k]) - qBlue(opaque);
                        const int d = dr * dr + dg * dg + db * db;
                        if (d < bestD) {
                            bestD = d;
                            best = k;
                        }
                    }
                    i = best;
                }
                idx[y * w + x] = char(i);
            }
        }
        indexed.push_back(idx);
    }
    // Table sizes are powers of two: 5 colours need 3 bits and 8 entries, and the loop below pads
    // the unused ones with black.
    int bits = 1;
    while ((1 << bits) < palette.size())
        ++bits;
    const int tableSize = 1 << bits;

    QByteArray out("GIF89a");
    putShort(out, w);
    putShort(out, h);
    out.append(char(0x80 | ((bits - 1) << 4) | (bits - 1)));  // global table
    out.append(char(0));                                      // background index
    out.append(char(0));                                      // aspect
    for (int i = 0; i < tableSize; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // Loop forever.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    putShort(out, 0);
    out.append(char(0));

    // GIF needs a code size of at least 2, even for a two-colour table.
    const int minCode = qMax(2, bits);
    for (const QByteArray& idx : indexed) {
        out.append("\x21\xF9\x04", 3);
        out.append(char(0x09));  // dispose to background, transparent colour present
        putShort(out, delayCs);
        out.append(char(0));     // transparent index
        out.append(char(0));
        out.append(char(0x2C));
        putShort(out, 0);
        putShort(out, 0);
        putShort(out, w);
        putShort(out, h);
        out.append(char(0));
        out.append(char(minCode));
        const QByteArray data = lzw(idx, minCode);
        // Data goes out in blocks of at most 255 bytes behind a length byte: 600 bytes become 255,
        // 255 and 90. A zero length ends them.
        for (int pos = 0; pos < data.size(); pos += 255) {
            const int n = qMin(255, data.size() - pos);
            out.append(char(n));
            out.append(data.mid(pos, n));
        }
        out.append(char(0));
    }
    out.append(char(0x3B));
    return out;
}

bool write(const QString& path, const QVector<QImage>& frames, int delayCs)
{
    const QByteArray data = encode(frames, delayCs);
    if (data.isEmpty())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}

} // namespace GifWriter
