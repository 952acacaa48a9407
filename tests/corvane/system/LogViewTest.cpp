// The local log viewer, its texts, export, filters and the retention page, on a temporary program
// folder with the real log library, user library and node tree.
#include "SystemPagesFixture.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/corvane/widgets/CellFit.h"
#include "tests/tandrel/PackFixture.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSettings>
#include <QTreeWidgetItemIterator>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <thread>

#include "corvane/system/LocalLogViewTopWnd.h"
#include "corvane/views/LogBoard.h"
#include "corvane/system/LogFilters.h"
#include "corvane/system/LogMaintainDlg.h"
#include "corvane/system/SystemPageSupport.h"
#include "corvane/system/WriteLogThread.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/WaitingDlg.h"
#include "lexora/Lexora.h"
#include "platform/ospry/Ospry.h"
#include "platform/quenby/Quenby.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"

using namespace tandrel_test;

namespace {

// The expected side uses the same string table as the pages, so comparisons do not depend on the
// language loaded.
QString T(const char* key)
{
    return LANGUAGE_SRC_GetResourceString(key);
}

// Runs the event loop until the condition holds (bounded generously).
bool WaitFor(const std::function<bool()>& condition)
{
    // The condition is tested before any event is handled, so one that already holds runs no
    // events at all.
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        // Gives up after 20 seconds and returns false, so a missing signal shows as a failed check
        // and not as a hanging test.
        if (timer.elapsed() > 20000)
            return false;
        // Signals queued from worker threads are delivered here, on the test's thread; without
        // this call the awaited change could never arrive.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Builds the time in the local zone, and the tests compare it with texts and edits in local time
// too, so the results do not depend on the machine's zone. Without the time arguments it means
// midnight.
unsigned int Secs(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return static_cast<unsigned int>(QDateTime(QDate(y, mo, d), QTime(h, mi, s)).toSecsSinceEpoch());
}

// Reads one column over the top-level rows only, in the order shown; for a tree it would leave out
// the children.
QStringList Column(QTreeWidget* list, int column)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

// Ids of the nodes that SetUp puts into the tree, plus the operator account. Ids outside this
// list, such as 999 or 55, serve the tests as unknown nodes and users.
enum : unsigned int { DEV_GATE = 10, CH_DOOR = 11, CH_HALL = 12, CH_YARD = 13, CH_ROOF = 14, DEV_SHED = 20, CH_SHED = 21,
                      AREA_NORTH = 100, AREA_SOUTH = 101, USER_OP = 3 };

// Runs the real viewer on a temporary folder. Tests seed the log, set a range and filters through
// the helpers, search, and then read the rows. The page is built on the first call of page(), so
// the login and the seeding have to come before it where they matter.
class LogViewTest : public SystemPagesTest
{
protected:
    // The order counts: the base fixture provides the folder that the log files are opened in, and
    // the nodes must be in place before a page fills its filters.
    void SetUp() override
    {
        SystemPagesTest::SetUp();
        const UserRow op{USER_OP, "op", "pw", 2, false};
        m_folder.mirrorUsers(&op, 1);
        ASSERT_TRUE(LOG_Initial(QFile::encodeName(path("SystemLog.dat")).constData(),
                                QFile::encodeName(path("AbnormalLog.dat")).constData(), 0x1201));
        PackBuilder b;
        // Door and Hall are placed in North, both devices in South. Yard and Roof have no area of
        // their own, so in the channel tree they appear below Gate in South.
        b.Add(DEV, OPERATOR_ADD, std::vector<_ncfg_device_info>{Device(DEV_GATE, "Gate"), Device(DEV_SHED, "Shed")})
            .Add(CH, OPERATOR_ADD,
                 std::vector<_ncfg_device_ch_info>{Channel(DEV_GATE, 0, CH_DOOR, "Door"), Channel(DEV_GATE, 1, CH_HALL, "Hall"),
                                                   Channel(DEV_GATE, 2, CH_YARD, "Yard"), Channel(DEV_GATE, 3, CH_ROOF, "Roof"),
                                                   Channel(DEV_SHED, 0, CH_SHED, "Inside")})
            .Add(AREA, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(AREA_NORTH, "North"), Area(AREA_SOUTH, "South")})
            .Add(ATREE, OPERATOR_ADD,
                 std::vector<_ncfg_disptch_device_info>{Relation(CH_DOOR, AREA_NORTH), Relation(CH_HALL, AREA_NORTH),
                                                        Relation(DEV_GATE, AREA_SOUTH), Relation(DEV_SHED, AREA_SOUTH)});
        TANDREL_UpdateNodeInfo(&b);
    }
    void TearDown() override
    {
        // The page goes first, while the log library it searches is still open.
        m_page.reset();
        // The test clock, the file chooser and the write limit are static and outlive the fixture,
        // so each is put back here; a leftover write limit, for instance, would break the next
        // export test.
        LOG_SetTestClock(0);
        LOG_Quit();
        SystemPage::SetFileChooser(SystemPage::FileChooser());
        WriteLogThread::SetFailAfterBytes(-1);
        SystemPagesTest::TearDown();
    }

    // Builds the page on the first call and returns the same one until m_page is reset. Tests
    // reset it to start with fresh boards and filters, or to have the page built for another
    // login.
    LocalLogViewTopWnd* page()
    {
        if (!m_page) {
            m_page = std::make_unique<LocalLogViewTopWnd>();
            m_page->resize(1200, 700);
            // The page has to be shown, because isVisible() on its parts is false while the window
            // is hidden.
            m_page->show();
            // The filters fill themselves from queued signals.
            WaitFor([this] { return m_page->userFilter()->list()->topLevelItemCount() > 0; });
            WaitFor([this] { return m_page->channelFilter()->tree()->topLevelItemCount() > 0; });
        }
        return m_page.get();
    }
    // Calls page(), so it builds the page if there is none yet; a login meant for the page has to
    // happen earlier.
    void setRange(unsigned int start, unsigned int end)
    {
        page()->startEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(start));
        page()->endEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(end));
    }
    // Clicks search and waits until the rows are shown; returns the texts of the boxes shown.
    std::vector<QString> search()
    {
        // In place before the click, because a refused search shows its box while click() is still
        // running.
        BoxCloser boxes;
        page()->searchButton()->click();
        // The end of a search shows as an enabled button with the waiting box gone. A refused
        // search passes this at once, so both outcomes use the same helper.
        EXPECT_TRUE(WaitFor([this] { return page()->searchButton()->isEnabled() && !page()->waitingBox()->isVisible(); }));
        return boxes.texts;
    }
    // Sets every item of the tree, not just the wanted ones: what is not listed gets unticked. An
    // empty list therefore clears the whole filter, areas and devices included.
    void tickChannels(std::initializer_list<unsigned int> ids)
    {
        const std::set<unsigned int> wanted(ids);
        for (QTreeWidgetItemIterator it(page()->channelFilter()->tree()); *it; ++it) {
            const unsigned int id = (*it)->data(0, Qt::UserRole).toUInt();
            (*it)->setData(0, Qt::CheckStateRole, wanted.count(id) ? Qt::Checked : Qt::Unchecked);
        }
    }
    // Chooses groups as a user would, through the button's own click slot. On a fresh board the
    // first choice leaves All and narrows to that group, and later ones add to it. An empty list
    // presses nothing, which leaves every group chosen.
    void selectSub(const std::vector<unsigned int>& masks)
    {
        for (OptionButton* b : page()->subBoard()->subButtons())
            for (unsigned int m : masks)
                if (b->m_mask == m) {
                    b->setSelect(true);
                    b->slot_clicked();
                }
    }
    // Reads the log past the page. The flush comes first so that records just handed over are
    // found, and the range is wide enough for the seeded 2012 records and those stamped with the
    // present time.
    std::list<OSSIC_LOG_DEF::_alarm_log_info> records(unsigned int mask)
    {
        LOG_Flush();
        std::list<OSSIC_LOG_DEF::_alarm_log_info> out;
        LOG_QueryRecord(mask, 0, 0xFFFFFFFE, 0, out);
        return out;
    }
    // Writes records one second apart, so their order is fixed and record n can be recognized by
    // its time, start + n - 1.
    void seedOperations(int count, unsigned int start)
    {
        for (int i = 0; i < count; ++i)
            LOG_AddOperateLogRecord(0x8001, USER_SUPER, "super", 0x1201, 0, 1, start + unsigned(i));
        LOG_Flush();
    }

    std::unique_ptr<LocalLogViewTopWnd> m_page;
};

// ---- texts ----

