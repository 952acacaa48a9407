/*
 * Sends the captured microphone sound to several devices at once, with one talk stream and one
 * encode engine for each. A start creates the stream; its events are queued to the dialog's
 * thread, where the opened event adds an engine whose encoded frames come back through an observer
 * and go out to the device. Four tables link streams, nodes, engines and output IDs. They are
 * guarded by m_lock, which is let go before calls into the stream controller, the audio manager or
 * the encoder. One sound capture is shared by all devices and is held while m_requests has an
 * entry.
 */
#include "corvane/live/BroadcastDlg.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QTreeWidgetItem>

#include <cstring>
#include <set>
#include <vector>

#include "corvane/devicexml/NodeInfoHelper.h"
#include "corvane/display/AudioDeviceManager.h"
#include "corvane/live/BroadcastAddDevDlg.h"
#include "corvane/display/LockHolder.h"
#include "corvane/display/TalkPacket.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/config/AppLogCtrl.h"
#include "corvane/widgets/AdjustText.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/PlainText.h"
#include "corvane/widgets/StretchImage.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "layer3_abstract/HandOff.h"
#include "quillet/QuilletStream.h"
#include "tandrel/NodeIterator.h"

namespace {
const char* const kTitleStyle = "QLabel {background: rgba(0,0,0,0); color: #00DD00; font: 20px;}";
const char* const kTextStyle = "QLabel {background: rgba(0,0,0,0); color: #BBBBBB; font: 14px;}";
// Each row keeps its node ID under this role in COL_NAME; going from a row to its device relies on
// it.
const int kUserRole = Qt::UserRole;
const int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;
enum { COL_NAME = 0, COL_TYPE = 1, COL_STATE = 2 };

QString Text(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

// The first engine of the node in engine ID order; 0 when it has none.
unsigned int EngineOfLocked(const std::map<unsigned int, unsigned int>& engineNode, unsigned int nodeID)
{
    for (const auto& e : engineNode)
        if (e.second == nodeID)
            return e.first;
    return 0;
}
std::map<unsigned int, unsigned int> CopyLocked(CLock& lock, const std::map<unsigned int, unsigned int>& table)
{
    CLockHolder hold(lock);
    // The returned copy is made before hold is destroyed, so the table is still locked while it is
    // read.
    return table;
}
} // namespace

BroadcastDlg::BroadcastDlg(QWidget* parent)
    : CustomDialog(parent)
    , m_streamCtrl(CAppLiveAndTalkbackStreamCtrl::Instance())
    , m_audio(CAudioDeviceManager::Instance())
{
    resize(675, 560);
    setTitle(Text("IDCS_BROADCAST"));
    // Has to come before the style sheets and connections below, which use the widgets it creates.
    initWidget();
    m_title->setStyleSheet(kTitleStyle);
    m_description->setStyleSheet(kTextStyle);

    // The dialog observes through several base classes; each cast picks the one whose Update is to
    // receive the events.
    m_streamCtrl->AddObserver(static_cast<CSyncObserver<MV_INTERACTION_DEF::event_notify_param>*>(this));
    CEncodeProc::Instance()->AddObserver(static_cast<CSyncObserver<CEncodeFrameData*>*>(this));
    // Re-adding replaces an earlier registration: the dialog stands in the list once.
    m_audio->AddObserver(static_cast<CObserver<MV_INTERACTION_DEF::event_notify_param>*>(this));

    connect(m_add, SIGNAL(clicked()), this, SLOT(slot_addDevice()));
    connect(m_remove, SIGNAL(clicked()), this, SLOT(slot_deleteDevice()));
    connect(m_start, SIGNAL(clicked()), this, SLOT(OnBnClickedBeginBroadcask()));
    connect(m_stop, SIGNAL(clicked()), this, SLOT(OnBnClickedBtnEndBroadcask()));
    connect(m_list, SIGNAL(itemSelectionChanged()), this, SLOT(slot_itemSelectionChanged()));
}

// Leaves the observer lists first, so that no new event or frame reaches a dialog being torn down,
// then clears devices, then gives back the capture. The audio manager is used only while the
// singleton is still the instance taken in the constructor.
BroadcastDlg::~BroadcastDlg()
{
    if (m_observingAudio)
        QUILLET_DelTalkbackStreamObserver(this);
    if (CAudioDeviceManager::m_instance == m_audio)
        m_audio->DeleteObserver(static_cast<CObserver<MV_INTERACTION_DEF::event_notify_param>*>(this));
    CSyncObserver<CEncodeFrameData*>::LeaveAllObservables();
    CSyncObserver<MV_INTERACTION_DEF::event_notify_param>::LeaveAllObservables();
    // Every open device is cleared; the streams stay, as the controller owns them.
    while (CAudioDeviceManager::m_instance == m_audio && CEncodeProc::m_instance) {
        // The lock covers only the lookup, because ClearStream takes it itself. A node without a
        // request gives stream 0.
        m_lock.Lock();
        if (m_engineNode.empty()) {
            m_lock.Unlock();
            break;
        }
        const unsigned int node = m_engineNode.begin()->second;
        auto r = m_requests.find(node);
        const unsigned int stream = r != m_requests.end() ? r->second : 0;
        m_lock.Unlock();
        ClearStream(node, stream);
    }
    // Still held when a request never got as far as an engine, since the loop above goes by
    // engines. If ClearStream already released the capture, the flag is false and nothing is
    // released twice.
    if (m_holdsCapture && CAudioDeviceManager::m_instance == m_audio) {
        m_holdsCapture = false;
        m_audio->ReleaseAudioIN();
    }
}

void BroadcastDlg::initWidget()
{
    m_top = new StretchImage(":/skin/viewTop.png", this);
    m_title = new QLabel(Text("IDCS_BROAD_TO_DEVICE"), this);
    m_tip = new AdaptImage(":/skin/TipInfo.ico", this);
    m_description = new QLabel(Text("IDCS_BROAD_TO_DEVICE_ILLUSTRATE"), this);
    m_toolStrip = new StretchImage(":/skin/MenuMiddle.png", this);
    auto* strip = new QHBoxLayout(m_toolStrip);
    strip->setContentsMargins(6, 2, 6, 2);
    m_add = new CustomButton(Text("IDCS_BTN_ADD_BROADCAST_DEVICE"), m_toolStrip);
    m_add->setIcon(QIcon(":/skin/btn_add_resource.png"));
    m_remove = new CustomButton(Text("IDCS_BTN_REMOVE_BROADCAST_DEVICE"), m_toolStrip);
    m_remove->setIcon(QIcon(":/skin/btn_remove_resource.png"));
    m_remove->setEnabled(false);
    strip->addWidget(m_add);
    strip->addWidget(m_remove);
    // The expanding spacer takes the spare width and keeps both buttons at the left.
    strip->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_list = new VistaTreeWidget(this);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setColumnCount(3);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({Text("IDCS_DEVICE_NAME"), Text("IDCS_TYPE"), Text("IDCS_STATUS")});
    m_list->setColumnWidth(COL_NAME, 150);
    m_list->setColumnWidth(COL_TYPE, 150);
    m_list->setColumnWidth(COL_STATE, 120);
    for (int c = 0; c < 3; ++c)
        m_list->headerItem()->setTextAlignment(c, kCentred);
    // The status takes the rest of the width, so that its texts show whole.
    m_list->header()->setStretchLastSection(true);

    m_start = new BEXPushButton(Text("IDCS_START_BROADCAST"), this);
    // Enabled once devices are chosen, while the stop button waits for the first stream to open.
    m_start->setEnabled(false);
    m_stop = new BEXPushButton(Text("IDCS_STOP_BROADCAST"), this);
    m_stop->setEnabled(false);
}

// The blocks are stacked by fixed numbers: the banner ends at 35 + 100 = 135, where the tool strip
// starts, and that ends at 135 + 33 = 168, where the list starts. Changing one height means moving
// all that is below it. Label heights are 20 pixels times the AdjustText result, so 2 gives 40.
void BroadcastDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = event->size().width();
    m_top->setGeometry(6, 35, w - 12, 100);
    m_title->setGeometry(40, 45, w, 20 * AdjustText(m_title, w - 50));
    m_tip->setGeometry(45, 85, 32, 32);
    m_description->setGeometry(85, 85, w, 20 * AdjustText(m_description, w - 100));
    m_toolStrip->setGeometry(6, 135, w - 12, 33);
    m_list->setGeometry(8, 168, w - 16, 340);
    m_start->setGeometry(390, 516, 130, 32);
    m_stop->setGeometry(530, 516, 130, 32);
}

