#pragma once

#include "corvane/live/LiveVideoOPCtrl.h"
#include "corvane/views/ViewAbstractFactory.h"

class CHelperBase;

// Operation control of an alarm-preview view.
class CAlarmPreviewOPCtrl : public CViewOPCtrlBase, public CLiveVideoOPCtrl
{
public:
    explicit CAlarmPreviewOPCtrl(unsigned int viewID, CHelperBase* logHook = nullptr);
    ~CAlarmPreviewOPCtrl() override;
    bool Initial(CViewElement* element) override;
    void Quit() override;
    bool Resume() override;
    bool Suspend() override;

    // One window of the view.
    class CAlarmPreviewIterator
    {
    public:
        CAlarmPreviewIterator(CAlarmPreviewOPCtrl* ctrl, int window);
        bool HasNext() const;
        unsigned int GetNext();
        bool IsHasImage(unsigned int) const;
        bool GetChannelID(unsigned int, unsigned int& channel) const;

    private:
        CAlarmPreviewOPCtrl* m_ctrl;
        int m_window;
    };
};
