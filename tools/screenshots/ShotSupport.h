// Shared steps of the screenshot programs: wait for a window, grab it, check what was written.
#pragma once

#include <QApplication>
#include <QFont>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstring>

#include "corvane/skin/SkinResources.h"

namespace shots {

// For "--help" or "-h" anywhere on the command line: prints "usage: <usage>" on stdout and
// returns true; the program then exits at once, writing nothing. Called before the application
// object, so it needs no display.
inline bool Help(int argc, char** argv, const char* usage)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("usage: %s\n", usage);
            return true;
        }
    }
    return false;
}

// Waits (bounded) until the window is exposed, then lets it paint.
inline void Settle(QWidget* w)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 3000 && !(w->windowHandle() && w->windowHandle()->isExposed()))
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The shown window as the screen has it on X11, else as the widget renders itself.
inline QString SaveWindow(QWidget* w, const QDir& out, const QString& name)
{
    QImage image;
    if (QGuiApplication::platformName() == QLatin1String("xcb") && w->windowHandle())
        image = w->windowHandle()->screen()->grabWindow(w->winId()).toImage();
    if (image.isNull()) {
        image = QImage(w->size(), QImage::Format_ARGB32);
        image.fill(QColor(20, 25, 30));
        w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    const QString path = out.filePath(name + ".png");
    image.save(path);
    return path;
}

// The usual start of a screenshot program: the output folder from the first argument (false and a
// usage line without one), the program's font and skin.
inline bool Begin(QApplication& app, const char* tool, QDir& out)
{
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", tool);
        return false;
    }
    QDir().mkpath(args[1]);
    out = QDir(args[1]);
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    app.setFont(font);
    app.setStyleSheet(SkinResources::StyleSheet());
    return true;
}

// Copies the shipped layout file (function pane, task panels, settings menu) into the program
// folder, so that the pages' task panels show their links in the skin. False when it fails.
inline bool SeedLayout(const QString& shipped, const QDir& folder)
{
    const QString target = folder.filePath(QStringLiteral("FuncPaneCfg.xml"));
    QFile::remove(target);
    if (QFile::copy(shipped, target))
        return true;
    std::fprintf(stderr, "cannot copy %s into %s\n", qPrintable(shipped), qPrintable(folder.path()));
    return false;
}

// Counts the files that are missing or empty, naming each on stderr.
inline int CheckWritten(const char* tool, const QStringList& written, const QDir& out)
{
    int bad = 0;
    for (const QString& path : written) {
        const QFileInfo info(path);
        if (!info.exists() || info.size() == 0) {
            std::fprintf(stderr, "%s: %s is missing or empty\n", tool, qPrintable(path));
            ++bad;
        }
    }
    std::printf("%s: %d files in %s\n", tool, int(written.size()), qPrintable(out.path()));
    return bad;
}

} // namespace shots
