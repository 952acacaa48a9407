// The command registry: registers the processor prototypes with libbrasko for every device type.
#pragma once

class CNetFactory {
public:
    virtual ~CNetFactory();
    // For each of the six device types, each processor of the table in order: a stack prototype,
    // BRASKO_RegistCmdProcObject(type, 1, &prototype), which clones it during the call.
    void RegistCmdProcObject();
};

extern CNetFactory netFactory;
