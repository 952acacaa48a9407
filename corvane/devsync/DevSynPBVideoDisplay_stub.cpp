// Stand-in until synchronous playback is built: no display frame, no controls.
#include "corvane/devsync/DevSynPBVideoDisplay.h"

DevSynPBVideoDisplay::DevSynPBVideoDisplay(QWidget* parent)
    : QWidget(parent)
{
}
DevSynPBVideoDisplay::~DevSynPBVideoDisplay() = default;
QWidget* DevSynPBVideoDisplay::GetDisplayFrame() const { return nullptr; }
void DevSynPBVideoDisplay::UpdateButtonState(unsigned int) {}
void DevSynPBVideoDisplay::UpdatePlayControlBtnState(bool, bool, bool, bool) {}
void DevSynPBVideoDisplay::UpdatePlaySpeedSliderState(bool, int) {}
void DevSynPBVideoDisplay::slot_ThreadUpdateUI(tuint32, int) {}
void DevSynPBVideoDisplay::Update(MV_INTERACTION_DEF::event_notify_param,
                                  CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
}

DevSynPBResourceCtrl::DevSynPBResourceCtrl(QWidget* parent)
    : QWidget(parent)
{
}
DevSynPBResourceCtrl::~DevSynPBResourceCtrl() = default;
