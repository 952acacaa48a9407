/*
 * Owns the program's views by ID and takes them through creation, showing, hiding, floating and
 * destruction. Each view is an element with two halves, a UI manager and an operation control,
 * which a factory chosen by view type makes and destroys; either half may be null. State changes
 * are written to the element, passed to the halves and then announced to observers. Since an
 * observer may destroy the view meanwhile, code that goes on after an announcement looks the ID up
 * again. InitialViewFrame comes first and Quit last.
 */
#include "corvane/views/MonitorViewManager.h"

#include "corvane/config/AppBasicConfig.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/views/PopupDialog.h"
#include "corvane/views/ViewAbstractFactory.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "platform/ospry/Ospry.h"

#include <QIcon>

#include <cstdint>
#include <iterator>

namespace {
// Views of this type are never dragged out, and one of them is the fallback when no tab can be
// shown.
const unsigned int kFuncPaneType = 8;
} // namespace

CMonitorViewManager::CMonitorViewManager() = default;

// The views themselves are left to Quit.
CMonitorViewManager::~CMonitorViewManager() = default;

// Only stores the pointers and takes no ownership. Until the factories are set, factoryOf finds
// nothing and CreateView fails.
bool CMonitorViewManager::InitialViewFrame(QWidget* mainViewWnd, std::map<unsigned int, CViewAbstractFactory*>* factories,
                                           CFrameTabCtrl* tabBar)
{
    m_mainViewWnd = mainViewWnd;
    m_factories = factories;
    m_tabBar = tabBar;
    return true;
}

CViewElement* CMonitorViewManager::find(unsigned int viewID)
{
    auto it = m_views.find(viewID);
    return it == m_views.end() ? nullptr : it->second;
}

// Only the event code and the view ID are filled in; the other four fields stay 0.
void CMonitorViewManager::notify(unsigned int code, unsigned int viewID)
{
    MV_INTERACTION_DEF::event_notify_param param = {{code, 0, viewID, 0, 0, 0}};
    NotifyObserver(param);
}

CViewAbstractFactory* CMonitorViewManager::factoryOf(unsigned int viewType)
{
    if (!m_factories)
        return nullptr;
    auto it = m_factories->find(viewType);
    return it == m_factories->end() ? nullptr : it->second;
}

bool CMonitorViewManager::CreateView(unsigned int viewID, unsigned int viewType, const QString& name, signed char)
{
    CViewAbstractFactory* factory = factoryOf(viewType);
    // A second view under a taken ID would orphan one of the two.
    if (!factory || m_views.count(viewID))
        return false;
    auto* element = new CViewElement;
    element->m_viewType = viewType;
    element->m_viewID = viewID;
    element->m_name = name;
    element->m_pOPCtrl = factory->CreateOPCtrl(viewID);
    factory->CreateViewUI(viewID, element->m_pUIManager, m_mainViewWnd);
    // The element enters the map before Initial and RegisterNotify run, so that both can already
    // find the view by its ID. The create event follows once the halves are set up, and LoadInfo
    // comes last.
    m_views[viewID] = element;
    if (element->m_pOPCtrl)
        element->m_pOPCtrl->Initial(element);
    if (element->m_pUIManager)
        element->m_pUIManager->RegisterNotify();
    notify(MV_INTERACTION_DEF::EVENT_VIEW_CREATE, viewID);
    // An observer may have destroyed it.
    if (CViewElement* still = find(viewID)) {
        if (still->m_pOPCtrl)
            still->m_pOPCtrl->LoadInfo();
    }
    // True means that the view was made, not that it still exists: an observer may have destroyed
    // it during the create event.
    return true;
}

void CMonitorViewManager::DestroyView(unsigned int viewID)
{
    if (!find(viewID))
        return;
    // The event goes out while the view can still be found, so observers can read it. One of them
    // may destroy the view itself, hence the second lookup.
    notify(MV_INTERACTION_DEF::EVENT_VIEW_DESTROY, viewID);
    CViewElement* element = find(viewID);
    if (!element)
        return;
    // The halves may still look their view up while they go.
    DestroyView(element);
    delete element;
    auto it = m_views.find(viewID);
    if (it == m_views.end())
        return;
    m_views.erase(it);
}

