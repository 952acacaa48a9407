// Stand-in until this subsystem is built: does nothing.
#include "corvane/Alarm/AppNetTriggerCtrl.h"

CAppNetTriggerCtrl::CAppNetTriggerCtrl() = default;
CAppNetTriggerCtrl::~CAppNetTriggerCtrl() = default;
bool CAppNetTriggerCtrl::Start() { return true; }
void CAppNetTriggerCtrl::Stop() {}
