// Request and notice processors of the non-stream commands: configuration, disks, logs, time,
// alarm outputs, PTZ, colour, record search, reboot and restore; and the alarm, record-state,
// channel-name and channel stream-information notices.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/brasko/CmdProcObject.h"

// What every request processor shares: the request style of sending and the replies stored in the
// request's result holder.
class CCmdProcRequestBase : public CCmdProcObject {
public:
    using CCmdProcObject::CCmdProcObject;
    using CCmdProcObject::ExecuteCommand;
    bool OnRequestCommand(const void*, unsigned long, bool) override { return true; }
    void OnSendRequestCommand(const void* data, unsigned int length) override;
    bool OnReplyCommandSuccess(const void*, unsigned int, bool) override { return true; }
    bool OnReplyCommandFail(const void*, unsigned int, bool) override { return true; }
    bool ReplyCommandSuccess(const void* data, unsigned int length) override;
    bool ReplyCommandFail(const _ossic_net_reply* reply) override;
    bool SendExecuteCommand(_ossic_pack_cmd& header, _ossic_pack_cmd_extend* extend, unsigned int targetID,
                            const void* data, unsigned int length) override;
};

#define QUILLET_REQUEST_PROC(Name, Flag)                                                          \
    class Name : public CCmdProcRequestBase {                                                     \
    public:                                                                                       \
        explicit Name(_ossic_net_protocol_def_ command, signed char = Flag)                       \
            : CCmdProcRequestBase(command, Flag) {}                                               \
        ~Name() override;                                                                         \
        using CCmdProcRequestBase::ExecuteCommand;                                                \
        bool ExecuteCommand(const CCmdProcParam* param) override;                                 \
        CCmdProcObject* CreateSelf() override {                                                   \
            return new Name(static_cast<_ossic_net_protocol_def_>(m_command), Flag);              \
        }                                                                                         \
    };

QUILLET_REQUEST_PROC(CCmdProcRequestGetDevConfigInfo, 1)   // 0x903
QUILLET_REQUEST_PROC(CCmdProcRequestSaveDevConfigInfo, 1)  // 0x904
QUILLET_REQUEST_PROC(CCmdProcRequestGetDevDiskInfo, 1)     // 0x90D
QUILLET_REQUEST_PROC(CCmdProcRequestDevControl, 1)         // 0x908 reboot, 0x909 restore
QUILLET_REQUEST_PROC(CCmdProcSearchLogDevice, 1)           // 0x403
QUILLET_REQUEST_PROC(CCmdProcChangeTimeZRDevice, 1)        // 0x914
QUILLET_REQUEST_PROC(CCmdProcSetAlarmOutZRDevice, 1)       // 0xD01, 0xD02
QUILLET_REQUEST_PROC(CCmdProcPTZControlZRDevice, 1)        // 0xB01, 0xB02
QUILLET_REQUEST_PROC(CCmdProcGetPTZConfigZRDevice, 1)      // 0xB03, 0xB04
QUILLET_REQUEST_PROC(CCmdProcColorSetZRDevice, 0)          // 0x913, sent without waiting
QUILLET_REQUEST_PROC(CCmdProcEventSearchZRDevice, 1)       // 0x801

#undef QUILLET_REQUEST_PROC

// Notices pushed by a device. They always return false (0) and drop what they cannot place.
#define QUILLET_NOTICE_PROC(Name)                                                                 \
    class Name : public CCmdProcObject {                                                          \
    public:                                                                                       \
        explicit Name(_ossic_net_protocol_def_ command, signed char = 0) : CCmdProcObject(command, 0) {} \
        ~Name() override;                                                                         \
        using CCmdProcObject::ExecuteCommand;                                                     \
        bool ExecuteCommand(const CCmdProcParam* param) override;                                 \
        bool OnRequestCommand(const void*, unsigned long, bool) override { return true; }         \
        bool OnReplyCommandSuccess(const void*, unsigned int, bool) override { return true; }     \
        bool OnReplyCommandFail(const void*, unsigned int, bool) override { return true; }        \
        CCmdProcObject* CreateSelf() override {                                                   \
            return new Name(static_cast<_ossic_net_protocol_def_>(m_command), 0);                 \
        }                                                                                         \
    };

QUILLET_NOTICE_PROC(CCmdProcStateAlarmZRDevice)            // 0xA01
QUILLET_NOTICE_PROC(CCmdProcStateDevRec_Device)            // 0xA04
QUILLET_NOTICE_PROC(CCmdProcRequestUpdateDevChName)        // 0x90F
QUILLET_NOTICE_PROC(CCmdProcRequestUpdateDevChStreamInfo)  // 0x915

#undef QUILLET_NOTICE_PROC

// Size of the 0xA01 alarm payload: u32 value, kind, index, state, one byte more.
constexpr unsigned int QUILLET_ALARM_NOTICE_SIZE = 8;

// The nodes of device `deviceID` that an alarm of `kind` (1 motion, 3 video loss: channels; 2
// sensor: alarm inputs) and `index` (channel or input number) names: `found(node ID)` for each.
// Other kinds name none.
void QuilletForEachAlarmNode(unsigned int deviceID, unsigned char kind, unsigned char index,
                             const std::function<void(unsigned int)>& found);
// A 0xA01 payload of device `deviceID`: nothing under QUILLET_ALARM_NOTICE_SIZE bytes; otherwise
// `found(value, node ID, kind, state)` for each node it names.
void QuilletForEachAlarmNotice(unsigned int deviceID, const uint8_t* data, unsigned int length,
                               const std::function<void(unsigned int, unsigned int, unsigned char, signed char)>& found);

// Size of one channel-name record of 0x90F.
constexpr unsigned int QUILLET_CHANNEL_NAME_RECORD = 44;

// Whether device `deviceID` may be reported on the connection of node `connectionID`: its own
// device, or a device that the transfer server `connectionID` serves.
bool QuilletNoticeDeviceAllowed(unsigned int connectionID, unsigned int deviceID);

// The channel-name records of a 0x90F payload that the connection may report: `found(channel ID,
// name)` for each; a record of another device or of an unknown channel is dropped.
void QuilletForEachChannelName(unsigned int connectionID, const uint8_t* data, unsigned int length,
                               const std::function<void(unsigned int, const char*)>& found);
// The channel of a 0x915 text and the text up to its first NUL: its ID element (the channel node
// ID), or without one its CHANNEL_NUM element (the channel's number on the connection's own
// device), decimal. False without either, for channel 0, for a malformed or unknown one, or for a
// channel the connection may not report.
bool QuilletStreamInfoChannel(unsigned int connectionID, const uint8_t* data, unsigned int length,
                              unsigned int& channel, std::string& text);

// Registers the request and notice processors of the table for one device type.
void QuilletRegistRequestCmdProcs(unsigned int deviceType);
