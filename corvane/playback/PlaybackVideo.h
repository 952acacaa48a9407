// The video pane of the playback view: the split screen with its toolbar, speed slider, tile
// overlay bar, context menu, snapshots and channel drops. It keeps no playback state: the
// view's controller holds it, and the controls follow the selected window.
#pragma once

#include <functional>

#include "corvane/playback/PlaybackVideoBase.h"

class CCompatiblePlaybackOPCtrl;
class PBRecordEventList;

class PlaybackVideo : public PlaybackVideoBase
{
    Q_OBJECT
public:
    enum {
        BTN_CUT_BEGIN = 307,
        BTN_CUT_END = 308,
        BTN_DOWNLOAD = 309,
        BTN_EVENT_LIST = 310,
    };

    PlaybackVideo(unsigned int viewID, QWidget* parent = nullptr);
    ~PlaybackVideo() override;

    CCompatiblePlaybackOPCtrl* GetViewOPCtrl() const;
    void UpdateBackUpBtnState(bool backup, bool capture, bool clip);

    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override;
    using PlaybackVideoBase::Update;

    PBRecordEventList* eventList() const { return m_eventList; }

    // What the download button opens: the page of downloads by time, set by the program at start.
    static void SetDownloadOpener(std::function<void()> open);

signals:
    void sig_ClickBackupBeginTime();
    void sig_ClickBackupEndTime();

public slots:
    void slot_SpeedChange(int speed);
    void slot_ThreadSendFrameIndex(tuint32 streamID, tint32 frameIndex);
    void slot_ThreadUpdateUI(tuint32 code, int window);

protected:
    void ClickedButton(int id, int window) override;
    void StoppedControls() override;
    void StreamEnded(int window) override { slot_ThreadUpdateUI(0x308, window); }
    bool ReadCaptureFolder(QString& folder) const override;

private:
    PBRecordEventList* m_eventList;
};
