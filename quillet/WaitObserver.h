// Receiver of the results of queued requests and stream opens (called on a pool thread).
#pragma once

#include "quillet/QuilletExport.h"

class CBufferData;

class QUILLET_API CWaitObserver {
public:
    virtual ~CWaitObserver() {}
    // `reply` is valid during the call only (Add a reference to keep it). On failure the calling
    // thread's last error holds the reason.
    virtual void OnWaitForResult(unsigned int operationID, unsigned int reportedID, signed char ok, CBufferData* reply,
                                 void* userParameter) = 0;
};
