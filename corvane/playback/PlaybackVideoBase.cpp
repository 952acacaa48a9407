/*
 * Turns toolbar, mouse, menu and drag input into calls on the view's controller, and player events
 * back into button and slider states. The controller is looked up again in each handler and may be
 * missing. Mouse moves and the context menu store the last pointer position, which the window
 * actions later resolve to a window. A snapshot request starts watching a window's frames and
 * notes what is wanted under a lock; a frame copy comes back through a queued signal and is
 * written on a worker thread. A derived pane must create the widgets before connecting them.
 */
#include "corvane/playback/PlaybackVideoBase.h"

#include <algorithm>
#include <memory>

#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRunnable>
#include <QThreadPool>

#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/devicexml/NodeInfoHelper.h"
#include "corvane/display/AudioDeviceManager.h"
#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/playback/PlaybackInput.h"
#include "corvane/playback/PlaybackPaneCtrl.h"
#include "corvane/playback/PlaybackPaneParts.h"
#include "corvane/widgets/BEXVideoSpeedSlider.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/VideoToolbar.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/MyThread.h"
#include "lexora/Lexora.h"

// Drag sources must offer exactly this format name; the enter, move and drop handlers ignore a
// drag without it.
const char* const PlaybackVideoBase::kDragMime = "VEYRA-TWO/PlaybackChannelData";

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// The player states as they arrive in a state event; GetPlayState returns the same values.
enum : int { STATE_STOPPED = 0x205, STATE_PLAYING = 0x206, STATE_PAUSED = 0x207 };
enum : unsigned int { EVENT_SOUND_OWNER = 0x1000, EVENT_SPEED = 0x201, EVENT_STATE = 0x203, EVENT_END = 0x308 };

// The first five entries are the layouts: their IDs must match cases 0 to 4 in slot_clicked, and
// group 1 with the cell count as value is what UpdateButtonState searches for. A null tip leaves
// the button without a tooltip.
const PlaybackVideoBase::ToolItem kLayouts[] = {
    {":/skin/1-1.png", 0, 1, 1, nullptr},   {":/skin/1-4.png", 1, 1, 4, nullptr},
    {":/skin/1-9.png", 2, 1, 9, nullptr},   {":/skin/1-16.png", 3, 1, 16, nullptr},
    {":/skin/1-25.png", 4, 1, 25, nullptr}, {":/skin/closeAll.png", 301, 0, 0, "IDCS_CLOSE_ALL"},
};
// These IDs equal the BTN_ values of the header. UpdatePlayControlBtnState finds the buttons by
// them, and slot_clicked passes their clicks on to ClickedButton.
const PlaybackVideoBase::ToolItem kControls[] = {
    {":/skin/PB_play.png", 303, 0, 0, "IDCS_PLAY"},
    {":/skin/PB_pause.png", 304, 0, 0, "IDCS_PAUSE"},
    {":/skin/PB_stop.png", 305, 0, 0, "IDCS_STOP"},
    {":/skin/PB_nextPicture.png", 306, 0, 0, "IDCS_NEXT_FRAME"},
};

// One copy of a decoded picture for the writer thread.
using FrameCopy = std::shared_ptr<CDecodeFrameData>;

} // namespace

using namespace PlaybackPane;

// Sets up only input and the end-of-stream signal. The toolbar, slider, menu, actions and hover
// bar are still null here, so the derived constructor has to create them before AddToolItems and
// ConnectWindowActions are called.
PlaybackVideoBase::PlaybackVideoBase(unsigned int viewID, unsigned int endCode, QWidget* parent)
    : Zanth_VideoBaseUI(parent), m_viewID(viewID), m_endCode(endCode)
{
    setMouseTracking(true);
    setAcceptDrops(true);
    // Without tracking on the frame as well, Qt would report moves over it only while a button is
    // held, and the hover bar would not follow the pointer.
    m_pDisplayFrame->setMouseTracking(true);
    // Queued even when the event arrives on the GUI thread, so a window is never ended from inside
    // the player's own notification.
    connect(this, &PlaybackVideoBase::sig_StreamEnded, this, &PlaybackVideoBase::slot_StreamEnded,
            Qt::QueuedConnection);
}

