/*
 * Starts the built client and a single-instance helper as separate processes on an offscreen
 * display, then judges them by exit code, printed lines and the files left behind. runClient
 * performs one start and returns a ClientRun, from which the expect helpers read the outcome.
 * makeProgramFolder builds a temporary folder that a start can run in, and the rows of the
 * settings table damage a file there before the client sees it. The first test runs its three
 * cases in a fixed order, because they use one instance ID and one of them must end before the
 * next can take it.
 */
#include <gtest/gtest.h>

#include "lexora/Lexora.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>
#include <ostream>

namespace {

// An instance ID of this test run's own: a client running for the same user keeps the default.
QString testInstance()
{
    // The process ID keeps two test runs at the same time apart: process 4711 uses
    // Korvel-test-4711. The value stays the same within a run, so the helper and the client can be
    // made to meet on it.
    return QStringLiteral("Korvel-test-%1").arg(QCoreApplication::applicationPid());
}

// Starts from the system environment, so PATH and library paths still reach the child process.
// insert replaces a value that is already set there, so an outer QT_QPA_PLATFORM has no effect.
QProcessEnvironment offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KORVEL_INSTANCE_ID"), testInstance());
    return env;
}

struct ClientRun
{
    // -1 stands for a program that did not start or did not end in time, -2 for one that crashed;
    // other values are the program's own exit code.
    int code = -1;
    QString out;
};

// Blocks until the program has ended or 60 seconds have passed. The default environment is built
// anew at each call that leaves it out.
ClientRun runClient(const QString& program = QStringLiteral(SHELL_MAIN_PEER), const QStringList& args = {},
                    const QProcessEnvironment& env = offscreen())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    ClientRun r;
    // The second wait collects the killed process before its QProcess is destroyed. This way out
    // leaves code at -1 and out empty.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // After a crash exitCode() means nothing, so -2 is put in its place and cannot be mistaken for
    // an expected 0 or 1.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

// The cases share the test run's instance ID, so they run one after the other.
void missingDatabase()
{
    const QString folder = QFileInfo(QStringLiteral(SHELL_MAIN_PEER)).absolutePath();
    // The case rests on the program's own folder having no database. A failed ASSERT leaves this
    // helper but not the calling test, so the later cases still run.
    ASSERT_FALSE(QFile::exists(folder + QStringLiteral("/SystemDb.db3")));
    // A log from an earlier run would otherwise be open to the checks below.
    QFile::remove(folder + QStringLiteral("/run_log.txt"));
    // The test loads the texts in its own process too, because the expected box text is looked up
    // here and not written out.
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    const ClientRun r = runClient();
    EXPECT_EQ(r.code, 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(LANGUAGE_SRC_GetResourceString("IDCS_DATABASE_OPEN_FAIL"))) << r.out.toStdString();
    // A database that cannot be opened has to be reported as such, and not with this login text.
    EXPECT_FALSE(r.out.contains(LANGUAGE_SRC_GetResourceString("IDCS_LOGIN_FAIL_REASON_U_P_ERROR")));
    QFile log(folder + QStringLiteral("/run_log.txt"));
    // Without this check a missing log would leave the loop below nothing to look at, and the case
    // would pass.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    // Every subsystem is built: the start-up names no stand-in.
    for (const QString& line : lines)
        EXPECT_FALSE(line.startsWith(QStringLiteral("Warning: not built yet: "))) << line.toStdString();
}

// The helper takes the instance ID first, then the client starts with the same one. The client
// must show its box, end with 0 and have its message arrive at the helper, which stays running.
void secondInstance()
{
    QProcess first;
    first.setProcessEnvironment(offscreen());
    first.start(QStringLiteral(SINGLEAPP_PEER), {testInstance(), QStringLiteral("hold")});
    // The client may start once the helper has reported "owner"; started earlier, it could take
    // the ID itself and go on as the first instance.
    ASSERT_TRUE(first.waitForReadyRead(10000));
    ASSERT_EQ(QString::fromUtf8(first.readLine()).trimmed(), QStringLiteral("owner"));
    const ClientRun r = runClient();
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("box:error|Korvel is already running"))) << r.out.toStdString();
    ASSERT_TRUE(first.waitForReadyRead(10000));
    EXPECT_EQ(QString::fromUtf8(first.readLine()).trimmed(), QStringLiteral("msg:Korvel"));
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

