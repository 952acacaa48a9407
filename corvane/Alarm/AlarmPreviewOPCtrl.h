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
};
