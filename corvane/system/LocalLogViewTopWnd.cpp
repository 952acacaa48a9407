#include "corvane/system/LocalLogViewTopWnd.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSet>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <algorithm>

#include "corvane/config/AppBasicConfig.h"
#include "corvane/config/AppLogCtrl.h"
#include "corvane/views/LogBoard.h"
#include "corvane/system/LogFilters.h"
#include "corvane/system/SystemPageSupport.h"
#include "corvane/system/WriteLogThread.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/system/LogLockScope.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/WaitingDlg.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {

const unsigned int kOperationMask = 0x1FC00;
const unsigned int kOperatorSystemMask = 0x10;
const unsigned int kSystemMask = 0x40010;
const unsigned int kAlarmMask = 0x1C0;
const unsigned int kChannelBound = 0x3940;
const unsigned int kUserBound = 0x1FC10;
const unsigned int kMaxSpan = 604800;
const int kNameSize = 128;
const int kSearchPause = 500;
const unsigned int kMaintainShortcut = 0x10207F;

const char* const kColumnKeys[7] = {"IDCS_INDEX",   "IDCS_MAIN_TYPE", "IDCS_SUB_TYPE",         "IDCS_TIME",
                                    "IDCS_CONTENT", "IDCS_USER_SERVER_NAME", "IDCS_NODE_NAME"};

QString T(const char* key)
{
    return LANGUAGE_SRC_GetResourceString(key);
}

bool IsDwell(unsigned int code)
{
    return code >= 0x805 && code <= 0x808;
}

bool IsBroadcast(unsigned int code)
{
    return code == 0x10005 || code == 0x10006;
}

QString NodeFullName(unsigned int nodeID, bool* found = nullptr)
{
    COneNodeIterator one(nodeID);
    const CLocalNode* node = one.GetNode();
    if (found)
        *found = node != nullptr;
    if (!node)
        return QString();
    char buffer[kNameSize] = {};
    node->GetNodeFullName(buffer, kNameSize);
    buffer[kNameSize - 1] = '\0';
    return QString::fromUtf8(buffer);
}

QString FieldText(const char* field, std::size_t size)
{
    return QString::fromUtf8(field, int(qstrnlen(field, uint(size))));
}

struct ContentRow
{
    unsigned int code;
    const char* key;
    bool result;
};

