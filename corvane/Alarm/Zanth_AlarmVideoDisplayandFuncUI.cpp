/*
 * Turns preview triggers into open video windows of one view and serves those windows' toolbar,
 * menu, snapshots and stream results. A trigger is only checked and queued under m_pendingLock;
 * the timer later brings the view forward, takes the whole queue and opens the streams. The
 * controller is looked up through GetViewOPCtrl at each use instead of being stored. Snapshot
 * requests wait in m_snaps under m_snapLock and are used up by incoming decoded frames.
 * Construction registers with the trigger and settings notifiers, and destruction removes both
 * registrations.
 */
#include "corvane/Alarm/Zanth_AlarmVideoDisplayandFuncUI.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QDomDocument>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>

#include "corvane/Alarm/AlarmPreviewOPCtrl.h"
#include "corvane/Alarm/AlarmPreviewSettings.h"
#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/LiveCellView.h"
#include "corvane/live/NodeStreamHelper.h"
#include "corvane/live/PTZCtrlDlg.h"
#include "corvane/playback/UserRightHelper.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/ViewElement.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/VideoToolbar.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/RightTypeDef.h"
#include "lexora/Lexora.h"
#include "layer3_abstract/HandOff.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {

// Gives access to one cell's state, built on the spot from the controller and the window index.
typedef LiveVideoCellView<CAlarmPreviewOPCtrl::CAlarmPreviewIterator> Window;

QString T(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

bool IsChannelNode(unsigned int nodeID)
{
    // An ID whose node no longer exists counts as not being a channel.
    COneNodeIterator one(nodeID);
    CLocalNode* node = one.GetNode();
    return node && CTypeCheck::IsChannel_s(node->GetNodeType());
}

// The snapshot count and the capture folder of the settings; the folder empty when unset.
void SnapSettings(int& count, QString& folder)
{
    // Both results are cleared first, so a missing or unreadable item leaves 0 or an empty folder.
    // The two reads are independent: one can fail while the other succeeds.
    count = 0;
    folder.clear();
    {
        CCfgItemIterator it(264);
        QDomDocument doc;
        _tagSnap_Frame_Num record{};
        if (it.HasNext() && it.GetNext()->GetItemInfo(doc) && CCfgItem_SnapFrameCount::xmlExplain(record, doc))
            count = int(record.frameNum);
    }
    CCfgItemIterator it(266);
    QDomDocument doc;
    _tagPath_Info paths{};
    if (it.HasNext() && it.GetNext()->GetItemInfo(doc) && CCfgItem_PathSet::xmlExplain(paths, doc)) {
        // A path that fills the whole array would have no terminator, and fromUtf8 would read past
        // its end.
        paths.capturePath[sizeof paths.capturePath - 1] = '\0';
        folder = QString::fromUtf8(paths.capturePath);
    }
}

} // namespace

Zanth_AlarmVideoDisplayandFuncUI::Zanth_AlarmVideoDisplayandFuncUI(QWidget* parent, unsigned int viewID)
    : Zanth_LiveTileAreaBase(parent, viewID, true)
{
    m_fullScreen = NewAction("IDCS_FULL_SCREEN", [this] { slot_FullScreen(); });
    m_exitFullScreen = NewAction("IDCS_EXIT_FULL_SCREEN", [this] { slot_ExitFullScreen(); });
    m_closeRecord = NewAction("IDCS_CLOSE_MANUAL_RECORD", [this] { slot_CloseManualRecord(); });
    m_openRecord = NewAction("IDCS_OPEN_MANUAL_RECORD", [this] { slot_OpenManualRecord(); });
    m_timer.setInterval(TIMER_INTERVAL);
    connect(&m_timer, &QTimer::timeout, this, &Zanth_AlarmVideoDisplayandFuncUI::slot_OnTimer);
    m_timer.start();
    // Registration comes last because notices may arrive from another thread as soon as it is
    // done.
    CAppNetTriggerCtrl::Instance()->AddObserver(this);
    CLocalConfigManager::Instance()->AddObserver(this);
}