struct TextCase
{
    unsigned int code;
    // Matters only for codes with a result text: 1 reads as success, and both 0 and 2 read as
    // failure.
    signed char success;
    const char* main;
    const char* sub;
    const char* content; // null: no content
    const char* result;  // appended after ": ", or null
};

// Checks the three static text functions against a table of codes. No page is needed for this.
TEST_F(LogViewTest, EveryCodeReadsAsItsThreeTexts)
{
    // Among the codes are some with a known group but no content, such as 0x13 and 0x403, for
    // which getLogContent must return false. 0x1002 appears with both outcomes to show that it
    // never gets a result text, and the 7 at 0x2003 is ignored in the same way.
    const TextCase cases[] = {
        {0x11, 1, "IDCS_SYSTEM_LOG", "IDCS_LOGIN_LOGOUT", "IDCS_LOGIN_SUCCESS", nullptr},
        {0x12, 1, "IDCS_SYSTEM_LOG", "IDCS_LOGIN_LOGOUT", "IDCS_LOGOUT", nullptr},
        {0x13, 1, "IDCS_SYSTEM_LOG", "IDCS_LOGIN_LOGOUT", nullptr, nullptr},
        {0x21, 1, nullptr, "IDCS_SERVER_LOG", "IDCS_SYSTEM_STARTUP", nullptr},
        {0x22, 1, nullptr, "IDCS_SERVER_LOG", "IDCS_SYSTEM_CLOSE", nullptr},
        {0x23, 1, nullptr, "IDCS_SERVER_LOG", "IDCS_SYSTEM_ABNORMAL_CLOSE", nullptr},
        {0x24, 1, nullptr, "IDCS_SERVER_LOG", "IDCS_START_SERVER", nullptr},
        {0x25, 0, nullptr, "IDCS_SERVER_LOG", "IDCS_START_SERVER", nullptr},
        {0x26, 1, nullptr, "IDCS_SERVER_LOG", "IDCS_STOP_SERVER", nullptr},
        {0x27, 1, nullptr, "IDCS_SERVER_LOG", "IDCS_START_SERVER_SUCCESS", nullptr},
        {0x28, 1, nullptr, "IDCS_SERVER_LOG", "IDCS_START_SERVER_FAIL", nullptr},
        {0x29, 1, nullptr, "IDCS_SERVER_LOG", "IDCS_SERVER_STOP_ABNORMAL", nullptr},
        {0x2A, 1, nullptr, "IDCS_SERVER_LOG", "IDCS_AUTO_RECONNECT_SUCCESS", nullptr},
        {0x40, 1, "IDCS_ALARM_LOG", "IDCS_MOTION_DETECT", "IDCS_ALARM_MOTION_LOG", nullptr},
        {0x80, 1, "IDCS_ALARM_LOG", "IDCS_SENSOR_ALARM", "IDCS_SENSOR_ALARM_LOG", nullptr},
        {0x100, 1, "IDCS_ALARM_LOG", "IDCS_VIDEO_LOSS_ALARM", "IDCS_VIDEO_LOSS_ALARM_LOG", nullptr},
        {0x401, 1, "IDCS_OPERATION_LOG", "IDCS_LOG_SEARCH", "IDCS_SEARCH_LOG_LOG", nullptr},
        {0x402, 1, "IDCS_OPERATION_LOG", "IDCS_LOG_SEARCH", "IDCS_DEVICE_LOG", nullptr},
        {0x403, 1, "IDCS_OPERATION_LOG", "IDCS_LOG_SEARCH", nullptr, nullptr},
        {0x801, 1, "IDCS_OPERATION_LOG", "IDCS_LIVE_PREVIEW", "IDCS_REQUEST_LIVE", nullptr},
        {0x802, 1, "IDCS_OPERATION_LOG", "IDCS_LIVE_PREVIEW", "IDCS_CLOSE_LIVE", nullptr},
        {0x803, 1, "IDCS_OPERATION_LOG", "IDCS_LIVE_PREVIEW", nullptr, nullptr},
        {0x805, 1, "IDCS_OPERATION_LOG", "IDCS_LIVE_PREVIEW", "IDCS_DWELL_GROUP_LOG", nullptr},
        {0x806, 1, "IDCS_OPERATION_LOG", "IDCS_LIVE_PREVIEW", "IDCS_STOP_DWELL_GROUP", nullptr},
        {0x807, 1, "IDCS_OPERATION_LOG", "IDCS_LIVE_PREVIEW", "IDCS_CHANNEL_DWELL", nullptr},
        {0x808, 1, "IDCS_OPERATION_LOG", "IDCS_LIVE_PREVIEW", "IDCS_STOP_CHANNEL_DWELL", nullptr},
        {0x1001, 1, "IDCS_OPERATION_LOG", "IDCS_RECORD_REPLAY", "IDCS_REQUEST_PLAYBACK", "IDCS_SUCCESS"},
        {0x1001, 0, "IDCS_OPERATION_LOG", "IDCS_RECORD_REPLAY", "IDCS_REQUEST_PLAYBACK", "IDCS_FAIL_LOG"},
        {0x1002, 0, "IDCS_OPERATION_LOG", "IDCS_RECORD_REPLAY", "IDCS_PLAYBACK_END", nullptr},
        {0x1002, 1, "IDCS_OPERATION_LOG", "IDCS_RECORD_REPLAY", "IDCS_PLAYBACK_END", nullptr},
        {0x1003, 2, "IDCS_OPERATION_LOG", "IDCS_RECORD_REPLAY", "IDCS_REQUEST_EVENT", "IDCS_FAIL_LOG"},
        {0x1004, 1, "IDCS_OPERATION_LOG", "IDCS_RECORD_REPLAY", "IDCS_REQUEST_DEVICE_PLAYBACK", "IDCS_SUCCESS"},
        {0x1005, 1, "IDCS_OPERATION_LOG", "IDCS_RECORD_REPLAY", "IDCS_DEVICE_PLAYBACK_OVER", nullptr},
        {0x1006, 0, "IDCS_OPERATION_LOG", "IDCS_RECORD_REPLAY", "IDCS_REQUEST_DEVICE_RECORD_EVENT", "IDCS_FAIL_LOG"},
        {0x1007, 1, "IDCS_OPERATION_LOG", "IDCS_RECORD_REPLAY", "IDCS_REQUEST_PLAYBACK_RECORD", "IDCS_SUCCESS"},
        {0x1008, 1, "IDCS_OPERATION_LOG", "IDCS_RECORD_REPLAY", "IDCS_STOP_PLAYBACK_RECORD", nullptr},
        {0x1009, 1, "IDCS_OPERATION_LOG", "IDCS_RECORD_REPLAY", nullptr, nullptr},
        {0x100A, 1, "IDCS_OPERATION_LOG", "IDCS_RECORD_REPLAY", nullptr, nullptr},
        {0x2001, 1, "IDCS_OPERATION_LOG", "IDCS_PTZ_OPERATION", "IDCS_OPEN_CRUISE", nullptr},
        {0x2002, 1, "IDCS_OPERATION_LOG", "IDCS_PTZ_OPERATION", "IDCS_CLOSE_CRUISE", nullptr},
        {0x2003, 7, "IDCS_OPERATION_LOG", "IDCS_PTZ_OPERATION", "IDCS_OPEN_PRESET", nullptr},
        {0x2004, 1, "IDCS_OPERATION_LOG", "IDCS_PTZ_OPERATION", "IDCS_PTZ_CTRL_DIRECTION", nullptr},
        {0x2005, 1, "IDCS_OPERATION_LOG", "IDCS_PTZ_OPERATION", "IDCS_START_TRACK", nullptr},
        {0x2006, 1, "IDCS_OPERATION_LOG", "IDCS_PTZ_OPERATION", "IDCS_STOP_TRACK", nullptr},
        {0x2007, 1, "IDCS_OPERATION_LOG", "IDCS_PTZ_OPERATION", "IDCS_START_SCAN", nullptr},
        {0x2008, 1, "IDCS_OPERATION_LOG", "IDCS_PTZ_OPERATION", "IDCS_STOP_SCAN", nullptr},
        {0x2009, 1, "IDCS_OPERATION_LOG", "IDCS_PTZ_OPERATION", "IDCS_PTZ_CTRL", nullptr},
        {0x4001, 1, "IDCS_OPERATION_LOG", "IDCS_DEVICE_PARAMETER_CONFIG", "IDCS_REBOOT_DEVICE", nullptr},
        {0x4002, 1, "IDCS_OPERATION_LOG", "IDCS_DEVICE_PARAMETER_CONFIG", "IDCS_DEFAULT_SETTING", nullptr},
        {0x4003, 1, "IDCS_OPERATION_LOG", "IDCS_DEVICE_PARAMETER_CONFIG", "IDCS_CHANGE_DEV_CONFIG", nullptr},
        {0x4004, 1, "IDCS_OPERATION_LOG", "IDCS_DEVICE_PARAMETER_CONFIG", nullptr, nullptr},
        {0x4005, 1, "IDCS_OPERATION_LOG", "IDCS_DEVICE_PARAMETER_CONFIG", nullptr, nullptr},
        {0x8001, 1, "IDCS_OPERATION_LOG", "IDCS_SYSTEM_CONFIGURATION", "IDCS_SAVE_SYSTEM_CONFIG", "IDCS_SUCCESS"},
        {0x8001, 0, "IDCS_OPERATION_LOG", "IDCS_SYSTEM_CONFIGURATION", "IDCS_SAVE_SYSTEM_CONFIG", "IDCS_FAIL_LOG"},
        {0x8001, 2, "IDCS_OPERATION_LOG", "IDCS_SYSTEM_CONFIGURATION", "IDCS_SAVE_SYSTEM_CONFIG", "IDCS_FAIL_LOG"},
        {0x8002, 1, "IDCS_OPERATION_LOG", "IDCS_SYSTEM_CONFIGURATION", "IDCS_SAVE_EMPA_CONFIG", "IDCS_SUCCESS"},
        {0x10001, 1, "IDCS_OPERATION_LOG", "IDCS_TALKBACK", "IDCS_PTZ_TALKBACK", nullptr},
        {0x10002, 1, "IDCS_OPERATION_LOG", "IDCS_TALKBACK", "IDCS_TALKBACK_END", nullptr},
        {0x10003, 1, "IDCS_OPERATION_LOG", "IDCS_TALKBACK", "IDCS_TALKBACK_RECORD", nullptr},
        {0x10004, 1, "IDCS_OPERATION_LOG", "IDCS_TALKBACK", "IDCS_STOP_TALKBACK_RECORD", nullptr},
        {0x10005, 1, "IDCS_OPERATION_LOG", "IDCS_TALKBACK", "IDCS_START_BROADCAST", nullptr},
        {0x10006, 1, "IDCS_OPERATION_LOG", "IDCS_TALKBACK", "IDCS_STOP_BROADCAST", nullptr},
        {0x40001, 1, "IDCS_SYSTEM_LOG", "IDCS_DEVICE_ONLINE_LOG", "IDCS_DEVICE_ONLINE", nullptr},
        {0x40002, 1, "IDCS_SYSTEM_LOG", "IDCS_DEVICE_ONLINE_LOG", "IDCS_DEVICE_OFFLINE", nullptr},
        {0x12345, 1, "IDCS_OPERATION_LOG", nullptr, nullptr, nullptr},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(QString::number(c.code, 16).toStdString() + " success " + std::to_string(c.success));
        OSSIC_LOG_DEF::_alarm_log_info r{};
        r.code = c.code;
        r.success = c.success;
        EXPECT_EQ(LocalLogViewTopWnd::getMainTypeString(c.code), c.main ? T(c.main) : QString());
        // The group is the code with its low four bits cleared: 0x2A gives 0x20 and 0x1007 gives
        // 0x1000. 0x12345 gives 0x12340, which is several bits and no single group, so its sub
        // type is empty.
        EXPECT_EQ(LocalLogViewTopWnd::getChildTypeString(c.code & ~0xFu), c.sub ? T(c.sub) : QString());
        // Starts with a leftover text, so a code without content must also empty the string and
        // not merely return false.
        QString content = QStringLiteral("old");
        EXPECT_EQ(LocalLogViewTopWnd::getLogContent(r, content), c.content != nullptr);
        QString expected = c.content ? T(c.content) : QString();
        if (c.result)
            expected += QStringLiteral(": ") + T(c.result);
        EXPECT_EQ(content, expected);
        // Both sides of the comparison above read the same table, so an id missing there would
        // compare equal as two empty texts. This line catches that.
        EXPECT_FALSE(c.content && T(c.content).isEmpty()) << "no text for " << c.content;
    }
    // The function wants one bare group: neither two bits together, 0x30, nor a group with low
    // bits still set, 0x41, has a name.
    EXPECT_EQ(LocalLogViewTopWnd::getChildTypeString(0x30), QString());
    EXPECT_EQ(LocalLogViewTopWnd::getChildTypeString(0x41), QString());
}

