#include "corvane/devsync/DevSynPBVideoDisplay.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <memory>

#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/devices/NodeInfoHelper.h"
#include "corvane/devsync/AppDevSynPlaybackStreamCtrl.h"
#include "corvane/devsync/DevSynPlaybackOPCtrl.h"
#include "corvane/devsync/PBBackupByTime.h"
#include "corvane/display/AudioDeviceManager.h"
#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/PlaybackSignal.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/SinglePlay.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/playback/PlaybackDayTime.h"
#include "corvane/playback/PlaybackInput.h"
#include "corvane/playback/PlaybackPaneParts.h"
#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/playback/PlaybackVideo.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "corvane/widgets/BEXVideoSpeedSlider.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/VideoToolbar.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {

using Event = MV_INTERACTION_DEF::event_notify_param;
using It = CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator;

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

enum : int { STATE_STOPPED = 0x205, STATE_PLAYING = 0x206, STATE_PAUSED = 0x207 };
enum : unsigned int {
    EVENT_SOUND_OWNER = 0x1000,
    EVENT_SPEED = 0x201,
    EVENT_STATE = 0x203,
    EVENT_EMPTIED = 0x306,
    EVENT_END = 0x308,
    EVENT_DAY_RECORDINGS = 0x312,
    EVENT_NO_EVENTS_SHOWN = 0x2000001E,
    END_OF_FILE = 0xD02,
    ELEMENT_TIME_SLIDER = 0xE005
};

struct ToolItem
{
    const char* image;
    int id;
    int group;
    int value;
    const char* tip;
};
const ToolItem kLayouts[] = {
    {":/skin/1-1.png", 0, 1, 1, nullptr},   {":/skin/1-4.png", 1, 1, 4, nullptr},
    {":/skin/1-9.png", 2, 1, 9, nullptr},   {":/skin/1-16.png", 3, 1, 16, nullptr},
    {":/skin/1-25.png", 4, 1, 25, nullptr}, {":/skin/closeAll.png", 301, 0, 0, "IDCS_CLOSE_ALL"},
};
const ToolItem kControls[] = {
    {":/skin/PB_play.png", 303, 0, 0, "IDCS_PLAY"},
    {":/skin/PB_pause.png", 304, 0, 0, "IDCS_PAUSE"},
    {":/skin/PB_stop.png", 305, 0, 0, "IDCS_STOP"},
    {":/skin/PB_nextPicture.png", 306, 0, 0, "IDCS_NEXT_FRAME"},
};

using FrameCopy = std::shared_ptr<CDecodeFrameData>;

} // namespace

using namespace PlaybackPane;

