#include "corvane/devsync/DevSynPBViewTopWnd.h"

#include <QCalendarWidget>
#include <QFontMetrics>
#include <QGridLayout>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "corvane/devsync/AppDevSynPlaybackStreamCtrl.h"
#include "corvane/devsync/DevSynPBVideoDisplay.h"
#include "corvane/devsync/DevSynPlaybackOPCtrl.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/playback/AreaChannelTree.h"
#include "corvane/playback/PlaybackDayTime.h"
#include "corvane/playback/PlaybackPaneParts.h"
#include "corvane/playback/PlaybackTimeSlider.h"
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

enum : unsigned int { ELEMENT_TIME_SLIDER = 0xE005 };
const unsigned int kAllTypes = 255;

using It = CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator;

CLocalNode* NodeOf(unsigned int id)
{
    return COneNodeIterator(id).GetNode();
}

bool IsChannel(unsigned int id)
{
    CLocalNode* node = NodeOf(id);
    return node && node->IsChannel();
}

struct LegendEntry
{
    const char* text;
    int row, column;
    const char* style;
};
const LegendEntry kLegend[4] = {
    {"IDCS_MANUSLLY", 0, 0, "BEXLabel { border: 0px; padding-left: 20px; color: rgb(0, 255, 0); }"},
    {"IDCS_MOTION_DETECT", 0, 1, "BEXLabel { border: 0px; color: rgb(255, 255, 0); }"},
    {"IDCS_SCHEDULE", 1, 0, "BEXLabel { border: 0px; padding-left: 20px; color: rgb(0, 128, 255); }"},
    {"IDCS_SENSOR", 1, 1, "BEXLabel { border: 0px; color: rgb(255, 0, 0); }"},
};

} // namespace

using PlaybackPane::ControllerOf;

namespace PLAYBACK {

DSRecordTypeGroup::DSRecordTypeGroup(QWidget* parent) : RecordTypeFrame(parent, 10)
{
    BEXLabel** entries[4] = {&m_manual, &m_motion, &m_schedule, &m_sensor};
    for (int i = 0; i < 4; ++i) {
        auto* label = new BEXLabel(T(kLegend[i].text), m_frame);
        label->setTextFormat(Qt::PlainText);
        label->setStyleSheet(QLatin1String(kLegend[i].style));
        m_grid->addWidget(label, kLegend[i].row, kLegend[i].column);
        *entries[i] = label;
    }
    m_title->raise();
}

void DSRecordTypeGroup::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    const int titleWidth = QFontMetrics(m_title->font()).horizontalAdvance(m_title->text()) + 20;
    m_title->setGeometry(15, 0, titleWidth, 26);
    m_frame->setGeometry(5, 12, std::max(0, width() - 10), std::max(0, height() - 12));
}

} // namespace PLAYBACK

// ---------------------------------------------------------------- side bar

DevSynPBResourceCtrl::DevSynPBResourceCtrl(unsigned int viewID, QWidget* parent)
    : PlaybackSideBarBase(viewID, ELEMENT_TIME_SLIDER, parent)
{
    BuildColumn([this](QWidget* page) { return m_legend = new PLAYBACK::DSRecordTypeGroup(page); }, 85, 15);
    connect(m_legend, &PLAYBACK::DSRecordTypeGroup::sig_RecordTypeChange, this,
            &DevSynPBResourceCtrl::slot_RecordTypeChange);
    connect(this, &DevSynPBResourceCtrl::sig_DeleteAreaTree, this, &DevSynPBResourceCtrl::slot_DeleteAreaTree);
}

DevSynPBResourceCtrl::~DevSynPBResourceCtrl() = default;

CDevSynPlaybackOPCtrl* DevSynPBResourceCtrl::Controller() const
{
    return ControllerOf<CDevSynPlaybackOPCtrl>(m_viewID);
}

bool DevSynPBResourceCtrl::OnlyHere(unsigned int channel, int window)
{
    CDevSynPlaybackOPCtrl* op = Controller();
    int open = -1;
    if (op && op->IsChannelHasOpen(channel, open) && open != window) {
        Zanth_MessageBox::Warning(T("IDCS_ONLY_PLAY_ONE_FOR_SINGLECHANNEL"));
        return false;
    }
    return true;
}