Zanth_AlarmVideoDisplayandFuncUI::~Zanth_AlarmVideoDisplayandFuncUI()
{
    // The timer stops first, so no tick starts during teardown. The observers are removed while
    // the queue and its lock still exist, since Update uses them.
    m_timer.stop();
    LeaveSources();
    CLocalConfigManager::Instance()->DeleteObserver(this);
    CAppNetTriggerCtrl::Instance()->DeleteObserver(this);
}

CAlarmPreviewOPCtrl* Zanth_AlarmVideoDisplayandFuncUI::GetViewOPCtrl() const
{
    CViewElement* element = ViewElement();
    // The result is null both when the view is gone and when it carries another type of
    // controller.
    return element ? dynamic_cast<CAlarmPreviewOPCtrl*>(element->m_pOPCtrl) : nullptr;
}

std::vector<std::pair<unsigned int, unsigned int>> Zanth_AlarmVideoDisplayandFuncUI::PendingNotices()
{
    std::vector<std::pair<unsigned int, unsigned int>> out;
    m_pendingLock.Lock();
    for (const auto& e : m_pending)
        out.emplace_back(e.targetNodeID, e.parameter);
    m_pendingLock.Unlock();
    return out;
}

// ---------------------------------------------------------------- notices and the timer

void Zanth_AlarmVideoDisplayandFuncUI::Update(_net_alarm_state_info state, unsigned int action,
                                              unsigned int targetNodeID, unsigned int parameter, signed char on)
{
    // Only preview triggers that switch on are queued. One that switches off neither removes a
    // waiting entry nor closes a window.
    if (action != VEYRA_DEFINE::TRIGGER_PREVIEW || !on)
        return;
    if (!UserRight::Check(targetNodeID, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE))
        return;
    CAppNetTriggerCtrl::alarm_and_triggerInfo info{};
    info.state = state;
    info.action = action;
    info.targetNodeID = targetNodeID;
    info.parameter = parameter;
    info.on = on;
    m_pendingLock.Lock();
    // The oldest entries give way to new ones: with 500 waiting, one is dropped and the push
    // brings the queue back to 500.
    while (m_pending.size() >= MAX_PENDING)
        m_pending.pop_front();
    m_pending.push_back(info);
    m_pendingLock.Unlock();
}

void Zanth_AlarmVideoDisplayandFuncUI::slot_OnTimer()
{
    // The view manager's observers may run event loops: a nested tick does nothing.
    if (m_inTick)
        return;
    // The flag is cleared only after the loop, so a return added in between would make all later
    // ticks stop at the check above.
    m_inTick = true;
    // The lock covers just the look at the queue. Notices that arrive while the view is brought
    // forward are still caught by the swap below.
    m_pendingLock.Lock();
    const bool pending = !m_pending.empty();
    m_pendingLock.Unlock();
    // The view is brought forward outside the lock; the entries are then taken all at once.
    if (pending && DisplayAlarmPreviewView()) {
        std::deque<CAppNetTriggerCtrl::alarm_and_triggerInfo> taken;
        m_pendingLock.Lock();
        // The swap empties the shared queue in one step, so the notifier does not wait while
        // streams open. When the view cannot be brought forward this is not reached, and the
        // entries stay for a later tick.
        taken.swap(m_pending);
        m_pendingLock.Unlock();
        for (const auto& entry : taken) {
            // Fetched again for each entry, since the view may go while earlier ones are being
            // opened; the rest of the batch is then dropped.
            CAlarmPreviewOPCtrl* op = GetViewOPCtrl();
            if (!op)
                break;
            // The right may have been withdrawn since the notice came.
            if (!IsChannelNode(entry.targetNodeID) ||
                !UserRight::Check(entry.targetNodeID, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE))
                continue;
            op->OpenStream(entry.targetNodeID);
        }
    }
    m_inTick = false;
    // Runs on each tick that is not nested, with or without notices. A view that is neither shown
    // nor full screen loses both the toolbar and the PTZ window; otherwise the toolbar alone goes
    // once the pointer is over no cell, which also covers a pointer that left the widget without a
    // further move event.
    CViewElement* element = ViewElement();
    if (!element || (!element->IsShowView() && !element->IsFullScreen())) {
        m_cellToolbar->hide();
        m_ptz->hide();
    } else if (CellAt(mapFromGlobal(QCursor::pos())) < 0) {
        m_cellToolbar->hide();
    }
}

