// Stand-in until this subsystem is built: does nothing.
#include "corvane/playback/AppPlaybackStreamCtrl.h"

CAppPlaybackStreamCtrl::CAppPlaybackStreamCtrl() = default;
CAppPlaybackStreamCtrl::~CAppPlaybackStreamCtrl() = default;
void CAppPlaybackStreamCtrl::Ready() {}
void CAppPlaybackStreamCtrl::UnReady() {}
