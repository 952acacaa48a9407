// The playback page's split-screen area with its play, speed and backup controls; an observer of
// view events.
#pragma once

#include <QWidget>

#include "corvane/views/MonitorViewManager.h"
#include "layer3_abstract/Observer.h"

class PlaybackVideo : public QWidget, public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    explicit PlaybackVideo(QWidget* parent = nullptr);
    ~PlaybackVideo() override;

    // The frame that holds the display cells.
    QWidget* GetDisplayFrame() const;
    void UpdateButtonState(unsigned int count);
    void UpdatePlayControlBtnState(bool play, bool pause, bool stop, bool frame);
    void UpdatePlaySpeedSliderState(bool enabled, int value);
    void UpdateBackUpBtnState(bool backup, bool capture, bool clip);
    void Update(MV_INTERACTION_DEF::event_notify_param param,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
};

// The playback page's bar of search and channel controls.
class PlaybackControlBar : public QWidget
{
public:
    explicit PlaybackControlBar(QWidget* parent = nullptr);
    ~PlaybackControlBar() override;
};