// Works from the view's present state. A full-screen view is left as it is, and a shown one is at
// most raised or made full screen. A hidden one is opened only if automatic popup is set; without
// it the answer is false, and the notices wait until the view is shown some other way.
bool Zanth_AlarmVideoDisplayandFuncUI::DisplayAlarmPreviewView()
{
    CMonitorViewManager* views = CMonitorViewManager::Instance();
    CFunPageShortcutManager* pages = CFunPageShortcutManager::Instance();
    CViewElement* element = views->GetViewContentByID(m_viewID);
    if (!element || !dynamic_cast<CAlarmPreviewOPCtrl*>(element->m_pOPCtrl))
        return false;
    if (element->IsFullScreen())
        return true;
    // Read on each call that gets this far, so a changed setting counts from the next tick with
    // waiting notices.
    const AlarmPreviewSettings settings = AlarmPreviewSettings::Read();
    if (element->IsShowView()) {
        // Noted before the full-screen call, so the shortcut below depends on the mode the view
        // had on entry.
        const bool floating = element->IsFloatingMode();
        if (settings.autoPopPreview && settings.autoFullScreen)
            views->FullScreenView(m_viewID);
        if (floating)
            pages->ExecuteShortcut(m_viewID);
        return true;
    }
    if (!settings.autoPopPreview)
        return false;
    if (element->IsTabbedMode()) {
        pages->ExecuteShortcut(m_viewID);
        // A hidden tabbed view pops up as a floating window instead of in its tab.
        views->SwitchViewMode(m_viewID, CViewElement::MODE_FLOAT);
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
        // Centres a window of 1024 by 768: a screen of 1920 by 1080 gives the position 448, 156.
        // Without a screen the fallback size gives 0, 0.
        views->SetItemPosition(m_viewID, QPoint((size.width() - 1024) / 2, (size.height() - 768) / 2), QSize(1024, 768));
        // The shortcut of the tab view reported here, if there is one, runs before the alarm view
        // is shown, so the alarm view comes last.
        if (const unsigned int last = views->ShowLastTabItemView())
            pages->ExecuteShortcut(last);
        views->ShowView(m_viewID);
    } else {
        views->ShowView(m_viewID);
        pages->ExecuteShortcut(m_viewID);
    }
    // Looked up again because the calls above change the view and may run event loops; the earlier
    // pointer may no longer hold.
    element = views->GetViewContentByID(m_viewID);
    if (settings.autoFullScreen && element && element->IsFloatingMode() && element->IsShowView())
        views->FullScreenView(m_viewID);
    return true;
}

void Zanth_AlarmVideoDisplayandFuncUI::Update(QDomDocument& notice, CSyncObservable<QDomDocument&>*)
{
    const QDomElement type = notice.elementsByTagName(QStringLiteral("Info_Type")).at(0).toElement();
    // A DOM element has no node value of its own, so the comparison normally uses its text. A
    // notice without the element gives an empty string and is ignored.
    const QString value = type.nodeValue().isEmpty() ? type.text() : type.nodeValue();
    if (value != QLatin1String("Alarm_Preview_Param"))
        return;
    // The controller is looked up when the call runs, not when it is queued, so a view that went
    // in the meantime is skipped.
    auto apply = [this] {
        if (CAlarmPreviewOPCtrl* op = GetViewOPCtrl())
            op->ApplyStoredLayout();
    };
    // Layout work belongs to this object's thread. A notice from another thread is queued with
    // this object as its context, and Qt drops the call if the object is destroyed first.
    if (QThread::currentThread() == thread())
        apply();
    else
        QMetaObject::invokeMethod(this, HandOff::Queue(apply), Qt::QueuedConnection);
}

