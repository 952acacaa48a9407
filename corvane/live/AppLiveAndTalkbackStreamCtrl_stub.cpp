// Stand-in until this subsystem is built: does nothing.
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"

// Gives the stream controller bodies with no effect: Initial and Start return true without making
// a thread or registering observers, and Stop and Quit are empty.
CAppLiveAndTalkbackStreamCtrl::CAppLiveAndTalkbackStreamCtrl() = default;
CAppLiveAndTalkbackStreamCtrl::~CAppLiveAndTalkbackStreamCtrl() = default;
bool CAppLiveAndTalkbackStreamCtrl::Initial() { return true; }
bool CAppLiveAndTalkbackStreamCtrl::Start() { return true; }
void CAppLiveAndTalkbackStreamCtrl::Stop() {}
void CAppLiveAndTalkbackStreamCtrl::Quit() {}
