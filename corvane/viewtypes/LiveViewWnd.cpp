/*
 * Connects two kinds of view window to the event sources of their view, and turns live events into
 * toolbar changes and a missing-right message. The view ID leads through the monitor view manager
 * to the view's control, and the control leads to its display window manager. RegisterNotify hooks
 * observers along that path and UnRegisterNotify walks it again to unhook them, so the control
 * must still be reachable at that time. Events for the live window enter at Update, which finds
 * the widgets to change by their element IDs.
 */
#include "corvane/viewtypes/LiveViewWnd.h"

#include "corvane/Alarm/AlarmPreviewOPCtrl.h"
#include "corvane/Alarm/Zanth_AlarmPreviewFuncPageMain.h"
#include "corvane/Alarm/Zanth_AlarmVideoDisplayandFuncUI.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/LivePreviewFuncPageMain.h"
#include "corvane/live/LivePreviewOPCtrl.h"
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"
#include "corvane/views/ViewElement.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/VideoToolbar.h"
#include "lexora/Lexora.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {

using Event = MV_INTERACTION_DEF::event_notify_param;

// Null when the manager has no element for the ID; callers can cast the result unchecked, because
// dynamic_cast of null gives null.
CViewOPCtrlBase* controlOf(unsigned int viewID)
{
    CViewElement* element = CMonitorViewManager::Instance()->GetViewContentByID(viewID);
    return element ? element->m_pOPCtrl : nullptr;
}

CLivePreviewOPCtrl* liveControlOf(unsigned int viewID)
{
    return dynamic_cast<CLivePreviewOPCtrl*>(controlOf(viewID));
}

// Null both when no page is stored under the ID and when the stored widget is of another class.
Zanth_LiveVideoDisplayAndFuncUI* liveDisplayUI(const CViewUIManagerBase* wnd)
{
    auto* page = dynamic_cast<CLivePreviewFuncPageMain*>(wnd->GetViewWndElement(CLiveViewWnd::ELEMENT_PAGE));
    return page ? page->m_pVideoUI : nullptr;
}

Zanth_AlarmVideoDisplayandFuncUI* alarmDisplayUI(const CViewUIManagerBase* wnd)
{
    auto* page =
        dynamic_cast<Zanth_AlarmPreviewFuncPageMain*>(wnd->GetViewWndElement(CAlarmPreviewViewWnds::ELEMENT_PAGE));
    return page ? page->GetVideoDisplayAndFuncUI() : nullptr;
}

// Split layouts that have a button of their own.
int splitButtonOf(unsigned long long windows)
{
    static const unsigned long long kWindows[] = {1, 4, 9, 16, 25, 36};
    // The table position is the offset from ELEMENT_SPLIT_FIRST, so the table order must match the
    // element IDs: 16 windows is at position 3 and gives 0x1008, while 6 windows is not found and
    // gives -1.
    for (int i = 0; i < 6; ++i)
        if (kWindows[i] == windows)
            return static_cast<int>(CLiveViewWnd::ELEMENT_SPLIT_FIRST) + i;
    return -1;
}

} // namespace

CLiveViewWnd::CLiveViewWnd(unsigned int viewID)
    : CViewUIManagerBase(viewID)
{
}

bool CLiveViewWnd::RegisterNotify()
{
    CLivePreviewOPCtrl* control = liveControlOf(m_viewID);
    // A view without a live control has nothing to hook, and that still counts as success.
    if (!control)
        return true;
    CVideoDisplayWndManager* display = control->GetDisplayWndManager();
    if (display)
        display->AddObserver(this);
    // The player manager of every control.
    CPlayerManager::Instance()->AddObserver(this);
    control->AddObserver(this);
    // The display UI observes the display manager in its own right, beside this window.
    if (Zanth_LiveVideoDisplayAndFuncUI* ui = liveDisplayUI(this)) {
        if (display)
            display->AddObserver(ui);
    }
    return true;
}

