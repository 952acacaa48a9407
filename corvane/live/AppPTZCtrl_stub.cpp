// Stand-in until this subsystem is built: does nothing.
#include "corvane/live/AppPTZCtrl.h"

CAppPTZCtrl::CAppPTZCtrl() = default;
CAppPTZCtrl::~CAppPTZCtrl() = default;
bool CAppPTZCtrl::SetHelper(CHelperBase*) { return true; }