// Returns null when the device has no row. Callers must expect that, because a row can be deleted
// while events of its stream are still queued.
QTreeWidgetItem* BroadcastDlg::RowOf(unsigned int nodeID) const
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_list->topLevelItem(i);
        if (row->data(COL_NAME, kUserRole).toUInt() == nodeID)
            return row;
    }
    return nullptr;
}

QString BroadcastDlg::RowState(unsigned int nodeID) const
{
    QTreeWidgetItem* row = RowOf(nodeID);
    return row ? row->text(COL_STATE) : QString();
}

// Does nothing without a row, so a late close event of a removed device is harmless here.
void BroadcastDlg::UpdateBroadcastState(unsigned int nodeID, const QString& text)
{
    if (QTreeWidgetItem* row = RowOf(nodeID))
        row->setText(COL_STATE, text);
}

// Refuses an unknown node, a node that is not a PU and one already listed, so a node ID stands in
// the list at most once and RowOf is unambiguous.
bool BroadcastDlg::AddDeviceRow(unsigned int nodeID)
{
    COneNodeIterator it(nodeID);
    CLocalNode* node = it.GetNode();
    if (!node || !CTypeCheck(node->GetNodeType()).IsPU() || RowOf(nodeID))
        return false;
    char name[128];
    std::memset(name, 0, sizeof name);
    node->GetNodeName(name, sizeof name - 1);
    auto* row = new QTreeWidgetItem;
    row->setText(COL_NAME, QString::fromUtf8(name));
    row->setToolTip(COL_NAME, PlainToolTip(row->text(COL_NAME)));
    row->setText(COL_TYPE, CGetStringByNodeType::GetStringByNodeType(static_cast<int>(node->GetNodeType())));
    row->setText(COL_STATE, Text("IDCS_NOT_BROADCAST"));
    for (int c = 0; c < 3; ++c)
        row->setTextAlignment(c, kCentred);
    row->setData(COL_NAME, kUserRole, nodeID);
    m_list->addTopLevelItem(row);
    return true;
}

