// Drop payloads and hostile channel names as the playback panes read them.
#include <gtest/gtest.h>

#include "corvane/playback/PlaybackInput.h"

using namespace PlaybackInput;

// Checks the two readers of outside input: a channel drop is accepted at exactly 12 bytes, and a
// name is cleaned into a file name part of at most 150 bytes.
TEST(PlaybackInputTest, DropsOnlyAtTwelveBytes)
{
    // Three big-endian 32-bit numbers: 0, 0, 4, 0xD2 is 4 * 256 + 210 = 1234. The last byte serves
    // only the 13-byte case.
    const unsigned char bytes[13] = {0, 0, 0, 7, 0, 0, 4, 0xD2, 0, 0, 0, 0x81, 9};
    ChannelDrop drop;
    ASSERT_TRUE(ReadChannelDrop(bytes, 12, drop));
    EXPECT_EQ(drop.parentID, 7);
    EXPECT_EQ(drop.nodeID, 1234);
    EXPECT_EQ(drop.nodeType, 0x81);
    for (size_t size : {0, 4, 8, 11, 13}) {
        ChannelDrop other;
        EXPECT_FALSE(ReadChannelDrop(bytes, size, other)) << size;
        EXPECT_EQ(other.nodeID, 0);
    }
    EXPECT_FALSE(ReadChannelDrop(nullptr, 12, drop));
}

TEST(PlaybackInputTest, HostileNamesBecomePlainFileNameParts)
{
    // The character covers bytes 149 to 151, so a cut at 150 would split it; the whole character
    // goes and 149 bytes remain.
    const std::string longName = std::string(149, 'a') + "\xE9\x97\xA8" + "tail"; // a 3-byte character at 149
    const struct {
        std::string in, out;
    } cases[] = {
        {"DVR-1_Gate", "DVR-1_Gate"},
        {"../x", "_x"},
        {"..\\..\\x", "_.._x"},
        {"a/b\\c", "a_b_c"},
        {std::string("a\0b", 3), "a_b"},
        {"tab\there\x7F", "tab_here_"},
        {"...hidden", "hidden"},
        {"....", ""},
        {"\xFF\xFEname", "__name"},
        {"\xC2\x85line", "__line"}, // a C1 control character
        {"\xE5\x8D\x97\xE9\x97\xA8", "\xE5\x8D\x97\xE9\x97\xA8"},
        {longName, std::string(149, 'a')},
        {std::string(200, 'b'), std::string(150, 'b')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanFileNamePart(c.in), c.out) << c.in;
}