TEST(LogViewTimeText, YearMonthDayHourWithoutZerosMinuteSecondWithTwo)
{
    EXPECT_EQ(LocalLogViewTopWnd::timeText(Secs(2012, 3, 5, 9, 5, 7)), QStringLiteral("2012/3/5 9:05:07"));
    EXPECT_EQ(LocalLogViewTopWnd::timeText(Secs(2026, 12, 17, 23, 59, 0)), QStringLiteral("2026/12/17 23:59:00"));
}

// ---- set-up and boards ----

struct BoardCase
{
    unsigned int user;
    // Compared as whole vectors, so the order of the buttons is checked along with their masks.
    std::vector<unsigned int> mainMasks;
    std::vector<unsigned int> subMasks;
    bool operatorFlag;
};

TEST_F(LogViewTest, TheBoardsFollowTheLoginUsersLevel)
{
    // A main mask is the sum of its groups: 0x40 + 0x80 + 0x100 = 0x1C0, and 0x400 up to 0x10000
    // gives 0x1FC00. The operator loses the alarm groups and 0x40000, which leaves 0x10 of
    // 0x40010. User 77 has no account and gets the operation groups alone.
    const BoardCase cases[] = {
        {USER_SUPER, {0x1FC00, 0x40010, 0x1C0},
         {0x10, 0x40, 0x80, 0x100, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000, 0x10000, 0x40000}, false},
        {USER_ADMIN, {0x1FC00, 0x40010, 0x1C0},
         {0x10, 0x40, 0x80, 0x100, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000, 0x10000, 0x40000}, false},
        {USER_OP, {0x1FC00, 0x10}, {0x10, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000, 0x10000}, true},
        {77, {0x1FC00}, {0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000, 0x10000}, false},
    };
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(c.user);
        login(c.user);
        // A new page for each login and not the shared page(), which would keep the boards of the
        // first user.
        LocalLogViewTopWnd view;
        std::vector<unsigned int> mains, subs;
        for (OptionButton* b : view.mainBoard()->subButtons())
            mains.push_back(b->m_mask);
        for (OptionButton* b : view.subBoard()->subButtons())
            subs.push_back(b->m_mask);
        EXPECT_EQ(mains, c.mainMasks);
        EXPECT_EQ(subs, c.subMasks);
        EXPECT_EQ(view.isOperatorPage(), c.operatorFlag);
        // Every group offered, so both filter panels are wanted, the user filter not for an operator.
        EXPECT_TRUE(view.channelFilterShown());
        EXPECT_EQ(view.userFilterShown(), !c.operatorFlag);
        for (OptionButton* b : view.subBoard()->subButtons())
            EXPECT_EQ(b->text(), LocalLogViewTopWnd::getChildTypeString(b->m_mask));
    }
}

