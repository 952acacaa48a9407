// Main page of a playback view: the side bar with calendar, record types and channel tree, the
// video pane in its border, and the time scale; its slots receive the view window's queued
// signals, and it owns the one-second timer of synchronous playback.
#pragma once

#include <QLabel>
#include <QString>
#include <QTimer>

#include "corvane/playback/PlaybackPageBase.h"

class BEXCheckBox;
class CCompatiblePlaybackOPCtrl;
class PlaybackVideo;

namespace PLAYBACK {

// The four record-type boxes, coloured like the time scale, and the synchronous-playback box.
class RecordTypeGroup : public RecordTypeFrame
{
    Q_OBJECT
public:
    explicit RecordTypeGroup(QWidget* parent = nullptr);
    // Manual 0x1, schedule 0x2, motion 0x4, sensor 0x8; 0xFF for all four.
    unsigned int mask() const;
    BEXCheckBox* box(int i) const { return m_boxes[i]; } // manual, motion, schedule, sensor
    BEXCheckBox* synBox() const { return m_syn; }

signals:
    void sig_RecordTypeChange();
    void sig_SynchPlayback(int state);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BEXCheckBox* m_boxes[4];
    BEXCheckBox* m_syn;
};

} // namespace PLAYBACK

class PlaybackControlBar : public PlaybackSideBarBase
{
    Q_OBJECT
public:
    PlaybackControlBar(unsigned int viewID, QWidget* parent = nullptr);
    ~PlaybackControlBar() override;

    PLAYBACK::RecordTypeGroup* recordTypes() const { return m_types; }

public slots:
    void slot_RecordTypeChange();
    void slot_SynchPlayback(int state);
    void slot_RecordSearch() override;
    void slot_TreeDoubleClicked(QTreeWidgetItem* item, int column) override;
    bool slot_OpenChannelRecord(tuint32 channelID, int window);

private:
    CCompatiblePlaybackOPCtrl* Controller() const;

    PLAYBACK::RecordTypeGroup* m_types = nullptr;
};

class PlaybackViewTopWnd : public PlaybackPageBase
{
    Q_OBJECT
public:
    PlaybackViewTopWnd(QWidget* parent, unsigned int viewID);
    // The page's parts.
    PlaybackControlBar* GetControlBar() const { return m_controlBar; }
    PlaybackVideo* GetVideoDisplay() const { return m_video; } // the display UI of the video border
    void SwitchSynPlayback(bool on);

public slots:
    void slot_SynTimerTimeout();
    void slot_NoSearchEventData(int cell);
    // Takes the message and deletes it.
    void slot_StringMsg(QString* message);
    // Takes the PlaybackRequestResult at result and deletes it.
    void slot_ProcessRequestResult(tuint32 code, tuint_ptr result);
    // Takes the PlaybackFrameTime at record and deletes it.
    void slot_UpdateTimeByFrame(int cell, tuint_ptr record);
    void slot_NotifyDeviceEventDataReach(tuint32 streamID, tuint32 channel);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CCompatiblePlaybackOPCtrl* Controller() const;

    PlaybackControlBar* m_controlBar;
    PlaybackVideo* m_video;
};
