// Media packet headers from arbitrary bytes: no getter reads or points past the packet.
#include <cstdint>
#include <cstdlib>
#include <climits>

#include "layer3_abstract/FrameData.h"

namespace {

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

// Reads every byte of the range, so that the sanitizer sees any byte outside the packet.
unsigned Touch(const unsigned char* p, int n)
{
    unsigned sum = 0;
    for (int i = 0; i < n; ++i)
        sum += p[i];
    return sum;
}

// A pointer and length from a getter: null only with length 0, else inside the packet.
unsigned CheckRange(const unsigned char* p, int n, const unsigned char* begin, const unsigned char* end)
{
    Require(n >= 0);
    Require(n == 0 || p != nullptr);
    if (!p)
        return 0;
    Require(p >= begin && p < end && p + n <= end);
    return Touch(p, n);
}

void Check(const CFrameData& frame)
{
    const unsigned char* begin = frame.GetFrameData();
    const unsigned char* end = begin + frame.GetFrameDataLen();
    volatile unsigned sink = frame.GetStreamType() + frame.GetChannelID() + frame.IsKeyframe();

    _stream_header_info stream;
    if (frame.GetStreamInfoOfFrame(stream))
        sink = sink + stream.sendIndex;
    _frame_header_info header;
    if (frame.GetHeaderInfoOfFrame(header))
        sink = sink + header.dataLen;
    if (const unsigned char* p = frame.GetStreamInfoOfFrame())
        sink = sink + Touch(p, 32);
    if (const unsigned char* p = frame.GetHeaderInfoOfFrame())
        sink = sink + Touch(p, 24);

    sink = sink + CheckRange(frame.GetExData(), frame.GetExDataLen(), begin, end);
    sink = sink + CheckRange(frame.GetData(), frame.GetDataLen(), begin, end);
    (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(INT_MAX))
        return 0;
    CFrameData wrapped(data, int(size), 0);
    Check(wrapped);

    CFrameData* owned = new CFrameData(data, int(size), 1);
    owned->Add();
    Check(*owned);
    owned->SetSendIndex(7);
    owned->SetStreamType(size > 6 ? data[6] ^ 1 : 0);
    Check(*owned);
    owned->Dec();

    CBufferData reply(data, int(size), 1);
    Require(reply.GetBufferDataLen() == int(size));
    return 0;
}
