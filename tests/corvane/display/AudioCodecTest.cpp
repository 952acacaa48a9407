// The encoder engine through the real media library: the G.711 values of types 6 and 7 and the
// PCM copy of type 1.
#include <gtest/gtest.h>

#include <vector>

#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/EncodeProc.h"
#include "platform/zorvan/zorvan.h"

namespace {

// Encodes one block and returns the bytes behind the frame's first 68, or nothing when the engine
// refuses or yields no frame.
std::vector<unsigned char> Payload(unsigned short type, const std::vector<int16_t>& samples)
{
    CBEXEncodeEngine engine(type, 1002);
    // The length is in bytes, two per sample.
    CDecodeFrameData block(samples.data(), int(samples.size() * 2), 1);
    block.Add();
    block.m_streamID = 1002;
    CEncodeFrameData* frame = nullptr;
    if (!engine.StreamEncode(&block, frame) || !frame)
        return {};
    // Copied before Dec gives up the frame, whose data must not be read after that.
    std::vector<unsigned char> payload(frame->GetFrameData() + 68, frame->GetFrameData() + frame->GetFrameDataLen());
    frame->Dec();
    return payload;
}

TEST(AudioCodecTest, G711AndPcm)
{
    ASSERT_TRUE(ZORVAN_Initial());
    const std::vector<int16_t> samples = {0, 32767, -32768};
    // One byte per sample, the sign in its top bit: the extremes 32767 and -32768 differ only
    // there, 0xAA against 0x2A.
    EXPECT_EQ(Payload(6, samples), (std::vector<unsigned char>{0xD5, 0xAA, 0x2A})) << "A-law";
    EXPECT_EQ(Payload(7, samples), (std::vector<unsigned char>{0xFF, 0x80, 0x00})) << "mu-law";
    const std::vector<unsigned char> pcm = Payload(1, samples);
    // Low byte first: 32767 is 0x7FFF and becomes FF 7F.
    EXPECT_EQ(pcm, (std::vector<unsigned char>{0x00, 0x00, 0xFF, 0x7F, 0x00, 0x80})) << "PCM";
    EXPECT_TRUE(Payload(9, samples).empty()) << "an unknown type encodes nothing";
    ZORVAN_Quit();
}

} // namespace
