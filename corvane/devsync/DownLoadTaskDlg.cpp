/*
 * Keeps the list of running backup downloads, one tree row per task, and the status-bar label that
 * counts them and pops the list up on hover. Tasks are added, updated and removed by stream ID;
 * the task list and the tree rows run in parallel, so one index serves both. Stopping is not done
 * here but through two handlers set from outside, after which the row is removed. Ticks and
 * selection mirror each other, and SyncStop derives the stop button and the header box from the
 * ticks after each change.
 */
#include "corvane/devsync/DownLoadTaskDlg.h"

#include <QCursor>
#include <QDateTime>
#include <QResizeEvent>
#include <QSignalBlocker>

#include <algorithm>

#include "corvane/config/DeletedChannels.h"
#include "corvane/devsync/DownloadTipsLabel.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "tandrel/LocalNode.h"
#include "tandrel/Tandrel.h"

namespace {

unsigned long long SystemClock()
{
    return static_cast<unsigned long long>(QDateTime::currentMSecsSinceEpoch());
}

// Shared by the whole process rather than held per dialog, so a clock set by a test stays in force
// until SetClock(nullptr).
unsigned long long (*g_clock)() = &SystemClock;

// Widths and header IDs are matched by index. A sixth column would also need the column count and
// the loops up to 5 changed.
const int kWidths[] = {130, 170, 170, 130, 130};
const char* const kHeaders[] = {"IDCS_SERIAL_NUMBER", "IDCS_START_TIME", "IDCS_END_TIME", "IDCS_HAD_DOWNLOADED",
                                "IDCS_HAD_TAKETIME"};

// Takes seconds, while Qt wants milliseconds, hence the factor 1000. The text is in the time zone
// of this machine.
QString LocalText(unsigned long long seconds)
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(seconds) * 1000, Qt::LocalTime)
        .toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

} // namespace

DownLoadTaskDlg::DownLoadTaskDlg()
    : QMenu(nullptr), m_band(new StretchImage(QStringLiteral(":/skin/MenuMiddle.png"), this)),
      m_stop(new CustomButton(LANGUAGE_SRC_GetResourceString("IDCS_BTN_STOP_DOWNLOAD"), this)),
      m_headerBox(new BEXCheckBox(this)), m_header(nullptr), m_tree(new VistaTreeWidget(this))
{
    m_stop->setIcon(QIcon(QStringLiteral(":/skin/btn_stop_download.png")));
    m_stop->setEnabled(false);
    m_headerBox->setStyleSheet(QStringLiteral("BEXCheckBox::indicator { width: 15px; height: 15px; }"));
    m_header = new CheckBoxHeaderView(Qt::Horizontal, m_tree);
    m_tree->setHeader(m_header);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setStyleSheet(QStringLiteral(" VistaTreeWidget { border: 1px solid gray; } "));
    m_tree->setColumnCount(5);
    m_tree->setRootIsDecorated(false);
    QStringList headers;
    for (const char* id : kHeaders)
        headers << LANGUAGE_SRC_GetResourceString(id);
    m_tree->setHeaderLabels(headers);
    m_tree->headerItem()->setCheckState(0, Qt::Unchecked);
    for (int i = 0; i < 5; ++i)
        m_tree->setColumnWidth(i, kWidths[i]);
    m_header->setSectionWidget(0, m_headerBox);
    setMinimumSize(720, 600);
    connect(m_stop, &QPushButton::clicked, this, &DownLoadTaskDlg::slot_StopDownload);
    connect(m_headerBox, &QCheckBox::toggled, this, &DownLoadTaskDlg::slot_changeHeaderCheckBoxState);
    connect(m_tree, &QTreeWidget::itemClicked, this, &DownLoadTaskDlg::slot_enableBtn);
    connect(m_tree, &QTreeWidget::itemChanged, this, &DownLoadTaskDlg::slot_itemChanged);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &DownLoadTaskDlg::slot_temSelectionChanged);
    // Queued, so the rows are removed from the event loop and not inside the node-deletion
    // callback that emits the signal.
    connect(this, &DownLoadTaskDlg::sig_ProcessStopDownload, this, &DownLoadTaskDlg::slot_ProcessStopDownload,
            Qt::QueuedConnection);
    // Registered last, when the widgets and connections that a node callback leads to are in
    // place.
    TANDREL_AddNodeUpdateObserver(this);
}

