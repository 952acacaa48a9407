#include "corvane/playback/PlaybackVideo.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRunnable>
#include <QThreadPool>

#include <memory>

#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/devices/NodeInfoHelper.h"
#include "corvane/devsync/PBBackupByTime.h"
#include "corvane/display/AudioDeviceManager.h"
#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/PlaybackSignal.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "corvane/playback/AreaChannelTree.h"
#include "corvane/playback/CompatiblePlaybackOPCtrl.h"
#include "corvane/playback/PBRecordEventList.h"
#include "corvane/playback/PlaybackDayTime.h"
#include "corvane/playback/PlaybackInput.h"
#include "corvane/playback/PlaybackPaneParts.h"
#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "corvane/widgets/BEXVideoSpeedSlider.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/VideoToolbar.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

const char* const PlaybackVideo::kDragMime = "VEYRA-TWO/PlaybackChannelData";

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

enum : int { STATE_STOPPED = 0x205, STATE_PLAYING = 0x206, STATE_PAUSED = 0x207 };
enum : unsigned int { EVENT_SOUND_OWNER = 0x1000, EVENT_SPEED = 0x201, EVENT_STATE = 0x203, EVENT_END = 0x308,
                      END_PASSED = 0xD01, ELEMENT_TIME_SLIDER = 0x2005 };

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
    {":/skin/PB_cutBegin.png", 307, 0, 0, nullptr},
    {":/skin/PB_cutEnd.png", 308, 0, 0, nullptr},
    {":/skin/PB_startDownload.png", 309, 0, 0, nullptr},
    {":/skin/PB_EventList.png", 310, 0, 0, nullptr},
};

// One copy of a decoded picture for the writer thread.
using FrameCopy = std::shared_ptr<CDecodeFrameData>;

} // namespace

using namespace PlaybackPane;

PlaybackVideo::PlaybackVideo(unsigned int viewID, QWidget* parent)
    : Zanth_VideoBaseUI(parent), m_toolbar(new VideoToolbar(this)), m_slider(new BEXVideoSpeedSlider(this)),
      m_menu(new BEXMenu(this)), m_txBar(new PlaybackTXBar(this)), m_eventList(new PBRecordEventList(this)),
      m_viewID(viewID)
{
    setMouseTracking(true);
    setAcceptDrops(true);
    m_pDisplayFrame->setMouseTracking(true);
    for (const ToolItem& item : kLayouts) {
        ToolbarButton* b = m_toolbar->addItem(item.image, item.id, item.group, item.value);
        if (item.tip)
            b->setToolTip(T(item.tip));
    }
    m_toolbar->addSpacer(kLayoutGap);
    for (const ToolItem& item : kControls) {
        ToolbarButton* b = m_toolbar->addItem(item.image, item.id, item.group, item.value);
        if (item.tip)
            b->setToolTip(T(item.tip));
        m_rightItems.append({b, b->x()});
    }
    m_toolbar->addItem(250, m_slider);
    m_rightItems.append({m_slider, m_slider->x()});
    m_slider->SetCurPos(m_slider->GetPosBySpeed(1));
    m_txBar->hide();
    m_eventList->hide();

    connect(m_txBar, &PlaybackTXBar::sig_Close, this, &PlaybackVideo::slot_CloseChannel);
    connect(m_txBar, &PlaybackTXBar::sig_Snap, this, &PlaybackVideo::slot_ScreenShot);
    connect(m_txBar, &PlaybackTXBar::sig_ZoomOut, this, &PlaybackVideo::slot_ZoomOut);
    connect(m_txBar, &PlaybackTXBar::sig_NormalSize, this, &PlaybackVideo::slot_NormalSize);
    connect(m_txBar, &PlaybackTXBar::sig_AudioStatuChange, this, &PlaybackVideo::slot_AudioStatuChange);
    connect(m_slider, &BEXVideoSpeedSlider::sig_speed, this, &PlaybackVideo::slot_SpeedChange);
    connect(m_toolbar, &VideoToolbar::sig_clicked, this, &PlaybackVideo::slot_clicked);
    connect(this, &PlaybackVideo::sig_ThreadUpdateUI, this, &PlaybackVideo::slot_ThreadUpdateUI, Qt::QueuedConnection);
    connect(this, &PlaybackVideo::sig_WriteSnapshot, this, &PlaybackVideo::slot_WriteSnapshot, Qt::QueuedConnection);
    connect(IntelligentPlaybackSignal::Instance(), &IntelligentPlaybackSignal::sig_RefreshPlay, this,
            &PlaybackVideo::slot_ThreadSendFrameIndex, Qt::QueuedConnection);

    CPlayerManager::Instance()->AddObserver(static_cast<CObserver<MV_INTERACTION_DEF::event_notify_param>*>(this));
    CAudioDeviceManager::Instance()->CObservable<MV_INTERACTION_DEF::event_notify_param>::AddObserver(this);

    m_snap = new QAction(T("IDCS_SNAP"), this);
    m_openAudio = new QAction(T("IDCS_OPEN_AUDIO"), this);
    m_closeAudio = new QAction(T("IDCS_CLOSE_AUDIO"), this);
    m_closeChannel = new QAction(T("IDCS_CLOSE_CHANNEL"), this);
    connect(m_snap, &QAction::triggered, this, &PlaybackVideo::slot_ScreenShot);
    connect(m_openAudio, &QAction::triggered, this, &PlaybackVideo::slot_OpenAudio);
    connect(m_closeAudio, &QAction::triggered, this, &PlaybackVideo::slot_CloseAudio);
    connect(m_closeChannel, &QAction::triggered, this, &PlaybackVideo::slot_CloseChannel);
    m_txBar->installEventFilter(this);
    for (QPushButton* b : m_txBar->findChildren<QPushButton*>())
        b->installEventFilter(this);
}

