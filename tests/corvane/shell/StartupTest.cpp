// The program's start-up in a process of its own, on a temporary program folder (schema database,
// languages, "FuncPaneCfg.xml", a stand-in "Orbelle" that records the splash lines), with every
// dialog cancelled by the peer program.
#include <gtest/gtest.h>

#include "ShellDb.h"
#include "tests/corvane/Database/DbFixture.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/ExImportDataManager.h"
#include "lexora/Lexora.h"
#include "platform/ospry/Ospry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <ostream>

#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct PeerRun
{
    int code = -1;
    QStringList lines;
};

class ShellStartup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.valid());
        ASSERT_TRUE(m_runtime.isValid());
        const QString folder = m_folder.path();
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir().mkpath(folder + QStringLiteral("/language"));
        const QDir lang(QStringLiteral(KORVEL_SOURCE_DIR "/data/language"));
        for (const QString& f : lang.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(lang.filePath(f), folder + QStringLiteral("/language/") + f));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVEL_SOURCE_DIR "/data/FuncPaneCfg.xml"), path("FuncPaneCfg.xml")));
        QFile::setPermissions(path("FuncPaneCfg.xml"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ASSERT_TRUE(QFile::copy(QStringLiteral(SHELL_STARTUP_PEER), path("client")));
        // The splash program: records each line it reads, ends on "quit".
        ASSERT_TRUE(writeFile(path("Orbelle"), "#!/bin/sh\nwhile IFS= read -r line; do printf '%s\\n' \"$line\" >> '" +
                                                   path("splash.txt").toUtf8() +
                                                   "'; [ \"$line\" = quit ] && exit 0; done\n"));
        QFile::setPermissions(path("Orbelle"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        CConfigPaths::SetProgramFolder(folder);
    }
    void TearDown() override { CConfigPaths::SetProgramFolder(QString()); }

    // The client's own instance lock and socket live in a folder of this test alone.
    PeerRun run()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("TMPDIR"), m_runtime.path());
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(path("client"), QStringList());
        PeerRun r;
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return r;
    }
    QString path(const char* name) const { return m_folder.path() + QLatin1Char('/') + QLatin1String(name); }
    QByteArray splash() const { return readFile(path("splash.txt")); }
    void addAdmin()
    {
        const UserRow admin{1, "admin", "pw", 5, false};
        m_folder.addUser(admin);
    }

    ShellDbFolder m_folder;
    QTemporaryDir m_runtime;
};

TEST_F(ShellStartup, CancelledRegistrationEndsWithNoLoginDialog)
{
    const PeerRun r = run();
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.lines, QStringList{QStringLiteral("dialog:register")});
    EXPECT_TRUE(splash().isEmpty());
}

TEST_F(ShellStartup, CancelledLoginShowsNoWindowAndKeepsTheSettings)
{
    addAdmin();
    const QByteArray basic("[General]\nkept=1\n");
    const QByteArray app("[General]\nLastUserName=admin\n");
    ASSERT_TRUE(writeFile(CConfigItemBase::GetCfgFile(), basic));
    ASSERT_TRUE(writeFile(CConfigPaths::AppBasicConfigFile(), app));
    const PeerRun r = run();
    EXPECT_EQ(r.code, 0);
    // No registration, no splash, no window.
    EXPECT_EQ(r.lines, QStringList{QStringLiteral("dialog:login splash=0")});
    EXPECT_TRUE(splash().isEmpty());
    // The shut-down that destroying the window runs writes no settings over the stored ones.
    EXPECT_EQ(readFile(CConfigItemBase::GetCfgFile()), basic);
    EXPECT_EQ(readFile(CConfigPaths::AppBasicConfigFile()), app);
}

enum class ImportCase { Valid, ChangedSinceRecord, NotAnExport };

struct ImportRow
{
    const char* name;
    ImportCase kind;
};

void PrintTo(const ImportRow& row, std::ostream* os)
{
    *os << row.name;
}

class ShellStartupImport : public ShellStartup, public ::testing::WithParamInterface<ImportRow>
{
};

