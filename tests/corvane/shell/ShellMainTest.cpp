#include <gtest/gtest.h>

#include "lexora/Lexora.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// An instance ID of this test run's own: a client running for the same user keeps the default.
QString testInstance()
{
    return QStringLiteral("Korvel-test-%1").arg(QCoreApplication::applicationPid());
}

QProcessEnvironment offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KORVEL_INSTANCE_ID"), testInstance());
    return env;
}

struct ClientRun
{
    int code = -1;
    QString out;
};

ClientRun runClient(const QString& program = QStringLiteral(SHELL_MAIN_PEER), const QStringList& args = {},
                    const QProcessEnvironment& env = offscreen())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    ClientRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

// The cases share the test run's instance ID, so they run one after the other.
void missingDatabase()
{
    const QString folder = QFileInfo(QStringLiteral(SHELL_MAIN_PEER)).absolutePath();
    ASSERT_FALSE(QFile::exists(folder + QStringLiteral("/SystemDb.db3")));
    QFile::remove(folder + QStringLiteral("/run_log.txt"));
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    const ClientRun r = runClient();
    EXPECT_EQ(r.code, 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(LANGUAGE_SRC_GetResourceString("IDCS_DATABASE_OPEN_FAIL"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(LANGUAGE_SRC_GetResourceString("IDCS_LOGIN_FAIL_REASON_U_P_ERROR")));
    QFile log(folder + QStringLiteral("/run_log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    // Every subsystem is built: the start-up names no stand-in.
    for (const QString& line : lines)
        EXPECT_FALSE(line.startsWith(QStringLiteral("Warning: not built yet: "))) << line.toStdString();
}

void secondInstance()
{
    QProcess first;
    first.setProcessEnvironment(offscreen());
    first.start(QStringLiteral(SINGLEAPP_PEER), {testInstance(), QStringLiteral("hold")});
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
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(QFile::copy(QStringLiteral(SHELL_MAIN_PEER), dir + QStringLiteral("/client")));
    QDir().mkpath(dir + QStringLiteral("/language"));
    const QDir lang(QStringLiteral(KORVEL_SOURCE_DIR "/data/language"));
    for (const QString& f : lang.entryList(QDir::Files))
        QFile::copy(lang.filePath(f), dir + QStringLiteral("/language/") + f);
    QFile schema(QStringLiteral(KORVEL_SOURCE_DIR "/data/SystemDb.sql"));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {dir + QStringLiteral("/SystemDb.db3")});
    ASSERT_TRUE(sqlite.waitForStarted());
    sqlite.write(schema.readAll());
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
    EXPECT_TRUE(reg >= 0 && reg < login && login < window && window < exit) << r.out.toStdString();
}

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
    client.setProcessEnvironment(offscreen());
    client.start(QStringLiteral(SINGLEAPP_PEER), {QStringLiteral("Korvel"), QStringLiteral("hold")});
    ASSERT_TRUE(client.waitForReadyRead(10000));
    const QString held = QString::fromUtf8(client.readLine()).trimmed();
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
    QProcessEnvironment env = offscreen();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("TMPDIR"), runtime);
    return env;
}

} // namespace

// Two starts on one program folder would hand out node IDs from one counter file: the second is
// refused with the single-instance message whatever its runtime folder, and the folder is free
// again once the first has ended.
TEST(ShellStart, SecondStartOnTheFolderFromAnotherRuntimeFolderIsRefused)
{
    QTemporaryDir dir, runtimeA, runtimeB, runtimeC;
    ASSERT_TRUE(dir.isValid() && runtimeA.isValid() && runtimeB.isValid() && runtimeC.isValid());
    makeProgramFolder(dir.path());
    const QString program = dir.path() + QStringLiteral("/client");
    QProcess first;
    first.setProcessEnvironment(inRuntimeFolder(runtimeA.path()));
    first.start(program, {QStringLiteral("hold")});
    ASSERT_TRUE(first.waitForReadyRead(30000));
    ASSERT_EQ(QString::fromUtf8(first.readLine()).trimmed(), QStringLiteral("hold:RegisterAdminUserDlg"));

    const ClientRun second = runClient(program, {QStringLiteral("drive")}, inRuntimeFolder(runtimeB.path()));
    EXPECT_EQ(second.code, 1) << second.out.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("box:error|Korvel is already running"))) << second.out.toStdString();
    EXPECT_FALSE(second.out.contains(QStringLiteral("dialog:register"))) << second.out.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
    expectFirstStart(runClient(program, {QStringLiteral("drive")}, inRuntimeFolder(runtimeC.path())));
}

TEST(ShellStart, WarningsFromSeveralThreadsReachTheLogWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.path() + QStringLiteral("/client");
    ASSERT_TRUE(QFile::copy(QStringLiteral(SHELL_MAIN_PEER), program));
    const ClientRun r = runClient(program, {QStringLiteral("logthreads")});
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    QFile log(dir.path() + QStringLiteral("/run_log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QRegularExpression whole(QStringLiteral("^Warning: thread [0-3] line [0-9]+ of the concurrent log$"));
    int lines = 0;
    int broken = 0;
    for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))) {
        if (!line.contains(QStringLiteral("thread")) && !line.contains(QStringLiteral("concurrent")))
            continue;
        ++lines;
        broken += whole.match(line).hasMatch() ? 0 : 1;
    }
    EXPECT_EQ(lines, 8000);
    EXPECT_EQ(broken, 0);
}
