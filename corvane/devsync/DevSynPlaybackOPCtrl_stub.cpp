// Stand-in until synchronous playback is built: no display, no windows, nothing opened.
#include "corvane/devsync/DevSynPlaybackOPCtrl.h"

// Passes the view ID to the base and does nothing else, so constructing one reaches no stream
// control and no player.
CDevSynPlaybackOPCtrl::CDevSynPlaybackOPCtrl(unsigned int viewID)
    : CViewOPCtrlBase(viewID)
{
}
CDevSynPlaybackOPCtrl::~CDevSynPlaybackOPCtrl() = default;
bool CDevSynPlaybackOPCtrl::Initial(CViewElement*) { return false; }
void CDevSynPlaybackOPCtrl::Quit() {}
bool CDevSynPlaybackOPCtrl::Resume() { return false; }
bool CDevSynPlaybackOPCtrl::Suspend() { return false; }
// Null because no display is made here; a caller has to test the pointer before using it.
CVideoDisplayWndManager* CDevSynPlaybackOPCtrl::GetDisplayWndManager() const { return nullptr; }
// The observer is not kept, so it receives no frames from here and DetachObserver has nothing to
// undo.
void CDevSynPlaybackOPCtrl::AttachObserver(CSyncObserver<CDecodeFrameData*>*) {}
void CDevSynPlaybackOPCtrl::DetachObserver() {}
bool CDevSynPlaybackOPCtrl::ChangeSynPlayTime(const unsigned long long&) { return false; }
bool CDevSynPlaybackOPCtrl::PlayToSpecialSpeed(int, unsigned int, int) { return false; }
bool CDevSynPlaybackOPCtrl::IsSuccessOpenEvent(int) const { return false; }
bool CDevSynPlaybackOPCtrl::IsSuccessOpenInStream(int) const { return false; }
bool CDevSynPlaybackOPCtrl::IsStreamNormalEnd(int) const { return false; }
bool CDevSynPlaybackOPCtrl::IsSynWait(int) const { return false; }
int CDevSynPlaybackOPCtrl::GetSynSpeed() const { return 0; }