const ContentRow kContents[] = {
    {0x11, "IDCS_LOGIN_SUCCESS", false},
    {0x12, "IDCS_LOGOUT", false},
    {0x21, "IDCS_SYSTEM_STARTUP", false},
    {0x22, "IDCS_SYSTEM_CLOSE", false},
    {0x23, "IDCS_SYSTEM_ABNORMAL_CLOSE", false},
    {0x24, "IDCS_START_SERVER", false},
    {0x25, "IDCS_START_SERVER", false},
    {0x26, "IDCS_STOP_SERVER", false},
    {0x27, "IDCS_START_SERVER_SUCCESS", false},
    {0x28, "IDCS_START_SERVER_FAIL", false},
    {0x29, "IDCS_SERVER_STOP_ABNORMAL", false},
    {0x2A, "IDCS_AUTO_RECONNECT_SUCCESS", false},
    {0x40, "IDCS_ALARM_MOTION_LOG", false},
    {0x80, "IDCS_SENSOR_ALARM_LOG", false},
    {0x100, "IDCS_VIDEO_LOSS_ALARM_LOG", false},
    {0x401, "IDCS_SEARCH_LOG_LOG", false},
    {0x402, "IDCS_DEVICE_LOG", false},
    {0x801, "IDCS_REQUEST_LIVE", false},
    {0x802, "IDCS_CLOSE_LIVE", false},
    {0x805, "IDCS_DWELL_GROUP_LOG", false},
    {0x806, "IDCS_STOP_DWELL_GROUP", false},
    {0x807, "IDCS_CHANNEL_DWELL", false},
    {0x808, "IDCS_STOP_CHANNEL_DWELL", false},
    {0x1001, "IDCS_REQUEST_PLAYBACK", true},
    {0x1002, "IDCS_PLAYBACK_END", false},
    {0x1003, "IDCS_REQUEST_EVENT", true},
    {0x1004, "IDCS_REQUEST_DEVICE_PLAYBACK", true},
    {0x1005, "IDCS_DEVICE_PLAYBACK_OVER", false},
    {0x1006, "IDCS_REQUEST_DEVICE_RECORD_EVENT", true},
    {0x1007, "IDCS_REQUEST_PLAYBACK_RECORD", true},
    {0x1008, "IDCS_STOP_PLAYBACK_RECORD", false},
    {0x2001, "IDCS_OPEN_CRUISE", false},
    {0x2002, "IDCS_CLOSE_CRUISE", false},
    {0x2003, "IDCS_OPEN_PRESET", false},
    {0x2004, "IDCS_PTZ_CTRL_DIRECTION", false},
    {0x2005, "IDCS_START_TRACK", false},
    {0x2006, "IDCS_STOP_TRACK", false},
    {0x2007, "IDCS_START_SCAN", false},
    {0x2008, "IDCS_STOP_SCAN", false},
    {0x2009, "IDCS_PTZ_CTRL", false},
    {0x4001, "IDCS_REBOOT_DEVICE", false},
    {0x4002, "IDCS_DEFAULT_SETTING", false},
    {0x4003, "IDCS_CHANGE_DEV_CONFIG", false},
    {0x8001, "IDCS_SAVE_SYSTEM_CONFIG", true},
    {0x8002, "IDCS_SAVE_EMPA_CONFIG", true},
    {0x10001, "IDCS_PTZ_TALKBACK", false},
    {0x10002, "IDCS_TALKBACK_END", false},
    {0x10003, "IDCS_TALKBACK_RECORD", false},
    {0x10004, "IDCS_STOP_TALKBACK_RECORD", false},
    {0x10005, "IDCS_START_BROADCAST", false},
    {0x10006, "IDCS_STOP_BROADCAST", false},
    {0x40001, "IDCS_DEVICE_ONLINE", false},
    {0x40002, "IDCS_DEVICE_OFFLINE", false},
};


} // namespace

uint qHash(const LogGroupKey& key, uint seed)
{
    return ::qHash((quint64(key.userID) << 32) ^ (quint64(key.code) << 16) ^ key.time, seed);
}

// ---- texts ----

QString LocalLogViewTopWnd::getMainTypeString(unsigned int code)
{
    if (code & 0x40010)
        return T("IDCS_SYSTEM_LOG");
    if (code & kOperationMask)
        return T("IDCS_OPERATION_LOG");
    if (code & kAlarmMask)
        return T("IDCS_ALARM_LOG");
    return QString();
}

QString LocalLogViewTopWnd::getChildTypeString(unsigned int groupBit)
{
    switch (groupBit) {
    case 0x10: return T("IDCS_LOGIN_LOGOUT");
    case 0x20: return T("IDCS_SERVER_LOG");
    case 0x40: return T("IDCS_MOTION_DETECT");
    case 0x80: return T("IDCS_SENSOR_ALARM");
    case 0x100: return T("IDCS_VIDEO_LOSS_ALARM");
    case 0x400: return T("IDCS_LOG_SEARCH");
    case 0x800: return T("IDCS_LIVE_PREVIEW");
    case 0x1000: return T("IDCS_RECORD_REPLAY");
    case 0x2000: return T("IDCS_PTZ_OPERATION");
    case 0x4000: return T("IDCS_DEVICE_PARAMETER_CONFIG");
    case 0x8000: return T("IDCS_SYSTEM_CONFIGURATION");
    case 0x10000: return T("IDCS_TALKBACK");
    case 0x40000: return T("IDCS_DEVICE_ONLINE_LOG");
    default: return QString();
    }
}

