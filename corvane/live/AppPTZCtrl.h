// The PTZ command service: every PTZ command of the program, the operation-log records of the
// steering ones, and the preset and cruise list queries, whose documents are announced as events.
#pragma once

#include <atomic>
#include <map>

#include "corvane/views/MonitorViewManager.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"
#include "layer3_abstract/Singleton.h"
#include "platform/markup/MarkupSTL.h"
#include "quillet/WaitObserver.h"

class CHelperBase;

// Control commands go out at once on the caller's thread, from any thread. List results arrive on
// an SDK worker thread; observers read the document with the getters inside their Update.
class CAppPTZCtrl : public CSingleton<CAppPTZCtrl>,
                    public CWaitObserver,
                    public CSyncObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    enum : unsigned int {
        EVENT_PRESET_RECEIVED = 0x501,
        EVENT_PRESET_FAILED = 0x502,
        EVENT_CRUISE_RECEIVED = 0x503,
        EVENT_CRUISE_FAILED = 0x504,
        USER_PARAM_CRUISE = 1,
        USER_PARAM_PRESET = 2
    };

    CAppPTZCtrl();
    ~CAppPTZCtrl() override;

    bool SetHelper(CHelperBase* helper);

    void PTZControlTop(unsigned int channel, int speed);
    void PTZControlBottom(unsigned int channel, int speed);
    void PTZControlLeft(unsigned int channel, int speed);
    void PTZControlRight(unsigned int channel, int speed);
    void PTZControlLeftTop(unsigned int channel, int speed);
    void PTZControlLeftBottom(unsigned int channel, int speed);
    void PTZControlRightTop(unsigned int channel, int speed);
    void PTZControlRightBottom(unsigned int channel, int speed);
    bool PTZControlFocusDec(unsigned int channel, int speed);
    bool PTZControlFocusAdd(unsigned int channel, int speed);
    bool PTZControlZoomDec(unsigned int channel, int speed);
    bool PTZControlZoomAdd(unsigned int channel, int speed);
    bool PTZControlIrisAdd(unsigned int channel, int speed);
    bool PTZControlIrisDec(unsigned int channel, int speed);
    bool PTZControlStop(unsigned int channel);
    void PTZControlPresetGo(unsigned int channel, int speed, unsigned int preset);
    void PTZControlCruiseGo(unsigned int channel, int speed, unsigned int cruise);
    bool PTZControlPresetSet(unsigned int channel, int speed, unsigned int preset);
    void PTZControlCruiseStop(unsigned int channel);
    bool PTZControlTrackStart(unsigned int channel);
    bool PTZControlTrackStop(unsigned int channel);
    bool PTZControlTrackScanStart(unsigned int channel, int speed);
    bool PTZControlTrackScanStop(unsigned int channel);
    bool PTZControlAutoScanStart(unsigned int channel, int speed);
    bool PTZControlAutoScanStop(unsigned int channel);
    bool PTZControlLightOn(unsigned int channel);
    bool PTZControlLightOff(unsigned int channel);
    bool PTZControlWindshieldWiperOn(unsigned int channel);
    bool PTZControlWindshieldWiperOff(unsigned int channel);

    // Queue and run a list query at once; the operation ID, 0 when it could not be queued.
    unsigned int GetPTZPreset(unsigned int channel);
    unsigned int GetPTZCruise(unsigned int channel);
    // The same in two steps, so that a caller can keep the ID before a result can arrive.
    unsigned int QueuePTZPreset(unsigned int channel);
    unsigned int QueuePTZCruise(unsigned int channel);
    void RunPTZQuery(unsigned int operationID);

    // The document of a result while its event is being announced; false otherwise.
    bool GetPTZPresetInfo(unsigned int operationID, CMarkupSTL& document);
    bool GetPTZCruiseInfo(unsigned int operationID, CMarkupSTL& document);

    void OnWaitForResult(unsigned int operationID, unsigned int command, signed char ok, CBufferData* reply,
                         void* userParameter) override;

private:
    bool Move(unsigned int channel, unsigned int code, int speed);
    bool Control(unsigned int channel, unsigned int code, unsigned int first, unsigned int second);
    bool Lookup(unsigned int operationID, CMarkupSTL& document);

    CLock m_dataLock;
    std::map<unsigned int, CMarkupSTL> m_replies; // under m_dataLock
    std::atomic<CHelperBase*> m_helper{nullptr};
};