DownLoadTaskDlg::~DownLoadTaskDlg()
{
    // Unregistered first, so that no node deletion is reported while the tasks are being taken
    // down.
    TANDREL_DelNodeUpdateObserver(this);
    RemoveAllDownloadTask();
}

void DownLoadTaskDlg::SetClock(unsigned long long (*now)())
{
    g_clock = now ? now : &SystemClock;
}

void DownLoadTaskDlg::SetStopHandlers(StopOne one, StopRest rest)
{
    // Null handlers are allowed: StopStream then answers false and Stop skips the final step. The
    // owner must clear them before the objects they capture go away.
    m_stopOne = std::move(one);
    m_stopRest = std::move(rest);
}

void DownLoadTaskDlg::resizeEvent(QResizeEvent* event)
{
    QMenu::resizeEvent(event);
    m_band->setGeometry(0, 0, width(), 35);
    m_stop->setGeometry(10, 3, 135, 30);
    m_tree->setGeometry(0, 35, width(), std::max(0, height() - 35));
    m_header->fixComboPositions();
}

QString DownLoadTaskDlg::PercentText(unsigned long long start, unsigned long long end, unsigned long long t)
{
    // An empty or reversed range counts as finished, which also keeps the division below from
    // dividing by zero.
    if (end <= start)
        return QStringLiteral("100.00%");
    t = std::min(std::max(t, start), end);
    // Counts hundredths of a percent in whole numbers, cut off and not rounded. With start 1000,
    // end 1600 and t 1150 this is 150 * 10000 / 600 = 2500, shown as "25.00%"; the remainder is
    // padded to two digits, so 2505 reads "25.05%".
    const unsigned long long r = (t - start) * 10000 / (end - start);
    return QStringLiteral("%1.%2%").arg(r / 100).arg(r % 100, 2, 10, QChar('0'));
}

QString DownLoadTaskDlg::ElapsedText(unsigned long long e)
{
    // Only minutes and seconds wrap at 60. For example, 90061000 ms gives 25 hours, 1 minute and 1
    // second, shown as "25:01:01".
    return QString::asprintf("%.2llu:%.2llu:%.2llu", e / 3600000, (e / 60000) % 60, (e / 1000) % 60);
}

// The index is valid for m_tasks and for the tree's top-level rows alike, which holds only while
// both are changed together and the tree is not sorted. If an ID occurs twice, the first entry is
// found.
int DownLoadTaskDlg::RowOf(unsigned int streamID) const
{
    for (int i = 0; i < m_tasks.size(); ++i)
        if (m_tasks[i].streamID == streamID)
            return i;
    return -1;
}

void DownLoadTaskDlg::AddDownloadTask(unsigned int streamID, unsigned long long start, unsigned long long end)
{
    TaskInfo task;
    task.streamID = streamID;
    task.start = start;
    task.end = end;
    task.added = g_clock();
    m_tasks.append(task);
    auto* row = new QTreeWidgetItem;
    // Taken after the append, so the first task is numbered 1.
    row->setText(0, QString::number(m_tasks.size()));
    row->setCheckState(0, Qt::Unchecked);
    // The row carries its own stream ID, which lets Streams work from the tree without looking
    // into m_tasks.
    row->setData(0, Qt::UserRole, streamID);
    row->setText(1, LocalText(start));
    row->setText(2, LocalText(end));
    row->setText(3, QStringLiteral("0.0%"));
    row->setText(4, QStringLiteral("00:00:00"));
    for (int i = 0; i < 5; ++i)
        row->setTextAlignment(i, Qt::AlignCenter);
    {
        // Keeps the insertion from running the change and selection slots, which would rewrite
        // ticks halfway through.
        QSignalBlocker quiet(m_tree);
        m_tree->addTopLevelItem(row);
    }
    // The new row is unticked, so a header box that stood for "all ticked" has to be cleared.
    SyncStop();
    DownloadTipsLabel::Instance()->updateTips(m_tree->topLevelItemCount());
}

