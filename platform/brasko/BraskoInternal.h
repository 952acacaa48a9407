// Internals of libbrasko shared between its source files.
#pragma once

#include <cstdint>

#include "platform/brasko/CmdProcObject.h"
#include "platform/brasko/WireCodec.h"

constexpr uint32_t kErrNoReply = 0x20000002u;
constexpr uint32_t kErrSendFailed = 0x20000013u;
constexpr uint32_t kErrNotConnected = 0x20000017u;

// Frame kind of a command sent by a processor: requests for the commands that wait for a reply,
// data for the stream data commands, notices otherwise.
inline uint8_t BraskoKindForCommand(uint32_t command, signed char flag) {
    if (flag == 1) return brasko_wire::kRequest;
    if (command == 0x10001 || command == 0x20001 || command == 0x30001) return brasko_wire::kData;
    return brasko_wire::kNotice;
}

// What this thread is delivering now: a received frame (or a connection's end) to `proc` with the
// frame's task. A send opens a scope without a processor, so that a send made from inside a
// delivery is not taken for received data. Scopes nest on one thread.
class BraskoDeliveryScope {
public:
    BraskoDeliveryScope(const CCmdProcObject* proc, const GUID& task);
    ~BraskoDeliveryScope();
    BraskoDeliveryScope(const BraskoDeliveryScope&) = delete;
    BraskoDeliveryScope& operator=(const BraskoDeliveryScope&) = delete;
    // The innermost scope of this thread, when it delivers to `proc`; null otherwise.
    static const BraskoDeliveryScope* Of(const CCmdProcObject* proc);
    const GUID& Task() const { return m_task; }

private:
    const CCmdProcObject* m_proc;
    GUID m_task;
    BraskoDeliveryScope* m_outer;
};

struct BraskoNodeAccess {
    // Queues one frame on the node. With `waiter` set the request enters the outstanding list with
    // `holder` (one reference taken). Fills header.sequence.
    static bool Send(CNetNode* node, _ossic_pack_cmd& header, const GUID& task, const void* data, uint32_t length,
                     CCmdProcObject* waiter, CCmdProcParameter* holder);
};
