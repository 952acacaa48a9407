#include <gtest/gtest.h>

#include <cstdlib>

#include <QLocale>
#include <QString>

#include "lexora/Lexora.h"

// Built once per system locale.
#if LEXORA_TEST_LOCALE_ZH
#define LEXORA_FALLBACK_SUITE LexoraFallbackZh
#define LEXORA_LOCALE_ENV "zh_CN.UTF-8"
#define LEXORA_LOCALE_NAME "zh_CN"
#define LEXORA_LOCALE_TEXT "视频监控客户端"
#else
#define LEXORA_FALLBACK_SUITE LexoraFallbackEn
#define LEXORA_LOCALE_ENV "en_US.UTF-8"
#define LEXORA_LOCALE_NAME "en_US"
#define LEXORA_LOCALE_TEXT "Video Surveillance Client"
#endif

namespace {

// Qt reads the system locale from the environment at its first use, after this.
const bool kLocaleSet = ::setenv("LC_ALL", LEXORA_LOCALE_ENV, 1) == 0;

const char kAppFolder[] = KORVEL_TEST_DATA_DIR "/app";

struct FallbackCase
{
    unsigned long language;
    const char* why;
};

// The fixture folder holds files at "../secret.ini" and "sub/secret.ini" whose text is "leaked".
const FallbackCase kCases[] = {
    {0x1A, "no such key"},
    {0x7, "empty name"},
    {0x1, "name ../secret"},
    {0x2, "name sub/secret"},
    {0x3, "name with a backslash"},
    {0x4, "name .."},
    {0x5, "absolute name"},
    {0x6, "name with a tab"},
    {0x8, "name with an escape character"},
    {0x10804, "more than four hexadecimal digits"},
};

TEST(LEXORA_FALLBACK_SUITE, MissingOrUnsafeNameFollowsTheSystemLocale)
{
    ASSERT_TRUE(kLocaleSet);
    ASSERT_EQ(QLocale::system().name(), QStringLiteral(LEXORA_LOCALE_NAME));
    for (const FallbackCase& c : kCases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(LANGUAGE_SRC_Initial(kAppFolder, c.language));
        EXPECT_EQ(LANGUAGE_SRC_GetResourceString("IDCS_SOFTWARE_NAME"),
                  QString::fromUtf8(LEXORA_LOCALE_TEXT));
        LANGUAGE_SRC_Quit();
    }
}

} // namespace