bool LocalLogViewTopWnd::getLogContent(const LogRecord& record, QString& content)
{
    content.clear();
    for (const ContentRow& row : kContents) {
        if (row.code != record.code)
            continue;
        content = T(row.key);
        if (row.result)
            content += QStringLiteral(": ") + T(record.success == 1 ? "IDCS_SUCCESS" : "IDCS_FAIL_LOG");
        return true;
    }
    return false;
}

QString LocalLogViewTopWnd::timeText(unsigned int time)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(qint64(time), Qt::LocalTime);
    const QDate d = t.date();
    const QTime c = t.time();
    return QStringLiteral("%1/%2/%3 %4:%5:%6")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(c.hour())
        .arg(c.minute(), 2, 10, QLatin1Char('0'))
        .arg(c.second(), 2, 10, QLatin1Char('0'));
}

QStringList LocalLogViewTopWnd::rowTexts(const LogRecord& record, int number, const LogGroupMap& groups)
{
    QStringList cells;
    cells << QString::number(number) << getMainTypeString(record.code)
          << getChildTypeString(record.code & ~0xFu) << timeText(record.time);
    QString content;
    getLogContent(record, content);
    cells << content;

    QString user;
    CUserIterator users(record.userID);
    if (CUserNode* u = users.GetNext()) {
        char name[kNameSize] = {};
        u->GetAccountName(name, kNameSize);
        name[kNameSize - 1] = '\0';
        user = QString::fromUtf8(name);
    } else {
        bool found = false;
        user = NodeFullName(record.userID, &found);
        if (!found)
            user = FieldText(record.userName, sizeof record.userName);
    }
    cells << user;

    QString node;
    if (IsDwell(record.code) || IsBroadcast(record.code)) {
        for (const LogRecord& member : groups.value(LogGroupKey{record.userID, record.code, record.time})) {
            bool found = false;
            const QString name = NodeFullName(member.nodeID, &found);
            if (found)
                node += name + QStringLiteral("; ");
        }
    } else {
        node = NodeFullName(record.nodeID);
    }
    cells << node;
    return cells;
}

QString LocalLogViewTopWnd::headerLine() const
{
    QString line;
    for (const char* key : kColumnKeys)
        line += T(key) + QLatin1Char('\t');
    return line;
}

// ---- set-up ----

LocalLogViewTopWnd::LocalLogViewTopWnd(QWidget* parent)
    : CFuncPageViewLayerWidget(parent)
{
    setObjectName(QStringLiteral("LocalLogViewTopWnd"));
    initWidget();
    initConnect();
    initStyleSheet();
    slot_getMainMask(m_mainBoard->getSelectMask());
    checkButtonState();
}

