// What the main pages of the two playback views share: the side bar's calendar, channel tree and
// search button with the right check and the day's range, and the page's splitters around the
// side bar, the video pane in its border and the time scale, with the one-second clock of
// synchronous playback.
#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

#include "corvane/views/FuncPageViewLayerWidget.h"
#include "corvane/views/PlaybackRecords.h"
#include "corvane/widgets/GatherCtrlWnd.h"

#include <QLabel>

class AreaChannelTree;
class BEXCalendarWidget;
class BEXSplitter;
class QGridLayout;
class CPlaybackPaneCtrl;
class PlaybackTimeSlider;
class QTreeWidgetItem;
class Zanth_VideoBorderUI;

namespace PLAYBACK {

// The framed box of the record types in a side bar: the green frame with its grid, and the title
// over the frame's top edge.
class RecordTypeFrame : public QLabel
{
public:
    // The grid's margins differ by the box's contents.
    RecordTypeFrame(QWidget* parent, int bottomMargin);
    QLabel* title() const { return m_title; }
    QLabel* frame() const { return m_frame; }

protected:
    QGridLayout* m_grid;
    QLabel* m_frame;
    QLabel* m_title;
};

} // namespace PLAYBACK

class PlaybackSideBarBase : public GatherCtrlWnd
{
    Q_OBJECT
public:
    ~PlaybackSideBarBase() override;

    void addItem(const QString& icon, const QString& text, QWidget* page) override;
    // The logged-in user may play the node's recordings; else an error box naming it.
    bool CheckPlaybackRight(unsigned int nodeID);
    // 00:00:00 and 23:59:59 local time of the calendar's day, seconds since 1970.
    void DayRange(unsigned long long& start, unsigned long long& end) const;

    BEXCalendarWidget* calendar() const { return m_calendar; }
    AreaChannelTree* tree() const { return m_tree; }
    GButtonDown* searchButton() const { return m_search; }

public slots:
    virtual void slot_RecordSearch() = 0;
    void slot_ChannelSelect(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    virtual void slot_TreeDoubleClicked(QTreeWidgetItem* item, int column) = 0;

protected:
    // A window with a search, noted before the windows are searched again.
    struct Noted
    {
        int window;
        unsigned int channel;
        bool plays;
    };

    // `timeSlider` is the view's element ID of its time scale.
    PlaybackSideBarBase(unsigned int viewID, unsigned int timeSlider, QWidget* parent);

    // The calendar, the record types of `typesHeight` pixels, `gap` pixels and the tree in one
    // column, as the bar's only page.
    void LayOut(QWidget* types, int typesHeight, int gap);
    // Makes the calendar (on today), the record types of `makeTypes` and the tree, lays them out
    // so and connects the tree's choice and double click.
    void BuildColumn(const std::function<QWidget*(QWidget* page)>& makeTypes, int typesHeight, int gap);
    PlaybackTimeSlider* TimeSlider() const;
    // The windows with a search, and whether each plays.
    static std::vector<Noted> NoteWindows(CPlaybackPaneCtrl* op);
    // After the windows were searched again: the selection stays, and the time scale shows the
    // selected window's first recording.
    void FollowSelection(CPlaybackPaneCtrl* op, const std::vector<Noted>& noted);

    BEXCalendarWidget* m_calendar = nullptr;
    AreaChannelTree* m_tree = nullptr;
    QWidget* m_page;
    GButtonDown* m_search = nullptr;
    unsigned int m_viewID;

private:
    unsigned int m_timeSlider;
};

class PlaybackPageBase : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    ~PlaybackPageBase() override;
    PlaybackTimeSlider* GetTimeSlider() const { return m_slider; }
    bool isSyncTimerActive() const { return m_syncTimer.isActive(); }

protected:
    PlaybackPageBase(QWidget* parent, unsigned int viewID);

    // The view's controller.
    CPlaybackPaneCtrl* PaneCtrl() const;
    // The side bar left of the pane's column; the border the pane is made in.
    QWidget* LayOutSide(GatherCtrlWnd* side);
    // The pane in its border over the time scale.
    void LayOutPane(QWidget* pane);
    // One tick of the clock: the controller brings its windows into step.
    void SyncTick();
    // Reads the record (the sender's, for the call): the window's time and the time scale follow
    // the frame.
    void FollowFrame(int cell, PlaybackFrameTime* record);
    // The splitters over the page, the pane's column beside the side bar.
    void resizeEvent(QResizeEvent* event) override;

    QWidget* m_side = nullptr;
    Zanth_VideoBorderUI* m_border = nullptr;
    PlaybackTimeSlider* m_slider = nullptr;
    BEXSplitter* m_hSplitter;
    BEXSplitter* m_vSplitter = nullptr;
    QTimer m_syncTimer;
    unsigned int m_viewID;
};