TEST_F(LogViewTest, TheFilterPanelsFollowTheSubMask)
{
    // A panel is wanted as soon as one chosen group needs it: 0x80 alone needs no channels, but
    // together with 0x100 it does.
    const struct
    {
        unsigned int mask;
        bool channel, user;
    } cases[] = {{0x40, true, false}, {0x80, false, false}, {0x10, false, true}, {0x400, false, true},
                 {0x800, true, true}, {0x40000, false, false}, {0x100 | 0x80, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        page()->slot_getChildMask(c.mask);
        EXPECT_EQ(page()->channelFilterShown(), c.channel);
        EXPECT_EQ(page()->userFilterShown(), c.user);
        // Compares what the page wants with what is on the screen, so a flag changed without
        // moving the panel fails.
        EXPECT_EQ(page()->channelFilter()->isVisible(), c.channel);
        EXPECT_EQ(page()->userFilter()->isVisible(), c.user);
    }
}

TEST_F(LogViewTest, ANewPageShowsNothingAndTodaysRange)
{
    LocalLogViewTopWnd* p = page();
    EXPECT_EQ(p->pageIndicator()->text(), T("IDCS_CURRENT_PAGE_ALL_D_D_D").arg(0).arg(0).arg(0));
    for (QPushButton* b : {p->firstButton(), p->previousButton(), p->nextButton(), p->lastButton(), p->exportButton()})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(p->startEdit()->dateTime(), QDateTime(QDate::currentDate(), QTime(0, 0, 0)));
    EXPECT_EQ(p->endEdit()->dateTime(), QDateTime(QDate::currentDate(), QTime(23, 59, 59)));
    EXPECT_EQ(p->startEdit()->displayFormat(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // The columns, as the other tests read them: 0 number, 1 main type, 2 sub type, 3 time, 4
    // content, 5 user, 6 node names.
    EXPECT_EQ(p->logList()->columnCount(), 7);
}

// ---- search ----

struct SearchCase
{
    const char* what;
    QDateTime start, end;
    std::vector<unsigned int> sub; // empty: all
    // False unticks every channel before the search.
    bool channel;
    const char* box; // null: runs
};

// For each case a good search comes first and then the one under test on the same page, so a
// refusal can be told from an empty result: the three earlier rows have to survive it.
TEST_F(LogViewTest, SearchChecksAndTheirBoxes)
{
    // An earlier result that a refused search must leave in place.
    seedOperations(3, Secs(2012, 3, 2));
    const QDateTime a(QDate(2012, 3, 1), QTime(0, 0, 0));
    const QDateTime week(QDate(2012, 3, 8), QTime(0, 0, 0));
    // The one-week limit is inclusive: 1 to 8 March runs, a second more is refused. The last two
    // rows differ by the sensor group only. It has no channel filter, so a search that includes it
    // may run with no channel ticked.
    const SearchCase cases[] = {
        {"exactly a week", a, week, {}, true, nullptr},
        {"a week and a second", a, week.addSecs(1), {}, true, "IDCS_PROMPT_SEARCH_ONE_WEEK_LOG"},
        {"end before start", week, a, {}, true, "IDCS_PROMPT_INQUIRE_START_END_TIME"},
        {"start in 1969", QDateTime(QDate(1969, 12, 31), QTime(0, 0, 0)), a, {}, true, "IDCS_DATE_TIME_LIMIT"},
        {"only channel groups, none ticked", a, week, {0x40, 0x100}, false, "IDCS_SELECT_MP"},
        {"nothing ticked but a sensor alarm too", a, week, {0x40, 0x100, 0x80}, false, nullptr},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The boards and filters keep their state, so every case starts with a new page.
        login(USER_SUPER);
        m_page.reset();
        page();
        setRange(a.toSecsSinceEpoch(), week.toSecsSinceEpoch());
        ASSERT_TRUE(search().empty());
        ASSERT_EQ(page()->results().size(), 3u);
        // A search writes a log record of its own, so the count is taken after the first one.
        // Those records carry the present time and fall outside the 2012 range, which is why the
        // result stays at three rows in each case.
        const std::size_t searches = records(0x400).size();

        page()->startEdit()->setDateTime(c.start);
        page()->endEdit()->setDateTime(c.end);
        selectSub(c.sub);
        if (!c.channel)
            tickChannels({});
        const std::vector<QString> boxes = search();
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], T(c.box));
            EXPECT_EQ(page()->results().size(), 3u);
            EXPECT_EQ(page()->logList()->topLevelItemCount(), 3);
            EXPECT_TRUE(page()->exportButton()->isEnabled());
            // A refused search leaves no trace in the log.
            EXPECT_EQ(records(0x400).size(), searches);
        } else {
            EXPECT_TRUE(boxes.empty());
            const auto written = records(0x400);
            // A search that runs leaves exactly one record, of code 0x401 and bound to no node.
            ASSERT_EQ(written.size(), searches + 1);
            EXPECT_EQ(written.back().code, 0x401u);
            EXPECT_EQ(written.back().nodeID, 0u);
            EXPECT_EQ(written.back().success, 1);
        }
    }
}

