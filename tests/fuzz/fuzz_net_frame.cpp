// Frame decoder of the device connection: any byte stream, fed in pieces of varying size, gives
// whole frames within their buffer or a bad stream, never a read past the bytes fed.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/brasko/WireCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace w = brasko_wire;
    w::FrameReader reader;
    size_t at = 0;
    size_t step = size ? (data[0] % 61) + 1 : 1;
    unsigned sum = 0;
    while (at < size) {
        const size_t n = std::min(step, size - at);
        reader.Feed(data + at, n);
        at += n;
        step = step * 7 % 97 + 1;
        w::FrameView v;
        w::Decode d;
        while ((d = reader.Next(v)) == w::Decode::kOk) {
            if (v.header.length > w::kMaxPayload) __builtin_trap();
            for (uint32_t i = 0; i < v.header.length; ++i) sum += v.payload[i];
        }
        if (d == w::Decode::kBad) break;
    }
    w::FrameHeader h;
    w::DecodeHeader(data, size, h);
    return int(sum & 0);
}
