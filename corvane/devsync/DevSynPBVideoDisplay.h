// The synchronous-playback page's split-screen area with its play and speed controls, and the
// page's device and channel choice.
#pragma once

#include <QWidget>

#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/PlaybackRecords.h"
#include "layer3_abstract/Observer.h"

class DevSynPBVideoDisplay : public QWidget, public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    explicit DevSynPBVideoDisplay(QWidget* parent = nullptr);
    ~DevSynPBVideoDisplay() override;

    // The frame that holds the display cells.
    QWidget* GetDisplayFrame() const;
    void UpdateButtonState(unsigned int count);
    void UpdatePlayControlBtnState(bool play, bool pause, bool stop, bool frame);
    void UpdatePlaySpeedSliderState(bool enabled, int value);
    // Connected queued from the view window.
    void slot_ThreadUpdateUI(tuint32 code, int cell);
    void Update(MV_INTERACTION_DEF::event_notify_param param,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
};

class DevSynPBResourceCtrl : public QWidget
{
public:
    explicit DevSynPBResourceCtrl(QWidget* parent = nullptr);
    ~DevSynPBResourceCtrl() override;
};
