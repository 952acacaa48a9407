// Records that the playback view windows hand to their pages by pointer through queued
// signals. The sender allocates them with new; the receiving slot deletes them.
#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

using tuint32 = quint32;
using tint32 = qint32;
using tuint_ptr = quintptr;
using tint_ptr = qintptr;

// The time of a shown frame.
struct PlaybackFrameTime
{
    uint32_t streamID = 0;
    uint32_t reserved[3] = {0, 0, 0};
    int64_t seconds = 0; // since 1970
};
static_assert(sizeof(PlaybackFrameTime) == 24, "frame-time record is 24 bytes");
static_assert(offsetof(PlaybackFrameTime, seconds) == 16, "frame time at byte 16");

// The result of a stream request: the low halves of words 2 to 5 of the event.
struct PlaybackRequestResult
{
    uint32_t values[4] = {0, 0, 0, 0};
};
static_assert(sizeof(PlaybackRequestResult) == 16, "request-result record is four words");
