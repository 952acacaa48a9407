// Stand-in until the playback view is built: no events, nothing drawn.
#include "corvane/playback/PlaybackTimeSlider.h"

// Gives the time slider empty bodies, so pages that use it keep working with no rows or recordings
// behind it. Setters drop their arguments and queries give fixed answers: no events, second 0, and
// a null QDate.
PlaybackTimeSlider::PlaybackTimeSlider(QWidget* parent)
    : QWidget(parent)
{
}
PlaybackTimeSlider::~PlaybackTimeSlider() = default;
void PlaybackTimeSlider::resetByCount(int, bool) {}
void PlaybackTimeSlider::SelectChannel(int) {}
void PlaybackTimeSlider::AdjustChannelVisible(int) {}
bool PlaybackTimeSlider::hasChannelEvent(int) const { return false; }
unsigned int PlaybackTimeSlider::GetChannelCurTime(int) const { return 0; }
void PlaybackTimeSlider::AdjustPosTimeVisible(unsigned int) {}
// Second 0 is also a real time, midnight, so a caller tells an empty row by hasChannelEvent being
// false, not by this value.
unsigned int PlaybackTimeSlider::GetChannelEventFirstTime(int) const { return 0; }
unsigned int PlaybackTimeSlider::GetChannelEventLastTime(int) const { return 0; }
QDate PlaybackTimeSlider::GetEventDate(int) const { return QDate(); }
void PlaybackTimeSlider::SetEventDate(int, const QDate&) {}
void PlaybackTimeSlider::UpdateCurrentTimeByFrame(int, unsigned int) {}
void PlaybackTimeSlider::clearChannelEvent() {}
void PlaybackTimeSlider::clearChannelEvent(int) {}
void PlaybackTimeSlider::resetChannelEvent(int, const QList<MV_INTERACTION_DEF::_event_info>&) {}
void PlaybackTimeSlider::slot_HandSetPlayPos(unsigned int, int) {}
