/*
 * Drives the static start-up screen against a shell script placed in a temporary program folder,
 * and judges it by the lines that script appends to a record file. The fixture points
 * ProgramFolder at that folder, each test writes its script before calling startStartup(), and the
 * record is read after endStartup(). Screen, quit timeout and program folder are process-wide, so
 * TearDown puts them back for the next test.
 */
#include <gtest/gtest.h>

#include "corvane/shell/ProgramFolder.h"
#include "corvane/shell/Zanth_StartupScreen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A program folder (with a blank in its path) holding a stand-in "Orbelle" script.
class ShellSplash : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_folder = m_tmp.path() + QStringLiteral("/program folder");
        ASSERT_TRUE(QDir().mkpath(m_folder));
        // mkpath() leaves the mode to the umask; a group or world write bit left here could get
        // the program refused in the tests that expect it to start.
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_record = m_tmp.path() + QStringLiteral("/received.txt");
        ProgramFolder::setPath(m_folder);
    }
    void TearDown() override
    {
        // Ended first, while the folder and the script still exist.
        Zanth_StartupScreen::endStartup();
        Zanth_StartupScreen::setQuitTimeout(0);
        ProgramFolder::setPath(QString());
    }
    void writeStandIn(const QByteArray& body, QFileDevice::Permissions extra = {})
    {
        QFile f(m_folder + QStringLiteral("/Orbelle"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | extra);
    }
    // Appends each line read to the record file; ends on "quit".
    void writeRecorder()
    {
        // "IFS=" and "-r" keep blanks and backslashes as sent. The line is recorded before the
        // comparison, so "quit" itself ends up in the record.
        writeStandIn("while IFS= read -r line; do printf '%s\\n' \"$line\" >> '" + m_record.toUtf8() +
                     "'; [ \"$line\" = quit ] && exit 0; done\n");
    }
    // A record file that was never created reads as empty, the same as no line received.
    QByteArray received() const
    {
        QFile f(m_record);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_tmp;
    QString m_folder;
    QString m_record;
};

TEST_F(ShellSplash, LinesThenQuitReachOrbelleInFolderWithBlank)
{
    writeRecorder();
    Zanth_StartupScreen::startStartup(QStringLiteral("Anmelden …"));
    Zanth_StartupScreen::showMessage(QStringLiteral("second"));
    Zanth_StartupScreen::endStartup();
    EXPECT_FALSE(Zanth_StartupScreen::hasScreen());
    // The bytes e2 80 a6 are "…" in UTF-8. Nothing waits here, so the script must have finished
    // writing when endStartup() returns.
    EXPECT_EQ(received(), QByteArray("Anmelden \xe2\x80\xa6\nsecond\nquit\n"));
    Zanth_StartupScreen::endStartup(); // a second end does nothing
    EXPECT_EQ(received(), QByteArray("Anmelden \xe2\x80\xa6\nsecond\nquit\n"));
}

TEST_F(ShellSplash, ShowMessageWithoutScreenDoesNothing)
{
    writeRecorder();
    Zanth_StartupScreen::showMessage(QStringLiteral("nobody"));
    EXPECT_FALSE(Zanth_StartupScreen::hasScreen());
    EXPECT_TRUE(received().isEmpty());
}

TEST_F(ShellSplash, HungOrbelleIsKilled)
{
    // Ignores SIGTERM and never reads its input, so neither "quit" nor a polite terminate ends it.
    writeStandIn("trap '' TERM\nwhile :; do sleep 1; done\n");
    Zanth_StartupScreen::setQuitTimeout(200);
    Zanth_StartupScreen::startStartup(QStringLiteral("x"));
    Zanth_StartupScreen::endStartup();
    EXPECT_FALSE(Zanth_StartupScreen::hasScreen());
}

struct Unsafe
{
    const char* name;
    bool programWritable;
    bool folderWritable;
};

class ShellSplashUnsafe : public ShellSplash, public ::testing::WithParamInterface<Unsafe>
{
};

TEST_P(ShellSplashUnsafe, NotStartedWhenOthersCanWrite)
{
    // Must precede the permission changes, since writeStandIn() sets the script back to
    // owner-only.
    writeRecorder();
    if (GetParam().programWritable)
        QFile::setPermissions(m_folder + QStringLiteral("/Orbelle"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::WriteGroup);
    if (GetParam().folderWritable)
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::WriteOther);
    Zanth_StartupScreen::startStartup(QStringLiteral("x"));
    Zanth_StartupScreen::endStartup();
    // A started script would have recorded at least "x".
    EXPECT_TRUE(received().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(ShellSplash, ShellSplashUnsafe,
                         ::testing::Values(Unsafe{"program", true, false}, Unsafe{"folder", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