// A fresh program folder: the program ("client"), its languages and an empty database of the schema.
void makeProgramFolder(const QString& dir)
{
    // The owner must be able to write and enter the folder: the copies below go there, and so do
    // the files the client creates, such as run_log.txt.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // QFile::copy does not overwrite, so dir must not hold a "client" yet. It carries the
    // permissions over, which keeps the copy executable.
    ASSERT_TRUE(QFile::copy(QStringLiteral(SHELL_MAIN_PEER), dir + QStringLiteral("/client")));
    QDir().mkpath(dir + QStringLiteral("/language"));
    const QDir lang(QStringLiteral(KORVEL_SOURCE_DIR "/data/language"));
    for (const QString& f : lang.entryList(QDir::Files))
        QFile::copy(lang.filePath(f), dir + QStringLiteral("/language/") + f);
    QFile schema(QStringLiteral(KORVEL_SOURCE_DIR "/data/SystemDb.sql"));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    QProcess sqlite;
    // Needs the sqlite3 command-line tool on the PATH. It reads the schema from its standard input
    // and creates the database file named in its argument.
    sqlite.start(QStringLiteral("sqlite3"), {dir + QStringLiteral("/SystemDb.db3")});
    ASSERT_TRUE(sqlite.waitForStarted());
    sqlite.write(schema.readAll());
    // Closing the channel gives sqlite3 its end of input. Without it the tool would go on waiting
    // for statements and waitForFinished would run into its timeout.
    sqlite.closeWriteChannel();
    ASSERT_TRUE(sqlite.waitForFinished());
}

// Registration, login, the main window and the exit question, in that order.
void expectFirstStart(const ClientRun& r)
{
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    const int reg = r.out.indexOf(QStringLiteral("dialog:register"));
    const int login = r.out.indexOf(QStringLiteral("dialog:login"));
    const int window = r.out.indexOf(QStringLiteral("window:"));
    const int exit = r.out.indexOf(QStringLiteral("box:exit"));
    // indexOf gives -1 for a missing marker, so reg >= 0 together with the rising order proves
    // that all four are present. Positions 0, 40, 90, 200 pass; a missing login gives 0 < -1 and
    // fails.
    EXPECT_TRUE(reg >= 0 && reg < login && login < window && window < exit) << r.out.toStdString();
}

// Uses the same instance ID as secondInstance, which has killed its holder by then. With that
// holder alive this start would be turned away as a second one.
void firstStart()
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    makeProgramFolder(dir.path());
    const ClientRun r = runClient(dir.path() + QStringLiteral("/client"), {QStringLiteral("drive")});
    expectFirstStart(r);
    EXPECT_TRUE(r.out.contains(QStringLiteral("window:1280x800"))) << r.out.toStdString();
}

TEST(ShellStart, MissingDatabaseThenSecondInstanceThenFirstStart)
{
    // The default ID is taken, as by the operator's client running on this machine.
    QProcess client;
    // The helper takes its ID from the argument, so it holds "Korvel" although the environment
    // names the test's own ID.
    client.setProcessEnvironment(offscreen());
    client.start(QStringLiteral(SINGLEAPP_PEER), {QStringLiteral("Korvel"), QStringLiteral("hold")});
    ASSERT_TRUE(client.waitForReadyRead(10000));
    const QString held = QString::fromUtf8(client.readLine()).trimmed();
    // Both answers will do: "owner" when the helper got the default ID, "running" when another
    // client on this machine already has it. Either way the ID is taken while the cases run.
    ASSERT_TRUE(held == QStringLiteral("owner") || held == QStringLiteral("running")) << held.toStdString();
    // The client's program folder holds no database: the start says so and ends with 1.
    missingDatabase();
    // A second start shows the box, sends the message and leaves the first one running.
    secondInstance();
    // Registration, login, the main window, and the exit question at its close.
    firstStart();
    client.kill();
    client.waitForFinished();
}

// The instance lock and socket of a start live in its own runtime folder, as for a start over
// ssh, by sudo or by cron beside the operator's session.
QProcessEnvironment inRuntimeFolder(const QString& runtime)
{
    // The instance ID stays that of offscreen(), so two starts made with this differ in their
    // folders alone. Qt takes its temporary path from TMPDIR, which is why that is replaced as
    // well.
    QProcessEnvironment env = offscreen();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("TMPDIR"), runtime);
    return env;
}


