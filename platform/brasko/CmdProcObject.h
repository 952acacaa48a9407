// Command processors, their parameters and the records shared with libquillet.
#pragma once

#include <cstddef>
#include <cstdint>

#include "layer3_abstract/Guid.h"
#include "layer3_abstract/Interlocked.h"
#include "platform/brasko/BraskoExport.h"

class CMyEvent;
class CBufferData;
class CNetNode;

// Command IDs of the device protocol (docs/wire-protocol.md).
enum _ossic_net_protocol_def_ : unsigned int {
    OSSIC_CMD_KEEPALIVE = 0x0,
    OSSIC_CMD_LOGIN = 0x101,
    OSSIC_CMD_INVALID = 0xFFFFFFFFu,
};

// Header of a command as the processors see it (32 bytes).
struct _ossic_pack_cmd {
    uint32_t command;   // 0
    uint32_t sequence;  // 4
    uint32_t route;     // 8: 0xFFFFFFFF for data that is not answered
    uint32_t status;    // 12
    uint32_t source;    // 16: node ID of the sender
    uint32_t target;    // 20: node ID of the receiver
    uint8_t kind;       // 24: 0 reply, 1 request, 2 notice, 3 data
    uint8_t reserved[3];
    uint32_t length;    // 28: payload length
};
static_assert(sizeof(_ossic_pack_cmd) == 32, "_ossic_pack_cmd is 32 bytes");
static_assert(offsetof(_ossic_pack_cmd, source) == 16 && offsetof(_ossic_pack_cmd, kind) == 24, "layout");

// Extension of a command: its task GUID.
struct _ossic_pack_cmd_extend {
    GUID task;
    uint32_t reserved[4];
};
static_assert(sizeof(_ossic_pack_cmd_extend) == 32, "_ossic_pack_cmd_extend is 32 bytes");

// A task that a net node keeps open: the first 28 bytes of its start command's header, its GUID
// and the start request's payload copy (live and talk tasks).
struct _ossic_pack_cmd_extend_task {
    uint8_t header[16];   // 0: command, sequence, route, status of the start command
    uint32_t source;      // 16
    uint32_t target;      // 20
    uint32_t kind;        // 24
    GUID task;            // 28
    uint8_t payload[8];   // 44
    uint32_t payloadLength;  // 52
};
static_assert(offsetof(_ossic_pack_cmd_extend_task, source) == 16, "layout");
static_assert(offsetof(_ossic_pack_cmd_extend_task, target) == 20, "layout");
static_assert(offsetof(_ossic_pack_cmd_extend_task, task) == 28, "layout");
static_assert(sizeof(_ossic_pack_cmd_extend_task) == 56, "_ossic_pack_cmd_extend_task is 56 bytes");

// A received reply, as handed to ReplyCommandFail and friends. `data` is valid during the call.
struct _ossic_net_reply {
    uint32_t command;
    uint32_t sequence;
    uint32_t status;
    uint32_t target;
    GUID task;
    const void* data;
    uint32_t length;
};

#pragma pack(push, 1)
// Login record (160 bytes) sent with 0x101.
struct _ossic_net_login_info {
    uint32_t nodeType;          // 0
    uint32_t nodeID;            // 4
    char userName[64];          // 8
    char password[64];          // 72
    uint16_t localPort;         // 136, network byte order
    uint32_t localAddress;      // 138, network byte order
    uint16_t zero1;             // 142
    uint8_t mac[6];             // 144
    uint8_t zero2[10];          // 150
};
#pragma pack(pop)
static_assert(sizeof(_ossic_net_login_info) == 160, "_ossic_net_login_info is 160 bytes");
static_assert(offsetof(_ossic_net_login_info, localPort) == 136, "layout");
static_assert(offsetof(_ossic_net_login_info, localAddress) == 138, "layout");
static_assert(offsetof(_ossic_net_login_info, mac) == 144, "layout");

// Login success record (108 bytes, 27 words); word 1 is the device's node type.
struct _net_login_success_info {
    uint32_t words[27];
};
static_assert(sizeof(_net_login_success_info) == 108, "_net_login_success_info is 108 bytes");

// Record given to BRASKO_AddNetNode (240 bytes; starts with the class table pointer).
class BRASKO_API NET_NODE_INFO {
public:
    NET_NODE_INFO();
    virtual ~NET_NODE_INFO();
    uint32_t nodeID;        // 8
    uint32_t nodeType;      // 12
    int32_t socket;         // 16
    uint8_t socketFlag;     // 20
    char nodeName[64];      // 21
    char address[24];       // 85
    char userName[64];      // 109
    char password[64];      // 173
    uint8_t padding;        // 237
    uint16_t port;          // 238
};
static_assert(sizeof(NET_NODE_INFO) == 240, "NET_NODE_INFO is 240 bytes");

