// Shared steps of the screenshot programs: the application's font and skin, the two languages,
// wait for a window, grab it, check what was written.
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
#include <functional>

#include "corvane/skin/SkinResources.h"
#include "lexora/Lexora.h"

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

// The usual start of a screenshot program: the output folder from the first of `args` after the
// program (false and "usage: <usage>" on stderr with fewer than `needed`), the program's font
// and skin.
inline bool Begin(QApplication& app, const QStringList& args, const char* usage, QDir& out, int needed = 1)
{
    if (args.size() < needed + 1) {
        std::fprintf(stderr, "usage: %s\n", usage);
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
inline bool Begin(QApplication& app, const char* usage, QDir& out, int needed = 1)
{
    return Begin(app, app.arguments(), usage, out, needed);
}

// Loads the language (0x409 English, 0x804 Chinese) from the folder in place of the loaded one.
inline void UseLanguage(const char* folder, unsigned long language)
{
    LANGUAGE_SRC_Quit();
    LANGUAGE_SRC_Initial(folder, language);
}

// Runs `shoot` in both languages, `first` (0x804 Chinese or 0x409 English) first, each loaded
// from the folder before, with the pictures' suffix "zh_<platform>" or "en_<platform>"; the files
// of both. The order is each program's own: the second run sees what the first left (log records
// written, texts some pages keep from the first language they showed).
inline QStringList InBothLanguages(const char* folder, const std::function<QStringList(const QString& suffix)>& shoot,
                                   unsigned long first = 0x804)
{
    const QString platform = QGuiApplication::platformName();
    const unsigned long second = first == 0x804 ? 0x409 : 0x804;
    QStringList written;
    for (unsigned long language : {first, second}) {
        UseLanguage(folder, language);
        written += shoot((language == 0x804 ? "zh_" : "en_") + platform);
    }
    return written;
}

// Shows the window (at `size` unless empty), lets it paint, saves it as <name>.png and hides it;
// the path written.
inline QString Grab(QWidget* w, const QDir& out, const QString& name, QSize size = QSize())
{
    if (!size.isEmpty())
        w->resize(size);
    w->show();
    Settle(w);
    const QString path = SaveWindow(w, out, name);
    w->hide();
    return path;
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
