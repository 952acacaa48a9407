/*
 * Ties a playback view together: the side bar turns the picked channel, day and record types into
 * search or open requests on the view's controller, and the page turns the results that come back
 * into tile texts, alerts and selection changes. Both look the controller up by view ID at each
 * use and cope with finding none. The record-type group merely collects its check boxes into a
 * mask, and its signals drive the bar. Synchronous playback is switched in two places, on the
 * controller and on the page's timer.
 */
#include "corvane/playback/PlaybackViewTopWnd.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "corvane/playback/AreaChannelTree.h"
#include "corvane/playback/CompatiblePlaybackOPCtrl.h"
#include "corvane/playback/PB_DeviceStreamCtrl.h"
#include "corvane/playback/PlaybackDayTime.h"
#include "corvane/playback/PlaybackPaneParts.h"
#include "corvane/playback/PlaybackPlayerApi.h"
#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/playback/PlaybackVideo.h"
#include "corvane/playback/UserRightHelper.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

enum : unsigned int { ELEMENT_PAGE = 0x2002, ELEMENT_TIME_SLIDER = 0x2005 };

// One check box: the resource ID of its caption, the bit it adds to the mask and its style sheet.
// The bits do not follow the grid order (index 1 is 0x4, index 2 is 0x2), so take them from here
// and do not compute them as 1 << index.
struct TypeBox
{
    const char* text;
    unsigned int mask;
    const char* style;
};
// Grid order: manual, motion / schedule, sensor.
const TypeBox kTypes[4] = {
    {"IDCS_MANUSLLY", 0x1, "BEXCheckBox { color: #000000;background: rgb(0, 255, 0); }"},
    {"IDCS_MOTION_DETECT", 0x4, "BEXCheckBox { color: #000000;background: rgb(255, 255, 0); }"},
    {"IDCS_SCHEDULE", 0x2, "BEXCheckBox { color: #000000;background: rgb(0, 128, 255); }"},
    {"IDCS_SENSOR", 0x8, "BEXCheckBox { color: #000000;background: rgb(255, 0, 0); }"},
};

// Writes the text onto the tile of the window's player; nothing for a window without one.
void SetWindowStateText(CCompatiblePlaybackOPCtrl* op, int window, const QString& text)
{
    if (!op || window < 0)
        return;
    CCompatiblePlaybackOPCtrl::CPlaybackIterator it(op, window);
    if (!it.HasNext())
        return;
    it.GetNext();
    // The text is written only when GetPortID succeeds and yields a port of 0 or more.
    int port = -1;
    if (it.GetPortID(port) && port >= 0)
        op->GetPlayerApi()->SetStateText(port, text);
}

} // namespace

using PlaybackPane::ControllerOf;
using PlaybackPane::ElementOf;

namespace PLAYBACK {

// Each box relays its stateChanged directly as the group's signal, so changing several boxes emits
// several signals. Code that sets them in bulk has to block the group first.
RecordTypeGroup::RecordTypeGroup(QWidget* parent) : RecordTypeFrame(parent, 5), m_syn(nullptr)
{
    for (int i = 0; i < 4; ++i) {
        m_boxes[i] = new BEXCheckBox(T(kTypes[i].text), m_frame);
        m_boxes[i]->setStyleSheet(QLatin1String(kTypes[i].style));
        m_grid->addWidget(m_boxes[i], i / 2, i % 2);
        connect(m_boxes[i], &QCheckBox::stateChanged, this, &RecordTypeGroup::sig_RecordTypeChange);
    }
    m_syn = new BEXCheckBox(T("IDCS_SYN_PLAYBACK"), this);
    connect(m_syn, &QCheckBox::stateChanged, this, &RecordTypeGroup::sig_SynchPlayback);
    // The title reaches down to y 26 while the frame starts at y 12, so it has to be stacked above
    // the frame to stay readable.
    m_title->raise();
}

// Joins the bits of the ticked boxes: manual and sensor give 0x1 | 0x8 = 0x9. No tick gives 0,
// which the callers treat as nothing to search for.
unsigned int RecordTypeGroup::mask() const
{
    unsigned int mask = 0;
    for (int i = 0; i < 4; ++i)
        if (m_boxes[i]->isChecked())
            mask |= kTypes[i].mask;
    // Four ticks widen the mask to 0xFF, which also lets through type bits that have no box. With
    // the sensor box clear the result stays exactly 0x7.
    return mask == 0xF ? 0xFF : mask;
}

void RecordTypeGroup::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // The frame ends at 12 + (height - 42) = height - 30, just where the synchronous box begins:
    // at height 150 it covers 12 to 120 and the box 120 to 150. The clamps keep a very small group
    // from producing negative sizes.
    m_frame->setGeometry(5, 12, std::max(0, width() - 10), std::max(0, height() - 42));
    m_title->setGeometry(15, 0, std::max(60, m_title->sizeHint().width() + 8), 26);
    m_syn->setGeometry(5, height() - 30, std::max(0, width() - 10), 30);
}

} // namespace PLAYBACK

