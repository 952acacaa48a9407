// The tile area of the alarm-preview view: the pending live-preview notices of the linkage
// notifier, opened every 500 ms after the view was brought forward as the settings say, and the
// windows' toolbar, context menu, mouse, snapshots and stream results.
#pragma once

#include <QPoint>
#include <QTimer>

#include <deque>
#include <utility>
#include <vector>

#include "corvane/Alarm/AppNetTriggerCtrl.h"
#include "corvane/live/Zanth_LiveTileAreaBase.h"

class CAlarmPreviewOPCtrl;
class QDomDocument;

class Zanth_AlarmVideoDisplayandFuncUI : public Zanth_LiveTileAreaBase,
                                         public CAlarmTriggerObserver,
                                         public CSyncObserver<QDomDocument&>
{
    Q_OBJECT
public:
    enum { MAX_PENDING = 500, TIMER_INTERVAL = 500 };

    Zanth_AlarmVideoDisplayandFuncUI(QWidget* parent, unsigned int viewID);
    ~Zanth_AlarmVideoDisplayandFuncUI() override;

    using Zanth_LiveTileAreaBase::Update;

    // The area the display windows live in.
    QWidget* GetDisplayFrame() const { return m_pDisplayFrame; }
    CAlarmPreviewOPCtrl* GetViewOPCtrl() const;
    // Brings the view forward as the settings say; false when the pending entries must wait.
    bool DisplayAlarmPreviewView();

    // The notifier's thread.
    void Update(_net_alarm_state_info state, unsigned int action, unsigned int targetNodeID, unsigned int parameter,
                signed char on) override;
    // Setting-change notices.
    void Update(QDomDocument& notice, CSyncObservable<QDomDocument&>* source) override;
    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // (target, parameter) of the pending notices, oldest first.
    std::vector<std::pair<unsigned int, unsigned int>> PendingNotices();

public slots:
    void slot_FullScreen();
    void slot_Snap() override;
    void slot_CloseManualRecord();
    void slot_OpenManualRecord();
    void slot_PTZTalkBack() override;
    void slot_triggered(QAction* action);
    void slot_OnTimer();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    void FillMenu(QMenu& menu, int window) override;
    void ShowCellToolbar(int window) override;
    // A busy device is asked for the next stream type by a new open of the window.
    void FailedVideo(int window, const QVector<quint64>& r) override;
    // Opened sound marks its window; failed sound closes it; the toolbar follows once.
    void AudioResult(unsigned int code, unsigned int task, const QVector<quint64>& r) override;
    // Through the window's player of the moment.
    bool WriteBitmap(int window, CDecodeFrameData& frame, const tagBITMAPINFOHEADER& header,
                     const QString& path) override;

private:
    void FollowWindow(int window);

    CLock m_pendingLock;
    std::deque<CAppNetTriggerCtrl::alarm_and_triggerInfo> m_pending;
    bool m_inTick = false;
    QTimer m_timer;
    QAction* m_fullScreen = nullptr;
    QAction* m_exitFullScreen = nullptr;
    QAction* m_closeRecord = nullptr;
    QAction* m_openRecord = nullptr;
};