void DownLoadTaskDlg::RemoveDownloadTask(unsigned int streamID)
{
    const int i = RowOf(streamID);
    if (i >= 0) {
        m_tasks.removeAt(i);
        {
            QSignalBlocker quiet(m_tree);
            // takeTopLevelItem hands the row over to the caller, so it must be deleted here.
            // Taking a selected row can change the selection, and the blocker above keeps that
            // from resetting the ticks of the others.
            delete m_tree->takeTopLevelItem(i);
            // Closes the gap in the numbering: after row 2 of 4 is removed, the former rows 3 and
            // 4 read 2 and 3.
            for (int r = i; r < m_tree->topLevelItemCount(); ++r)
                m_tree->topLevelItem(r)->setText(0, QString::number(r + 1));
        }
        SyncStop();
    }
    // Reached for an unknown ID too. The pointer is tested first so that a removal during
    // shutdown, as from the destructor, does not call Instance() when there is no label.
    if (DownloadTipsLabel::m_instance)
        DownloadTipsLabel::Instance()->updateTips(m_tasks.size());
}

void DownLoadTaskDlg::RemoveAllDownloadTask()
{
    // Ends because each pass finds and removes at least the first task.
    while (!m_tasks.isEmpty())
        RemoveDownloadTask(m_tasks.first().streamID);
}

void DownLoadTaskDlg::UpdatePercentByFrameTime(unsigned int streamID, unsigned long long t)
{
    // A progress report can arrive after its task was removed; it is dropped here.
    const int i = RowOf(streamID);
    if (i < 0)
        return;
    const TaskInfo& task = m_tasks[i];
    QTreeWidgetItem* row = m_tree->topLevelItem(i);
    const unsigned long long now = g_clock();
    QSignalBlocker quiet(m_tree);
    row->setText(3, PercentText(task.start, task.end, t));
    // If the clock was set back since the task was added, the elapsed time shows as zero instead
    // of wrapping to a huge unsigned value.
    row->setText(4, ElapsedText(now > task.added ? now - task.added : 0));
}

// Returns a copy of the IDs, so callers can stop streams, which removes rows, while they walk the
// result.
QList<unsigned int> DownLoadTaskDlg::Streams(bool checkedOnly) const
{
    QList<unsigned int> streams;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_tree->topLevelItem(i);
        if (!checkedOnly || row->checkState(0) == Qt::Checked)
            streams.append(row->data(0, Qt::UserRole).toUInt());
    }
    return streams;
}

bool DownLoadTaskDlg::StopStream(unsigned int stream, unsigned int channel)
{
    const bool stopped = m_stopOne ? m_stopOne(stream, channel) : false;
    // For channel 0 the row goes even when the handler answers false or none is set, so no row is
    // left that cannot be stopped. With a channel given, false may just mean that the stream
    // belongs to another channel, and the row has to stay.
    if (channel == 0 || stopped)
        RemoveDownloadTask(stream);
    return stopped;
}

void DownLoadTaskDlg::Stop()
{
    // Each stop removes its row: the IDs first, then the downloads not listed yet.
    for (unsigned int stream : Streams(false))
        StopStream(stream, 0);
    if (m_stopRest)
        m_stopRest();
}

