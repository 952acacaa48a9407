/*
 * Lets the user search the recordings of ticked channels within one day, shows them on a time
 * slider and downloads them to files. Search, stream and writer events arrive in two Update
 * overloads, which pass most of them on as queued signals to slots that do the work. A download is
 * known by its stream ID in the backup helper, the download list and the events alike. It is
 * started in slot_Download, enters the list when its first segment opens, and leaves both through
 * StopDownload. A second, small dialog asks for the target folder.
 */
#include "corvane/devsync/PBBackupByTime.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

#include <list>

#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/devicexml/NodeInfoHelper.h"
#include "corvane/devsync/BEX_BackupStream.h"
#include "corvane/devsync/BackupStreamManage.h"
#include "corvane/devsync/DownLoadTaskDlg.h"
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "corvane/playback/AreaChannelTree.h"
#include "corvane/playback/PB_DeviceStreamCtrl.h"
#include "corvane/playback/PlaybackPaneParts.h"
#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/playback/UserRightHelper.h"
#include "corvane/config/AppLogCtrl.h"
#include "corvane/views/PlaybackRecords.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

struct TypeBox
{
    const char* text;
    unsigned int mask;
    const char* colour;
};
// The masks are not in ascending order, so a box's bit has to be read from this table and not
// worked out from its index.
const TypeBox kTypes[4] = {
    {"IDCS_MANUSLLY", 0x1, "rgb(0,255,0)"},
    {"IDCS_MOTION_DETECT", 0x4, "rgb(255,255,0)"},
    {"IDCS_SCHEDULE", 0x2, "rgb(0,128,255)"},
    {"IDCS_SENSOR", 0x8, "rgb(255,0,0)"},
};

// Answers an empty string when the node no longer exists, which the messages and tips then show as
// a blank name.
QString FullName(unsigned int nodeID)
{
    COneNodeIterator one(nodeID);
    CLocalNode* node = one.GetNode();
    if (!node)
        return QString();
    char buffer[256] = {};
    node->GetNodeFullName(buffer, sizeof buffer);
    // Ends the text even if a long name filled the whole buffer, since fromUtf8 reads up to the
    // terminator.
    buffer[sizeof buffer - 1] = '\0';
    return QString::fromUtf8(buffer);
}

unsigned int DeviceOf(unsigned int channel)
{
    COneNodeIterator one(channel);
    CLocalNode* node = one.GetNode();
    return node ? node->GetDevID() : 0;
}

// The area that holds the channel (through its device when the device stands in the area), else
// its device.
unsigned int TipParentOf(unsigned int channel)
{
    unsigned int parent = 0;
    unsigned int device = 0;
    {
        COneNodeIterator one(channel);
        CLocalNode* node = one.GetNode();
        if (!node)
            return 0;
        // Both IDs are copied out so that this iterator is gone before another is opened for the
        // device.
        parent = node->GetAreaParentNodeID();
        device = node->GetDevID();
    }
    // The channel hangs directly under its device, so the device's own area is the more useful
    // name. With parent 7, device 7 and that device in area 3 the answer is 3; if the device has
    // no area it is 7.
    if (parent != 0 && parent == device) {
        COneNodeIterator dev(device);
        CLocalNode* node = dev.GetNode();
        const unsigned int area = node ? node->GetAreaParentNodeID() : 0;
        return area ? area : device;
    }
    return parent ? parent : device;
}

// Stream times are whole seconds, so the milliseconds are cut off.
unsigned long long Seconds(const QDateTime& t)
{
    return static_cast<unsigned long long>(t.toMSecsSinceEpoch() / 1000);
}

} // namespace

