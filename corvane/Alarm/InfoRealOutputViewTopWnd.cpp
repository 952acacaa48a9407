/*
 * Shows reported alarms as rows in a list with one check box per alarm type. UpdateState() only
 * queues the alarm index under m_lock; every 500 ms slot_timeout() takes the whole queue, looks up
 * names, stores a record and adds a row if the filter allows it. The records in m_stored are the
 * source from which the rows are rebuilt when the filter changes or the list grows too long. They
 * are used without the lock, so only the widget's own thread may touch them.
 */
#include "corvane/Alarm/InfoRealOutputViewTopWnd.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSpacerItem>

#include <cstring>

#include "corvane/display/LockHolder.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "tandrel/NodeIterator.h"

namespace {

const char kTimeFormat[] = "yyyy/M/d h:mm:ss";

QString Text(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

QString NameOf(const CLocalNode* node)
{
    char buffer[128];
    std::memset(buffer, 0, sizeof(buffer));
    // The last byte is held back and stays zero, so the text is terminated even when a name fills
    // the other 127 bytes.
    node->GetNodeName(buffer, sizeof(buffer) - 1);
    return QString::fromUtf8(buffer);
}

} // namespace

CInfoRealOutputViewTopWnd::CInfoRealOutputViewTopWnd(QWidget* parent)
    : QWidget(parent)
{
    setStyleSheet(QStringLiteral(".QWidget{background-color: rgba(20,25,30,255);}"));
    setMaximumHeight(240);
    setMinimumHeight(35);

    m_topBar = new QFrame(this);
    m_topBar->setStyleSheet(QStringLiteral("QFrame { border-image:url(:/skin/outputWndTM.png); }"));
    m_topBar->setFrameShape(QFrame::StyledPanel);
    m_topBar->setFrameShadow(QFrame::Raised);
    auto* bar = new QHBoxLayout(m_topBar);
    bar->setContentsMargins(24, 2, 6, 2);
    bar->setSpacing(24);
    m_clearButton = new CustomButton(Text("IDCS_BTN_CLEAR_LIST"), m_topBar);
    m_clearButton->setIcon(QIcon(QStringLiteral(":/skin/btn_clear_list.png")));
    m_motionBox = new BEXCheckBox(Text("IDCS_ALARM_MOTION"), m_topBar);
    m_sensorBox = new BEXCheckBox(Text("IDCS_SENSOR_ALARM"), m_topBar);
    m_videoLossBox = new BEXCheckBox(Text("IDCS_VIDEO_LOSS_ALARM"), m_topBar);
    bar->addWidget(m_clearButton);
    bar->addWidget(m_motionBox);
    bar->addWidget(m_sensorBox);
    bar->addWidget(m_videoLossBox);
    bar->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_list = new VistaTreeWidget(this);
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({Text("IDCS_ALARM_TIME"), Text("IDCS_ALARM_SOURCE"), Text("IDCS_STATUS")});
    m_list->setRootIsDecorated(false);
    m_list->setColumnWidth(0, 180);
    m_list->setColumnWidth(1, 300);
    m_list->setColumnWidth(2, 120);
    m_list->setUniformRowHeights(true);

    m_bottomLine = new QWidget(this);
    m_bottomLine->setAttribute(Qt::WA_StyledBackground);
    m_bottomLine->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #CCCCCC, stop:0.2 #CCCCCC,"
        " stop:0.8 #CCCCCC, stop:1 #CCCCCC);"));

    m_menu = new BEXMenu(this);
    QAction* clear = m_menu->addAction(Text("IDCS_BTN_CLEAR_LIST"));

    // All three bits that IsShowTheAlarmType() tests are set, so each known type is shown. The
    // fourth bit is not tested and disappears at the first toggle, as MaskOfBoxes() gives at most
    // 7.
    m_mask = 15;
    // The boxes are checked before their signals are connected, so no filter slot runs during
    // construction.
    m_motionBox->setChecked(true);
    m_sensorBox->setChecked(true);
    m_videoLossBox->setChecked(true);
    connect(m_motionBox, &QCheckBox::toggled, this, &CInfoRealOutputViewTopWnd::slot_motionCheck);
    connect(m_sensorBox, &QCheckBox::toggled, this, &CInfoRealOutputViewTopWnd::slot_sensorCheck);
    connect(m_videoLossBox, &QCheckBox::toggled, this, &CInfoRealOutputViewTopWnd::slot_videoLossCheck);
    connect(m_clearButton, &QPushButton::clicked, this, &CInfoRealOutputViewTopWnd::slot_clear);
    connect(clear, &QAction::triggered, this, &CInfoRealOutputViewTopWnd::slot_clear);
    connect(&m_timer, &QTimer::timeout, this, &CInfoRealOutputViewTopWnd::slot_timeout);
    m_timer.start(500);
    // Registered last, because UpdateState() can arrive from another thread as soon as the
    // observer is known and needs the queue ready.
    BRASKO_AddAlarmStateObserver(this);
}

