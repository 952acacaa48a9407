// View windows of the live, alarm-preview, function-pane and local-log views.
#pragma once

#include "corvane/views/ViewUIManagerBase.h"

// Ties the live page's toolbar to the split layout, the dwell and the play state, and reports a
// missing live right.
class CLiveViewWnd : public CViewUIManagerBase
{
public:
    enum : unsigned int {
        ELEMENT_TOP = 0x1001,
        ELEMENT_PAGE = 0x1002,
        ELEMENT_DISPLAY = 0x1003,
        ELEMENT_TOOLBAR = 0x1004,
        ELEMENT_SPLIT_FIRST = 0x1005,  // items 0 to 5: 1, 4, 9, 16, 25, 36 windows
        ELEMENT_OTHER_SPLITS = 0x100B, // item 301
        ELEMENT_CLOSE_ALL = 0x100C,    // item 302
    };

    explicit CLiveViewWnd(unsigned int viewID);
    bool RegisterNotify() override;
    void UnRegisterNotify() override;
    void Update(MV_INTERACTION_DEF::event_notify_param param,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

private:
    void setDefaultSplit(unsigned long long windows);
    void enableToolbar(bool enable);
    void showNoRight(unsigned int nodeID);
};

// Hooks the alarm-preview page's display UI to the view's display window manager.
class CAlarmPreviewViewWnds : public CViewUIManagerBase
{
public:
    enum : unsigned int { ELEMENT_TOP = 0x4001, ELEMENT_PAGE = 0x4002, ELEMENT_DISPLAY = 0x4003 };

    explicit CAlarmPreviewViewWnds(unsigned int viewID) : CViewUIManagerBase(viewID) {}
    bool RegisterNotify() override;
    void UnRegisterNotify() override;
};

class CFuncPaneViewWnd : public CViewUIManagerBase
{
public:
    explicit CFuncPaneViewWnd(unsigned int viewID) : CViewUIManagerBase(viewID) {}
};

class CLocalLogViewWnd : public CViewUIManagerBase
{
public:
    enum : unsigned int { ELEMENT_TOP = 0x5001, ELEMENT_PAGE = 0x5002 };

    explicit CLocalLogViewWnd(unsigned int viewID) : CViewUIManagerBase(viewID) {}
};
