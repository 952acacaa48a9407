/*
 * Checks how CAppHelper builds paths in the program folder, cuts text to a byte limit and formats
 * hardware addresses. The path tests compare its answers with a folder read independently from the
 * running process, once without a QCoreApplication and otherwise with one that the fixture creates
 * and destroys around each test. The text tests need no application object and run from literal
 * inputs.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <string>

#include "layer3_abstract/qt/AppHelper.h"

namespace {

// Gets the folder by resolving the link to the running binary and dropping the file name. It gives
// an empty string if the link cannot be read.
std::string ExeFolder()
{
    char buf[4096];
    // readlink adds no terminator, so one byte is held back: n is at most 4095 and buf[n] stays
    // inside the array.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0)
        return std::string();
    buf[n] = '\0';
    return QFileInfo(QString::fromUtf8(buf)).absolutePath().toStdString();
}

// Each test runs in its own process, so this one has no QCoreApplication.
TEST(CoreAppHelperWithoutApplication, FallsBackToTheProgramFile)
{
    ASSERT_EQ(nullptr, QCoreApplication::instance());
    char buf[4096];
    ASSERT_TRUE(CAppHelper::GetExePath(buf, sizeof(buf), "Korvel.ini"));
    EXPECT_EQ(ExeFolder() + "/Korvel.ini", buf);
    EXPECT_EQ(ExeFolder() + "/Korvel.ini", CAppHelper::GetAppBasicConfigFile().toStdString());
}

class CoreAppHelper : public ::testing::Test {
protected:
    // QCoreApplication keeps references to argc and argv for its whole life. They are therefore
    // members, declared before app so that they also outlive it.
    void SetUp() override { app.reset(new QCoreApplication(argc, argv)); }
    void TearDown() override { app.reset(); }
    int argc = 1;
    char name[16] = "apphelper_test";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
};

TEST_F(CoreAppHelper, ExePathJoinsTerminatesAndCuts)
{
    const std::string folder = QCoreApplication::applicationDirPath().toStdString();
    ASSERT_EQ(ExeFolder(), folder);
    const std::string full = folder + "/language/Chinese (PRC).ini";

    char buf[4096];
    // The filler contains no zero byte, so the comparison below holds only if the call writes its
    // own terminator.
    std::memset(buf, 'x', sizeof(buf));
    ASSERT_TRUE(CAppHelper::GetExePath(buf, sizeof(buf), "language/Chinese (PRC).ini"));
    EXPECT_EQ(full, buf);

    // A path that does not fit is refused with an empty string, never cut to another file's name.
    for (const unsigned int size : {1u, 2u, 10u, static_cast<unsigned int>(full.size())}) {
        std::memset(buf, 'x', sizeof(buf));
        EXPECT_FALSE(CAppHelper::GetExePath(buf, size, "language/Chinese (PRC).ini")) << size;
        EXPECT_STREQ("", buf) << size;
        // For size 1 this byte lies just past the buffer. For the larger sizes it lies inside, and
        // shows that no partial path was written before the refusal.
        EXPECT_EQ('x', buf[1]) << "nothing written but the terminator, size " << size;
    }
    std::memset(buf, 'x', sizeof(buf));
    // Path plus terminator fill indexes 0 to exact - 1, so buf[exact] is the first byte that must
    // stay untouched.
    const unsigned int exact = static_cast<unsigned int>(full.size() + 1);
    ASSERT_TRUE(CAppHelper::GetExePath(buf, exact, "language/Chinese (PRC).ini"));
    EXPECT_EQ(full, buf);
    EXPECT_EQ('x', buf[exact]) << "nothing written past the buffer";

    // No file name: the folder itself. An absolute name stands for itself (Qt's join).
    ASSERT_TRUE(CAppHelper::GetExePath(buf, sizeof(buf), nullptr));
    EXPECT_EQ(folder, buf);
    ASSERT_TRUE(CAppHelper::GetExePath(buf, sizeof(buf), "/etc/hosts"));
    EXPECT_STREQ("/etc/hosts", buf);

    // A buffer without room writes nothing.
    buf[0] = 'x';
    EXPECT_FALSE(CAppHelper::GetExePath(buf, 0, "a"));
    EXPECT_EQ('x', buf[0]);
    EXPECT_FALSE(CAppHelper::GetExePath(nullptr, 10, "a"));
}

TEST_F(CoreAppHelper, BasicConfigFileIsInTheProgramFolder)
{
    EXPECT_EQ(QDir(QCoreApplication::applicationDirPath()).filePath("Korvel.ini"),
              CAppHelper::GetAppBasicConfigFile());
}

TEST(CoreAppHelperText, Utf8CutByBytes)
{
    const QString han = QString(30, QChar(0x4E2D)); // 30 three-byte characters
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // one four-byte character
    // n is a limit in UTF-8 bytes, not characters. With 59 bytes, 19 characters take 57 and the
    // two spare bytes stay unused. The emoji is two UTF-16 units but four bytes, so "a" plus emoji
    // needs 5 bytes and a limit of 4 leaves just "a".
    struct Case {
        QString text;
        int n;
        QString expected;
    } const cases[] = {
        {han, 60, QString(20, QChar(0x4E2D))},
        {han, 59, QString(19, QChar(0x4E2D))},
        {han, 90, han},
        {han, 2, QString()},
        {QStringLiteral("abcdef"), 4, QStringLiteral("abcd")},
        {QStringLiteral("abc"), 0, QString()},
        {QStringLiteral("abc"), -5, QString()},
        {QStringLiteral("a") + emoji + QStringLiteral("b"), 4, QStringLiteral("a")},
        {QStringLiteral("a") + emoji + QStringLiteral("b"), 5, QStringLiteral("a") + emoji},
        {QStringLiteral("a") + emoji, 2, QStringLiteral("a")},
        {QString::fromUtf8("ab\0cd", 5), 5, QStringLiteral("ab")}, // read back to the first zero
        {QString(), 10, QString()},
    };
    for (const Case& c : cases) {
        // The cut happens in place, so each case works on a copy.
        QString t = c.text;
        EXPECT_TRUE(CAppHelper::StringCutBytesByUTF8(t, c.n));
        EXPECT_EQ(c.expected, t) << c.text.toStdString() << " n=" << c.n;
        // A negative limit counts as 0 here, which the empty result satisfies.
        EXPECT_LE(t.toUtf8().size(), std::max(c.n, 0));
    }
}

TEST(CoreAppHelperText, MacAddressText)
{
    // The bytes cover the leading zero (0x09 gives "09") and upper-case digits (0x1a gives "1A").
    const unsigned char mac[6] = {0x00, 0x1a, 0x2B, 0xc3, 0xFF, 0x09};
    EXPECT_EQ(QStringLiteral("00:1A:2B:C3:FF:09"), CAppHelper::MACAddressToString(mac));
    const unsigned char zero[6] = {};
    EXPECT_EQ(QStringLiteral("00:00:00:00:00:00"), CAppHelper::MACAddressToString(zero));
    EXPECT_EQ(QString(), CAppHelper::MACAddressToString(nullptr));
}

} // namespace
