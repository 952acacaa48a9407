/*
 * Turns the toolbar, speed slider and event list of a playback pane into calls on the view's
 * operation controller, and feeds stream events back into the controls. Clicks arrive in
 * ClickedButton, which looks the controller up afresh and picks the synchronous or the
 * single-window call by IsSynPlay. Stream ends and frame indexes come in through the slot_Thread
 * slots. Snapshots take a separate path: Update receives decoded frames, matches them to pending
 * requests under m_snapLock and emits copies for writing.
 */
#include "corvane/playback/PlaybackVideo.h"

#include <algorithm>

#include <QAction>
#include <QThreadPool>

#include "corvane/config/CfgItemSimple.h"
#include "corvane/display/AudioDeviceManager.h"
#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/PlaybackSignal.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "corvane/playback/CompatiblePlaybackOPCtrl.h"
#include "corvane/playback/PBRecordEventList.h"
#include "corvane/playback/PlaybackDayTime.h"
#include "corvane/playback/PlaybackPaneParts.h"
#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/views/ViewElement.h"
#include "corvane/widgets/BEXVideoSpeedSlider.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/VideoToolbar.h"
#include "lexora/Lexora.h"

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

enum : unsigned int { EVENT_END = 0x308, END_PASSED = 0xD01, ELEMENT_TIME_SLIDER = 0x2005 };

// The backup and event-list buttons after the play controls.
const PlaybackVideoBase::ToolItem kBackupTools[] = {
    {":/skin/PB_cutBegin.png", 307, 0, 0, nullptr},
    {":/skin/PB_cutEnd.png", 308, 0, 0, nullptr},
    {":/skin/PB_startDownload.png", 309, 0, 0, nullptr},
    {":/skin/PB_EventList.png", 310, 0, 0, nullptr},
};

// The function object is built on first call, so it exists whenever a caller sets it, and one
// opener serves all panes.
std::function<void()>& DownloadOpener()
{
    static std::function<void()> open;
    return open;
}

} // namespace

using namespace PlaybackPane;

void PlaybackVideo::SetDownloadOpener(std::function<void()> open)
{
    DownloadOpener() = std::move(open);
}

PlaybackVideo::PlaybackVideo(unsigned int viewID, QWidget* parent)
    : PlaybackVideoBase(viewID, END_PASSED, parent), m_eventList(nullptr)
{
    m_toolbar = new VideoToolbar(this);
    m_slider = new BEXVideoSpeedSlider(this);
    m_menu = new BEXMenu(this);
    m_txBar = new PlaybackTXBar(this);
    m_eventList = new PBRecordEventList(this);
    AddToolItems(kBackupTools, int(std::size(kBackupTools)), true);
    m_toolbar->addItem(250, m_slider);
    m_rightItems.append({m_slider, m_slider->x()});
    // Set before sig_speed is connected below, so placing the slider at speed 1 cannot reach
    // slot_SpeedChange during construction.
    m_slider->SetCurPos(m_slider->GetPosBySpeed(1));
    m_txBar->hide();
    m_eventList->hide();

    connect(m_slider, &BEXVideoSpeedSlider::sig_speed, this, &PlaybackVideo::slot_SpeedChange);
    // Queued, so the slot runs in this object's thread even when the signal is emitted from
    // another one.
    connect(IntelligentPlaybackSignal::Instance(), &IntelligentPlaybackSignal::sig_RefreshPlay, this,
            &PlaybackVideo::slot_ThreadSendFrameIndex, Qt::QueuedConnection);

    ObservePlayers();

    m_snap = new QAction(T("IDCS_SNAP"), this);
    m_openAudio = new QAction(T("IDCS_OPEN_AUDIO"), this);
    m_closeAudio = new QAction(T("IDCS_CLOSE_AUDIO"), this);
    m_closeChannel = new QAction(T("IDCS_CLOSE_CHANNEL"), this);
    ConnectWindowActions();
}

PlaybackVideo::~PlaybackVideo()
{
    // Must run here: once this body ends, a virtual Update call no longer reaches this class's
    // override.
    LeaveSources();
}

CCompatiblePlaybackOPCtrl* PlaybackVideo::GetViewOPCtrl() const
{
    return ControllerOf<CCompatiblePlaybackOPCtrl>(m_viewID);
}

// ---------------------------------------------------------------- controls

void PlaybackVideo::UpdateBackUpBtnState(bool backup, bool capture, bool clip)
{
    // The two arrays are parallel, so their order must match; a button the toolbar lacks is
    // skipped.
    const int ids[] = {BTN_CUT_BEGIN, BTN_CUT_END, BTN_DOWNLOAD};
    const bool on[] = {backup, capture, clip};
    for (int i = 0; i < 3; ++i)
        if (ToolbarButton* b = m_toolbar->itemAt(ids[i]))
            b->setEnabled(on[i]);
}

void PlaybackVideo::StoppedControls()
{
    UpdatePlayControlBtnState(false, false, false, false);
    UpdateBackUpBtnState(false, false, false);
    UpdatePlaySpeedSliderState(false, 1);
}