// Result holder of a request, shared between the caller and libbrasko. Reference counted: the
// constructor leaves the count at 0, the creator raises it to 1 with AddRef, every further holder
// raises it once, and whoever lowers it to 0 (Release) destroys the object.
class BRASKO_API CCmdProcParameter {
public:
    CCmdProcParameter();
    ~CCmdProcParameter();
    CCmdProcParameter(const CCmdProcParameter&) = delete;
    CCmdProcParameter& operator=(const CCmdProcParameter&) = delete;

    int AddRef();
    // Lowers the count; at 0 the object is deleted. Returns the new count.
    int Release();

    CMyEvent* m_pEvent = nullptr;     // owned; deleted by the destructor
    signed char m_result = 0;         // non-zero: the command succeeded
    CBufferData* m_pReply = nullptr;  // one reference owned; released by the destructor
    unsigned int m_word = 0;
    Interlocked m_refCount;
};

// Base of every request parameter.
class BRASKO_API CCmdProcParam {
public:
    CCmdProcParam();
    virtual ~CCmdProcParam();
    CCmdProcParam(const CCmdProcParam&) = delete;
    CCmdProcParam& operator=(const CCmdProcParam&) = delete;

    // Copies `length` bytes as the owned payload (none for null or 0).
    void SetPayload(const void* data, unsigned int length);

    CCmdProcParameter* m_pParameter = nullptr;  // not owned
    unsigned char* m_pData = nullptr;
    unsigned int m_dataLen = 0;
    signed char m_ownsData = 1;
    Interlocked m_counter;
};

// 0xA01: alarm value, kind (1 motion, 2 alarm input, 3 video loss), index, state.
class BRASKO_API CCmProcParamAlarmInfo : public CCmdProcParam {
public:
    ~CCmProcParamAlarmInfo() override;
    uint32_t m_value = 0;
    uint8_t m_kind = 0;
    uint8_t m_index = 0;
    uint8_t m_state = 0;
};

// 0xA04: channel and record state.
class BRASKO_API CCmProcParamDevRecordInfo : public CCmdProcParam {
public:
    ~CCmProcParamDevRecordInfo() override;
    uint32_t m_channel = 0;
    uint8_t m_state = 0;
};

// File data (0x20001) and talk data (0x30001): the frame's GUID; the payload points into the
// receive buffer.
class BRASKO_API CCmdProcParamPlayStreamZRDevice : public CCmdProcParam {
public:
    ~CCmdProcParamPlayStreamZRDevice() override;
    GUID m_guid = {};
    uint8_t m_block[16] = {};
    uint32_t m_value = 0;
    uint32_t m_code = 0;
};

// End of a task: code (first payload word, 0 without payload, 0x20000013 on a connection loss),
// value and the task's GUID.
class BRASKO_API CCmProcParamTaskComplete : public CCmdProcParam {
public:
    ~CCmProcParamTaskComplete() override;
    uint32_t m_code = 0;
    uint32_t m_value = 0;
    GUID m_guid = {};
};

// Base class of every command processor. A prototype is registered per device type; every net
// node gets its own clone (CreateSelf) per command, which knows its net node and node ID.
class BRASKO_API CCmdProcObject {
public:
    CCmdProcObject(_ossic_net_protocol_def_ command, signed char flag);
    virtual ~CCmdProcObject();

