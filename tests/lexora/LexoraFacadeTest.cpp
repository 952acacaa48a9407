#include <gtest/gtest.h>

#include <QString>

#include "lexora/Lexora.h"
#include "lexora/LexoraLocale.h"

namespace {

const char kAppFolder[] = KORVEL_TEST_DATA_DIR "/app";

QString Text(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

class LexoraFacade : public ::testing::Test
{
protected:
    void TearDown() override { LANGUAGE_SRC_Quit(); }
};

struct TextCase
{
    unsigned long language;
    const char* id;
    const char* text; // UTF-8
};

TEST_F(LexoraFacade, TextsComeFromTheIndexedLanguageFile)
{
    const TextCase cases[] = {
        {0x804, "IDCS_SOFTWARE_NAME", "视频监控客户端"},
        {0x804, "IDCS_ONLY_HERE", "仅中文"},
        // An unquoted comma makes a list: its parts come back joined, nothing lost.
        {0x804, "IDCS_COMMA_LIST", "设备, 通道, 报警"},
        {0x804, "IDCS_COMMA_QUOTED", "设备，通道, 报警"},
        {0x804, "IDCS_SEMICOLON_QUOTED", "录像; 回放"},
        {0x409, "IDCS_SOFTWARE_NAME", "Video Surveillance Client"},
        {0x409, "IDCS_COMMA_LIST", "Devices, channels, alarms"},
        {0x409, "IDCS_COMMA_QUOTED", "Devices, channels, alarms"},
        {0x409, "IDCS_SEMICOLON_QUOTED", "Record; play back"},
        // Only the English file lacks it; no other language stands in.
        {0x409, "IDCS_ONLY_HERE", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.language << " " << c.id);
        ASSERT_TRUE(LANGUAGE_SRC_Initial(kAppFolder, c.language));
        EXPECT_EQ(Text(c.id), QString::fromUtf8(c.text));
    }
}

TEST_F(LexoraFacade, UnknownOrEmptyIdentifiersGiveEmptyText)
{
    ASSERT_TRUE(LANGUAGE_SRC_Initial(kAppFolder, 0x804));
    const char* const ids[] = {nullptr, "", "IDCS_NO_SUCH_TEXT", "IDCS_EMPTY",
                               "IDCS_OUTSIDE", "other/IDCS_OUTSIDE", "idcs_software_name"};
    for (const char* id : ids) {
        SCOPED_TRACE(id ? id : "(null)");
        const QString text = Text(id);
        EXPECT_TRUE(text.isEmpty()) << text.toStdString();
    }
    EXPECT_EQ(LANGUAGE_SRC_GetLastError(), 0);
}

TEST_F(LexoraFacade, LookupsAreEmptyBeforeInitialAndAfterQuit)
{
    LANGUAGE_SRC_Quit(); // closing what is not open is harmless
    EXPECT_TRUE(Text("IDCS_SOFTWARE_NAME").isEmpty());

    ASSERT_TRUE(LANGUAGE_SRC_Initial(kAppFolder, 0x804));
    ASSERT_FALSE(Text("IDCS_SOFTWARE_NAME").isEmpty());
    LANGUAGE_SRC_Quit();
    EXPECT_TRUE(Text("IDCS_SOFTWARE_NAME").isEmpty());
    EXPECT_TRUE(Text("IDCS_COMMA_LIST").isEmpty());

    // Open again after a Quit.
    ASSERT_TRUE(LANGUAGE_SRC_Initial(kAppFolder, 0x409));
    EXPECT_EQ(Text("IDCS_SOFTWARE_NAME"), QStringLiteral("Video Surveillance Client"));
}

TEST_F(LexoraFacade, NullFolderFailsAndKeepsTheOpenFile)
{
    ASSERT_TRUE(LANGUAGE_SRC_Initial(kAppFolder, 0x804));
    EXPECT_FALSE(LANGUAGE_SRC_Initial(nullptr, 0x409));
    EXPECT_EQ(Text("IDCS_SOFTWARE_NAME"), QString::fromUtf8("视频监控客户端"));
    EXPECT_EQ(LANGUAGE_SRC_GetLastError(), 0);

    LANGUAGE_SRC_Quit();
    EXPECT_FALSE(LANGUAGE_SRC_Initial(nullptr, 0x804));
    EXPECT_TRUE(Text("IDCS_SOFTWARE_NAME").isEmpty());
}

TEST_F(LexoraFacade, MissingFilesAreNoErrorButGiveEmptyTexts)
{
    ASSERT_TRUE(LANGUAGE_SRC_Initial(kAppFolder, 0x804));
    ASSERT_TRUE(LANGUAGE_SRC_Initial(KORVEL_TEST_DATA_DIR "/no-such-folder", 0x804));
    EXPECT_TRUE(Text("IDCS_SOFTWARE_NAME").isEmpty());
}

} // namespace

// The chosen language gives the locale of calendars and date edits, whatever the system's.
TEST_F(LexoraFacade, TheLocaleFollowsTheChosenLanguage)
{
    const struct
    {
        unsigned long language;
        QLocale::Language expected;
    } cases[] = {{0x804, QLocale::Chinese}, {0x409, QLocale::English}, {0x804, QLocale::Chinese}};
    for (const auto& c : cases) {
        ASSERT_TRUE(LANGUAGE_SRC_Initial(kAppFolder, c.language));
        EXPECT_EQ(LANGUAGE_SRC_GetLocale().language(), c.expected) << std::hex << c.language;
    }
    EXPECT_EQ(LANGUAGE_SRC_GetLocale().monthName(1), QString::fromUtf8("一月"));
    // A language the index does not name falls back to the system locale, as its texts do.
    ASSERT_TRUE(LANGUAGE_SRC_Initial(kAppFolder, 0x0C0C));
    EXPECT_EQ(LANGUAGE_SRC_GetLocale(), QLocale::system());
}
