// Main page of a device-synchronous playback view: the side bar (calendar, record-type legend,
// channel tree, search), the video pane in its border and the time scale. It runs the one-second
// clock that keeps the windows in step, and its slots receive the view window's queued signals.
#pragma once

#include <QLabel>
#include <QString>
#include <QTimer>

#include "corvane/playback/PlaybackPageBase.h"

class BEXLabel;
class CDevSynPlaybackOPCtrl;
class DevSynPBVideoDisplay;

namespace PLAYBACK {

// The colours of the four record types, as the time scale draws them; no controls.
class DSRecordTypeGroup : public RecordTypeFrame
{
    Q_OBJECT
public:
    explicit DSRecordTypeGroup(QWidget* parent = nullptr);
    void ResetCtrlState() {}

signals:
    void sig_RecordTypeChange();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BEXLabel* m_manual;
    BEXLabel* m_motion;
    BEXLabel* m_schedule;
    BEXLabel* m_sensor;
};

} // namespace PLAYBACK

class DevSynPBResourceCtrl : public PlaybackSideBarBase
{
    Q_OBJECT
public:
    DevSynPBResourceCtrl(unsigned int viewID, QWidget* parent = nullptr);
    ~DevSynPBResourceCtrl() override;

    PLAYBACK::DSRecordTypeGroup* legend() const { return m_legend; }

signals:
    void sig_DeleteAreaTree(tuint32 nodeID, tuint32 nodeType);

public slots:
    void slot_RecordTypeChange();
    void slot_RecordSearch() override;
    void slot_DeleteAreaTree(tuint32 nodeID, tuint32 nodeType);
    void slot_TreeDoubleClicked(QTreeWidgetItem* item, int column) override;
    bool slot_OpenChannelRecord(tuint32 channelID, int window);

protected:
    void showEvent(QShowEvent* event) override;

private:
    CDevSynPlaybackOPCtrl* Controller() const;
    // The one-window rule: false (after the warning) when the channel plays in another window.
    bool OnlyHere(unsigned int channel, int window);

    PLAYBACK::DSRecordTypeGroup* m_legend = nullptr;
};

class DevSynPBViewTopWnd : public PlaybackPageBase
{
    Q_OBJECT
public:
    DevSynPBViewTopWnd(QWidget* parent, unsigned int viewID);
    // The page's parts.
    DevSynPBResourceCtrl* GetResourceCtrl() const { return m_resource; }
    DevSynPBVideoDisplay* GetVideoDisplay() const { return m_video; } // the display UI of the video border
    int syncInterval() const { return m_syncTimer.interval(); }

public slots:
    void slot_SynTimerReach();
    // Takes the message and deletes it; an empty text is shown too.
    void slot_StringMsg(QString* message);
    // Takes the PlaybackRequestResult and deletes it.
    void slot_RequestResult(tuint32 code, tint_ptr* result);
    // Takes the PlaybackFrameTime and deletes it.
    void slot_UpdateTimeByFrame(int cell, tint_ptr* record);
    void slot_NoSearchEventData(int cell);
    void slot_NotifyDeviceEventDataReach(tuint32 streamID, tuint32 channel);
    void slot_FullScreen(bool on);

private:
    CDevSynPlaybackOPCtrl* Controller() const;

    DevSynPBResourceCtrl* m_resource;
    DevSynPBVideoDisplay* m_video;
};