PlaybackVideo::~PlaybackVideo()
{
    CAudioDeviceManager::Instance()->CObservable<MV_INTERACTION_DEF::event_notify_param>::DeleteObserver(this);
    CPlayerManager::Instance()->DeleteObserver(static_cast<CObserver<MV_INTERACTION_DEF::event_notify_param>*>(this));
    CSyncObserver<CDecodeFrameData*>::LeaveAllObservables();
}

CCompatiblePlaybackOPCtrl* PlaybackVideo::GetViewOPCtrl() const
{
    CViewElement* element = CMonitorViewManager::Instance()->GetViewContentByID(m_viewID);
    if (!element || !element->m_pOPCtrl)
        return nullptr;
    return dynamic_cast<CCompatiblePlaybackOPCtrl*>(element->m_pOPCtrl);
}

QWidget* PlaybackVideo::GetDisplayFrame() const
{
    return m_pDisplayFrame;
}

int PlaybackVideo::WindowAt(const QPoint& panePoint) const
{
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* d = op ? op->GetDisplayWndManager() : nullptr;
    if (!d)
        return -1;
    return d->GetIndexByPoint(m_pDisplayFrame->mapFrom(this, panePoint));
}

int PlaybackVideo::SelectedWindow() const
{
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* d = op ? op->GetDisplayWndManager() : nullptr;
    return d ? d->GetCurSel() : -1;
}

// ---------------------------------------------------------------- controls

void PlaybackVideo::UpdateButtonState(unsigned int count)
{
    for (ToolbarButton* b : m_toolbar->ItemAll())
        if (b->group() == 1 && static_cast<unsigned int>(b->value()) == count) {
            m_toolbar->setDefault(b);
            return;
        }
}

void PlaybackVideo::ApplyNextFrameRule()
{
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
    ToolbarButton* next = m_toolbar->itemAt(BTN_NEXT);
    if (!op || !next)
        return;
    CVideoDisplayWndManager* d = op->GetDisplayWndManager();
    int pictures = 0;
    CCompatiblePlaybackOPCtrl::CPlaybackIterator it(op);
    while (it.HasNext()) {
        it.GetNext();
        if (it.IsHasImage())
            ++pictures;
    }
    const bool allowed = pictures == 1 || (d && (d->GetRegionCellCount() == 1 || d->IsRegionCellMaxMode()));
    if (!allowed)
        next->setEnabled(false);
}

