// Main page of a playback view: the side bar with calendar, record types and channel tree, the
// video pane in its border, and the time scale; its slots receive the view window's queued
// signals, and it owns the one-second timer of synchronous playback.
#pragma once

#include <QLabel>
#include <QString>
#include <QTimer>

#include "corvane/views/FuncPageViewLayerWidget.h"
#include "corvane/views/PlaybackRecords.h"
#include "corvane/widgets/GatherCtrlWnd.h"

class AreaChannelTree;
class BEXCalendarWidget;
class BEXCheckBox;
class BEXSplitter;
class CCompatiblePlaybackOPCtrl;
class PlaybackTimeSlider;
class PlaybackVideo;
class QTreeWidgetItem;
class Zanth_VideoBorderUI;

namespace PLAYBACK {

// The four record-type boxes, coloured like the time scale, and the synchronous-playback box.
class RecordTypeGroup : public QLabel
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
    QLabel* m_frame;
    QLabel* m_title;
    BEXCheckBox* m_boxes[4];
    BEXCheckBox* m_syn;
};

} // namespace PLAYBACK

class PlaybackControlBar : public GatherCtrlWnd
{
    Q_OBJECT
public:
    PlaybackControlBar(unsigned int viewID, QWidget* parent = nullptr);
    ~PlaybackControlBar() override;

    void addItem(const QString& icon, const QString& text, QWidget* page) override;
    // The logged-in user may play the node's recordings; else an error box naming it.
    bool CheckPlaybackRight(unsigned int nodeID);
    // 00:00:00 and 23:59:59 local time of the calendar's day, seconds since 1970.
    void DayRange(unsigned long long& start, unsigned long long& end) const;

    BEXCalendarWidget* calendar() const { return m_calendar; }
    PLAYBACK::RecordTypeGroup* recordTypes() const { return m_types; }
    AreaChannelTree* tree() const { return m_tree; }
    GButtonDown* searchButton() const { return m_search; }

public slots:
    void slot_RecordTypeChange();
    void slot_SynchPlayback(int state);
    void slot_RecordSearch();
    void slot_ChannelSelect(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void slot_TreeDoubleClicked(QTreeWidgetItem* item, int column);
    bool slot_OpenChannelRecord(tuint32 channelID, int window);

private:
    CCompatiblePlaybackOPCtrl* Controller() const;
    PlaybackTimeSlider* TimeSlider() const;

    BEXCalendarWidget* m_calendar;
    PLAYBACK::RecordTypeGroup* m_types;
    AreaChannelTree* m_tree;
    QWidget* m_page;
    GButtonDown* m_search = nullptr;
    unsigned int m_viewID;
};

class PlaybackViewTopWnd : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    PlaybackViewTopWnd(QWidget* parent, unsigned int viewID);
    ~PlaybackViewTopWnd() override;
    // The page's parts.
    PlaybackControlBar* GetControlBar() const { return m_controlBar; }
    PlaybackVideo* GetVideoDisplay() const { return m_video; } // the display UI of the video border
    PlaybackTimeSlider* GetTimeSlider() const { return m_slider; }
    void SwitchSynPlayback(bool on);
    bool isSyncTimerActive() const { return m_syncTimer.isActive(); }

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

    Zanth_VideoBorderUI* m_border;
    PlaybackControlBar* m_controlBar;
    PlaybackTimeSlider* m_slider;
    BEXSplitter* m_hSplitter;
    BEXSplitter* m_vSplitter;
    PlaybackVideo* m_video;
    QTimer m_syncTimer;
    unsigned int m_viewID;
};
