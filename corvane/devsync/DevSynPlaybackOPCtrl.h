#pragma once

#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/ViewAbstractFactory.h"
#include "layer3_abstract/Observer.h"

class CDecodeFrameData;
class CVideoDisplayWndManager;

// Operation control of a synchronous playback view of one device; an observable of view events.
class CDevSynPlaybackOPCtrl : public CViewOPCtrlBase, public CObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    // Walks the windows of the view, or of one cell.
    class CDevSynPlaybackIterator
    {
    public:
        explicit CDevSynPlaybackIterator(CDevSynPlaybackOPCtrl* op);
        CDevSynPlaybackIterator(CDevSynPlaybackOPCtrl* op, int cell);
        bool HasNext() const;
        int GetNext();
        bool IsAttached() const;
        bool IsHasImage() const;
        bool GetPortID(int& port) const;
        bool GetStreamID(unsigned int& streamID) const;

    private:
        CDevSynPlaybackOPCtrl* m_op;
    };

    explicit CDevSynPlaybackOPCtrl(unsigned int viewID);
    ~CDevSynPlaybackOPCtrl() override;
    bool Initial(CViewElement* element) override;
    void Quit() override;
    bool Resume() override;
    bool Suspend() override;

    CVideoDisplayWndManager* GetDisplayWndManager() const;
    void AttachObserver(CSyncObserver<CDecodeFrameData*>* observer);
    void DetachObserver();
    bool ChangeSynPlayTime(const unsigned long long& start);
    bool PlayToSpecialSpeed(int port, unsigned int streamID, int speed);
    bool IsSuccessOpenEvent(int cell) const;
    bool IsSuccessOpenInStream(int cell) const;
    bool IsStreamNormalEnd(int cell) const;
    bool IsSynWait(int cell) const;
    int GetSynSpeed() const;
};