// May return null, and the result is not cached; callers test it before use.
CPlaybackPaneCtrl* PlaybackVideoBase::PaneCtrl() const
{
    return ControllerOf<CPlaybackPaneCtrl>(m_viewID);
}

// Leaves each source before joining it, so a repeated call does not register the pane twice. The
// casts pick the event observer among the pane's two observer bases.
void PlaybackVideoBase::ObservePlayers()
{
    using Event = MV_INTERACTION_DEF::event_notify_param;
    CPlayerManager::Instance()->DeleteObserver(static_cast<CObserver<Event>*>(this));
    CPlayerManager::Instance()->AddObserver(static_cast<CObserver<Event>*>(this));
    CAudioDeviceManager::Instance()->CObservable<Event>::DeleteObserver(this);
    CAudioDeviceManager::Instance()->CObservable<Event>::AddObserver(this);
}

// By now the derived part is gone and virtual calls no longer reach its overrides, so leaving the
// sources here would be too late; that is the job of LeaveSources.
PlaybackVideoBase::~PlaybackVideoBase() = default;

void PlaybackVideoBase::LeaveSources()
{
    CAudioDeviceManager::Instance()->CObservable<MV_INTERACTION_DEF::event_notify_param>::DeleteObserver(this);
    CPlayerManager::Instance()->DeleteObserver(static_cast<CObserver<MV_INTERACTION_DEF::event_notify_param>*>(this));
    // Frame sources are joined window by window, when slot_ScreenShot hands the pane to
    // WatchFrames, so they are left all together here.
    CSyncObserver<CDecodeFrameData*>::LeaveAllObservables();
}

// The order of the calls sets the order on the toolbar. The layout buttons are never put among the
// movable items, so a narrow pane shifts only what stands right of the gap.
void PlaybackVideoBase::AddToolItems(const ToolItem* extra, int count, bool right)
{
    AddTools(kLayouts, int(std::size(kLayouts)), false);
    m_toolbar->addSpacer(kLayoutGap);
    AddTools(kControls, int(std::size(kControls)), right);
    AddTools(extra, count, right);
}

void PlaybackVideoBase::slot_clicked(ToolbarButton* button)
{
    CPlaybackPaneCtrl* op = PaneCtrl();
    if (!op || !button)
        return;
    switch (button->id()) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        // The value is the cell count, not the ID: the button with ID 2 carries 9 and divides the
        // screen into nine cells.
        op->DivideCells(button->value());
        break;
    case BTN_CLOSE_ALL:
        op->CloseAllStream();
        // The qualified name runs this class's version directly and skips an override in the
        // derived pane.
        PlaybackVideoBase::StoppedControls();
        break;
    default:
        // The selected window can be -1 here, when there is no controller or no display manager;
        // ClickedButton has to cope with that.
        ClickedButton(button->id(), SelectedWindow());
        break;
    }
}

bool PlaybackVideoBase::HasPicture(int window) const
{
    CPlaybackPaneCtrl* op = PaneCtrl();
    if (!op || window < 0)
        return false;
    auto it = op->Windows(window);
    // The iterator stands before the first window until GetNext is called, so the comma expression
    // steps onto it before asking for the image.
    return it->HasNext() && (it->GetNext(), it->IsHasImage());
}

void PlaybackVideoBase::AddTools(const ToolItem* items, int count, bool right)
{
    for (int i = 0; i < count; ++i) {
        ToolbarButton* b = m_toolbar->addItem(items[i].image, items[i].id, items[i].group, items[i].value);
        if (items[i].tip)
            b->setToolTip(T(items[i].tip));
        // Keeps the button's x as placed by the toolbar, its position at full width. resizeEvent
        // reads the right edge from the last entry, so items must be added from left to right.
        if (right)
            m_rightItems.append({b, b->x()});
    }
}