TEST_P(ShellStartupImport, PendingImportBeforeTheLogin)
{
    addAdmin();
    const QString file = path("backup.dat");
    const QByteArray before("[General]\nmarker=before\n");
    const QByteArray exported("[General]\nmarker=exported\n");
    if (GetParam().kind == ImportCase::NotAnExport) {
        ASSERT_TRUE(writeFile(file, "not an export file"));
    } else {
        // An export of another client's settings, with its accounts from the user library.
        QTemporaryDir other;
        ASSERT_TRUE(other.isValid());
        CConfigPaths::SetProgramFolder(other.path());
        ASSERT_TRUE(writeFile(CConfigPaths::AppBasicConfigFile(), exported));
        const UserRow admin{1, "admin", "pw", 5, false};
        OSPRY_Initial(0x1201);
        m_folder.mirrorUsers(&admin, 1);
        EXPECT_EQ(CExImportDataManager().ExportData(file), 275);
        OSPRY_Quit();
        CConfigPaths::SetProgramFolder(m_folder.path());
    }
    ASSERT_TRUE(writeFile(CConfigPaths::AppBasicConfigFile(), before));
    {
        _IMPORT_INFO_ record(1, file, QStringLiteral("admin"));
        CExImportDataManager().WriteResumeCfg(record);
        ASSERT_FALSE(record.digest.isEmpty());
    }
    if (GetParam().kind == ImportCase::ChangedSinceRecord) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("x");
    }
    int code = 271;
    if (GetParam().kind == ImportCase::ChangedSinceRecord)
        code = 268;
    else if (GetParam().kind == ImportCase::NotAnExport)
        code = CExImportDataManager().CheckFile(file);
    ASSERT_NE(code, 0);
    const QString result = CExImportDataManager::GetResultMsgByErrorCode(code);

    const PeerRun r = run();
    EXPECT_EQ(r.code, 0);
    // The splash ended before the login dialog showed.
    EXPECT_EQ(r.lines, QStringList{QStringLiteral("dialog:login splash=0")});
    EXPECT_EQ(QString::fromUtf8(splash()),
              T("IDCS_LOADING_PLEASE_WAIT") + QLatin1Char('\n') + T("IDCS_IMPORTING_DATA") + QLatin1Char('\n') + result +
                  QStringLiteral("\nquit\n"));
    _IMPORT_INFO_ left;
    const bool pending = CExImportDataManager().GetResumeCfg(left);
    const QByteArray settings = readFile(CConfigPaths::AppBasicConfigFile());
    switch (GetParam().kind) {
    case ImportCase::Valid:
        EXPECT_FALSE(pending);
        EXPECT_EQ(settings, exported);
        break;
    case ImportCase::ChangedSinceRecord:
        // Not imported, and not tried again.
        EXPECT_FALSE(pending);
        EXPECT_EQ(settings, before);
        break;
    case ImportCase::NotAnExport:
        // A failed import is tried again at the next start.
        EXPECT_TRUE(pending);
        EXPECT_EQ(left.path, file);
        EXPECT_EQ(settings, before);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(ShellStartup, ShellStartupImport,
                         ::testing::Values(ImportRow{"Valid", ImportCase::Valid},
                                           ImportRow{"ChangedSinceRecord", ImportCase::ChangedSinceRecord},
                                           ImportRow{"NotAnExport", ImportCase::NotAnExport}),
                         [](const auto& info) { return std::string(info.param.name); });

// Damaged databases on the real start: a file that is not the program's database ends the start
// with the database message and stays as it was; one whose columns only stand in another order
// is read by name, and the right password logs in.
enum class DbOutcome { Refused, LogsIn };

struct DamagedDbRow
{
    const char* name;
    bool withAdmin;
    // Applied to the folder's database; null: the bytes replace the file, or with no bytes a
    // FIFO takes its place.
    void (*damage)(sqlite3*);
    const char* bytes;
    DbOutcome outcome;
};

void PrintTo(const DamagedDbRow& row, std::ostream* os)
{
    *os << row.name;
}

class ShellStartupDamagedDb : public ShellStartup, public ::testing::WithParamInterface<DamagedDbRow>
{
};

TEST_P(ShellStartupDamagedDb, ClearMessageAndTheFileKept)
{
    const DamagedDbRow& row = GetParam();
    if (row.withAdmin)
        addAdmin();
    if (row.damage) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_folder.dbPath().toUtf8().constData(), &db), SQLITE_OK);
        row.damage(db);
        sqlite3_close(db);
    } else if (row.bytes) {
        ASSERT_TRUE(writeFile(m_folder.dbPath(), QByteArray(row.bytes)));
    } else {
        ASSERT_TRUE(QFile::remove(m_folder.dbPath()));
        ASSERT_EQ(::mkfifo(m_folder.dbPath().toUtf8().constData(), 0600), 0);
    }
    const QByteArray before = row.bytes || row.damage ? readFile(m_folder.dbPath()) : QByteArray();
    qputenv("KORVEL_PEER_LOGIN", "admin:pw");
    const PeerRun r = run();
    qunsetenv("KORVEL_PEER_LOGIN");
    if (row.outcome == DbOutcome::Refused) {
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.lines, QStringList{QStringLiteral("box:") + T("IDCS_DATABASE_OPEN_FAIL")});
        if (row.bytes || row.damage) {
            EXPECT_TRUE(readFile(m_folder.dbPath()) == before) << "the database file was written";
        }
    } else {
        EXPECT_EQ(r.code, 3);
        EXPECT_EQ(r.lines, (QStringList{QStringLiteral("dialog:login splash=0"), QStringLiteral("window")}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    ShellStartup, ShellStartupDamagedDb,
    ::testing::Values(
        DamagedDbRow{"ZeroBytes", false, nullptr, "", DbOutcome::Refused},
        DamagedDbRow{"NotADatabase", false, nullptr, "not a database, only text", DbOutcome::Refused},
        DamagedDbRow{"FifoInItsPlace", false, nullptr, nullptr, DbOutcome::Refused},
        DamagedDbRow{"NoUserTable", false, [](sqlite3* db) { RunSql(db, "DROP TABLE T_USER_INFO"); },
                     nullptr, DbOutcome::Refused},
        DamagedDbRow{"UserTableWithoutLevel", true,
                     [](sqlite3* db) { Reshape(db, "T_USER_INFO", [](auto& d) { DropColumn(d, "USER_LEVEL"); }); },
                     nullptr, DbOutcome::Refused},
        DamagedDbRow{"DeviceTableWithoutItsName", true,
                     [](sqlite3* db) { Reshape(db, "T_DEVICE_NODE", [](auto& d) { DropColumn(d, "DEVICE_NAME"); }); },
                     nullptr, DbOutcome::Refused},
        DamagedDbRow{"NoRightsTable", true, [](sqlite3* db) { RunSql(db, "DROP TABLE T_USER_RIGHT_INFO"); },
                     nullptr, DbOutcome::Refused},
        DamagedDbRow{"UserColumnsInAnotherOrder", true,
                     [](sqlite3* db) {
                         Reshape(db, "T_USER_INFO", [](auto& d) { std::reverse(d.begin(), d.end()); });
                     },
                     nullptr, DbOutcome::LogsIn}),
    [](const auto& info) { return std::string(info.param.name); });

// The end right after the main window shows goes through the program's shut-down: the workers
// stop before what they call is released, so the program ends with its own code, and a page's save
// handed on just before the end is in the settings file. Several runs: the crash this guards
// against came about every other start.
class ShellStartupShutdown : public ShellStartup, public ::testing::WithParamInterface<int>
{
};

TEST_P(ShellStartupShutdown, EndRightAfterTheWindowShowsKeepsTheLastSave)
{
    addAdmin();
    const int count = 11 + GetParam();
    qputenv("KORVEL_PEER_LOGIN", "admin:pw");
    qputenv("KORVEL_PEER_SNAP", QByteArray::number(count));
    const PeerRun r = run();
    qunsetenv("KORVEL_PEER_SNAP");
    qunsetenv("KORVEL_PEER_LOGIN");
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.lines, (QStringList{QStringLiteral("dialog:login splash=0"), QStringLiteral("window")}));
    QSettings settings(CConfigItemBase::GetCfgFile(), QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("SNAP_CONFIG/SnapNumber")).toString(), QString::number(count));
}

