// The check of device audio packets: which packets are read and the type they name.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "corvane/display/TalkPacket.h"

namespace {

// Builds a zero-filled packet of exactly the given length and writes a field only where it fits,
// so truncated packets can be made too. The type is stored low byte first: 0x0107 puts 0x07 at
// offset 58 and 0x01 at 59.
std::vector<unsigned char> Packet(unsigned char streamType, unsigned char kind, unsigned char exLen, size_t length,
                                  unsigned short type)
{
    std::vector<unsigned char> p(length, 0);
    if (length >= 4)
        std::memcpy(p.data(), "SHFL", 4);
    if (length > 6)
        p[6] = streamType;
    if (length > 33) {
        p[32] = kind;
        p[33] = exLen;
    }
    if (length > 59) {
        p[58] = static_cast<unsigned char>(type & 0xFF);
        p[59] = static_cast<unsigned char>(type >> 8);
    }
    return p;
}

TEST(TalkPacketTest, OnlyWholePacketsWithExtraDataNameAType)
{
    const struct
    {
        const char* what;
        std::vector<unsigned char> bytes;
        bool audioOnly;
        // The extra data starts at offset 56, so 60 bytes just hold the minimum of 4. With 12
        // declared, 68 bytes are needed and 66 are refused. The two video rows use identical
        // bytes, so only the audioOnly flag decides between no type and 6.
        int expected;
    } cases[] = {
        {"A-law talk frame", Packet(8, 1, 12, 68 + 160, 6), true, 6},
        {"type in the high byte", Packet(8, 1, 4, 60, 0x0107), false, 0x0107},
        {"exactly the header and 4 bytes", Packet(8, 1, 4, 60, 7), true, 7},
        {"extra data past the end", Packet(8, 1, 12, 66, 6), false, TalkPacket::NO_TYPE},
        {"extra data under 4 bytes", Packet(8, 1, 3, 68, 6), false, TalkPacket::NO_TYPE},
        {"no extra data", Packet(8, 1, 0, 68, 6), false, TalkPacket::NO_TYPE},
        {"shorter than the frame header", Packet(8, 1, 4, 55, 6), false, TalkPacket::NO_TYPE},
        {"stream type 11", Packet(11, 1, 4, 68, 6), false, TalkPacket::NO_TYPE},
        {"stream type 12", Packet(12, 1, 4, 68, 6), false, TalkPacket::NO_TYPE},
        {"video frame, audio only", Packet(8, 0, 4, 68, 6), true, TalkPacket::NO_TYPE},
        {"video frame, any kind", Packet(8, 0, 4, 68, 6), false, 6},
        {"empty", {}, false, TalkPacket::NO_TYPE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TalkPacket::EncodeType(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size(), c.audioOnly),
                  c.expected)
            << c.what;
    // The length claims 100 bytes, so the null pointer itself has to be rejected, unlike the empty
    // row, where the length is 0.
    EXPECT_EQ(TalkPacket::EncodeType(nullptr, 100, false), TalkPacket::NO_TYPE);
}

} // namespace
