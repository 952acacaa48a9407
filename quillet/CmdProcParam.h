// Request parameters of libquillet's processors. Each derives from libbrasko's CCmdProcParam
// (result holder, payload, payload length, owns-payload flag, counter); the blocks marked as sent
// are copied byte for byte into the command.
#pragma once

#include <cstdint>

#include "platform/brasko/CmdProcObject.h"

// The last error of a request for a channel whose number the wire cannot carry.
constexpr unsigned int kErrChannelNumber = 0x2000001Fu;

// A channel's number as the one byte of the requests (live, playback, backup, record search, PTZ,
// colour); false for a number above 255, which is refused before anything is sent: a cut number
// would name another camera.
inline bool WireChannelNumber(unsigned int number, uint8_t& out) {
    if (number > 0xFFu) return false;
    out = static_cast<uint8_t>(number);
    return true;
}

// Configuration get and save (payload: the document text), disk information, reboot, restore.
class CCmdProcParamConfig : public CCmdProcParam {
public:
    uint32_t m_targetID = 0;
};

// Device log search: 40-byte block of which the first 24 bytes are sent.
class CCmdProcParamSearchLog : public CCmdProcParam {
public:
    uint8_t m_search[40] = {};
    uint32_t m_targetID = 0;
};

// Device time: 12-byte block, sent.
class CCmdProcParamSetTime : public CCmdProcParam {
public:
    uint8_t m_time[12] = {};
    uint32_t m_targetID = 0;
};

// Alarm output on or off: the output number, sent.
class CCmdProcParamSetAlarmOut : public CCmdProcParam {
public:
    uint32_t m_alarmOut = 0;
    uint32_t m_targetID = 0;
};

// PTZ move and control: 20-byte block, sent.
class CCmdProcParamPTZControl : public CCmdProcParam {
public:
    uint8_t m_ptz[20] = {};
    uint32_t m_targetID = 0;
};

// Preset and cruise lists: 8-byte channel block, sent.
class CCmdProcParamGetPTZConfig : public CCmdProcParam {
public:
    uint8_t m_channel[8] = {};
    uint32_t m_targetID = 0;
};

// Channel colour: 24-byte block, sent.
class CCmdProcParamColorSet : public CCmdProcParam {
public:
    uint8_t m_color[24] = {};
    uint32_t m_targetID = 0;
};

// Recording-event search; the 8-byte channel entries are the payload.
class CCmdProcParamRecEvent : public CCmdProcParam {
public:
    uint64_t m_start = 0;
    uint64_t m_end = 0;
    uint8_t m_channelCount = 0;
    uint8_t m_eventType = 0;
    uint8_t m_reserved[2] = {};
    uint32_t m_targetID = 0;
};

// Talk audio sent to a device; the audio block is the payload.
class CCmdProcParamAudioStream : public CCmdProcParam {
public:
    uint32_t m_targetID = 0;
};
