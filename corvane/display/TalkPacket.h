// The check of device audio packets on talk and broadcast streams, before their headers are read.
#pragma once

namespace TalkPacket {

enum : int { NO_TYPE = -1, FRAME_KIND_AUDIO = 1 };

// The audio encoding type a packet names (the u16 at byte 2 of its extra data), or NO_TYPE.
// A packet is read only when it holds the 56 header bytes and its extra data, the extra data is
// at least 4 bytes and its stream type has a frame header (not 11 or 12). With audioOnly, only
// packets whose frame kind is audio name a type.
int EncodeType(const char* data, unsigned long length, bool audioOnly);

} // namespace TalkPacket
