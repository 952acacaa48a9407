// The microphone block of the audio tests and benchmark: 640 bytes of 16-bit PCM, a ramp.
#pragma once

#include <cstdint>
#include <vector>

inline std::vector<unsigned char> MicBlock()
{
    std::vector<unsigned char> block(640);
    for (int i = 0; i < 320; ++i) {
        const int16_t s = static_cast<int16_t>((i - 160) * 150);
        block[2 * i] = static_cast<unsigned char>(s & 0xFF);
        block[2 * i + 1] = static_cast<unsigned char>((s >> 8) & 0xFF);
    }
    return block;
}