void DownLoadTaskDlg::slot_StopDownload()
{
    for (unsigned int stream : Streams(true))
        StopStream(stream, 0);
    SyncStop();
}

void DownLoadTaskDlg::slot_ProcessStopDownload(quint32 channel)
{
    // The row does not know its channel, so every stream is offered with the channel and the
    // handler picks out those that belong to it.
    for (unsigned int stream : Streams(false))
        StopStream(stream, channel);
}

// The tasks of a deleted channel, or of every channel of a deleted device, stop; a channel taken
// out of its area keeps its tasks.
void DownLoadTaskDlg::DeleteItem(const CLocalNode* node, CConfigPack&)
{
    for (unsigned int channel : ChannelsEndedByDeletion(node))
        emit sig_ProcessStopDownload(channel);
}

void DownLoadTaskDlg::SyncStop()
{
    // The stop button and the header box read the ticks, which Stop acts on.
    const int ticked = Streams(true).size();
    m_stop->setEnabled(ticked > 0);
    // Without the blocker, unchecking the box here would run slot_changeHeaderCheckBoxState and
    // untick everything: with 2 of 3 rows ticked, the box goes off and those two ticks would be
    // lost.
    QSignalBlocker quiet(m_headerBox);
    // The first test matters for an empty list, where 0 ticked equals 0 rows and the box would
    // otherwise be checked.
    m_headerBox->setChecked(ticked > 0 && ticked == m_tree->topLevelItemCount());
}

void DownLoadTaskDlg::slot_changeHeaderCheckBoxState(bool checked)
{
    {
        // A ticked row is a selected one.
        QSignalBlocker quiet(m_tree);
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
            m_tree->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
            m_tree->topLevelItem(i)->setSelected(checked);
        }
    }
    SyncStop();
}

void DownLoadTaskDlg::slot_enableBtn(QTreeWidgetItem*)
{
    SyncStop();
}

void DownLoadTaskDlg::slot_itemChanged(QTreeWidgetItem* item, int column)
{
    // Text changes in any column arrive here too. Only column 0 of a row that has a check box
    // concerns the ticks.
    if (column != 0 || !item || item->data(0, Qt::CheckStateRole).isNull())
        return;
    {
        QSignalBlocker quiet(m_tree);
        item->setSelected(item->checkState(0) == Qt::Checked);
    }
    // A box toggled by the keyboard comes without a click.
    SyncStop();
}

void DownLoadTaskDlg::slot_temSelectionChanged()
{
    {
        QSignalBlocker quiet(m_tree);
        // Here the selection rules over the ticks: selecting one row alone unticks the others.
        // slot_itemChanged copies the other way, and the blockers in both keep them from calling
        // each other.
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = m_tree->topLevelItem(i);
            row->setCheckState(0, row->isSelected() ? Qt::Checked : Qt::Unchecked);
        }
    }
    SyncStop();
}

// --- the status-bar label ---

DownloadTipsLabel::DownloadTipsLabel() : QLabel(nullptr), m_list(DownLoadTaskDlg::Instance())
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
    m_list->hide();
    hide();
}

DownloadTipsLabel::~DownloadTipsLabel() = default;

void DownloadTipsLabel::updateTips(int count)
{
    // Remembered for enterEvent, which decides by it whether there is a list worth showing.
    m_count = count;
    if (count < 1) {
        setText(QString());
        hide();
        return;
    }
    setText(LANGUAGE_SRC_GetResourceString("IDCS_BACKUP_NUM_D").arg(count));
    show();
}

void DownloadTipsLabel::enterEvent(QEvent* event)
{
    QLabel::enterEvent(event);
    if (m_count < 1) {
        m_list->hide();
        return;
    }
    const QPoint top = mapToGlobal(QPoint(0, 0));
    // Places the list so that its bottom edge meets the top of the label, opening upwards from the
    // status bar.
    m_list->move(top.x(), top.y() - m_list->height());
    m_list->show();
}