// Needs the toolbar, the hover bar and the four menu actions to exist already.
void PlaybackVideoBase::ConnectWindowActions()
{
    connect(m_toolbar, &VideoToolbar::sig_clicked, this, &PlaybackVideoBase::slot_clicked);
    connect(m_txBar, &PlaybackTXBar::sig_Close, this, &PlaybackVideoBase::slot_CloseChannel);
    connect(m_txBar, &PlaybackTXBar::sig_Snap, this, &PlaybackVideoBase::slot_ScreenShot);
    connect(m_txBar, &PlaybackTXBar::sig_ZoomOut, this, &PlaybackVideoBase::slot_ZoomOut);
    connect(m_txBar, &PlaybackTXBar::sig_NormalSize, this, &PlaybackVideoBase::slot_NormalSize);
    connect(m_txBar, &PlaybackTXBar::sig_AudioStatuChange, this, &PlaybackVideoBase::slot_AudioStatuChange);
    connect(this, &PlaybackVideoBase::sig_WriteSnapshot, this, &PlaybackVideoBase::slot_WriteSnapshot,
            Qt::QueuedConnection);
    connect(m_snap, &QAction::triggered, this, &PlaybackVideoBase::slot_ScreenShot);
    connect(m_openAudio, &QAction::triggered, this, &PlaybackVideoBase::slot_OpenAudio);
    connect(m_closeAudio, &QAction::triggered, this, &PlaybackVideoBase::slot_CloseAudio);
    connect(m_closeChannel, &QAction::triggered, this, &PlaybackVideoBase::slot_CloseChannel);
    // The bar and its buttons receive mouse presses themselves, so the pane filters them to select
    // the window underneath. Only buttons that exist at this moment are covered.
    m_txBar->installEventFilter(this);
    for (QPushButton* b : m_txBar->findChildren<QPushButton*>())
        b->installEventFilter(this);
}

QWidget* PlaybackVideoBase::GetDisplayFrame() const
{
    return m_pDisplayFrame;
}

// Converts from pane to frame coordinates before the lookup. Returns -1 without a controller or
// display manager, and callers take a negative result as no window.
int PlaybackVideoBase::WindowAt(const QPoint& panePoint) const
{
    CPlaybackPaneCtrl* op = PaneCtrl();
    CVideoDisplayWndManager* d = op ? op->GetDisplayWndManager() : nullptr;
    return d ? d->GetIndexByPoint(m_pDisplayFrame->mapFrom(this, panePoint)) : -1;
}

int PlaybackVideoBase::SelectedWindow() const
{
    CPlaybackPaneCtrl* op = PaneCtrl();
    CVideoDisplayWndManager* d = op ? op->GetDisplayWndManager() : nullptr;
    return d ? d->GetCurSel() : -1;
}

void PlaybackVideoBase::Select(int window)
{
    CPlaybackPaneCtrl* op = PaneCtrl();
    if (op && window >= 0 && op->GetDisplayWndManager())
        op->GetDisplayWndManager()->SetCurSel(window);
}

// ---------------------------------------------------------------- controls

void PlaybackVideoBase::UpdateButtonState(unsigned int count)
{
    // Marks the layout button for the given cell count, for example 16 picks the button with ID 3.
    // A count without a button leaves the toolbar as it is.
    for (ToolbarButton* b : m_toolbar->ItemAll())
        if (b->group() == 1 && static_cast<unsigned int>(b->value()) == count) {
            m_toolbar->setDefault(b);
            return;
        }
}

