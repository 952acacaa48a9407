// Stand-in until alarm handling is built: no display, no windows.
#include "corvane/Alarm/AlarmPreviewOPCtrl.h"

// The second argument is unnamed and goes unused; only the view ID is passed on, to the base.
CAlarmPreviewOPCtrl::CAlarmPreviewOPCtrl(unsigned int viewID, CHelperBase*)
    : CViewOPCtrlBase(viewID)
{
}
CAlarmPreviewOPCtrl::~CAlarmPreviewOPCtrl() = default;
bool CAlarmPreviewOPCtrl::Initial(CViewElement*) { return false; }
void CAlarmPreviewOPCtrl::Quit() {}
bool CAlarmPreviewOPCtrl::Resume() { return false; }
bool CAlarmPreviewOPCtrl::Suspend() { return false; }

// No windows yet: the walk yields none.
CAlarmPreviewOPCtrl::CAlarmPreviewIterator::CAlarmPreviewIterator(CAlarmPreviewOPCtrl* ctrl, int window)
    : m_ctrl(ctrl), m_window(window)
{
}
bool CAlarmPreviewOPCtrl::CAlarmPreviewIterator::HasNext() const { return false; }
// HasNext() is false from the start, so a loop that tests it first never gets here. A direct call
// returns 0xFFFFFFFF whichever window was given.
unsigned int CAlarmPreviewOPCtrl::CAlarmPreviewIterator::GetNext() { return 0xFFFFFFFFu; }
bool CAlarmPreviewOPCtrl::CAlarmPreviewIterator::IsHasImage(unsigned int) const { return false; }
// The output reference is left untouched, so a caller must test the result before reading its
// variable.
bool CAlarmPreviewOPCtrl::CAlarmPreviewIterator::GetChannelID(unsigned int, unsigned int&) const { return false; }
