/*
 * Checks the compiled-in skin against its manifest, the sources that name its pictures, the
 * generator program and the style sheet. Several tests walk the entries that manifest() parses and
 * open the matching pictures, either from the resources or from a fresh generator run in a
 * temporary folder. The tests that paint widgets set the sheet on the application, where it stays
 * in force for later tests, and judge the result by parser messages or pixels.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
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

// One line of the manifest. size covers the whole picture, so one frame of a strip is size.width()
// / frames wide; order names the frames' states from left to right and is empty where the manifest
// has a dash.
struct Entry
{
    QString name;
    QSize size;
    int frames;
    QStringList order;
};

// Reads lines of five fields separated by blanks. "strip.png 100x20 3 normal,hover,pressed btn"
// becomes the name, QSize(100, 20), 3 frames and three states; the fifth field is counted but not
// kept. Lines with another number of fields are left out, and a manifest that can't be opened
// gives an empty list, which is why tests also check how many entries they visited.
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
        // A GIF keeps its frames one after the other in time, not side by side, so it can't be cut
        // up here.
        if (e.order.isEmpty() || e.name.endsWith(".gif"))
            continue;
        ++strips;
        // order is not empty at this point, so equality also proves that frames is at least 1
        // before it serves as a divisor, and that order[i + 1] below stays in range.
        ASSERT_EQ(e.order.size(), e.frames) << e.name.toStdString();
        ASSERT_EQ(e.size.width() % e.frames, 0) << e.name.toStdString();
        const QImage image = QImage(":/skin/" + e.name).convertToFormat(QImage::Format_ARGB32);
        const int fw = e.size.width() / e.frames;
        for (int i = 0; i + 1 < e.frames; ++i) {
            // Neighbours with the same state name may look alike; pictures are compared only where
            // the name changes.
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
    // The first pattern finds a picture path wherever it stands in the text, the second takes
    // whatever a url() names. url(:/skin/LogBtn.png) matches both, so one missing picture can be
    // reported twice.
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
                    // Only the url() pattern can capture a '%' or a folder such as qss/, as the
                    // first allows neither '%' nor '/' in a name.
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
    // The icons and task-panel pictures that the layout file names.
    QFile layout(QString(KORVEL_SOURCE_DIR) + "/data/FuncPaneCfg.xml");
    ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
    const QRegularExpression layoutImage("<(?:imgName|taskPaneImgName)>([^<]*)</");
    int images = 0;
    for (auto matches = layoutImage.globalMatch(QString::fromUtf8(layout.readAll())); matches.hasNext(); ++images) {
        const QString name = matches.next().captured(1).trimmed();
        if (!names.contains(name))
            missing << "FuncPaneCfg.xml: " + name;
    }
    EXPECT_GT(images, 10);
    EXPECT_GT(scanned, 20);
    EXPECT_TRUE(missing.isEmpty()) << missing.join("\n").toStdString();
}

// Two runs write into separate folders and the files are compared byte by byte, so even a
// difference that leaves the pixels alone, such as a time stamp, would fail.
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

TEST(SkinGenerator, IconsReadBackWithTheirTransparency)
{
    QTemporaryDir dir;
    ASSERT_EQ(QProcess::execute(KORVEL_SKINGEN, {KORVEL_SKIN_MANIFEST, dir.filePath("skin"), dir.filePath("skin.qrc")}), 0);
    int read = 0;
    for (const Entry& e : manifest()) {
        if (!e.name.endsWith(".ico"))
            continue;
        QImage icon(dir.filePath("skin/" + e.name), "ICO");
        ASSERT_FALSE(icon.isNull()) << e.name.toStdString();
        EXPECT_EQ(icon.size(), e.size) << e.name.toStdString();
        // Round badges and glyphs leave the corner clear and cover the middle.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << e.name.toStdString();
        ++read;
    }
    EXPECT_GE(read, 6);
}

TEST(SkinGenerator, RejectsABadManifest)
{
    QTemporaryDir dir;
    QFile bad(dir.filePath("bad.manifest"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("strip.png 100x20 3 normal,hover,pressed btn\n");  // 100 is no multiple of 3
    // Closing flushes the text to disk before the other process opens the file.
    bad.close();
    EXPECT_NE(QProcess::execute(KORVEL_SKINGEN, {bad.fileName(), dir.filePath("out"), dir.filePath("q.qrc")}), 0);
}

TEST(SkinResources, StyleSheetAndTranslationAreCompiledIn)
{
    EXPECT_FALSE(SkinResources::StyleSheet().isEmpty());
    // The translator is asked directly and not installed, so the application's own texts stay as
    // they are. A text it doesn't know comes back empty and fails the comparison.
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

// Global because a Qt message handler is a plain function and can't carry a pointer to a list of
// its own.
QStringList g_messages;

void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Only the style sheet's own complaints; the offscreen platform warns about other things.
    if (type != QtDebugMsg && message.contains("stylesheet", Qt::CaseInsensitive))
        g_messages << message;
}

} // namespace

// The order matters: collect is installed before the sheet is set, the messages are copied before
// the broken probe adds its own, and the old handler is back before the checks. ensurePolished()
// applies the sheet to widgets that aren't shown. If the probe gave no message, an empty list
// would prove nothing.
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

// The sets must match in both directions: a BEX name in the sheet without a widget here fails, and
// so does a widget whose class the sheet doesn't name. A new BEX selector therefore needs its
// widget added to this list.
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
    // className() is the name a type selector is matched against. A class without Q_OBJECT would
    // report its base class here.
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
    // The button is as wide as one frame of LogBtn.png, so column 58 of the button is column 58 of
    // its frame. Frame 2 starts at 2 * 116 = 232 and is the normal look; frame 3 starts at 348 and
    // is the disabled one.
    button->setGeometry(0, 0, 116, 37);
    holder.resize(120, 40);
    holder.show();
    const QImage strip = QImage(":/skin/LogBtn.png").convertToFormat(QImage::Format_ARGB32);
    auto probe = [&]() {
        QImage shot(button->size(), QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it gets a known colour before render() draws on
        // it.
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

namespace {

// The brightest grey level and the count of accent (blue) pixels in a rectangle of a picture.
struct Look
{
    int brightest = 0;
    int accent = 0;
    int lit = 0;  // pixels brighter than the dark background
};

// Clips the rectangle first, as pixel() needs a valid position; one wholly outside the picture
// gives all zeros. bottom() and right() are the last row and column inside, hence <=. An accent
// pixel has blue above red by more than 60: red 20 with blue 90 counts, as 90 > 80, while white or
// grey text doesn't.
Look lookOf(const QImage& image, const QRect& r)
{
    Look l;
    const QRect area = r & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            l.brightest = qMax(l.brightest, qGray(p));
            if (qBlue(p) > qRed(p) + 60)
                ++l.accent;
            if (qGray(p) > 90)
                ++l.lit;
        }
    }
    return l;
}

// A null picture counts as 255, so a failed grab can't pass as dark, and the division by its zero
// area is not reached.
int meanGrey(const QImage& image)
{
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    return image.isNull() ? 255 : int(sum / (qint64(image.width()) * image.height()));
}

} // namespace

// The main window's menu bar and its menus take the dark skin: background, text, the disabled
// text, the hover look, the check mark and the sub-menu arrow.
TEST(SkinStyleSheet, MenuBarAndItsMenusUseTheDarkSkin)
{
    qApp->setStyleSheet(SkinResources::StyleSheet());
    QWidget window;
    QMenuBar* bar = new QMenuBar(&window);
    QMenu* menu = bar->addMenu("Start");
    QAction* normal = menu->addAction("Normal entry");
    QAction* disabled = menu->addAction("Disabled entry");
    disabled->setEnabled(false);
    QAction* unchecked = menu->addAction("Unchecked entry");
    unchecked->setCheckable(true);
    QAction* checked = menu->addAction("Checked entry");
    checked->setCheckable(true);
    checked->setChecked(true);
    menu->addSeparator();
    QAction* sub = menu->addMenu("Sub-menu")->menuAction();
    sub->menu()->addAction("Inner entry");
    bar->setGeometry(0, 0, 300, 26);
    window.resize(300, 200);
    window.show();
    // popup() returns at once, where exec() would block the test. The entry made active next takes
    // the hover look, and processEvents() lets pending events run before the grabs.
    menu->popup(window.mapToGlobal(QPoint(0, 26)));
    menu->setActiveAction(sub);
    QApplication::processEvents();

    EXPECT_LT(meanGrey(bar->grab().toImage()), 80);
    const QImage shot = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_LT(meanGrey(shot), 80);
    // actionGeometry() uses the menu's coordinates, which are also those of the grabbed picture.
    // left and right cut 28 px from either end of a row: with right() = 199 the right strip covers
    // 172 to 199.
    auto row = [&](QAction* a) { return menu->actionGeometry(a); };
    auto left = [&](QAction* a) { const QRect r = row(a); return QRect(r.left(), r.top(), 28, r.height()); };
    auto right = [&](QAction* a) { const QRect r = row(a); return QRect(r.right() - 27, r.top(), 28, r.height()); };

    // The checks work in pairs: a mark must be lit in its own row and absent in a row without it,
    // so a border or ground that is bright everywhere can't pass for a check mark or an arrow. The
    // accent count works the same way, with none in the plain entry.
    const Look text = lookOf(shot, row(normal));
    const Look grey = lookOf(shot, row(disabled));
    EXPECT_GT(text.brightest, 150);         // light text on the dark ground
    EXPECT_LT(grey.brightest, text.brightest);  // the disabled text is dimmer
    EXPECT_EQ(text.accent, 0);
    EXPECT_GT(lookOf(shot, row(sub)).accent, 50);  // the hovered entry
    EXPECT_GT(lookOf(shot, left(checked)).lit, 0);  // the check mark
    EXPECT_EQ(lookOf(shot, left(unchecked)).lit, 0);
    EXPECT_GT(lookOf(shot, right(sub)).lit, 0);     // the sub-menu arrow
    EXPECT_EQ(lookOf(shot, right(normal)).lit, 0);
    menu->hide();
}

int main(int argc, char** argv)
{
    // Has to be set before QApplication is built, which picks the platform plugin; offscreen lets
    // widgets paint without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