// The flags are applied first, then the next-frame button may be switched off again; the second
// part never enables it.
void PlaybackVideoBase::UpdatePlayControlBtnState(bool play, bool pause, bool stop, bool next)
{
    const int ids[] = {BTN_PLAY, BTN_PAUSE, BTN_STOP, BTN_NEXT};
    const bool on[] = {play, pause, stop, next};
    for (int i = 0; i < 4; ++i)
        if (ToolbarButton* b = m_toolbar->itemAt(ids[i]))
            b->setEnabled(on[i]);
    // Next frame only with one picture, one window or one window at full size.
    CPlaybackPaneCtrl* op = PaneCtrl();
    ToolbarButton* nextButton = m_toolbar->itemAt(BTN_NEXT);
    if (!op || !nextButton)
        return;
    int pictures = 0;
    // Counting stops at two, because the test below only needs to tell exactly one picture from
    // none or several.
    for (auto it = op->Windows(); it->HasNext() && pictures < 2;) {
        it->GetNext();
        if (it->IsHasImage())
            ++pictures;
    }
    CVideoDisplayWndManager* d = op->GetDisplayWndManager();
    // With two pictures in a four-cell layout the button goes off, unless one cell is maximised;
    // with a single picture it keeps the state passed in.
    if (pictures != 1 && !(d && (d->GetRegionCellCount() == 1 || d->IsRegionCellMaxMode())))
        nextButton->setEnabled(false);
}

void PlaybackVideoBase::UpdatePlaySpeedSliderState(bool enabled, int speed)
{
    m_slider->setEnabled(enabled);
    // Blocks the slider's signals while it is moved from code, so that showing a speed is not
    // taken for the user choosing one.
    QSignalBlocker quiet(m_slider);
    m_slider->SetCurPos(m_slider->GetPosBySpeed(speed));
}

void PlaybackVideoBase::StoppedControls()
{
    UpdatePlayControlBtnState(false, false, false, false);
    UpdatePlaySpeedSliderState(false, 1);
}

// ---------------------------------------------------------------- events

void PlaybackVideoBase::Update(MV_INTERACTION_DEF::event_notify_param e,
                               CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    CPlaybackPaneCtrl* op = PaneCtrl();
    if (!op)
        return;
    const unsigned int code = static_cast<unsigned int>(e.words[0]);
    // The words change meaning with the code. For a state event word 2 is the state, 4 the port
    // and 5 the window; for an end event word 2 is the reason, 3 the window and 4 the stream.
    switch (code) {
    case EVENT_SOUND_OWNER:
        op->CloseAudio(op->GetAudioWindow());
        break;
    case EVENT_SPEED:
        if (static_cast<int>(e.words[5]) == SelectedWindow()) {
            QSignalBlocker quiet(m_slider);
            m_slider->SetCurPos(m_slider->GetPosBySpeed(static_cast<int>(static_cast<long long>(e.words[2]))));
        }
        break;
    case EVENT_STATE: {
        // Notifications come from a player manager shared by the program, so events for ports this
        // controller does not hold are dropped.
        if (!op->IsExistPlayPort(static_cast<int>(e.words[4])))
            break;
        const int state = static_cast<int>(e.words[2]);
        const int window = static_cast<int>(e.words[5]);
        // Handled before the check on the selected window, so a stop on any port of this
        // controller resets the controls.
        if (state == STATE_STOPPED) {
            StoppedControls();
            break;
        }
        if (window != SelectedWindow())
            break;
        if (state == STATE_PLAYING) {
            UpdatePlayControlBtnState(false, true, true, false);
            UpdatePlaySpeedSliderState(true, op->GetSynSpeed());
        } else if (state == STATE_PAUSED) {
            // A window paused only because it waits for synchronisation can be stopped but not
            // resumed by hand, and the slider keeps showing the common speed. A real pause offers
            // play and next frame and shows speed 1.
            if (op->IsSynWait(window)) {
                UpdatePlayControlBtnState(false, false, true, false);
                UpdatePlaySpeedSliderState(false, op->GetSynSpeed());
            } else {
                UpdatePlayControlBtnState(true, false, true, true);
                UpdatePlaySpeedSliderState(false, 1);
            }
        }
        break;
    }
    case EVENT_END:
        // Other end reasons are ignored; each derived pane passes the one it reacts to in the
        // constructor. The stream ID travels along so that the slot can detect a late event.
        if (static_cast<unsigned int>(e.words[2]) == m_endCode)
            emit sig_StreamEnded(static_cast<int>(e.words[3]), static_cast<tuint32>(e.words[4]));
        break;
    default:
        break;
    }
}

