// Stand-in until the alarm-preview page is built: no display frame.
#include "corvane/Alarm/Zanth_AlarmVideoDisplayandFuncUI.h"

Zanth_AlarmVideoDisplayandFuncUI::Zanth_AlarmVideoDisplayandFuncUI(QWidget* parent)
    : QWidget(parent)
{
}
Zanth_AlarmVideoDisplayandFuncUI::~Zanth_AlarmVideoDisplayandFuncUI() = default;
QWidget* Zanth_AlarmVideoDisplayandFuncUI::GetDisplayFrame() const
{
    // The result is null on each call, so a caller has to test it before using it as a widget or a
    // parent.
    return nullptr;
}
// Notifications end here: nothing is read from the event or kept.
void Zanth_AlarmVideoDisplayandFuncUI::Update(MV_INTERACTION_DEF::event_notify_param,
                                              CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
}
