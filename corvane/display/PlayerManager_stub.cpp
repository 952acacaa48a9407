// Stand-in until this subsystem is built: does nothing.
#include "corvane/display/PlayerManager.h"

CPlayerManager::CPlayerManager() = default;
CPlayerManager::~CPlayerManager() = default;
bool CPlayerManager::Initial(signed char, CStreamCtrlAbstractFactroy*) { return true; }
void CPlayerManager::Quit() {}
