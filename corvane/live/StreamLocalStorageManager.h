// Manual recording handles of live cells, kept per channel. No live video is written locally.
#pragma once

#include <list>
#include <map>

#include "corvane/views/MonitorViewManager.h"
#include "layer3_abstract/Observer.h"
#include "layer3_abstract/Singleton.h"
#include "layer3_abstract/VeyraDefine.h"
#include "platform/brasko/Brasko.h"
#include "quillet/StreamCtrl.h"

// Record streams of channels.
class CRecordStreamCtrl
{
public:
    virtual ~CRecordStreamCtrl() {}
    virtual bool OpenRecordStream(unsigned int nodeID, VEYRA_DEFINE::OSSIC_STREAM_TYPE type) = 0;
    virtual bool CloseRecordStream(unsigned int nodeID, VEYRA_DEFINE::OSSIC_STREAM_TYPE type) = 0;
    virtual unsigned int GetRecordStream(unsigned int nodeID) = 0;
};

// Lives until the process ends (never released). The record-stream operations, the hooks and the
// lifecycle operations are reached by nothing: they do nothing and answer false or 0.
class CStreamLocalStorageManager : public CSingleton<CStreamLocalStorageManager>,
                                   public CRecordStreamCtrl,
                                   public CConnectStateObserver,
                                   public CStreamCaptureObserver,
                                   public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    typedef std::map<unsigned int, std::list<unsigned int>> RecordTable;

    CStreamLocalStorageManager();
    ~CStreamLocalStorageManager() override;

    bool OpenRecordStream(unsigned int nodeID, VEYRA_DEFINE::OSSIC_STREAM_TYPE type) override;
    bool CloseRecordStream(unsigned int nodeID, VEYRA_DEFINE::OSSIC_STREAM_TYPE type) override;
    unsigned int GetRecordStream(unsigned int nodeID) override;
    void UpdateState(signed char, unsigned int, unsigned int, signed char) override;
    void StreamCapture(unsigned int, const char*, unsigned long, unsigned int) override;
    void Update(MV_INTERACTION_DEF::event_notify_param,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*) override;
    bool Initial();
    bool Ready();
    bool UnReady();
    bool Quit();

    // A new handle for the channel: 67 first, never reused. GUI thread.
    unsigned int OpenManualRecord(unsigned int nodeID);
    // Gives a handle back; one nobody holds changes nothing. GUI thread.
    void CloseManualRecord(unsigned int handle);
    const RecordTable& ManualRecords() const { return m_records; }

private:
    unsigned int m_counter = 66;
    RecordTable m_records;
};
