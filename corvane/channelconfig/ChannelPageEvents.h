// One observer of a controller for all channel pages. Every result and stream failure of the
// program reaches the pages; through this, the controller's observer list makes one call per
// event instead of one per page, and each page is called only for its own task (Awaits).
#pragma once

#include "corvane/views/MonitorViewManager.h"
#include "layer3_abstract/Observer.h"

class DeviceMonitorSpotConfigBaseDlg;

namespace ChannelPageEvents {

// The page receives the source's events through the source's one shared observer (GUI thread).
void Join(CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source, DeviceMonitorSpotConfigBaseDlg* page);
// The page receives nothing more; returns when no other thread is inside a call to it.
void Leave(DeviceMonitorSpotConfigBaseDlg* page);

} // namespace ChannelPageEvents
