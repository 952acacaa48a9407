// The video pane of the playback view: the split screen with its toolbar, speed slider, tile
// overlay bar, context menu, snapshots and channel drops. It keeps no playback state: the
// view's controller holds it, and the controls follow the selected window.
#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QPoint>
#include <QString>

#include "corvane/live/Zanth_VideoBaseUI.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/PlaybackRecords.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"

class BEXMenu;
class BEXVideoSpeedSlider;
class CCompatiblePlaybackOPCtrl;
struct CDecodeFrameData;
class PBRecordEventList;
class PlaybackTXBar;
class QAction;
class ToolbarButton;
class VideoToolbar;

class PlaybackVideo : public Zanth_VideoBaseUI,
                      public CObserver<MV_INTERACTION_DEF::event_notify_param>,
                      public CSyncObserver<CDecodeFrameData*>
{
    Q_OBJECT
public:
    struct SnapInfo
    {
        unsigned int streamID = 0;
        int framesLeft = 0;
        unsigned int channelID = 0;
    };
    enum {
        TOOLBAR_HEIGHT = 40,
        BTN_CLOSE_ALL = 301,
        BTN_PLAY = 303,
        BTN_PAUSE = 304,
        BTN_STOP = 305,
        BTN_NEXT = 306,
        BTN_CUT_BEGIN = 307,
        BTN_CUT_END = 308,
        BTN_DOWNLOAD = 309,
        BTN_EVENT_LIST = 310,
    };
    static const char* const kDragMime;

    PlaybackVideo(unsigned int viewID, QWidget* parent = nullptr);
    ~PlaybackVideo() override;

    CCompatiblePlaybackOPCtrl* GetViewOPCtrl() const;
    // The frame that holds the display cells.
    QWidget* GetDisplayFrame() const;
    void UpdateButtonState(unsigned int count);
    void UpdatePlayControlBtnState(bool play, bool pause, bool stop, bool frame);
    void UpdatePlaySpeedSliderState(bool enabled, int value);
    void UpdateBackUpBtnState(bool backup, bool capture, bool clip);

    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override;
    void Update(MV_INTERACTION_DEF::event_notify_param param,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

    // The snapshot file of a frame: inside the folder, named after the cleaned channel name and
    // the frame time; empty when the name would lead outside the folder.
    static QString SnapFilePath(const QString& folder, const QString& fullName, unsigned long long frameTime);

    VideoToolbar* toolbar() const { return m_toolbar; }
    BEXVideoSpeedSlider* speedSlider() const { return m_slider; }
    BEXMenu* contextMenu() const { return m_menu; }
    PlaybackTXBar* overlayBar() const { return m_txBar; }
    PBRecordEventList* eventList() const { return m_eventList; }
    void setLastMousePoint(const QPoint& point) { m_lastPoint = point; }

signals:
    void sig_ClickBackupBeginTime();
    void sig_ClickBackupEndTime();
    void sig_DropOpenChannelRecord(tuint32 channelID, int window);
    void sig_StringMsg(QString* text);
    void sig_ThreadUpdateUI(tuint32 code, int window);
    void sig_WriteSnapshot(quintptr frame, tuint32 channel, int window);

public slots:
    void slot_clicked(ToolbarButton* button);
    void slot_SpeedChange(int speed);
    void slot_ScreenShot();
    void slot_CloseChannel();
    void slot_OpenAudio();
    void slot_CloseAudio();
    void slot_AudioStatuChange(bool on);
    void slot_ZoomOut();
    void slot_NormalSize();
    void slot_DeleteNode(tuint32 channel) override;
    void slot_ThreadSendFrameIndex(tuint32 streamID, tint32 frameIndex);
    void slot_ThreadUpdateUI(tuint32 code, int window);
    void slot_WriteSnapshot(quintptr frame, tuint32 channel, int window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int WindowAt(const QPoint& panePoint) const;
    int SelectedWindow() const;
    void ShowTXBar(int window);
    void StoppedControls();
    void ApplyNextFrameRule();

    // The gap between the layout buttons and the play controls, and the controls right of it with
    // their places at full width.
    static constexpr int kLayoutGap = 100;
    QList<QPair<QWidget*, int>> m_rightItems;
    int m_toolbarHeight = TOOLBAR_HEIGHT;
    VideoToolbar* m_toolbar;
    BEXVideoSpeedSlider* m_slider;
    BEXMenu* m_menu;
    QAction* m_closeChannel;
    QAction* m_openAudio;
    QAction* m_closeAudio;
    QAction* m_snap;
    PlaybackTXBar* m_txBar;
    PBRecordEventList* m_eventList;
    QMap<int, SnapInfo> m_snaps;
    QString m_captureFolder;
    CLock m_snapLock;
    QPoint m_dragPrev;
    QPoint m_dragCur;
    bool m_dragging = false;
    QPoint m_lastPoint;
    unsigned int m_viewID;
};