CInfoRealOutputViewTopWnd::~CInfoRealOutputViewTopWnd()
{
    m_timer.stop();
    // Unregistering comes before the queue is emptied and the members are destroyed, since
    // UpdateState() uses both m_lock and m_pending.
    BRASKO_DelAlarmStateObserver(this);
    CLockHolder hold(m_lock);
    m_pending.clear();
}

void CInfoRealOutputViewTopWnd::UpdateState(signed char, unsigned int, ALARM_INDEX index, signed char state)
{
    // A state of 0 is not a start of an alarm and leaves no trace in the list.
    if (state == 0)
        return;
    // Carries the count out of the locked block, so that the warning is written without holding
    // the lock.
    uint64_t tell = 0;
    {
        CLockHolder hold(m_lock);
        if (m_pending.size() >= size_t(MAX_STORED)) {
            // The tick would keep only the newest records anyway.
            m_pending.pop_front();
            ++m_dropped;
            ++m_droppedUntold;
            const auto now = std::chrono::steady_clock::now();
            // The first drop is reported at once. If 500 more follow within ten seconds, they are
            // only counted, and the next drop after that reports 501.
            if (!m_warned || now - m_lastWarning >= std::chrono::seconds(10)) {
                m_warned = true;
                m_lastWarning = now;
                tell = m_droppedUntold;
                m_droppedUntold = 0;
            }
        }
        m_pending.emplace_back(index.m_nodeID, index.m_alarmType);
        if (m_pending.size() > m_longestQueue)
            m_longestQueue = m_pending.size();
    }
    if (tell)
        qWarning("alarm list: %llu alarms dropped, queue full", static_cast<unsigned long long>(tell));
}

size_t CInfoRealOutputViewTopWnd::GetLongestQueue()
{
    CLockHolder hold(m_lock);
    return m_longestQueue;
}

uint64_t CInfoRealOutputViewTopWnd::GetDroppedCount()
{
    CLockHolder hold(m_lock);
    return m_dropped;
}

size_t CInfoRealOutputViewTopWnd::GetPendingCount()
{
    CLockHolder hold(m_lock);
    return m_pending.size();
}

QString CInfoRealOutputViewTopWnd::GetAlarmSourceString(const ALARM_INDEX& index) const
{
    const unsigned int type = index.m_alarmType;
    // Types outside 1 to 3 get the unknown text without a node lookup, as does a node that cannot
    // be found below.
    if (type < 1 || type > 3)
        return Text("IDCS_UNKNOWN_ALARM");
    COneNodeIterator nodeIt(index.m_nodeID);
    CLocalNode* node = nodeIt.GetNode();
    if (!node)
        return Text("IDCS_UNKNOWN_ALARM");
    // Device "D1" and node "Cam2" give "D1_Cam2"; the prefix is left out if the device is not
    // found. Types 1 and 3 add a text for the kind of alarm, while type 2 ends with the node's
    // name.
    QString result;
    COneNodeIterator devIt(node->GetDevID());
    if (CLocalNode* device = devIt.GetNode())
        result = NameOf(device) + QLatin1Char('_');
    result += NameOf(node);
    if (type == 1)
        result += Text("IDCS_MOTION_DETECT");
    else if (type == 3)
        result += Text("IDCS_VIDEO_LOSS");
    return result;
}

QColor CInfoRealOutputViewTopWnd::GetColorByAlarmType(unsigned int type)
{
    if (type == 1)
        return QColor(255, 255, 0, 255);
    if (type == 2)
        return QColor(255, 0, 0, 255);
    return QColor(192, 193, 194, 255);
}

bool CInfoRealOutputViewTopWnd::IsShowTheAlarmType(unsigned int type) const
{
    // Types 1, 2 and 3 map to bits 1, 2 and 4: a mask of 5 shows types 1 and 3 and hides 2. Any
    // other type is never shown, though its record is stored.
    return (type == 1 && (m_mask & 1)) || (type == 2 && (m_mask & 2)) || (type == 3 && (m_mask & 4));
}

QTreeWidgetItem* CInfoRealOutputViewTopWnd::NewRow(const QString& time, const QString& source, unsigned int type) const
{
    // The row has no parent yet; the tree takes ownership when the caller adds it.
    auto* row = new QTreeWidgetItem(QStringList{time, source, Text("IDCS_ALARM_HAPPEN")});
    const QBrush brush(GetColorByAlarmType(type), Qt::SolidPattern);
    for (int column = 0; column < 3; ++column) {
        row->setTextAlignment(column, Qt::AlignCenter);
        row->setForeground(column, brush);
    }
    return row;
}