// Takes the two halves down but leaves the element and its map entry to the caller. A floating
// view goes back to tab mode first, and the UI half is destroyed before the operation control,
// after that control has quit.
void CMonitorViewManager::DestroyView(CViewElement* element)
{
    if (!element)
        return;
    if (element->IsFloatingMode() && element->m_pUIManager)
        element->m_pUIManager->TabMode();
    CViewAbstractFactory* factory = factoryOf(element->m_viewType);
    if (!factory)
        return;
    if (element->m_pUIManager)
        element->m_pUIManager->UnRegisterNotify();
    if (element->m_pOPCtrl)
        element->m_pOPCtrl->Quit();
    factory->DestroyViewUI(element->m_viewID, element->m_pUIManager);
    factory->DestroyOPCtrl(element->m_pOPCtrl);
}

bool CMonitorViewManager::ShowView(unsigned int viewID)
{
    CViewElement* element = find(viewID);
    if (!element)
        return false;
    if (element->IsTabbedMode() && m_tabBar) {
        if (!m_tabBar->FindItem(viewID))
            m_tabBar->InsertItem(viewID, element->m_name, QIcon());
        m_tabBar->SelectItem(viewID);
    }
    // Resume runs only when the view comes from a state other than shown or full screen, so
    // showing it twice does not resume it twice. The test has to stand before the new state is
    // written.
    if (!element->IsShowView() && !element->IsFullScreen() && element->m_pOPCtrl)
        element->m_pOPCtrl->Resume();
    element->m_state = CViewElement::STATE_SHOW;
    const bool shown = element->m_pUIManager && element->m_pUIManager->ShowView(element->m_pos, element->m_size);
    // The event is sent even when the UI half is absent or reports failure; only the return value
    // tells the caller.
    notify(MV_INTERACTION_DEF::EVENT_VIEW_SHOW, viewID);
    return shown;
}

bool CMonitorViewManager::HideView(unsigned int viewID)
{
    if (viewID == 0)
        return false;
    CViewElement* element = find(viewID);
    if (!element)
        return false;
    if (element->m_pOPCtrl)
        element->m_pOPCtrl->Suspend();
    element->m_state = CViewElement::STATE_HIDE;
    const bool hidden = element->m_pUIManager && element->m_pUIManager->HideView();
    notify(MV_INTERACTION_DEF::EVENT_VIEW_HIDE, viewID);
    return hidden;
}

// The tab goes even when no view has this ID. HideView does the suspending and sends its own
// event, so observers hear of a hide and then of a minimize.
bool CMonitorViewManager::MinView(unsigned int viewID)
{
    if (viewID == 0)
        return false;
    if (m_tabBar && m_tabBar->FindItem(viewID))
        m_tabBar->DeleteItem(viewID);
    if (!find(viewID))
        return false;
    HideView(viewID);
    // Looked up again because an observer of the hide event may have destroyed the view. The state
    // is set after HideView, which would overwrite it with STATE_HIDE.
    if (CViewElement* element = find(viewID))
        element->m_state = CViewElement::STATE_MIN;
    notify(MV_INTERACTION_DEF::EVENT_VIEW_MIN, viewID);
    return true;
}

bool CMonitorViewManager::FullScreenView(unsigned int viewID)
{
    CViewElement* element = find(viewID);
    if (!element)
        return false;
    // The same guard as in ShowView: going from shown to full screen or back does not resume the
    // view again.
    if (!element->IsShowView() && !element->IsFullScreen() && element->m_pOPCtrl)
        element->m_pOPCtrl->Resume();
    element->m_state = CViewElement::STATE_FULLSCREEN;
    if (element->m_pUIManager)
        element->m_pUIManager->FullScreenShow();
    notify(MV_INTERACTION_DEF::EVENT_VIEW_FULLSCREEN, viewID);
    return true;
}