DevSynPBVideoDisplay::DevSynPBVideoDisplay(unsigned int viewID, QWidget* parent)
    : Zanth_VideoBaseUI(parent), m_toolbar(nullptr), m_slider(nullptr), m_menu(nullptr), m_txBar(nullptr),
      m_viewID(viewID)
{
    setMouseTracking(true);
    setAcceptDrops(true);
    m_pDisplayFrame->setMouseTracking(true);
    m_txBar = new PlaybackTXBar(this);
    m_txBar->hide();
    m_toolbar = new VideoToolbar(this);
    m_toolbar->installEventFilter(this);
    for (const ToolItem& item : kLayouts) {
        ToolbarButton* b = m_toolbar->addItem(item.image, item.id, item.group, item.value);
        if (item.tip)
            b->setToolTip(T(item.tip));
    }
    m_toolbar->addSpacer(100);
    for (const ToolItem& item : kControls) {
        ToolbarButton* b = m_toolbar->addItem(item.image, item.id, item.group, item.value);
        if (item.tip)
            b->setToolTip(T(item.tip));
    }
    m_slider = new BEXVideoSpeedSlider(nullptr);
    m_toolbar->addItem(250, m_slider);
    m_slider->SetCurPos(m_slider->GetPosBySpeed(1));

    connect(m_txBar, &PlaybackTXBar::sig_Close, this, &DevSynPBVideoDisplay::slot_CloseChannel);
    connect(m_txBar, &PlaybackTXBar::sig_Snap, this, &DevSynPBVideoDisplay::slot_ScreenShot);
    connect(m_txBar, &PlaybackTXBar::sig_ZoomOut, this, &DevSynPBVideoDisplay::slot_ZoomOut);
    connect(m_txBar, &PlaybackTXBar::sig_NormalSize, this, &DevSynPBVideoDisplay::slot_NormalSize);
    connect(m_txBar, &PlaybackTXBar::sig_AudioStatuChange, this, &DevSynPBVideoDisplay::slot_AudioStatuChange);
    connect(m_slider, &BEXVideoSpeedSlider::sig_speed, this, &DevSynPBVideoDisplay::slot_SpeedChange);
    connect(m_toolbar, &VideoToolbar::sig_clicked, this, &DevSynPBVideoDisplay::slot_clicked);
    connect(this, &DevSynPBVideoDisplay::sig_ThreadUpdateUI, this, &DevSynPBVideoDisplay::slot_ThreadUpdateUI,
            Qt::QueuedConnection);
    connect(this, &DevSynPBVideoDisplay::sig_WriteSnapshot, this, &DevSynPBVideoDisplay::slot_WriteSnapshot,
            Qt::QueuedConnection);
    connect(DevSyncPlaybackSignal::Instance(), &DevSyncPlaybackSignal::sig_RefreshPlay, this,
            &DevSynPBVideoDisplay::slot_ThreadSendFrameIndex, Qt::QueuedConnection);

    CPlayerManager::Instance()->DeleteObserver(static_cast<CObserver<Event>*>(this));
    CPlayerManager::Instance()->AddObserver(static_cast<CObserver<Event>*>(this));
    CAudioDeviceManager::Instance()->CObservable<Event>::DeleteObserver(this);
    CAudioDeviceManager::Instance()->CObservable<Event>::AddObserver(this);

    m_menu = new BEXMenu(this);
    m_fullScreen = new QAction(T("IDCS_FULL_SCREEN"), this);
    m_exitFullScreen = new QAction(T("IDCS_EXIT_FULL_SCREEN"), this);
    m_closeChannel = new QAction(T("IDCS_CLOSE_CHANNEL"), this);
    m_openAudio = new QAction(T("IDCS_OPEN_AUDIO"), this);
    m_closeAudio = new QAction(T("IDCS_CLOSE_AUDIO"), this);
    m_snap = new QAction(T("IDCS_SNAP"), this);
    m_download = new QAction(T("IDCS_DOWNLOAD_BYTIME"), this);
    connect(m_fullScreen, &QAction::triggered, this, &DevSynPBVideoDisplay::slot_FullScreen);
    connect(m_exitFullScreen, &QAction::triggered, this, &DevSynPBVideoDisplay::slot_ExitFullScreen);
    connect(m_closeChannel, &QAction::triggered, this, &DevSynPBVideoDisplay::slot_CloseChannel);
    connect(m_openAudio, &QAction::triggered, this, &DevSynPBVideoDisplay::slot_OpenAudio);
    connect(m_closeAudio, &QAction::triggered, this, &DevSynPBVideoDisplay::slot_CloseAudio);
    connect(m_snap, &QAction::triggered, this, &DevSynPBVideoDisplay::slot_ScreenShot);
    connect(m_download, &QAction::triggered, this, &DevSynPBVideoDisplay::slot_DownloadByTime);
    m_txBar->installEventFilter(this);
    for (QPushButton* b : m_txBar->findChildren<QPushButton*>())
        b->installEventFilter(this);
}

DevSynPBVideoDisplay::~DevSynPBVideoDisplay()
{
    CAudioDeviceManager::Instance()->CObservable<Event>::DeleteObserver(this);
    CPlayerManager::Instance()->DeleteObserver(static_cast<CObserver<Event>*>(this));
    CSyncObserver<CDecodeFrameData*>::LeaveAllObservables();
}

CDevSynPlaybackOPCtrl* DevSynPBVideoDisplay::GetViewOPCtrl() const
{
    CViewElement* element = CMonitorViewManager::Instance()->GetViewContentByID(m_viewID);
    if (!element || !element->m_pOPCtrl)
        return nullptr;
    return dynamic_cast<CDevSynPlaybackOPCtrl*>(element->m_pOPCtrl);
}

