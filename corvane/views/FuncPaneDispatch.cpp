/*
 * Turns a command string from the function pane into an open view or page. Two commands create or
 * re-show a view here; any other is looked up in the shortcut registry and opened under its right
 * check. Both view commands share createTabbedView, which returns 0 on failure, and callers test
 * for that before using the ID. The view's ID also serves as its page group in the registry, which
 * is how a view gets its page shown.
 */
#include "corvane/views/FuncPaneDispatch.h"

#include <QDebug>
#include <QWidget>

#include "corvane/config/CfgItemTabPage.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/SavedViews.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"

namespace {

const unsigned int kLiveView = 1;
const unsigned int kPlaybackView = 2;
const unsigned int kMaxLiveViews = 20;

// Walks the whole view list, relying on GetNext to move pos forward until it is null; null
// elements are skipped.
unsigned int viewCount(CMonitorViewManager* views, unsigned int type)
{
    unsigned int count = 0;
    void* pos = views->GetHeadPosition();
    while (pos) {
        CViewElement* element = views->GetNext(pos);
        if (element && element->m_viewType == type)
            ++count;
    }
    return count;
}

// A new tabbed view of that type with a fresh ID, in the main view window's place, showing its page.
unsigned int createTabbedView(unsigned int type, const QString& name)
{
    CMonitorViewManager* views = CMonitorViewManager::Instance();
    // The counter hands out even values only, so value + 4321 never meets a later value.
    const unsigned int value = CARROW_GetNodeIDValue();
    // Stops before any view exists, so a failed ID leaves nothing to undo.
    if (value == 0) {
        qDebug("new view: no view ID, the ID counter could not be saved");
        Zanth_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_DATA_UPDATE_FAIL"), nullptr);
        return 0;
    }
    const unsigned int viewID = value + CCfgItem_TabPage::ID_OFFSET_VALUE;
    if (!views->CreateView(viewID, type, name, 1))
        return 0;
    views->SwitchViewMode(viewID, 2);
    CViewElement* element = views->GetViewContentByID(viewID);
    QWidget* main = views->GetMainViewWnd();
    // Geometry is optional: if any of these is absent, the view keeps its own place and its page
    // is still opened.
    if (element && element->m_pUIManager && main) {
        if (QWidget* top = element->m_pUIManager->GetViewTopWnd())
            top->setGeometry(main->geometry());
    }
    // The overload with one argument takes a group, not a shortcut ID, and shows that group's
    // current or default page.
    CFunPageShortcutManager::Instance()->ExecuteShortcut(viewID);
    return viewID;
}

} // namespace

unsigned int CreateNewLiveView()
{
    // Checked before creation: with 19 live views the 20th still opens, with 20 the message
    // appears and the result is 0.
    if (viewCount(CMonitorViewManager::Instance(), kLiveView) >= kMaxLiveViews) {
        Zanth_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_PREVIEW_REACH_MAX_NUM"), nullptr);
        return 0;
    }
    return createTabbedView(kLiveView, LANGUAGE_SRC_GetResourceString("IDCS_LIVE_PREVIEW") + QStringLiteral(" *"));
}

unsigned int OpenPlaybackView()
{
    // An existing playback view is shown again and its ID returned, so repeating the command does
    // not add a second one.
    if (CViewElement* element = CMonitorViewManager::Instance()->GetViewContentByType(kPlaybackView)) {
        CFunPageShortcutManager::Instance()->ExecuteShortcut(element->m_viewID);
        return element->m_viewID;
    }
    const QString name = LANGUAGE_SRC_GetResourceString("IDCS_PLAY_RECORD");
    const unsigned int viewID = createTabbedView(kPlaybackView, name);
    // Kept with the other views: the next start makes it again.
    if (CViewElement* element = viewID ? CMonitorViewManager::Instance()->GetViewContentByID(viewID) : nullptr)
        SavedViews::Keep(viewID, kPlaybackView, name, element->m_state);
    return viewID;
}

void DispatchFuncPaneCommand(const QString& cmdID)
{
    if (cmdID == QLatin1String("CMDID_LIVE_MANUAL_REAL_PREVIEW")) {
        CreateNewLiveView();
        return;
    }
    if (cmdID == QLatin1String("CMDID_PLAYBACK_RECORD_DATA")) {
        OpenPlaybackView();
        return;
    }
    // Takes the first entry registered under that string; an unknown command does nothing and
    // shows no message.
    CShortcutIterator it(cmdID);
    if (!it.HasItem())
        return;
    // The middle argument is target 0, not a group. The blank record carries no ID list and is not
    // marked as a replay.
    CFunPageShortcutManager::Instance()->ExecuteShortcut(it.GetShortcutID(), 0, _tagFunc_Page_Jump_Param());
}
