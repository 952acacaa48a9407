// Operation control of an alarm-preview view: its 25 windows over the live-video cells, the
// choice of the window for an alarm's camera (the first free one of the layout, else the next in
// turn); the per-window pass-throughs and the walk come from the live-video base. GUI thread only.
#pragma once

#include "corvane/live/LiveVideoOPCtrl.h"
#include "corvane/views/ViewAbstractFactory.h"

class CHelperBase;

class CAlarmPreviewOPCtrl : public CViewOPCtrlBase, public CLiveVideoOPCtrl
{
public:
    enum : unsigned int { ELEMENT_DISPLAY = 0x4003, WINDOWS = 25, ERROR_OPEN_REFUSED = 0x20000002u };

    // A walk over a copy of the windows' records, taken when it is made.
    class CAlarmPreviewIterator : public CLiveVideoIterator
    {
    public:
        explicit CAlarmPreviewIterator(CAlarmPreviewOPCtrl* ctrl);
        CAlarmPreviewIterator(CAlarmPreviewOPCtrl* ctrl, int window);

        bool IsStartManualRec(unsigned int) const { return false; }
    };

    using CLiveVideoOPCtrl::AddObserver;
    using CLiveVideoOPCtrl::DeleteObserver;
    using CLiveVideoOPCtrl::Initial;
    using CLiveVideoOPCtrl::OpenStream;

    explicit CAlarmPreviewOPCtrl(unsigned int viewID, CHelperBase* logHook = nullptr);
    ~CAlarmPreviewOPCtrl() override;

    bool Initial(CViewElement* element) override;
    void Quit() override;
    bool LoadInfo() override;
    bool SaveInfo() override { return true; }
    bool Resume() override { return true; }
    bool Suspend() override { return true; }
    // Windows of this view are never swapped.
    void SwapFrame(int, int) override {}

    // The window the camera opened in, or -1 with the last error 0x20000002.
    int OpenStream(unsigned int nodeID);
    // The layout of the stored settings, applied at once.
    void ApplyStoredLayout();

    // The alarm view records nothing by hand.
    bool StartManualRecord(int) { return false; }
    void StopManualRecord(int) {}

    int RoundRobinIndex() const { return m_roundRobin; }

private:
    int m_roundRobin = -1;
};
