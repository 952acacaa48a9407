#include <gtest/gtest.h>

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QMovie>
#include <QRegularExpression>
#include <QSet>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTranslator>

#include <memory>

#include "corvane/skin/SkinResources.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"

namespace {

struct Entry
{
    QString name;
    QSize size;
    int frames;
    QStringList order;
};

QList<Entry> manifest()
{
    QList<Entry> entries;
    QFile f(KORVEL_SKIN_MANIFEST);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList p = line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        if (p.size() != 5)
            continue;
        const QStringList wh = p[1].split('x');
        entries.append({p[0], QSize(wh.value(0).toInt(), wh.value(1).toInt()), p[2].toInt(),
                        p[3] == "-" ? QStringList() : p[3].split(',')});
    }
    return entries;
}

QSet<QString> manifestNames()
{
    QSet<QString> names;
    for (const Entry& e : manifest())
        names.insert(e.name);
    return names;
}

} // namespace

TEST(SkinManifest, EveryEntryLoadsWithItsSize)
{
    const QList<Entry> entries = manifest();
    ASSERT_GT(entries.size(), 300);
    for (const Entry& e : entries) {
        QImageReader reader(":/skin/" + e.name);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << e.name.toStdString() << ": " << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), e.size) << e.name.toStdString();
    }
}

TEST(SkinManifest, StripFramesShowDifferentStates)
{
    int strips = 0;
    for (const Entry& e : manifest()) {
        if (e.order.isEmpty() || e.name.endsWith(".gif"))
            continue;
        ++strips;
        ASSERT_EQ(e.order.size(), e.frames) << e.name.toStdString();
        ASSERT_EQ(e.size.width() % e.frames, 0) << e.name.toStdString();
        const QImage image = QImage(":/skin/" + e.name).convertToFormat(QImage::Format_ARGB32);
        const int fw = e.size.width() / e.frames;
        for (int i = 0; i + 1 < e.frames; ++i) {
            if (e.order[i] == e.order[i + 1])
                continue;
            EXPECT_NE(image.copy(i * fw, 0, fw, e.size.height()), image.copy((i + 1) * fw, 0, fw, e.size.height()))
                << e.name.toStdString() << " frames " << i << " and " << i + 1;
        }
    }
    EXPECT_GT(strips, 50);
}

TEST(SkinManifest, WaitingAnimationHasSeveralFrames)
{
    QMovie movie(":/skin/waiting.gif");
    ASSERT_TRUE(movie.isValid());
    EXPECT_GT(movie.frameCount(), 1);
    ASSERT_TRUE(movie.jumpToFrame(0));
    const QImage first = movie.currentImage();
    EXPECT_EQ(first.size(), QSize(36, 34));
    ASSERT_TRUE(movie.jumpToNextFrame());
    EXPECT_NE(movie.currentImage(), first);
}

