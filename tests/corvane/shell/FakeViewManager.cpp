/*
 * Implements CMonitorViewManager on an in-memory table, so shell code can run without real views.
 * The state sits in the single FakeViews object that fakeViews() returns, not in the manager, so
 * tests can fill the table beforehand and read it afterwards. Methods that stand for an action
 * append a string such as "ShowView:2" to calls, even when the view is unknown; lookups and plain
 * setters append nothing. The tests compare these strings literally, so their format must not
 * change. A test that needs a fresh state has to call reset().
 */
#include "FakeViewManager.h"

#include "corvane/views/FrameTabCtrl.h"

#include <algorithm>

FakeViews& fakeViews()
{
    static FakeViews views;
    return views;
}

// Adds a view or overwrites the one with the same ID; item data from an earlier add is kept. The
// returned reference stays valid while other views come and go, since std::map does not move its
// entries.
CViewElement& FakeViews::add(unsigned int id, unsigned int type, const QString& name, unsigned int state, unsigned int mode)
{
    CViewElement& e = views[id];
    e.m_viewID = id;
    e.m_viewType = type;
    e.m_name = name;
    e.m_state = state;
    e.m_mode = mode;
    // Replacing the manager deletes the previous one for this ID, so m_pUIManager must be set
    // again right after. The element only borrows the pointer; ui owns the object.
    ui[id].reset(new FakeUIManager(id));
    e.m_pUIManager = ui[id].get();
    return e;
}

// The elements go before ui because they hold raw pointers to the managers it owns. The tab bar is
// borrowed too, so it is only forgotten, not deleted.
void FakeViews::reset()
{
    views.clear();
    ui.clear();
    calls.clear();
    canDrag = true;
    refused.clear();
    tabBar = nullptr;
}

// Compares the whole entry: "MinView:2" does not match "MinView:21", and a mode switch is found
// only with its mode, as in "SwitchViewMode:2=3".
bool FakeViews::called(const std::string& call) const
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

namespace {
std::string rec(const char* what, unsigned int id)
{
    return std::string(what) + ":" + std::to_string(id);
}
} // namespace

CMonitorViewManager::CMonitorViewManager() = default;
CMonitorViewManager::~CMonitorViewManager() = default;