QWidget* DevSynPBVideoDisplay::GetDisplayFrame() const
{
    return m_pDisplayFrame;
}

int DevSynPBVideoDisplay::WindowAt(const QPoint& panePoint) const
{
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* d = op ? op->GetDisplayWndManager() : nullptr;
    return d ? d->GetIndexByPoint(m_pDisplayFrame->mapFrom(this, panePoint)) : -1;
}

int DevSynPBVideoDisplay::SelectedWindow() const
{
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* d = op ? op->GetDisplayWndManager() : nullptr;
    return d ? d->GetCurSel() : -1;
}

void DevSynPBVideoDisplay::Select(int window)
{
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    if (op && window >= 0 && op->GetDisplayWndManager())
        op->GetDisplayWndManager()->SetCurSel(window);
}

// ---------------------------------------------------------------- controls

void DevSynPBVideoDisplay::UpdateButtonState(unsigned int count)
{
    for (ToolbarButton* b : m_toolbar->ItemAll())
        if (b->group() == 1 && static_cast<unsigned int>(b->value()) == count) {
            m_toolbar->setDefault(b);
            return;
        }
}

void DevSynPBVideoDisplay::UpdatePlayControlBtnState(bool play, bool pause, bool stop, bool next)
{
    const int ids[] = {BTN_PLAY, BTN_PAUSE, BTN_STOP, BTN_NEXT};
    const bool on[] = {play, pause, stop, next};
    for (int i = 0; i < 4; ++i)
        if (ToolbarButton* b = m_toolbar->itemAt(ids[i]))
            b->setEnabled(on[i]);
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    ToolbarButton* nextButton = m_toolbar->itemAt(BTN_NEXT);
    if (!op || !nextButton)
        return;
    int pictures = 0;
    for (It it(op); it.HasNext() && pictures < 2;) {
        it.GetNext();
        if (it.IsHasImage())
            ++pictures;
    }
    CVideoDisplayWndManager* d = op->GetDisplayWndManager();
    if (pictures != 1 && !(d && (d->GetRegionCellCount() == 1 || d->IsRegionCellMaxMode())))
        nextButton->setEnabled(false);
}

void DevSynPBVideoDisplay::UpdatePlaySpeedSliderState(bool enabled, int speed)
{
    m_slider->setEnabled(enabled);
    QSignalBlocker quiet(m_slider);
    m_slider->SetCurPos(m_slider->GetPosBySpeed(speed));
}

void DevSynPBVideoDisplay::StoppedControls()
{
    UpdatePlayControlBtnState(false, false, false, false);
    UpdatePlaySpeedSliderState(false, 1);
}

void DevSynPBVideoDisplay::slot_clicked(ToolbarButton* button)
{
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    if (!op || !button)
        return;
    const int window = SelectedWindow();
    switch (button->id()) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        op->SetDivideMode(button->value());
        break;
    case BTN_CLOSE_ALL:
        op->CloseAllStream();
        StoppedControls();
        break;
    case BTN_PLAY: {
        bool picture = false;
        if (window >= 0) {
            It it(op, window);
            picture = it.HasNext() && (it.GetNext(), it.IsHasImage());
        }
        if (picture) {
            op->SynPlay();
            break;
        }
        PlaybackTimeSlider* time = TimeSliderOf(m_viewID, ELEMENT_TIME_SLIDER);
        if (!time || window < 0)
            break;
        int from = window;
        for (It it(op); it.HasNext();) {
            it.GetNext();
            if (it.IsHasImage()) {
                from = it.GetIndex();
                break;
            }
        }
        const unsigned long long start =
            PlaybackDayTime::ToEpoch(time->GetEventDate(window), static_cast<int>(time->GetChannelCurTime(from)));
        op->Play(start, window);
        break;
    }
    case BTN_PAUSE:
        op->SynPause();
        break;
    case BTN_STOP:
        op->Stop();
        if (window >= 0)
            m_txBar->hide();
        break;
    case BTN_NEXT:
        op->SynOneByOneForward();
        break;
    default:
        break;
    }
}