TEST(SkinManifest, EveryImageNamedInTheSourcesIsListed)
{
    const QSet<QString> names = manifestNames();
    const QRegularExpression skinPath(":/skin/([A-Za-z0-9_.@\\-]+\\.(?:png|ico|bmp|gif))");
    const QRegularExpression url("url\\(\\s*:/skin/([^)\\s]+)\\s*\\)");
    QStringList missing;
    int scanned = 0;
    for (const char* folder : {"corvane", "mackle"}) {
        QDirIterator it(QString(KORVEL_SOURCE_DIR) + "/" + folder, {"*.cpp", "*.h", "*.css"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            ++scanned;
            for (const QRegularExpression* re : {&skinPath, &url}) {
                auto matches = re->globalMatch(text);
                while (matches.hasNext()) {
                    const QString name = matches.next().captured(1);
                    // Names built at run time ("%1") are listed in full in the manifest.
                    if (name.contains('%') || name.startsWith("qss/") || name.startsWith("translations/"))
                        continue;
                    if (!names.contains(name))
                        missing << QFileInfo(f.fileName()).fileName() + ": " + name;
                }
            }
        }
    }
    EXPECT_GT(scanned, 20);
    EXPECT_TRUE(missing.isEmpty()) << missing.join("\n").toStdString();
}

TEST(SkinGenerator, OutputIsDeterministic)
{
    QTemporaryDir first, second;
    for (QTemporaryDir* dir : {&first, &second})
        ASSERT_EQ(QProcess::execute(KORVEL_SKINGEN, {KORVEL_SKIN_MANIFEST, dir->filePath("skin"), dir->filePath("skin.qrc")}), 0);
    int compared = 0;
    for (const Entry& e : manifest()) {
        QFile a(first.filePath("skin/" + e.name)), b(second.filePath("skin/" + e.name));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << e.name.toStdString();
        EXPECT_EQ(a.readAll(), b.readAll()) << e.name.toStdString();
        ++compared;
    }
    EXPECT_GT(compared, 300);
}

TEST(SkinGenerator, RejectsABadManifest)
{
    QTemporaryDir dir;
    QFile bad(dir.filePath("bad.manifest"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("strip.png 100x20 3 normal,hover,pressed btn\n");  // 100 is no multiple of 3
    bad.close();
    EXPECT_NE(QProcess::execute(KORVEL_SKINGEN, {bad.fileName(), dir.filePath("out"), dir.filePath("q.qrc")}), 0);
}

TEST(SkinResources, StyleSheetAndTranslationAreCompiledIn)
{
    EXPECT_FALSE(SkinResources::StyleSheet().isEmpty());
    QTranslator translator;
    ASSERT_TRUE(translator.load(":/skin/translations/VEYRATWO_zh_CN.qm"));
    const struct { const char* source; const char* chinese; } texts[] = {
        {"About %1", "关于 %1"}, {"Hide %1", "隐藏%1"}, {"Hide Others", "隐藏其他"},
        {"No Services Apply", "没有服务可应用"}, {"Preferences...", "偏好设置…"}, {"Quit %1", "退出 %1"},
        {"Services", "服务"}, {"Services Preferences...", "服务偏好设置…"}, {"Show All", "全部显示"}};
    for (const auto& t : texts)
        EXPECT_EQ(translator.translate("MAC_APPLICATION_MENU", t.source), QString::fromUtf8(t.chinese)) << t.source;
}

// ---- the style sheet

namespace {

QStringList g_messages;

void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Only the style sheet's own complaints; the offscreen platform warns about other things.
    if (type != QtDebugMsg && message.contains("stylesheet", Qt::CaseInsensitive))
        g_messages << message;
}

} // namespace

TEST(SkinStyleSheet, ParsesWithoutWarnings)
{
    g_messages.clear();
    QtMessageHandler previous = qInstallMessageHandler(collect);
    qApp->setStyleSheet(SkinResources::StyleSheet());
    BEXPushButton button("x");
    button.ensurePolished();
    BEXDateTimeEdit edit;
    edit.ensurePolished();
    BEXCalendarWidget calendar;
    calendar.show();
    QApplication::processEvents();
    const QStringList fromTheSkin = g_messages;
    // A broken sheet does produce the warning this test listens for.
    QWidget probe;
    probe.setStyleSheet("QWidget { color: ");
    probe.ensurePolished();
    const bool sawBroken = g_messages.size() > fromTheSkin.size();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(sawBroken);
    EXPECT_TRUE(fromTheSkin.isEmpty()) << fromTheSkin.join("\n").toStdString();
}

TEST(SkinStyleSheet, ClassNamesMatchTheSelectors)
{
    const QString sheet = SkinResources::StyleSheet();
    QSet<QString> selectors;
    auto m = QRegularExpression("\\b(BEX[A-Za-z]+)\\b").globalMatch(sheet);
    while (m.hasNext())
        selectors.insert(m.next().captured(1));
    std::vector<std::unique_ptr<QWidget>> widgets;
    widgets.emplace_back(new BEXLabel);
    widgets.emplace_back(new BEXLineEdit);
    widgets.emplace_back(new BEXPlainTextEdit);
    widgets.emplace_back(new BEXPushButton);
    widgets.emplace_back(new BEXCheckBox);
    widgets.emplace_back(new BEXRadioButton);
    widgets.emplace_back(new BEXSpinBox);
    widgets.emplace_back(new BEXDoubleSpinBox);
    widgets.emplace_back(new BEXDateTimeEdit);
    widgets.emplace_back(new BEXTimeEdit);
    widgets.emplace_back(new BEXSplitter);
    widgets.emplace_back(new BEXSlider);
    widgets.emplace_back(new BEXCalendarWidget);
    widgets.emplace_back(new BEXMenu);
    QSet<QString> classes;
    for (const auto& w : widgets)
        classes.insert(w->metaObject()->className());
    EXPECT_EQ(selectors, classes);
}

TEST(SkinStyleSheet, DisabledPushButtonShowsTheDisabledFrame)
{
    qApp->setStyleSheet(SkinResources::StyleSheet());
    QWidget holder;
    holder.setStyleSheet("QWidget { background: rgb(255, 0, 255); }");
    BEXPushButton* button = new BEXPushButton(&holder);
    button->setGeometry(0, 0, 116, 37);
    holder.resize(120, 40);
    holder.show();
    const QImage strip = QImage(":/skin/LogBtn.png").convertToFormat(QImage::Format_ARGB32);
    auto probe = [&]() {
        QImage shot(button->size(), QImage::Format_ARGB32);
        shot.fill(Qt::black);
        button->render(&shot);
        return QColor(shot.pixel(58, 30));
    };
    button->setEnabled(false);
    const QColor disabled = probe();
    EXPECT_EQ(disabled, QColor(strip.pixel(348 + 58, 30)));
    button->setEnabled(true);
    const QColor normal = probe();
    EXPECT_EQ(normal, QColor(strip.pixel(232 + 58, 30)));
    EXPECT_NE(normal, disabled);
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