void PlaybackVideoBase::slot_StreamEnded(int window, tuint32 stream)
{
    CPlaybackPaneCtrl* op = PaneCtrl();
    // A window opened again since (another channel, a seek) is not ended by its old stream's end.
    if (!op || stream == 0 || op->GetStreamIDByIndex(window) != stream)
        return;
    StreamEnded(window);
}

void PlaybackVideoBase::slot_DeleteNode(tuint32 channel)
{
    if (CPlaybackPaneCtrl* op = PaneCtrl())
        op->CloseStreamsByChannelNode(channel);
}

// ---------------------------------------------------------------- window actions

void PlaybackVideoBase::slot_CloseChannel()
{
    // Window actions work on the window under the last stored pointer position, not on the
    // selected one.
    if (CPlaybackPaneCtrl* op = PaneCtrl())
        op->CloseStream(WindowAt(m_lastPoint));
    m_txBar->hide();
}

void PlaybackVideoBase::slot_OpenAudio()
{
    const int window = WindowAt(m_lastPoint);
    if (CPlaybackPaneCtrl* op = PaneCtrl(); op && window >= 0)
        op->OpenAudio(window);
}

void PlaybackVideoBase::slot_CloseAudio()
{
    const int window = WindowAt(m_lastPoint);
    if (CPlaybackPaneCtrl* op = PaneCtrl(); op && window >= 0)
        op->CloseAudio(window);
}

void PlaybackVideoBase::slot_AudioStatuChange(bool on)
{
    if (on)
        slot_OpenAudio();
    else
        slot_CloseAudio();
}

void PlaybackVideoBase::slot_ZoomOut()
{
    if (CPlaybackPaneCtrl* op = PaneCtrl())
        op->ZoomOut(WindowAt(m_lastPoint));
}

void PlaybackVideoBase::slot_NormalSize()
{
    if (CPlaybackPaneCtrl* op = PaneCtrl())
        op->ZoomReset(WindowAt(m_lastPoint));
}

// ---------------------------------------------------------------- snapshots

QString PlaybackVideoBase::SnapFilePath(const QString& folder, const QString& fullName, unsigned long long frameTime)
{
    // The channel name is free text, so it is cleaned before it becomes part of a file name.
    const std::string cleaned = PlaybackInput::CleanFileNamePart(fullName.toUtf8().toStdString());
    // The frame time counts 100 ns steps from 1601. Dividing by 10000 gives milliseconds, and the
    // constant is the distance to 1970: 116444736001230000 becomes 11644473600123 and then 123 ms.
    const qint64 ms = static_cast<qint64>(frameTime / 10000) - 11644473600000LL;
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    // The double remainder keeps the milliseconds between 0 and 999 for times before 1970 too: -1
    // gives 999. The format pads to three digits, so 7 is written as 007.
    const QString name = QString::fromUtf8(cleaned.c_str()) + time.toString(QStringLiteral("_yyyy_MM_dd_hh_mm_ss_"))
        + QString::asprintf("%.3d", static_cast<int>(((ms % 1000) + 1000) % 1000)) + QStringLiteral(".bmp");
    const QDir dir(folder);
    const QString path = dir.absoluteFilePath(name);
    // Only a file right inside the capture folder is written.
    if (QFileInfo(path).absolutePath() != dir.absolutePath())
        return QString();
    return path;
}