void BroadcastDlg::slot_addDevice()
{
    std::set<unsigned int> listed;
    // The listed IDs go to the picker as its filter, so that it offers only devices without a row.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        listed.insert(m_list->topLevelItem(i)->data(COL_NAME, kUserRole).toUInt());
    BroadcastAddDevDlg picker(listed, nullptr);
    // After a cancel the picker still holds the IDs it was given, so reading it then would return
    // the listed devices as if they had been chosen.
    if (picker.exec() != QDialog::Accepted)
        return;
    std::set<unsigned int> chosen;
    picker.GetAddDevice(chosen);
    if (chosen.empty())
        return;
    m_start->setEnabled(true);
    for (unsigned int node : chosen)
        AddDeviceRow(node);
}

void BroadcastDlg::slot_deleteDevice()
{
    // Every highlighted row, in list order; the current row alone may be one the operator let go.
    std::vector<unsigned int> nodes;
    // The IDs are collected before anything is deleted, because the loop below destroys the rows
    // these pointers refer to.
    for (QTreeWidgetItem* row : HighlightedRows(m_list))
        nodes.push_back(row->data(COL_NAME, kUserRole).toUInt());
    for (unsigned int node : nodes) {
        m_lock.Lock();
        auto r = m_requests.find(node);
        const unsigned int stream = r != m_requests.end() ? r->second : 0;
        m_lock.Unlock();
        // The 0x306 that follows clears the device.
        if (stream != 0)
            m_streamCtrl->DestroyStream(stream);
        delete RowOf(node);
    }
    if (nodes.empty())
        return;
    m_lock.Lock();
    // A stream destroyed just above is normally still counted here, as its close event is only
    // queued. The stop button then stays enabled until OnNetEventNotify handles that event and
    // finds m_streams empty.
    const bool noRequest = m_requests.empty();
    m_lock.Unlock();
    if (m_list->topLevelItemCount() == 0) {
        m_start->setEnabled(false);
        m_stop->setEnabled(false);
    } else if (noRequest) {
        m_stop->setEnabled(false);
    }
    // Sets the remove button by what is still selected after the deletions.
    slot_itemSelectionChanged();
}