void PlaybackVideo::ClickedButton(int id, int window)
{
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
    if (!op)
        return;
    switch (id) {
    case BTN_PLAY: {
        const bool picture = HasPicture(window);
        // Synchronous play needs a picture in the window already. Without one, even in synchronous
        // mode, the window is started by itself from its slider row.
        if (op->IsSynPlay() && picture) {
            op->SynPlay();
            break;
        }
        PlaybackTimeSlider* time = TimeSliderOf(m_viewID, ELEMENT_TIME_SLIDER);
        if (!time || window < 0)
            break;
        // The window index doubles as the slider row. A current time of 5400 on the row's day asks
        // for playback from 01:30:00 of that day.
        const unsigned long long start =
            PlaybackDayTime::ToEpoch(time->GetEventDate(window), static_cast<int>(time->GetChannelCurTime(window)));
        op->Play(start, window);
        break;
    }
    case BTN_PAUSE:
        if (op->IsSynPlay())
            op->SynPause();
        else
            op->Pause(-1);
        break;
    case BTN_STOP:
        op->Stop();
        break;
    case BTN_NEXT:
        if (op->IsSynPlay())
            op->SynOneByOneForward();
        else
            op->OneByOneForward(-1);
        break;
    case BTN_CUT_BEGIN:
        emit sig_ClickBackupBeginTime();
        break;
    case BTN_CUT_END:
        emit sig_ClickBackupEndTime();
        break;
    case BTN_DOWNLOAD:
        // Calling an empty std::function throws, so the click does nothing until an opener has
        // been set.
        if (DownloadOpener())
            DownloadOpener()();
        break;
    case BTN_EVENT_LIST: {
        if (window < 0)
            break;
        const QPoint topRight = mapToGlobal(QPoint(width(), 10));
        // A pane 600 high gives a list 550 high; the clamp keeps a pane under 50 from yielding a
        // negative height.
        const int h = std::max(0, height() - 50);
        m_eventList->setFixedHeight(h);
        m_eventList->move(topRight.x() - m_eventList->width(), topRight.y());
        m_eventList->UpdateEventList(op->GetEventIDByIndex(window));
        m_eventList->show();
        break;
    }
    default:
        break;
    }
}

void PlaybackVideo::slot_SpeedChange(int speed)
{
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
    // A change emitted while the slider is disabled is dropped, so resetting a disabled slider
    // does not alter a stream's speed.
    if (!op || !m_slider->isEnabled())
        return;
    if (!op->IsSynPlay()) {
        op->PlayToSpecialSpeed(SelectedWindow(), speed);
        return;
    }
    CCompatiblePlaybackOPCtrl::CPlaybackIterator it(op);
    while (it.HasNext()) {
        // GetNext comes first, as IsHasImage and GetIndex then refer to the entry it stepped to.
        // Windows without an image keep their speed.
        it.GetNext();
        if (it.IsHasImage())
            op->PlayToSpecialSpeed(it.GetIndex(), speed);
    }
}

// ---------------------------------------------------------------- events

void PlaybackVideo::slot_ThreadUpdateUI(tuint32 code, int window)
{
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
    if (!op || code != EVENT_END)
        return;
    // The controller hears of the end for any window, but the controls change only if the selected
    // one ended, since they are shared by all windows.
    op->NotifyStreamNormalEnd(window);
    if (window == SelectedWindow()) {
        UpdatePlayControlBtnState(false, false, true, false);
        UpdatePlaySpeedSliderState(false, 1);
    }
}

void PlaybackVideo::slot_ThreadSendFrameIndex(tuint32 streamID, tint32 frameIndex)
{
    CAppPlaybackStreamCtrl::Instance()->RefreshPlay(streamID, static_cast<unsigned int>(frameIndex));
}

// ---------------------------------------------------------------- snapshots

bool PlaybackVideo::ReadCaptureFolder(QString& folder) const
{
    folder = CCfgItem_PathSet::CaptureFolder();
    return !folder.isEmpty();
}

// Serves at most one pending request per video frame, the first whose stream matches. With
// framesLeft at 3, three frames are emitted and the third removes the request; a count of 1 or
// less ends on the first.
void PlaybackVideo::Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source)
{
    if (!frame || frame->m_frameKind != CDecodeFrameData::KIND_VIDEO)
        return;
    bool done = false;
    m_snapLock.Lock();
    for (auto it = m_snaps.begin(); it != m_snaps.end(); ++it) {
        if (it->streamID != frame->m_streamID)
            continue;
        // The key and channel are copied out before erase, which invalidates the iterator; the
        // loop then has to break.
        const int window = it.key();
        const unsigned int channel = it->channelID;
        done = --it->framesLeft <= 0;
        if (done)
            m_snaps.erase(it);
        // A copy is sent so the receiver does not depend on the caller's frame outliving this
        // call.
        CDecodeFrameData* copy = frame->Copy();
        emit sig_WriteSnapshot(PackSnapshotFrame(copy), channel, window);
        break;
    }
    m_snapLock.Unlock();
    // Detaching waits until the lock is released, so m_snapLock is never held while calling into
    // the source.
    if (done && source)
        source->DeleteObserver(this);
}
