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

// The pointer word of one record type in a queued signal (tuint_ptr, or tint_ptr* in the
// device-synchronous view): the sender packs and the receiving slot takes the record through the
// same type, never by a cast of its own.
template <class Record>
struct PlaybackRecordWord
{
    static tuint_ptr Pack(Record* record) { return reinterpret_cast<tuint_ptr>(record); }
    static tint_ptr* PackPtr(Record* record) { return reinterpret_cast<tint_ptr*>(record); }
    static Record* Take(tuint_ptr word) { return reinterpret_cast<Record*>(word); }
    static Record* Take(tint_ptr* word) { return reinterpret_cast<Record*>(word); }
};
using RequestResultWord = PlaybackRecordWord<PlaybackRequestResult>;
using FrameTimeWord = PlaybackRecordWord<PlaybackFrameTime>;