// ---------------------------------------------------------------- side bar

PlaybackControlBar::PlaybackControlBar(unsigned int viewID, QWidget* parent)
    : PlaybackSideBarBase(viewID, ELEMENT_TIME_SLIDER, parent)
{
    // The lambda stores the group in m_types while handing it to the base class; the connects and
    // the tick loop below rely on that having happened.
    BuildColumn([this](QWidget* page) { return m_types = new PLAYBACK::RecordTypeGroup(page); }, 115, 0);
    connect(m_types, &PLAYBACK::RecordTypeGroup::sig_SynchPlayback, this, &PlaybackControlBar::slot_SynchPlayback);
    connect(m_types, &PLAYBACK::RecordTypeGroup::sig_RecordTypeChange, this,
            &PlaybackControlBar::slot_RecordTypeChange);
    {
        // Blocking the group is enough: the boxes still emit stateChanged, but the signals relayed
        // by the group are suppressed, so the initial ticks do not run slot_RecordTypeChange four
        // times.
        QSignalBlocker quiet(m_types);
        for (int i = 0; i < 4; ++i)
            m_types->box(i)->setChecked(true);
        m_types->synBox()->setChecked(false);
    }
}

PlaybackControlBar::~PlaybackControlBar() = default;

CCompatiblePlaybackOPCtrl* PlaybackControlBar::Controller() const
{
    return ControllerOf<CCompatiblePlaybackOPCtrl>(m_viewID);
}

// Opens the channel in the currently selected window. Rows without a node or with one that is not
// a channel are ignored; the right and the record types are checked later, in
// slot_OpenChannelRecord.
void PlaybackControlBar::slot_TreeDoubleClicked(QTreeWidgetItem* item, int)
{
    const unsigned int node = AreaChannelTree::itemNodeID(item);
    {
        COneNodeIterator one(node);
        CLocalNode* n = one.GetNode();
        if (!n || !n->IsChannel())
            return;
    }
    CCompatiblePlaybackOPCtrl* op = Controller();
    CVideoDisplayWndManager* d = op ? op->GetDisplayWndManager() : nullptr;
    if (!d)
        return;
    slot_OpenChannelRecord(node, d->GetCurSel());
}

// Searches the highlighted channel's day without opening a stream. The right, the types and the
// node are checked before CloseCurStream, so a refused search leaves the current playback running.
void PlaybackControlBar::slot_RecordSearch()
{
    const unsigned int node = AreaChannelTree::itemNodeID(HighlightedRow(m_tree));
    if (node == 0 || !CheckPlaybackRight(node))
        return;
    const unsigned int mask = m_types->mask();
    if (mask == 0) {
        Zanth_MessageBox::Warning(T("IDCS_RECORD_TYPE_EMPTY"));
        return;
    }
    {
        COneNodeIterator one(node);
        CLocalNode* n = one.GetNode();
        if (!n || !CTypeCheck::IsChannel_s(n->GetNodeType()))
            return;
    }
    CCompatiblePlaybackOPCtrl* op = Controller();
    if (!op)
        return;
    unsigned long long start = 0, end = 0;
    DayRange(start, end);
    op->CloseCurStream();
    op->FindRecEventInfo(node, start, end, mask, -1);
    if (CVideoDisplayWndManager* d = op->GetDisplayWndManager())
        d->SetCurSel(d->GetCurSel());
}