    virtual bool ExecuteCommand(const CCmdProcParam* param) = 0;
    // An incoming request; it is answered with an empty success reply afterwards.
    virtual bool OnRequestCommand(const void* data, unsigned long length, bool last);
    virtual void OnSendRequestCommand(const void*, unsigned int) {}
    // Hooks called when a reply arrives, before ReplyCommandSuccess / ReplyCommandFail.
    virtual bool OnReplyCommandSuccess(const void* data, unsigned int length, bool last);
    virtual bool OnReplyCommandFail(const void* data, unsigned int length, bool last);
    virtual void OnSendCommandSuccess(const void*, unsigned int) {}
    virtual void OnSendCommandFail(const void*, unsigned int) {}
    virtual CCmdProcObject* CreateSelf() = 0;
    virtual int GetTaskState(unsigned int) const { return 0; }
    virtual unsigned int GetStopCommand() const { return 0xFFFFFFFFu; }
    virtual unsigned int GetCompleteCommand() const { return 0xFFFFFFFFu; }
    // A new parameter (deleted by libbrasko after use), or null for none.
    virtual CCmdProcParam* GetStopCommandParam(const _ossic_pack_cmd_extend_task*) const { return nullptr; }
    virtual CCmdProcParam* GetCompleteCommandParam(const _ossic_pack_cmd_extend_task*) const { return nullptr; }
    // This client forwards nothing to other nodes.
    virtual bool RequestCommandForward(const void* data, unsigned int length);
    virtual bool ReplyCommandForward(const void* data, unsigned int length);
    // Dispatch of an incoming request or reply to the hooks above.
    virtual bool OnRequestCommandProc(const void* data, unsigned int length, bool last);
    virtual bool OnReplyCommandProc(const void* data, unsigned int length, bool last);
    // The connection dropped while this processor's request waited: fails it with 0x20000017.
    virtual void NetDisconnectNeedReply();
    virtual unsigned int GetReplyCmdLen(const _ossic_net_reply* reply);
    virtual unsigned int GetReplyCmdBuf(const _ossic_net_reply* reply, unsigned char* out);
    // Sends to the connection's own node. On a received frame (data passed on by a processor)
    // nothing is sent: this client forwards to nobody.
    virtual bool ExecuteCommand(const void* data, unsigned int length, const CCmdProcParameter* holder);
    virtual bool ExecuteCommand(const void* data, unsigned int length, unsigned int targetID,
                                const CCmdProcParameter* holder);
    virtual bool ExecuteCommand(const void* data, unsigned int length, unsigned int targetID, GUID& task,
                                const CCmdProcParameter* holder);
    virtual bool ReplyCommandSuccess(const void* data, unsigned int length);
    virtual bool ReplyCommandFail(const _ossic_net_reply* reply);
    // Store the reply in the request's result holder; `signal` non-zero signals its event.
    virtual bool ReplySuccess(const void* data, unsigned int length, signed char signal);
    virtual bool ReplyFail(const _ossic_net_reply* reply, signed char signal);
    virtual bool SendExecuteCommand(_ossic_pack_cmd& header, _ossic_pack_cmd_extend* extend, unsigned int targetID,
                                    const void* data, unsigned int length);
    // Queues the frame; `noReply` non-zero sends a request kind without waiting for its reply.
    virtual bool SendExeCommand(_ossic_pack_cmd& header, _ossic_pack_cmd_extend* extend, unsigned int targetID,
                                const void* data, unsigned int length, signed char noReply);

    unsigned int GetCommand() const { return m_command; }
    signed char GetFlag() const { return m_flag; }
    CNetNode* GetNetNode() const { return m_pNetNode; }
    unsigned int GetNodeID() const { return m_nodeID; }
    // The task of the frame this thread is delivering to this processor, otherwise of its last send.
    const GUID& GetTaskGUID() const;
    const _ossic_pack_cmd& GetLastHeader() const { return m_lastHeader; }

protected:
    unsigned int m_command;
    signed char m_flag;
    unsigned int m_relatedCommand[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    GUID m_taskGUID = {};

private:
    friend class CNetNode;
    friend struct BraskoNodeAccess;
    friend struct BraskoCore;
    CNetNode* m_pNetNode = nullptr;
    unsigned int m_nodeID = 0;
    _ossic_pack_cmd m_lastHeader = {};
    // Deliveries run on the I/O thread only: the holder and reply of the one being delivered.
    CCmdProcParameter* m_pCurHolder = nullptr;
    const _ossic_net_reply* m_pCurReply = nullptr;
    // Sends of one node are serialised: the holder of the request being sent.
    CCmdProcParameter* m_pSendHolder = nullptr;
};

// Login processor base: sends the 160-byte login record of its parameter as 0x101 to the
// connection's node and stores the reply in the parameter's result holder.
class BRASKO_API CLoginCmdProcBase : public CCmdProcObject {
public:
    CLoginCmdProcBase(_ossic_net_protocol_def_ command = OSSIC_CMD_LOGIN, signed char flag = 1);
    ~CLoginCmdProcBase() override;
    bool ExecuteCommand(const CCmdProcParam* param) override;
    CCmdProcObject* CreateSelf() override;
    using CCmdProcObject::ExecuteCommand;

protected:
    uint8_t m_headerBlock[16] = {};
};