// ---------------------------------------------------------------- stream results

void Zanth_AlarmVideoDisplayandFuncUI::FailedVideo(int window, const QVector<quint64>& r)
{
    CAlarmPreviewOPCtrl* op = GetViewOPCtrl();
    const auto type = static_cast<VEYRA_DEFINE::OSSIC_STREAM_TYPE>(r[5]);
    const unsigned int error = unsigned(r[3]);
    // Only a busy device leads to another try. The new open can fail as busy again and move one
    // type further, until the helper returns the same type; that ends the chain and the error is
    // shown.
    if (error == CLiveVideoOPCtrl::ERROR_DEVICE_BUSY) {
        const VEYRA_DEFINE::OSSIC_STREAM_TYPE next = CNodeStreamHelper::GetNextStreamType(type);
        if (next != type) {
            op->ChangeCHStream(window, next);
            return;
        }
    }
    const QString text = CErrorCodeString::GetErrorCodeString(error);
    op->SetStateText(window, text);
    AlertMessageBox::message(T("IDCS_OPEN_VIDEO_FAIL") + text);
}

void Zanth_AlarmVideoDisplayandFuncUI::AudioResult(unsigned int code, unsigned int task, const QVector<quint64>& r)
{
    if (code == 0x306)
        UpdateAudioButtonsUnderPointer();
    // Of the remaining codes, 0x304 marks the window as having sound and 0x305 closes its audio;
    // others end here.
    if (code != 0x304 && code != 0x305)
        return;
    CAlarmPreviewOPCtrl* op = GetViewOPCtrl();
    const QString errorText = CErrorCodeString::GetErrorCodeString(unsigned(r[3]));
    bool audioSeen = false;
    ForEachLiveCell(op, [&](int window) {
        // The result names a task and not a window, so each live cell is compared with it.
        if (Window(op, window).AudioTaskID() != task)
            return;
        audioSeen = true;
        if (code == 0x304) {
            op->SetStateImage(window, 1, 1);
        } else {
            op->CloseAudio(window);
            AlertMessageBox::message(T("IDCS_OPEN_AUDIO_FAIL") + errorText);
        }
    });
    // The buttons are refreshed once after the loop, and not at all for a task that no cell holds.
    if (audioSeen)
        UpdateAudioButtonsUnderPointer();
}

// ---------------------------------------------------------------- snapshots

void Zanth_AlarmVideoDisplayandFuncUI::slot_Snap()
{
    const int window = SelectedCell();
    if (!GetViewOPCtrl() || window < 0)
        return;
    int count = 0;
    // Read for each snapshot, so a changed folder or count applies at once.
    SnapSettings(count, m_snapFolder);
    // The folder is checked before a request is made, so the user hears of a bad path and no
    // frames are collected for it.
    if (m_snapFolder.isEmpty() || !QDir(m_snapFolder).exists()) {
        Zanth_MessageBox::Error(T("IDCS_SNAP_PATH_ERROR"));
        return;
    }
    // Prepares the folder for a file name to be appended: "D:/cap" becomes "D:/cap/".
    if (!m_snapFolder.endsWith(QLatin1Char('/')))
        m_snapFolder += QLatin1Char('/');
    AddSnapRequest(window, count);
}