// ---- the start on damaged settings files ----

// Values of the items' file, as the program reads them.
QVariant cfgValue(const QString& dir, const QString& key)
{
    QSettings s(dir + QStringLiteral("/AppBasicCfg.ini"), QSettings::IniFormat);
    // The codec has to be set before the first value is read, and must be the one writeCfg uses,
    // or non-ASCII text would come back changed.
    s.setIniCodec("UTF-8");
    // A missing key gives an invalid QVariant, which converts to 0 or an empty string.
    return s.value(key);
}

// Keys have the form GROUP/key, and the part before the slash becomes the section of the ini file.
void writeCfg(const QString& dir, const std::vector<std::pair<QString, QVariant>>& values)
{
    QSettings s(dir + QStringLiteral("/AppBasicCfg.ini"), QSettings::IniFormat);
    s.setIniCodec("UTF-8");
    for (const auto& v : values)
        s.setValue(v.first, v.second);
    // sync puts the values on disk before the client starts, and makes a failed write visible in
    // status().
    s.sync();
    ASSERT_EQ(s.status(), QSettings::NoError);
}

QString nested(int levels)
{
    // nested(2) is <a><a></a></a>. A level takes 7 characters, so 300,000 levels make a text of
    // 2,100,000.
    return QStringLiteral("<a>").repeated(levels) + QStringLiteral("</a>").repeated(levels);
}

// The group of the stored page whose ItemID is id; empty when none.
QString pageOf(const QString& dir, unsigned int id)
{
    // Pages are found by ItemID because the number in PAGE_n is not relied on to stay the same
    // when the client saves. The first match is returned.
    QSettings s(dir + QStringLiteral("/AppBasicCfg.ini"), QSettings::IniFormat);
    for (const QString& g : s.childGroups())
        if (g.startsWith(QStringLiteral("PAGE_")) && s.value(g + QStringLiteral("/ItemID")).toUInt() == id)
            return g;
    return QString();
}

QString logText(const QString& dir)
{
    QFile log(dir + QStringLiteral("/run_log.txt"));
    // A log that cannot be opened reads as empty, so a search for an expected line in it fails.
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// One damaged-file case. The test builds the folder, calls damage, runs the client to its end and
// then calls check on the same folder.
struct SettingsRow
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* id;
    const char* name;
    std::function<void(const QString& dir)> damage;
    // Whether the start goes on to the main window and the exit question.
    bool starts;
    std::function<void(const QString& dir, const ClientRun& r)> check;
};

// expectFirstStart alone would accept a repeated registration, since "dialog:register again" also
// begins with "dialog:register".
void expectStartedWhole(const ClientRun& r)
{
    expectFirstStart(r);
    EXPECT_FALSE(r.out.contains(QStringLiteral("dialog:register again"))) << r.out.toStdString();
}

