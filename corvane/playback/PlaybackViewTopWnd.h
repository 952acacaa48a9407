// Main page of a playback view; its slots receive the view window's queued signals.
#pragma once

#include <QString>

#include "corvane/views/FuncPageViewLayerWidget.h"
#include "corvane/views/PlaybackRecords.h"

class PlaybackControlBar;
class PlaybackTimeSlider;
class PlaybackVideo;

class PlaybackViewTopWnd : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    PlaybackViewTopWnd(QWidget* parent, unsigned int viewID);
    // The page's parts; null while there are none.
    PlaybackControlBar* GetControlBar() const;
    PlaybackVideo* GetVideoDisplay() const; // the display UI of the video border
    PlaybackTimeSlider* GetTimeSlider() const;

public slots:
    void slot_NoSearchEventData(int cell);
    // Takes the message and deletes it.
    void slot_StringMsg(QString* message);
    // Takes the PlaybackRequestResult at result and deletes it.
    void slot_ProcessRequestResult(tuint32 code, tuint_ptr result);
    // Takes the PlaybackFrameTime at record and deletes it.
    void slot_UpdateTimeByFrame(int cell, tuint_ptr record);
    void slot_NotifyDeviceEventDataReach(tuint32 streamID, tuint32 channel);
};
