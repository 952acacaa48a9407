#include "corvane/live/TalkbackDlg.h"

#include <QCloseEvent>
#include <QLabel>
#include <QResizeEvent>

#include <cstdint>
#include <cstring>

#include "corvane/display/AudioDeviceManager.h"
#include "corvane/display/DecodeProc.h"
#include "corvane/display/TalkPacket.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/config/AppLogCtrl.h"
#include "corvane/widgets/AdjustText.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/StretchImage.h"
#include "lexora/Lexora.h"
#include "layer3_abstract/HandOff.h"
#include "quillet/QuilletStream.h"
#include "tandrel/NodeIterator.h"

namespace {
const char* const kTitleStyle = "QLabel {background: rgba(0,0,0,0); color: #00DD00; font: 20px;}";
const char* const kTextStyle = "QLabel {background: rgba(0,0,0,0); color: #BBBBBB; font: 14px;}";
const char* const kSeparatorStyle =
    "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgba(0,0,0,0), stop:0.2 #BBBBBB, "
    "stop:0.8 #BBBBBB, stop:1 rgba(0,0,0,0));";

QString Text(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }
} // namespace

TalkbackDlg::TalkbackDlg(QWidget* parent, Qt::WindowFlags flags)
    : CustomDialog(parent, flags | Qt::Tool)
    , m_streams(CAppLiveAndTalkbackStreamCtrl::Instance())
    , m_audio(CAudioDeviceManager::Instance())
{
    setTitle(Text("IDCS_TALKBACK"));
    resize(515, 345);
    initWidget();
    m_title->setStyleSheet(kTitleStyle);
    m_explain->setStyleSheet(kTextStyle);
    m_state->setStyleSheet(kTextStyle);
    m_separator->setStyleSheet(kSeparatorStyle);

    m_streams->AddObserver(static_cast<CSyncObserver<MV_INTERACTION_DEF::event_notify_param>*>(this));
    CEncodeProc::Instance()->AddObserver(static_cast<CSyncObserver<CEncodeFrameData*>*>(this));
    QUILLET_AddTalkbackStreamObserver(this);
    m_audio->AddObserver(static_cast<CObserver<MV_INTERACTION_DEF::event_notify_param>*>(this));

    connect(this, &TalkbackDlg::sig_OPAudioDeviceNotify, this, &TalkbackDlg::slot_OPAudioDeviceNotify);
}

TalkbackDlg::~TalkbackDlg()
{
    // At shut-down the singletons may already be gone: nothing is left to give back to them.
    if (CAppLiveAndTalkbackStreamCtrl::m_instance != m_streams)
        m_taskID = 0;
    if (CAudioDeviceManager::m_instance != m_audio) {
        m_captureUser = m_soundHeld = false;
        m_outStreamID = 0;
    }
    if (!CEncodeProc::m_instance)
        m_engineID = 0;
    if (!CDecodeProc::m_instance)
        m_decoderOpen = false;
    StopTalkback();
    QUILLET_DelTalkbackStreamObserver(this);
    if (CAudioDeviceManager::m_instance == m_audio)
        m_audio->DeleteObserver(static_cast<CObserver<MV_INTERACTION_DEF::event_notify_param>*>(this));
    // Off the encoder's and the controller's lists before the members go.
    CSyncObserver<CEncodeFrameData*>::LeaveAllObservables();
    CSyncObserver<MV_INTERACTION_DEF::event_notify_param>::LeaveAllObservables();
}

void TalkbackDlg::initWidget()
{
    m_top = new StretchImage(":/skin/viewTop.png", this);
    m_title = new QLabel(Text("IDCS_TALKBACK_DEVICE"), this);
    m_tip = new AdaptImage(":/skin/TipInfo.ico", this);
    m_explain = new QLabel(Text("IDCS_TALKBACK_DEVICE_ILLUSTRATE"), this);
    m_separator = new QWidget(this);
    m_state = new QLabel(this);
    m_state->setTextFormat(Qt::PlainText);
    m_state->setAlignment(Qt::AlignCenter);
    m_close = new BEXPushButton(Text("IDCS_CLOSE"), this);
    connect(m_close, SIGNAL(clicked()), this, SLOT(slot_CloseTalkback()));
}

void TalkbackDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = event->size().width();
    m_top->setGeometry(6, 35, w - 12, 150);
    m_title->setGeometry(40, 45, w, 20);
    m_tip->setGeometry(45, 85, 32, 32);
    // Wrapped to the dialog's width, so that a long explanation shows whole.
    m_explain->setGeometry(85, 85, w - 100, 20 * AdjustText(m_explain, w - 100));
    m_separator->setGeometry(6, 140, w - 12, 1);
    m_state->setGeometry(0, 170, w, 20);
    m_close->setGeometry(395, 280, 90, 32);
}

void TalkbackDlg::closeEvent(QCloseEvent* event)
{
    if (m_taskID != 0)
        StopTalkback();
    event->accept();
}

bool TalkbackDlg::DeviceName(QString& name, unsigned int* type) const
{
    COneNodeIterator it(m_nodeID);
    CLocalNode* node = it.GetNode();
    name.clear();
    if (!node)
        return false;
    char buffer[64];
    std::memset(buffer, 0, sizeof buffer);
    node->GetNodeName(buffer, sizeof buffer - 1);
    buffer[sizeof buffer - 1] = 0;
    name = QString::fromUtf8(buffer);
    if (type)
        *type = node->GetNodeType();
    return true;
}

void TalkbackDlg::SetState(const QString& text)
{
    m_state->setText(text);
    m_state->repaint();
}

bool TalkbackDlg::AttachNode(unsigned int deviceID)
{
    if (deviceID == m_nodeID)
        return false;
    if (m_nodeID != 0)
        StopTalkback();
    m_nodeID = deviceID;
    RequestTalk();
    return true;
}

void TalkbackDlg::StartTalkback() { RequestTalk(); }

void TalkbackDlg::RequestTalk()
{
    const unsigned int task = m_streams->CreateRealStream(m_nodeID, VEYRA_DEFINE::OSSIC_STREAM_TALK, this, 0);
    m_taskID = task;
    if (task != 0)
        m_streams->ExecuteTask(task);
}

void TalkbackDlg::ReleaseAcquired()
{
    const unsigned int task = m_taskID;
    // Frames of the closing engine are dropped from here on.
    const unsigned int engine = m_engineID.exchange(0);
    if (engine != 0)
        CEncodeProc::Instance()->CloseEngine(engine);
    const unsigned int out = m_outStreamID.exchange(0);
    if (out != 0)
        m_audio->DestoryOutStreamID(out);
    if (m_captureUser) {
        m_captureUser = false;
        m_audio->ReleaseAudioIN();
    }
    if (m_decoderOpen) {
        m_decoderOpen = false;
        CDecodeProc::Instance()->CloseEngine(task);
    }
    if (m_soundHeld) {
        m_soundHeld = false;
        m_audio->CloseSound(task);
    }
}

void TalkbackDlg::StopTalkback()
{
    const bool wasOpen = m_talkOpen;
    m_talkOpen = false;
    ReleaseAcquired();
    if (wasOpen)
        CAppLogCtrl::Instance()->AddLogTalkbackStop(m_nodeID, 1);
    const unsigned int task = m_taskID.exchange(0);
    if (task != 0)
        m_streams->DestroyStream(task);
    m_nodeID = 0;
}

void TalkbackDlg::Update(MV_INTERACTION_DEF::event_notify_param event,
                         CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    if (event.words[1] != CAppLiveAndTalkbackStreamCtrl::OwnerWord(this) ||
        event.words[5] != TALK_STREAM)
        return;
    // The copy travels in the queued call, which goes with the dialog if it is destroyed first.
    QMetaObject::invokeMethod(
        this, HandOff::Queue([this, event] { slot_OPResultNotify(new MV_INTERACTION_DEF::event_notify_param(event)); }),
        Qt::QueuedConnection);
}

void TalkbackDlg::Update(MV_INTERACTION_DEF::event_notify_param event,
                         CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    if ((event.words[0] & 0xFFFFFFFFu) == MV_INTERACTION_DEF::EVENT_SOUND_TAKEN_OVER && m_taskID != 0 &&
        event.words[2] == m_taskID)
        emit sig_OPAudioDeviceNotify();
}

