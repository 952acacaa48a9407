// Processors of the stream commands: live, talk and broadcast start and stop, playback and backup
// start and controls, the frame index and key-frame switches, and the stream data and task ends
// that devices push.
#pragma once

#include <cstdint>

#include "platform/brasko/CmdProcObject.h"
#include "quillet/CmdProcRequest.h"

// Registers every stream processor for one device type.
void RegistStreamCmdProcObjects(unsigned int deviceType);

// Base of the processors that send requests (request style, replies kept in the result holder).
class CCmdProcStreamRequest : public CCmdProcRequestBase {
public:
    CCmdProcStreamRequest(_ossic_net_protocol_def_ command, signed char flag) : CCmdProcRequestBase(command, flag) {}
    using CCmdProcObject::ExecuteCommand;
};

// Live and talk task ends of a connection loss: the stop and complete parameters.
class CCmdProcLiveTaskBase : public CCmdProcStreamRequest {
public:
    using CCmdProcStreamRequest::CCmdProcStreamRequest;
    CCmdProcParam* GetStopCommandParam(const _ossic_pack_cmd_extend_task* task) const override;
    CCmdProcParam* GetCompleteCommandParam(const _ossic_pack_cmd_extend_task* task) const override;
};

class CCmdProcLiveStartZRDevice : public CCmdProcLiveTaskBase {
public:
    CCmdProcLiveStartZRDevice(_ossic_net_protocol_def_ command = _ossic_net_protocol_def_(0x501), signed char = 1)
        : CCmdProcLiveTaskBase(command, 1) {}
    bool ExecuteCommand(const CCmdProcParam* p) override;
    void OnSendRequestCommand(const void* data, unsigned int length) override;
    void OnSendCommandSuccess(const void* data, unsigned int length) override;
    CCmdProcObject* CreateSelf() override;
    int GetTaskState(unsigned int command) const override;
    unsigned int GetStopCommand() const override { return 0x502; }
    unsigned int GetCompleteCommand() const override { return 0x10002; }
    using CCmdProcObject::ExecuteCommand;

protected:
    uint8_t m_payload[8] = {};
};

class CCmdProcLiveStopZRDevice : public CCmdProcLiveTaskBase {
public:
    CCmdProcLiveStopZRDevice(_ossic_net_protocol_def_ command = _ossic_net_protocol_def_(0x502), signed char = 1)
        : CCmdProcLiveTaskBase(command, 1) {}
    bool ExecuteCommand(const CCmdProcParam* p) override;
    void OnSendCommandSuccess(const void* data, unsigned int length) override;
    void OnSendCommandFail(const void* data, unsigned int length) override;
    CCmdProcObject* CreateSelf() override;
    int GetTaskState(unsigned int command) const override;
    unsigned int GetStopCommand() const override { return 0x502; }
    unsigned int GetCompleteCommand() const override { return 0x10002; }
    using CCmdProcObject::ExecuteCommand;
};

// 0x701 talk, 0x703 broadcast.
class CCmdProcTalkbackBeginZRDevice : public CCmdProcLiveStartZRDevice {
public:
    CCmdProcTalkbackBeginZRDevice(_ossic_net_protocol_def_ command = _ossic_net_protocol_def_(0x701), signed char = 1)
        : CCmdProcLiveStartZRDevice(command, 1) {}
    bool OnRequestCommand(const void* data, unsigned long length, bool last) override;
    CCmdProcObject* CreateSelf() override;
    unsigned int GetStopCommand() const override { return 0x702; }
    unsigned int GetCompleteCommand() const override { return 0x30002; }
    using CCmdProcObject::ExecuteCommand;
};

// 0x702 talk, 0x704 broadcast.
class CCmdProcTalkbackStopZRDevice : public CCmdProcLiveStopZRDevice {
public:
    CCmdProcTalkbackStopZRDevice(_ossic_net_protocol_def_ command = _ossic_net_protocol_def_(0x702), signed char = 1)
        : CCmdProcLiveStopZRDevice(command, 1) {}
    bool ExecuteCommand(const CCmdProcParam* p) override;
    CCmdProcObject* CreateSelf() override;
    unsigned int GetStopCommand() const override { return 0x702; }
    unsigned int GetCompleteCommand() const override { return 0x30002; }
    using CCmdProcObject::ExecuteCommand;

private:
    uint8_t m_payload[8] = {};
};

// File tasks: stop and complete parameters of playback and backup.
class CCmdProcFileTaskBase : public CCmdProcStreamRequest {
public:
    using CCmdProcStreamRequest::CCmdProcStreamRequest;
    bool ExecuteCommand(const CCmdProcParam* p) override;
    unsigned int GetStopCommand() const override { return 0x807; }
    unsigned int GetCompleteCommand() const override { return 0x20002; }
    CCmdProcParam* GetStopCommandParam(const _ossic_pack_cmd_extend_task* task) const override;
    CCmdProcParam* GetCompleteCommandParam(const _ossic_pack_cmd_extend_task* task) const override;
    using CCmdProcObject::ExecuteCommand;
};

// 0x803 playback, 0x809 backup.
class CCmdProcFileStreamPlayZRDevice : public CCmdProcFileTaskBase {
public:
    CCmdProcFileStreamPlayZRDevice(_ossic_net_protocol_def_ command = _ossic_net_protocol_def_(0x803), signed char = 1)
        : CCmdProcFileTaskBase(command, 1) {}
    void OnSendCommandSuccess(const void* data, unsigned int length) override;
    CCmdProcObject* CreateSelf() override;
    int GetTaskState(unsigned int command) const override;
    using CCmdProcObject::ExecuteCommand;
};