// Also the target of a channel dropped on the video pane. It answers false when the right, a
// record type or the controller is missing, otherwise whatever OpenRecStream answers.
bool PlaybackControlBar::slot_OpenChannelRecord(tuint32 channelID, int window)
{
    if (!CheckPlaybackRight(channelID))
        return false;
    const unsigned int mask = m_types->mask();
    if (mask == 0) {
        Zanth_MessageBox::Warning(T("IDCS_RECORD_TYPE_EMPTY"));
        return false;
    }
    CCompatiblePlaybackOPCtrl* op = Controller();
    if (!op)
        return false;
    const QDate day = m_calendar->calendar()->selectedDate();
    PlaybackTimeSlider* time = TimeSlider();
    // Playback begins at the slider's time for this window, in seconds into the selected day: 3600
    // asks for one hour after its start. Without a slider it begins at 0; the end is second 86399,
    // 23:59:59.
    const int offset = time ? static_cast<int>(time->GetChannelCurTime(window)) : 0;
    const unsigned long long start = PlaybackDayTime::ToEpoch(day, offset);
    const unsigned long long end = PlaybackDayTime::ToEpoch(day, 86399);
    return op->OpenRecStream(channelID, start, end, window, mask, PLAYBACK_EVENT::SOURCE_ANY);
}

// Applies the new mask to the windows already in use. An empty mask closes the streams without the
// warning that a search or an open would show.
void PlaybackControlBar::slot_RecordTypeChange()
{
    CCompatiblePlaybackOPCtrl* op = Controller();
    if (!op)
        return;
    const unsigned int mask = m_types->mask();
    if (mask == 0) {
        op->CloseAllStream();
        return;
    }
    // Noted before the first request, so the loop works on the windows as they were and not on a
    // state its own requests have changed.
    const std::vector<Noted> noted = NoteWindows(op);
    unsigned long long start = 0, end = 0;
    DayRange(start, end);
    for (const Noted& n : noted) {
        // Only a window that was playing is opened again; for the others the events are searched
        // anew and no playback starts.
        if (n.plays)
            op->OpenRecStream(n.channel, start, end, n.window, mask, PLAYBACK_EVENT::SOURCE_ANY);
        else
            op->FindRecEventInfo(n.channel, start, end, mask, n.window);
    }
    FollowSelection(op, noted);
}

void PlaybackControlBar::slot_SynchPlayback(int state)
{
    // Only the fully checked state counts as on. The controller and the page are told
    // independently, so a missing one does not keep the other from switching.
    const bool on = state == Qt::Checked;
    if (CCompatiblePlaybackOPCtrl* op = Controller())
        op->SwitchSynPlayback(on);
    if (auto* frame = dynamic_cast<PlaybackViewTopWnd*>(ElementOf(m_viewID, ELEMENT_PAGE)))
        frame->SwitchSynPlayback(on);
}

// ---------------------------------------------------------------- frame

PlaybackViewTopWnd::PlaybackViewTopWnd(QWidget* parent, unsigned int viewID)
    : PlaybackPageBase(parent, viewID), m_controlBar(nullptr), m_video(nullptr)
{
    setObjectName(QStringLiteral("PlaybackViewTopWnd"));
    m_controlBar = new PlaybackControlBar(viewID, m_hSplitter);
    m_controlBar->attachSplitter(m_hSplitter);
    // LayOutSide takes the finished side bar and supplies the parent of the video pane, so the bar
    // has to be created first.
    m_video = new PlaybackVideo(viewID, LayOutSide(m_controlBar));
    LayOutPane(m_video);
    m_syncTimer.setSingleShot(false);
    connect(&m_syncTimer, &QTimer::timeout, this, &PlaybackViewTopWnd::slot_SynTimerTimeout);
    connect(m_video, &PlaybackVideo::sig_ClickBackupBeginTime, m_slider,
            qOverload<>(&PlaybackTimeSlider::slot_SetBackupBeginTime));
    connect(m_video, &PlaybackVideo::sig_ClickBackupEndTime, m_slider,
            qOverload<>(&PlaybackTimeSlider::slot_SetBackupEndTime));
    // Queued, so the alert opens from the event loop after the emitting code has returned. The
    // emitter must not touch the QString afterwards, because the slot deletes it.
    connect(m_video, &PlaybackVideo::sig_StringMsg, this, &PlaybackViewTopWnd::slot_StringMsg, Qt::QueuedConnection);
    connect(m_video, &PlaybackVideo::sig_DropOpenChannelRecord, m_controlBar,
            &PlaybackControlBar::slot_OpenChannelRecord);
}

CCompatiblePlaybackOPCtrl* PlaybackViewTopWnd::Controller() const
{
    return ControllerOf<CCompatiblePlaybackOPCtrl>(m_viewID);
}

