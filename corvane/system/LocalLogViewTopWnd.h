// The local log viewer: searches the local log by type, time, user and channel, shows the result
// 64 rows a page, shows a row in a detail box, exports the result to a text file, and (Control+F2)
// shows the abnormal log.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <list>
#include <set>
#include <vector>

#include "corvane/config/LocalOtherDataManager.h"
#include "corvane/views/FuncPageViewLayerWidget.h"
#include "layer3_abstract/MyLock.h"
#include "platform/quenby/Quenby.h"

class BEXDateTimeEdit;
class BEXLabel;
class BEXPushButton;
class LocalLogUserDlg;
class LogBoard;
class LogChannelDlg;
class QTreeWidgetItem;
class StretchImage;
class VistaTreeWidget;
class WaitingDlg;
class WriteLogThread;

// The records one list hook of the writer made: same user, code and second.
struct LogGroupKey
{
    unsigned int userID;
    unsigned int code;
    unsigned int time;
    bool operator==(const LogGroupKey& o) const { return userID == o.userID && code == o.code && time == o.time; }
};
uint qHash(const LogGroupKey& key, uint seed = 0);

using LogRecord = OSSIC_LOG_DEF::_alarm_log_info;
using LogGroupMap = QHash<LogGroupKey, QList<LogRecord>>;

class LocalLogViewTopWnd : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    enum { ROWS_PER_PAGE = 64 };

    explicit LocalLogViewTopWnd(QWidget* parent = nullptr);
    ~LocalLogViewTopWnd() override;

    // The texts of a record (any thread).
    static QString getMainTypeString(unsigned int code);
    static QString getChildTypeString(unsigned int groupBit);
    static bool getLogContent(const LogRecord& record, QString& content);
    // The seven cells of a result row (any thread): number, main type, sub type, time, content,
    // user or server, node.
    static QStringList rowTexts(const LogRecord& record, int number, const LogGroupMap& groups);
    // "2012/3/5 9:05:07" in local time.
    static QString timeText(unsigned int time);
    // The header line of the export: every column title followed by a TAB.
    QString headerLine() const;

    // The page's lock, result list and group map, for the export thread.
    CLock& lock() { return m_lock; }
    const std::vector<LogRecord>& results() const { return m_results; }
    const LogGroupMap& groups() const { return m_groups; }
    const std::vector<OSSIC_LOG_DEF::_abnormal_log_info>& abnormalResults() const { return m_abnormal; }
    int currentPage() const { return m_page; }
    bool isOperatorPage() const { return m_operator; }
    bool userFilterShown() const { return m_userShown; }
    bool channelFilterShown() const { return m_channelShown; }
    bool exportRunning() const { return m_thread != nullptr; }

    LogBoard* mainBoard() const { return m_mainBoard; }
    LogBoard* subBoard() const { return m_subBoard; }
    BEXDateTimeEdit* startEdit() const { return m_start; }
    BEXDateTimeEdit* endEdit() const { return m_end; }
    LocalLogUserDlg* userFilter() const { return m_userDlg; }
    LogChannelDlg* channelFilter() const { return m_channelDlg; }
    VistaTreeWidget* logList() const { return m_list; }
    BEXPushButton* searchButton() const { return m_search; }
    BEXPushButton* exportButton() const { return m_export; }
    BEXPushButton* firstButton() const { return m_first; }
    BEXPushButton* previousButton() const { return m_previous; }
    BEXPushButton* nextButton() const { return m_next; }
    BEXPushButton* lastButton() const { return m_last; }
    BEXLabel* pageIndicator() const { return m_indicator; }
    WaitingDlg* waitingBox() const { return m_waiting; }

public slots:
    void slot_getMainMask(tuint32 mask);
    void slot_getChildMask(tuint32 mask);
    void slot_searchLog();
    void slot_exportLog();
    void slot_writeLogFinish(int result);
    void OnBnClickedButtonSaveTime();
    void slot_firstPage();
    void slot_previewPage();
    void slot_nextPage();
    void slot_lastPage();
    void slot_logListDoubleClieked(QTreeWidgetItem* item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initWidget();
    void initConnect();
    void initStyleSheet();
    void checkButtonState();
    void clearAllInfo();
    void showOnePage();
    void showSystemLogOnePage();
    void showAbnormalLogOnePage();
    void searchAbnormalLogInfo();
    void finishSearch();
    void layOut();
    void fitColumns();
    void setPage(int page);
    int recordCount() const;
    // The edits' times in seconds; false when one lies outside 0 .. 0xFFFFFFFE.
    bool readTimes(unsigned int& start, unsigned int& end) const;
    void filterAndGroup(const std::list<LogRecord>& records, const std::set<unsigned int>& users);

    std::vector<LogRecord> m_results;
    std::vector<OSSIC_LOG_DEF::_abnormal_log_info> m_abnormal;
    LogGroupMap m_groups;
    int m_page = 0;
    bool m_operator = false;
    bool m_userShown = true;
    bool m_channelShown = true;
    WriteLogThread* m_thread = nullptr;
    CLock m_lock;

    QWidget* m_container = nullptr;
    StretchImage* m_banner = nullptr;
    LogBoard* m_mainBoard = nullptr;
    LogBoard* m_subBoard = nullptr;
    BEXLabel* m_startLabel = nullptr;
    BEXDateTimeEdit* m_start = nullptr;
    BEXLabel* m_endLabel = nullptr;
    BEXDateTimeEdit* m_end = nullptr;
    LogChannelDlg* m_channelDlg = nullptr;
    LocalLogUserDlg* m_userDlg = nullptr;
    BEXPushButton* m_search = nullptr;
    BEXPushButton* m_export = nullptr;
    BEXPushButton* m_maintain = nullptr;
    BEXPushButton* m_first = nullptr;
    BEXPushButton* m_previous = nullptr;
    BEXPushButton* m_next = nullptr;
    BEXPushButton* m_last = nullptr;
    BEXLabel* m_indicator = nullptr;
    VistaTreeWidget* m_list = nullptr;
    WaitingDlg* m_waiting = nullptr;
};