bool CMonitorViewManager::SwitchViewMode(unsigned int viewID, int mode)
{
    CViewElement* element = find(viewID);
    if (!element)
        return false;
    if (element->m_mode == mode)
        return true;
    // The mode is stored before the tab bar and the UI half are told, so code they call already
    // sees the new one. No event is sent for a mode change.
    element->m_mode = mode;
    if (mode == CViewElement::MODE_FLOAT) {
        if (m_tabBar)
            m_tabBar->DeleteItem(viewID);
        if (element->m_pUIManager)
            element->m_pUIManager->FloatMode();
    } else if (mode == CViewElement::MODE_TAB) {
        if (m_tabBar)
            m_tabBar->InsertItem(viewID, element->m_name, QIcon());
        if (element->m_pUIManager)
            element->m_pUIManager->TabMode();
    }
    return true;
}

bool CMonitorViewManager::SetItemPosition(unsigned int viewID, const QPoint& pos, const QSize& size)
{
    CViewElement* element = find(viewID);
    if (!element)
        return false;
    // Place and size are only remembered here; ShowView hands them to the UI half the next time.
    element->m_pos = pos;
    element->m_size = size;
    notify(MV_INTERACTION_DEF::EVENT_VIEW_MOVE, viewID);
    return true;
}

bool CMonitorViewManager::ReSizeView(unsigned int viewID, const QSize& size)
{
    CViewElement* element = find(viewID);
    if (!element)
        return false;
    element->m_size = size;
    notify(MV_INTERACTION_DEF::EVENT_VIEW_MOVE, viewID);
    return true;
}

bool CMonitorViewManager::SetItemText(unsigned int viewID, const QString& name)
{
    CViewElement* element = find(viewID);
    if (!element)
        return false;
    element->m_name = name;
    if (element->IsTabbedMode()) {
        if (m_tabBar)
            m_tabBar->SetTabWindowText(viewID, name);
    } else if (element->IsFloatingMode() && element->m_pUIManager) {
        if (CViewTopWidget* top = element->m_pUIManager->GetViewTopWnd()) {
            // The cast fails when the view's top window is not a PopupDialog; the new name is then
            // kept in the element alone.
            if (auto* window = dynamic_cast<PopupDialog*>(top->window()))
                window->setTabText(name);
        }
    }
    return true;
}

QString CMonitorViewManager::GetItemText(unsigned int viewID)
{
    CViewElement* element = find(viewID);
    return element ? element->m_name : QString();
}

bool CMonitorViewManager::SetItemData(unsigned int viewID, unsigned int value)
{
    CViewElement* element = find(viewID);
    if (!element)
        return false;
    element->m_itemData = value;
    return true;
}

unsigned int CMonitorViewManager::GetItemData(unsigned int viewID)
{
    CViewElement* element = find(viewID);
    // 0 stands both for an unknown view and for a view whose data is 0.
    return element ? element->m_itemData : 0;
}

CViewElement* CMonitorViewManager::GetViewContentByID(unsigned int viewID)
{
    return find(viewID);
}

// With several views of one type, the one with the lowest ID is returned, as the map is walked in
// key order.
CViewElement* CMonitorViewManager::GetViewContentByType(unsigned int viewType)
{
    for (const auto& entry : m_views) {
        if (entry.second->m_viewType == viewType)
            return entry.second;
    }
    return nullptr;
}

// When no tabbed view is shown or full screen, the caller's viewID is left unchanged.
bool CMonitorViewManager::GetTabShowViewID(unsigned int& viewID)
{
    for (const auto& entry : m_views) {
        const CViewElement* element = entry.second;
        if (element->IsTabbedMode() && (element->IsShowView() || element->IsFullScreen())) {
            viewID = entry.first;
            return true;
        }
    }
    return false;
}

unsigned int CMonitorViewManager::GetCount()
{
    return static_cast<unsigned int>(m_views.size());
}

// A position is the view ID of the element that the next GetNext returns, plus one, so that
// walks inside walks keep their own place and a view destroyed meanwhile is passed over.
namespace {
void* PositionOf(unsigned int viewID)
{
    // The added one keeps ID 0 apart from the null that ends a walk. Widening comes first, so on a
    // 64-bit platform even the largest ID does not wrap to 0.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(viewID) + 1);
}
} // namespace

