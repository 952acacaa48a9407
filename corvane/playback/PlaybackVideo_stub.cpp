// Stand-in until the playback view is built: no display frame, no controls.
#include "corvane/playback/PlaybackVideo.h"

PlaybackVideo::PlaybackVideo(QWidget* parent)
    : QWidget(parent)
{
}
PlaybackVideo::~PlaybackVideo() = default;
// Callers get a null frame here and have to test it before use. The state updates below accept
// their arguments and drop them, so calling them repeatedly or in another order changes nothing.
QWidget* PlaybackVideo::GetDisplayFrame() const { return nullptr; }
void PlaybackVideo::UpdateButtonState(unsigned int) {}
void PlaybackVideo::UpdatePlayControlBtnState(bool, bool, bool, bool) {}
void PlaybackVideo::UpdatePlaySpeedSliderState(bool, int) {}
void PlaybackVideo::UpdateBackUpBtnState(bool, bool, bool) {}
void PlaybackVideo::Update(MV_INTERACTION_DEF::event_notify_param, CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
}

PlaybackControlBar::PlaybackControlBar(QWidget* parent)
    : QWidget(parent)
{
}
PlaybackControlBar::~PlaybackControlBar() = default;