void CInfoRealOutputViewTopWnd::slot_timeout()
{
    std::deque<ALARM_INDEX> taken;
    {
        CLockHolder hold(m_lock);
        // Swapping with an empty queue keeps the lock short. Name lookups and row building then
        // run without blocking the reporting thread.
        taken.swap(m_pending);
    }
    QList<QTreeWidgetItem*> rows;
    for (const ALARM_INDEX& index : taken) {
        COneNodeIterator it(index.m_nodeID);
        // An alarm whose node no longer resolves is skipped altogether, with neither record nor
        // row.
        if (!it.GetNode())
            continue;
        const QDateTime now = QDateTime::currentDateTime();
        ALARM_INFO_OUT record;
        record.time = uint32_t(now.toSecsSinceEpoch());
        record.alarmType = index.m_alarmType;
        // The source is kept as finished text, so rebuilt rows show the name as it was when the
        // alarm was taken.
        record.source = GetAlarmSourceString(index);
        // Making room before the append keeps the records at 3001 at most, with the oldest leaving
        // first.
        if (m_stored.size() >= size_t(MAX_STORED))
            m_stored.pop_front();
        m_stored.push_back(record);
        if (IsShowTheAlarmType(record.alarmType))
            rows.append(NewRow(now.toString(QLatin1String(kTimeFormat)), record.source, record.alarmType));
    }
    if (rows.isEmpty())
        return;
    m_list->addTopLevelItems(rows);
    // Rows of discarded records stay until this point. At 6002 rows the rebuild brings the list
    // back to at most 3001, so the full cost comes once per some thousands of new rows, not on
    // each tick.
    if (m_list->topLevelItemCount() >= MAX_ROWS)
        RebuildRows();
}

unsigned int CInfoRealOutputViewTopWnd::MaskOfBoxes() const
{
    // Motion and video loss checked without sensor give 1 + 0, then 4 is added, making 5.
    unsigned int mask = (m_motionBox->isChecked() ? 1u : 0u) + (m_sensorBox->isChecked() ? 2u : 0u);
    if (m_videoLossBox->isChecked())
        mask |= 4u;
    return mask;
}

void CInfoRealOutputViewTopWnd::slot_motionCheck(bool)
{
    FilterAlarmTypeList(MaskOfBoxes());
}

void CInfoRealOutputViewTopWnd::slot_sensorCheck(bool)
{
    FilterAlarmTypeList(MaskOfBoxes());
}

void CInfoRealOutputViewTopWnd::slot_videoLossCheck(bool)
{
    FilterAlarmTypeList(MaskOfBoxes());
}

void CInfoRealOutputViewTopWnd::RefreshAlarmList()
{
    FilterAlarmTypeList(MaskOfBoxes());
}

void CInfoRealOutputViewTopWnd::FilterAlarmTypeList(unsigned int mask)
{
    // Must be set before the loop, since IsShowTheAlarmType() reads m_mask.
    m_mask = mask;
    bool allShown = true;
    for (const ALARM_INFO_OUT& record : m_stored) {
        if (!IsShowTheAlarmType(record.alarmType)) {
            allShown = false;
            break;
        }
    }
    // The rows are left alone when the mask hides no record and there are as many rows as records.
    // With 10 records and 7 rows, the counts differ and the list is rebuilt.
    if (allShown && size_t(m_list->topLevelItemCount()) == m_stored.size())
        return;
    RebuildRows();
}

void CInfoRealOutputViewTopWnd::RebuildRows()
{
    m_list->clear();
    QList<QTreeWidgetItem*> rows;
    // Records run from oldest to newest, which keeps the latest alarm at the bottom.
    for (const ALARM_INFO_OUT& record : m_stored) {
        if (!IsShowTheAlarmType(record.alarmType))
            continue;
        const QString time = QDateTime::fromSecsSinceEpoch(record.time).toString(QLatin1String(kTimeFormat));
        rows.append(NewRow(time, record.source, record.alarmType));
    }
    m_list->addTopLevelItems(rows);
}

void CInfoRealOutputViewTopWnd::slot_clear()
{
    // Records go along with the rows, or the next filter change would bring them back. Alarms
    // still in m_pending are not touched and appear at the next tick.
    m_stored.clear();
    m_list->clear();
}

void CInfoRealOutputViewTopWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_topBar->setGeometry(0, 0, w, 35);
    // At a height of 240 the bar takes 35 pixels, the list 204 and the line the last one. At the
    // minimum of 35 the difference is -1, which qMax() raises to 0.
    m_list->setGeometry(0, 35, w, qMax(0, h - 36));
    m_bottomLine->setGeometry(0, h - 1, w, 1);
}

void CInfoRealOutputViewTopWnd::contextMenuEvent(QContextMenuEvent* event)
{
    // exec() returns only once the menu closes, but runs its own event loop, so timer ticks keep
    // adding rows meanwhile.
    m_menu->exec(event->globalPos());
}