void DevSynPBResourceCtrl::showEvent(QShowEvent* event)
{
    GatherCtrlWnd::showEvent(event);
    CDevSynPlaybackOPCtrl* op = Controller();
    bool attached = false;
    if (op) {
        for (It it(op); it.HasNext() && !attached;) {
            it.GetNext();
            attached = it.IsAttached();
        }
    }
    if (!attached)
        m_calendar->calendar()->setSelectedDate(QDate::currentDate());
}

void DevSynPBResourceCtrl::slot_DeleteAreaTree(tuint32, tuint32)
{
    // The tree follows node deletions itself; the pane closes the windows of a deleted channel.
}

void DevSynPBResourceCtrl::slot_TreeDoubleClicked(QTreeWidgetItem* item, int)
{
    const unsigned int node = AreaChannelTree::itemNodeID(item);
    if (!IsChannel(node))
        return;
    CDevSynPlaybackOPCtrl* op = Controller();
    CVideoDisplayWndManager* d = op ? op->GetDisplayWndManager() : nullptr;
    if (!d || d->GetCurSel() < 0)
        return;
    slot_OpenChannelRecord(node, d->GetCurSel());
}

void DevSynPBResourceCtrl::slot_RecordSearch()
{
    const unsigned int node = AreaChannelTree::itemNodeID(HighlightedRow(m_tree));
    if (node == 0 || !CheckPlaybackRight(node) || !IsChannel(node))
        return;
    CDevSynPlaybackOPCtrl* op = Controller();
    CVideoDisplayWndManager* d = op ? op->GetDisplayWndManager() : nullptr;
    if (!d)
        return;
    const int window = d->GetCurSel();
    if (!OnlyHere(node, window))
        return;
    unsigned long long start = 0, end = 0;
    DayRange(start, end);
    op->FindRecEventInfo(window, node, start, end, kAllTypes);
}

bool DevSynPBResourceCtrl::slot_OpenChannelRecord(tuint32 channelID, int window)
{
    if (!CheckPlaybackRight(channelID) || !OnlyHere(channelID, window))
        return false;
    CDevSynPlaybackOPCtrl* op = Controller();
    if (!op || window < 0)
        return false;
    const QDate day = m_calendar->calendar()->selectedDate();
    PlaybackTimeSlider* time = TimeSlider();
    auto timeOf = [time](int w) { return time ? static_cast<int>(time->GetChannelCurTime(w)) : 0; };
    int offset = 0;
    if (!op->HasValidVideoStream()) {
        offset = timeOf(window);
    } else {
        // The new channel joins the windows already playing.
        for (It it(op); it.HasNext();) {
            it.GetNext();
            if (it.IsHasImage()) {
                offset = timeOf(it.GetIndex());
                break;
            }
        }
    }
    const unsigned long long start = PlaybackDayTime::ToEpoch(day, offset);
    const unsigned long long end = PlaybackDayTime::ToEpoch(day, 86399);
    op->OpenRecStream(window, channelID, start, end, kAllTypes);
    return true;
}

void DevSynPBResourceCtrl::slot_RecordTypeChange()
{
    CDevSynPlaybackOPCtrl* op = Controller();
    if (!op)
        return;
    const std::vector<Noted> noted = NoteWindows(op);
    unsigned long long start = 0, end = 0;
    DayRange(start, end);
    for (const Noted& n : noted) {
        if (n.plays)
            op->OpenRecStream(n.window, n.channel, start, end, kAllTypes);
        else
            op->FindRecEventInfo(n.window, n.channel, start, end, kAllTypes);
    }
    FollowSelection(op, noted);
}

// ---------------------------------------------------------------- frame

