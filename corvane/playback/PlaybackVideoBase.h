// What the two playback panes share: the split screen under its toolbar, the speed slider, the
// hover bar and the context menu over a window, snapshots, zoom drags and channel drops. It keeps
// no playback state: the view's controller holds it, reached through PaneCtrl().
#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QPoint>
#include <QString>

#include "corvane/display/Zanth_VideoBaseUI.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/PlaybackRecords.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"

class BEXMenu;
class BEXVideoSpeedSlider;
class CPlaybackPaneCtrl;
struct CDecodeFrameData;
class PlaybackTXBar;
class QAction;
class ToolbarButton;
class VideoToolbar;

class PlaybackVideoBase : public Zanth_VideoBaseUI,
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
    static const char* const kDragMime;

    // One button of the toolbar; `tip` a text ID or null.
    struct ToolItem
    {
        const char* image;
        int id;
        int group;
        int value;
        const char* tip;
    };

    ~PlaybackVideoBase() override;

    // The frame that holds the display cells.
    QWidget* GetDisplayFrame() const;
    void UpdateButtonState(unsigned int count);
    void UpdatePlayControlBtnState(bool play, bool pause, bool stop, bool next);
    void UpdatePlaySpeedSliderState(bool enabled, int speed);

    void Update(MV_INTERACTION_DEF::event_notify_param param,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

    // The snapshot file of a frame: inside the folder, named after the cleaned channel name and
    // the frame time; empty when the name would lead outside the folder.
    static QString SnapFilePath(const QString& folder, const QString& fullName, unsigned long long frameTime);

    VideoToolbar* toolbar() const { return m_toolbar; }
    BEXVideoSpeedSlider* speedSlider() const { return m_slider; }
    BEXMenu* contextMenu() const { return m_menu; }
    PlaybackTXBar* overlayBar() const { return m_txBar; }
    void setLastMousePoint(const QPoint& point) { m_lastPoint = point; }

    // The frame word of sig_WriteSnapshot: a copy of the decoded frame holding one reference,
    // which the receiver releases.
    static quintptr PackSnapshotFrame(CDecodeFrameData* copy) { return reinterpret_cast<quintptr>(copy); }
    static CDecodeFrameData* SnapshotFrameOf(quintptr word) { return reinterpret_cast<CDecodeFrameData*>(word); }

signals:
    // The end of the stream a window played, on its way to the GUI thread's next turn.
    void sig_StreamEnded(int window, tuint32 stream);
    void sig_DropOpenChannelRecord(tuint32 channelID, int window);
    void sig_StringMsg(QString* text);
    void sig_WriteSnapshot(quintptr frame, tuint32 channel, int window);

public slots:
    void slot_clicked(ToolbarButton* button);
    virtual void slot_CloseChannel();
    void slot_OpenAudio();
    void slot_CloseAudio();
    void slot_ScreenShot();
    void slot_AudioStatuChange(bool on);
    void slot_ZoomOut();
    void slot_NormalSize();
    void slot_DeleteNode(tuint32 channel) override;
    void slot_WriteSnapshot(quintptr frame, tuint32 channel, int window);
    // Ends the window only while it still plays that stream.
    void slot_StreamEnded(int window, tuint32 stream);

protected:
    // `endCode` is the player's end-of-stream reason that ends a window.
    PlaybackVideoBase(unsigned int viewID, unsigned int endCode, QWidget* parent);

    // The view's controller.
    CPlaybackPaneCtrl* PaneCtrl() const;
    // The controls of a stopped window.
    virtual void StoppedControls();
    // The window's own stream reached its end.
    virtual void StreamEnded(int window) = 0;
    // The capture folder of the next snapshot, left null to keep the last one; false when there is
    // none to write into.
    virtual bool ReadCaptureFolder(QString& folder) const = 0;
    // Entries after the window's own in the context menu of an open window.
    virtual void AddMenuTail() {}
    // Where the pointer stands on the pane during a move.
    virtual QPoint HoverPoint(QMouseEvent* event) const;

    // The layout buttons, the gap, the play controls and `extra` after them; the controls are
    // moved left together on a narrow pane when `right`.
    void AddToolItems(const ToolItem* extra, int count, bool right);
    void AddTools(const ToolItem* items, int count, bool right);
    // A button other than the layouts and close all, with the selected window.
    virtual void ClickedButton(int id, int window) = 0;
    // The window shows a picture.
    bool HasPicture(int window) const;
    // The toolbar, the hover bar, the four window actions and the snapshot writer to the slots of
    // the pane.
    void ConnectWindowActions();
    // The pane hears the players and the sound devices.
    void ObservePlayers();
    // Leaves the players, the sound devices and the frame sources, waiting for a call in
    // progress; the most-derived destructor calls it first, while its own part still stands.
    void LeaveSources();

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

    int WindowAt(const QPoint& panePoint) const;
    int SelectedWindow() const;
    void Select(int window);
    void ShowTXBar(int window);

    // The gap between the layout buttons and the play controls.
    static constexpr int kLayoutGap = 100;
    // The controls right of the gap with their places at full width.
    QList<QPair<QWidget*, int>> m_rightItems;
    int m_toolbarHeight = TOOLBAR_HEIGHT;
    VideoToolbar* m_toolbar = nullptr;
    BEXVideoSpeedSlider* m_slider = nullptr;
    BEXMenu* m_menu = nullptr;
    QAction* m_closeChannel = nullptr;
    QAction* m_openAudio = nullptr;
    QAction* m_closeAudio = nullptr;
    QAction* m_snap = nullptr;
    PlaybackTXBar* m_txBar = nullptr;
    QMap<int, SnapInfo> m_snaps;
    QString m_captureFolder;
    CLock m_snapLock;
    QPoint m_dragPrev;
    QPoint m_dragCur;
    bool m_dragging = false;
    QPoint m_lastPoint;
    unsigned int m_viewID;

private:
    unsigned int m_endCode;
};
