// The video pane of the device-synchronous playback view: the split screen with its toolbar
// (layouts, close all, play, pause, stop, next frame, speed), the hover bar, the context menu,
// snapshots and channel drops. Pause, next frame and speed act on every synchronised window; the
// controls follow the players, the stream control and the selected window.
#pragma once

#include <QMap>
#include <QPoint>
#include <QString>

#include "corvane/live/Zanth_VideoBaseUI.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/PlaybackRecords.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"

class BEXMenu;
class BEXVideoSpeedSlider;
class CDevSynPlaybackOPCtrl;
struct CDecodeFrameData;
class PlaybackTXBar;
class QAction;
class ToolbarButton;
class VideoToolbar;

class DevSynPBVideoDisplay : public Zanth_VideoBaseUI,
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
    };

    explicit DevSynPBVideoDisplay(unsigned int viewID, QWidget* parent = nullptr);
    ~DevSynPBVideoDisplay() override;

    CDevSynPlaybackOPCtrl* GetViewOPCtrl() const;
    // The frame that holds the display cells.
    QWidget* GetDisplayFrame() const;
    void UpdateButtonState(unsigned int count);
    void UpdatePlayControlBtnState(bool play, bool pause, bool stop, bool next);
    void UpdatePlaySpeedSliderState(bool enabled, int speed);

    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override;
    void Update(MV_INTERACTION_DEF::event_notify_param param,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

    VideoToolbar* toolbar() const { return m_toolbar; }
    BEXVideoSpeedSlider* speedSlider() const { return m_slider; }
    BEXMenu* contextMenu() const { return m_menu; }
    PlaybackTXBar* overlayBar() const { return m_txBar; }
    void setLastMousePoint(const QPoint& point) { m_lastPoint = point; }
    // The pending snapshot of a window; false when there is none.
    bool snapInfo(int window, SnapInfo& out);
    // Leaving the pane with the cursor at a global position.
    void pointerLeft(const QPoint& globalCursor);

signals:
    void sig_ThreadUpdateUI(tuint32 code, int window);
    void sig_DropOpenChannelRecord(tuint32 channelID, int window);
    void sig_StringMsg(QString* text);
    void sig_FullScreen(bool on);
    void sig_AdjustChannel(int window);
    void sig_SelectChannel(int window);
    void sig_WriteSnapshot(quintptr frame, tuint32 channel, int window);

public slots:
    void slot_clicked(ToolbarButton* button);
    void slot_ThreadUpdateUI(tuint32 code, int window);
    void slot_ThreadSendFrameIndex(tuint32 streamID, tint32 frameIndex);
    void slot_SpeedChange(int speed);
    void slot_FullScreen();
    void slot_ExitFullScreen();
    void slot_CloseChannel();
    void slot_OpenAudio();
    void slot_CloseAudio();
    void slot_ScreenShot();
    void slot_AudioStatuChange(bool on);
    void slot_ZoomOut();
    void slot_NormalSize();
    void slot_DownloadByTime();
    void slot_DeleteNode(tuint32 channel) override;
    void slot_FrameRepaint(int window) override;
    void slot_WriteSnapshot(quintptr frame, tuint32 channel, int window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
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
    void Select(int window);
    void ShowTXBar(int window);
    void StoppedControls();

    int m_toolbarHeight = TOOLBAR_HEIGHT;
    VideoToolbar* m_toolbar;
    BEXVideoSpeedSlider* m_slider;
    BEXMenu* m_menu;
    QAction* m_fullScreen;
    QAction* m_exitFullScreen;
    QAction* m_closeChannel;
    QAction* m_openAudio;
    QAction* m_closeAudio;
    QAction* m_snap;
    QAction* m_download;
    PlaybackTXBar* m_txBar;
    QMap<int, SnapInfo> m_snaps;
    QString m_captureFolder;
    CLock m_snapLock;
    QPoint m_dragPrev;
    QPoint m_dragCur;
    bool m_dragging = false;
    QPoint m_lastPoint;
    unsigned int m_viewID;
};