INSTANTIATE_TEST_SUITE_P(ShellStartup, ShellStartupShutdown, ::testing::Range(0, 8));

// A resume record that names a device or a FIFO: the start neither hashes for ever nor blocks;
// it says the file is not one to import, forgets the record and goes on to the login.
class ShellStartupResumeRecord : public ShellStartup, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(ShellStartupResumeRecord, NamingNoRegularFileIsRefusedAtOnce)
{
    addAdmin();
    QString target = QString::fromLatin1(GetParam());
    if (target == QLatin1String("fifo")) {
        target = path("pipe");
        ASSERT_EQ(::mkfifo(target.toUtf8().constData(), 0600), 0);
    }
    QFile pane(path("FuncPaneCfg.xml"));
    ASSERT_TRUE(pane.open(QIODevice::ReadOnly));
    QByteArray doc = pane.readAll();
    pane.close();
    const int at = doc.indexOf("<resumeCfg");
    ASSERT_GE(at, 0);
    const int end = doc.indexOf('>', at);
    doc.replace(at, end - at + 1,
                "<resumeCfg flag=\"1\" path=\"" + target.toUtf8() + "\" userName=\"admin\" password=\"\" digest=\"" +
                    QByteArray(64, '0') + "\"/>");
    ASSERT_TRUE(writeFile(path("FuncPaneCfg.xml"), doc));
    _IMPORT_INFO_ planted;
    ASSERT_TRUE(CExImportDataManager().GetResumeCfg(planted));

