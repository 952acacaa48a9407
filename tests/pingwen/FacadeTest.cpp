// The shared library's exports and its dependencies.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "pingwen/Pingwen.h"

namespace {

std::string Output(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), pipe)) > 0)
        out.append(buf, n);
    pclose(pipe);
    return out;
}

TEST(PingwenLibrary, ExportsTheSevenFunctionsOnlyAndLinksNoQt)
{
    const std::string symbols = Output(std::string("nm -D --defined-only ") + PINGWEN_LIBRARY_FILE);
    ASSERT_FALSE(symbols.empty());
    std::set<std::string> names;
    size_t pos = 0;
    while (pos < symbols.size()) {
        size_t end = symbols.find('\n', pos);
        if (end == std::string::npos)
            end = symbols.size();
        const std::string line = symbols.substr(pos, end - pos);
        pos = end + 1;
        const size_t space = line.rfind(' ');
        if (space != std::string::npos)
            names.insert(line.substr(space + 1));
    }
    const std::set<std::string> expected = {"PINGWEN_Initial",      "PINGWEN_Quit",        "PINGWEN_Search_Start",
                                            "PINGWEN_Search_Stop",  "PINGWEN_Notify_Start", "PINGWEN_Notify_Stop",
                                            "PINGWEN_Set_DevIP"};
    EXPECT_EQ(names, expected);
    const std::string needed = Output(std::string("readelf -d ") + PINGWEN_LIBRARY_FILE);
    EXPECT_NE(needed.find("NEEDED"), std::string::npos);
    EXPECT_EQ(needed.find("Qt"), std::string::npos);
}

TEST(PingwenLibrary, SetDevIPSendsNothingAndFails)
{
    EXPECT_FALSE(PINGWEN_Set_DevIP("00:11:22:33:44:55", "192.0.2.9", "255.255.255.0", "192.0.2.1", "", "", "x"));
}

} // namespace