DevSynPBViewTopWnd::DevSynPBViewTopWnd(QWidget* parent, unsigned int viewID)
    : PlaybackPageBase(parent, viewID), m_resource(nullptr), m_video(nullptr)
{
    setObjectName(QStringLiteral("DevSynPBViewTopWnd"));
    m_resource = new DevSynPBResourceCtrl(viewID, m_hSplitter);
    m_resource->attachSplitter(m_hSplitter);
    m_resource->setMaximumWidth(350);
    m_video = new DevSynPBVideoDisplay(viewID, LayOutSide(m_resource));
    LayOutPane(m_video);
    // The clock runs for the whole life of the page, also while it is hidden.
    connect(&m_syncTimer, &QTimer::timeout, this, &DevSynPBViewTopWnd::slot_SynTimerReach);
    m_syncTimer.start(1000);
    connect(m_video, &DevSynPBVideoDisplay::sig_StringMsg, this, &DevSynPBViewTopWnd::slot_StringMsg,
            Qt::QueuedConnection);
    connect(m_video, &DevSynPBVideoDisplay::sig_FullScreen, this, &DevSynPBViewTopWnd::slot_FullScreen);
    connect(m_video, &DevSynPBVideoDisplay::sig_DropOpenChannelRecord, m_resource,
            &DevSynPBResourceCtrl::slot_OpenChannelRecord);
}

CDevSynPlaybackOPCtrl* DevSynPBViewTopWnd::Controller() const
{
    return ControllerOf<CDevSynPlaybackOPCtrl>(m_viewID);
}

void DevSynPBViewTopWnd::slot_SynTimerReach()
{
    SyncTick();
}

void DevSynPBViewTopWnd::slot_StringMsg(QString* message)
{
    if (!message)
        return;
    AlertMessageBox::message(*message);
    delete message;
}

void DevSynPBViewTopWnd::slot_RequestResult(tuint32 code, tint_ptr* result)
{
    PlaybackRequestResult* record = RequestResultWord::Take(result);
    if (!record)
        return;
    const PlaybackRequestResult r = *record;
    delete record;
    CDevSynPlaybackOPCtrl* op = Controller();
    if (!op || (code != DEVSYN_EVENT::PLAY_OPENED && code != DEVSYN_EVENT::PLAY_FAILED))
        return;
    CAppDevSynPlaybackStreamCtrl* streams = op->GetStreamCtrl();
    const unsigned int stream = r.values[0];
    const unsigned int nodeID = r.values[1];
    const bool failed = code == DEVSYN_EVENT::PLAY_FAILED;
    std::vector<int> windows;
    if (CLocalNode* node = NodeOf(nodeID)) {
        if (node->IsChannel()) {
            const int w = op->GetIndexByStreamIDAndCh(stream, nodeID);
            if (w >= 0)
                windows.push_back(w);
        } else {
            op->GetIndexSeriesByStreamIDAndDev(stream, nodeID, windows);
        }
    }
    // A stream no window of the view plays any more (closed, or opened again since): not its result.
    if (windows.empty())
        return;
    streams->SetStreamSuccess(stream, !failed);
    QString error;
    if (failed) {
        error = CErrorCodeString::GetErrorCodeString(r.values[2]);
        AlertMessageBox::message(T("IDCS_OPEN_VIDEO_FAIL_S").arg(error));
    }
    CVideoDisplayWndManager* d = op->GetDisplayWndManager();
    const int selected = d ? d->GetCurSel() : -1;
    for (int w : windows) {
        const int port = op->GetPortByIndex(w);
        if (failed && port > 0)
            op->GetPlayers()->SetStateText(port, error);
    }
    // The selection stays where it was; the pane's controls follow the selected window again.
    if (d && selected >= 0 && std::find(windows.begin(), windows.end(), selected) != windows.end())
        d->SetCurSel(selected);
    if (!failed && streams->IsKeyFrameStream(stream))
        streams->StartupKeyframeStream(stream);
}

void DevSynPBViewTopWnd::slot_UpdateTimeByFrame(int cell, tint_ptr* data)
{
    FollowFrame(cell, FrameTimeWord::Take(data));
}

void DevSynPBViewTopWnd::slot_NoSearchEventData(int) {}

void DevSynPBViewTopWnd::slot_NotifyDeviceEventDataReach(tuint32 streamID, tuint32)
{
    CDevSynPlaybackOPCtrl* op = Controller();
    CAppDevSynPlaybackStreamCtrl* streams = op ? op->GetStreamCtrl() : CAppDevSynPlaybackStreamCtrl::Instance();
    streams->DeviceEventDataReach(streamID);
}

void DevSynPBViewTopWnd::slot_FullScreen(bool on)
{
    m_resource->setVisible(!on);
    m_slider->setVisible(!on);
}
