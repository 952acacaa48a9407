// Operation-log hooks. Every hook is empty; the operation-log writer overrides them.
#pragma once

#include <list>

class CHelperBase
{
public:
    CHelperBase() {}
    virtual ~CHelperBase() {}

    virtual void AddLogPlaybackMSU(unsigned int /*nodeID*/, signed char /*ok*/) {}
    virtual void AddLogPLaybackMSUStop(unsigned int /*nodeID*/, signed char /*ok*/) {}
    virtual void AddLogLiveChannelStart(unsigned int /*nodeID*/, signed char /*ok*/) {}
    virtual void AddLogLiveChannelClose(unsigned int /*nodeID*/, signed char /*ok*/) {}
    virtual void AddLogLiveDwellGroupStart(const std::list<unsigned int>& /*nodeIDs*/,
                                           signed char /*ok*/) {}
    virtual void AddLogLiveDwellGroupClose(const std::list<unsigned int>& /*nodeIDs*/,
                                           signed char /*ok*/) {}
    virtual void AddLogLiveDwellChannelStart(const std::list<unsigned int>& /*nodeIDs*/,
                                             signed char /*ok*/) {}
    virtual void AddLogLiveDwellChannelClose(const std::list<unsigned int>& /*nodeIDs*/,
                                             signed char /*ok*/) {}
    virtual void AddLogPTZCruiseStart(unsigned int /*nodeID*/, signed char /*ok*/) {}
    virtual void AddLogPTZCruiseStop(unsigned int /*nodeID*/, signed char /*ok*/) {}
    virtual void AddLogPTZPreset(unsigned int /*nodeID*/, signed char /*ok*/) {}
    virtual void AddLogPTZCtrlDirect(unsigned int /*nodeID*/, signed char /*ok*/) {}
    virtual void AddLogDeviceReboot(unsigned int /*nodeID*/, signed char /*ok*/) {}
    virtual void AddLogDeviceCfgRestore(unsigned int /*nodeID*/, signed char /*ok*/) {}
    virtual void AddLogDeviceCfgSave(unsigned int /*nodeID*/, signed char /*ok*/) {}
    virtual void AddLogDeviceCfgImport(unsigned int /*nodeID*/, signed char /*ok*/) {}
    virtual void AddLogDeviceCfgExport(unsigned int /*nodeID*/, signed char /*ok*/) {}
    virtual void AddLogSearchDevLog(unsigned int /*nodeID*/, signed char /*ok*/) {}
};