void BroadcastDlg::slot_itemSelectionChanged() { m_remove->setEnabled(!m_list->selectedItems().isEmpty()); }

// Takes the shared capture once; later calls return true at once, so starting a second device does
// not capture again. The output device is tested only with testSound. On failure the operator gets
// a message, and neither the flag nor the capture changes.
bool BroadcastDlg::TakeCapture(bool testSound)
{
    if (m_holdsCapture)
        return true;
    if (!m_audio->TestAudioInDevice() || (testSound && !m_audio->TestAudioOutDevice())) {
        Zanth_MessageBox::Error(Text("IDCS_AUDIO_OCCUPY"));
        return false;
    }
    m_audio->CaptureAudioIN();
    m_holdsCapture = true;
    return true;
}

// To be called after a request was removed or refused, and without m_lock, which it takes itself.
// Clearing the flag along with the release keeps captures and releases paired.
void BroadcastDlg::ReleaseCaptureIfIdle()
{
    m_lock.Lock();
    const bool idle = m_requests.empty();
    m_lock.Unlock();
    if (idle && m_holdsCapture) {
        m_holdsCapture = false;
        m_audio->ReleaseAudioIN();
    }
}

// Starts the devices that have no request yet, so pressing it again retries the refused ones
// without disturbing the others. With one row already running, one accepted and one refused, the
// log gets one record with result 1 and one with result 0, and the capture stays because
// m_requests holds two entries.
void BroadcastDlg::OnBnClickedBeginBroadcask()
{
    if (!TakeCapture(true))
        return;
    std::list<unsigned int> accepted, refused;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const unsigned int node = m_list->topLevelItem(i)->data(COL_NAME, kUserRole).toUInt();
        m_lock.Lock();
        const bool inBroadcast = m_requests.count(node) != 0;
        m_lock.Unlock();
        if (inBroadcast)
            continue;
        if (OpenDevBroadcast(node)) {
            UpdateBroadcastState(node, Text("IDCS_REQUEST_BROADCAST"));
            accepted.push_back(node);
        } else {
            UpdateBroadcastState(node, Text("IDCS_REQUEST_BROADCAST_FAIL"));
            refused.push_back(node);
        }
    }
    if (!accepted.empty())
        CAppLogCtrl::Instance()->AddLogBroadcastStart(accepted, 1);
    if (!refused.empty())
        CAppLogCtrl::Instance()->AddLogBroadcastStart(refused, 0);
    // If every device was refused, no event will come to release the capture, so it is given back
    // here.
    ReleaseCaptureIfIdle();
}

// The context menu's start for one device. Unlike the start button it tests only the sound input.
void BroadcastDlg::StartOne(unsigned int nodeID)
{
    if (!TakeCapture(false))
        return;
    const bool ok = OpenDevBroadcast(nodeID);
    UpdateBroadcastState(nodeID, Text(ok ? "IDCS_REQUEST_BROADCAST" : "IDCS_REQUEST_BROADCAST_FAIL"));
    CAppLogCtrl::Instance()->AddLogBroadcastStart(std::list<unsigned int>{nodeID}, ok ? 1 : 0);
    ReleaseCaptureIfIdle();
}

void BroadcastDlg::slot_startBroadcast()
{
    // The node ID travels in the data of the menu action, so a call that does not come from an
    // action has no device and does nothing.
    auto* action = qobject_cast<QAction*>(sender());
    if (action)
        StartOne(action->data().toUInt());
}

void BroadcastDlg::slot_stopBroadcast()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const unsigned int node = action->data().toUInt();
    m_lock.Lock();
    auto r = m_requests.find(node);
    const unsigned int stream = r != m_requests.end() ? r->second : 0;
    m_lock.Unlock();
    // The menu runs its own event loop, so the broadcast may have ended while it was open; then
    // there is nothing to destroy and nothing to log.
    if (stream == 0)
        return;
    m_streamCtrl->DestroyStream(stream);
    CAppLogCtrl::Instance()->AddLogBroadcastStop(std::list<unsigned int>{node}, 1);
}