void CLiveViewWnd::UnRegisterNotify()
{
    CLivePreviewOPCtrl* control = liveControlOf(m_viewID);
    if (!control)
        return;
    CVideoDisplayWndManager* display = control->GetDisplayWndManager();
    if (display) {
        if (Zanth_LiveVideoDisplayAndFuncUI* ui = liveDisplayUI(this))
            display->DeleteObserver(ui);
        display->DeleteObserver(this);
    }
    CPlayerManager::Instance()->DeleteObserver(this);
    control->DeleteObserver(this);
}

void CLiveViewWnd::Update(Event param, CObservable<Event>*)
{
    // Word 0 selects the case and decides how the others are read: word 3 is the window count for
    // the split codes, word 2 the node ID for 0x311.
    switch (static_cast<unsigned int>(param.words[0])) {
    case 0x101:
    case 0x102:
    case 0x103:
        setDefaultSplit(param.words[3]);
        break;
    case 0x108:
        enableToolbar(false);
        break;
    case 0x109:
        enableToolbar(true);
        break;
    case 0x203: {
        CLivePreviewOPCtrl* control = liveControlOf(m_viewID);
        // During a group scheme dwell the close-all button keeps its state; otherwise it is
        // enabled exactly when the attached count is not zero.
        if (!control || control->IsCHGroupSchemeDwell())
            break;
        if (QWidget* closeAll = GetViewWndElement(ELEMENT_CLOSE_ALL))
            closeAll->setEnabled(control->GetAttachedCount() != 0);
        break;
    }
    case 0x311:
        showNoRight(static_cast<unsigned int>(param.words[2]));
        break;
    default:
        break;
    }
}

void CLiveViewWnd::setDefaultSplit(unsigned long long windows)
{
    auto* toolbar = dynamic_cast<VideoToolbar*>(GetViewWndElement(ELEMENT_TOOLBAR));
    const int button = splitButtonOf(windows);
    // A count without a button of its own, 6 for example, sets the toolbar's default to null.
    if (button < 0) {
        if (toolbar)
            toolbar->setDefault(nullptr);
        return;
    }
    auto* item = dynamic_cast<ToolbarButton*>(GetViewWndElement(static_cast<unsigned int>(button)));
    if (toolbar && item)
        toolbar->setDefault(item);
}

void CLiveViewWnd::enableToolbar(bool enable)
{
    // Relies on the IDs running without a gap from 0x1005 to 0x100C; an ID with no widget is
    // skipped.
    for (unsigned int id = ELEMENT_SPLIT_FIRST; id <= ELEMENT_CLOSE_ALL; ++id)
        if (QWidget* item = GetViewWndElement(id))
            item->setEnabled(enable);
}

void CLiveViewWnd::showNoRight(unsigned int nodeID)
{
    COneNodeIterator it(nodeID);
    CLocalNode* node = it.GetNode();
    // An ID that yields no node ends here, without a message.
    if (!node)
        return;
    char name[128] = {};
    node->GetNodeFullName(name, sizeof name);
    // Keeps fromUtf8 inside the buffer however the name was filled, so at most 127 bytes are used.
    name[sizeof name - 1] = '\0';
    AlertMessageBox::message(LANGUAGE_SRC_GetResourceString("IDCS_NO_PERMISSION_MP_PREVIEW").arg(QString::fromUtf8(name)));
}

// This window observes nothing itself; only the page's display UI is hooked, and only when the
// display manager exists too.
bool CAlarmPreviewViewWnds::RegisterNotify()
{
    auto* control = dynamic_cast<CAlarmPreviewOPCtrl*>(controlOf(m_viewID));
    if (!control)
        return true;
    CVideoDisplayWndManager* display = control->GetDisplayWndManager();
    Zanth_AlarmVideoDisplayandFuncUI* ui = alarmDisplayUI(this);
    if (display && ui)
        display->AddObserver(ui);
    return true;
}

void CAlarmPreviewViewWnds::UnRegisterNotify()
{
    auto* control = dynamic_cast<CAlarmPreviewOPCtrl*>(controlOf(m_viewID));
    if (!control)
        return;
    CVideoDisplayWndManager* display = control->GetDisplayWndManager();
    Zanth_AlarmVideoDisplayandFuncUI* ui = alarmDisplayUI(this);
    if (display && ui)
        display->DeleteObserver(ui);
}
