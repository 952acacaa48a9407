/*
 * Gives the alarm-preview control, its page and its display widget small bodies that open no
 * streams and leave traces a test can read. A control is listed in `alarmControls` from
 * construction to destruction, and the display widget appends the events it receives to
 * `alarmUIEvents`. The page finds its parts by object name.
 */
#include "ControlFakes.h"

#include "corvane/Alarm/AlarmPreviewOPCtrl.h"
#include "corvane/Alarm/Zanth_AlarmPreviewFuncPageMain.h"
#include "corvane/Alarm/Zanth_AlarmVideoDisplayandFuncUI.h"

#include <QFrame>

namespace fakes {

std::set<const CLiveVideoOPCtrl*> alarmControls;
// Grows with each Update and is not emptied here, so a test that counts events has to clear it
// first.
std::vector<unsigned int> alarmUIEvents;

} // namespace fakes

// ---- alarm-preview control: the real display of the live base, no cells opened

CAlarmPreviewOPCtrl::CAlarmPreviewOPCtrl(unsigned int viewID, CHelperBase* logHook)
    : CViewOPCtrlBase(viewID), CLiveVideoOPCtrl(logHook)
{
    fakes::alarmControls.insert(this);
}
CAlarmPreviewOPCtrl::~CAlarmPreviewOPCtrl()
{
    fakes::alarmControls.erase(this);
}
bool CAlarmPreviewOPCtrl::Initial(CViewElement*) { return true; }
void CAlarmPreviewOPCtrl::Quit() {}
bool CAlarmPreviewOPCtrl::Resume() { return true; }
bool CAlarmPreviewOPCtrl::Suspend() { return true; }

// ---- alarm-preview page: a display frame

Zanth_AlarmVideoDisplayandFuncUI::Zanth_AlarmVideoDisplayandFuncUI(QWidget* parent)
    : QWidget(parent)
{
    // GetVideoDisplayAndFuncUI looks this name up, and GetDisplayFrame looks up "display"; a
    // changed name makes the lookup return null.
    setObjectName("alarmUI");
    (new QFrame(this))->setObjectName("display");
}
Zanth_AlarmVideoDisplayandFuncUI::~Zanth_AlarmVideoDisplayandFuncUI() = default;
QWidget* Zanth_AlarmVideoDisplayandFuncUI::GetDisplayFrame() const
{
    return findChild<QWidget*>("display");
}
void Zanth_AlarmVideoDisplayandFuncUI::Update(MV_INTERACTION_DEF::event_notify_param param,
                                              CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    fakes::alarmUIEvents.push_back(static_cast<unsigned int>(param.words[0]));
}

Zanth_AlarmPreviewFuncPageMain::Zanth_AlarmPreviewFuncPageMain(QWidget* parent, unsigned int)
    : CFuncPageViewLayerWidget(parent)
{
    // The page owns the widget as its Qt parent, so no pointer is kept.
    new Zanth_AlarmVideoDisplayandFuncUI(this);
}
Zanth_AlarmVideoDisplayandFuncUI* Zanth_AlarmPreviewFuncPageMain::GetVideoDisplayAndFuncUI() const
{
    return static_cast<Zanth_AlarmVideoDisplayandFuncUI*>(findChild<QWidget*>("alarmUI"));
}