// Requests one talk stream and enters it in both directions: stream 21 for node 7 gives m_streams
// {21: 7} and m_requests {7: 21}. A refused stream leaves the tables untouched.
bool BroadcastDlg::OpenDevBroadcast(unsigned int nodeID)
{
    const unsigned int stream = m_streamCtrl->CreateRealStream(nodeID, VEYRA_DEFINE::OSSIC_STREAM_TALK, this, 1);
    if (stream == 0)
        return false;
    // The stream may report before the entries below exist. Its event is still found, because
    // handling is queued to the dialog's thread and this method runs there from a button or menu
    // slot.
    m_streamCtrl->ExecuteTask(stream);
    CLockHolder hold(m_lock);
    m_streams[stream] = nodeID;
    m_requests[nodeID] = stream;
    return true;
}

// Ends everything, requests still waiting to open included. The IDs are copied under the lock and
// the streams destroyed outside it; the table entries stay until the queued close events are
// handled.
void BroadcastDlg::OnBnClickedBtnEndBroadcask()
{
    m_lock.Lock();
    std::vector<unsigned int> streams;
    for (const auto& s : m_streams)
        streams.push_back(s.first);
    std::list<unsigned int> inBroadcast;
    for (const auto& r : m_requests)
        inBroadcast.push_back(r.first);
    m_lock.Unlock();
    // Each reports a 0x306, whose handling clears the device.
    for (unsigned int stream : streams)
        m_streamCtrl->DestroyStream(stream);
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setText(COL_STATE, Text("IDCS_NOT_BROADCAST"));
    m_stop->setEnabled(false);
    // Without a request no stop is logged, so closing an idle dialog leaves no record.
    if (!inBroadcast.empty())
        CAppLogCtrl::Instance()->AddLogBroadcastStop(inBroadcast, 1);
}

// Undoes what a request and its opened event set up. With m_engineOut {5: 3} and m_engineNode {5:
// 7}, clearing node 7 finds engine 5, destroys output 3 and closes the engine. A repeated call
// finds no engine and skips that part, and erasing absent keys has no effect.
void BroadcastDlg::ClearStream(unsigned int nodeID, unsigned int streamID)
{
    m_lock.Lock();
    m_streams.erase(streamID);
    m_requests.erase(nodeID);
    const unsigned int engine = EngineOfLocked(m_engineNode, nodeID);
    unsigned int out = 0;
    if (engine != 0) {
        out = m_engineOut[engine];
        m_engineOut.erase(engine);
        // Removed before CloseEngine, so that frames the engine still delivers are dropped by the
        // frame Update.
        m_engineNode.erase(engine);
    }
    m_lock.Unlock();
    // Needs the request already erased, or the last device would still count as active and the
    // capture would stay held.
    ReleaseCaptureIfIdle();
    if (engine != 0) {
        m_audio->DestoryOutStreamID(out);
        CEncodeProc::Instance()->CloseEngine(engine);
    }
}

void BroadcastDlg::Update(MV_INTERACTION_DEF::event_notify_param event,
                          CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    // Other users of the controller have streams too; the owner word picks out the events of this
    // dialog.
    if (event.words[1] != CAppLiveAndTalkbackStreamCtrl::OwnerWord(this))
        return;
    // The copy travels in the queued call, which goes with the dialog if it is destroyed first.
    QMetaObject::invokeMethod(
        this, HandOff::Queue([this, event] { OnNetEventNotify(new MV_INTERACTION_DEF::event_notify_param(event)); }),
        Qt::QueuedConnection);
}

void BroadcastDlg::Update(MV_INTERACTION_DEF::event_notify_param event,
                          CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    // Only the low 32 bits hold the event code compared here. The work is queued, so the streams
    // are not destroyed inside the audio manager's notification.
    if ((event.words[0] & 0xFFFFFFFFu) == MV_INTERACTION_DEF::EVENT_SOUND_TAKEN_OVER)
        QMetaObject::invokeMethod(this, "OnAudioDeviceMessage", Qt::QueuedConnection);
}

