// Stand-in until this subsystem is built: does nothing.
#include "corvane/devconfig/AppConfigCtrl.h"

CAppConfigCtrl::CAppConfigCtrl() = default;
CAppConfigCtrl::~CAppConfigCtrl() = default;
bool CAppConfigCtrl::Initial(CHelperBase*) { return true; }
void CAppConfigCtrl::Ready() {}
bool CAppConfigCtrl::Start() { return true; }
void CAppConfigCtrl::Stop() {}
void CAppConfigCtrl::UnReady() {}
void CAppConfigCtrl::Quit() {}