void Zanth_AlarmVideoDisplayandFuncUI::Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source)
{
    if (!frame || frame->m_frameKind != CDecodeFrameData::KIND_VIDEO)
        return;
    bool done = false;
    m_snapLock.Lock();
    for (auto it = m_snaps.begin(); it != m_snaps.end(); ++it) {
        // Requests for other streams and those that have had all their frames are passed over.
        if (it->streamID != frame->m_streamID || it->framesLeft <= 0)
            continue;
        // Counts this frame off: a request for 3 goes to 2, 1 and 0, and done is set with the
        // third.
        done = --it->framesLeft <= 0;
        // The receiver gets a copy of its own, so it does not depend on the caller's frame after
        // this returns. The copy is given up through Dec, not delete.
        FrameCopy copy(frame->Copy(), [](CDecodeFrameData* f) { f->Dec(); });
        emit sig_SnapPic(copy, it->channel, it.key());
        break;
    }
    m_snapLock.Unlock();
    // Off the player that gave the last frame, outside the snapshot lock.
    if (done && source)
        source->DeleteObserver(this);
}

bool Zanth_AlarmVideoDisplayandFuncUI::WriteBitmap(int window, CDecodeFrameData& frame,
                                                   const tagBITMAPINFOHEADER& header, const QString& path)
{
    return GetViewOPCtrl()->ConvertToBMPFile(window, frame.GetFrameData(), frame.GetFrameDataLen(), header, path);
}

// ---------------------------------------------------------------- window actions

void Zanth_AlarmVideoDisplayandFuncUI::slot_FullScreen()
{
    emit hideGatherCtrl(true);
    CMonitorViewManager::Instance()->FullScreenView(m_viewID);
    // The controller is fetched after the switch to full screen, and the stream reset is skipped
    // if there is none.
    if (CAlarmPreviewOPCtrl* op = GetViewOPCtrl())
        op->ResetAllStream();
}

void Zanth_AlarmVideoDisplayandFuncUI::slot_OpenManualRecord()
{
    unsigned int channel = 0;
    // A refusal with a channel filled in means that the right is missing, and the user is told.
    // With channel still 0 there is nothing to record, and the slot ends silently.
    if (CheckCurSelChannelRight(RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_RECORD, channel)) {
        const int window = SelectedCell();
        GetViewOPCtrl()->StartManualRecord(window);
        // The button shows what the window reports after the start, so a recording that did not
        // begin is not shown as running.
        m_cellToolbar->SetRecBtnState(Window(GetViewOPCtrl(), window).ManualRecording());
    } else if (channel != 0) {
        Zanth_MessageBox::Error(T("IDCS_NO_PERMISSION_MP_RECORD").replace(QLatin1String("%1"), NodeName(channel, true)));
    }
}

void Zanth_AlarmVideoDisplayandFuncUI::slot_CloseManualRecord()
{
    const int window = SelectedCell();
    if (window < 0)
        return;
    GetViewOPCtrl()->StopManualRecord(window);
    m_cellToolbar->SetRecBtnState(Window(GetViewOPCtrl(), window).ManualRecording());
}

void Zanth_AlarmVideoDisplayandFuncUI::slot_PTZTalkBack()
{
    const int window = SelectedCell();
    if (window < 0)
        return;
    Window w(GetViewOPCtrl(), window);
    const unsigned int channel = w.Channel();
    if (!w.HasImage() || channel == 0)
        return;
    unsigned int device = 0;
    {
        // The device ID is copied out so that the iterator has ended before the talkback is
        // opened. It stays 0 if the node is gone, and nothing opens.
        COneNodeIterator one(channel);
        if (CLocalNode* node = one.GetNode())
            device = node->GetDevID();
    }
    if (device != 0)
        OpenTalkback(device, NodeName(device, false));
}

void Zanth_AlarmVideoDisplayandFuncUI::slot_triggered(QAction* action)
{
    ChangeSelectedStream(action);
}

// ---------------------------------------------------------------- menu