// Takes ownership of the block and deletes it once the fields are read. The node comes from
// m_streams, and the one in the event is not relied on.
void BroadcastDlg::OnNetEventNotify(void* block)
{
    auto* event = static_cast<MV_INTERACTION_DEF::event_notify_param*>(block);
    const unsigned int code = static_cast<unsigned int>(event->words[0]);
    const unsigned int stream = static_cast<unsigned int>(event->words[2]);
    const unsigned int error = static_cast<unsigned int>(event->words[3]);
    unsigned int node = static_cast<unsigned int>(event->words[4]);
    delete event;
    m_lock.Lock();
    auto s = m_streams.find(stream);
    const bool known = s != m_streams.end();
    if (known)
        node = s->second;
    m_lock.Unlock();
    // An unknown stream is one already cleared. This matters after a failure or an interruption:
    // the handler destroys the stream and erases its entry, so the close event that follows ends
    // here and the row keeps its failure text instead of turning to "not broadcasting".
    if (!known)
        return;
    switch (code) {
    case CAppLiveAndTalkbackStreamCtrl::EVENT_OPENED: {
        COneNodeIterator it(node);
        CLocalNode* device = it.GetNode();
        // The node can disappear between the request and the answer; the stream is then given up,
        // as the engine needs the node's type.
        if (!device) {
            m_streamCtrl->DestroyStream(stream);
            ClearStream(node, stream);
            UpdateBroadcastState(node, Text("IDCS_REQUEST_BROADCAST_FAIL"));
            break;
        }
        const unsigned int type = device->GetNodeType();
        const unsigned int out = m_audio->CreateOutStreamID();
        const unsigned int engine = CEncodeProc::Instance()->OpenEngine(out, node, type);
        // Both engine tables are filled under one lock, so a reader never finds an engine with a
        // node but no output ID. From here on the frames of the engine are sent.
        m_lock.Lock();
        m_engineOut[engine] = out;
        m_engineNode[engine] = node;
        m_lock.Unlock();
        UpdateBroadcastState(node, Text("IDCS_BROADCASTING"));
        m_stop->setEnabled(true);
        break;
    }
    case CAppLiveAndTalkbackStreamCtrl::EVENT_OPEN_FAILED:
        UpdateBroadcastState(node, Text(error == ERROR_NOT_CONNECTED ? "IDCS_DEVICE_NOT_ONLINE" : "IDCS_REQUEST_BROADCAST_FAIL"));
        m_streamCtrl->DestroyStream(stream);
        // No engine exists before the opened event, so erasing the two stream entries is enough.
        // It has to precede the capture check, which looks at m_requests.
        m_lock.Lock();
        m_streams.erase(stream);
        m_requests.erase(node);
        m_lock.Unlock();
        ReleaseCaptureIfIdle();
        break;
    case CAppLiveAndTalkbackStreamCtrl::EVENT_CLOSED:
    case CAppLiveAndTalkbackStreamCtrl::EVENT_ENDED: {
        // A closed stream was destroyed on request, whereas an ended one broke off by itself and
        // still has to be destroyed here.
        if (code == CAppLiveAndTalkbackStreamCtrl::EVENT_CLOSED) {
            UpdateBroadcastState(node, Text("IDCS_NOT_BROADCAST"));
        } else {
            UpdateBroadcastState(node, Text(error == ERROR_NOT_CONNECTED ? "IDCS_DEVICE_NOT_ONLINE_BROADCAST_INTERRUPT"
                                                                         : "IDCS_BROADCAST_INTERRUPT"));
            m_streamCtrl->DestroyStream(stream);
        }
        ClearStream(node, stream);
        m_lock.Lock();
        // Stopping stays possible while any stream is left, even one that is still opening.
        const bool none = m_streams.empty();
        m_lock.Unlock();
        if (none)
            m_stop->setEnabled(false);
        break;
    }
    default:
        break;
    }
}

// Another user has taken over the sound. The dialog is only hidden, so its rows remain, whereas
// closeEvent empties the list.
void BroadcastDlg::OnAudioDeviceMessage()
{
    OnBnClickedBtnEndBroadcask();
    setVisible(false);
}

void BroadcastDlg::closeEvent(QCloseEvent* event)
{
    // Comes before the list is cleared, because it also writes the rows' status. Close events
    // handled later find no row and only clean up the tables.
    OnBnClickedBtnEndBroadcask();
    m_list->clear();
    m_remove->setEnabled(false);
    m_start->setEnabled(false);
    event->accept();
}

void BroadcastDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // itemAt expects viewport coordinates, while the event position is relative to the dialog;
    // without the mapping the header and margins would shift the hit to a wrong row.
    const QPoint at = m_list->viewport()->mapFrom(this, event->pos());
    QTreeWidgetItem* row = m_list->itemAt(at);
    if (!row)
        return;
    const unsigned int node = row->data(COL_NAME, kUserRole).toUInt();
    m_lock.Lock();
    const bool inBroadcast = m_requests.count(node) != 0;
    m_lock.Unlock();
    BEXMenu menu(this);
    QAction* action = menu.addAction(Text(inBroadcast ? "IDCS_STOP_BROADCAST" : "IDCS_START_BROADCAST"));
    action->setData(node);
    if (inBroadcast)
        connect(action, SIGNAL(triggered()), this, SLOT(slot_stopBroadcast()));
    else
        connect(action, SIGNAL(triggered()), this, SLOT(slot_startBroadcast()));
    // Blocks until the menu closes, so the menu and its action, which the slots read through
    // sender(), still exist when the slot runs.
    menu.exec(event->globalPos());
}

void BroadcastDlg::showEvent(QShowEvent* event)
{
    CustomDialog::showEvent(event);
    // Qt can deliver show events repeatedly, for instance when a minimized window is restored; the
    // flag keeps each registration matched by one removal in hideEvent or the destructor.
    if (!m_observingAudio) {
        m_observingAudio = true;
        QUILLET_AddTalkbackStreamObserver(this);
    }
}

// Only stops listening to the talkback streams; hiding by itself ends no broadcast.
void BroadcastDlg::hideEvent(QHideEvent* event)
{
    CustomDialog::hideEvent(event);
    if (m_observingAudio) {
        m_observingAudio = false;
        QUILLET_DelTalkbackStreamObserver(this);
    }
}

// Reads the encode type from the sound a device sends and sets it on that device's engine, so the
// outgoing sound is encoded the same way. Data without a recognizable type changes nothing.
void BroadcastDlg::StreamCapture(unsigned int streamID, const char* data, unsigned long length, unsigned int)
{
    if (!data)
        return;
    const int type = TalkPacket::EncodeType(data, length, true);
    if (type == TalkPacket::NO_TYPE)
        return;
    m_lock.Lock();
    unsigned int engine = 0;
    auto s = m_streams.find(streamID);
    if (s != m_streams.end())
        engine = EngineOfLocked(m_engineNode, s->second);
    m_lock.Unlock();
    // The engine is 0 for streams of others and for one whose opened event is not handled yet;
    // that packet's type is then ignored.
    if (engine != 0)
        CEncodeProc::Instance()->SetAudioEncodeType(engine, static_cast<unsigned short>(type));
}

// The last step of the sending path. The lock covers only the ownership check, so a slow send does
// not hold up the tables; the frame is neither kept nor deleted here.
void BroadcastDlg::Update(CEncodeFrameData* frame, CSyncObservable<CEncodeFrameData*>*)
{
    if (!frame)
        return;
    m_lock.Lock();
    const bool ours = m_engineNode.count(frame->m_engineID) != 0;
    m_lock.Unlock();
    // Frames of an engine the dialog no longer holds are dropped.
    if (ours)
        m_streamCtrl->SendTalkStreamData(frame->m_nodeID, frame->GetFrameData(),
                                         static_cast<unsigned int>(frame->GetFrameDataLen()));
}

// These return snapshots: a caller can walk them without the lock, but they may be outdated as
// soon as they are returned.
std::map<unsigned int, unsigned int> BroadcastDlg::StreamTable() { return CopyLocked(m_lock, m_streams); }
std::map<unsigned int, unsigned int> BroadcastDlg::RequestTable() { return CopyLocked(m_lock, m_requests); }
std::map<unsigned int, unsigned int> BroadcastDlg::EngineOutTable() { return CopyLocked(m_lock, m_engineOut); }
std::map<unsigned int, unsigned int> BroadcastDlg::EngineNodeTable() { return CopyLocked(m_lock, m_engineNode); }

// Compiled here, so that programs that do not use the dialog do not link it.
#include "moc_BroadcastDlg.cpp"
