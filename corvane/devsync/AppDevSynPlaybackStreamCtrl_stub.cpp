// Stand-in until this subsystem is built: does nothing.
#include "corvane/devsync/AppDevSynPlaybackStreamCtrl.h"

CAppDevSynPlaybackStreamCtrl::CAppDevSynPlaybackStreamCtrl() = default;
CAppDevSynPlaybackStreamCtrl::~CAppDevSynPlaybackStreamCtrl() = default;
// Start-up goes on as if this control were ready, since the answer is true although nothing was
// set up.
bool CAppDevSynPlaybackStreamCtrl::Initial() { return true; }
void CAppDevSynPlaybackStreamCtrl::Ready() {}
void CAppDevSynPlaybackStreamCtrl::UnReady() {}
void CAppDevSynPlaybackStreamCtrl::Quit() {}
// The receiver isn't kept, so no packet reaches it, and removing one that was never added does
// nothing.
void CAppDevSynPlaybackStreamCtrl::AddOutStreamObsever(CStreamCaptureObserver*) {}
void CAppDevSynPlaybackStreamCtrl::DelOutStreamObsever(CStreamCaptureObserver*) {}
void CAppDevSynPlaybackStreamCtrl::AddObserver(CObserver<MV_INTERACTION_DEF::event_notify_param>*) {}
void CAppDevSynPlaybackStreamCtrl::DeleteObserver(CObserver<MV_INTERACTION_DEF::event_notify_param>*) {}
