// Outside input of the playback panes read over bytes, without Qt: channel drops from the area
// tree and channel names that become parts of snapshot file names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace PlaybackInput {

enum : size_t { DROP_SIZE = 12, NAME_MAX_BYTES = 150 };

struct ChannelDrop
{
    int32_t parentID = 0;
    int32_t nodeID = 0;
    int32_t nodeType = 0;
};

// Three big-endian 32-bit integers; anything but exactly 12 bytes is no drop.
bool ReadChannelDrop(const unsigned char* data, size_t size, ChannelDrop& drop);

// A file-name part from a device's name: "/", "\", NUL, control characters and bytes that are no
// valid UTF-8 become "_", leading dots go, and the result is cut to 150 bytes at a character end.
std::string CleanFileNamePart(const std::string& name);

} // namespace PlaybackInput