void* CMonitorViewManager::GetHeadPosition()
{
    return m_views.empty() ? nullptr : PositionOf(m_views.begin()->first);
}

// lower_bound takes the given ID or the next higher one. With views 3, 5 and 9 and a position for
// 5, destroying 5 makes the call return 9. If nothing higher is left it returns null, so a caller
// has to check the element even when its position was not null.
CViewElement* CMonitorViewManager::GetNext(void*& position)
{
    const auto at = position ? m_views.lower_bound(static_cast<unsigned int>(reinterpret_cast<uintptr_t>(position) - 1))
                             : m_views.end();
    if (at == m_views.end()) {
        position = nullptr;
        return nullptr;
    }
    const auto next = std::next(at);
    position = next == m_views.end() ? nullptr : PositionOf(next->first);
    return at->second;
}

bool CMonitorViewManager::MayOpenView(unsigned int viewID)
{
    CViewElement* element = find(viewID);
    if (!element)
        return false;
    CViewAbstractFactory* factory = factoryOf(element->m_viewType);
    // A right of 0 means that the view type asks for none, and the user is not looked up.
    // Otherwise a user who cannot be found is refused.
    const unsigned long long right = factory ? factory->GetViewRight() : 0;
    if (right == 0)
        return true;
    // A system right, read from the user's own entry.
    const unsigned int userID = CAppBasicConfig::Instance()->GetCurrLoginUserID();
    CUserIterator users(userID);
    CUserNode* user = users.GetNext();
    return user && user->CheckNodeRight(userID, right);
}

unsigned int CMonitorViewManager::ShowLastTabItemView()
{
    // The program brings this view up by itself: never one the user may not open.
    unsigned int viewID = 0;
    if (m_tabBar) {
        const QList<CTabButton*> tabs = m_tabBar->tabs();
        // Tabs are tried from the last to the first: with tabs 4, 7 and 9 and no right to 9, view
        // 7 is shown. The loop stops at the first ID other than 0.
        for (auto it = tabs.crbegin(); it != tabs.crend() && viewID == 0; ++it) {
            if (MayOpenView((*it)->m_viewID))
                viewID = (*it)->m_viewID;
        }
    }
    if (viewID == 0) {
        CViewElement* pane = GetViewContentByType(kFuncPaneType);
        if (pane && MayOpenView(pane->m_viewID))
            viewID = pane->m_viewID;
    }
    if (viewID == 0)
        return 0;
    if (m_tabBar)
        m_tabBar->SelectItem(viewID);
    ShowView(viewID);
    return viewID;
}

bool CMonitorViewManager::IsCanDraged(unsigned int viewID)
{
    CViewElement* element = find(viewID);
    if (element && element->m_viewType == kFuncPaneType)
        return false;
    // Floating shows the view.
    if (element && !MayOpenView(viewID))
        return false;
    unsigned int count = 0;
    for (const auto& entry : m_views) {
        const CViewElement* e = entry.second;
        // Minimized and full-screen views do not count: one shown view beside two minimized ones
        // gives 1, and the drag is refused so that this last tabbed view stays.
        if (e->IsTabbedMode() && (e->IsShowView() || e->IsHideView()))
            ++count;
    }
    return count != 1;
}

QWidget* CMonitorViewManager::GetMainViewWnd()
{
    return m_mainViewWnd;
}

void CMonitorViewManager::Quit()
{
    // The first entry is fetched afresh in each round, so no iterator is held while a teardown
    // runs other code. No destroy event is sent here.
    while (!m_views.empty()) {
        const unsigned int viewID = m_views.begin()->first;
        CViewElement* element = m_views.begin()->second;
        // Saving has to come before DestroyView, which destroys the operation control.
        if (element->m_pOPCtrl)
            element->m_pOPCtrl->SaveInfo();
        DestroyView(element);
        delete element;
        m_views.erase(viewID);
    }
    m_mainViewWnd = nullptr;
    // Cleared only after the loop, because DestroyView needs the factories to take the halves
    // down.
    m_factories = nullptr;
}