// Covers the three ways a record meets the channel filter: dwell members merge into one row,
// broadcasts pass whatever is ticked, and alarm records follow their own channel, except the
// sensor alarm, which passes too.
TEST_F(LogViewTest, DwellGroupsBroadcastsAndChannelBoundRecordsFollowTheFilters)
{
    const unsigned int t = Secs(2012, 3, 2, 10);
    // Four records of one code, user and second, one per channel; the page shows them as a single
    // row that names all four.
    for (unsigned int ch : {CH_DOOR, CH_HALL, CH_YARD, CH_ROOF})
        LOG_AddOperateLogRecord(0x805, USER_SUPER, "super", 0x1201, ch, 1, t);
    // Broadcasts name devices, not channels. 999 is not in the tree, so it adds nothing to the
    // joined names.
    for (unsigned int dev : {unsigned(DEV_GATE), unsigned(DEV_SHED), 999u})
        LOG_AddOperateLogRecord(0x10005, USER_SUPER, "super", 0x1201, dev, 1, t + 1);
    // Alarm records take no time argument and are stamped with the library's clock. Setting it to
    // t + 2 puts them inside the range and after the operation records.
    LOG_SetTestClock(t + 2);
    LOG_AddAlarmLogRecord(0x40, CH_DOOR, 0x81);
    LOG_AddAlarmLogRecord(0x100, CH_YARD, 0x81);
    // 30 is no node of this tree, so the row's node column is expected to be empty.
    LOG_AddAlarmLogRecord(0x80, 30, 0x302);
    LOG_Flush();
    const QString gate = "Gate_";
    const QString group = gate + "Door; " + gate + "Hall; " + gate + "Yard; " + gate + "Roof; ";

    // With only Yard ticked, the dwell row still lists all four channels, since one passing member
    // is enough to show the group. With nothing ticked, the broadcast and sensor rows remain.
    const struct
    {
        const char* what;
        std::initializer_list<unsigned int> ticked;
        QStringList codes; // content column
        QStringList nodes;
    } cases[] = {
        {"all ticked", {CH_DOOR, CH_HALL, CH_YARD, CH_ROOF, CH_SHED},
         {T("IDCS_DWELL_GROUP_LOG"), T("IDCS_START_BROADCAST"), T("IDCS_ALARM_MOTION_LOG"), T("IDCS_VIDEO_LOSS_ALARM_LOG"),
          T("IDCS_SENSOR_ALARM_LOG")},
         {group, "Gate; Shed; ", gate + "Door", gate + "Yard", ""}},
        {"only the third channel", {CH_YARD},
         {T("IDCS_DWELL_GROUP_LOG"), T("IDCS_START_BROADCAST"), T("IDCS_VIDEO_LOSS_ALARM_LOG"), T("IDCS_SENSOR_ALARM_LOG")},
         {group, "Gate; Shed; ", gate + "Yard", ""}},
        {"none ticked", {}, {T("IDCS_START_BROADCAST"), T("IDCS_SENSOR_ALARM_LOG")}, {"Gate; Shed; ", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setRange(Secs(2012, 3, 1), Secs(2012, 3, 8));
        selectSub({0x800, 0x10000, 0x40, 0x80, 0x100});
        tickChannels(c.ticked);
        search();
        EXPECT_EQ(Column(page()->logList(), 4), c.codes);
        EXPECT_EQ(Column(page()->logList(), 6), c.nodes);
        // Dropped at the end of each round, so the next choice of groups starts from a board with
        // All chosen instead of adding to this one.
        m_page.reset();
    }
    // The dwell row stands for its third member when only that one is ticked.
    setRange(Secs(2012, 3, 1), Secs(2012, 3, 8));
    selectSub({0x800});
    tickChannels({CH_YARD});
    search();
    // The four dwell records count as one result, not four.
    ASSERT_EQ(page()->results().size(), 1u);
    EXPECT_EQ(page()->results()[0].nodeID, unsigned(CH_YARD));
}

TEST_F(LogViewTest, UsersOfInterestSelectLoginAndOperationRecords)
{
    const unsigned int t = Secs(2012, 3, 2, 10);
    // Login records are stamped by the library too, so the clock is moved into the range before
    // they are written.
    LOG_SetTestClock(t);
    LOG_AddLoginLogRecord(0x11, USER_SUPER, "super", 0x1201);
    LOG_AddLoginLogRecord(0x11, USER_OP, "op", 0x1201);
    // Account 55 does not exist, so the user filter has no item for it.
    LOG_AddLoginLogRecord(0x12, 55, "gone", 0x1201);
    LOG_AddOperateLogRecord(0x8001, USER_OP, "op", 0x1201, 0, 1, t + 1);
    LOG_AddOperateLogRecord(0x8001, USER_SUPER, "super", 0x1201, 0, 1, t + 2);
    LOG_Flush();

    // An administrator who ticked nobody gets no login records.
    login(USER_ADMIN);
    // This builds the page, so the login has to stand above it: the boards and the user filter
    // depend on who is logged in.
    setRange(Secs(2012, 3, 1), Secs(2012, 3, 8));
    selectSub({0x10});
    for (int i = 0; i < page()->userFilter()->list()->topLevelItemCount(); ++i)
        page()->userFilter()->list()->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    search();
    EXPECT_EQ(page()->results().size(), 0u);
    EXPECT_EQ(page()->logList()->topLevelItemCount(), 0);

    // With every user ticked, the deleted account shows the name the record carries.
    page()->userFilter()->slot_selectAllButton();
    search();
    // Two rows and not three: the record of account 55 is not among them, because ticking every
    // user covers only the users in the list.
    EXPECT_EQ(Column(page()->logList(), 5), (QStringList{"super", "op"}));
    m_page.reset();

    // An operator sees his own login and operation records only.
    login(USER_OP);
    setRange(Secs(2012, 3, 1), Secs(2012, 3, 8));
    // Nothing is chosen or ticked here; the restriction to his own records comes from the login
    // alone, as an operator gets no user filter.
    search();
    EXPECT_EQ(Column(page()->logList(), 5), (QStringList{"op", "op"}));
    EXPECT_EQ(Column(page()->logList(), 4), (QStringList{T("IDCS_LOGIN_SUCCESS"), T("IDCS_SAVE_SYSTEM_CONFIG") + ": " + T("IDCS_SUCCESS")}));
    // The record that a search leaves behind has to name the user who searched.
    const auto searches = records(0x400);
    ASSERT_FALSE(searches.empty());
    EXPECT_EQ(searches.back().userID, unsigned(USER_OP));
}

// 130 records make pages of 64, 64 and 2 rows.
TEST_F(LogViewTest, ResultsArePagedSixtyFourRowsAtATime)
{
    seedOperations(130, Secs(2012, 3, 2));
    setRange(Secs(2012, 3, 1), Secs(2012, 3, 8));
    search();
    LocalLogViewTopWnd* p = page();
    const QString indicator = T("IDCS_CURRENT_PAGE_ALL_D_D_D");
    struct Step
    {
        std::function<void()> action;
        int page, rows;
        QString firstNumber, lastNumber;
        bool back, forward;
    };
    // Each step starts from the page the previous one left, so the order matters. The first does
    // nothing and checks the state right after the search.
    const Step steps[] = {
        {[] {}, 1, 64, "1", "64", false, true},
        {[p] { p->slot_nextPage(); }, 2, 64, "65", "128", true, true},
        {[p] { p->slot_nextPage(); }, 3, 2, "129", "130", true, false},
        {[p] { p->slot_previewPage(); }, 2, 64, "65", "128", true, true},
        {[p] { p->slot_firstPage(); }, 1, 64, "1", "64", false, true},
        {[p] { p->slot_lastPage(); }, 3, 2, "129", "130", true, false},
    };
    for (const Step& s : steps) {
        s.action();
        SCOPED_TRACE(s.page);
        EXPECT_EQ(p->logList()->topLevelItemCount(), s.rows);
        const QStringList numbers = Column(p->logList(), 0);
        EXPECT_EQ(numbers.first(), s.firstNumber);
        // Row numbers run on over the pages: page 2 starts at 64 + 1 = 65, and the last page ends
        // at 130.
        EXPECT_EQ(numbers.last(), s.lastNumber);
        EXPECT_EQ(p->pageIndicator()->text(), indicator.arg(s.page).arg(3).arg(130));
        // Back buttons are off on the first page and forward buttons on the last, so no step can
        // leave the range.
        EXPECT_EQ(p->firstButton()->isEnabled(), s.back);
        EXPECT_EQ(p->previousButton()->isEnabled(), s.back);
        EXPECT_EQ(p->nextButton()->isEnabled(), s.forward);
        EXPECT_EQ(p->lastButton()->isEnabled(), s.forward);
    }
    // The steps end on page 3, whose second row is record 130, written 129 seconds after the
    // start.
    QTreeWidgetItem* row = p->logList()->topLevelItem(1);
    EXPECT_EQ(row->text(1), T("IDCS_OPERATION_LOG"));
    EXPECT_EQ(row->text(2), T("IDCS_SYSTEM_CONFIGURATION"));
    EXPECT_EQ(row->text(3), LocalLogViewTopWnd::timeText(Secs(2012, 3, 2) + 129));
    EXPECT_EQ(row->text(5), QStringLiteral("super"));
    EXPECT_EQ(row->textAlignment(3), int(Qt::AlignCenter));
}

TEST_F(LogViewTest, TheDetailBoxHasOneLinePerColumn)
{
    seedOperations(1, Secs(2012, 3, 2, 9, 5, 7));
    setRange(Secs(2012, 3, 1), Secs(2012, 3, 8));
    search();
    QString text;
    QSize size;
    QString title;
    // Armed before the box opens, because the box is modal and the slot below does not return
    // until it is closed. The timer fires inside the box's own event loop, and there the test
    // reads it.
    QTimer::singleShot(0, [&] {
        WaitFor([] { return qobject_cast<LogItemTextDlg*>(QApplication::activeModalWidget()) != nullptr; });
        auto* box = qobject_cast<LogItemTextDlg*>(QApplication::activeModalWidget());
        text = box->textEdit()->toPlainText();
        size = box->size();
        title = box->titleLabel()->text();
        EXPECT_TRUE(box->textEdit()->isReadOnly());
        // Ends the box's event loop and lets the slot return; without it the test would wait
        // forever.
        box->closeButtonOfBox()->click();
    });
    page()->slot_logListDoubleClieked(page()->logList()->topLevelItem(0));
    const QStringList lines = text.split('\n');
    // Seven columns give seven lines, and the line feed after the last one leaves an empty eighth
    // piece in the split.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], T("IDCS_INDEX") + " : 1");
    EXPECT_EQ(lines[3], T("IDCS_TIME") + " : 2012/3/2 9:05:07");
    // The record is bound to node 0, so the line keeps its label with nothing after it.
    EXPECT_EQ(lines[6], T("IDCS_NODE_NAME") + " : ");
    EXPECT_EQ(lines[7], QString());
    EXPECT_EQ(size, QSize(500, 350));
    EXPECT_EQ(title, T("IDCS_LOG_DETAIL_INFO"));
    page()->slot_logListDoubleClieked(nullptr); // nothing happens
}

// An ordinary search runs first, so that the export button is on and the test can see the abnormal
// log turn it off.
TEST_F(LogViewTest, ControlF2ShowsTheAbnormalLogAscendingWithoutExport)
{
    seedOperations(2, Secs(2012, 3, 2));
    setRange(Secs(2012, 3, 1), Secs(2012, 3, 8));
    search();
    ASSERT_TRUE(page()->exportButton()->isEnabled());
    LOG_AddAbnormalLogRecord("Korvel", "Main.cpp:run", 42, "second");
    LOG_Flush();
    // The library stamps these with the clock; the range covers now.
    setRange(Secs(2012, 3, 1), QDateTime::currentDateTime().addDays(1).toSecsSinceEpoch());
    const std::size_t before = records(0x400).size();
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::ControlModifier);
    // sendEvent delivers the key before it returns, so the list can be read at once without
    // waiting.
    QApplication::sendEvent(page(), &f2);
    // The range runs from 2012 to tomorrow and is still accepted, so the one-week limit of the
    // ordinary search does not apply to this log.
    ASSERT_EQ(page()->logList()->topLevelItemCount(), 1);
    QTreeWidgetItem* row = page()->logList()->topLevelItem(0);
    // The abnormal log uses the same columns in its own way: the program's name stands in the user
    // column, and the place with its line number in the node column.
    EXPECT_EQ(row->text(1), T("IDCS_EXECPTION_LOG"));
    EXPECT_EQ(row->text(2), QString());
    EXPECT_EQ(row->text(4), QStringLiteral("second"));
    EXPECT_EQ(row->text(5), QStringLiteral("Korvel"));
    EXPECT_EQ(row->text(6), QStringLiteral("Main.cpp:run : 42"));
    EXPECT_FALSE(page()->exportButton()->isEnabled());
    // Unlike a search, this view is not recorded in the log.
    EXPECT_EQ(records(0x400).size(), before);
    // F2 alone does nothing.
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(page(), &plain);
    EXPECT_EQ(page()->abnormalResults().size(), 1u);

    // A time outside the range is refused as the normal search refuses it; the result stays.
    page()->startEdit()->setDateTime(QDateTime(QDate(1969, 12, 31), QTime(0, 0, 0)));
    BoxCloser boxes;
    QApplication::sendEvent(page(), &f2);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], T("IDCS_DATE_TIME_LIMIT"));
    EXPECT_EQ(page()->abnormalResults().size(), 1u);
    EXPECT_EQ(page()->logList()->topLevelItemCount(), 1);
}

