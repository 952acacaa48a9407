// The device log page against a simulated recorder with chosen log entries, and the reply parser.
#include <QTest>

#include <cstring>

#include "corvane/devconfig/DeviceLogRecords.h"
#include "corvane/devconfig/DeviceViewLogDlg.h"
#include "corvane/views/LogBoard.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/WaitingDlg.h"
#include "lexora/Lexora.h"
#include "tests/corvane/devconfig/PageFixture.h"
#include "tests/corvane/shell/BoxCloser.h"

using namespace devconfig_test;

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

devsim::LogEntry Entry(uint32_t type, uint32_t time, const char* user = "admin")
{
    devsim::LogEntry e;
    e.type = type;
    e.time = time;
    const uint8_t address[4] = {10, 1, 2, 3};
    std::memcpy(e.address, address, 4);
    e.user = user;
    return e;
}

// Adds a search that waits for its result and times that fall on the current day.
class LogPageTest : public PageTest
{
protected:
    // Searches today's span with the board as it stands; true when the reply was shown.
    bool Search(DeviceViewLogDlg& page)
    {
        // Earlier searches of the same test are in this list too, so the wait below looks for one
        // more request instead of the first.
        const size_t before = Received(*m_recorder, 0x403).size();
        page.slot_Enter();
        // The request alone is not enough, as the reply comes later; the wait window being hidden
        // again marks the end. The pointer is tested first because it can be null. A second
        // request for the same search would make the wait run out and return false.
        const bool done = Until([&] {
            return Received(*m_recorder, 0x403).size() == before + 1 && page.waitWnd() && !page.waitWnd()->isVisible();
        });
        // Handles what is still queued once the wait window is gone, so that callers look at the
        // settled page.
        QCoreApplication::processEvents();
        return done;
    }
    // Takes the hour in local time, the same zone in which the time column is expected to show it.
    uint32_t Today(int hour)
    {
        return uint32_t(QDateTime(QDate::currentDate(), QTime(hour, 0, 0)).toSecsSinceEpoch());
    }
};

} // namespace

TEST_F(LogPageTest, SpanChecksAndNoTypeSendNothing)
{
    DeviceViewLogDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    // The first span ends a day before it starts. The second is seven days and one second long,
    // 604801 seconds, just past the week that is allowed.
    struct Row {
        QDateTime start, end;
        const char* text;
    } rows[] = {
        {QDateTime(QDate(2013, 1, 2), QTime(0, 0)), QDateTime(QDate(2013, 1, 1), QTime(0, 0)),
         "IDCS_PROMPT_INQUIRE_START_END_TIME"},
        {QDateTime(QDate(2013, 1, 1), QTime(0, 0)), QDateTime(QDate(2013, 1, 8), QTime(0, 0, 1)),
         "IDCS_PROMPT_SEARCH_ONE_WEEK_LOG"},
    };
    for (const Row& row : rows) {
        page.startEdit()->setDateTime(row.start);
        page.endEdit()->setDateTime(row.end);
        // Has to exist before slot_Enter, since the box it records is raised during that call.
        BoxCloser boxes;
        page.slot_Enter();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], T(row.text));
    }
    // Exactly seven days is a valid span, so with no type chosen the missing type is the only
    // reason left to send nothing.
    page.startEdit()->setDateTime(QDateTime(QDate(2013, 1, 1), QTime(0, 0)));
    page.endEdit()->setDateTime(QDateTime(QDate(2013, 1, 8), QTime(0, 0)));
    page.logBoard()->allButton()->m_bSelect = false;  // nothing chosen
    page.slot_Enter();
    // The predicate never holds, so this just runs events for 100 ms and gives a wrongly sent
    // request time to reach the recorder.
    Until([] { return false; }, 100);
    // Nothing has been searched before in this test, so the empty list covers the two refused
    // spans as well.
    EXPECT_TRUE(Received(*m_recorder, 0x403).empty());
    page.logBoard()->resetAllButtonState();
    BoxCloser boxes;
    EXPECT_TRUE(Search(page)) << "exactly seven days is allowed";
}

