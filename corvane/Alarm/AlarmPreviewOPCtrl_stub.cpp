// Stand-in until alarm handling is built: no display, no windows.
#include "corvane/Alarm/AlarmPreviewOPCtrl.h"

CAlarmPreviewOPCtrl::CAlarmPreviewOPCtrl(unsigned int viewID, CHelperBase*)
    : CViewOPCtrlBase(viewID)
{
}
CAlarmPreviewOPCtrl::~CAlarmPreviewOPCtrl() = default;
bool CAlarmPreviewOPCtrl::Initial(CViewElement*) { return false; }
void CAlarmPreviewOPCtrl::Quit() {}
bool CAlarmPreviewOPCtrl::Resume() { return false; }
bool CAlarmPreviewOPCtrl::Suspend() { return false; }