// Only registers the request; the picture is written later by slot_WriteSnapshot, once a frame
// copy has arrived.
void PlaybackVideoBase::slot_ScreenShot()
{
    CPlaybackPaneCtrl* op = PaneCtrl();
    const int window = WindowAt(m_lastPoint);
    if (!op || window < 0)
        return;
    // Stays 0 when the configuration item is missing or cannot be read.
    int count = 0;
    {
        CCfgItemIterator it(264);
        QDomDocument doc;
        _tagSnap_Frame_Num record{};
        if (it.HasNext() && it.GetNext()->GetItemInfo(doc) && CCfgItem_SnapFrameCount::xmlExplain(record, doc))
            count = static_cast<int>(record.frameNum);
    }
    QString folder;
    // Read before frames are watched, so a missing folder ends the request without leaving an
    // observer behind.
    if (!ReadCaptureFolder(folder)) {
        Zanth_MessageBox::Error(T("IDCS_SNAP_PATH_ERROR"));
        return;
    }
    if (!folder.isNull()) {
        m_snapLock.Lock();
        m_captureFolder = folder;
        m_snapLock.Unlock();
    }
    // Filled in before the lock is taken, so the lock is not held during calls into the
    // controller.
    SnapInfo info;
    info.streamID = op->WatchFrames(window, this);
    info.framesLeft = count;
    info.channelID = op->GetChannelIDByIndex(window);
    m_snapLock.Lock();
    // A new request for the same window replaces the earlier entry and starts its count again.
    m_snaps[window] = info;
    m_snapLock.Unlock();
}

void PlaybackVideoBase::slot_WriteSnapshot(quintptr data, tuint32 channel, int)
{
    // Takes over the single reference carried by the signal. The deleter releases it on the early
    // return as well as when the writer task drops its last copy.
    FrameCopy frame(SnapshotFrameOf(data), [](CDecodeFrameData* f) { f->Dec(); });
    if (!frame || !IsExistingChannel(channel))
        return;
    m_snapLock.Lock();
    // The folder is copied under the lock, because a later snapshot request may replace it; the
    // path is then fixed before the task starts.
    const QString folder = m_captureFolder;
    m_snapLock.Unlock();
    const QString path = SnapFilePath(folder, ChannelFullName(channel), frame->m_frameTime);
    QPointer<PlaybackVideoBase> self(this);
    SnapshotWriter()->start(QRunnable::create([self, frame, path]() {
        CMyThread::SetCurrentThreadName("SnapshotWriter");
        bool ok = false;
        // An empty path means SnapFilePath refused the name; nothing is written and the failure
        // text is sent.
        if (!path.isEmpty()) {
            const FRAME_INFO info{frame->m_width, frame->m_height, 0, frame->m_format};
            ok = ZORVAN_ConvertToBMPFile(frame->GetFrameData(), frame->GetFrameDataLen(), info,
                                         path.toUtf8().constData());
        }
        // Allocated on the heap because the signal carries a plain pointer: the receiver has to
        // delete the text. When the pane is already gone, it is deleted here.
        auto* text = new QString(ok ? T("IDCS_SNAP_SUCCESS_AND_PATH") + path : T("IDCS_SNAP_FAILURE"));
        if (self)
            emit self->sig_StringMsg(text);
        else
            delete text;
    }));
}

// ---------------------------------------------------------------- layout, mouse, menu, drops

void PlaybackVideoBase::resizeEvent(QResizeEvent* event)
{
    Zanth_VideoBaseUI::resizeEvent(event);
    if (!IsViewFullScreen(m_viewID)) {
        m_pDisplayFrame->setGeometry(0, 0, width(), std::max(0, height() - m_toolbarHeight));
        m_toolbar->setGeometry(0, height() - m_toolbarHeight, width(), m_toolbarHeight);
        // A narrow pane gives up the gap before the play controls first, so that the speed scale
        // stays whole.
        const int right = m_rightItems.isEmpty() ? 0 : m_rightItems.last().first->width() + m_rightItems.last().second;
        // With the last control ending at 800, a pane 750 wide shifts the controls by 50, and one
        // 600 wide by 100, the full gap and the limit.
        const int shift = std::clamp(right - width(), 0, kLayoutGap);
        // Positions are worked out from the stored full-width places, not the current ones, so
        // repeated resizing does not add up and widening restores them.
        for (const auto& item : m_rightItems)
            item.first->move(item.second - shift, item.first->y());
        m_toolbar->show();
    } else {
        m_pDisplayFrame->setGeometry(0, 0, width(), height());
        m_toolbar->hide();
    }
    CPlaybackPaneCtrl* op = PaneCtrl();
    if (CVideoDisplayWndManager* d = op ? op->GetDisplayWndManager() : nullptr) {
        // The cells take their new places before the hover bar is placed again over the selected
        // one.
        d->OnSize();
        if (m_txBar->isVisible() && d->GetCurSel() >= 0)
            ShowTXBar(d->GetCurSel());
    }
}