// ---- export ----

class LogExportTest : public LogViewTest
{
protected:
    // Exports to the chosen name and waits for the thread; returns the boxes shown.
    std::vector<QString> exportTo(const QString& chosen)
    {
        // Returns the chosen name and notes the one the page proposed. It captures no fixture
        // pointer, so it may stay installed until TearDown replaces it.
        SystemPage::SetFileChooser([chosen](QWidget*, SystemPage::FileDialog, const QString&, const QString& proposed,
                                            const QString&) {
            lastProposed() = proposed;
            return chosen;
        });
        BoxCloser boxes;
        page()->slot_exportLog();
        // The file is written on another thread, so the page is asked until that thread has
        // finished.
        EXPECT_TRUE(WaitFor([this] { return !page()->exportRunning(); }));
        // A box for the result may be raised by an event still queued when the thread ends.
        // Handling it now, and waiting until no modal window is left, makes sure that its text is
        // in the returned list.
        QCoreApplication::processEvents();
        WaitFor([&boxes] { return QApplication::activeModalWidget() == nullptr; });
        return boxes.texts;
    }
    // Static, so that the chooser can write to it without holding the fixture.
    static QString& lastProposed()
    {
        static QString name;
        return name;
    }
};

TEST_F(LogExportTest, TheFileHoldsAHeaderAndOneLinePerRow)
{
    const unsigned int t = Secs(2012, 3, 2, 9);
    // 0x403 has no content text, which gives a row whose fifth field is empty.
    LOG_AddOperateLogRecord(0x403, USER_SUPER, "super", 0x1201, 0, 1, t);
    // Three dwell records become one row, so 1 + 1 + 128 = 130 rows, and with the header the file
    // has 131 lines.
    for (unsigned int ch : {CH_DOOR, CH_HALL, CH_YARD})
        LOG_AddOperateLogRecord(0x805, USER_SUPER, "super", 0x1201, ch, 1, t + 1);
    seedOperations(128, t + 10);
    setRange(Secs(2012, 3, 1), Secs(2012, 3, 8));
    search();
    ASSERT_EQ(page()->results().size(), 130u);
    const QString target = path("out/day");
    // The export does not create folders, as the failure test shows, so the folder is made here.
    QDir().mkpath(path("out"));
    EXPECT_TRUE(exportTo(target).empty());
    QFile f(target + ".txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file is plain UTF-8 without a byte order mark, with bare line feeds on every platform.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_TRUE(bytes.endsWith('\n'));
    // The last line feed is cut off first, otherwise the split would give an extra empty line.
    const QList<QByteArray> lines = bytes.left(bytes.size() - 1).split('\n');
    ASSERT_EQ(lines.size(), 131);
    EXPECT_EQ(QString::fromUtf8(lines[0]), page()->headerLine());
    EXPECT_TRUE(lines[0].endsWith('\t'));
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].count('\t'), 6) << i;
    const QList<QByteArray> first = lines[1].split('\t');
    EXPECT_EQ(first[0], "1");
    EXPECT_EQ(first[4], "");
    EXPECT_EQ(QString::fromUtf8(first[1]), T("IDCS_OPERATION_LOG"));
    EXPECT_EQ(first[3], "2012/3/2 9:00:00");
    const QList<QByteArray> dwell = lines[2].split('\t');
    EXPECT_EQ(dwell[6], "Gate_Door; Gate_Hall; Gate_Yard; ");
    EXPECT_TRUE(lines.last().startsWith("130\t"));
    // The file's lines are the rows as the list shows them.
    EXPECT_EQ(QString::fromUtf8(lines[1]).split('\t'), LocalLogViewTopWnd::rowTexts(page()->results()[0], 1, page()->groups()));
    EXPECT_TRUE(page()->searchButton()->isEnabled());
    EXPECT_TRUE(page()->exportButton()->isEnabled());
    // The proposed name is "Log_", eight digits, a space and six digits, then ".txt".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Log_\\d{8} \\d{6}\\.txt$")).match(lastProposed()).hasMatch()) << lastProposed().toStdString();
}

// Tabs separate the fields and line feeds the rows, so either one inside a user name would break
// the layout of the file.
TEST_F(LogExportTest, AFieldWithATabOrLineFeedKeepsSevenFields)
{
    LOG_SetTestClock(Secs(2012, 3, 2, 9));
    LOG_AddLoginLogRecord(0x12, 66, "tab\there\nand line", 0x1201);
    LOG_Flush();
    // The unknown account's records pass when no user filter is shown: show only the device groups.
    const UserRow ghost{66, "x", "pw", 4, false};
    // The account is added before the page is built, so the user filter lists it ticked and its
    // record passes the search.
    m_folder.mirrorUsers(&ghost, 1);
    setRange(Secs(2012, 3, 1), Secs(2012, 3, 8));
    search();
    ASSERT_EQ(page()->results().size(), 1u);
    // Make the stored name show: the account goes away again.
    CConfigPack del;
    // Removes the account between the search and the export. The export then finds no account for
    // the id and writes the name stored in the record, which is the one with the tab.
    CONFIGPACK_STRUCT::_user_info info{};
    info.userID = 66;
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO;
    head.recordCount = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_DELETE;
    head.recordSize = sizeof info;
    head.dataLength = sizeof info;
    del.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&info), int(sizeof info));
    // Sent to the user library, which holds the accounts, and not to the node tree.
    OSPRY_UpdateNodeInfo(&del);
    EXPECT_TRUE(exportTo(path("tab.txt")).empty());
    QFile f(path("tab.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3); // header, one row, the empty rest after the last LF
    EXPECT_EQ(lines[1].count('\t'), 6);
    // Each separator turns into one blank, so the name stays readable and the row keeps its seven
    // fields.
    EXPECT_EQ(lines[1].split('\t')[5], "tab here and line");
}

TEST_F(LogExportTest, NamesGetTheirSuffixAndAFolderIsRefused)
{
    seedOperations(2, Secs(2012, 3, 2));
    setRange(Secs(2012, 3, 1), Secs(2012, 3, 8));
    search();
    // ".txt" is added unless the name already ends with it in either case: "a.log" becomes
    // "a.log.txt", and "A.TXT" stays. Blanks around the name are cut off, and a name ending in a
    // slash is refused.
    const struct
    {
        const char* chosen;
        const char* written; // null: nothing written
        const char* box;
    } cases[] = {
        {"day", "day.txt", nullptr},
        {"a.log", "a.log.txt", nullptr},
        {"A.TXT", "A.TXT", nullptr},
        {"  spaced.txt  ", "spaced.txt", nullptr},
        {"sub/", nullptr, "IDCS_PROMPT_EMPTY_PATH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        QString chosen = QString::fromUtf8(c.chosen);
        const QString trimmed = chosen.trimmed();
        // Puts the folder in front of the trimmed part only, so the blanks of "  spaced.txt  "
        // still surround the full path and the page has to remove them itself.
        chosen.replace(trimmed, path(trimmed.toUtf8().constData()));
        const std::vector<QString> boxes = exportTo(chosen);
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], T(c.box));
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_TRUE(QFileInfo(path(c.written)).size() > 0);
        }
    }
    // Cancelled: nothing, no box.
    EXPECT_TRUE(exportTo(QString()).empty());
}

