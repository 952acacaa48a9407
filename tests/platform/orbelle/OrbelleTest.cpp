/*
 * Starts the program named by ORBELLE_PROGRAM as a child process, feeds it text on standard input
 * and expects a normal exit with code 0 and nothing on standard output. The parameterized suite
 * varies the text and whether the pipe is closed. A separate test looks only at the program file's
 * name and permission bits.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct Ending
{
    const char* name;
    QByteArray input;
    // False leaves the pipe open, so the process has to end because of the text it read and not
    // because of end of input.
    bool closeInput;
};

class OrbelleEnds : public ::testing::TestWithParam<Ending>
{
};

TEST_P(OrbelleEnds, ExitsCleanlyWithoutOutput)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets a Qt GUI program start on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ORBELLE_PROGRAM), QStringList());
    ASSERT_TRUE(p.waitForStarted(10000));
    p.write(GetParam().input);
    p.waitForBytesWritten(5000);
    if (GetParam().closeInput)
        p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(10000)) << GetParam().name;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Orbelle, OrbelleEnds,
                         ::testing::Values(Ending{"quit", "Loading\n\xe5\x8a\xa0\xe8\xbd\xbd\nquit\n", false},
                                           Ending{"quitCrLf", "one\r\nquit\r\n", false},
                                           Ending{"endOfInput", "Loading\n", true},
                                           Ending{"emptyInput", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Orbelle, InstalledOwnerWritableOnly)
{
    const QFileInfo fi(QStringLiteral(ORBELLE_PROGRAM));
    EXPECT_EQ(fi.fileName(), QStringLiteral("Orbelle"));
    EXPECT_TRUE(fi.permission(QFileDevice::ExeOther));
    EXPECT_FALSE(fi.permission(QFileDevice::WriteGroup) || fi.permission(QFileDevice::WriteOther));
}

} // namespace