void PlaybackVideoBase::paintEvent(QPaintEvent* event)
{
    Zanth_VideoBaseUI::paintEvent(event);
    CPlaybackPaneCtrl* op = PaneCtrl();
    CVideoDisplayWndManager* d = op ? op->GetDisplayWndManager() : nullptr;
    if (!d)
        return;
    PaintSelectionFrame(this, m_pDisplayFrame, d);
    // Refreshes attached windows, including those that have no picture yet.
    for (auto it = op->Windows(); it->HasNext();) {
        it->GetNext();
        if (it->IsAttached())
            op->RefreshPlay(it->GetIndex());
    }
}

void PlaybackVideoBase::ShowTXBar(int cell)
{
    CPlaybackPaneCtrl* op = PaneCtrl();
    PlaceHoverBar(this, m_pDisplayFrame, op ? op->GetDisplayWndManager() : nullptr, m_txBar, cell);
}

void PlaybackVideoBase::hideEvent(QHideEvent* event)
{
    Zanth_VideoBaseUI::hideEvent(event);
    m_txBar->hide();
}

bool PlaybackVideoBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        // The event's own position is relative to the bar or button that was pressed, so the
        // global position is used. The press is not consumed and the button still gets its click.
        Select(WindowAt(mapFromGlobal(e->globalPos())));
    }
    return Zanth_VideoBaseUI::eventFilter(watched, event);
}

void PlaybackVideoBase::mousePressEvent(QMouseEvent* event)
{
    Zanth_VideoBaseUI::mousePressEvent(event);
    CPlaybackPaneCtrl* op = PaneCtrl();
    const int window = WindowAt(event->pos());
    if (!op || window < 0 || !op->GetDisplayWndManager())
        return;
    op->GetDisplayWndManager()->SetCurSel(window);
    update();
    // A drag starts only in a zoomed window, and both points start at the press, so the first move
    // passes just the distance from there.
    if (op->IsZoomOut(window)) {
        m_dragging = true;
        m_dragPrev = m_dragCur = event->pos();
        if (QWidget* tile = QWidget::find(static_cast<WId>(op->GetDisplayWndManager()->GetWnd(window))))
            tile->setCursor(Qt::OpenHandCursor);
    }
}

QPoint PlaybackVideoBase::HoverPoint(QMouseEvent* event) const
{
    return event->pos();
}

void PlaybackVideoBase::mouseMoveEvent(QMouseEvent* event)
{
    Zanth_VideoBaseUI::mouseMoveEvent(event);
    // Stored before any return, so the window actions use the newest position even when it lies
    // outside all windows.
    m_lastPoint = HoverPoint(event);
    CPlaybackPaneCtrl* op = PaneCtrl();
    const int window = WindowAt(m_lastPoint);
    // Leaving the windows during a drag does not end it: the previous point stays, and the next
    // move inside a window passes the whole distance since then.
    if (!op || window < 0) {
        m_txBar->hide();
        return;
    }
    auto it = op->Windows(window);
    bool show = false;
    unsigned int channel = 0;
    int port = -1;
    if (it->HasNext()) {
        it->GetNext();
        // The order matters: GetPortID has to fill in the port before the play state is asked for
        // it. A paused, ended or failed window gets no hover bar.
        show = it->IsHasImage() && op->IsSuccessOpenInStream(window) && !op->IsStreamNormalEnd(window)
            && it->GetPortID(port) && CPlayerManager::Instance()->GetPlayState(port) == STATE_PLAYING;
        it->GetChannelID(channel);
    }
    if (show) {
        m_txBar->UpdateAudioState(channel, op->IsAudioOpened(window));
        ShowTXBar(window);
    } else {
        m_txBar->hide();
    }
    if (m_dragging) {
        m_dragCur = event->pos();
        // Horizontally previous minus current is passed, vertically current minus previous. Moving
        // from (100,100) to (110,95) gives -10 and -5.
        op->ZoomMove(window, m_dragPrev.x() - m_dragCur.x(), m_dragCur.y() - m_dragPrev.y());
        m_dragPrev = m_dragCur;
    }
}

