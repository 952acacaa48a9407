#include <gtest/gtest.h>

#include <cstring>

#include "lexora/LanguageSrc.h"

namespace {

TEST(LexoraInternal, ResourcePathIsCutToTheBuffer)
{
    const CLanguageSrc src;
    char buffer[32];
    std::memset(buffer, 'x', sizeof buffer);
    src.GetSysResourseFullPath(buffer, sizeof buffer, "/opt/app", "LanguageIndex.ini");
    EXPECT_STREQ(buffer, "/opt/app/language/LanguageIndex"); // 31 bytes and the terminator

    src.GetSysResourseFullPath(buffer, sizeof buffer, "/a", "b.ini");
    EXPECT_STREQ(buffer, "/a/language/b.ini");
    src.GetSysResourseFullPath(buffer, sizeof buffer, nullptr, nullptr);
    EXPECT_STREQ(buffer, "/language/");

    buffer[0] = 'x';
    src.GetSysResourseFullPath(buffer, 0, "/a", "b.ini");
    EXPECT_EQ(buffer[0], 'x');
    src.GetSysResourseFullPath(nullptr, 16, "/a", "b.ini"); // no crash
}

} // namespace