TEST_F(LogExportTest, TheFileIsTheOwnersAloneNewOrReplaced)
{
    seedOperations(2, Secs(2012, 3, 2));
    setRange(Secs(2012, 3, 1), Secs(2012, 3, 8));
    search();
    const QString replaced = path("old.txt");
    {
        QFile f(replaced);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Starts the old file readable by everybody, so that keeping its mode would be noticed.
    ASSERT_EQ(::chmod(replaced.toUtf8().constData(), 0644), 0);
    // With this mask an ordinary new file would get 0644, so the 0600 below has to come from the
    // export itself. The mask belongs to the whole process and is put back at the end.
    const mode_t mask = ::umask(022);
    for (const QString& target : {path("new.txt"), replaced}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_TRUE(exportTo(target).empty());
        struct stat st {};
        ASSERT_EQ(::stat(target.toUtf8().constData(), &st), 0);
        // 07777 cuts off the file type and keeps the permission and special bits.
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        // More than the single byte "x", so the old content really was replaced.
        EXPECT_GT(st.st_size, 1);
    }
    ::umask(mask);
}

TEST_F(LogExportTest, FailuresShowABoxLeaveNoFileAndGiveTheButtonsBack)
{
    // 3000 rows make the file long enough for a limit of 150000 bytes to strike in the middle of
    // the rows.
    seedOperations(3000, Secs(2012, 3, 2));
    setRange(Secs(2012, 3, 1), Secs(2012, 3, 8));
    search();
    const struct
    {
        const char* what;
        QString target;
        // Number of bytes after which writing fails; -1 sets no limit, so the first case fails on
        // its folder alone.
        long long failAfter;
        const char* box;
    } cases[] = {
        {"a folder that does not exist", path("missing/log.txt"), -1, "IDCS_OPEN_FILE_FAILED"},
        {"a write that fails midway", path("short.txt"), 150000, "IDCS_LOG_EXPORT_WRITE_FAIL"},
        {"a write that fails in the header", path("header.txt"), 3, "IDCS_LOG_EXPORT_WRITE_FAIL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set in each round, since the limit stays in force until it is changed.
        WriteLogThread::SetFailAfterBytes(c.failAfter);
        const std::vector<QString> boxes = exportTo(c.target);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], T(c.box));
        // A write that fails halfway must not leave a shortened file under the chosen name.
        EXPECT_FALSE(QFileInfo::exists(c.target));
        EXPECT_TRUE(page()->searchButton()->isEnabled());
        EXPECT_TRUE(page()->exportButton()->isEnabled());
    }
    // No temporary file stays behind.
    EXPECT_EQ(QDir(m_folder.path()).entryList({"short*", "header*"}, QDir::Files | QDir::Hidden), QStringList());
}

// ---- filters ----

TEST_F(LogViewTest, TheUserListKeepsItsMarks)
{
    // Built by itself, without the page. It fills from queued signals, so the rows have to be
    // waited for.
    LocalLogUserDlg users;
    CheckBoxTreeWidget* list = users.list();
    ASSERT_TRUE(WaitFor([list] { return list->topLevelItemCount() == 3; }));
    // Gives each user as the name with "+" for ticked or "-" for unticked, so one comparison
    // covers the order, names and marks.
    auto marks = [list] {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0) + (list->topLevelItem(i)->checkState(0) == Qt::Checked ? "+" : "-");
        return out;
    };
    EXPECT_EQ(marks(), (QStringList{"super+", "admin+", "op+"}));
    list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    // A user added on another thread arrives unticked; the others keep their marks.
    std::thread([this] {
        const UserRow late{9, "late", "pw", 4, false};
        m_folder.mirrorUsers(&late, 1);
    }).join();
    // The thread has been joined, but its change reaches the list as a queued event, which only
    // this wait delivers.
    ASSERT_TRUE(WaitFor([list] { return list->topLevelItemCount() == 4; }));
    EXPECT_EQ(marks(), (QStringList{"super+", "admin-", "op+", "late-"}));
    users.slot_reverseAllButton();
    EXPECT_EQ(marks(), (QStringList{"super-", "admin+", "op-", "late+"}));
    // Starts with a foreign id to show that the selection is added to the set and never replaces
    // what is in it.
    std::set<unsigned int> picked{42};
    users.GetSelectedUser(picked);
    EXPECT_EQ(picked, (std::set<unsigned int>{42, USER_ADMIN, 9}));
    users.slot_clearAllButton();
    // With nobody ticked the call adds nothing, so the set keeps its earlier content. A caller who
    // wants only the current selection has to pass an empty set.
    users.GetSelectedUser(picked);
    EXPECT_EQ(picked, (std::set<unsigned int>{42, USER_ADMIN, 9}));
    users.slot_selectAllButton();
    EXPECT_EQ(marks(), (QStringList{"super+", "admin+", "op+", "late+"}));
}

TEST_F(LogViewTest, TheChannelTreeFollowsTheNodeTreeAndConnections)
{
    // The top-level area's own relation, through which the database removes it.
    PackBuilder top;
    top.Add(ATREE, OPERATOR_ADD, Relation(AREA_SOUTH, 0));
    TANDREL_UpdateNodeInfo(&top);
    LogChannelDlg filter;
    CheckBoxTreeWidget* tree = filter.tree();
    ASSERT_TRUE(WaitFor([tree] { return tree->topLevelItemCount() > 0; }));
    // Lists the tree from top to bottom with one blank per ancestor, so a single list comparison
    // shows the order, names and nesting.
    auto shape = [&filter, tree] {
        QStringList out;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            QString indent;
            for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
                indent += ' ';
            out << indent + (*it)->text(0);
        }
        return out;
    };
    // The walk: areas, channels placed in them, a device in an area with its channels in no area below it.
    EXPECT_EQ(shape(), (QStringList{"North", " Gate_Door", " Gate_Hall", "South", " Gate", "  Gate_Yard", "  Gate_Roof",
                                    " Shed", "  Shed_Inside"}));
    // Waits for the thread before returning, so holding the builder by reference is sound. What
    // the thread queued for the filter is still to be delivered.
    auto applyOnAnotherThread = [](PackBuilder& b) { std::thread([&b] { TANDREL_UpdateNodeInfo(&b); }).join(); };
    // Lets pending events run where no single condition marks the end, such as before checking
    // that items are gone.
    auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };

    // A connect state from another thread greys the item and keeps its tick.
    std::thread([&filter] {
        // State 1 turns the item to the colour checked below, and state 0 turns it back to gray.
        // Neither may touch the tick.
        filter.UpdateState(0, 0x81, CH_DOOR, 1);
        filter.UpdateState(0, 0x102, CH_HALL, 1); // not a channel type: ignored
    }).join();
    QTreeWidgetItem* door = filter.GetTreeItemByItemData(CH_DOOR);
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(WaitFor([door] { return door->foreground(0).color() == QColor(192, 193, 194); }));
    EXPECT_EQ(filter.GetTreeItemByItemData(CH_HALL)->foreground(0).color(), QColor(Qt::gray));
    std::thread([&filter] { filter.UpdateState(0, 0x81, CH_DOOR, 0); }).join();
    ASSERT_TRUE(WaitFor([door] { return door->foreground(0).color() == QColor(Qt::gray); }));
    EXPECT_EQ(door->checkState(0), Qt::Checked);

    // Renaming the device renames its channel items.
    _ncfg_device_info renamed = Device(DEV_GATE, "Gatehouse");
    PackBuilder rename;
    rename.Add(DEV, OPERATOR_MODIFY, renamed);
    applyOnAnotherThread(rename);
    ASSERT_TRUE(WaitFor([&] { return filter.GetTreeItemByItemData(CH_DOOR)->text(0) == "Gatehouse_Door"; }));
    EXPECT_EQ(filter.GetTreeItemByItemData(CH_HALL)->text(0), QStringLiteral("Gatehouse_Hall"));

    // A channel moved to another area shows there, ticked.
    auto inSouth = [tree](unsigned int id) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toUInt() == id && (*it)->parent() && (*it)->parent()->text(0) == "South")
                return *it;
        return nullptr;
    };
    // Unticked on purpose: the item then appears ticked in South, which shows that a moved channel
    // gets a new item and does not carry its old mark along.
    filter.GetTreeItemByItemData(CH_HALL)->setCheckState(0, Qt::Unchecked);
    PackBuilder move;
    move.Add(ATREE, OPERATOR_MODIFY, Relation(CH_HALL, AREA_SOUTH));
    applyOnAnotherThread(move);
    ASSERT_TRUE(WaitFor([&] { return inSouth(CH_HALL) != nullptr; }));
    EXPECT_EQ(inSouth(CH_HALL)->checkState(0), Qt::Checked);

    // Deleting an area removes it with every item below it.
    PackBuilder drop;
    drop.Add(ATREE, OPERATOR_DELETE, Relation(AREA_SOUTH, 0));
    applyOnAnotherThread(drop);
    ASSERT_TRUE(WaitFor([&] { return filter.GetTreeItemByItemData(AREA_SOUTH) == nullptr; }));
    settle();
    EXPECT_EQ(filter.GetTreeItemByItemData(CH_SHED), nullptr);
    EXPECT_EQ(filter.GetTreeItemByItemData(DEV_SHED), nullptr);
    EXPECT_EQ(filter.GetTreeItemByItemData(CH_HALL), nullptr);
    // Door is placed in North and stays, while Hall goes with South because it was moved there
    // above.
    EXPECT_NE(filter.GetTreeItemByItemData(CH_DOOR), nullptr);
}