// 0x807 stop, 0x804 pause, 0x805 resume, 0x80A backup stop.
class CCmdProcFileStreamStopZRDevice : public CCmdProcFileTaskBase {
public:
    CCmdProcFileStreamStopZRDevice(_ossic_net_protocol_def_ command = _ossic_net_protocol_def_(0x807), signed char = 1)
        : CCmdProcFileTaskBase(command, 1) {}
    void OnSendCommandSuccess(const void* data, unsigned int length) override;
    void OnSendCommandFail(const void* data, unsigned int length) override;
    CCmdProcObject* CreateSelf() override;
    int GetTaskState(unsigned int command) const override;
    using CCmdProcObject::ExecuteCommand;
};

// 0x808 frame index, 0x80B key frames only, 0x80C all frames.
class CCmdProcTaskIndexZRDevice : public CCmdProcStreamRequest {
public:
    CCmdProcTaskIndexZRDevice(_ossic_net_protocol_def_ command = _ossic_net_protocol_def_(0x808), signed char = 0)
        : CCmdProcStreamRequest(command, 0) {}
    bool ExecuteCommand(const CCmdProcParam* p) override;
    CCmdProcObject* CreateSelf() override;
    int GetTaskState(unsigned int) const override { return 5; }
    unsigned int GetStopCommand() const override { return 0x807; }
    unsigned int GetCompleteCommand() const override { return 0x20002; }
    using CCmdProcObject::ExecuteCommand;
};

// Base of the processors of pushed data: a send goes out reply style.
class CCmdProcStreamReply : public CCmdProcObject {
public:
    CCmdProcStreamReply(_ossic_net_protocol_def_ command, signed char flag) : CCmdProcObject(command, flag) {}
    bool SendExecuteCommand(_ossic_pack_cmd& header, _ossic_pack_cmd_extend* extend, unsigned int targetID,
                            const void* data, unsigned int length) override;
    bool OnRequestCommand(const void*, unsigned long, bool) override { return true; }
    bool OnReplyCommandSuccess(const void*, unsigned int, bool) override { return true; }
    bool OnReplyCommandFail(const void*, unsigned int, bool) override { return true; }
    using CCmdProcObject::ExecuteCommand;

protected:
    uint8_t m_headerBlock[16] = {};
};

// 0x10001: live data from the device.
class CCmdProcLiveStreamZRDevice : public CCmdProcObject {
public:
    CCmdProcLiveStreamZRDevice(_ossic_net_protocol_def_ command = _ossic_net_protocol_def_(0x10001), signed char = 0)
        : CCmdProcObject(command, 0) {}
    bool ExecuteCommand(const CCmdProcParam* p) override;
    bool SendExecuteCommand(_ossic_pack_cmd& header, _ossic_pack_cmd_extend* extend, unsigned int targetID,
                            const void* data, unsigned int length) override;
    CCmdProcObject* CreateSelf() override;
    using CCmdProcObject::ExecuteCommand;
};

// 0x20001: playback and backup data.
class CCmdProcFileStreamZRDevice : public CCmdProcStreamReply {
public:
    CCmdProcFileStreamZRDevice(_ossic_net_protocol_def_ command = _ossic_net_protocol_def_(0x20001), signed char = 0)
        : CCmdProcStreamReply(command, 0) {}
    bool ExecuteCommand(const CCmdProcParam* p) override;
    CCmdProcObject* CreateSelf() override;
    int GetTaskState(unsigned int) const override { return 5; }
    unsigned int GetStopCommand() const override { return 0x807; }
    unsigned int GetCompleteCommand() const override { return 0x20002; }
    CCmdProcParam* GetStopCommandParam(const _ossic_pack_cmd_extend_task* task) const override;
    CCmdProcParam* GetCompleteCommandParam(const _ossic_pack_cmd_extend_task* task) const override;
    using CCmdProcObject::ExecuteCommand;
};

// 0x30001: talk audio, received from the device or sent to it.
class CCmdProcTalkStreamZRDevice : public CCmdProcFileStreamZRDevice {
public:
    CCmdProcTalkStreamZRDevice(_ossic_net_protocol_def_ command = _ossic_net_protocol_def_(0x30001), signed char = 0)
        : CCmdProcFileStreamZRDevice(command, 0) {}
    bool ExecuteCommand(const CCmdProcParam* p) override;
    bool SendExecuteCommand(_ossic_pack_cmd& header, _ossic_pack_cmd_extend* extend, unsigned int targetID,
                            const void* data, unsigned int length) override;
    CCmdProcObject* CreateSelf() override;
    unsigned int GetStopCommand() const override { return 0x702; }
    unsigned int GetCompleteCommand() const override { return 0x30002; }
    using CCmdProcObject::ExecuteCommand;

private:
    signed char m_sending = 0;
};

// 0x10002, 0x20002, 0x30002: the end of a live, file or talk task.
class CCmdProcTaskCompleteZRDevice : public CCmdProcStreamReply {
public:
    CCmdProcTaskCompleteZRDevice(_ossic_net_protocol_def_ command = _ossic_net_protocol_def_(0x10002), signed char = 0)
        : CCmdProcStreamReply(command, 0) {}
    bool ExecuteCommand(const CCmdProcParam* p) override;
    bool OnRequestCommand(const void* data, unsigned long length, bool last) override;
    CCmdProcObject* CreateSelf() override;
    int GetTaskState(unsigned int) const override { return 6; }
    using CCmdProcObject::ExecuteCommand;

private:
    void Dispatch(GUID guid, unsigned int code);
};
