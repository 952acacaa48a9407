/*
 * Checks a raw packet from the outside in, first the length, then the stream type and header, then
 * the extra data, so that no byte is read before the length is known to cover it.
 */
#include "corvane/display/TalkPacket.h"

#include "layer3_abstract/FrameData.h"

namespace TalkPacket {

int EncodeType(const char* data, unsigned long length, bool audioOnly)
{
    // The upper bound keeps the cast to int below from overflowing.
    if (!data || length < static_cast<unsigned long>(CFrameData::FRAME_HEADER_END) || length > 0x7FFFFFFFul)
        return NO_TYPE;
    const CFrameData frame(data, static_cast<int>(length), 0);
    const unsigned char type = frame.GetStreamType();
    if (type == CFrameData::STREAM_TYPE_NO_HEADER_1 || type == CFrameData::STREAM_TYPE_NO_HEADER_2)
        return NO_TYPE;
    const unsigned char* header = frame.GetHeaderInfoOfFrame();
    if (!header)
        return NO_TYPE;
    const unsigned long exLen = header[1];
    if (exLen < 4 || length < CFrameData::FRAME_HEADER_END + exLen)
        return NO_TYPE;
    if (audioOnly && header[0] != FRAME_KIND_AUDIO)
        return NO_TYPE;
    const unsigned char* ex = frame.GetExData();
    if (!ex || frame.GetExDataLen() < 4)
        return NO_TYPE;
    // Low byte first: 0x34 then 0x12 gives 0x1234.
    return ex[2] | (ex[3] << 8);
}

} // namespace TalkPacket
