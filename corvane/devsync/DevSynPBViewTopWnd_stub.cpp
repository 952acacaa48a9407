// Stand-in until synchronous playback is built: an empty page that frees what it is handed.
#include "corvane/devsync/DevSynPBViewTopWnd.h"

DevSynPBViewTopWnd::DevSynPBViewTopWnd(QWidget* parent, unsigned int)
    : CFuncPageViewLayerWidget(parent)
{
}
// Ownership of message passes to this slot, so a sender must allocate it with new and not touch it
// after the call.
void DevSynPBViewTopWnd::slot_StringMsg(QString* message)
{
    delete message;
}
void DevSynPBViewTopWnd::slot_RequestResult(tuint32, tint_ptr* result)
{
    // The pointer arrives under a neutral type; delete has to go through the type the sender
    // allocated, or the wrong destructor would run.
    delete reinterpret_cast<PlaybackRequestResult*>(result);
}
void DevSynPBViewTopWnd::slot_UpdateTimeByFrame(int, tint_ptr* record)
{
    delete reinterpret_cast<PlaybackFrameTime*>(record);
}
void DevSynPBViewTopWnd::slot_NoSearchEventData(int) {}
void DevSynPBViewTopWnd::slot_NotifyDeviceEventDataReach(tuint32, tuint32) {}
// Callers have to test for null here.
DevSynPBResourceCtrl* DevSynPBViewTopWnd::GetResourceCtrl() const { return nullptr; }
DevSynPBVideoDisplay* DevSynPBViewTopWnd::GetVideoDisplay() const { return nullptr; }
PlaybackTimeSlider* DevSynPBViewTopWnd::GetTimeSlider() const { return nullptr; }