// "w x h" of a printed "<tag>:...<w>x<h>" line.
QSize printedSize(const QString& out, const QString& tag)
{
    // The optional group swallows everything up to the last comma: "float:10,20,1024x768" gives
    // 1024x768, and "screen:1920x1080" matches without it. With the multiline option ^ and $ stand
    // for the ends of a line; the first matching line counts.
    const QRegularExpression re(QStringLiteral("^") + tag + QStringLiteral(":(?:.*,)?(\\d+)x(\\d+)$"),
                                QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(out);
    // With no match the size is invalid, that is -1 x -1.
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

// The client ends normally with 0 here: the refusal shows in the failure box and the repeated
// registration, with no login after it.
void expectRegistrationRefused(const ClientRun& r)
{
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    // The bar ties the text to a printed box line, where it follows the kind of box, as in
    // "box:error|...".
    EXPECT_TRUE(r.out.contains(QLatin1Char('|') + QString(LANGUAGE_SRC_GetResourceString("IDCS_DATA_UPDATE_FAIL"))))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("dialog:register again"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("dialog:login"))) << r.out.toStdString();
}

void makeFifo(const QString& path)
{
    // Opening a FIFO normally blocks until its other end is opened, so a client that treats it as
    // a plain file would hang until runClient's time limit.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

void expectFifo(const QString& path)
{
    struct stat st;
    // lstat looks at the path itself: a symbolic link put in its place would not pass for the
    // FIFO. Nothing is opened, so the test cannot block either.
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left as it is";
}

// Marks by which pageOf finds the two pages again after the client has saved them.
const unsigned int kPaneID = 70000;
const unsigned int kLogViewID = 74321;

// right and bottom are inclusive edges: with left at 0, 59999 means a width of 60000.
void twoPages(const QString& dir, int right, int bottom)
{
    // ItemNumber has to agree with the number of PAGE_ groups that follow.
    writeCfg(dir, {{"PAGE_INFO/ItemNumber", 2},
                   {"PAGE_0/PageType", 8}, {"PAGE_0/ItemID", kPaneID}, {"PAGE_0/ItemName", "Kept pane"},
                   {"PAGE_0/PageDisplayState", 3}, {"PAGE_0/ViewDisplayState", 2},
                   {"PAGE_1/PageType", 5}, {"PAGE_1/ItemID", kLogViewID}, {"PAGE_1/ItemName", "Log view"},
                   {"PAGE_1/PageDisplayState", 3}, {"PAGE_1/ViewDisplayState", 3},
                   {"PAGE_1/rcViewTopWindow_Left", 0}, {"PAGE_1/rcViewTopWindow_Top", 0},
                   {"PAGE_1/rcViewTopWindow_Right", right}, {"PAGE_1/rcViewTopWindow_Bottom", bottom}});
}

// A basic-settings document nested that deep, between items that the exit saves again.
void deepDocument(const QString& dir, int levels)
{
    writeCfg(dir, {{"BASIC_CONFIG_ITEM/xmlData", nested(levels)}, {"SNAP_CONFIG/SnapNumber", 3},
                   {"LOG_MAINTAIN_CONFIG/LogLiveDays", 30}, {"USER_RIGHT/DefaultRight", 1}});
}

void expectDeepDocumentKept(const QString& dir, int levels)
{
    // The text must come back character for character, although the client did not take the
    // document.
    EXPECT_EQ(cfgValue(dir, "BASIC_CONFIG_ITEM/xmlData").toString(), nested(levels)) << "the stored text is kept";
    // These three items show that the save at the exit did not stop at the refused document.
    EXPECT_EQ(cfgValue(dir, "SNAP_CONFIG/SnapNumber").toInt(), 3);
    EXPECT_EQ(cfgValue(dir, "LOG_MAINTAIN_CONFIG/LogLiveDays").toInt(), 30);
    EXPECT_EQ(cfgValue(dir, "USER_RIGHT/DefaultRight").toInt(), 1);
    EXPECT_TRUE(logText(dir).contains(QStringLiteral("BASIC_CONFIG_ITEM document is not taken")));
}

// The lambdas run inside the test body, after the texts are loaded and the folder is made, so they
// may look up texts and write files.
const SettingsRow kSettingsRows[] = {
    {"HugeViewGeometry", "a floating view of 60000 x 60000 is fitted to the screen, the other page kept",
     [](const QString& dir) { twoPages(dir, 59999, 59999); }, true,
     [](const QString& dir, const ClientRun& r) {
         // The screen, or the floating window's least size where the screen is smaller.
         const QSize bound = printedSize(r.out, QStringLiteral("screen")).expandedTo(QSize(1024, 768));
         const QSize shown = printedSize(r.out, QStringLiteral("float"));
         // An invalid size of -1 x -1 would pass the upper bounds below, so it is ruled out first.
         ASSERT_TRUE(shown.isValid()) << r.out.toStdString();
         EXPECT_TRUE(shown.width() <= bound.width() && shown.height() <= bound.height()) << r.out.toStdString();
         const QString view = pageOf(dir, kLogViewID) + QLatin1Char('/');
         // When no page has the ID, pageOf returns an empty string and view is just the slash.
         ASSERT_NE(view, QStringLiteral("/"));
         // Adding 1 turns the inclusive edge into a bound that compares with a width: on a screen
         // 1280 wide, Right may be at most 1279.
         EXPECT_LE(cfgValue(dir, view + "rcViewTopWindow_Right").toInt() + 1, bound.width());
         EXPECT_LE(cfgValue(dir, view + "rcViewTopWindow_Bottom").toInt() + 1, bound.height());
         EXPECT_EQ(cfgValue(dir, view + "ViewDisplayState").toInt(), 3);
         const QString pane = pageOf(dir, kPaneID);
         ASSERT_FALSE(pane.isEmpty());
         EXPECT_EQ(cfgValue(dir, pane + "/ItemName").toString(), QStringLiteral("Kept pane"));
     }},
    {"Xml300000Levels", "a basic-settings document of 300,000 levels: the default, the text kept, no crash at the start",
     [](const QString& dir) { deepDocument(dir, 300000); }, true,
     [](const QString& dir, const ClientRun&) { expectDeepDocumentKept(dir, 300000); }},
    {"Xml20000Levels", "a basic-settings document of 20,000 levels: the default, the text kept, every later item saved at the exit",
     [](const QString& dir) { deepDocument(dir, 20000); }, true,
     [](const QString& dir, const ClientRun&) { expectDeepDocumentKept(dir, 20000); }},
    {"ValuesOutOfRange", "values of the wrong type or outside their item's range take the item's default, the rest is kept",
     [](const QString& dir) {
         // 4294967298 is 2^32 + 2 and would turn into 2 if it were cut to 32 bits; the expected
         // result is the default 0. The last two values are valid and serve as the control.
         writeCfg(dir, {{"SNAP_CONFIG/SnapNumber", -1}, {"LOG_MAINTAIN_CONFIG/LogLiveDays", "abc"},
                        {"VIDEO_PARAMETER/Video_Display_Title_Format", 99}, {"ALARM_MANUAL_TRIGGER/device_id", "4294967298"},
                        {"USER_RIGHT/DefaultRight", 1}, {"PATH_CONFIG/record_Path", "/kept/records/"}});
     },
     true,
     [](const QString& dir, const ClientRun&) {
         // These are the defaults that replace the damaged values in the saved file: 5, 7, 1 and
         // 0.
         EXPECT_EQ(cfgValue(dir, "SNAP_CONFIG/SnapNumber").toInt(), 5);
         EXPECT_EQ(cfgValue(dir, "LOG_MAINTAIN_CONFIG/LogLiveDays").toInt(), 7);
         EXPECT_EQ(cfgValue(dir, "VIDEO_PARAMETER/Video_Display_Title_Format").toInt(), 1);
         EXPECT_EQ(cfgValue(dir, "ALARM_MANUAL_TRIGGER/device_id").toUInt(), 0u);
         EXPECT_EQ(cfgValue(dir, "USER_RIGHT/DefaultRight").toInt(), 1);
         EXPECT_EQ(cfgValue(dir, "PATH_CONFIG/record_Path").toString(), QStringLiteral("/kept/records/"));
     }},
    {"UnwritableKorvelIni", "Korvel.ini that cannot be written: the registration says so and does not go on",
     [](const QString& dir) { ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("Korvel.ini"))); }, false,
     [](const QString& dir, const ClientRun& r) {
         expectRegistrationRefused(r);
         // The directory that blocks the file must still be there, not cleared away to make room.
         EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/Korvel.ini")).isDir());
     }},
    {"FifoKorvelIni", "a FIFO in the place of Korvel.ini: no hang, the registration says that the answers were not saved",
     [](const QString& dir) { makeFifo(dir + QStringLiteral("/Korvel.ini")); }, false,
     [](const QString& dir, const ClientRun& r) {
         // A hang would show here as code -1 in place of the expected 0.
         expectRegistrationRefused(r);
         expectFifo(dir + QStringLiteral("/Korvel.ini"));
     }},
    {"FifoSettingsFile", "a FIFO in the place of AppBasicCfg.ini: no hang, the defaults, the FIFO left as it is",
     [](const QString& dir) { makeFifo(dir + QStringLiteral("/AppBasicCfg.ini")); }, true,
     [](const QString& dir, const ClientRun&) { expectFifo(dir + QStringLiteral("/AppBasicCfg.ini")); }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SettingsRow. Failures then show the row's sentence and not the raw bytes of the struct.
void PrintTo(const SettingsRow& row, std::ostream* os)
{
    *os << row.name;
}

class ShellSettingsFiles : public ::testing::TestWithParam<SettingsRow>
{
};

} // namespace

TEST_P(ShellSettingsFiles, StartAndExitOnTheDamagedFile)
{
    const SettingsRow& row = GetParam();
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    // The runtime folder is separate from the program folder and new for each row, so no lock or
    // socket of another start can get in the way.
    QTemporaryDir dir, runtime;
    ASSERT_TRUE(dir.isValid() && runtime.isValid());
    makeProgramFolder(dir.path());
    // The damage has to come after the folder is built and before the client starts, since the
    // client reads and rewrites these files.
    row.damage(dir.path());
    const ClientRun r = runClient(dir.path() + QStringLiteral("/client"), {QStringLiteral("drive")},
                                  inRuntimeFolder(runtime.path()));
    // Rows that stop at the registration make their own statement about the output in check.
    if (row.starts)
        expectStartedWhole(r);
    row.check(dir.path(), r);
}

INSTANTIATE_TEST_SUITE_P(Rows, ShellSettingsFiles, ::testing::ValuesIn(kSettingsRows),
                         [](const ::testing::TestParamInfo<SettingsRow>& info) {
                             // Gives names such as
                             // Rows/ShellSettingsFiles.StartAndExitOnTheDamagedFile/HugeViewGeometry.
                             return std::string(info.param.id);
                         });

// Two starts on one program folder would hand out node IDs from one counter file: the second is
// refused with the single-instance message whatever its runtime folder, and the folder is free
// again once the first has ended.
TEST(ShellStart, SecondStartOnTheFolderFromAnotherRuntimeFolderIsRefused)
{
    // One runtime folder for the holder, one for the refused start and one for the start after it,
    // so the program folder is what the three have in common.
    QTemporaryDir dir, runtimeA, runtimeB, runtimeC;
    ASSERT_TRUE(dir.isValid() && runtimeA.isValid() && runtimeB.isValid() && runtimeC.isValid());
    makeProgramFolder(dir.path());
    const QString program = dir.path() + QStringLiteral("/client");
    QProcess first;
    first.setProcessEnvironment(inRuntimeFolder(runtimeA.path()));
    first.start(program, {QStringLiteral("hold")});
    ASSERT_TRUE(first.waitForReadyRead(30000));
    // This line shows that the first start has got as far as its registration dialog and still has
    // the folder in use.
    ASSERT_EQ(QString::fromUtf8(first.readLine()).trimmed(), QStringLiteral("hold:RegisterAdminUserDlg"));

    const ClientRun second = runClient(program, {QStringLiteral("drive")}, inRuntimeFolder(runtimeB.path()));
    // A start refused because of the folder ends with 1, while the one refused over the instance
    // ID in secondInstance ends with 0.
    EXPECT_EQ(second.code, 1) << second.out.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("box:error|Korvel is already running"))) << second.out.toStdString();
    EXPECT_FALSE(second.out.contains(QStringLiteral("dialog:register"))) << second.out.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    // A killed process cannot clean up after itself, so the claim on the folder has to end with
    // the process.
    first.kill();
    first.waitForFinished();
    // The first start was killed before its registration was answered, so this one must begin with
    // the registration again.
    expectFirstStart(runClient(program, {QStringLiteral("drive")}, inRuntimeFolder(runtimeC.path())));
}

TEST(ShellStart, WarningsFromSeveralThreadsReachTheLogWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.path() + QStringLiteral("/client");
    // The program alone is enough here: the folder gets no languages and no database.
    ASSERT_TRUE(QFile::copy(QStringLiteral(SHELL_MAIN_PEER), program));
    const ClientRun r = runClient(program, {QStringLiteral("logthreads")});
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    QFile log(dir.path() + QStringLiteral("/run_log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QRegularExpression whole(QStringLiteral("^Warning: thread [0-3] line [0-9]+ of the concurrent log$"));
    int lines = 0;
    int broken = 0;
    for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))) {
        // Either word is enough to select a line, so a torn one that kept a piece of the message
        // is still counted. Unrelated log lines are passed over.
        if (!line.contains(QStringLiteral("thread")) && !line.contains(QStringLiteral("concurrent")))
            continue;
        ++lines;
        broken += whole.match(line).hasMatch() ? 0 : 1;
    }
    // The pattern allows threads 0 to 3, an even share being 2000 lines. If two messages ran
    // together in one line, the counts would be 7999 and 1.
    EXPECT_EQ(lines, 8000);
    EXPECT_EQ(broken, 0);
}