LocalLogViewTopWnd::~LocalLogViewTopWnd()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void LocalLogViewTopWnd::initWidget()
{
    m_container = new QWidget(this);
    m_container->setObjectName(QStringLiteral("logContainer"));
    m_banner = new StretchImage(QStringLiteral(":/skin/viewTop.png"), m_container);
    m_mainBoard = new LogBoard(m_container);
    m_mainBoard->setTitle(T("IDCS_MAIN_TYPE") + QLatin1Char(':'));
    m_mainBoard->addSubButton(T("IDCS_OPERATION_LOG"), kOperationMask);
    CUserIterator login(CAppBasicConfig::Instance()->GetCurrLoginUserID());
    if (CUserNode* user = login.GetNext()) {
        if (user->IsOperator()) {
            m_mainBoard->addSubButton(T("IDCS_SYSTEM_LOG"), kOperatorSystemMask);
            m_operator = true;
        } else {
            m_mainBoard->addSubButton(T("IDCS_SYSTEM_LOG"), kSystemMask);
            m_mainBoard->addSubButton(T("IDCS_ALARM_LOG"), kAlarmMask);
        }
    }
    m_subBoard = new LogBoard(m_container);
    m_subBoard->setTitle(T("IDCS_SUB_TYPE") + QLatin1Char(':'));

    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    const QDate today = QDate::currentDate();
    m_startLabel = new BEXLabel(T("IDCS_START_TIME"), m_container);
    m_start = new BEXDateTimeEdit(m_container);
    m_start->setDisplayFormat(format);
    m_start->setMinimumDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0, 0)));
    m_start->setDateTime(QDateTime(today, QTime(0, 0, 0)));
    m_endLabel = new BEXLabel(T("IDCS_END_TIME"), m_container);
    m_end = new BEXDateTimeEdit(m_container);
    m_end->setDisplayFormat(format);
    m_end->setMinimumDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0, 0)));
    m_end->setDateTime(QDateTime(today, QTime(23, 59, 59)));

    m_channelDlg = new LogChannelDlg(m_container);
    m_userDlg = new LocalLogUserDlg(m_container);
    m_search = new BEXPushButton(T("IDCS_INQUIRE"), m_container);
    m_export = new BEXPushButton(T("IDCS_EXPORT"), m_container);
    m_maintain = new BEXPushButton(T("IDCS_LOG_MAINTENANCE"), m_container);
    m_first = new BEXPushButton(T("IDCS_FIRST_PAGE"), m_container);
    m_previous = new BEXPushButton(T("IDCS_PREVIOUS_PAGE"), m_container);
    m_next = new BEXPushButton(T("IDCS_NEXT_PAGE"), m_container);
    m_last = new BEXPushButton(T("IDCS_LAST_PAGE"), m_container);
    m_indicator = new BEXLabel(m_container);
    m_indicator->setTextFormat(Qt::PlainText);
    m_list = new VistaTreeWidget(m_container);
    m_list->setColumnCount(7);
    QStringList headers;
    for (const char* key : kColumnKeys)
        headers << T(key);
    m_list->setHeaderLabels(headers);
    for (int i = 0; i < 7; ++i)
        m_list->headerItem()->setTextAlignment(i, Qt::AlignCenter);
    m_list->setRootIsDecorated(false);
    m_list->setFrameShape(QFrame::StyledPanel);
    m_waiting = new WaitingDlg(this);
    m_waiting->hide();
}

void LocalLogViewTopWnd::initConnect()
{
    connect(m_mainBoard, SIGNAL(sig_sendMask(tuint32)), this, SLOT(slot_getMainMask(tuint32)));
    connect(m_subBoard, SIGNAL(sig_sendMask(tuint32)), this, SLOT(slot_getChildMask(tuint32)));
    connect(m_search, &QPushButton::clicked, this, &LocalLogViewTopWnd::slot_searchLog);
    connect(m_export, &QPushButton::clicked, this, &LocalLogViewTopWnd::slot_exportLog);
    connect(m_maintain, &QPushButton::clicked, this, &LocalLogViewTopWnd::OnBnClickedButtonSaveTime);
    connect(m_first, &QPushButton::clicked, this, &LocalLogViewTopWnd::slot_firstPage);
    connect(m_previous, &QPushButton::clicked, this, &LocalLogViewTopWnd::slot_previewPage);
    connect(m_next, &QPushButton::clicked, this, &LocalLogViewTopWnd::slot_nextPage);
    connect(m_last, &QPushButton::clicked, this, &LocalLogViewTopWnd::slot_lastPage);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { slot_logListDoubleClieked(item); });
}

