// libbrasko: net nodes (logged-in connections to devices and servers), the command processor
// registry, connection and alarm states, and the wire I/O on one epoll thread.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/brasko/BraskoExport.h"
#include "platform/brasko/CmdProcObject.h"

// Identity of an alarm: the node that raised it and the alarm type.
class BRASKO_API ALARM_INDEX {
public:
    ALARM_INDEX(unsigned int node = 0, unsigned char type = 0) : m_nodeID(node), m_alarmType(type) {}
    virtual ~ALARM_INDEX() {}
    unsigned int m_nodeID;
    unsigned char m_alarmType;
};

class BRASKO_API CAlarmStateObserver {
public:
    virtual ~CAlarmStateObserver();
    virtual void UpdateState(signed char, unsigned int value, ALARM_INDEX index, signed char state) = 0;
};

class BRASKO_API CConnectStateObserver {
public:
    virtual ~CConnectStateObserver();
    // state non-zero: connected.
    virtual void UpdateState(signed char, unsigned int nodeType, unsigned int nodeID, signed char state) = 0;
};

struct BraskoNetNodeData;

// One connection to a device or server, from BRASKO_AddNetNode until it is deleted or dropped and
// the last reference is gone.
class BRASKO_API CNetNode {
public:
    unsigned int GetNodeID() const;
    unsigned int GetNodeType() const;
    // Whether the login succeeded and the connection is still up.
    bool IsConnected() const;
    // The peer's IPv4 address in network order, 0 when unknown; kept after the socket closes.
    unsigned int GetPeerIP() const;

    // Queues the command through this node's processor for `command`; never blocks. False when
    // no processor is registered for it or the connection is gone.
    bool ExecuteCommand(unsigned int command, const CCmdProcParam* param);
    // Sends and blocks until the reply, the command time-out or a drop. The outcome and one
    // reference to the reply stay in the parameter's result holder (its wait event is created when
    // it has none). False without a holder.
    bool ExecuteCommandWaitForResult(unsigned int command, const CCmdProcParam* param);

    // Sends 0x101 with the login record; the reply is stored in `wait`, its result byte set and
    // its event signalled.
    bool Login(const _ossic_net_login_info* login, CCmdProcParameter* wait);
    // Closes the connection (the node leaves the table as on a drop).
    void Disconnect();

    int AddReference(int tag);
    int DecReference(int tag);
    // Wakes the sender; `flag` is not used.
    void TriggerSend(int flag);

    // The list of outstanding requests: a request is entered when it is queued and leaves it with
    // its reply, its time-out or the connection's loss. Add reports whether the processor has one.
    bool AddRequest(CCmdProcObject* processor, const void* data, unsigned int length);
    unsigned int GetRequestCount() const;

    // Task bookkeeping of the stream processors. The task record is built from the processor's
    // last sent header and the GUID.
    void RecordLiveTask(CCmdProcObject* processor, const GUID& task, const void* payload, unsigned int length);
    void ForgetLiveTask(const GUID& task);
    void RecordFileTask(CCmdProcObject* processor, const GUID& task);
    void EndFileTask(const GUID& task);
    unsigned int GetTaskCount() const;

    const std::vector<unsigned int>& GetChannelIDs() const;

    BraskoNetNodeData* d;  // libbrasko's own state of the node

private:
    friend struct BraskoCore;
    CNetNode();
    ~CNetNode();
    CNetNode(const CNetNode&) = delete;
    CNetNode& operator=(const CNetNode&) = delete;
};

// The connected net nodes of one node ID (empty: not connected). Holds a reference on each.
class BRASKO_API CNetNodeIterator {
public:
    explicit CNetNodeIterator(unsigned int nodeID);
    ~CNetNodeIterator();
    CNetNodeIterator(const CNetNodeIterator&) = delete;
    CNetNodeIterator& operator=(const CNetNodeIterator&) = delete;
    bool HasNext() const;
    CNetNode* GetNext();

private:
    std::vector<CNetNode*> m_nodes;
    size_t m_pos = 0;
};

BRASKO_API bool BRASKO_Initial(unsigned int appNodeType);
BRASKO_API bool BRASKO_Start();
// Closes every net node.
BRASKO_API void BRASKO_Stop();
BRASKO_API void BRASKO_Quit();

BRASKO_API void BRASKO_SetCurrentAppNodeID(unsigned int nodeID);
BRASKO_API unsigned int BRASKO_GetCurrentAppNodeID();
BRASKO_API unsigned int BRASKO_GetCurrentAppNodeType();

// Registers a prototype for a device type; libbrasko clones it (CreateSelf) during the call.
BRASKO_API bool BRASKO_RegistCmdProcObject(unsigned int deviceType, int count, CCmdProcObject* prototype);
// The command registered for a device type; its processor class can be inspected (tests).
BRASKO_API const CCmdProcObject* BRASKO_FindCmdProcObject(unsigned int deviceType, unsigned int command);
BRASKO_API unsigned int BRASKO_GetCmdProcCount(unsigned int deviceType);

// Takes over the connected socket of `info`; `out` receives the node with one reference for the
// caller (DecReference when done).
BRASKO_API bool BRASKO_AddNetNode(const NET_NODE_INFO* info, const unsigned int* channelIDs, unsigned int count,
                                  CNetNode** out);
BRASKO_API void BRASKO_DelNetNode(CNetNode* node);  // returns when no delivery of a frame to it runs
BRASKO_API bool BRASKO_HasNetNode(unsigned int nodeID);

// Non-zero while the device (or the device of a channel) is connected.
BRASKO_API int BRASKO_GetConnectState(unsigned int nodeID);
BRASKO_API void BRASKO_AddConnectStateObserver(CConnectStateObserver* observer);
// Returns only when no delivery to the observer is in progress.
BRASKO_API void BRASKO_DelConnectStateObserver(CConnectStateObserver* observer);

BRASKO_API void BRASKO_SetAlarmState(unsigned int deviceID, unsigned int value, unsigned int nodeID,
                                     unsigned char kind, signed char state);
BRASKO_API void BRASKO_AddAlarmStateObserver(CAlarmStateObserver* observer);
BRASKO_API void BRASKO_DelAlarmStateObserver(CAlarmStateObserver* observer);

BRASKO_API void BRASKO_SetDevRecordState(unsigned int deviceID, unsigned int nodeType, unsigned int channel,
                                         signed char state);
// The kept record state of a channel (0 when none was reported).
BRASKO_API signed char BRASKO_GetDevRecordState(unsigned int deviceID, unsigned int channel);

// Settings (milliseconds). The product keeps 15000, 5000 and 15000; tests shorten them.
BRASKO_API void BRASKO_SetCommandTimeout(unsigned int milliseconds);
BRASKO_API void BRASKO_SetKeepalive(unsigned int intervalMs, unsigned int livenessMs);