// Keeps the tab bar for MinView() and ShowLastTabItemView(), which skip their tab work while it is
// null. The parent and the factories are not used.
bool CMonitorViewManager::InitialViewFrame(QWidget*, std::map<unsigned int, CViewAbstractFactory*>*, CFrameTabCtrl* tabBar)
{
    fakeViews().tabBar = tabBar;
    fakeViews().calls.push_back("InitialViewFrame");
    return true;
}
void CMonitorViewManager::Quit() { fakeViews().calls.push_back("Quit"); }
// The view really enters the table, so later counts include it. It starts in the unknown state
// with mode 0, unlike a view a test adds itself, which defaults to state 3 and mode 2.
bool CMonitorViewManager::CreateView(unsigned int id, unsigned int type, const QString& name, signed char)
{
    fakeViews().calls.push_back(rec("CreateView", id));
    fakeViews().add(id, type, name, CViewElement::STATE_UNKNOWN, 0);
    return true;
}
// Ends the life of the element, so pointers to it must not be used afterwards. Its UI manager
// stays in ui until the ID is added again or reset() runs.
void CMonitorViewManager::DestroyView(unsigned int id)
{
    fakeViews().calls.push_back(rec("DestroyView", id));
    fakeViews().views.erase(id);
}
// Records under a name of its own, so a test can tell the two overloads apart. The element stays
// in the table, and null leaves no trace.
void CMonitorViewManager::DestroyView(CViewElement* element)
{
    if (element)
        fakeViews().calls.push_back(rec("DestroyElement", element->m_viewID));
}
bool CMonitorViewManager::HideView(unsigned int id)
{
    fakeViews().calls.push_back(rec("HideView", id));
    // ID 0 is refused even if the table has a view 0.
    return id != 0 && GetViewContentByID(id);
}
// Takes the tab off the bar whether or not the table knows the view; the result tells only whether
// it does.
bool CMonitorViewManager::MinView(unsigned int id)
{
    fakeViews().calls.push_back(rec("MinView", id));
    auto it = fakeViews().views.find(id);
    if (it != fakeViews().views.end())
        it->second.m_state = CViewElement::STATE_MIN;
    if (fakeViews().tabBar)
        fakeViews().tabBar->DeleteItem(id);
    return it != fakeViews().views.end();
}
// Leaves the state alone: a view added as hidden still counts as hidden after this call.
bool CMonitorViewManager::ShowView(unsigned int id)
{
    fakeViews().calls.push_back(rec("ShowView", id));
    return GetViewContentByID(id);
}
bool CMonitorViewManager::FullScreenView(unsigned int id)
{
    fakeViews().calls.push_back(rec("FullScreenView", id));
    return GetViewContentByID(id);
}
// Recorded before the lookup, so a switch of an unknown view appears in calls although it returns
// false.
bool CMonitorViewManager::SwitchViewMode(unsigned int id, int mode)
{
    fakeViews().calls.push_back(rec("SwitchViewMode", id) + "=" + std::to_string(mode));
    auto it = fakeViews().views.find(id);
    if (it == fakeViews().views.end())
        return false;
    it->second.m_mode = mode;
    return true;
}
// Only the size is recorded, for example "SetItemPosition:2=640x480"; the point is dropped.
bool CMonitorViewManager::SetItemPosition(unsigned int id, const QPoint&, const QSize& size)
{
    fakeViews().calls.push_back(rec("SetItemPosition", id) + "=" + std::to_string(size.width()) + "x" +
                                std::to_string(size.height()));
    return GetViewContentByID(id);
}
bool CMonitorViewManager::ReSizeView(unsigned int id, const QSize&)
{
    return GetViewContentByID(id);
}
unsigned int CMonitorViewManager::GetItemData(unsigned int id)
{
    CViewElement* e = GetViewContentByID(id);
    return e ? e->m_itemData : 0;
}
unsigned int CMonitorViewManager::GetCount()
{
    return static_cast<unsigned int>(fakeViews().views.size());
}
QWidget* CMonitorViewManager::GetMainViewWnd()
{
    return nullptr;
}
// A position is the view's ID plus 1, packed into a pointer, so that view 0 gives 1 and is not
// mistaken for the null that ends the walk.
void* CMonitorViewManager::GetHeadPosition()
{
    auto& v = fakeViews().views;
    return v.empty() ? nullptr : reinterpret_cast<void*>(static_cast<uintptr_t>(v.begin()->first) + 1);
}
// Walks the table in ID order. With views 1 and 3 the head is 2; the first call returns view 1 and
// sets the position to 4, the second returns view 3 and sets it to null.
CViewElement* CMonitorViewManager::GetNext(void*& position)
{
    auto& v = fakeViews().views;
    const unsigned int id = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(position) - 1);
    auto it = v.find(id);
    // Reached when the view at this position was erased during the walk, which then ends early. A
    // null position normally ends here too, as it wraps to the largest ID.
    if (it == v.end()) {
        position = nullptr;
        return nullptr;
    }
    auto next = std::next(it);
    position = next == v.end() ? nullptr : reinterpret_cast<void*>(static_cast<uintptr_t>(next->first) + 1);
    return &it->second;
}
CViewElement* CMonitorViewManager::GetViewContentByID(unsigned int id)
{
    auto it = fakeViews().views.find(id);
    return it == fakeViews().views.end() ? nullptr : &it->second;
}
// With several views of one type, the one with the lowest ID wins.
CViewElement* CMonitorViewManager::GetViewContentByType(unsigned int type)
{
    for (auto& p : fakeViews().views)
        if (p.second.m_viewType == type)
            return &p.second;
    return nullptr;
}
QString CMonitorViewManager::GetItemText(unsigned int id)
{
    CViewElement* e = GetViewContentByID(id);
    return e ? e->m_name : QString();
}
bool CMonitorViewManager::SetItemText(unsigned int id, const QString& name)
{
    CViewElement* e = GetViewContentByID(id);
    if (e)
        e->m_name = name;
    return e;
}
bool CMonitorViewManager::SetItemData(unsigned int id, unsigned int value)
{
    CViewElement* e = GetViewContentByID(id);
    if (e)
        e->m_itemData = value;
    return e;
}
// Takes the lowest ID among tabbed views that are shown or full screen. When there is none, viewID
// keeps the caller's value.
bool CMonitorViewManager::GetTabShowViewID(unsigned int& viewID)
{
    for (auto& p : fakeViews().views) {
        if (p.second.IsTabbedMode() && (p.second.IsShowView() || p.second.IsFullScreen())) {
            viewID = p.first;
            return true;
        }
    }
    return false;
}
// An unknown view is refused just like one listed in refused.
bool CMonitorViewManager::MayOpenView(unsigned int id)
{
    return GetViewContentByID(id) && !fakeViews().refused.count(id);
}
// Views of type 8 cannot be dragged, whatever canDrag says.
bool CMonitorViewManager::IsCanDraged(unsigned int id)
{
    CViewElement* e = GetViewContentByID(id);
    return fakeViews().canDrag && e && e->m_viewType != 8;
}
unsigned int CMonitorViewManager::ShowLastTabItemView()
{
    fakeViews().calls.push_back("ShowLastTabItemView");
    return fakeViews().tabBar ? fakeViews().tabBar->SelectLastItem() : 0;
}
