// A channel's number on its device, from 0. The wire carries it in one byte, so a device has at
// most LAST_CHANNEL_NUMBER + 1 channels; a larger number would reach another channel.
#pragma once

#include <cstdint>

namespace ChannelNumber {

constexpr uint64_t LAST = 255;
constexpr uint64_t MAX_CHANNELS = LAST + 1;

constexpr bool InRange(uint64_t number) { return number <= LAST; }

} // namespace ChannelNumber