void LocalLogViewTopWnd::initStyleSheet()
{
    m_container->setStyleSheet(QStringLiteral("QWidget#logContainer { background-color: #14191D; }"));
    m_container->setAttribute(Qt::WA_StyledBackground, true);
    m_list->setStyleSheet(QStringLiteral("VistaTreeWidget { border: 1px solid rgb(89,90,90); }"));
    m_indicator->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_startLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_endLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// ---- boards and filters ----

void LocalLogViewTopWnd::slot_getMainMask(tuint32 mask)
{
    m_subBoard->removeAllButton();
    for (int bit = 4; bit < 32; ++bit) {
        const unsigned int one = 1u << bit;
        if (mask & one)
            m_subBoard->addSubButton(getChildTypeString(one), one);
    }
    slot_getChildMask(m_subBoard->getSelectMask());
    layOut();
    update();
}

void LocalLogViewTopWnd::slot_getChildMask(tuint32 mask)
{
    const bool channel = (mask & kChannelBound) != 0;
    const bool user = !m_operator && (mask & kUserBound) != 0;
    bool changed = false;
    if (channel != m_channelShown) {
        m_channelShown = channel;
        m_channelDlg->setVisible(channel);
        changed = true;
    }
    if (user != m_userShown) {
        m_userShown = user;
        m_userDlg->setVisible(user);
        changed = true;
    }
    if (changed) {
        layOut();
        update();
    }
}

// ---- search ----

bool LocalLogViewTopWnd::readTimes(unsigned int& start, unsigned int& end) const
{
    const qint64 s = m_start->dateTime().toSecsSinceEpoch();
    const qint64 e = m_end->dateTime().toSecsSinceEpoch();
    start = static_cast<unsigned int>(s);
    end = static_cast<unsigned int>(e);
    return s >= 0 && s <= 0xFFFFFFFELL && e >= 0 && e <= 0xFFFFFFFELL;
}

void LocalLogViewTopWnd::clearAllInfo()
{
    LogLockScope guard(m_lock);
    m_results.clear();
    m_abnormal.clear();
    m_groups.clear();
    m_page = 0;
}

void LocalLogViewTopWnd::slot_searchLog()
{
    const tuint32 mask = m_subBoard->getSelectMask();
    if ((mask & ~kChannelBound) == 0 && !m_channelDlg->HasMonitorSpotSelected()) {
        Zanth_MessageBox::Error(T("IDCS_SELECT_MP"), this);
        return;
    }
    // The time checks come first, so that a refused search leaves the shown result as it was.
    unsigned int start = 0;
    unsigned int end = 0;
    if (!readTimes(start, end)) {
        Zanth_MessageBox::Error(T("IDCS_DATE_TIME_LIMIT"), this);
        return;
    }
    if (end < start) {
        Zanth_MessageBox::Error(T("IDCS_PROMPT_INQUIRE_START_END_TIME"), this);
        return;
    }
    if (end - start > kMaxSpan) {
        Zanth_MessageBox::Error(T("IDCS_PROMPT_SEARCH_ONE_WEEK_LOG"), this);
        return;
    }
    clearAllInfo();

    std::set<unsigned int> users;
    unsigned int userArg = 0;
    if (m_operator) {
        userArg = CAppBasicConfig::Instance()->GetCurrLoginUserID();
        users.insert(userArg);
    } else if (m_userShown) {
        m_userDlg->GetSelectedUser(users);
    }

    m_search->setEnabled(false);
    m_waiting->setWaitText(T("IDCS_INGUIRE_LOG"));
    m_waiting->show();
    m_waiting->repaint();

    LOG_Flush();
    std::list<LogRecord> records;
    {
        LogLockScope guard(m_lock);
        LOG_QueryRecord(mask, start, end, userArg, records);
        filterAndGroup(records, users);
    }
    m_waiting->setWaitText(T("IDCS_END_LOG_INQUIRE"));
    QTimer::singleShot(kSearchPause, this, &LocalLogViewTopWnd::finishSearch);
}

void LocalLogViewTopWnd::finishSearch()
{
    m_waiting->hide();
    {
        LogLockScope guard(m_lock);
        showOnePage();
        checkButtonState();
    }
    CAppLogCtrl::Instance()->AddLogSearchLog(1);
    m_search->setEnabled(m_thread == nullptr);
}

void LocalLogViewTopWnd::filterAndGroup(const std::list<LogRecord>& records, const std::set<unsigned int>& users)
{
    // The ticked channels, gathered once.
    QSet<unsigned int> ticked;
    for (QTreeWidgetItemIterator it(m_channelDlg->tree()); *it; ++it)
        if ((*it)->checkState(0) == Qt::Checked)
            ticked.insert((*it)->data(0, Qt::UserRole).toUInt());
    QSet<LogGroupKey> shown;
    for (const LogRecord& record : records) {
        const unsigned int code = record.code;
        if ((code & kUserBound) && users.count(record.userID) == 0)
            continue;
        const LogGroupKey key{record.userID, code, record.time};
        if (IsDwell(code)) {
            m_groups[key].append(record);
            if (!shown.contains(key) && ticked.contains(record.nodeID)) {
                m_results.push_back(record);
                shown.insert(key);
            }
        } else if (IsBroadcast(code)) {
            auto it = m_groups.find(key);
            if (it == m_groups.end()) {
                m_groups[key].append(record);
                m_results.push_back(record);
            } else {
                it->append(record);
            }
        } else if (code & kChannelBound) {
            if (ticked.contains(record.nodeID))
                m_results.push_back(record);
        } else {
            m_results.push_back(record);
        }
    }
}

void LocalLogViewTopWnd::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::ControlModifier)
        searchAbnormalLogInfo();
    CFuncPageViewLayerWidget::keyPressEvent(event);
}

