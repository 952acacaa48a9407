#include "corvane/Alarm/Zanth_AlarmVideoDisplayandFuncUI.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QDomDocument>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QThread>

#include "corvane/Alarm/AlarmPreviewOPCtrl.h"
#include "corvane/Alarm/AlarmPreviewSettings.h"
#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/devicexml/NodeInfoHelper.h"
#include "corvane/display/AudioDeviceManager.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/live/TalkbackDlg.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/live/NodeStreamHelper.h"
#include "corvane/live/PTZCtrlDlg.h"
#include "corvane/playback/UserRightHelper.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/ViewElement.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/VideoToolbar.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/RightTypeDef.h"
#include "lexora/Lexora.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {

typedef CAlarmPreviewOPCtrl::CAlarmPreviewIterator WindowIterator;

QString T(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

// The node's name (or full name) read into a cleared buffer, null when the node is unknown.
QString NameOf(unsigned int nodeID, bool full)
{
    COneNodeIterator one(nodeID);
    CLocalNode* node = one.GetNode();
    if (!node)
        return QString();
    char buffer[128] = {};
    if (full)
        node->GetNodeFullName(buffer, sizeof buffer);
    else
        node->GetNodeName(buffer, sizeof buffer);
    buffer[sizeof buffer - 1] = '\0';
    return QString::fromUtf8(buffer);
}

bool IsChannelNode(unsigned int nodeID)
{
    COneNodeIterator one(nodeID);
    CLocalNode* node = one.GetNode();
    return node && CTypeCheck::IsChannel_s(node->GetNodeType());
}

unsigned int DeviceOf(unsigned int channel)
{
    COneNodeIterator one(channel);
    CLocalNode* node = one.GetNode();
    return node ? node->GetDevID() : 0;
}

// One window as the tile area asks about it.
struct Window
{
    Window(CAlarmPreviewOPCtrl* op, int window) : it(op, window)
    {
        valid = op && window >= 0 && it.HasNext();
        if (valid)
            it.GetNext();
    }
    unsigned int Channel() const
    {
        unsigned int id = 0;
        return valid && it.GetChannelID(0, id) ? id : 0;
    }
    bool Attached() const { return valid && it.IsAttached(0); }
    bool HasImage() const { return valid && it.IsHasImage(0); }
    bool AudioOpened() const { return valid && it.IsAudioOpened(0); }
    bool ZoomedIn() const { return valid && it.IsZoomIn(0); }
    unsigned int StreamType() const { return valid ? unsigned(it.GetStreamType(0)) : 0u; }
    unsigned int Task() const
    {
        unsigned int id = 0;
        return valid && it.GetTaskStreamID(id) ? id : 0;
    }
    unsigned int AudioTask() const
    {
        unsigned int id = 0;
        return valid && it.GetTaskAudioStreamID(0, id) ? id : 0;
    }
    int Port() const
    {
        int port = 0;
        return valid && it.GetPlayPort(port) ? port : 0;
    }

    WindowIterator it;
    bool valid = false;
};

// The window indexes of the view, taken before f runs.
template <class F>
void ForEachWindow(CAlarmPreviewOPCtrl* op, F f)
{
    std::vector<int> windows;
    {
        WindowIterator it(op);
        while (it.HasNext()) {
            it.GetNext();
            windows.push_back(it.GetIndex());
        }
    }
    for (int window : windows)
        f(window);
}

// The snapshot count and the capture folder of the settings; the folder empty when unset.
void SnapSettings(int& count, QString& folder)
{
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
        paths.capturePath[sizeof paths.capturePath - 1] = '\0';
        folder = QString::fromUtf8(paths.capturePath);
    }
}

} // namespace

