// The video pane of the device-synchronous playback view: the split screen with its toolbar
// (layouts, close all, play, pause, stop, next frame, speed), the hover bar, the context menu,
// snapshots and channel drops. Pause, next frame and speed act on every synchronised window; the
// controls follow the players, the stream control and the selected window.
#pragma once

#include "corvane/playback/PlaybackVideoBase.h"

class CDevSynPlaybackOPCtrl;

class DevSynPBVideoDisplay : public PlaybackVideoBase
{
    Q_OBJECT
public:
    explicit DevSynPBVideoDisplay(unsigned int viewID, QWidget* parent = nullptr);
    ~DevSynPBVideoDisplay() override;

    CDevSynPlaybackOPCtrl* GetViewOPCtrl() const;

    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override;
    using PlaybackVideoBase::Update;

    // The pending snapshot of a window; false when there is none.
    bool snapInfo(int window, SnapInfo& out);
    // Leaving the pane with the cursor at a global position.
    void pointerLeft(const QPoint& globalCursor);

signals:
    void sig_FullScreen(bool on);
    void sig_AdjustChannel(int window);
    void sig_SelectChannel(int window);

public slots:
    void slot_ThreadUpdateUI(tuint32 code, int window);
    void slot_ThreadSendFrameIndex(tuint32 streamID, tint32 frameIndex);
    void slot_SpeedChange(int speed);
    void slot_FullScreen();
    void slot_ExitFullScreen();
    void slot_CloseChannel() override;
    void slot_DownloadByTime();
    void slot_FrameRepaint(int window) override;

protected:
    void ClickedButton(int id, int window) override;
    bool ReadCaptureFolder(QString& folder) const override;
    void AddMenuTail() override;
    void StreamEnded(int window) override { slot_ThreadUpdateUI(0x308, window); }
    QPoint HoverPoint(QMouseEvent* event) const override;
    void leaveEvent(QEvent* event) override;

private:
    QAction* m_fullScreen;
    QAction* m_exitFullScreen;
    QAction* m_download;
};