void LocalLogViewTopWnd::searchAbnormalLogInfo()
{
    // The same range check as the normal search, before anything shown is cleared.
    unsigned int start = 0;
    unsigned int end = 0;
    if (!readTimes(start, end)) {
        Zanth_MessageBox::Error(T("IDCS_DATE_TIME_LIMIT"), this);
        return;
    }
    clearAllInfo();
    LogLockScope guard(m_lock);
    std::list<OSSIC_LOG_DEF::_abnormal_log_info> records;
    LOG_Flush();
    LOG_QueryRecord(start, end, records);
    m_abnormal.assign(records.begin(), records.end());
    std::stable_sort(m_abnormal.begin(), m_abnormal.end(),
                     [](const OSSIC_LOG_DEF::_abnormal_log_info& a, const OSSIC_LOG_DEF::_abnormal_log_info& b) {
                         return a.time < b.time;
                     });
    showOnePage();
    checkButtonState();
}

// ---- pages ----

int LocalLogViewTopWnd::recordCount() const
{
    return !m_results.empty() ? int(m_results.size()) : int(m_abnormal.size());
}

void LocalLogViewTopWnd::checkButtonState()
{
    const int count = recordCount();
    const int pages = (count + ROWS_PER_PAGE - 1) / ROWS_PER_PAGE;
    const int lastPage = (count - 1) / ROWS_PER_PAGE;
    m_first->setEnabled(m_page >= 1);
    m_previous->setEnabled(m_page >= 1);
    m_next->setEnabled(count != 0 && m_page < lastPage);
    m_last->setEnabled(count != 0 && m_page < lastPage);
    m_export->setEnabled(!m_results.empty() && m_thread == nullptr);
    const QString text = T("IDCS_CURRENT_PAGE_ALL_D_D_D");
    if (pages == 0)
        m_indicator->setText(text.arg(0).arg(0).arg(0));
    else
        m_indicator->setText(text.arg(m_page + 1).arg(pages).arg(count));
}

void LocalLogViewTopWnd::showOnePage()
{
    m_list->clear();
    if (!m_results.empty())
        showSystemLogOnePage();
    else
        showAbnormalLogOnePage();
    fitColumns();
}

void LocalLogViewTopWnd::showSystemLogOnePage()
{
    const std::size_t first = std::size_t(m_page) * ROWS_PER_PAGE;
    for (std::size_t i = first; i < m_results.size() && i < first + ROWS_PER_PAGE; ++i) {
        auto* item = new QTreeWidgetItem(m_list);
        const QStringList cells = rowTexts(m_results[i], int(i) + 1, m_groups);
        for (int c = 0; c < cells.size(); ++c) {
            item->setText(c, cells[c]);
            item->setTextAlignment(c, Qt::AlignCenter);
        }
    }
}