void Zanth_AlarmVideoDisplayandFuncUI::FillMenu(QMenu& menu, int window)
{
    Window w(GetViewOPCtrl(), window);
    if (!w.Attached())
        return;
    // The menu has three forms: none for a window without a stream attached, the picture entries
    // once there is an image, and otherwise the choice of stream, the camera configuration and
    // closing, so a window still waiting for its picture can be switched or closed.
    if (w.HasImage()) {
        AddPictureEntries(menu, w.Channel(), w.StreamType(), w.AudioOpened());
        return;
    }
    AddStreamEntries(menu, w.Channel(), w.StreamType());
    menu.addAction(m_cameraConfig);
    menu.addAction(m_closePreview);
}

// ---------------------------------------------------------------- toolbar, mouse, painting

void Zanth_AlarmVideoDisplayandFuncUI::ShowCellToolbar(int window)
{
    if (window < 0)
        return;
    QWidget* active = QApplication::activeWindow();
    // The toolbar appears only while this window or the toolbar itself is active, so moving the
    // pointer across an inactive window does not bring it up.
    if (active != this->window() && active != m_cellToolbar)
        return;
    const QRect r = CellRect(window);
    // A strip of 30 pixels along the cell's lower edge: a cell with top 100 and height 240 puts it
    // at 310. The bounding rectangle below covers the whole cell and is in screen coordinates.
    m_cellToolbar->setGeometry(r.left(), r.top() + r.height() - 30, r.width(), 30);
    m_cellToolbar->show();
    m_cellToolbar->lower();
    m_cellToolbar->setBoundingRect(QRect(mapToGlobal(r.topLeft()), r.size()));
}

void Zanth_AlarmVideoDisplayandFuncUI::FollowWindow(int window)
{
    Window w(GetViewOPCtrl(), window);
    if (!w.HasImage()) {
        m_cellToolbar->hide();
        return;
    }
    // One toolbar serves all cells, so its buttons take on this cell's state before it is moved
    // there.
    m_cellToolbar->UpdateButtonState(w.Channel());
    m_cellToolbar->SetAudioBtnState(w.AudioOpened());
    m_cellToolbar->SetRecBtnState(w.ManualRecording());
    ShowCellToolbar(window);
}

void Zanth_AlarmVideoDisplayandFuncUI::mouseMoveEvent(QMouseEvent* event)
{
    const int window = CellAt(event->pos());
    // A pointer between cells changes nothing here; the timer hides the toolbar.
    if (window >= 0)
        FollowWindow(window);
    PanZoom(event);
    Zanth_LiveTileAreaBase::mouseMoveEvent(event);
}

bool Zanth_AlarmVideoDisplayandFuncUI::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The event's own position is relative to the watched object, so the cell is found from
        // the screen position. The result is false, so the press still reaches its receiver.
        const int window = CellAt(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPos()));
        if (window >= 0)
            SelectCell(window);
    }
    return false;
}

void Zanth_AlarmVideoDisplayandFuncUI::resizeEvent(QResizeEvent* event)
{
    // The frame holding the display windows gets its new size before their manager is told of the
    // change.
    m_pDisplayFrame->setGeometry(0, 0, width(), height());
    if (CAlarmPreviewOPCtrl* op = GetViewOPCtrl()) {
        if (CVideoDisplayWndManager* windows = op->GetDisplayWndManager()) {
            windows->OnSize();
            // Streams are reset for layouts of up to 9 cells or when one cell is maximised; a
            // plain layout of 16 keeps its streams.
            if (windows->GetRegionCellCount() < 10 || windows->IsRegionCellMaxMode())
                op->ResetAllStream();
            // A visible toolbar moves with the selected cell; with none selected the index is
            // negative and ShowCellToolbar does nothing.
            if (m_cellToolbar->isVisible())
                ShowCellToolbar(windows->GetCurSel());
        }
    }
    Zanth_LiveTileAreaBase::resizeEvent(event);
}