void DevSynPBVideoDisplay::slot_SpeedChange(int speed)
{
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    if (!op || !m_slider->isEnabled())
        return;
    for (It it(op); it.HasNext();) {
        it.GetNext();
        if (!it.IsHasImage())
            continue;
        int port = -1;
        unsigned int stream = 0;
        it.GetPortID(port);
        it.GetStreamID(stream);
        // A device outside the start groups plays on its own port.
        const int group = op->GetPlayers()->GetSynPortByPlayPort(port);
        op->PlayToSpecialSpeed(group >= 0 ? group : port, stream, speed);
    }
}

// ---------------------------------------------------------------- events

void DevSynPBVideoDisplay::Update(Event e, CObservable<Event>*)
{
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    if (!op)
        return;
    const unsigned int code = static_cast<unsigned int>(e.words[0]);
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
        if (!op->IsExistPlayPort(static_cast<int>(e.words[4])))
            break;
        const int state = static_cast<int>(e.words[2]);
        const int window = static_cast<int>(e.words[5]);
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
        if (static_cast<unsigned int>(e.words[2]) == END_OF_FILE)
            emit sig_ThreadUpdateUI(EVENT_END, static_cast<int>(e.words[3]));
        break;
    default:
        break;
    }
}

void DevSynPBVideoDisplay::slot_ThreadUpdateUI(tuint32 code, int window)
{
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    if (!op)
        return;
    if (code == EVENT_END)
        op->NotifyStreamNormalEnd(window);
    if (window != SelectedWindow())
        return;
    switch (code) {
    case EVENT_END:
    case EVENT_NO_EVENTS_SHOWN:
        UpdatePlayControlBtnState(false, false, true, false);
        UpdatePlaySpeedSliderState(false, 1);
        break;
    case EVENT_EMPTIED:
        StoppedControls();
        m_txBar->hide();
        break;
    case EVENT_DAY_RECORDINGS:
        if (op->IsSuccessOpenInStream(window))
            UpdatePlayControlBtnState(false, true, true, false);
        else
            UpdatePlayControlBtnState(true, false, true, false);
        UpdatePlaySpeedSliderState(op->IsSuccessOpenInStream(window), 1);
        break;
    default:
        break;
    }
}

void DevSynPBVideoDisplay::slot_ThreadSendFrameIndex(tuint32 streamID, tint32 frameIndex)
{
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    CAppDevSynPlaybackStreamCtrl* streams = op ? op->GetStreamCtrl() : CAppDevSynPlaybackStreamCtrl::Instance();
    streams->RefreshPlay(streamID, static_cast<unsigned int>(frameIndex));
}

void DevSynPBVideoDisplay::slot_DeleteNode(tuint32 channel)
{
    if (CDevSynPlaybackOPCtrl* op = GetViewOPCtrl())
        op->CloseStreamsByChannelNode(channel);
}

void DevSynPBVideoDisplay::slot_FrameRepaint(int window)
{
    if (CDevSynPlaybackOPCtrl* op = GetViewOPCtrl())
        op->RefreshPlay(window);
}

// ---------------------------------------------------------------- window actions

void DevSynPBVideoDisplay::slot_FullScreen()
{
    m_toolbar->hide();
    emit sig_FullScreen(true);
    CMonitorViewManager::Instance()->FullScreenView(m_viewID);
}

void DevSynPBVideoDisplay::slot_ExitFullScreen()
{
    m_toolbar->show();
    emit sig_FullScreen(false);
    CMonitorViewManager::Instance()->ShowView(m_viewID);
}

void DevSynPBVideoDisplay::slot_CloseChannel()
{
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    const int window = WindowAt(m_lastPoint);
    if (!op || window < 0)
        return;
    op->CloseStream(window);
    m_txBar->hide();
}

void DevSynPBVideoDisplay::slot_OpenAudio()
{
    const int window = WindowAt(m_lastPoint);
    if (CDevSynPlaybackOPCtrl* op = GetViewOPCtrl(); op && window >= 0)
        op->OpenAudio(window);
}

void DevSynPBVideoDisplay::slot_CloseAudio()
{
    const int window = WindowAt(m_lastPoint);
    if (CDevSynPlaybackOPCtrl* op = GetViewOPCtrl(); op && window >= 0)
        op->CloseAudio(window);
}

