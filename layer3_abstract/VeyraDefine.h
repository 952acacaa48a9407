#pragma once
// Values and packet headers shared by every module.

#include <cstddef>
#include <cstdint>

namespace VEYRA_DEFINE {

// Node ID 0: there is no node.
enum : unsigned int { INVALID_NODE_ID = 0 };

// Stream types of live requests: 1 main, 2 sub, 3 to 5 further video streams, 6 the channel's
// audio, 8 talk or voice broadcast with a device.
enum OSSIC_STREAM_TYPE : unsigned int {
    OSSIC_STREAM_NONE = 0,
    OSSIC_STREAM_MAIN = 1,
    OSSIC_STREAM_SUB = 2,
    OSSIC_STREAM_THIRD = 3,
    OSSIC_STREAM_FOURTH = 4,
    OSSIC_STREAM_FIFTH = 5,
    OSSIC_STREAM_AUDIO = 6,
    OSSIC_STREAM_TALK = 8
};

// Magic at the start of every media packet: the bytes "SHFL".
enum : uint32_t { STREAM_HEADER_MAGIC = 0x4C464853 };

// Stream header at the start of a media packet (32 bytes, little-endian).
struct _stream_header_info {
    uint32_t magic;          // STREAM_HEADER_MAGIC
    uint8_t reserved0[2];    // passed on unchanged
    uint8_t streamType;
    uint8_t keyFrame;        // non-zero for a key frame
    uint32_t channelID;      // node ID of the channel
    uint32_t length;         // bytes after the stream header
    uint8_t reserved1[8];
    uint32_t sendIndex;
    uint8_t reserved2[4];
};

// Frame header after the stream header (24 bytes); absent for stream types 11 and 12.
struct _frame_header_info {
    uint8_t frameKind;       // 1: audio frame
    uint8_t exDataLen;       // extra bytes after this header
    uint8_t reserved0[2];
    uint32_t dataLen;        // payload length
    uint64_t time;           // 100-ns units since 1601-01-01
    uint8_t reserved1[8];
};

static_assert(sizeof(_stream_header_info) == 32);
static_assert(offsetof(_stream_header_info, magic) == 0);
static_assert(offsetof(_stream_header_info, streamType) == 6);
static_assert(offsetof(_stream_header_info, keyFrame) == 7);
static_assert(offsetof(_stream_header_info, channelID) == 8);
static_assert(offsetof(_stream_header_info, length) == 12);
static_assert(offsetof(_stream_header_info, reserved1) == 16);
static_assert(offsetof(_stream_header_info, sendIndex) == 24);
static_assert(offsetof(_stream_header_info, reserved2) == 28);

static_assert(sizeof(_frame_header_info) == 24);
static_assert(offsetof(_frame_header_info, frameKind) == 0);
static_assert(offsetof(_frame_header_info, exDataLen) == 1);
static_assert(offsetof(_frame_header_info, dataLen) == 4);
static_assert(offsetof(_frame_header_info, time) == 8);
static_assert(offsetof(_frame_header_info, reserved1) == 16);

} // namespace VEYRA_DEFINE