PBBackupByTime::PBBackupByTime(QWidget* parent)
    : CustomLayerDialog(parent), m_tree(new AreaChannelTree(this, true, false)),
      m_startLabel(new BEXLabel(T("IDCS_START_TIME"), this)), m_endLabel(new BEXLabel(T("IDCS_END_TIME"), this)),
      m_startEdit(new BEXDateTimeEdit(this)), m_endEdit(new BEXDateTimeEdit(this)),
      m_search(new BEXPushButton(T("IDCS_RECORD_INFO_SEARCH"), this)),
      m_download(new BEXPushButton(T("IDCS_DOWNLOAD_EVENT_D"), this)), m_slider(new PlaybackTimeSlider(this)),
      m_helper(new CBackupOpHelper)
{
    setObjectName(QStringLiteral("PBBackupByTime"));
    setTitle(T("IDCS_BACKUP_RECORD"));
    for (BEXLabel* label : {m_startLabel, m_endLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    const QDate today = QDate::currentDate();
    for (BEXDateTimeEdit* edit : {m_startEdit, m_endEdit})
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // The default range is the whole of today, which already meets the order and same-day rules of
    // CheckParamVaild.
    m_startEdit->setDateTime(QDateTime(today, QTime(0, 0, 0)));
    m_endEdit->setDateTime(QDateTime(today, QTime(23, 59, 59)));
    for (int i = 0; i < 4; ++i) {
        m_types[i] = new BEXCheckBox(T(kTypes[i].text), this);
        m_types[i]->setChecked(true);
        m_types[i]->setStyleSheet(QStringLiteral("BEXCheckBox { color: %1; }").arg(QLatin1String(kTypes[i].colour)));
    }
    m_helper->Initial();
    setFixedSize(1000, 600);

    // These signals are queued, so message boxes and stream stops run from the event loop and not
    // inside the Update call that raised them. Records passed along belong to the receiving slot.
    connect(this, &PBBackupByTime::sig_StringMsg, this, &PBBackupByTime::slot_StringMsg, Qt::QueuedConnection);
    connect(this, &PBBackupByTime::sig_DeviceEventDataReach, this, &PBBackupByTime::slot_NotifyDeviceEventDataReach,
            Qt::QueuedConnection);
    connect(this, &PBBackupByTime::sig_ProcessRequestResult, this, &PBBackupByTime::slot_ProcessRequestResult,
            Qt::QueuedConnection);
    connect(this, &PBBackupByTime::sig_PrecessBackupResult, this, &PBBackupByTime::slot_ProcessBackupResult,
            Qt::QueuedConnection);
    connect(this, &PBBackupByTime::sig_NoRecordData, this, &PBBackupByTime::slot_NoRecordData, Qt::QueuedConnection);
    connect(m_search, &QPushButton::clicked, this, &PBBackupByTime::slot_SearchRecord);
    connect(m_download, &QPushButton::clicked, this, &PBBackupByTime::slot_Download);

    // Observers are attached last, because an event can reach the slider and the helper as soon as
    // this is done.
    CAppPlaybackStreamCtrl::Instance()->AddObserver(this);
    CBEX_BackupStream::SetNewWriterObserver(this);
    DownLoadTaskDlg::Instance()->SetStopHandlers(
        [this](unsigned int stream, unsigned int channel) {
            // Channel 0 means "whoever owns it"; any other value stops the stream only if the
            // download belongs to that channel.
            return channel == 0 ? StopDownload(stream) : StopDownload(stream, channel);
        },
        [this] { StopAllDownloads(); });
}

PBBackupByTime::~PBBackupByTime()
{
    // The handlers capture this dialog, so they must be cleared before it goes. The list itself
    // may already be gone, hence the test.
    if (DownLoadTaskDlg::m_instance)
        DownLoadTaskDlg::Instance()->SetStopHandlers(nullptr, nullptr);
    // Both event sources are cut off before the helper is deleted, since the handling of their
    // events uses it.
    CBEX_BackupStream::SetNewWriterObserver(nullptr);
    CAppPlaybackStreamCtrl::Instance()->DeleteObserver(this);
    m_helper->Quit();
    delete m_helper;
    LeaveAllObservables();
}

void PBBackupByTime::resizeEvent(QResizeEvent* event)
{
    CustomLayerDialog::resizeEvent(event);
    // The tree is wide enough for a channel's whole "device_channel" name beside its check box
    // and icon; the search parts stand right of it.
    const int treeWidth = 260;
    m_tree->setGeometry(6, 35, treeWidth, std::max(0, height() - 45));
    const int right = 6 + treeWidth;
    const int x = right + 20;
    const int labelW = m_startLabel->sizeHint().width() + 8;
    m_startLabel->setGeometry(x, 55, labelW, 30);
    m_startEdit->setGeometry(x + labelW, 55, 180, 30);
    const int endX = x + labelW + 200;
    const int endLabelW = m_endLabel->sizeHint().width() + 8;
    m_endLabel->setGeometry(endX, 55, endLabelW, 30);
    m_endEdit->setGeometry(endX + endLabelW, 55, 180, 30);
    int boxX = x;
    for (BEXCheckBox* box : m_types) {
        const int w = box->sizeHint().width();
        box->setGeometry(boxX, 110, w, 20);
        boxX += w + 20;
    }
    m_search->setGeometry(x, 150, 105, 30);
    m_download->setGeometry(x + 140, 150, 105, 30);
    m_slider->setGeometry(right, 195, std::max(0, width() - right), std::max(0, height() - 195));
}

void PBBackupByTime::showEvent(QShowEvent* event)
{
    CustomLayerDialog::showEvent(event);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    setFocus();
}

void PBBackupByTime::hideEvent(QHideEvent* event)
{
    CustomLayerDialog::hideEvent(event);
    m_slider->resetByCount(0, true);
    // Hiding the dialog ends only the searches drawn on the slider. Running downloads go on and
    // are stopped from the download list.
    DeleteDisplaySearches();
}

void PBBackupByTime::DeleteDisplaySearches()
{
    for (unsigned int search : m_searches)
        CAppPlaybackStreamCtrl::Instance()->DeleteStreamTask(search);
    m_searches.clear();
}

// Manual and schedule together give 0x1 | 0x2 = 0x3. All four ticked gives 0xFF rather than 0xF,
// so record types without a box are asked for as well. None ticked gives 0, which CheckParamVaild
// refuses.
unsigned int PBBackupByTime::GetEventMask() const
{
    unsigned int mask = 0;
    int ticked = 0;
    for (int i = 0; i < 4; ++i)
        if (m_types[i]->isChecked()) {
            mask |= kTypes[i].mask;
            ++ticked;
        }
    return ticked == 4 ? 0xFF : mask;
}

QList<unsigned int> PBBackupByTime::CheckedChannels() const
{
    QList<unsigned int> channels;
    // The check list can hold IDs that are not existing channels; the filter drops them before any
    // search or download is made.
    for (unsigned int id : m_tree->itemCheckList())
        if (PlaybackPane::IsExistingChannel(id))
            channels.append(id);
    return channels;
}

// Shared by search and download. The tests stop at the first failure, so the user sees one message
// at a time.
bool PBBackupByTime::CheckParamVaild()
{
    const QDateTime start = m_startEdit->dateTime();
    const QDateTime end = m_endEdit->dateTime();
    // Equal times are refused as well, so both callers can rely on a range longer than nothing.
    if (!(start < end)) {
        Zanth_MessageBox::Error(T("IDCS_TIMELIMIT_A"), this);
        return false;
    }
    // Start and end must fall on the same calendar day, which makes 23:59:59 the latest end that
    // can be chosen.
    if (start.date() != end.date()) {
        Zanth_MessageBox::Error(T("IDCS_TIMELIMIT_B"), this);
        return false;
    }
    if (CheckedChannels().isEmpty()) {
        Zanth_MessageBox::Error(T("IDCS_SELECT_MONITOR_SPOT"), this);
        return false;
    }
    if (GetEventMask() == 0) {
        Zanth_MessageBox::Warning(T("IDCS_RECORD_TYPE_EMPTY"));
        return false;
    }
    return true;
}

void PBBackupByTime::slot_SearchRecord()
{
    if (!CheckParamVaild())
        return;
    // Walks the rows of the previous search, so it has to come before m_channels is cleared.
    for (int row = 0; row < m_channels.size(); ++row)
        m_slider->clearChannelEvent(row);
    m_channels.clear();
    // Drops the old searches first; a late result of theirs then fails the m_searches test in
    // Update and cannot be drawn into the new rows.
    DeleteDisplaySearches();
    const unsigned long long start = Seconds(m_startEdit->dateTime());
    const unsigned long long end = Seconds(m_endEdit->dateTime());
    const unsigned int mask = GetEventMask();
    for (unsigned int channel : CheckedChannels()) {
        // A channel without the right gets neither a search nor a row, and the remaining channels
        // are still handled.
        if (!UserRight::Check(channel, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PLAYBACK)) {
            Zanth_MessageBox::Error(T("IDCS_NO_PERMISSION_MP_PLAYBACK").arg(FullName(channel)), this);
            continue;
        }
        // The -1 stands in the window's place. Update accepts only day recordings that carry it
        // back and whose search is listed in m_searches.
        const unsigned int search =
            CAppPlaybackStreamCtrl::Instance()->CreateFindRecEventInfo(channel, start, end, -1, mask, 0xC05);
        if (search)
            m_searches.append(search);
        // Added even when no search could be made, so the channel still has a row, which then
        // stays empty.
        m_channels.append(channel);
    }
    // The row count is set before the tips and IDs below are given to the rows.
    m_slider->resetByCount(m_channels.size(), true);
    for (int row = 0; row < m_channels.size(); ++row) {
        const unsigned int parent = TipParentOf(m_channels[row]);
        const QString parentName = parent ? FullName(parent) : QString();
        // With the parent "North" and the channel "Gate" the tip reads "North: Gate".
        m_slider->SetChannelTips(row, parentName + QStringLiteral(": ") + FullName(m_channels[row]));
        m_slider->setChannelNodeId(m_channels[row], row);
    }
}

void PBBackupByTime::slot_Download()
{
    if (!CheckParamVaild())
        return;
    // A folder set beforehand skips the dialog.
    QString folder = m_testFolder;
    if (folder.isEmpty()) {
        PBPathShowAndModify dialog;
        if (dialog.exec() != QDialog::Accepted)
            return;
        folder = dialog.path();
    }
    // The path dialog already insists on an absolute path; this test covers a preset folder too.
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return;
    const unsigned long long start = Seconds(m_startEdit->dateTime());
    const unsigned long long end = Seconds(m_endEdit->dateTime());
    const unsigned int mask = GetEventMask();
    for (unsigned int channel : CheckedChannels()) {
        const QString device = FullName(DeviceOf(channel));
        if (!UserRight::Check(channel, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_BACKUP)) {
            Zanth_MessageBox::Error(T("IDCS_NO_PERMISSION_MP_BACKUP").arg(FullName(channel)), this);
            // Refused and failed starts are logged with 0, while the stops further down log 1.
            CAppLogCtrl::Instance()->AddLogRecDataBackupDevice(channel, 0);
            continue;
        }
        if (!CNodeInfoHelper(channel).SupportStreamToFile()) {
            Zanth_MessageBox::Warning(T("IDCS_CHANNEL_NOTSUPPORT_BACKUP").arg(FullName(channel), device));
            continue;
        }
        CBackupOpHelper::StartResult why = CBackupOpHelper::START_OK;
        // Success adds nothing to the download list yet; the row comes once the stream reports
        // that it opened. A failure other than a missing writer is logged without a message, and
        // the loop goes on with the next channel.
        if (!m_helper->StartDownload(folder, channel, start, end, -1, mask, 0xC05, nullptr, &why)) {
            CAppLogCtrl::Instance()->AddLogRecDataBackupDevice(channel, 0);
            // No file could be made for it: said as for a channel that cannot save.
            if (why == CBackupOpHelper::START_NO_WRITER)
                Zanth_MessageBox::Warning(T("IDCS_CHANNEL_NOTSUPPORT_BACKUP").arg(FullName(channel), device));
        }
    }
}

void PBBackupByTime::Update(MV_INTERACTION_DEF::event_notify_param e,
                            CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    // Event words are wider than the IDs they carry, so only the low 32 bits are taken.
    const auto low = [&e](int i) { return static_cast<unsigned int>(e.words[i]); };
    switch (low(0)) {
    case PLAYBACK_EVENT::EVENT_BACKUP_OPENED:
    case PLAYBACK_EVENT::EVENT_BACKUP_FAILED: {
        auto* record = new PlaybackRequestResult;
        // Words 2 to 5 become values 0 to 3: the task is word 2, the source word 4 and the error
        // word 5. slot_ProcessRequestResult reads them by these positions.
        for (int i = 0; i < 4; ++i)
            record->values[i] = low(2 + i);
        // The record travels as a packed word and is deleted by the slot, so it must not be
        // touched after the emit.
        emit sig_ProcessRequestResult(low(0), RequestResultWord::Pack(record));
        break;
    }
    case PLAYBACK_EVENT::EVENT_DAY_RECORDINGS: {
        // The window word is turned back to signed before the comparison. Results for a window, or
        // for a search this dialog did not make, are left alone.
        if (static_cast<int>(static_cast<long long>(e.words[2])) != -1 || !m_searches.contains(low(1)))
            break;
        const PLAYBACK_EVENT::DayRecordingList* found = PLAYBACK_EVENT::DayRecordingsOf(e);
        QList<MV_INTERACTION_DEF::_event_info> list;
        if (found)
            for (const auto& info : *found)
                list.append(info);
        // Rows are found by channel and not by search ID. Unlike the other events this one is
        // drawn at once, without a queued signal.
        for (int row = 0; row < m_channels.size(); ++row)
            if (m_channels[row] == low(5))
                m_slider->resetChannelEvent(row, list);
        break;
    }
    case PLAYBACK_EVENT::EVENT_NO_RECORDINGS:
        // Word 4 is reduced to 0 or 1; slot_NoRecordData tells a backup search from a displayed
        // one by it.
        emit sig_NoRecordData(low(1), static_cast<int>(static_cast<long long>(e.words[2])), low(3),
                              e.words[4] != 0 ? 1 : 0);
        break;
    case PLAYBACK_EVENT::EVENT_SEARCH_RESULT:
        emit sig_DeviceEventDataReach(low(2), low(3));
        break;
    default:
        break;
    }
}

void PBBackupByTime::Update(MV_INTERACTION_DEF::event_notify_param e,
                            CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    const unsigned int code = static_cast<unsigned int>(e.words[0]);
    const unsigned int stream = static_cast<unsigned int>(e.words[2]);
    switch (code) {
    case BACKUP_EVENT::DONE:
    case BACKUP_EVENT::TOO_SLOW:
    case BACKUP_EVENT::DISK_FULL:
        // Here the second argument is the plain stream ID, while progress sends a packed record.
        // The slot has to look at the code before it interprets the value.
        emit sig_PrecessBackupResult(code, stream);
        break;
    case BACKUP_EVENT::PROGRESS: {
        // Progress needs both a stream and a time, which do not go into the signal as one ID, so
        // they travel in a record that the slot deletes.
        auto* record = new PlaybackFrameTime;
        record->streamID = stream;
        record->seconds = static_cast<int64_t>(e.words[3]);
        emit sig_PrecessBackupResult(code, FrameTimeWord::Pack(record));
        break;
    }
    default:
        break;
    }
}

// Owns the text and deletes it whether or not it was shown; deleting null does nothing.
void PBBackupByTime::slot_StringMsg(QString* text)
{
    if (text && !text->isEmpty())
        AlertMessageBox::message(*text);
    delete text;
}

void PBBackupByTime::slot_NotifyDeviceEventDataReach(tuint32 task, tuint32)
{
    CAppPlaybackStreamCtrl::Instance()->DeviceEventDataReach(task);
}

void PBBackupByTime::slot_NoRecordData(tuint32 search, int window, tuint32, int draw)
{
    if (draw == 0) {
        // A backup search: only the download it belongs to ends.
        const unsigned int stream = m_helper->StreamOfSearch(search);
        // No download belongs to this search any more, or it was never one of ours, so nothing is
        // stopped and no message appears.
        if (stream == 0)
            return;
        StopDownload(stream);
    } else if (window != -1 || !m_searches.contains(search)) {
        // For a displayed search the message is given only when it has no window and was made by
        // this dialog.
        return;
    }
    AlertMessageBox::message(T("IDCS_CAN_NOT_SEARCH_RECORD_DATA"));
}

// Goes from the stream to its task, from the task to its writer and from the writer to the path.
// It answers an empty string when the task or the writer is missing, so it has to be called while
// the download still exists.
QString PBBackupByTime::TaskFilePath(unsigned int stream, bool folderOnly) const
{
    CBackupOpHelper::CBackupIterator it(m_helper, stream);
    if (!it.HasNext())
        return QString();
    it.GetNext();
    unsigned int writer = 0;
    if (!it.GetStreamIndex(writer))
        return QString();
    CBackupStreamManage* registry = CBackupStreamManage::Instance();
    return folderOnly ? registry->GetStreamFileDir(writer) : registry->GetStreamFileFullPath(writer);
}

void PBBackupByTime::slot_ProcessRequestResult(tuint32 code, tuint_ptr data)
{
    PlaybackRequestResult* record = RequestResultWord::Take(data);
    if (!record)
        return;
    // The values are copied out so that the record can be deleted at once, ahead of the many early
    // returns below.
    const unsigned int task = record->values[0];
    const unsigned int source = record->values[2];
    const unsigned int error = record->values[3];
    delete record;
    CAppPlaybackStreamCtrl* ctrl = CAppPlaybackStreamCtrl::Instance();
    const unsigned int stream = ctrl->GetMainStream(task, source);
    // The event may concern a stream of another user of the stream control, or a download stopped
    // while the signal was queued. Both end here without a message.
    if (stream == 0 || !m_helper->HasTask(stream))
        return;
    if (code == PLAYBACK_EVENT::EVENT_BACKUP_FAILED) {
        // A failure is not final while the control can switch to another stream: the task is kept
        // and waits for the next result.
        if (ctrl->RequestSwitchStream(stream))
            return;
        StopDownload(stream);
        AlertMessageBox::message(T("IDCS_BACKUP_FAIL_S").arg(CErrorCodeString::GetErrorCodeString(error)));
        return;
    }
    ctrl->SetStreamSuccess(stream, true);
    // Starts above 0, so if the call leaves the index untouched the result counts as a later
    // segment and no row is added.
    int index = 100;
    ctrl->GetSegmentIndex(stream, index);
    // A download can open several segments, but only the first announces the folder and adds the
    // row. Otherwise the list would hold the same stream more than once.
    if (index > 0)
        return;
    CBackupOpHelper::CBackupIterator it(m_helper, stream);
    if (!it.HasNext())
        return;
    it.GetNext();
    unsigned long long start = 0, end = 0;
    // The task's own range goes to the list, where it is the base of the percentage.
    it.GetBackupStartTime(start);
    it.GetBackupEndTime(end);
    AlertMessageBox::message(T("IDCS_BACKUP_START_PATH") + TaskFilePath(stream, true));
    DownLoadTaskDlg::Instance()->AddDownloadTask(stream, start, end);
}

void PBBackupByTime::slot_ProcessBackupResult(tuint32 code, tuint_ptr data)
{
    if (code == BACKUP_EVENT::PROGRESS) {
        // Progress is the one code whose data is a packed record; it is taken back here and
        // deleted after use.
        PlaybackFrameTime* record = FrameTimeWord::Take(data);
        if (!record)
            return;
        DownLoadTaskDlg::Instance()->UpdatePercentByFrameTime(record->streamID,
                                                              static_cast<unsigned long long>(record->seconds));
        delete record;
        return;
    }
    const unsigned int stream = static_cast<unsigned int>(data);
    // A download that was stopped in the meantime is no longer known, so a late ending gives no
    // second message.
    if (!m_helper->HasTask(stream))
        return;
    // Read before StopDownload at the end, because the path can only be found through the task.
    const QString path = TaskFilePath(stream, false);
    if (code == BACKUP_EVENT::DONE)
        AlertMessageBox::message(T("IDCS_BACKUP_SUCCESS_DONE") + path);
    else if (code == BACKUP_EVENT::DISK_FULL)
        AlertMessageBox::message(T("IDCS_BACKUP_DISK_FULL") + path + T("IDCS_BACKUP_AUTO_END"));
    else if (code == BACKUP_EVENT::TOO_SLOW)
        AlertMessageBox::message(T("IDCS_BACKUP_DISK_TOO_SLOW") + path + T("IDCS_BACKUP_AUTO_END"));
    else
        return;
    // A finished download is taken down in the same way as a broken one, which also removes its
    // row.
    StopDownload(stream);
}

bool PBBackupByTime::StopDownload(unsigned int stream)
{
    unsigned int channel = 0;
    bool had = false;
    {
        // The channel is needed for the log and can only be read while the task exists. The inner
        // block ends the iterator before the helper changes its tasks.
        CBackupOpHelper::CBackupIterator it(m_helper, stream);
        if (it.HasNext()) {
            it.GetNext();
            had = it.GetChannelID(channel);
        }
    }
    const bool stopped = m_helper->StopDownload(stream);
    if (had)
        CAppLogCtrl::Instance()->AddLogRecDataBackupDevStop(channel, 1);
    // When the stop came from the list itself, StopStream removes the row once more; that second
    // call finds no row and only refreshes the count.
    DownLoadTaskDlg::Instance()->RemoveDownloadTask(stream);
    return stopped;
}

bool PBBackupByTime::StopDownload(unsigned int stream, unsigned int channel)
{
    // Starts as 0, so a task whose channel cannot be read does not match a real channel ID.
    unsigned int owner = 0;
    {
        CBackupOpHelper::CBackupIterator it(m_helper, stream);
        if (!it.HasNext())
            return false;
        it.GetNext();
        it.GetChannelID(owner);
    }
    // A stream of another channel is left running, and the false tells the list to keep its row.
    if (owner != channel)
        return false;
    const bool stopped = m_helper->StopDownload(stream);
    DownLoadTaskDlg::Instance()->RemoveDownloadTask(stream);
    CAppLogCtrl::Instance()->AddLogRecDataBackupDevStop(channel, 1);
    return stopped;
}

void PBBackupByTime::StopAllDownloads()
{
    // The IDs are collected first, since each StopDownload changes the tasks that the iterator
    // walks. Taking them from the helper also reaches downloads that have no row in the list yet.
    std::list<unsigned int> streams;
    {
        CBackupOpHelper::CBackupIterator it(m_helper);
        while (it.HasNext()) {
            it.GetNext();
            streams.push_back(it.GetStreamID());
        }
    }
    for (unsigned int stream : streams)
        StopDownload(stream);
}

// --- target path ---

PBPathShowAndModify::PBPathShowAndModify(QWidget* parent) : CustomDialog(parent), m_path(new BEXLineEdit(this))
{
    setTitle(T("IDCS_BACKUP"));
    setFixedSize(600, 300);
    auto* label = new BEXLabel(T("IDCS_TARGET_PATH"), this);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Read-only, so a path can come only from the settings or from the folder chooser, not from
    // typing.
    m_path->setReadOnly(true);
    m_path->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    {
        CCfgItemIterator it(266);
        _tagPath_Info paths{};
        QDomDocument doc;
        // The tests run from left to right: GetNext is called only when there is an item, and the
        // paths are filled only from one that could be read. If any step fails, the field stays
        // empty without a message.
        if (it.HasNext() && it.GetNext()->GetItemInfo(doc) && CCfgItem_PathSet::xmlExplain(paths, doc)) {
            // The backup folder of the system settings is the record-path field.
            paths.recordPath[sizeof paths.recordPath - 1] = '\0';
            QString folder = QString::fromUtf8(paths.recordPath);
            // A folder that is not set or no longer exists is reported and the field left empty,
            // so the user has to browse before OK is accepted.
            if (folder.isEmpty() || !QDir(folder).exists()) {
                Zanth_MessageBox::Error(T("IDCS_SNAP_PATH_ERROR"));
            } else {
                // For example "/data/rec" becomes "/data/rec/", while a path that already ends in
                // a slash is kept as it is.
                if (!folder.endsWith('/'))
                    folder += '/';
                m_path->setText(folder);
            }
        }
    }
    auto* browse = new BEXPushButton(T("IDCS_BROWSE"), this);
    auto* cancel = new BEXPushButton(T("IDCS_CANCEL"), this);
    auto* ok = new BEXPushButton(T("IDCS_OK"), this);
    ok->setDefault(true);
    label->setGeometry(20, 130, 100, 28);
    m_path->setGeometry(130, 130, 340, 28);
    browse->setGeometry(480, 130, 90, 28);
    cancel->setGeometry(150, 210, 90, 30);
    ok->setGeometry(370, 210, 90, 30);
    connect(browse, &QPushButton::clicked, this, &PBPathShowAndModify::slot_browse);
    connect(ok, &QPushButton::clicked, this, &PBPathShowAndModify::slot_enter);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString PBPathShowAndModify::path() const
{
    return m_path->text();
}

void PBPathShowAndModify::slot_browse()
{
    // The chooser opens at the path shown now, and cancelling it gives an empty string, which
    // leaves that path in place.
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), m_path->text(),
                                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!chosen.isEmpty())
        m_path->setText(chosen);
}

void PBPathShowAndModify::slot_enter()
{
    // The dialog is accepted only with an absolute path, so slot_Download can use path() once exec
    // has answered Accepted. After the message the dialog stays open for another choice.
    if (m_path->text().isEmpty() || QDir::isRelativePath(m_path->text())) {
        Zanth_MessageBox::Error(T("IDCS_SELECT_PATH_ERROR"));
        return;
    }
    accept();
}