    const PeerRun r = run();
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.lines, QStringList{QStringLiteral("dialog:login splash=0")});
    EXPECT_TRUE(QString::fromUtf8(splash()).contains(CExImportDataManager::GetResultMsgByErrorCode(268)));
    _IMPORT_INFO_ left;
    EXPECT_FALSE(CExImportDataManager().GetResumeCfg(left));
}

INSTANTIATE_TEST_SUITE_P(ShellStartup, ShellStartupResumeRecord, ::testing::Values("/dev/zero", "fifo"),
                         [](const auto& info) {
                             return std::string(info.param[0] == '/' ? "DevZero" : "Fifo");
                         });

} // namespace

// Restore end to end, in processes of their own: the restore page answered Yes closes the program,
// which starts again, imports the export before its login, and after the login runs on the
// restored settings with nothing left pending.
TEST_F(ShellStartup, RestoreRestartsImportsAndLogsIn)
{
    addAdmin();
    // An export of this client with other settings, then the settings changed. The export takes
    // the accounts from the user library, as the running program holds them.
    const UserRow admin{1, "admin", "pw", 5, false};
    OSPRY_Initial(0x1201);
    m_folder.mirrorUsers(&admin, 1);
    const QString file = path("backup.dat");
    const QByteArray exported("[General]\nmarker=exported\n");
    ASSERT_TRUE(writeFile(CConfigPaths::AppBasicConfigFile(), exported));
    ASSERT_EQ(CExImportDataManager().ExportData(file), 275);
    OSPRY_Quit();
    ASSERT_TRUE(writeFile(CConfigPaths::AppBasicConfigFile(), "[General]\nmarker=before\n"));
    ASSERT_TRUE(QFile::remove(path("client")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SHELL_RESTORE_PEER), path("client")));
    // The started-again program is detached from the first one: as the subreaper of this test it
    // becomes a child of the test, whose end can be waited for.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    qputenv("KORVEL_RESTORE_FILE", file.toUtf8());
    const PeerRun first = run();
    qunsetenv("KORVEL_RESTORE_FILE");
    EXPECT_EQ(first.code, 0);

    // The started-again program runs on its own; wait for its line.
    QByteArray lines;
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        lines = readFile(path("restore.txt"));
        if (lines.contains("again") && lines.endsWith('\n'))
            break;
        QThread::msleep(20);
    }
    // A start that hangs is ended here, not left behind.
    const qint64 pid = readFile(path("client.pid")).toLongLong();
    if (pid > 0 && ::kill(pid_t(pid), 0) == 0 && !lines.contains("again"))
        ::kill(pid_t(pid), SIGKILL);
    // It ends through its shut-down with its own code.
    int status = 0;
    bool waited = false;
    for (QDeadlineTimer end(60000); pid > 0 && !waited; QThread::msleep(20)) {
        if (end.hasExpired())
            ::kill(pid_t(pid), SIGKILL);
        const pid_t got = ::waitpid(pid_t(pid), &status, end.hasExpired() ? 0 : WNOHANG);
        if (got != 0) {
            waited = got == pid_t(pid);
            break;
        }
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    ASSERT_TRUE(waited);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 3);
    EXPECT_EQ(lines.toStdString(), "first marker=before pending=0\nagain marker=exported pending=0\n");
    // The second start's splash showed the import, and its result, before the login.
    const QString shown = QString::fromUtf8(splash());
    EXPECT_TRUE(shown.contains(T("IDCS_IMPORTING_DATA") + QLatin1Char('\n') +
                               CExImportDataManager::GetResultMsgByErrorCode(271)))
        << shown.toStdString();
    // The login after the import added its own settings to the restored ones.
    EXPECT_TRUE(readFile(CConfigPaths::AppBasicConfigFile()).startsWith(exported));
}
