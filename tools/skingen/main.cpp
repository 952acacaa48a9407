// skingen: draws every skin image listed in the manifest and writes the resource list.
//   skingen <manifest> <output folder> <qrc file> [alias=path ...]
// The qrc gets prefix "/skin", every image under its own name, and each alias=path pair.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <QRegularExpression>

#include <cstdio>

#include "tools/skingen/GifWriter.h"
#include "tools/skingen/IcoWriter.h"
#include "tools/skingen/SkinPainter.h"

namespace {

// Takes one trimmed manifest line of five whitespace-separated fields, so no field can contain a
// space. When it returns false, error is set and entry may be half filled, so the caller must not
// use it.
bool parseLine(const QString& line, SkinEntry& entry, QString& error)
{
    const QStringList parts = line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    if (parts.size() != 5) {
        error = "expected 5 fields";
        return false;
    }
    entry.name = parts[0];
    const QStringList size = parts[1].split('x');
    bool okW = false, okH = false, okF = false;
    // A size such as "64" or "1x2x3" skips this block, leaves both flags false and ends in the
    // shared error below.
    if (size.size() == 2) {
        entry.width = size[0].toInt(&okW);
        entry.height = size[1].toInt(&okH);
    }
    entry.frames = parts[2].toInt(&okF);
    if (!okW || !okH || !okF || entry.width <= 0 || entry.height <= 0 || entry.frames <= 0) {
        error = "bad size or frame count";
        return false;
    }
    // A lone "-" means no explicit order. Otherwise the list needs one item per frame, and empty
    // items count: "a,,c" passes for 3 frames.
    entry.order = parts[3] == "-" ? QStringList() : parts[3].split(',');
    if (!entry.order.isEmpty() && entry.order.size() != entry.frames) {
        error = "frame order does not match the frame count";
        return false;
    }
    // A width of 96 with 4 frames gives 24 each, while 5 frames leave a remainder of 1 and are
    // refused. GIF entries are exempt because writeImage draws each of their frames as a separate
    // image.
    if (!entry.name.endsWith(".gif") && entry.width % entry.frames != 0) {
        error = "width is not a multiple of the frame count";
        return false;
    }
    entry.key = parts[4];
    return true;
}

bool writeImage(const SkinEntry& entry, const QString& path)
{
    // This case-sensitive test must stay the same as the one in parseLine, which decides whether
    // the width was checked against the frame count.
    if (entry.name.endsWith(".gif")) {
        QVector<QImage> frames;
        for (int i = 0; i < entry.frames; ++i)
            frames.push_back(SkinPainter::drawAnimationFrame(entry, i));
        return GifWriter::write(path, frames, 10);
    }
    QImage image = SkinPainter::draw(entry);
    // Lowercasing makes "A.ICO" and "a.ico" take the same branch below.
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    // Qt's own ICO writer leaves the mask's padding uninitialised.
    if (format == "ico")
        return IcoWriter::write(path, image);
    // Format_RGB32 has no alpha channel, so the bitmap is written from opaque pixels.
    if (format == "bmp")
        image = image.convertToFormat(QImage::Format_RGB32);
    QImageWriter writer(path, format);
    return writer.write(image);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QGuiApplication constructor, which loads the platform plugin. With
    // "offscreen" the tool can draw on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: skingen <manifest> <output folder> <qrc file> [alias=path ...]\n");
        return 2;
    }
    QFile manifest(args[1]);
    if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "skingen: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const QDir out(args[2]);
    QDir().mkpath(out.path());

    QStringList names;
    int lineNo = 0;
    QTextStream in(&manifest);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Counted before blank and comment lines are skipped, so that error messages give the real
        // line number in the manifest.
        ++lineNo;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        SkinEntry entry;
        QString error;
        if (!parseLine(line, entry, error)) {
            std::fprintf(stderr, "%s:%d: %s\n", qPrintable(args[1]), lineNo, qPrintable(error));
            return 1;
        }
        // Checked before drawing, so a repeated name stops the run instead of overwriting the
        // earlier image.
        if (names.contains(entry.name)) {
            std::fprintf(stderr, "%s:%d: %s listed twice\n", qPrintable(args[1]), lineNo,
                         qPrintable(entry.name));
            return 1;
        }
        // Images are written while the manifest is being read. An error on a later line leaves the
        // earlier images on disk but the qrc untouched.
        if (!writeImage(entry, out.filePath(entry.name))) {
            std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(entry.name));
            return 1;
        }
        names << entry.name;
    }

    // Entries follow manifest order, then argument order, so equal input gives equal bytes for the
    // comparison below.
    QByteArray qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/skin\">\n";
    for (const QString& name : names)
        qrc += "  <file alias=\"" + name.toUtf8() + "\">" + out.absoluteFilePath(name).toUtf8() + "</file>\n";
    for (int i = 4; i < args.size(); ++i) {
        // The first "=" splits the pair, so "a=b=c" gives alias "a" and path "b=c". Arguments
        // without "=" or with an empty alias are skipped silently.
        const int eq = args[i].indexOf('=');
        if (eq <= 0)
            continue;
        qrc += "  <file alias=\"" + args[i].left(eq).toUtf8() + "\">" +
               QFileInfo(args[i].mid(eq + 1)).absoluteFilePath().toUtf8() + "</file>\n";
    }
    qrc += "</qresource>\n</RCC>\n";
    QFile qrcFile(args[3]);
    // Rewritten only when it changes, so that rcc reruns only for a new list.
    if (qrcFile.open(QIODevice::ReadOnly) && qrcFile.readAll() == qrc)
        return 0;
    // The file is still open for reading if its content differed, and QFile refuses to open twice.
    qrcFile.close();
    if (!qrcFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(args[3]));
        return 1;
    }
    qrcFile.write(qrc);
    return 0;
}