void LocalLogViewTopWnd::showAbnormalLogOnePage()
{
    const std::size_t first = std::size_t(m_page) * ROWS_PER_PAGE;
    for (std::size_t i = first; i < m_abnormal.size() && i < first + ROWS_PER_PAGE; ++i) {
        const OSSIC_LOG_DEF::_abnormal_log_info& r = m_abnormal[i];
        auto* item = new QTreeWidgetItem(m_list);
        const QStringList cells = {QString::number(i + 1),
                                   T("IDCS_EXECPTION_LOG"),
                                   QString(),
                                   timeText(r.time),
                                   FieldText(r.description, sizeof r.description),
                                   FieldText(r.source, sizeof r.source),
                                   QStringLiteral("%1 : %2").arg(FieldText(r.location, sizeof r.location)).arg(r.number)};
        for (int c = 0; c < cells.size(); ++c) {
            item->setText(c, cells[c]);
            item->setTextAlignment(c, Qt::AlignCenter);
        }
    }
}

void LocalLogViewTopWnd::setPage(int page)
{
    LogLockScope guard(m_lock);
    m_page = page;
    showOnePage();
    checkButtonState();
}

void LocalLogViewTopWnd::slot_firstPage()
{
    setPage(0);
}

void LocalLogViewTopWnd::slot_previewPage()
{
    setPage(m_page - 1);
}

void LocalLogViewTopWnd::slot_nextPage()
{
    setPage(m_page + 1);
}

void LocalLogViewTopWnd::slot_lastPage()
{
    setPage(std::max(0, (recordCount() - 1) / ROWS_PER_PAGE));
}

void LocalLogViewTopWnd::slot_logListDoubleClieked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    QString text;
    for (int c = 0; c < m_list->columnCount(); ++c)
        text += m_list->headerItem()->text(c) + QStringLiteral(" : ") + item->text(c) + QLatin1Char('\n');
    LogItemTextDlg box(text, this);
    box.exec();
}

void LocalLogViewTopWnd::OnBnClickedButtonSaveTime()
{
    CFunPageShortcutManager::Instance()->ExecuteShortcut(kMaintainShortcut, 0, _tagFunc_Page_Jump_Param{});
}

// ---- export ----