void PlaybackViewTopWnd::resizeEvent(QResizeEvent* event)
{
    PlaybackPageBase::resizeEvent(event);
    // Full screen may be set on the page itself or on its top-level window, so both are asked. The
    // test runs at each resize, which also brings the bar and the slider back on leaving full
    // screen.
    const bool full = isFullScreen() || (window() && window()->isFullScreen());
    m_controlBar->setVisible(!full);
    m_slider->setVisible(!full);
}

void PlaybackViewTopWnd::SwitchSynPlayback(bool on)
{
    if (on) {
        // Starting a running QTimer would restart its interval, so a repeated switch-on leaves the
        // current second alone.
        if (!m_syncTimer.isActive())
            m_syncTimer.start(1000);
    } else if (m_syncTimer.isActive()) {
        m_syncTimer.stop();
    }
}

void PlaybackViewTopWnd::slot_SynTimerTimeout()
{
    SyncTick();
}

void PlaybackViewTopWnd::slot_NoSearchEventData(int cell)
{
    SetWindowStateText(Controller(), cell, T("IDCS_CAN_NOT_SEARCH_RECORD_DATA"));
}

void PlaybackViewTopWnd::slot_StringMsg(QString* message)
{
    if (message && !message->isEmpty())
        AlertMessageBox::message(*message);
    delete message;
}

void PlaybackViewTopWnd::slot_ProcessRequestResult(tuint32 code, tuint_ptr data)
{
    PlaybackRequestResult* record = RequestResultWord::Take(data);
    if (!record)
        return;
    // Copied and freed at once, so that none of the early returns below can leak the record.
    const PlaybackRequestResult r = *record;
    delete record;
    CCompatiblePlaybackOPCtrl* op = Controller();
    CAppPlaybackStreamCtrl* streams = op ? op->GetStreamCtrl() : CAppPlaybackStreamCtrl::Instance();
    const unsigned int stream = streams->GetMainStream(r.values[0], r.values[2]);
    // A task of no stream any more (its window was closed or opened again), or a stream of another
    // playback view: not this view's result.
    if (stream == 0 || !op || op->GetIndexByStreamID(stream) < 0)
        return;
    CVideoDisplayWndManager* d = op ? op->GetDisplayWndManager() : nullptr;
    if (code == PLAYBACK_EVENT::EVENT_PLAY_FAILED) {
        // A failure goes first to RequestSwitchStream; when that answers true, the stream is not
        // marked as failed and the user sees no error.
        if (streams->RequestSwitchStream(stream))
            return;
        streams->SetStreamSuccess(stream, false);
        const QString error = CErrorCodeString::GetErrorCodeString(r.values[3]);
        AlertMessageBox::message(T("IDCS_OPEN_VIDEO_FAIL_S").arg(error, 0, QLatin1Char(' ')));
        int window = -1;
        // With -1 the alert has still been shown, but SetWindowStateText ignores the window and
        // the selection test below cannot match.
        if (!streams->GetIndexByStreamID(stream, window))
            window = -1;
        SetWindowStateText(op, window, error);
        if (d && d->GetCurSel() >= 0 && d->GetCurSel() == window)
            d->SetCurSel(window);
        return;
    }
    if (code != PLAYBACK_EVENT::EVENT_PLAY_OPENED)
        return;
    streams->SetStreamSuccess(stream, true);
    const int window = op ? op->GetIndexByStreamID(stream) : -1;
    if (window >= 0 && d) {
        // The result of GetSegmentIndex is not checked, so the start value of 100 decides if it
        // writes nothing: only a window that is already selected is then selected again. A segment
        // of 0 selects the window even while another one is current.
        int segment = 100;
        streams->GetSegmentIndex(stream, segment);
        if (window == d->GetCurSel() || segment < 1)
            d->SetCurSel(window);
    }
    if (streams->IsKeyFrameStream(stream))
        streams->StartupKeyframeStream(stream);
}

void PlaybackViewTopWnd::slot_UpdateTimeByFrame(int cell, tuint_ptr data)
{
    FollowFrame(cell, FrameTimeWord::Take(data));
}

// Without a controller the notice still goes to the shared stream control, whereas
// slot_ProcessRequestResult drops its result in that case. The second argument is not used.
void PlaybackViewTopWnd::slot_NotifyDeviceEventDataReach(tuint32 streamID, tuint32)
{
    CCompatiblePlaybackOPCtrl* op = Controller();
    (op ? op->GetStreamCtrl() : CAppPlaybackStreamCtrl::Instance())->DeviceEventDataReach(streamID);
}
