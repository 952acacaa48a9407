// Stand-in until the view framework is built: a view manager that holds no view.
#include "corvane/views/MonitorViewManager.h"

CMonitorViewManager::CMonitorViewManager() = default;
CMonitorViewManager::~CMonitorViewManager() = default;

// Keeps none of its arguments and reports success, so start-up code that tests the result carries
// on with an empty manager.
bool CMonitorViewManager::InitialViewFrame(QWidget*, std::map<unsigned int, CViewAbstractFactory*>*, CFrameTabCtrl*)
{
    return true;
}
void CMonitorViewManager::Quit() {}
// Refuses each view and records nothing, so a later lookup of the same ID still gives null.
bool CMonitorViewManager::CreateView(unsigned int, unsigned int, const QString&, signed char) { return false; }
void CMonitorViewManager::DestroyView(unsigned int) {}
void CMonitorViewManager::HideView(unsigned int) {}
void CMonitorViewManager::MinView(unsigned int) {}
void CMonitorViewManager::ShowView(unsigned int) {}
void CMonitorViewManager::FullScreenView(unsigned int) {}
bool CMonitorViewManager::SwitchViewMode(unsigned int, unsigned int) { return false; }
void CMonitorViewManager::SetItemPosition(unsigned int, const QPoint&, const QSize&) {}
// Null is the end mark of a walk, so a loop of the form "while (pos)" ends before its first
// GetNext.
void* CMonitorViewManager::GetHeadPosition() { return nullptr; }
CViewElement* CMonitorViewManager::GetNext(void*& position)
{
    // Clearing the position ends a walk even for a caller that did not start from GetHeadPosition.
    position = nullptr;
    return nullptr;
}
CViewElement* CMonitorViewManager::GetViewContentByID(unsigned int) { return nullptr; }
CViewElement* CMonitorViewManager::GetViewContentByType(unsigned int) { return nullptr; }
QString CMonitorViewManager::GetItemText(unsigned int) { return QString(); }
void CMonitorViewManager::SetItemText(unsigned int, const QString&) {}
void CMonitorViewManager::SetItemData(unsigned int, unsigned int) {}
// Leaves the out value as the caller set it, so only the result may be tested.
bool CMonitorViewManager::GetTabShowViewID(unsigned int&) { return false; }
bool CMonitorViewManager::IsCanDraged(unsigned int) { return false; }
// 0 stands for no view, so callers must test it before using it as an ID.
unsigned int CMonitorViewManager::ShowLastTabItemView() { return 0; }
