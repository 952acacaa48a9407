// The tile area of the alarm-preview view: the pending live-preview notices of the linkage
// notifier, opened every 500 ms after the view was brought forward as the settings say, and the
// windows' toolbar, context menu, mouse, snapshots and stream results.
#pragma once

#include <QMap>
#include <QPoint>
#include <QTimer>
#include <QVector>

#include <deque>
#include <utility>
#include <vector>

#include "corvane/Alarm/AppNetTriggerCtrl.h"
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"
#include "corvane/display/Zanth_VideoBaseUI.h"
#include "corvane/views/MonitorViewManager.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"

class CAlarmPreviewOPCtrl;
class CTXBar;
class PTZCtrlDlg;
class QAction;
class QDomDocument;
class QMenu;
class TalkbackDlg;

class Zanth_AlarmVideoDisplayandFuncUI : public Zanth_VideoBaseUI,
                                         public CAlarmTriggerObserver,
                                         public CSyncObserver<QDomDocument&>,
                                         public CSyncObserver<CDecodeFrameData*>,
                                         public CSyncObserver<LiveEvent>,
                                         public CObserver<LiveEvent>
{
    Q_OBJECT
public:
    enum { MAX_PENDING = 500, TIMER_INTERVAL = 500 };
    struct SnapInfo
    {
        unsigned int streamID = 0;
        int framesLeft = 0;
        unsigned int channel = 0;
    };

    Zanth_AlarmVideoDisplayandFuncUI(QWidget* parent, unsigned int viewID);
    ~Zanth_AlarmVideoDisplayandFuncUI() override;

    // The area the display windows live in.
    QWidget* GetDisplayFrame() const { return m_pDisplayFrame; }
    CAlarmPreviewOPCtrl* GetViewOPCtrl() const;
    bool CheckCurSelChannelRight(unsigned long long const& right, unsigned int& channel);
    // Brings the view forward as the settings say; false when the pending entries must wait.
    bool DisplayAlarmPreviewView();

    // The notifier's thread.
    void Update(_net_alarm_state_info state, unsigned int action, unsigned int targetNodeID, unsigned int parameter,
                signed char on) override;
    // Setting-change notices.
    void Update(QDomDocument& notice, CSyncObservable<QDomDocument&>* source) override;
    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override;
    void Update(LiveEvent value, CSyncObservable<LiveEvent>* source) override;
    void Update(LiveEvent value, CObservable<LiveEvent>* source) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The texts of the window's context menu, as it would be shown now.
    QStringList ContextMenuTexts(int window);
    // (target, parameter) of the pending notices, oldest first.
    std::vector<std::pair<unsigned int, unsigned int>> PendingNotices();
    QMap<int, SnapInfo> SnapRequests();
    CTXBar* CellToolbar() const { return m_toolbar; }
    PTZCtrlDlg* PTZPanel() const { return m_ptz; }
    TalkbackDlg* Talkback() const { return m_talkback; }
    QList<QAction*> StreamActions(int window);

signals:
    void hideGatherCtrl(bool hide);
    void sig_SnapPic(FrameCopy frame, tuint32 channel, int window);
    void sig_OPResultNotify(QVector<quint64> record);

public slots:
    void slot_FullScreen();
    void slot_ExitFullScreen();
    void slot_ClosePreview();
    void slot_CarmeraConfig();
    void slot_Snap();
    void slot_CloseManualRecord();
    void slot_OpenManualRecord();
    void slot_PTZTalkBack();
    void slot_PTZCtrl();
    void slot_CloseAudio();
    void slot_OpenAudio();
    void slot_zoomOut();
    void slot_DispalyWithWindowSize();
    void slot_triggered(QAction* action);
    void slot_AudioStatuChange(bool on);
    void slot_OPResultNotify(QVector<quint64> record);
    void slot_SnapPicture(FrameCopy frame, tuint32 channel, int window);
    void slot_OnTimer();
    void slot_DeleteNode(tuint32 node) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CViewElement* ViewElement() const;
    int SelectedWindow() const;
    int WindowAt(const QPoint& point) const;
    QRect WindowRect(int window) const;
    void SelectWindow(int window);
    void ShowTXBar(int window);
    void FollowWindow(int window);
    void UpdateAudioButtonUnderPointer();
    void FillMenu(QMenu& menu, int window);
    void FailedVideo(CAlarmPreviewOPCtrl* op, int window, const QVector<quint64>& r);

    unsigned int m_viewID;
    CLock m_pendingLock;
    std::deque<CAppNetTriggerCtrl::alarm_and_triggerInfo> m_pending;
    bool m_inTick = false;
    CLock m_snapLock;
    QMap<int, SnapInfo> m_snaps;
    QString m_capturePath;
    QTimer m_timer;
    CTXBar* m_toolbar = nullptr;
    QAction* m_fullScreen = nullptr;
    QAction* m_exitFullScreen = nullptr;
    QAction* m_closePreview = nullptr;
    QAction* m_cameraConfig = nullptr;
    QAction* m_snap = nullptr;
    QAction* m_closeRecord = nullptr;
    QAction* m_openRecord = nullptr;
    QAction* m_talk = nullptr;
    QAction* m_ptzCtrl = nullptr;
    QAction* m_closeAudio = nullptr;
    QAction* m_openAudio = nullptr;
    PTZCtrlDlg* m_ptz = nullptr;
    TalkbackDlg* m_talkback = nullptr;
    QPoint m_pressPoint;
    QPoint m_lastPoint;
    bool m_dragging = false;
};
