// The command registry: registers the processor prototypes with libbrasko for every device type.
#pragma once

#include "platform/brasko/Brasko.h"

class CNetFactory {
public:
    virtual ~CNetFactory();
    // For each of the six device types, each processor of the table in order: a stack prototype,
    // BRASKO_RegistCmdProcObject(type, 1, &prototype), which clones it during the call.
    void RegistCmdProcObject();
};

extern CNetFactory netFactory;

// Registers a stack prototype of processor class P under `command` for one device type; libbrasko
// clones it during the call.
template <class P>
void QuilletRegistCmdProc(unsigned int deviceType, unsigned int command) {
    P prototype(static_cast<_ossic_net_protocol_def_>(command));
    BRASKO_RegistCmdProcObject(deviceType, 1, &prototype);
}
