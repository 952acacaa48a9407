// The live data processor as the network library drives it: each packet comes with the task GUID
// of its frame, which names the stream it belongs to.
#pragma once

#include "layer3_abstract/Singleton.h"
#include "quillet/CmdProcStream.h"
#include "quillet/StreamCtrl.h"

class TaskLiveProcessor : public CCmdProcLiveStreamZRDevice {
public:
    // The task of the current run of live stream `streamID`.
    static GUID TaskOf(unsigned int streamID) {
        GUID task = {};
        CSingleton<CAppStreamCtrl>::Instance()->GetStreamGUID(streamID, task);
        return task;
    }
    // The packets handed on next are of `task`.
    void SetTask(const GUID& task) { m_taskGUID = task; }
};