Zanth_AlarmVideoDisplayandFuncUI::Zanth_AlarmVideoDisplayandFuncUI(QWidget* parent, unsigned int viewID)
    : Zanth_VideoBaseUI(parent), m_viewID(viewID)
{
    qRegisterMetaType<FrameCopy>("FrameCopy");
    qRegisterMetaType<QVector<quint64>>("QVector<quint64>");
    auto make = [this](const char* text, void (Zanth_AlarmVideoDisplayandFuncUI::*slot)()) {
        auto* a = new QAction(T(text), this);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_fullScreen = make("IDCS_FULL_SCREEN", &Zanth_AlarmVideoDisplayandFuncUI::slot_FullScreen);
    m_exitFullScreen = make("IDCS_EXIT_FULL_SCREEN", &Zanth_AlarmVideoDisplayandFuncUI::slot_ExitFullScreen);
    m_closePreview = make("IDCS_CLOSE_PREVIEW", &Zanth_AlarmVideoDisplayandFuncUI::slot_ClosePreview);
    m_cameraConfig = make("IDCS_CAMERA_CONFIG", &Zanth_AlarmVideoDisplayandFuncUI::slot_CarmeraConfig);
    m_snap = make("IDCS_SNAP", &Zanth_AlarmVideoDisplayandFuncUI::slot_Snap);
    m_closeRecord = make("IDCS_CLOSE_MANUAL_RECORD", &Zanth_AlarmVideoDisplayandFuncUI::slot_CloseManualRecord);
    m_openRecord = make("IDCS_OPEN_MANUAL_RECORD", &Zanth_AlarmVideoDisplayandFuncUI::slot_OpenManualRecord);
    m_talk = make("IDCS_PTZ_TALKBACK", &Zanth_AlarmVideoDisplayandFuncUI::slot_PTZTalkBack);
    m_ptzCtrl = make("IDCS_PTZ_CTRL", &Zanth_AlarmVideoDisplayandFuncUI::slot_PTZCtrl);
    m_closeAudio = make("IDCS_CLOSE_AUDIO", &Zanth_AlarmVideoDisplayandFuncUI::slot_CloseAudio);
    m_openAudio = make("IDCS_OPEN_AUDIO", &Zanth_AlarmVideoDisplayandFuncUI::slot_OpenAudio);

    m_toolbar = new CTXBar(this);
    m_toolbar->hide();
    connect(m_toolbar, &CTXBar::sig_AudioStatuChange, this, &Zanth_AlarmVideoDisplayandFuncUI::slot_AudioStatuChange);
    m_toolbar->installEventFilter(this);
    for (QPushButton* b : m_toolbar->findChildren<QPushButton*>())
        b->installEventFilter(this);
    m_talkback = new TalkbackDlg(this);
    m_talkback->hide();
    m_ptz = new PTZCtrlDlg(true, this);
    m_ptz->SetWorkMode(1);
    m_ptz->SetViewID(viewID);
    m_ptz->hide();
    m_timer.setInterval(TIMER_INTERVAL);
    connect(&m_timer, &QTimer::timeout, this, &Zanth_AlarmVideoDisplayandFuncUI::slot_OnTimer);
    m_timer.start();
    setMouseTracking(true);
    connect(this, &Zanth_AlarmVideoDisplayandFuncUI::sig_SnapPic, this,
            &Zanth_AlarmVideoDisplayandFuncUI::slot_SnapPicture, Qt::QueuedConnection);
    connect(this, &Zanth_AlarmVideoDisplayandFuncUI::sig_OPResultNotify, this,
            &Zanth_AlarmVideoDisplayandFuncUI::slot_OPResultNotify, Qt::QueuedConnection);

    CAppNetTriggerCtrl::Instance()->AddObserver(this);
    CLocalConfigManager::Instance()->AddObserver(this);
    CAudioDeviceManager::Instance()->CObservable<LiveEvent>::AddObserver(static_cast<CObserver<LiveEvent>*>(this));
    CAppLiveAndTalkbackStreamCtrl::Instance()->CSyncObservable<LiveEvent>::AddObserver(
        static_cast<CSyncObserver<LiveEvent>*>(this));
}

Zanth_AlarmVideoDisplayandFuncUI::~Zanth_AlarmVideoDisplayandFuncUI()
{
    m_timer.stop();
    CAppLiveAndTalkbackStreamCtrl::Instance()->CSyncObservable<LiveEvent>::DeleteObserver(
        static_cast<CSyncObserver<LiveEvent>*>(this));
    CObserver<LiveEvent>* events = this;
    CAudioDeviceManager::Instance()->CObservable<LiveEvent>::DeleteObserver(events);
    CLocalConfigManager::Instance()->DeleteObserver(this);
    CAppNetTriggerCtrl::Instance()->DeleteObserver(this);
    // The view window registered us with the windows; no teardown order may leave us there.
    if (CAlarmPreviewOPCtrl* op = GetViewOPCtrl())
        if (CVideoDisplayWndManager* windows = op->GetDisplayWndManager())
            windows->DeleteObserver(events);
    CSyncObserver<CDecodeFrameData*>::LeaveAllObservables();
}

CViewElement* Zanth_AlarmVideoDisplayandFuncUI::ViewElement() const
{
    return CMonitorViewManager::Instance()->GetViewContentByID(m_viewID);
}

CAlarmPreviewOPCtrl* Zanth_AlarmVideoDisplayandFuncUI::GetViewOPCtrl() const
{
    CViewElement* element = ViewElement();
    return element ? dynamic_cast<CAlarmPreviewOPCtrl*>(element->m_pOPCtrl) : nullptr;
}

int Zanth_AlarmVideoDisplayandFuncUI::SelectedWindow() const
{
    CAlarmPreviewOPCtrl* op = GetViewOPCtrl();
    return op && op->GetDisplayWndManager() ? op->GetDisplayWndManager()->GetCurSel() : -1;
}

int Zanth_AlarmVideoDisplayandFuncUI::WindowAt(const QPoint& point) const
{
    CAlarmPreviewOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* windows = op ? op->GetDisplayWndManager() : nullptr;
    return windows ? windows->GetIndexByPoint(m_pDisplayFrame->mapFrom(this, point)) : -1;
}

QRect Zanth_AlarmVideoDisplayandFuncUI::WindowRect(int window) const
{
    CAlarmPreviewOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* windows = op ? op->GetDisplayWndManager() : nullptr;
    QRect r;
    if (windows && window >= 0)
        windows->GetRegionCellRect(window, r);
    return r.translated(m_pDisplayFrame->pos());
}

void Zanth_AlarmVideoDisplayandFuncUI::SelectWindow(int window)
{
    CAlarmPreviewOPCtrl* op = GetViewOPCtrl();
    if (op && op->GetDisplayWndManager() && window >= 0) {
        op->GetDisplayWndManager()->SetCurSel(window);
        update();
    }
}

bool Zanth_AlarmVideoDisplayandFuncUI::CheckCurSelChannelRight(unsigned long long const& right, unsigned int& channel)
{
    const int window = SelectedWindow();
    if (window < 0)
        return false;
    channel = Window(GetViewOPCtrl(), window).Channel();
    return channel != 0 && UserRight::Check(channel, right);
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

QMap<int, Zanth_AlarmVideoDisplayandFuncUI::SnapInfo> Zanth_AlarmVideoDisplayandFuncUI::SnapRequests()
{
    m_snapLock.Lock();
    QMap<int, SnapInfo> copy = m_snaps;
    m_snapLock.Unlock();
    return copy;
}

// ---------------------------------------------------------------- notices and the timer

void Zanth_AlarmVideoDisplayandFuncUI::Update(_net_alarm_state_info state, unsigned int action,
                                              unsigned int targetNodeID, unsigned int parameter, signed char on)
{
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
    m_inTick = true;
    m_pendingLock.Lock();
    const bool pending = !m_pending.empty();
    m_pendingLock.Unlock();
    // The view is brought forward outside the lock; the entries are then taken all at once.
    if (pending && DisplayAlarmPreviewView()) {
        std::deque<CAppNetTriggerCtrl::alarm_and_triggerInfo> taken;
        m_pendingLock.Lock();
        taken.swap(m_pending);
        m_pendingLock.Unlock();
        for (const auto& entry : taken) {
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
    CViewElement* element = ViewElement();
    if (!element || (!element->IsShowView() && !element->IsFullScreen())) {
        m_toolbar->hide();
        m_ptz->hide();
    } else if (WindowAt(mapFromGlobal(QCursor::pos())) < 0) {
        m_toolbar->hide();
    }
}

bool Zanth_AlarmVideoDisplayandFuncUI::DisplayAlarmPreviewView()
{
    CMonitorViewManager* views = CMonitorViewManager::Instance();
    CFunPageShortcutManager* pages = CFunPageShortcutManager::Instance();
    CViewElement* element = views->GetViewContentByID(m_viewID);
    if (!element || !dynamic_cast<CAlarmPreviewOPCtrl*>(element->m_pOPCtrl))
        return false;
    if (element->IsFullScreen())
        return true;
    const AlarmPreviewSettings settings = AlarmPreviewSettings::Read();
    if (element->IsShowView()) {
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
        views->SwitchViewMode(m_viewID, CViewElement::MODE_FLOAT);
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
        views->SetItemPosition(m_viewID, QPoint((size.width() - 1024) / 2, (size.height() - 768) / 2), QSize(1024, 768));
        pages->ExecuteShortcut(views->ShowLastTabItemView());
        views->ShowView(m_viewID);
    } else {
        views->ShowView(m_viewID);
        pages->ExecuteShortcut(m_viewID);
    }
    element = views->GetViewContentByID(m_viewID);
    if (settings.autoFullScreen && element && element->IsFloatingMode() && element->IsShowView())
        views->FullScreenView(m_viewID);
    return true;
}

void Zanth_AlarmVideoDisplayandFuncUI::Update(QDomDocument& notice, CSyncObservable<QDomDocument&>*)
{
    const QDomElement type = notice.elementsByTagName(QStringLiteral("Info_Type")).at(0).toElement();
    const QString value = type.nodeValue().isEmpty() ? type.text() : type.nodeValue();
    if (value != QLatin1String("Alarm_Preview_Param"))
        return;
    auto apply = [this] {
        if (CAlarmPreviewOPCtrl* op = GetViewOPCtrl())
            op->ApplyStoredLayout();
    };
    if (QThread::currentThread() == thread())
        apply();
    else
        QMetaObject::invokeMethod(this, apply, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- stream results

void Zanth_AlarmVideoDisplayandFuncUI::Update(LiveEvent value, CSyncObservable<LiveEvent>*)
{
    // Views come and go on the GUI thread: the controller is looked up there.
    QVector<quint64> copy(6);
    for (int i = 0; i < 6; ++i)
        copy[i] = value.words[i];
    emit sig_OPResultNotify(copy);
}

void Zanth_AlarmVideoDisplayandFuncUI::FailedVideo(CAlarmPreviewOPCtrl* op, int window, const QVector<quint64>& r)
{
    const auto type = static_cast<VEYRA_DEFINE::OSSIC_STREAM_TYPE>(r[5]);
    const unsigned int error = unsigned(r[3]);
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

void Zanth_AlarmVideoDisplayandFuncUI::slot_OPResultNotify(QVector<quint64> r)
{
    CAlarmPreviewOPCtrl* op = GetViewOPCtrl();
    if (!op || r.size() != 6)
        return;
    const unsigned int code = unsigned(r[0]);
    const unsigned int task = unsigned(r[2]);
    const bool audio = r[5] == VEYRA_DEFINE::OSSIC_STREAM_AUDIO;
    if (code < 0x303 || code > 0x307)
        return;
    if (code == 0x306) {
        if (audio) {
            UpdateAudioButtonUnderPointer();
        } else if (m_ptz->isVisible()) {
            const int selected = SelectedWindow();
            if (selected >= 0 && !Window(op, selected).HasImage())
                m_ptz->hide();
        }
        return;
    }
    if (audio && (code == 0x303 || code == 0x307))
        return;
    const QString errorText = CErrorCodeString::GetErrorCodeString(unsigned(r[3]));
    bool audioSeen = false;
    ForEachWindow(op, [&](int window) {
        Window w(op, window);
        if (audio) {
            if (w.AudioTask() != task)
                return;
            audioSeen = true;
            if (code == 0x304) {
                op->SetStateImage(window, 1, 1);
            } else {
                op->CloseAudio(window);
                AlertMessageBox::message(T("IDCS_OPEN_AUDIO_FAIL") + errorText);
            }
            return;
        }
        if (w.Task() != task)
            return;
        switch (code) {
        case 0x303:
            op->SetStateText(window, T("IDCS_REQUIRING_VIDEO"));
            break;
        case 0x304:
            op->SetStateText(window, QString());
            op->RestoreAudioByFlag();
            break;
        case 0x305:
            FailedVideo(op, window, r);
            break;
        case 0x307:
            if (window == SelectedWindow() && m_ptz->isVisible())
                m_ptz->hide();
            op->SetStateText(window, errorText);
            AlertMessageBox::message(T("IDCS_VIDEO_ABNORMAL_TERMINATION") + errorText);
            break;
        default:
            break;
        }
    });
    if (audio && audioSeen)
        UpdateAudioButtonUnderPointer();
}

void Zanth_AlarmVideoDisplayandFuncUI::Update(LiveEvent value, CObservable<LiveEvent>*)
{
    CAlarmPreviewOPCtrl* op = GetViewOPCtrl();
    if (!op)
        return;
    if (value.words[0] == 0x105) {
        const int port = Window(op, int(value.words[2])).Port();
        if (port > 0)
            CPlayerManager::Instance()->ResizeDisplayWndArea(port, int(value.words[3]), int(value.words[4]));
    } else if (value.words[0] == 0x1000) {
        const unsigned int owner = unsigned(value.words[2]);
        ForEachWindow(op, [&](int window) {
            if (owner != 0 && Window(op, window).AudioTask() == owner)
                op->CLiveVideoOPCtrl::CloseAudio(window);
        });
    }
}

// ---------------------------------------------------------------- snapshots

void Zanth_AlarmVideoDisplayandFuncUI::slot_Snap()
{
    CAlarmPreviewOPCtrl* op = GetViewOPCtrl();
    const int window = SelectedWindow();
    if (!op || window < 0)
        return;
    int count = 0;
    SnapSettings(count, m_capturePath);
    if (m_capturePath.isEmpty() || !QDir(m_capturePath).exists()) {
        Zanth_MessageBox::Error(T("IDCS_SNAP_PATH_ERROR"));
        return;
    }
    if (!m_capturePath.endsWith(QLatin1Char('/')))
        m_capturePath += QLatin1Char('/');
    op->DeleteObserver(window, this);
    SnapInfo info;
    info.streamID = op->AddObserver(window, this);
    info.framesLeft = count;
    info.channel = Window(op, window).Channel();
    m_snapLock.Lock();
    m_snaps.insert(window, info);
    m_snapLock.Unlock();
}

void Zanth_AlarmVideoDisplayandFuncUI::Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source)
{
    if (!frame || frame->m_frameKind != CDecodeFrameData::KIND_VIDEO)
        return;
    bool done = false;
    m_snapLock.Lock();
    for (auto it = m_snaps.begin(); it != m_snaps.end(); ++it) {
        if (it->streamID != frame->m_streamID || it->framesLeft <= 0)
            continue;
        done = --it->framesLeft <= 0;
        FrameCopy copy(frame->Copy(), [](CDecodeFrameData* f) { f->Dec(); });
        emit sig_SnapPic(copy, it->channel, it.key());
        break;
    }
    m_snapLock.Unlock();
    // Off the player that gave the last frame, outside the snapshot lock.
    if (done && source)
        source->DeleteObserver(this);
}

void Zanth_AlarmVideoDisplayandFuncUI::slot_SnapPicture(FrameCopy frame, tuint32 channel, int window)
{
    CAlarmPreviewOPCtrl* op = GetViewOPCtrl();
    if (!op || !frame || !IsChannelNode(channel))
        return;
    // Two frames of one millisecond each keep their picture.
    const QString path = Zanth_LiveVideoDisplayAndFuncUI::UnusedSnapPath(
        Zanth_LiveVideoDisplayAndFuncUI::SnapFileName(m_capturePath, NameOf(channel, true), frame->m_frameTime));
    tagBITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = frame->m_width;
    header.biHeight = frame->m_height;
    header.biCompression = uint32_t(frame->m_format);
    const bool ok = op->ConvertToBMPFile(window, frame->GetFrameData(), frame->GetFrameDataLen(), header, path);
    AlertMessageBox::message(ok ? T("IDCS_SNAP_SUCCESS_AND_PATH") + path : T("IDCS_SNAP_FAILURE"));
}

// ---------------------------------------------------------------- window actions

void Zanth_AlarmVideoDisplayandFuncUI::slot_FullScreen()
{
    emit hideGatherCtrl(true);
    CMonitorViewManager::Instance()->FullScreenView(m_viewID);
    if (CAlarmPreviewOPCtrl* op = GetViewOPCtrl())
        op->ResetAllStream();
}

void Zanth_AlarmVideoDisplayandFuncUI::slot_ExitFullScreen()
{
    emit hideGatherCtrl(false);
    CMonitorViewManager::Instance()->ShowView(m_viewID);
    if (CAlarmPreviewOPCtrl* op = GetViewOPCtrl())
        op->ResetAllStream();
}

void Zanth_AlarmVideoDisplayandFuncUI::slot_ClosePreview()
{
    m_ptz->hide();
    m_toolbar->hide();
    const int window = SelectedWindow();
    if (window >= 0)
        GetViewOPCtrl()->CloseStream(window);
}

void Zanth_AlarmVideoDisplayandFuncUI::slot_CarmeraConfig()
{
    CViewElement* element = ViewElement();
    if (element && element->IsFullScreen())
        slot_ExitFullScreen();
    const int window = SelectedWindow();
    const unsigned int channel = window >= 0 ? Window(GetViewOPCtrl(), window).Channel() : 0;
    if (channel == 0)
        return;
    m_toolbar->hide();
    CFunPageShortcutManager::Instance()->ExecuteShortcut(0x10203a, channel, _tagFunc_Page_Jump_Param{});
}

void Zanth_AlarmVideoDisplayandFuncUI::slot_OpenManualRecord()
{
    unsigned int channel = 0;
    if (CheckCurSelChannelRight(RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_RECORD, channel)) {
        const int window = SelectedWindow();
        GetViewOPCtrl()->StartManualRecord(window);
        m_toolbar->SetRecBtnState(Window(GetViewOPCtrl(), window).it.IsStartManualRec(0));
    } else if (channel != 0) {
        Zanth_MessageBox::Error(T("IDCS_NO_PERMISSION_MP_RECORD").replace(QLatin1String("%1"), NameOf(channel, true)));
    }
}

void Zanth_AlarmVideoDisplayandFuncUI::slot_CloseManualRecord()
{
    const int window = SelectedWindow();
    if (window < 0)
        return;
    GetViewOPCtrl()->StopManualRecord(window);
    m_toolbar->SetRecBtnState(Window(GetViewOPCtrl(), window).it.IsStartManualRec(0));
}

void Zanth_AlarmVideoDisplayandFuncUI::slot_PTZTalkBack()
{
    const int window = SelectedWindow();
    if (window < 0)
        return;
    Window w(GetViewOPCtrl(), window);
    const unsigned int channel = w.Channel();
    if (!w.HasImage() || channel == 0)
        return;
    const unsigned int device = DeviceOf(channel);
    if (device == 0)
        return;
    if (!UserRight::Check(device, RIGHT_TYPE_DEF::DEVICE_RIGHT_TALKBACK)) {
        Zanth_MessageBox::Error(
            T("IDCS_NO_PERMISSION_DEVICE_TALKBACK").replace(QLatin1String("%1"), NameOf(device, false)));
        return;
    }
    if (m_talkback->AttachNode(device) && m_talkback->isHidden())
        m_talkback->show();
}

void Zanth_AlarmVideoDisplayandFuncUI::slot_PTZCtrl()
{
    if (m_ptz->isVisible())
        return;
    unsigned int channel = 0;
    if (!CheckCurSelChannelRight(RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PTZ, channel)) {
        if (channel != 0)
            Zanth_MessageBox::Error(T("IDCS_NO_PERMISSION_MP_PTZ_CTRL").replace(QLatin1String("%1"), NameOf(channel, true)));
        return;
    }
    if (!CNodeInfoHelper(channel).SupportPTZCtrl()) {
        Zanth_MessageBox::Error(T("IDCS_NOT_SUPPORTFUNC"));
        return;
    }
    m_ptz->move(QCursor::pos());
    m_ptz->show();
}

void Zanth_AlarmVideoDisplayandFuncUI::slot_OpenAudio()
{
    if (SelectedWindow() >= 0)
        GetViewOPCtrl()->OpenAudio(SelectedWindow());
}

void Zanth_AlarmVideoDisplayandFuncUI::slot_CloseAudio()
{
    if (SelectedWindow() >= 0)
        GetViewOPCtrl()->CloseAudio(SelectedWindow());
}

void Zanth_AlarmVideoDisplayandFuncUI::slot_AudioStatuChange(bool on) { on ? slot_OpenAudio() : slot_CloseAudio(); }

void Zanth_AlarmVideoDisplayandFuncUI::slot_zoomOut()
{
    if (SelectedWindow() >= 0)
        GetViewOPCtrl()->ZoomIn(SelectedWindow(), 2);
}

void Zanth_AlarmVideoDisplayandFuncUI::slot_DispalyWithWindowSize()
{
    if (SelectedWindow() >= 0)
        GetViewOPCtrl()->ZoomReset(SelectedWindow());
}

void Zanth_AlarmVideoDisplayandFuncUI::slot_triggered(QAction* action)
{
    const unsigned int type = action ? action->data().toUInt() : 0;
    if (type < 1 || type > 5 || SelectedWindow() < 0)
        return;
    GetViewOPCtrl()->ChangeCHStream(SelectedWindow(), static_cast<VEYRA_DEFINE::OSSIC_STREAM_TYPE>(type));
}

void Zanth_AlarmVideoDisplayandFuncUI::slot_DeleteNode(tuint32 node)
{
    if (CAlarmPreviewOPCtrl* op = GetViewOPCtrl()) {
        std::list<int> closed;
        op->CloseStream(node, closed);
    }
}

// ---------------------------------------------------------------- menu

void Zanth_AlarmVideoDisplayandFuncUI::FillMenu(QMenu& menu, int window)
{
    Window w(GetViewOPCtrl(), window);
    if (!w.Attached())
        return;
    const unsigned int channel = w.Channel();
    auto streams = [&] {
        CNodeStreamHelper::StreamList list;
        CNodeStreamHelper(channel).GetStreamStr(list);
        for (const auto& s : list) {
            QAction* a = menu.addAction(s.second);
            a->setCheckable(true);
            a->setData(unsigned(s.first));
            a->setChecked(unsigned(s.first) == w.StreamType());
        }
    };
    if (!w.HasImage()) {
        streams();
        menu.addAction(m_cameraConfig);
        menu.addAction(m_closePreview);
        return;
    }
    menu.addAction(m_snap);
    if (CNodeInfoHelper(DeviceOf(channel)).SupportFunTalkback())
        menu.addAction(m_talk);
    CNodeInfoHelper info(channel);
    if (info.SupportPTZCtrl())
        menu.addAction(m_ptzCtrl);
    streams();
    menu.addAction(m_cameraConfig);
    if (info.SupportAudioCtrl())
        menu.addAction(w.AudioOpened() ? m_closeAudio : m_openAudio);
    menu.addAction(m_closePreview);
}

QStringList Zanth_AlarmVideoDisplayandFuncUI::ContextMenuTexts(int window)
{
    BEXMenu menu(this);
    FillMenu(menu, window);
    QStringList texts;
    for (QAction* a : menu.actions())
        texts << a->text();
    return texts;
}

void Zanth_AlarmVideoDisplayandFuncUI::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    const int window = WindowAt(event->pos());
    if (window < 0)
        return;
    SelectWindow(window);
    BEXMenu menu(this);
    connect(&menu, &QMenu::triggered, this, &Zanth_AlarmVideoDisplayandFuncUI::slot_triggered);
    FillMenu(menu, window);
    // A free window's menu is empty: nothing to show.
    if (!menu.actions().isEmpty())
        menu.exec(event->globalPos());
}

// ---------------------------------------------------------------- toolbar, mouse, painting

void Zanth_AlarmVideoDisplayandFuncUI::ShowTXBar(int window)
{
    if (window < 0)
        return;
    QWidget* active = QApplication::activeWindow();
    if (active != this->window() && active != m_toolbar)
        return;
    const QRect r = WindowRect(window);
    m_toolbar->setGeometry(r.left(), r.top() + r.height() - 30, r.width(), 30);
    m_toolbar->show();
    m_toolbar->lower();
    m_toolbar->setBoundingRect(QRect(mapToGlobal(r.topLeft()), r.size()));
}

void Zanth_AlarmVideoDisplayandFuncUI::FollowWindow(int window)
{
    Window w(GetViewOPCtrl(), window);
    if (!w.HasImage()) {
        m_toolbar->hide();
        return;
    }
    m_toolbar->UpdateButtonState(w.Channel());
    m_toolbar->SetAudioBtnState(w.AudioOpened());
    m_toolbar->SetRecBtnState(w.it.IsStartManualRec(0));
    ShowTXBar(window);
}

void Zanth_AlarmVideoDisplayandFuncUI::UpdateAudioButtonUnderPointer()
{
    const int window = WindowAt(mapFromGlobal(QCursor::pos()));
    if (window >= 0)
        m_toolbar->SetAudioBtnState(Window(GetViewOPCtrl(), window).AudioOpened());
}

void Zanth_AlarmVideoDisplayandFuncUI::mousePressEvent(QMouseEvent* event)
{
    const int window = WindowAt(event->pos());
    if (event->button() == Qt::LeftButton && window >= 0) {
        SelectWindow(window);
        m_pressPoint = m_lastPoint = event->pos();
        if (Window(GetViewOPCtrl(), window).ZoomedIn()) {
            m_dragging = true;
            setCursor(Qt::ClosedHandCursor);
            if (QWidget* w = GetViewOPCtrl()->GetDisplayWndManager()->GetPicture(window))
                w->setCursor(Qt::ClosedHandCursor);
        }
    }
    Zanth_VideoBaseUI::mousePressEvent(event);
}

void Zanth_AlarmVideoDisplayandFuncUI::mouseMoveEvent(QMouseEvent* event)
{
    const int window = WindowAt(event->pos());
    if (window >= 0)
        FollowWindow(window);
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        if (CAlarmPreviewOPCtrl* op = GetViewOPCtrl())
            op->ZoomMove(SelectedWindow(), m_lastPoint.x() - event->pos().x(), event->pos().y() - m_lastPoint.y());
        m_lastPoint = event->pos();
    }
    Zanth_VideoBaseUI::mouseMoveEvent(event);
}

void Zanth_AlarmVideoDisplayandFuncUI::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        setCursor(Qt::ArrowCursor);
        CAlarmPreviewOPCtrl* op = GetViewOPCtrl();
        if (op && op->GetDisplayWndManager())
            if (QWidget* w = op->GetDisplayWndManager()->GetPicture(SelectedWindow()))
                w->setCursor(Qt::OpenHandCursor);
    }
    Zanth_VideoBaseUI::mouseReleaseEvent(event);
}

void Zanth_AlarmVideoDisplayandFuncUI::mouseDoubleClickEvent(QMouseEvent* event)
{
    CAlarmPreviewOPCtrl* op = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (event->button() == Qt::LeftButton && op && op->GetDisplayWndManager() && window >= 0) {
        const bool shown = m_toolbar->isVisible();
        m_toolbar->hide();
        op->GetDisplayWndManager()->SetRegionCellMax(window);
        op->ResetStream(window);
        if (shown)
            ShowTXBar(window);
    }
    Zanth_VideoBaseUI::mouseDoubleClickEvent(event);
}

bool Zanth_AlarmVideoDisplayandFuncUI::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const int window = WindowAt(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPos()));
        if (window >= 0)
            SelectWindow(window);
    }
    return false;
}

void Zanth_AlarmVideoDisplayandFuncUI::hideEvent(QHideEvent* event)
{
    m_toolbar->hide();
    Zanth_VideoBaseUI::hideEvent(event);
}

void Zanth_AlarmVideoDisplayandFuncUI::paintEvent(QPaintEvent* event)
{
    Zanth_VideoBaseUI::paintEvent(event);
    const int window = SelectedWindow();
    if (window < 0)
        return;
    QPainter painter(this);
    painter.fillRect(WindowRect(window).adjusted(-2, -2, 2, 2), Qt::green);
}

void Zanth_AlarmVideoDisplayandFuncUI::resizeEvent(QResizeEvent* event)
{
    m_pDisplayFrame->setGeometry(0, 0, width(), height());
    if (CAlarmPreviewOPCtrl* op = GetViewOPCtrl()) {
        if (CVideoDisplayWndManager* windows = op->GetDisplayWndManager()) {
            windows->OnSize();
            if (windows->GetRegionCellCount() < 10 || windows->IsRegionCellMaxMode())
                op->ResetAllStream();
            if (m_toolbar->isVisible())
                ShowTXBar(windows->GetCurSel());
        }
    }
    Zanth_VideoBaseUI::resizeEvent(event);
}
