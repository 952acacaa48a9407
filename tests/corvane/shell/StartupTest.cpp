// The program's start-up in a process of its own, on a temporary program folder (schema database,
// languages, "FuncPaneCfg.xml", a stand-in "Orbelle" that records the splash lines), with every
// dialog cancelled by the peer program.
#include <gtest/gtest.h>

#include "ShellDb.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/ExImportDataManager.h"
#include "lexora/Lexora.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <ostream>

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
        // An export of another client's settings.
        QTemporaryDir other;
        ASSERT_TRUE(other.isValid());
        CConfigPaths::SetProgramFolder(other.path());
        ASSERT_TRUE(writeFile(CConfigPaths::AppBasicConfigFile(), exported));
        EXPECT_EQ(CExImportDataManager().ExportData(file), 275);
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

} // namespace
