// Stand-in until the playback view is built: an empty page that frees what it is handed.
#include "corvane/playback/PlaybackViewTopWnd.h"

PlaybackViewTopWnd::PlaybackViewTopWnd(QWidget* parent, unsigned int)
    : CFuncPageViewLayerWidget(parent)
{
}
void PlaybackViewTopWnd::slot_NoSearchEventData(int) {}
void PlaybackViewTopWnd::slot_StringMsg(QString* message)
{
    delete message;
}
void PlaybackViewTopWnd::slot_ProcessRequestResult(tuint32, tuint_ptr result)
{
    // The integer carries an address: it has to be 0 or a PlaybackRequestResult created with new,
    // and the sender must not use it afterwards. The same holds for PlaybackFrameTime in
    // slot_UpdateTimeByFrame.
    delete reinterpret_cast<PlaybackRequestResult*>(result);
}
void PlaybackViewTopWnd::slot_UpdateTimeByFrame(int, tuint_ptr record)
{
    delete reinterpret_cast<PlaybackFrameTime*>(record);
}
void PlaybackViewTopWnd::slot_NotifyDeviceEventDataReach(tuint32, tuint32) {}
// This getter and the two after it answer null, so callers have to test the result.
PlaybackControlBar* PlaybackViewTopWnd::GetControlBar() const { return nullptr; }
PlaybackVideo* PlaybackViewTopWnd::GetVideoDisplay() const { return nullptr; }
PlaybackTimeSlider* PlaybackViewTopWnd::GetTimeSlider() const { return nullptr; }