void LocalLogViewTopWnd::slot_exportLog()
{
    {
        LogLockScope guard(m_lock);
        if (m_list->topLevelItemCount() == 0 || m_results.empty())
            return;
    }
    const QString proposed = QStringLiteral("Log_%1.txt").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd hhmmss")));
    QString path = SystemPage::ChooseFile(this, SystemPage::FileDialog::Save, T("IDCS_SAVE_AS"), proposed,
                                          T("IDCS_TXT_FILE_ALL_FILE"))
                       .trimmed();
    if (path.isEmpty())
        return;
    if (path.endsWith(QLatin1Char('/'))) {
        Zanth_MessageBox::Error(T("IDCS_PROMPT_EMPTY_PATH"), this);
        return;
    }
    if (QFileInfo(path).suffix().isEmpty() || path.right(4).compare(QLatin1String(".txt"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".txt");
    m_search->setEnabled(false);
    m_export->setEnabled(false);
    delete m_thread;
    m_thread = new WriteLogThread(this, path, headerLine());
    connect(m_thread, &WriteLogThread::sig_finish, this, &LocalLogViewTopWnd::slot_writeLogFinish);
    m_thread->start(QThread::InheritPriority);
}

void LocalLogViewTopWnd::slot_writeLogFinish(int result)
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    m_search->setEnabled(true);
    m_export->setEnabled(!m_results.empty());
    if (result == WriteLogThread::WRITE_OPEN_FAILED)
        Zanth_MessageBox::Error(T("IDCS_OPEN_FILE_FAILED"), this);
    else if (result == WriteLogThread::WRITE_FAILED)
        Zanth_MessageBox::Error(T("IDCS_LOG_EXPORT_WRITE_FAIL"), this);
}

// ---- layout ----

void LocalLogViewTopWnd::paintEvent(QPaintEvent* event)
{
    layOut();
    CFuncPageViewLayerWidget::paintEvent(event);
}

void LocalLogViewTopWnd::resizeEvent(QResizeEvent* event)
{
    CFuncPageViewLayerWidget::resizeEvent(event);
    layOut();
}

// The number, type and time columns take what their texts need; content, user and node share
// the rest, each at least as wide as its texts on the page shown (the list then scrolls sideways).
void LocalLogViewTopWnd::fitColumns()
{
    const QFontMetrics fm(m_list->font());
    int mainWidth = 0;
    for (const char* key : {"IDCS_OPERATION_LOG", "IDCS_SYSTEM_LOG", "IDCS_ALARM_LOG", "IDCS_EXECPTION_LOG"})
        mainWidth = std::max(mainWidth, fm.horizontalAdvance(T(key)));
    int subWidth = 0;
    for (int bit = 4; bit < 32; ++bit)
        subWidth = std::max(subWidth, fm.horizontalAdvance(getChildTypeString(1u << bit)));
    const int fixed[4] = {fm.horizontalAdvance(QStringLiteral("00000")) + 16, mainWidth + 20, subWidth + 20,
                          fm.horizontalAdvance(QStringLiteral("0000/00/00 00:00:00")) + 20};
    const int usable = std::max(0, m_list->width() - 20);
    const int rest = std::max(usable - fixed[0] - fixed[1] - fixed[2] - fixed[3], 0);
    for (int c = 0; c < 4; ++c)
        m_list->setColumnWidth(c, fixed[c]);
    const int shares[3] = {40, 25, 35}; // content, user, node
    for (int k = 0; k < 3; ++k) {
        const int c = 4 + k;
        m_list->resizeColumnToContents(c);
        m_list->setColumnWidth(c, std::max(rest * shares[k] / 100, m_list->columnWidth(c)));
    }
}

void LocalLogViewTopWnd::layOut()
{
    const int w = width();
    const int h = height();
    m_container->setGeometry(0, 0, w, h);
    m_banner->setGeometry(0, 0, w, 6);
    const int boardWidth = std::max(200, w - 20);
    m_mainBoard->setGeometry(10, 14, boardWidth, 20);
    m_mainBoard->resizeItem(10, 14, boardWidth, 20);
    m_mainBoard->setGeometry(10, 14, boardWidth, m_mainBoard->m_height);
    int y = 14 + m_mainBoard->m_height + 4;
    m_subBoard->setGeometry(10, y, boardWidth, 20);
    m_subBoard->resizeItem(10, y, boardWidth, 20);
    m_subBoard->setGeometry(10, y, boardWidth, m_subBoard->m_height);
    y += m_subBoard->m_height + 6;
    m_startLabel->setGeometry(10, y, 110, 26);
    m_start->setGeometry(125, y, 200, 26);
    m_endLabel->setGeometry(335, y, 110, 26);
    m_end->setGeometry(450, y, 200, 26);
    m_search->setGeometry(670, y - 2, 100, 30);
    m_export->setGeometry(780, y - 2, 100, 30);
    m_maintain->setGeometry(890, y - 2, 140, 30);
    y += 40;
    const int bottom = h - 44;
    int x = 10;
    const int panelHeight = std::max(0, bottom - y);
    if (m_channelShown) {
        // Room for a channel's whole "device_channel" name beside its check box and icon.
        m_channelDlg->setGeometry(x, y, 280, panelHeight);
        x += 286;
    }
    if (m_userShown) {
        m_userDlg->setGeometry(x, y, 200, panelHeight);
        x += 206;
    }
    const int listWidth = std::max(0, w - 10 - x);
    m_list->setGeometry(x, y, listWidth, panelHeight);
    fitColumns();
    const int by = bottom + 8;
    m_first->setGeometry(10, by, 110, 30);
    m_previous->setGeometry(126, by, 110, 30);
    m_next->setGeometry(242, by, 110, 30);
    m_last->setGeometry(358, by, 110, 30);
    m_indicator->setGeometry(480, by, std::max(0, w - 490), 30);
}
