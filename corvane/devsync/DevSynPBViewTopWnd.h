// Main page of a synchronous playback view; its slots receive the view window's queued signals.
#pragma once

#include <QString>

#include "corvane/views/FuncPageViewLayerWidget.h"
#include "corvane/views/PlaybackRecords.h"

class DevSynPBResourceCtrl;
class DevSynPBVideoDisplay;
class PlaybackTimeSlider;

class DevSynPBViewTopWnd : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    DevSynPBViewTopWnd(QWidget* parent, unsigned int viewID);
    // The page's parts; null while there are none.
    DevSynPBResourceCtrl* GetResourceCtrl() const;
    DevSynPBVideoDisplay* GetVideoDisplay() const; // the display UI of the video border
    PlaybackTimeSlider* GetTimeSlider() const;

public slots:
    // Takes the message and deletes it.
    void slot_StringMsg(QString* message);
    // Takes the PlaybackRequestResult and deletes it.
    void slot_RequestResult(tuint32 code, tint_ptr* result);
    // Takes the PlaybackFrameTime and deletes it.
    void slot_UpdateTimeByFrame(int cell, tint_ptr* record);
    void slot_NoSearchEventData(int cell);
    void slot_NotifyDeviceEventDataReach(tuint32 streamID, tuint32 channel);
};