void DevSynPBVideoDisplay::slot_AudioStatuChange(bool on)
{
    if (on)
        slot_OpenAudio();
    else
        slot_CloseAudio();
}

void DevSynPBVideoDisplay::slot_ZoomOut()
{
    if (CDevSynPlaybackOPCtrl* op = GetViewOPCtrl())
        op->ZoomOut(WindowAt(m_lastPoint));
}

void DevSynPBVideoDisplay::slot_NormalSize()
{
    if (CDevSynPlaybackOPCtrl* op = GetViewOPCtrl())
        op->ZoomReset(WindowAt(m_lastPoint));
}

void DevSynPBVideoDisplay::slot_DownloadByTime()
{
    PBBackupByTime::Instance()->setVisible(true);
}

// ---------------------------------------------------------------- snapshots

bool DevSynPBVideoDisplay::snapInfo(int window, SnapInfo& out)
{
    m_snapLock.Lock();
    auto it = m_snaps.find(window);
    const bool found = it != m_snaps.end();
    if (found)
        out = *it;
    m_snapLock.Unlock();
    return found;
}

void DevSynPBVideoDisplay::slot_ScreenShot()
{
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    const int window = WindowAt(m_lastPoint);
    if (!op || window < 0)
        return;
    int count = 0;
    {
        CCfgItemIterator it(264);
        QDomDocument doc;
        _tagSnap_Frame_Num record{};
        if (it.HasNext() && it.GetNext()->GetItemInfo(doc) && CCfgItem_SnapFrameCount::xmlExplain(record, doc))
            count = static_cast<int>(record.frameNum);
    }
    QString folder;
    bool pathRead = false;
    {
        CCfgItemIterator it(266);
        QDomDocument doc;
        _tagPath_Info paths{};
        if (it.HasNext() && it.GetNext()->GetItemInfo(doc) && CCfgItem_PathSet::xmlExplain(paths, doc)) {
            paths.capturePath[sizeof paths.capturePath - 1] = '\0';
            folder = QString::fromUtf8(paths.capturePath);
            pathRead = true;
        }
    }
    if (pathRead) {
        if (folder.isEmpty() || !QDir(folder).exists()) {
            Zanth_MessageBox::Error(T("IDCS_SNAP_PATH_ERROR"));
            return;
        }
        if (!folder.endsWith('/'))
            folder += '/';
        m_snapLock.Lock();
        m_captureFolder = folder;
        m_snapLock.Unlock();
    }
    op->DelSnapObserver(window, this);
    SnapInfo info;
    info.streamID = op->AddSnapObserver(window, this);
    info.framesLeft = count;
    info.channelID = op->GetChannelIDByIndex(window);
    m_snapLock.Lock();
    m_snaps[window] = info;
    m_snapLock.Unlock();
}

void DevSynPBVideoDisplay::Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source)
{
    if (!frame || frame->m_frameKind != CDecodeFrameData::KIND_VIDEO)
        return;
    // The windows of one multi-channel stream share its ID: the entry is the source player's window.
    auto* player = dynamic_cast<CSinglePlay*>(source);
    if (!player)
        return;
    const int window = static_cast<int>(player->GetItemData());
    bool done = false;
    m_snapLock.Lock();
    auto it = m_snaps.find(window);
    if (it != m_snaps.end() && it->streamID == frame->m_streamID) {
        done = --it->framesLeft <= 0;
        CDecodeFrameData* copy = frame->Copy();
        emit sig_WriteSnapshot(reinterpret_cast<quintptr>(copy), it->channelID, window);
    }
    m_snapLock.Unlock();
    if (done)
        source->DeleteObserver(this);
}