TEST_F(LogViewTest, SelectionQueriesLookAtEveryItem)
{
    PackBuilder emptyArea;
    // This area gets no channels or devices, so ticking it selects no channel.
    emptyArea.Add(AREA, OPERATOR_ADD, Area(102, "Empty"));
    TANDREL_UpdateNodeInfo(&emptyArea);
    LogChannelDlg filter;
    CheckBoxTreeWidget* tree = filter.tree();
    ASSERT_TRUE(WaitFor([tree] { return tree->topLevelItemCount() > 0; }));
    // A second item of the channel, under its device.
    {
        COneNodeIterator gate(DEV_GATE), door(CH_DOOR);
        CConfigPack pack;
        filter.AddAreaTree(gate.GetNode(), door.GetNode(), pack);
    }
    ASSERT_TRUE(WaitFor([&] {
        QTreeWidgetItem* g = filter.GetTreeItemByItemData(DEV_GATE);
        // Gate starts with Yard and Roof below it; the third child is the added Door.
        return g && g->childCount() == 3;
    }));
    QList<QTreeWidgetItem*> doors;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toUInt() == CH_DOOR)
            doors << *it;
    ASSERT_EQ(doors.size(), 2);
    // The lookup returns the first item in tree order, the one in North, so a tick on the second
    // cannot be found through it.
    EXPECT_EQ(filter.GetTreeItemByItemData(CH_DOOR), doors[0]);
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        (*it)->setData(0, Qt::CheckStateRole, Qt::Unchecked);
    EXPECT_FALSE(filter.IsNodeSelected(CH_DOOR));
    EXPECT_FALSE(filter.HasMonitorSpotSelected());
    // Only the second item is ticked. A query that looked no further than the first item of the
    // channel would answer no.
    doors[1]->setData(0, Qt::CheckStateRole, Qt::Checked);
    EXPECT_TRUE(filter.IsNodeSelected(CH_DOOR));
    EXPECT_TRUE(filter.HasMonitorSpotSelected());
    doors[1]->setData(0, Qt::CheckStateRole, Qt::Unchecked);
    // Only an area without channels ticked: no channel.
    QTreeWidgetItem* empty = filter.GetTreeItemByItemData(102);
    ASSERT_NE(empty, nullptr);
    empty->setData(0, Qt::CheckStateRole, Qt::Checked);
    // The two queries differ here: the area itself counts as selected, but it is not a channel.
    EXPECT_TRUE(filter.IsNodeSelected(102));
    EXPECT_FALSE(filter.HasMonitorSpotSelected());
}

// ---- retention page ----

TEST_F(LogViewTest, RetentionIsStoredWrittenAndApplied)
{
    // Records of 20 and 40 days ago; the default keeps everything until the page applies a choice.
    const unsigned int now = Secs(2026, 6, 1);
    // Alarm records get the library's time, so the clock is moved back 40 and then 20 days to make
    // records of those ages, and afterwards to the present of the test.
    LOG_SetTestClock(now - 40 * 86400);
    LOG_AddAlarmLogRecord(0x40, CH_DOOR, 0x81);
    LOG_SetTestClock(now - 20 * 86400);
    LOG_AddAlarmLogRecord(0x40, CH_HALL, 0x81);
    LOG_SetTestClock(now);
    // Both are still there, so the 7 that the box shows next has not been applied to the log by
    // itself.
    ASSERT_EQ(records(0x40).size(), 2u);

    LogMaintainDlg page;
    ShowPage(page);
    BEXComboBox* box = page.retentionBox();
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentData().toInt(), 7);
    // Index 2 is the 30-day choice, between the ages of the two records.
    box->setCurrentIndex(2);
    page.slot_Enter();
    const QByteArray block = onlyBlock();
    // The 36-byte head plus one 4-byte number of days.
    ASSERT_EQ(block.size(), 40);
    const BlockHead head = ReadHead(block);
    EXPECT_EQ(uint64_t(head.itemID), 0x2000Cu);
    EXPECT_EQ(head.count, 1);
    EXPECT_EQ(head.op, 4);
    EXPECT_EQ(uint64_t(head.recordSize), 4u);
    EXPECT_EQ(uint64_t(head.dataLength), 4u);
    int32_t days = 0;
    std::memcpy(&days, block.constData() + 36, 4);
    EXPECT_EQ(days, 30);
    // The choice has to arrive in three more places: the store's document, the settings file and
    // the log itself.
    QDomDocument doc;
    ASSERT_TRUE(SystemPage::ItemDocument(269, doc));
    EXPECT_EQ(doc.elementsByTagName("LogLiveDays").at(0).toElement().text(), QStringLiteral("30"));
    EXPECT_TRUE(readFile("AppBasicCfg.ini").contains("LogLiveDays=30"));
    // With 30 days kept, the 40-day-old record on Door is gone and the 20-day-old one on Hall
    // stays.
    const auto kept = records(0x40);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().nodeID, unsigned(CH_HALL));
}

TEST_F(LogViewTest, TheRetentionBoxShowsTheStoredValue)
{
    const struct
    {
        int stored;
        int before; // the box's index before the page is shown
        // 7, 15 and 30 days sit at the indexes 0, 1 and 2. A stored 10 has no item and shows index
        // 0, whichever index the box had before.
        int shown;
    } cases[] = {{15, 0, 1}, {30, 0, 2}, {7, 2, 0}, {10, 0, 0}, {10, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        LogMaintainDlg setter;
        setter.retentionBox()->setCurrentIndex(setter.retentionBox()->findData(c.stored == 10 ? 7 : c.stored));
        if (c.stored != 10) {
            setter.slot_Enter();
        } else {
            // A value the box does not offer, as a hand-edited file gives it.
            writeFile("AppBasicCfg.ini", "[LOG_MAINTAIN_CONFIG]\nLogLiveDays=10\n");
            // The file was changed behind the manager's back, so it has to read it again before a
            // page can see the 10.
            CLocalConfigManager::Instance()->LoadConfig();
        }
        LogMaintainDlg page;
        // Moves the box to a known index first, so the index after the show is the page's doing
        // and not a leftover from construction.
        page.retentionBox()->setCurrentIndex(c.before);
        ShowPage(page);
        EXPECT_EQ(page.retentionBox()->currentIndex(), c.shown);
    }
    // Cancel hands the store nothing.
    m_factory.blocks.clear();
    LogMaintainDlg page;
    ShowPage(page);
    page.retentionBox()->setCurrentIndex(1);
    page.cancelButton()->click();
    EXPECT_TRUE(m_factory.blocks.empty());
}

} // namespace

// Each cell of a page and each name of the channel filter shows whole: the columns take what the
// page's texts need, and the filter is wide enough for a channel's "device_channel" name.
TEST_F(LogViewTest, CellsAndChannelNamesShowWhole)
{
    // Adds a device and a channel whose joined name is longer than those of SetUp, before the page
    // and its filter are built.
    PackBuilder b;
    b.Add(DEV, OPERATOR_ADD, std::vector<_ncfg_device_info>{Device(30, "Gate recorder")})
        .Add(CH, OPERATOR_ADD, std::vector<_ncfg_device_ch_info>{Channel(30, 0, 31, "Entrance")})
        .Add(ATREE, OPERATOR_ADD, std::vector<_ncfg_disptch_device_info>{Relation(30, AREA_NORTH)});
    TANDREL_UpdateNodeInfo(&b);
    const unsigned int day = Secs(2012, 3, 2);
    // The long user name tests the user column, and the failed playback below, with its result
    // text, tests the content column.
    LOG_AddOperateLogRecord(0x8001, USER_SUPER, "night shift supervisor", 0x1201, 0, 1, day);
    LOG_AddOperateLogRecord(0x801, USER_SUPER, "night shift supervisor", 0x1201, 31, 1, day + 1);
    LOG_AddOperateLogRecord(0x1001, USER_SUPER, "super", 0x1201, 31, 0, day + 2);
    LOG_Flush();
    setRange(Secs(2012, 3, 1), Secs(2012, 3, 8));
    search();
    QTreeWidget* list = page()->logList();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // The helper returns the cells that are cut off, so a failure prints which ones they are.
    EXPECT_EQ(cellfit::CutCells(list), QStringList());
    QTreeWidget* tree = page()->channelFilter()->tree();
    ASSERT_TRUE(WaitFor([&] { return page()->channelFilter()->GetTreeItemByItemData(31) != nullptr; }));
    // Opens every branch, because items below a closed one are not laid out and have no width to
    // measure.
    tree->expandAll();
    EXPECT_EQ(cellfit::CutNames(tree), QStringList());
}
