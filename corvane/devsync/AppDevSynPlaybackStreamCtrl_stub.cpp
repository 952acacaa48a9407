// Stand-in until this subsystem is built: does nothing.
#include "corvane/devsync/AppDevSynPlaybackStreamCtrl.h"

CAppDevSynPlaybackStreamCtrl::CAppDevSynPlaybackStreamCtrl() = default;
CAppDevSynPlaybackStreamCtrl::~CAppDevSynPlaybackStreamCtrl() = default;
bool CAppDevSynPlaybackStreamCtrl::Initial() { return true; }
void CAppDevSynPlaybackStreamCtrl::Ready() {}
void CAppDevSynPlaybackStreamCtrl::UnReady() {}
void CAppDevSynPlaybackStreamCtrl::Quit() {}