// Each type button lists only its records; the type, user, time and address columns.
TEST_F(LogPageTest, TypeButtonsFilterTheRecords)
{
    // Six entries carry a type bit above the low ones and one, 0x7, has only low bits and must not
    // appear even under All. That makes six rows from seven entries.
    m_recorder->Requests().SetLogEntries({Entry(0x11, Today(1)), Entry(0x2009, Today(2), "operator"),
                                          Entry(0x1004, Today(3)), Entry(0x401, Today(4)),
                                          Entry(0x20001, Today(5)), Entry(0x40001, Today(6)), Entry(0x7, Today(7))});
    DeviceViewLogDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    struct Row {
        int button;  // -1: All
        // An empty string stands for a row that is listed but has no type text, as 0x40001 is; it
        // appears under All and under button 0 together with the login record.
        std::vector<const char*> types;
    } rows[] = {
        {-1, {"IDCS_DEVC_LOGIN", "IDCS_DEVC_PTZ_CTRL", "IDCS_DEVC_START_PLAYBACK", "IDCS_DEVC_SEARCH_LOG",
              "IDCS_DEVC_NET_ADDRESS_CONFLICT", ""}},
        {0, {"IDCS_DEVC_LOGIN", ""}},
        {1, {"IDCS_DEVC_PTZ_CTRL"}},
        {2, {"IDCS_DEVC_START_PLAYBACK"}},
        {3, {"IDCS_DEVC_SEARCH_LOG"}},
        {4, {"IDCS_DEVC_NET_ADDRESS_CONFLICT"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        // Back to All first, or the button clicked in the previous round would still count.
        page.logBoard()->resetAllButtonState();
        if (row.button >= 0)
            QTest::mouseClick(page.logBoard()->subButtons()[row.button], Qt::LeftButton);
        ASSERT_TRUE(Search(page));
        // Must stop the test on a wrong count, because topLevelItem returns null past the end and
        // the loop below uses it unchecked.
        ASSERT_EQ(page.logTree()->topLevelItemCount(), int(row.types.size()));
        for (int i = 0; i < int(row.types.size()); ++i)
            EXPECT_EQ(page.logTree()->topLevelItem(i)->text(1), *row.types[i] ? T(row.types[i]) : QString());
    }
    page.logBoard()->resetAllButtonState();
    ASSERT_TRUE(Search(page));
    // The second row comes from the 0x2009 entry, the one with a user other than the default; row
    // numbers start at 1.
    QTreeWidgetItem* second = page.logTree()->topLevelItem(1);
    EXPECT_EQ(second->text(0), QStringLiteral("2"));
    EXPECT_EQ(second->text(2), QStringLiteral("operator"));
    EXPECT_EQ(second->text(3), DeviceViewLogDlg::TimeText(Today(2)));
    EXPECT_EQ(second->text(4), QStringLiteral("10.1.2.3"));
    const QDateTime t = QDateTime::fromSecsSinceEpoch(Today(2));
    // Month, day and hour have no leading zero while minutes and seconds keep two digits: the
    // second of January 2013 at two o'clock reads "2013/1/2 2:00:00".
    EXPECT_EQ(DeviceViewLogDlg::TimeText(Today(2)),
              QStringLiteral("%1/%2/%3 2:00:00").arg(t.date().year()).arg(t.date().month()).arg(t.date().day()));
}

// 64 rows a page; the indicator and the four buttons at the boundaries.
TEST_F(LogPageTest, PagingAtTheBoundariesOfSixtyFour)
{
    DeviceViewLogDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    // The page count is the number of records divided by 64 and rounded up: 64 gives one page, 65
    // gives two with a single row on the last, and 128 gives two full ones, not three.
    struct Row {
        int records;
        QString indicator;
        bool nextEnabled;
        int lastRows;
        QString lastIndicator;
    } rows[] = {
        {64, "1 / 1", false, 64, "1 / 1"},
        {65, "1 / 2", true, 1, "2 / 2"},
        {128, "1 / 2", true, 64, "2 / 2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.records);
        std::vector<devsim::LogEntry> entries;
        // The times are one second apart, so no two records are the same.
        for (int i = 0; i < row.records; ++i)
            entries.push_back(Entry(0x4003, Today(1) + uint32_t(i)));
        m_recorder->Requests().SetLogEntries(entries);
        ASSERT_TRUE(Search(page));
        EXPECT_EQ(page.listedCount(), row.records);
        EXPECT_EQ(page.logTree()->topLevelItemCount(), 64);
        EXPECT_EQ(page.pageLabel()->text(), row.indicator);
        EXPECT_FALSE(page.firstButton()->isEnabled());
        EXPECT_FALSE(page.previousButton()->isEnabled());
        EXPECT_EQ(page.nextButton()->isEnabled(), row.nextEnabled);
        EXPECT_EQ(page.lastButton()->isEnabled(), row.nextEnabled);
        // With 64 records the button is disabled and click() would do nothing. Enabling it lets
        // the same steps run for a single page, which must then stay at "1 / 1" with all its rows.
        page.lastButton()->setEnabled(true);
        page.lastButton()->click();
        EXPECT_EQ(page.logTree()->topLevelItemCount(), row.lastRows);
        EXPECT_EQ(page.pageLabel()->text(), row.lastIndicator);
        // Row numbers run on across pages: with 65 records the only row of page two is number 65.
        EXPECT_EQ(page.logTree()->topLevelItem(row.lastRows - 1)->text(0), QString::number(row.records));
        if (row.records > 64) {
            EXPECT_TRUE(page.previousButton()->isEnabled());
            page.previousButton()->click();
            EXPECT_EQ(page.pageLabel()->text(), row.indicator);
        }
    }
    // Nothing of the chosen types.
    m_recorder->Requests().SetLogEntries({Entry(0x4003, Today(1))});
    page.logBoard()->resetAllButtonState();
    QTest::mouseClick(page.logBoard()->subButtons()[2], Qt::LeftButton);
    BoxCloser boxes;
    ASSERT_TRUE(Search(page));
    ASSERT_TRUE(Until([&] { return !boxes.texts.empty(); }));
    EXPECT_EQ(boxes.texts[0], T("IDCS_DEVC_NO_DATA"));
    EXPECT_EQ(page.pageLabel()->text(), QStringLiteral("0 / 0"));
}

// The log right is the page's: an operator without the configuration right opens it.
TEST_F(LogPageTest, TheLogPageNeedsTheLogRight)
{
    // Comes before Open, which checks the page against the current user. The fixture gives this
    // operator mask 0xFF on the recorder, without the bit 0x100 that the administrator's 0x1FF
    // has.
    LoginAs(USER_OPERATOR);
    DeviceViewLogDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
}

// The parser: whole records only, the user name within its 64 bytes with or without a NUL.
TEST(DeviceLogParserTest, WholeRecordsAndBoundedNames)
{
    // A record is 92 bytes, so this holds two whole ones and 50 bytes that are too few for a
    // third.
    std::string reply(92 * 2 + 50, '\0');
    // Writes the value with its lowest byte first: 0x4003 becomes 03 40 00 00.
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            reply[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put(0, 0x4003);
    put(4, 1700000000);
    reply.replace(28, 5, "admin");
    put(92, 0x2009);
    // The name field starts at byte 28 and its 64 bytes reach the very end of the record (28 + 64
    // = 92). Filled completely it has no NUL, so a reader that looks for one would run on into the
    // bytes that follow.
    reply.replace(92 + 28, 64, std::string(64, 'u'));
    // This type would pass the mask below, so a parser that took the incomplete tail for a record
    // would return three.
    put(184, 0x4003);  // in the trailing bytes
    std::vector<DEVICE_LOG::Record> out;
    DEVICE_LOG::FilterRecords(reply.data(), reply.size(), 0x67430, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].time, 1700000000u);
    EXPECT_EQ(out[0].user, "admin");
    EXPECT_EQ(out[1].user, std::string(64, 'u'));
    out.clear();
    DEVICE_LOG::FilterRecords(reply.data(), reply.size(), 0x1000, out);
    EXPECT_TRUE(out.empty()) << "0x2009 and 0x4003 are no playback records";
    // One byte short of a single record gives none.
    DEVICE_LOG::FilterRecords(reply.data(), 91, 0x67430, out);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(DEVICE_LOG::Passes(0x7, 0xFFFFFFFF)) << "sub-type bits alone pass nothing";
}

// A log search the device refuses shows the failure text and closes the page; the next opening
// searches again.
TEST_F(LogPageTest, ARefusedSearchShowsItsTextAndClosesThePage)
{
    m_recorder->Requests().SetLogEntries({Entry(0x11, Today(1))});
    DeviceViewLogDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    // Set after Open so that it meets the search itself. It has to be used up by that one request,
    // as the search after reopening must be answered.
    m_recorder->Requests().Refuse(0x403, 0x20000033, 1);
    {
        BoxCloser boxes;
        page.slot_Enter();
        ASSERT_TRUE(Until([&] { return !boxes.texts.empty(); }));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], T("IDCS_DEVC_REQUEST_LOG_INFO_FAIL"));
    }
    // A closed page has dropped its document, so the root element is null.
    EXPECT_TRUE(page.document().GetRootEment().isNull());
    EXPECT_FALSE(page.waitWnd() && page.waitWnd()->isVisible());
    // The same page object is used again, which shows that the failure leaves nothing behind that
    // blocks a later search.
    ASSERT_TRUE(Open(page, kRecorder));
    BoxCloser boxes;
    EXPECT_TRUE(Search(page));
    EXPECT_TRUE(boxes.texts.empty());
}
