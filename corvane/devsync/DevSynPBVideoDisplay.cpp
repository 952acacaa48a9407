#include "corvane/devsync/DevSynPBVideoDisplay.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QMouseEvent>

#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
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
#include "corvane/playback/PlaybackPaneParts.h"
#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/views/ViewElement.h"
#include "corvane/widgets/BEXVideoSpeedSlider.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/VideoToolbar.h"
#include "lexora/Lexora.h"

namespace {

using It = CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator;

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

enum : unsigned int {
    EVENT_EMPTIED = 0x306,
    EVENT_END = 0x308,
    EVENT_DAY_RECORDINGS = 0x312,
    EVENT_NO_EVENTS_SHOWN = 0x2000001E,
    END_OF_FILE = 0xD02,
    ELEMENT_TIME_SLIDER = 0xE005
};


} // namespace

using namespace PlaybackPane;

DevSynPBVideoDisplay::DevSynPBVideoDisplay(unsigned int viewID, QWidget* parent)
    : PlaybackVideoBase(viewID, END_OF_FILE, parent)
{
    m_txBar = new PlaybackTXBar(this);
    m_txBar->hide();
    m_toolbar = new VideoToolbar(this);
    m_toolbar->installEventFilter(this);
    AddToolItems(nullptr, 0, false);
    m_slider = new BEXVideoSpeedSlider(nullptr);
    m_toolbar->addItem(250, m_slider);
    m_slider->SetCurPos(m_slider->GetPosBySpeed(1));

    connect(m_slider, &BEXVideoSpeedSlider::sig_speed, this, &DevSynPBVideoDisplay::slot_SpeedChange);
    connect(DevSyncPlaybackSignal::Instance(), &DevSyncPlaybackSignal::sig_RefreshPlay, this,
            &DevSynPBVideoDisplay::slot_ThreadSendFrameIndex, Qt::QueuedConnection);

    ObservePlayers();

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
    connect(m_download, &QAction::triggered, this, &DevSynPBVideoDisplay::slot_DownloadByTime);
    ConnectWindowActions();
}

DevSynPBVideoDisplay::~DevSynPBVideoDisplay()
{
    LeaveSources();
}

CDevSynPlaybackOPCtrl* DevSynPBVideoDisplay::GetViewOPCtrl() const
{
    return ControllerOf<CDevSynPlaybackOPCtrl>(m_viewID);
}

// ---------------------------------------------------------------- controls

void DevSynPBVideoDisplay::ClickedButton(int id, int window)
{
    CDevSynPlaybackOPCtrl* op = GetViewOPCtrl();
    if (!op)
        return;
    switch (id) {
    case BTN_PLAY: {
        const bool picture = HasPicture(window);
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

bool DevSynPBVideoDisplay::ReadCaptureFolder(QString& folder) const
{
    CCfgItemIterator it(266);
    QDomDocument doc;
    _tagPath_Info paths{};
    // Without a stored path the last folder stays.
    if (!it.HasNext() || !it.GetNext()->GetItemInfo(doc) || !CCfgItem_PathSet::xmlExplain(paths, doc))
        return true;
    paths.capturePath[sizeof paths.capturePath - 1] = '\0';
    const QString read = QString::fromUtf8(paths.capturePath);
    if (read.isEmpty() || !QDir(read).exists())
        return false;
    folder = read.endsWith('/') ? read : read + '/';
    return true;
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
        emit sig_WriteSnapshot(PackSnapshotFrame(copy), it->channelID, window);
    }
    m_snapLock.Unlock();
    if (done)
        source->DeleteObserver(this);
}

// ---------------------------------------------------------------- layout, mouse, menu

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

QPoint DevSynPBVideoDisplay::HoverPoint(QMouseEvent*) const
{
    return mapFromGlobal(QCursor::pos());
}

void DevSynPBVideoDisplay::AddMenuTail()
{
    // Full screen and the download page, offered after the window's own entries.
    m_menu->addSeparator();
    m_menu->addAction(IsViewFullScreen(m_viewID) ? m_exitFullScreen : m_fullScreen);
    m_menu->addAction(m_download);
}