void DevSynPBVideoDisplay::slot_WriteSnapshot(quintptr data, tuint32 channel, int)
{
    FrameCopy frame(reinterpret_cast<CDecodeFrameData*>(data), [](CDecodeFrameData* f) { f->Dec(); });
    if (!frame || !IsExistingChannel(channel))
        return;
    m_snapLock.Lock();
    const QString folder = m_captureFolder;
    m_snapLock.Unlock();
    const QString path = PlaybackVideo::SnapFilePath(folder, ChannelFullName(channel), frame->m_frameTime);
    QPointer<DevSynPBVideoDisplay> self(this);
    SnapshotWriter()->start(QRunnable::create([self, frame, path]() {
        bool ok = false;
        if (!path.isEmpty()) {
            const FRAME_INFO info{frame->m_width, frame->m_height, 0, frame->m_format};
            ok = ZORVAN_ConvertToBMPFile(frame->GetFrameData(), frame->GetFrameDataLen(), info,
                                         path.toUtf8().constData());
        }
        auto* text = new QString(ok ? T("IDCS_SNAP_SUCCESS_AND_PATH") + path : T("IDCS_SNAP_FAILURE"));
        if (self)
            emit self->sig_StringMsg(text);
        else
            delete text;
    }));
}

// ---------------------------------------------------------------- layout, mouse, menu, drops

void DevSynPBVideoDisplay::resizeEvent(QResizeEvent* event)
{
    Zanth_VideoBaseUI::resizeEvent(event);
    if (!IsViewFullScreen(m_viewID)) {
        m_pDisplayFrame->setGeometry(0, 0, width(), std::max(0, height() - m_toolbarHeight));
        m_toolbar->setGeometry(0, height() - m_toolbarHeight, width(), m_toolbarHeight);
        m_toolbar->show();
    } else {
        m_pDisplayFrame->setGeometry(0, 0, width(), height());
        m_toolbar->hide();
    }
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    if (CVideoDisplayWndManager* d = op ? op->GetDisplayWndManager() : nullptr) {
        d->OnSize();
        if (m_txBar->isVisible() && d->GetCurSel() >= 0)
            ShowTXBar(d->GetCurSel());
    }
}

void DevSynPBVideoDisplay::paintEvent(QPaintEvent* event)
{
    Zanth_VideoBaseUI::paintEvent(event);
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* d = op ? op->GetDisplayWndManager() : nullptr;
    if (!d)
        return;
    PaintSelectionFrame(this, m_pDisplayFrame, d);
    for (It it(op); it.HasNext();) {
        it.GetNext();
        if (it.IsAttached())
            op->RefreshPlay(it.GetIndex());
    }
}

void DevSynPBVideoDisplay::ShowTXBar(int cell)
{
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    PlaceHoverBar(this, m_pDisplayFrame, op ? op->GetDisplayWndManager() : nullptr, m_txBar, cell);
}

void DevSynPBVideoDisplay::hideEvent(QHideEvent* event)
{
    Zanth_VideoBaseUI::hideEvent(event);
    m_txBar->hide();
}

void DevSynPBVideoDisplay::pointerLeft(const QPoint& globalCursor)
{
    // Onto the hover bar over a window the bar stays; outside every window it goes.
    if (WindowAt(mapFromGlobal(globalCursor)) < 0)
        m_txBar->hide();
}

void DevSynPBVideoDisplay::leaveEvent(QEvent* event)
{
    Zanth_VideoBaseUI::leaveEvent(event);
    pointerLeft(QCursor::pos());
}

bool DevSynPBVideoDisplay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        Select(WindowAt(mapFromGlobal(e->globalPos())));
    }
    return Zanth_VideoBaseUI::eventFilter(watched, event);
}

void DevSynPBVideoDisplay::mousePressEvent(QMouseEvent* event)
{
    Zanth_VideoBaseUI::mousePressEvent(event);
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (!op || window < 0 || !op->GetDisplayWndManager())
        return;
    op->GetDisplayWndManager()->SetCurSel(window);
    update();
    if (op->IsZoomOut(window)) {
        m_dragging = true;
        m_dragPrev = m_dragCur = event->pos();
        if (QWidget* tile = QWidget::find(static_cast<WId>(op->GetDisplayWndManager()->GetWnd(window))))
            tile->setCursor(Qt::OpenHandCursor);
    }
}

