// Stand-in until this subsystem is built: does nothing.
#include "corvane/system/AppLogCtrl.h"

CAppLogCtrl::CAppLogCtrl() = default;
CAppLogCtrl::~CAppLogCtrl() = default;
bool CAppLogCtrl::Initial() { return true; }
void CAppLogCtrl::Ready() {}
void CAppLogCtrl::UnReady() {}
void CAppLogCtrl::Quit() {}
void CAppLogCtrl::AddLogSysStart() {}
void CAppLogCtrl::AddLogSysShutdown() {}
void CAppLogCtrl::AddLogLogin() {}
void CAppLogCtrl::AddLogLogout() {}