void TalkbackDlg::Update(CEncodeFrameData* frame, CSyncObservable<CEncodeFrameData*>*)
{
    const unsigned int engine = m_engineID;
    if (!frame || engine == 0 || frame->m_engineID != engine)
        return;
    m_streams->SendTalkStreamData(frame->m_nodeID, frame->GetFrameData(), static_cast<unsigned int>(frame->GetFrameDataLen()));
}

void TalkbackDlg::StreamCapture(unsigned int streamID, const char* data, unsigned long length, unsigned int)
{
    if (!data || streamID == 0 || streamID != m_taskID)
        return;
    CDecodeProc::Instance()->StreamCapture(streamID, data, length, 0);
    const int type = TalkPacket::EncodeType(data, length, false);
    const unsigned int engine = m_engineID;
    if (type != TalkPacket::NO_TYPE && engine != 0)
        CEncodeProc::Instance()->SetAudioEncodeType(engine, static_cast<unsigned short>(type));
}

void TalkbackDlg::slot_OPResultNotify(void* record)
{
    auto* event = static_cast<MV_INTERACTION_DEF::event_notify_param*>(record);
    const unsigned int code = static_cast<unsigned int>(event->words[0]);
    const unsigned int task = static_cast<unsigned int>(event->words[2]);
    const unsigned int error = static_cast<unsigned int>(event->words[3]);
    delete event;
    if (task == 0 || task != m_taskID)
        return;
    switch (code) {
    case CAppLiveAndTalkbackStreamCtrl::EVENT_REQUESTING: {
        QString name;
        DeviceName(name);
        SetState(Text("IDCS_REQUESTING_TALKBACK_DEVICE_S").arg(name));
        break;
    }
    case CAppLiveAndTalkbackStreamCtrl::EVENT_OPENED:
        if (!m_talkOpen && !m_soundHeld)
            OnOpened();
        break;
    case CAppLiveAndTalkbackStreamCtrl::EVENT_OPEN_FAILED:
        CAppLogCtrl::Instance()->AddLogTalkbackStart(m_nodeID, 0);
        Fail(error);
        break;
    default:
        Fail(error);
        break;
    }
}

void TalkbackDlg::OnOpened()
{
    QString name;
    unsigned int type = 0;
    if (!DeviceName(name, &type)) {
        CAppLogCtrl::Instance()->AddLogTalkbackStart(m_nodeID, 0);
        Fail(ERROR_NODE_GONE);
        return;
    }
    const unsigned int task = m_taskID;
    m_audio->OpenSound(task);
    m_soundHeld = true;
    CDecodeProc::Instance()->OpenEngine(task, type);
    m_decoderOpen = true;
    m_audio->CaptureAudioIN(); // false when the broadcast already captures: shared
    m_captureUser = true;
    const unsigned int out = m_audio->CreateOutStreamID();
    if (out == 0) {
        // No capture port: nothing can be sent, so the talk fails.
        ReleaseAcquired();
        CAppLogCtrl::Instance()->AddLogTalkbackStart(m_nodeID, 0);
        Fail(ERROR_CAPTURE_FAILED);
        return;
    }
    m_talkOpen = true;
    m_outStreamID = out;
    m_engineID = CEncodeProc::Instance()->OpenEngine(out, m_nodeID, type);
    SetState(Text("IDCS_TALKBACK_CURRENT_STATE_S").arg(name));
    CAppLogCtrl::Instance()->AddLogTalkbackStart(m_nodeID, 1);
}

void TalkbackDlg::Fail(unsigned int error)
{
    const QString reason = CErrorCodeString::GetErrorCodeString(error);
    AlertMessageBox::message(Text("IDCS_TALKBACK_FAIL_S").arg(reason));
    QString name;
    if (DeviceName(name))
        SetState(Text("IDCS_TALKBACK_CURRENT_STATE_STOP_S_S").arg(name, reason));
    else
        SetState(Text("IDCS_TALKBACK_UNKNOW_DEVICE_STOP_S").arg(reason));
    StopTalkback();
    hide();
}

void TalkbackDlg::slot_OPAudioDeviceNotify()
{
    StopTalkback();
    hide();
}

void TalkbackDlg::slot_CloseTalkback()
{
    if (m_taskID != 0)
        StopTalkback();
    hide();
}

// Compiled here, so that programs that do not use the dialog do not link it.
#include "moc_TalkbackDlg.cpp"
