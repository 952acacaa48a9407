// Request parameters of the stream commands.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/brasko/CmdProcObject.h"

// Live, talk and broadcast start and stop. The first five fields are the 8 bytes sent.
class CCmdProcParamLiveStream : public CCmdProcParam {
public:
    uint32_t m_nodeID = 0;       // requested node: the channel for live, the device for talk
    uint8_t m_streamType = 0;
    uint8_t m_channelNum = 0;
    uint8_t m_zero = 0;
    uint8_t m_second = 0;
    uint32_t m_targetID = 0;
    GUID m_guid = {};

    void WritePayload(uint8_t out[8]) const {
        std::memcpy(out, &m_nodeID, 4);
        out[4] = m_streamType;
        out[5] = m_channelNum;
        out[6] = 0;
        out[7] = m_second;
    }
};

// Playback and backup start and their controls; the payload holds the 8-byte channel entries (or
// the caller's bytes for the frame-index and key-frame controls).
class CCmdProcParamPbStream : public CCmdProcParam {
public:
    uint64_t m_start = 0;
    uint64_t m_end = 0;
    uint8_t m_count = 0;
    uint8_t m_type = 0;
    uint8_t m_zero[2] = {};
    uint32_t m_targetID = 0;
    GUID m_guid = {};
};

// One 8-byte channel entry of a playback request.
inline void WritePbEntry(uint8_t out[8], uint32_t channelID, uint8_t channelNum, uint8_t entryByte) {
    std::memcpy(out, &channelID, 4);
    out[4] = 7;
    out[5] = channelNum;
    out[6] = 1;
    out[7] = entryByte;
}