void PlaybackVideoBase::mouseReleaseEvent(QMouseEvent* event)
{
    Zanth_VideoBaseUI::mouseReleaseEvent(event);
    if (!m_dragging)
        return;
    m_dragging = false;
    CPlaybackPaneCtrl* op = PaneCtrl();
    const int window = WindowAt(event->pos());
    if (op && window >= 0 && op->GetDisplayWndManager())
        if (QWidget* tile = QWidget::find(static_cast<WId>(op->GetDisplayWndManager()->GetWnd(window))))
            tile->setCursor(Qt::ArrowCursor);
}

void PlaybackVideoBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    Zanth_VideoBaseUI::mouseDoubleClickEvent(event);
    CPlaybackPaneCtrl* op = PaneCtrl();
    const int window = WindowAt(event->pos());
    if (event->button() != Qt::LeftButton || !op || window < 0 || !op->GetDisplayWndManager())
        return;
    CVideoDisplayWndManager* d = op->GetDisplayWndManager();
    d->SetRegionCellMax(window);
    // SetRegionCellMax changes which cell fills the frame and OnSize lays the cells out; the hover
    // bar follows last because its tile has moved.
    d->OnSize();
    if (m_txBar->isVisible())
        ShowTXBar(window);
}

void PlaybackVideoBase::contextMenuEvent(QContextMenuEvent* event)
{
    CPlaybackPaneCtrl* op = PaneCtrl();
    const int window = WindowAt(event->pos());
    if (!op || window < 0)
        return;
    // The menu's popup returns at once and the chosen action runs later, finding its window
    // through this point.
    m_lastPoint = event->pos();
    Select(window);
    // Built again on each opening, since the entries depend on the window's state at that moment.
    m_menu->clear();
    auto it = op->Windows(window);
    if (it->HasNext()) {
        it->GetNext();
        if (it->IsAttached()) {
            // An attached window without a usable picture can only be closed; snapshot and sound
            // need a running stream.
            if (!it->IsHasImage() || !op->IsSuccessOpenInStream(window) || op->IsStreamNormalEnd(window)) {
                m_menu->addAction(m_closeChannel);
            } else {
                m_menu->addAction(m_snap);
                unsigned int channel = 0;
                it->GetChannelID(channel);
                if (CNodeInfoHelper(channel).SupportAudioCtrl())
                    m_menu->addAction(op->IsAudioOpened(window) ? m_closeAudio : m_openAudio);
                m_menu->addAction(m_closeChannel);
            }
            AddMenuTail();
        }
    }
    m_menu->popup(event->globalPos());
}

void PlaybackVideoBase::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(kDragMime))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PlaybackVideoBase::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->mimeData()->hasFormat(kDragMime)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    const int window = WindowAt(event->pos());
    // A result of -1 passes this test too, and Select ignores it.
    if (window < 65535)
        Select(window);
}

void PlaybackVideoBase::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(kDragMime)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    // Accepted before the data is read, so the source sees a completed move even if nothing is
    // opened.
    event->accept();
    const QByteArray bytes = event->mimeData()->data(kDragMime);
    PlaybackInput::ChannelDrop drop;
    // The bytes come from the drag source, so they are parsed with their length, and the node is
    // then checked to be an existing channel.
    if (!PlaybackInput::ReadChannelDrop(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                        static_cast<size_t>(bytes.size()), drop))
        return;
    const unsigned int node = static_cast<unsigned int>(drop.nodeID);
    if (!IsExistingChannel(node))
        return;
    const int window = WindowAt(event->pos());
    if (!PaneCtrl() || window < 0)
        return;
    Select(window);
    // The pane only selects the window and announces the drop; opening the recording is left to
    // whoever is connected.
    emit sig_DropOpenChannelRecord(node, window);
}
