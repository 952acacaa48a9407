// What the playback pane and the device-synchronous pane share: node and view look-ups, the
// snapshot writer thread, the selection frame and the hover bar's place on a window.
#pragma once

#include <QString>

class CVideoDisplayWndManager;
class CViewOPCtrlBase;
class PlaybackTimeSlider;
class PlaybackTXBar;
class QThreadPool;
class QWidget;

namespace PlaybackPane {

// The channel's full name; empty when the node is gone or no channel.
QString ChannelFullName(unsigned int channel);
bool IsExistingChannel(unsigned int channel);
bool IsViewFullScreen(unsigned int viewID);
// The view's controller; null when the view is missing.
CViewOPCtrlBase* OPCtrlOf(unsigned int viewID);
// The view's controller of type Ctrl; null when the view is missing or its controller another.
template <class Ctrl>
Ctrl* ControllerOf(unsigned int viewID)
{
    return dynamic_cast<Ctrl*>(OPCtrlOf(viewID));
}
// The view's element `id`; null when the view or the element is missing.
QWidget* ElementOf(unsigned int viewID, unsigned int id);
// The view's time scale, registered under `element`; null when the view or the element is missing.
PlaybackTimeSlider* TimeSliderOf(unsigned int viewID, unsigned int element);
// One thread: pictures and their notices keep their order.
QThreadPool* SnapshotWriter();
// The selected window's rectangle, 2 pixels larger on every side, filled green on the pane.
void PaintSelectionFrame(QWidget* pane, const QWidget* frame, CVideoDisplayWndManager* display);
// The hover bar over the bottom 30 pixels of a window, only while the pane's top-level window or
// the bar is active.
void PlaceHoverBar(QWidget* pane, const QWidget* frame, CVideoDisplayWndManager* display, PlaybackTXBar* bar,
                   int cell);

} // namespace PlaybackPane