void DevSynPBVideoDisplay::mouseMoveEvent(QMouseEvent* event)
{
    Zanth_VideoBaseUI::mouseMoveEvent(event);
    m_lastPoint = mapFromGlobal(QCursor::pos());
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    const int window = WindowAt(m_lastPoint);
    if (!op || window < 0) {
        m_txBar->hide();
        return;
    }
    It it(op, window);
    bool show = false;
    unsigned int channel = 0;
    int port = -1;
    if (it.HasNext()) {
        it.GetNext();
        show = it.IsHasImage() && op->IsSuccessOpenInStream(window) && !op->IsStreamNormalEnd(window)
            && it.GetPortID(port) && CPlayerManager::Instance()->GetPlayState(port) == STATE_PLAYING;
        it.GetChannelID(channel);
    }
    if (show) {
        m_txBar->UpdateAudioState(channel, op->IsAudioOpened(window));
        ShowTXBar(window);
    } else {
        m_txBar->hide();
    }
    if (m_dragging) {
        m_dragCur = event->pos();
        op->ZoomMove(window, m_dragPrev.x() - m_dragCur.x(), m_dragCur.y() - m_dragPrev.y());
        m_dragPrev = m_dragCur;
    }
}

void DevSynPBVideoDisplay::mouseReleaseEvent(QMouseEvent* event)
{
    Zanth_VideoBaseUI::mouseReleaseEvent(event);
    if (!m_dragging)
        return;
    m_dragging = false;
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (op && window >= 0 && op->GetDisplayWndManager())
        if (QWidget* tile = QWidget::find(static_cast<WId>(op->GetDisplayWndManager()->GetWnd(window))))
            tile->setCursor(Qt::ArrowCursor);
}

void DevSynPBVideoDisplay::mouseDoubleClickEvent(QMouseEvent* event)
{
    Zanth_VideoBaseUI::mouseDoubleClickEvent(event);
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (event->button() != Qt::LeftButton || !op || window < 0 || !op->GetDisplayWndManager())
        return;
    CVideoDisplayWndManager* d = op->GetDisplayWndManager();
    d->SetRegionCellMax(window);
    d->OnSize();
    if (m_txBar->isVisible())
        ShowTXBar(window);
}

void DevSynPBVideoDisplay::contextMenuEvent(QContextMenuEvent* event)
{
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (!op || window < 0)
        return;
    m_lastPoint = event->pos();
    Select(window);
    m_menu->clear();
    It it(op, window);
    if (it.HasNext()) {
        it.GetNext();
        if (it.IsAttached()) {
            if (!it.IsHasImage() || !op->IsSuccessOpenInStream(window) || op->IsStreamNormalEnd(window)) {
                m_menu->addAction(m_closeChannel);
            } else {
                m_menu->addAction(m_snap);
                unsigned int channel = 0;
                it.GetChannelID(channel);
                if (CNodeInfoHelper(channel).SupportAudioCtrl())
                    m_menu->addAction(op->IsAudioOpened(window) ? m_closeAudio : m_openAudio);
                m_menu->addAction(m_closeChannel);
            }
            // Full screen and the download page, offered after the window's own entries.
            m_menu->addSeparator();
            m_menu->addAction(IsViewFullScreen(m_viewID) ? m_exitFullScreen : m_fullScreen);
            m_menu->addAction(m_download);
        }
    }
    m_menu->popup(event->globalPos());
}

void DevSynPBVideoDisplay::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(PlaybackVideo::kDragMime))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DevSynPBVideoDisplay::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->mimeData()->hasFormat(PlaybackVideo::kDragMime)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    const int window = WindowAt(event->pos());
    if (window < 65535)
        Select(window);
}

void DevSynPBVideoDisplay::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(PlaybackVideo::kDragMime)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    const QByteArray bytes = event->mimeData()->data(PlaybackVideo::kDragMime);
    PlaybackInput::ChannelDrop drop;
    if (!PlaybackInput::ReadChannelDrop(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                        static_cast<size_t>(bytes.size()), drop))
        return;
    const unsigned int node = static_cast<unsigned int>(drop.nodeID);
    if (!IsExistingChannel(node))
        return;
    const int window = WindowAt(event->pos());
    if (!GetViewOPCtrl() || window < 0)
        return;
    Select(window);
    emit sig_DropOpenChannelRecord(node, window);
}