void PlaybackVideo::UpdatePlayControlBtnState(bool play, bool pause, bool stop, bool frame)
{
    const int ids[] = {BTN_PLAY, BTN_PAUSE, BTN_STOP, BTN_NEXT};
    const bool on[] = {play, pause, stop, frame};
    for (int i = 0; i < 4; ++i)
        if (ToolbarButton* b = m_toolbar->itemAt(ids[i]))
            b->setEnabled(on[i]);
    ApplyNextFrameRule();
}

void PlaybackVideo::UpdatePlaySpeedSliderState(bool enabled, int value)
{
    m_slider->setEnabled(enabled);
    QSignalBlocker quiet(m_slider);
    m_slider->SetCurPos(m_slider->GetPosBySpeed(value));
}

void PlaybackVideo::UpdateBackUpBtnState(bool backup, bool capture, bool clip)
{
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

void PlaybackVideo::slot_clicked(ToolbarButton* button)
{
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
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
        UpdatePlayControlBtnState(false, false, false, false);
        UpdatePlaySpeedSliderState(false, 1);
        break;
    case BTN_PLAY: {
        bool picture = false;
        if (window >= 0) {
            CCompatiblePlaybackOPCtrl::CPlaybackIterator it(op, window);
            picture = it.HasNext() && (it.GetNext(), it.IsHasImage());
        }
        if (op->IsSynPlay() && picture) {
            op->SynPlay();
            break;
        }
        PlaybackTimeSlider* time = TimeSliderOf(m_viewID, ELEMENT_TIME_SLIDER);
        if (!time || window < 0)
            break;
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
        PBBackupByTime::Instance()->setVisible(true);
        break;
    case BTN_EVENT_LIST: {
        if (window < 0)
            break;
        const QPoint topRight = mapToGlobal(QPoint(width(), 10));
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
    if (!op || !m_slider->isEnabled())
        return;
    if (!op->IsSynPlay()) {
        op->PlayToSpecialSpeed(SelectedWindow(), speed);
        return;
    }
    CCompatiblePlaybackOPCtrl::CPlaybackIterator it(op);
    while (it.HasNext()) {
        it.GetNext();
        if (it.IsHasImage())
            op->PlayToSpecialSpeed(it.GetIndex(), speed);
    }
}

// ---------------------------------------------------------------- events

void PlaybackVideo::Update(MV_INTERACTION_DEF::event_notify_param e, CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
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
        if (static_cast<unsigned int>(e.words[2]) == END_PASSED)
            emit sig_ThreadUpdateUI(EVENT_END, static_cast<int>(e.words[3]));
        break;
    default:
        break;
    }
}

void PlaybackVideo::slot_ThreadUpdateUI(tuint32 code, int window)
{
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
    if (!op || code != EVENT_END)
        return;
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

void PlaybackVideo::slot_DeleteNode(tuint32 channel)
{
    if (CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl())
        op->CloseStreamsByChannelNode(channel);
}

// ---------------------------------------------------------------- window actions

void PlaybackVideo::slot_CloseChannel()
{
    if (CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl())
        op->CloseStream(WindowAt(m_lastPoint));
    m_txBar->hide();
}

void PlaybackVideo::slot_OpenAudio()
{
    if (CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl())
        op->OpenAudio(WindowAt(m_lastPoint));
}

void PlaybackVideo::slot_CloseAudio()
{
    if (CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl())
        op->CloseAudio(WindowAt(m_lastPoint));
}

void PlaybackVideo::slot_AudioStatuChange(bool on)
{
    if (on)
        slot_OpenAudio();
    else
        slot_CloseAudio();
}

void PlaybackVideo::slot_ZoomOut()
{
    if (CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl())
        op->ZoomOut(WindowAt(m_lastPoint));
}

void PlaybackVideo::slot_NormalSize()
{
    if (CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl())
        op->ZoomReset(WindowAt(m_lastPoint));
}

// ---------------------------------------------------------------- snapshots

QString PlaybackVideo::SnapFilePath(const QString& folder, const QString& fullName, unsigned long long frameTime)
{
    const std::string cleaned = PlaybackInput::CleanFileNamePart(fullName.toUtf8().toStdString());
    const qint64 ms = static_cast<qint64>(frameTime / 10000) - 11644473600000LL;
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    const QString name = QString::fromUtf8(cleaned.c_str()) + time.toString(QStringLiteral("_yyyy_MM_dd_hh_mm_ss_"))
        + QString::asprintf("%.3d", static_cast<int>(((ms % 1000) + 1000) % 1000)) + QStringLiteral(".bmp");
    const QDir dir(folder);
    const QString path = dir.absoluteFilePath(name);
    // Only a file right inside the capture folder is written.
    if (QFileInfo(path).absolutePath() != dir.absolutePath())
        return QString();
    return path;
}

void PlaybackVideo::slot_ScreenShot()
{
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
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
    const QString folder = CCfgItem_PathSet::CaptureFolder();
    if (folder.isEmpty()) {
        Zanth_MessageBox::Error(T("IDCS_SNAP_PATH_ERROR"));
        return;
    }
    m_snapLock.Lock();
    m_captureFolder = folder;
    m_snapLock.Unlock();
    op->DeleteObserver(window, this);
    const unsigned int stream = op->AddObserver(window, this);
    SnapInfo info;
    info.streamID = stream;
    info.framesLeft = count;
    info.channelID = op->GetChannelIDByIndex(window);
    m_snapLock.Lock();
    m_snaps[window] = info;
    m_snapLock.Unlock();
}

void PlaybackVideo::Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source)
{
    if (!frame || frame->m_frameKind != CDecodeFrameData::KIND_VIDEO)
        return;
    bool done = false;
    m_snapLock.Lock();
    for (auto it = m_snaps.begin(); it != m_snaps.end(); ++it) {
        if (it->streamID != frame->m_streamID)
            continue;
        const int window = it.key();
        const unsigned int channel = it->channelID;
        done = --it->framesLeft <= 0;
        if (done)
            m_snaps.erase(it);
        CDecodeFrameData* copy = frame->Copy();
        emit sig_WriteSnapshot(reinterpret_cast<quintptr>(copy), channel, window);
        break;
    }
    m_snapLock.Unlock();
    if (done && source)
        source->DeleteObserver(this);
}

void PlaybackVideo::slot_WriteSnapshot(quintptr data, tuint32 channel, int)
{
    FrameCopy frame(reinterpret_cast<CDecodeFrameData*>(data), [](CDecodeFrameData* f) { f->Dec(); });
    if (!frame || !IsExistingChannel(channel))
        return;
    m_snapLock.Lock();
    const QString folder = m_captureFolder;
    m_snapLock.Unlock();
    const QString path = SnapFilePath(folder, ChannelFullName(channel), frame->m_frameTime);
    QPointer<PlaybackVideo> self(this);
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

void PlaybackVideo::resizeEvent(QResizeEvent* event)
{
    Zanth_VideoBaseUI::resizeEvent(event);
    if (!IsViewFullScreen(m_viewID)) {
        m_pDisplayFrame->setGeometry(0, 0, width(), std::max(0, height() - m_toolbarHeight));
        m_toolbar->setGeometry(0, height() - m_toolbarHeight, width(), m_toolbarHeight);
        // A narrow pane gives up the gap before the play controls first, so that the speed scale
        // stays whole.
        const int right = m_rightItems.isEmpty() ? 0 : m_rightItems.last().first->width() + m_rightItems.last().second;
        const int shift = std::clamp(right - width(), 0, kLayoutGap);
        for (const auto& item : m_rightItems)
            item.first->move(item.second - shift, item.first->y());
        m_toolbar->show();
    } else {
        m_pDisplayFrame->setGeometry(0, 0, width(), height());
        m_toolbar->hide();
    }
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
    if (CVideoDisplayWndManager* d = op ? op->GetDisplayWndManager() : nullptr) {
        d->OnSize();
        if (m_txBar->isVisible() && d->GetCurSel() >= 0)
            ShowTXBar(d->GetCurSel());
    }
}

void PlaybackVideo::paintEvent(QPaintEvent* event)
{
    Zanth_VideoBaseUI::paintEvent(event);
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* d = op ? op->GetDisplayWndManager() : nullptr;
    if (!d)
        return;
    PaintSelectionFrame(this, m_pDisplayFrame, d);
    CCompatiblePlaybackOPCtrl::CPlaybackIterator it(op);
    while (it.HasNext()) {
        it.GetNext();
        if (it.IsAttached())
            op->RefreshPlay(it.GetIndex());
    }
}

void PlaybackVideo::ShowTXBar(int cell)
{
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
    PlaceHoverBar(this, m_pDisplayFrame, op ? op->GetDisplayWndManager() : nullptr, m_txBar, cell);
}

void PlaybackVideo::hideEvent(QHideEvent* event)
{
    Zanth_VideoBaseUI::hideEvent(event);
    m_txBar->hide();
}

bool PlaybackVideo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        const int window = WindowAt(mapFromGlobal(e->globalPos()));
        CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
        if (op && window >= 0 && op->GetDisplayWndManager())
            op->GetDisplayWndManager()->SetCurSel(window);
    }
    return Zanth_VideoBaseUI::eventFilter(watched, event);
}

void PlaybackVideo::mousePressEvent(QMouseEvent* event)
{
    Zanth_VideoBaseUI::mousePressEvent(event);
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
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

void PlaybackVideo::mouseMoveEvent(QMouseEvent* event)
{
    Zanth_VideoBaseUI::mouseMoveEvent(event);
    m_lastPoint = event->pos();
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (!op || window < 0) {
        m_txBar->hide();
        return;
    }
    CCompatiblePlaybackOPCtrl::CPlaybackIterator it(op, window);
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
        op->ZoomMove(window, m_dragPrev.x() - event->x(), event->y() - m_dragPrev.y());
        m_dragPrev = event->pos();
    }
}

void PlaybackVideo::mouseReleaseEvent(QMouseEvent* event)
{
    Zanth_VideoBaseUI::mouseReleaseEvent(event);
    if (!m_dragging)
        return;
    m_dragging = false;
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (op && window >= 0 && op->GetDisplayWndManager())
        if (QWidget* tile = QWidget::find(static_cast<WId>(op->GetDisplayWndManager()->GetWnd(window))))
            tile->setCursor(Qt::ArrowCursor);
}

void PlaybackVideo::mouseDoubleClickEvent(QMouseEvent* event)
{
    Zanth_VideoBaseUI::mouseDoubleClickEvent(event);
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (event->button() != Qt::LeftButton || !op || window < 0 || !op->GetDisplayWndManager())
        return;
    CVideoDisplayWndManager* d = op->GetDisplayWndManager();
    d->SetRegionCellMax(window);
    d->OnSize();
    if (m_txBar->isVisible())
        ShowTXBar(window);
}

void PlaybackVideo::contextMenuEvent(QContextMenuEvent* event)
{
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (!op || window < 0)
        return;
    m_lastPoint = event->pos();
    if (op->GetDisplayWndManager())
        op->GetDisplayWndManager()->SetCurSel(window);
    m_menu->clear();
    CCompatiblePlaybackOPCtrl::CPlaybackIterator it(op, window);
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
        }
    }
    m_menu->popup(event->globalPos());
}

void PlaybackVideo::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(kDragMime))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PlaybackVideo::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->mimeData()->hasFormat(kDragMime)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (op && window >= 0 && window < 65535 && op->GetDisplayWndManager())
        op->GetDisplayWndManager()->SetCurSel(window);
}

void PlaybackVideo::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(kDragMime)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    const QByteArray bytes = event->mimeData()->data(kDragMime);
    PlaybackInput::ChannelDrop drop;
    if (!PlaybackInput::ReadChannelDrop(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                        static_cast<size_t>(bytes.size()), drop))
        return;
    const unsigned int node = static_cast<unsigned int>(drop.nodeID);
    if (!IsExistingChannel(node))
        return;
    CCompatiblePlaybackOPCtrl* op = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (!op || window < 0)
        return;
    if (op->GetDisplayWndManager())
        op->GetDisplayWndManager()->SetCurSel(window);
    emit sig_DropOpenChannelRecord(node, window);
}
