/*
 * Runs the table classes against a real database: records become items, items become rows, and
 * rows are read back and converted to records again. Most checks use direct SQL through the
 * fixture, so an error that writing and reading share would still show. Three conventions run
 * through the tests: m_mask names the columns of a filter or a change, a mask of 0 in a query
 * means every row, and a modify may rewrite the mask it was given. The values sit at edges on
 * purpose, such as ids above 0x7FFFFFFF, unterminated names and numbers too wide for their column.
 * DbTablesTest can make single inserts fail, and DbTriggerTest adds the trigger table.
 */
#include <cstring>

#include "DbFixture.h"
#include "corvane/Database/AlarmTrigTable.h"
#include "corvane/Database/AreaInfoTable.h"
#include "corvane/Database/DeviceChlsTable.h"
#include "corvane/Database/DeviceNodeTable.h"
#include "corvane/Database/DisptchTreeTable.h"
#include "corvane/Database/EMapTables.h"
#include "corvane/Database/MapInfoTable.h"
#include "corvane/Database/OSSICSysInfoTable.h"
#include "corvane/Database/PartitionGroupTable.h"
#include "corvane/Database/ScheduleTable.h"
#include "corvane/Database/UserInfoTable.h"
#include "corvane/Database/UserRightTable.h"

namespace {

using CONFIGPACK_STRUCT::_alarm_trigger_info;
using CONFIGPACK_STRUCT::_ncfg_area_info;
using CONFIGPACK_STRUCT::_ncfg_ch_stream_info;
using CONFIGPACK_STRUCT::_ncfg_device_ch_info;
using CONFIGPACK_STRUCT::_ncfg_device_info;
using CONFIGPACK_STRUCT::_ncfg_device_sensor_info;
using CONFIGPACK_STRUCT::_node_access_rights;
using CONFIGPACK_STRUCT::_partition_group;
using CONFIGPACK_STRUCT::_schedule_name;
using CONFIGPACK_STRUCT::_user_info;

template <class T> T Zeroed()
{
    T record;
    // The memset clears padding as well as fields, which matters for the tests that compare whole
    // records with memcmp.
    std::memset(&record, 0, sizeof record);
    return record;
}

// Reads the whole table by querying with a mask of 0. Callers name both types because TItem
// appears only in the result and cannot be deduced. Pass ok to tell an empty table from a failed
// query.
template <class TTable, class TItem> std::list<TItem> All(TTable& table, bool* ok = nullptr)
{
    TItem filter;
    filter.m_mask = 0;
    std::list<TItem> rows;
    table.QueryRecord(filter, rows, ok);
    return rows;
}

class DbTablesTest : public DbTest
{
protected:
    // Makes inserts of one chosen value fail while other rows go through. The value is pasted in
    // as SQL, so text brings its own quotes, as in 'bad'. The trigger is named after the table, so
    // a table can be given only one.
    void Refuse(const std::string& table, const std::string& column, const std::string& value)
    {
        Exec("CREATE TRIGGER refuse_" + table + " BEFORE INSERT ON " + table + " WHEN NEW." +
             column + " = " + value + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
};

// ---------------------------------------------------------------- users

CUserInfoItem SampleUser()
{
    // The name is 70 characters long to overrun the record's name field, and three ids lie above
    // 0x7FFFFFFF to show any signed conversion.
    return CUserInfoItem(0x80000001u, 4294967295u, QString(70, QLatin1Char('n')),
                         QStringLiteral("$argon2id$v=19$hash"), 5, 2,
                         QStringLiteral("00:1A:2B:3C:4D:5E"), QStringLiteral("a@b.c"),
                         QStringLiteral("0123"), QStringLiteral("描述"), 7, 0x90000000u, 1, 1, 0);
}

TEST_F(DbTablesTest, UserDefaultsAndRecordRoundTrip)
{
    const CUserInfoItem fresh;
    EXPECT_EQ(fresh.USER_LEVEL, 1);
    EXPECT_EQ(fresh.TYPE, 1);
    // A new item has all mask bits set, so used as a filter unchanged it compares every column.
    EXPECT_EQ(fresh.m_mask, 0xFFFFu);

    const _user_info first = SampleUser();
    // The conversion cuts 70 characters to 63 and keeps the last byte for the terminator.
    EXPECT_EQ(std::string(first.name), std::string(63, 'n'));
    const uint8_t mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    // The record has no MAC field of its own: the text is parsed into the first six bytes of
    // reserved0, so 1A becomes 0x1A at index 1.
    EXPECT_EQ(std::memcmp(first.reserved0, mac, 6), 0);

    CUserInfoItem fromRecord;
    fromRecord = first;
    CUserInfoTable table(m_connect);
    ASSERT_TRUE(table.AddRecord(fromRecord));
    // The record does not supply RESERVED_ID, and the add stores NULL rather than 0.
    EXPECT_EQ(Scalar("SELECT RESERVED_ID IS NULL FROM T_USER_INFO"), 1);
    EXPECT_EQ(Scalar("SELECT ALARM_SERVERS_ID FROM T_USER_INFO"), 0x90000000LL);
    const std::list<CUserInfoItem> rows = All<CUserInfoTable, CUserInfoItem>(table);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().m_mask, 0xFFFFu);
    EXPECT_EQ(rows.front().MAC, QStringLiteral("00:1A:2B:3C:4D:5E"));
    const _user_info second = rows.front();
    // Compares every byte, so a field lost on the way through the table, or one left unset by the
    // conversion, fails here. The first record already holds the cut name, so the cut does not
    // disturb the comparison.
    EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);

    _user_info wide = first;
    // Only the low 32 bits survive: 0x1234567800000009 gives 9.
    wide.userID = 0x1234567800000009ull;
    CUserInfoItem low;
    low = wide;
    EXPECT_EQ(low.USER_ID, 9u);
}

TEST_F(DbTablesTest, UserMacSurvivesAddAndModify)
{
    _user_info record = SampleUser();
    CUserInfoTable table(m_connect);
    CUserInfoItem item;
    item = record;
    ASSERT_TRUE(table.AddRecord(item));
    EXPECT_EQ(Text("SELECT MAC FROM T_USER_INFO"), "00:1A:2B:3C:4D:5E");

    std::strcpy(record.email, "new@b.c");
    CUserInfoItem change;
    change = record;
    change.m_mask = 0xFFFF;
    ASSERT_TRUE(table.ModifyRecord(change));
    EXPECT_EQ(change.m_mask, 0x1u);
    // The change was built from a record, so the MAC is written again from the bytes in reserved0.
    // Had the assignment skipped them, this full modify would have blanked the column.
    EXPECT_EQ(Text("SELECT MAC FROM T_USER_INFO"), "00:1A:2B:3C:4D:5E");
    EXPECT_EQ(Text("SELECT EMAIL FROM T_USER_INFO"), "new@b.c");

    std::memset(record.reserved0, 0, 6);
    CUserInfoItem unbound;
    unbound = record;
    // Six zero bytes mean that no MAC is set, and the text stays empty instead of becoming a row
    // of zeros.
    EXPECT_TRUE(unbound.MAC.isEmpty());
    unbound.MAC = QStringLiteral("not a mac");
    const _user_info cleared = unbound;
    // Text that does not parse as a MAC gives six zero bytes.
    EXPECT_EQ(std::memcmp(cleared.reserved0, "\0\0\0\0\0\0", 6), 0);
}

TEST_F(DbTablesTest, UserModifyKeepsKeyAndUnnamedColumn)
{
    CUserInfoTable table(m_connect);
    ASSERT_TRUE(table.AddRecord(SampleUser()));
    // Set with direct SQL because the add leaves this column NULL. A modify must not touch it,
    // since the item cannot carry its value.
    Exec("UPDATE T_USER_INFO SET RESERVED_ID = 77");
    CUserInfoItem change = SampleUser();
    change.NAME = QStringLiteral("renamed");
    change.USER_LEVEL = 2;
    ASSERT_TRUE(table.ModifyRecord(change));
    EXPECT_EQ(Text("SELECT NAME FROM T_USER_INFO"), "renamed");
    EXPECT_EQ(Scalar("SELECT USER_LEVEL FROM T_USER_INFO"), 2);
    EXPECT_EQ(Scalar("SELECT USER_ID FROM T_USER_INFO"), 0x80000001LL);
    EXPECT_EQ(Scalar("SELECT RESERVED_ID FROM T_USER_INFO"), 77);

    change.m_mask = 0;
    EXPECT_FALSE(table.ModifyRecord(change));
    // The mask is set to the key bit even when the call fails for lack of columns to write.
    EXPECT_EQ(change.m_mask, 0x1u);
    EXPECT_EQ(CountLogs("修改记录内容不能为空!"), 1);
}

TEST_F(DbTablesTest, UserLookupsOfTheDatabaseManager)
{
    CUserInfoTable table(m_connect);
    CUserInfoItem admin = SampleUser();
    admin.NAME = QStringLiteral("admin");
    ASSERT_TRUE(table.AddRecord(admin));
    CUserInfoItem op(3, 0, QStringLiteral("op"), QStringLiteral("p"), 2, 1, QString(), QString(),
                     QString(), QString(), 0, 0, 0, 0, 0);
    ASSERT_TRUE(table.AddRecord(op));

    // One case: the filter supplies the values, the mask says which of them are compared, and ids
    // lists the expected users in insertion order.
    struct Lookup {
        CUserInfoItem filter;
        uint32_t mask;
        std::vector<uint32_t> ids;
    };
    CUserInfoItem level5;
    level5.USER_LEVEL = 5;
    CUserInfoItem byName;
    byName.NAME = QStringLiteral("op");
    CUserInfoItem byNameCase;
    byNameCase.NAME = QStringLiteral("OP");
    CUserInfoItem byID;
    byID.USER_ID = 0x80000001u;
    // Mask 0x10 compares USER_LEVEL, 0x4 NAME and 0x1 USER_ID. Names are case sensitive, so OP
    // does not find op. A default item with all bits set matches nobody, and with a mask of 0 it
    // matches both.
    const Lookup lookups[] = {
        {level5, 0x10, {0x80000001u}},
        {byName, 0x4, {3}},
        {byNameCase, 0x4, {}},
        {byID, 0x1, {0x80000001u}},
        {CUserInfoItem(), 0xFFFF, {}},
        {CUserInfoItem(), 0, {0x80000001u, 3}},
    };
    for (const Lookup& l : lookups) {
        CUserInfoItem filter = l.filter;
        filter.m_mask = l.mask;
        std::list<CUserInfoItem> rows;
        // Starts as false so that the query has to set it, also for the cases that find no row.
        bool ok = false;
        EXPECT_EQ(table.QueryRecord(filter, rows, &ok), l.ids.size()) << std::hex << l.mask;
        EXPECT_TRUE(ok);
        std::vector<uint32_t> ids;
        for (const CUserInfoItem& r : rows)
            ids.push_back(r.USER_ID);
        EXPECT_EQ(ids, l.ids) << std::hex << l.mask;
    }
    CUserInfoItem everyone;
    everyone.m_mask = 0;
    // A mask of 0 has the same meaning for a delete: every row goes.
    EXPECT_TRUE(table.DeleteRecord(everyone));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_USER_INFO"), 0);
}

TEST_F(DbTablesTest, ListInsertsReportAPartialFailure)
{
    Refuse("T_USER_INFO", "NAME", "'bad'");
    CUserInfoTable table(m_connect);
    std::list<CUserInfoItem> users(3, SampleUser());
    // The refused row is in the middle, so the count of 2 proves that the insert went on after the
    // failure and did not roll back the first row.
    std::next(users.begin())->NAME = QStringLiteral("bad");
    EXPECT_FALSE(table.AddRecord(users));
    // The list is emptied even though one row was not stored, so a caller that wants to retry
    // needs its own copy.
    EXPECT_TRUE(users.empty());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_USER_INFO"), 2);
    std::list<CUserInfoItem> none;
    EXPECT_TRUE(table.AddRecord(none));

    Refuse("T_USER_RIGHT_INFO", "NODE_ID", "13");
    CUserRightTable rights(m_connect);
    std::list<CUserRightItem> list(3);
    // The nodes are 12, 13 and 14, and the trigger refuses 13.
    int node = 12;
    for (CUserRightItem& r : list)
        r.NODE_ID = static_cast<uint32_t>(node++);
    EXPECT_FALSE(rights.AddRecord(list));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_USER_RIGHT_INFO"), 2);

    Refuse("T_SCHEDULE_NAME", "SCH_NAME", "'bad'");
    CSchNameTable names(m_connect);
    std::list<CSchNameItem> nameList(2);
    nameList.back().SCH_NAME = QStringLiteral("bad");
    EXPECT_FALSE(names.AddRecord(nameList));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_SCHEDULE_NAME"), 1);

    Refuse("T_RECORD_SCHEDULE_INFO", "NODE_ID", "2");
    CScheduleTable links(m_connect);
    // The number selects the table; 771 stands for T_RECORD_SCHEDULE_INFO.
    links.SetTableName(771);
    std::list<CScheduleItem> linkList(3);
    int linkNode = 1;
    for (CScheduleItem& l : linkList)
        l.NODE_ID = static_cast<uint32_t>(linkNode++);
    EXPECT_FALSE(links.AddRecord(linkList));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_RECORD_SCHEDULE_INFO"), 2);
    std::list<CScheduleItem> okList(1);
    EXPECT_TRUE(links.AddRecord(okList));

    Refuse("T_SCHEDULE_INFO", "WEEK_DAY", "3");
    CSchTimeSceTable sections(m_connect);
    CSchTimeSecItem week[7];
    for (uint16_t d = 0; d < 7; ++d)
        week[d].WEEK_DAY = d;
    // This overload takes an array and a count. Day 3 is refused and days 4 to 6 are still
    // written, which leaves 6 rows.
    EXPECT_FALSE(sections.AddRecord(week, 7));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_SCHEDULE_INFO"), 6);

    Refuse("T_PARTITION_GROUP_INFO", "GROUP_ID", "1");
    CPartitionGroupTable groups(m_connect);
    CPartitionGroupItem parts[3];
    for (uint32_t i = 0; i < 3; ++i)
        parts[i].GROUP_ID = i;
    // Groups 0 and 2 are stored and group 1 is refused.
    EXPECT_FALSE(groups.AddRecord(parts, 3));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_PARTITION_GROUP_INFO"), 2);
}

// ---------------------------------------------------------------- rights

TEST_F(DbTablesTest, RightMaskHalves)
{
    CUserRightTable table(m_connect);
    _node_access_rights record = Zeroed<_node_access_rights>();
    record.userID = 0xFFFFFFFF00000002ull;
    record.nodeID = 0x80000000u;
    // The 64-bit mask is split over two columns: the low half is 1 and the high half is
    // 0xFFFFFFFF, stored as the positive 4294967295.
    record.rightMask = 0xFFFFFFFF00000001ull;
    CUserRightItem item;
    item = record;
    EXPECT_EQ(item.USER_ID, 2u);
    ASSERT_TRUE(table.AddRecord(item));
    EXPECT_EQ(Scalar("SELECT LOWBIT_RIGHT FROM T_USER_RIGHT_INFO"), 1);
    EXPECT_EQ(Scalar("SELECT HIGHBIT_RIGHT FROM T_USER_RIGHT_INFO"), 4294967295LL);
    std::list<CUserRightItem> rows = All<CUserRightTable, CUserRightItem>(table);
    ASSERT_EQ(rows.size(), 1u);
    const _node_access_rights back = rows.front();
    EXPECT_EQ(back.rightMask, 0xFFFFFFFF00000001ull);
    EXPECT_EQ(back.nodeID, 0x80000000u);
    EXPECT_EQ(back.userID, 2u);

    // A low half of -1 must be read as 32 unsigned bits. If its sign were extended, it would also
    // fill the high half and grant rights that are not stored.
    Exec("UPDATE T_USER_RIGHT_INFO SET LOWBIT_RIGHT = -1, HIGHBIT_RIGHT = 0");
    rows = All<CUserRightTable, CUserRightItem>(table);
    EXPECT_EQ(rows.front().RIGHT_MASK, 0xFFFFFFFFull);

    CUserRightItem change = item;
    change.RIGHT_MASK = 0x0000000500000006ull;
    change.m_mask = 0xFFFF;
    ASSERT_TRUE(table.ModifyRecord(change));
    // The key has two bits here, unlike the user table with its single one.
    EXPECT_EQ(change.m_mask, 0x3u);
    // With 5 in the high half and 6 in the low one the sum is 5 * 100 + 6 = 506; swapped halves
    // would give 605.
    EXPECT_EQ(Scalar("SELECT HIGHBIT_RIGHT * 100 + LOWBIT_RIGHT FROM T_USER_RIGHT_INFO"), 506);
    EXPECT_EQ(Scalar("SELECT USER_ID FROM T_USER_RIGHT_INFO"), 2);
}

// ---------------------------------------------------------------- alarm triggers

class DbTriggerTest : public DbTablesTest
{
protected:
    void SetUp() override
    {
        // The base class has to run first because Exec needs its open database. The table is made
        // by hand since the schema file does not contain it and no alarm server is added here.
        DbTablesTest::SetUp();
        Exec("CREATE TABLE T_ALARM_TRIGGER(INDEX_ID long NOT NULL, ADU_NODE_ID long NOT NULL, "
             "NODE_ID long NOT NULL, ALARM_TYPE BYTE NOT NULL, TRIGGER_TYPE long NOT NULL, "
             "TRIGGER_INFO_1 long, TRIGGER_INFO_2 long)");
    }
    // The tests vary only the index, the server and the second info value. The other columns are
    // the same in each rule, so a match is decided by these three unless a test changes more.
    static CAlarmTrigItem Rule(uint32_t index, uint32_t server, uint32_t info2)
    {
        CAlarmTrigItem rule;
        rule.INDEX_ID = index;
        rule.ADU_NODE_ID = server;
        rule.NODE_ID = 100;
        rule.ALARM_TYPE = 2;
        rule.TRIGGER_TYPE = 3;
        rule.TRIGGER_INFO_1 = 4;
        rule.TRIGGER_INFO_2 = info2;
        return rule;
    }
};

TEST_F(DbTriggerTest, TableNameIsSharedAndRequired)
{
    // SetTableName() has to come before any access. Without it an add fails and a query returns no
    // rows.
    CAlarmTrigTable unnamed(m_connect);
    EXPECT_FALSE(unnamed.AddRecord(Rule(1, 1, 1)));
    std::list<CAlarmTrigItem> rows;
    EXPECT_EQ(unnamed.QueryRecord(CAlarmTrigItem(), rows), 0u);
    // The id has no influence on the name: each server's rules live in the same table and are told
    // apart by ADU_NODE_ID.
    for (unsigned int id : {0u, 11u, 4294967295u}) {
        CAlarmTrigTable table(m_connect);
        table.SetTableName(id);
        EXPECT_EQ(table.GetTableName(), QStringLiteral("T_ALARM_TRIGGER"));
    }
}

TEST_F(DbTriggerTest, RecordLayout)
{
    CAlarmTrigItem rule = Rule(1, 2, 5);
    // The record has one byte for this value, so 300 is stored as 300 - 256 = 44, and 44 is also
    // what comes back below.
    rule.TRIGGER_TYPE = 300;
    const _alarm_trigger_info record = rule;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&record);
    EXPECT_EQ(bytes[27], 2);
    EXPECT_EQ(bytes[31], 44);
    // Both values sit in the last byte of a group of four, 24 to 27 and 28 to 31, and the other
    // bytes must be zero.
    for (int i : {24, 25, 26, 28, 29, 30})
        EXPECT_EQ(bytes[i], 0) << i;
    CAlarmTrigItem back;
    back = record;
    EXPECT_EQ(back.TRIGGER_TYPE, 44u);
    EXPECT_EQ(back.TRIGGER_INFO_2, 5u);
    EXPECT_EQ(back.ADU_NODE_ID, 2u);
}

TEST_F(DbTriggerTest, QueryPerServerDeleteExactAndModifyThatMatchesNothing)
{
    CAlarmTrigTable table(m_connect);
    table.SetTableName(1);
    ASSERT_TRUE(table.AddRecord(Rule(1, 1, 5)));
    ASSERT_TRUE(table.AddRecord(Rule(1, 1, 6)));
    ASSERT_TRUE(table.AddRecord(Rule(2, 0x90000000u, 5)));

    CAlarmTrigItem server = Rule(0, 0x90000000u, 0);
    // Only ADU_NODE_ID is compared, so the zeros given for the index and the second info value do
    // not matter.
    server.m_mask = 0x2;
    std::list<CAlarmTrigItem> rows;
    ASSERT_EQ(table.QueryRecord(server, rows), 1u);
    EXPECT_EQ(rows.front().INDEX_ID, 2u);
    EXPECT_EQ(rows.front().ADU_NODE_ID, 0x90000000u);

    // The first two rules differ only in TRIGGER_INFO_2, so that column has to be part of the
    // match; otherwise both rows would go.
    EXPECT_TRUE(table.DeleteRecord(Rule(1, 1, 5)));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_ALARM_TRIGGER WHERE ADU_NODE_ID = 1"), 1);
    EXPECT_EQ(Scalar("SELECT TRIGGER_INFO_2 FROM T_ALARM_TRIGGER WHERE ADU_NODE_ID = 1"), 6);

    CAlarmTrigItem change = Rule(1, 1, 9);
    change.TRIGGER_INFO_1 = 8;
    // The remaining row has info values 4 and 6 and is found although the change carries 8 and 9,
    // so these two columns are what is written and not what is matched. The result is 8 * 10 + 9 =
    // 89.
    ASSERT_TRUE(table.ModifyRecord(change));
    // Unlike in the user table, the caller's mask is left alone.
    EXPECT_EQ(change.m_mask, 0xFFFFu);
    EXPECT_EQ(Scalar("SELECT TRIGGER_INFO_1 * 10 + TRIGGER_INFO_2 FROM T_ALARM_TRIGGER WHERE "
                     "ADU_NODE_ID = 1"),
              89);

    CAlarmTrigItem other = change;
    other.TRIGGER_TYPE = 4;
    other.TRIGGER_INFO_2 = 1;
    // A different TRIGGER_TYPE names another rule, so no row matches. This table reports that as a
    // failure and logs it, whereas the device table returns true in the same case.
    EXPECT_FALSE(table.ModifyRecord(other));
    EXPECT_EQ(CountLogs("matched no row"), 1);
    EXPECT_EQ(Scalar("SELECT TRIGGER_INFO_2 FROM T_ALARM_TRIGGER WHERE ADU_NODE_ID = 1"), 9);

    CAlarmTrigItem unused;
    unused.m_mask = 0x8;
    EXPECT_EQ(table.QueryRecord(unused, rows), 0u);
}

// ---------------------------------------------------------------- version

TEST_F(DbTablesTest, VersionRowsAreWrittenOnce)
{
    COSSICSysInfoTable table(m_connect);
    GUID guid;
    ASSERT_TRUE(VEYRA_MyGUID::CreateGUID(guid));
    char text[78] = {};
    // The returned length counts the terminator: 38 characters of text make 39, which agrees with
    // the size of 38 checked on the loaded row.
    ASSERT_EQ(VEYRA_MyGUID::StringFromGUID(guid, text, sizeof text), 39);
    COSSICSysInfoItem row;
    row.IDENTIFICATION = QString::fromLatin1(text);
    row.m_mask = 0x10;
    ASSERT_TRUE(table.AddRecord(row));
    // Nothing makes these rows unique, so adding the same one twice gives two rows.
    ASSERT_TRUE(table.AddRecord(row));
    Exec("INSERT INTO T_VERSION_INFO VALUES (1, 2, '2026-12-16', 'd', 'x')");

    std::list<COSSICSysInfoItem> rows;
    COSSICSysInfoItem filter;
    filter.m_mask = 0;
    ASSERT_EQ(table.QueryRecord(filter, rows), 3u);
    EXPECT_EQ(rows.front().IDENTIFICATION.size(), 38);
    EXPECT_EQ(rows.front().IDENTIFICATION, QString::fromLatin1(text));
    // The column is bound for nine characters, so the last character of the ten-character date is
    // cut on reading.
    EXPECT_EQ(rows.back().DATABASE_DATE, QStringLiteral("2026-12-1"));
    EXPECT_EQ(rows.back().m_mask, 0xFFFFu);

    COSSICSysInfoItem defaults;
    EXPECT_EQ(table.QueryRecord(defaults, rows), 0u);

    // It does not matter which of the two is used: the modify has to fail for any content.
    COSSICSysInfoItem change = rows.empty() ? COSSICSysInfoItem() : rows.front();
    change.m_mask = 0xFFFF;
    EXPECT_FALSE(table.ModifyRecord(change));
    EXPECT_EQ(change.m_mask, 0x10u);
    // Both forms of the modify are refused. Rows of this table can only be added and deleted.
    EXPECT_FALSE(table.ModifyRecord(filter, change));
    // The filter still has a mask of 0, so this clears the table, including the row inserted with
    // direct SQL.
    EXPECT_TRUE(table.DeleteRecord(filter));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_VERSION_INFO"), 0);
}

// ---------------------------------------------------------------- schedules

TEST_F(DbTablesTest, ScheduleNamesAndSections)
{
    CSchNameItem name;
    name.ITEM_ID = 0x80000002u;
    name.SCH_NAME = QString(100, QChar(0x4E2D)); // 300 bytes of UTF-8
    const _schedule_name record = name;
    // The cut counts bytes, not characters: 251 is 83 characters of 3 bytes plus 2 bytes of the
    // next one.
    EXPECT_EQ(std::strlen(record.name), 251u);
    CSchNameItem back;
    back = record;
    EXPECT_EQ(back.m_mask, 255u);

    CSchNameTable names(m_connect);
    ASSERT_TRUE(names.AddRecord(back));
    std::list<CSchNameItem> rows = All<CSchNameTable, CSchNameItem>(names);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().ITEM_ID, 0x80000002u);
    // The comparison is with the name taken from the record, not with the 100 characters at the
    // start, since the cut has already happened by then.
    EXPECT_EQ(rows.front().SCH_NAME, back.SCH_NAME);

    CSchNameItem old;
    old.ITEM_ID = 0x80000002u;
    // In the two-item form the first item selects the rows, here by ITEM_ID, and the second one
    // supplies the new values.
    old.m_mask = 0x1;
    CSchNameItem renamed = rows.front();
    renamed.SCH_NAME = QStringLiteral("7X24");
    ASSERT_TRUE(names.ModifyRecord(old, renamed));
    EXPECT_EQ(Text("SELECT SCH_NAME FROM T_SCHEDULE_NAME"), "7X24");

    CSchTimeSceTable sections(m_connect);
    // A null pointer is accepted with a count of 0, and adding nothing is a success.
    EXPECT_TRUE(sections.AddRecord(nullptr, 0));
    CSchTimeSecItem week[7];
    for (uint16_t d = 0; d < 7; ++d) {
        week[d].ITEM_ID = 0x80000002u;
        week[d].WEEK_DAY = d;
        // 86400 does not fit in 16 bits, so a narrower step would show in the checks below.
        week[d].END_TIME = 86400;
        week[d].RESERVE_FIELD = 9;
    }
    ASSERT_TRUE(sections.AddRecord(week, 7));
    // Physical order: ITEM_ID, ITEM_TYPE, WEEK_DAY, START_TIME, END_TIME, RESERVE_FIELD.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_SCHEDULE_INFO WHERE WEEK_DAY = 6 AND END_TIME = 86400 "
                     "AND RESERVE_FIELD = 9"),
              1);
    CSchTimeSecItem ofSchedule;
    ofSchedule.ITEM_ID = 0x80000002u;
    ofSchedule.m_mask = 0x1;
    std::list<CSchTimeSecItem> found;
    // Mask 0x1 compares ITEM_ID alone, which gives the seven days in the order they were added.
    ASSERT_EQ(sections.QueryRecord(ofSchedule, found), 7u);
    EXPECT_EQ(found.back().WEEK_DAY, 6u);
    EXPECT_EQ(found.back().RESERVE_FIELD, 9u);
    const CONFIGPACK_STRUCT::_schedule_time_section s = found.back();
    EXPECT_EQ(s.end, 86400u);
    EXPECT_EQ(s.scheduleID, 0x80000002u);
    EXPECT_TRUE(sections.DeleteRecord(ofSchedule));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_SCHEDULE_INFO"), 0);
}

TEST_F(DbTablesTest, ScheduleLinkTables)
{
    CScheduleTable fresh(m_connect);
    // On a fresh object 772 alone leaves the name empty and logs an error, and the add below then
    // fails. The second object gets 1537 first, and after that the same 772 selects
    // T_MOTION_SCHEDULE_INFO, so the order of the calls matters.
    fresh.SetTableName(772);
    EXPECT_TRUE(fresh.GetTableName().isEmpty());
    EXPECT_EQ(CountLogs(" 表名不能为空!"), 1);
    EXPECT_FALSE(fresh.AddRecord(CScheduleItem(), CScheduleItem()));

    CScheduleTable table(m_connect);
    table.SetTableName(1537);
    table.SetTableName(772);
    EXPECT_EQ(table.GetTableName(), QStringLiteral("T_MOTION_SCHEDULE_INFO"));
    CScheduleItem link;
    link.NODE_ID = 0x80000005u;
    link.SCHEDULE_ID = 3;
    CScheduleItem ignored;
    ignored.NODE_ID = 1;
    // Only the second item is stored. The first one is ignored, which is why no row has NODE_ID 1.
    ASSERT_TRUE(table.AddRecord(ignored, link));
    ASSERT_TRUE(table.AddRecord(link, link));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_MOTION_SCHEDULE_INFO WHERE NODE_ID = 1"), 0);

    CScheduleItem old = link;
    old.m_mask = 0x1;
    CScheduleItem changed = link;
    changed.SCHEDULE_ID = 4;
    ASSERT_TRUE(table.ModifyRecord(old, changed));
    // The old item selects by NODE_ID only, so both identical rows are changed.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_MOTION_SCHEDULE_INFO WHERE SCHEDULE_ID = 4"), 2);
    std::list<CScheduleItem> rows;
    ASSERT_EQ(table.QueryRecord(old, rows), 2u);
    const CONFIGPACK_STRUCT::_node_schedule_info record = rows.front();
    EXPECT_EQ(record.nodeID, 0x80000005u);
    EXPECT_EQ(record.scheduleID, 4u);
    EXPECT_TRUE(table.DeleteRecord(old));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_MOTION_SCHEDULE_INFO"), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_RECORD_SCHEDULE_INFO"), 0);
}

// ---------------------------------------------------------------- partitions and storage

TEST_F(DbTablesTest, PartitionGroupsKeepTheirGuid)
{
    CPartitionGroupTable table(m_connect);
    EXPECT_TRUE(table.AddRecord(nullptr, 0));
    // A count of zero or less returns success before the pointer is used.
    EXPECT_TRUE(table.AddRecord(nullptr, -1));

    _partition_group record = Zeroed<_partition_group>();
    record.storageServerID = 0x80000009u;
    record.groupID = 1;
    // Small values leave leading zeros in each part, and the stored text must keep them: 0xF
    // becomes 0000000F and 0xA0 becomes 00A0. In Data4 the first two bytes form the group 0100 and
    // the other six 0CFF00000002.
    record.partitionGuid.Data1 = 0x0000000F;
    record.partitionGuid.Data2 = 0x00A0;
    record.partitionGuid.Data3 = 0x0001;
    const uint8_t tail[8] = {0x01, 0x00, 0x0C, 0xFF, 0, 0, 0, 0x02};
    std::memcpy(record.partitionGuid.Data4, tail, 8);
    record.groupKind = 2;
    CPartitionGroupItem items[2];
    items[0] = record;
    items[1] = record;
    items[1].GROUP_ID = 2;
    ASSERT_TRUE(table.AddRecord(items, 2));
    EXPECT_EQ(Text("SELECT PARTITION_GUID FROM T_PARTITION_GROUP_INFO"),
              "{0000000F-00A0-0001-0100-0CFF00000002}");
    EXPECT_EQ(Scalar("SELECT DEFAULT_GROUP FROM T_PARTITION_GROUP_INFO"), 2);

    std::list<CPartitionGroupItem> rows =
        All<CPartitionGroupTable, CPartitionGroupItem>(table);
    ASSERT_EQ(rows.size(), 2u);
    const _partition_group back = rows.front();
    EXPECT_EQ(std::memcmp(&back, &record, sizeof record), 0);
    EXPECT_EQ(rows.front().DEFAULT_GROUP, 2);

    // Modify block: old by server, group and GUID; only DEFAULT_GROUP changes.
    CPartitionGroupItem old = items[0];
    old.m_mask = 0x7;
    CPartitionGroupItem kind = items[0];
    kind.DEFAULT_GROUP = 1;
    // The mask of the new item names DEFAULT_GROUP alone, so this 77 must not reach the row. The
    // check below gives 1 * 10 + 1 = 11, with the group still 1.
    kind.GROUP_ID = 77;
    kind.m_mask = 0x8;
    ASSERT_TRUE(table.ModifyRecord(old, kind));
    EXPECT_EQ(Scalar("SELECT GROUP_ID * 10 + DEFAULT_GROUP FROM T_PARTITION_GROUP_INFO WHERE "
                     "GROUP_ID = 1"),
              11);
    EXPECT_EQ(Scalar("SELECT DEFAULT_GROUP FROM T_PARTITION_GROUP_INFO WHERE GROUP_ID = 2"), 2);

    // Delete needs all four columns.
    CPartitionGroupItem stale = items[1];
    stale.PARTITION_GUID.Data1 = 0x10;
    // The GUID differs in its first part, so nothing matches. A delete that removes no row still
    // returns true, and callers cannot tell the two cases apart from the result.
    EXPECT_TRUE(table.DeleteRecord(stale));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_PARTITION_GROUP_INFO"), 2);
    EXPECT_TRUE(table.DeleteRecord(items[1]));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_PARTITION_GROUP_INFO"), 1);
}

TEST_F(DbTablesTest, PartitionGuidThatIsNoGuidIsReported)
{
    Exec("INSERT INTO T_PARTITION_GROUP_INFO VALUES (1, 2, 'not-a-guid', 1)");
    CPartitionGroupTable table(m_connect);
    std::list<CPartitionGroupItem> rows = All<CPartitionGroupTable, CPartitionGroupItem>(table);
    ASSERT_EQ(rows.size(), 1u);
    // A text that cannot be parsed does not lose the row: it is returned with GUID_NULL in that
    // member and one log entry.
    EXPECT_TRUE(rows.front().PARTITION_GUID == GUID_NULL);
    EXPECT_EQ(CountLogs("PARTITION_GUID is not a GUID text"), 1);
}

TEST_F(DbTablesTest, StorageChannelIsNeverUpdated)
{
    CStorageChannelTable table(m_connect);
    CStorageChannelItem item;
    item.CHANNEL_ID = 0xFFFFFFFEu;
    item.STORAGE_ID = 2;
    item.PARTITION_ID = 3;
    ASSERT_TRUE(table.AddRecord(item));
    // The table has no unique key, so the same link can be stored twice.
    ASSERT_TRUE(table.AddRecord(item));
    std::list<CStorageChannelItem> rows = All<CStorageChannelTable, CStorageChannelItem>(table);
    ASSERT_EQ(rows.size(), 2u);
    const CONFIGPACK_STRUCT::_ncfg_channel_storage_info record = rows.front();
    EXPECT_EQ(record.channelID, 0xFFFFFFFEu);

    CStorageChannelItem change = item;
    change.m_mask = 0x2;
    change.STORAGE_ID = 9;
    EXPECT_FALSE(table.ModifyRecord(change));
    // The modify is refused without a log entry, yet it replaces the caller's mask of 0x2 with the
    // full one.
    EXPECT_EQ(change.m_mask, 255);
    EXPECT_FALSE(table.ModifyRecord(item, change));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_STORAGE_CHANNEL WHERE STORAGE_ID = 2"), 2);
    EXPECT_TRUE(Logs().empty());
    // The delete matches by content, so both equal rows go.
    EXPECT_TRUE(table.DeleteRecord(item));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_STORAGE_CHANNEL"), 0);
}

// ---------------------------------------------------------------- areas and map

TEST_F(DbTablesTest, AreasAreStoredWithParentZero)
{
    _ncfg_area_info record = Zeroed<_ncfg_area_info>();
    record.nodeID = 0x80000003u;
    std::memset(record.name, 'a', 64); // no terminator inside the field
    // The item starts with parent 55 so that the check below proves the assignment resets it to 0
    // and does not just leave it alone.
    CAreaInfoItem item(1, 55, QStringLiteral("x"));
    item = record;
    EXPECT_EQ(item.Parent_Node_ID, 0u);
    // Reading stops at the end of the field, so all 64 characters arrive. Writing to a record
    // keeps one byte for the terminator and gives 63, and a loaded row has 63 as well.
    EXPECT_EQ(item.Node_Name.size(), 64);
    const _ncfg_area_info cut = item;
    EXPECT_EQ(std::strlen(cut.name), 63u);

    CAreaInfoTable table(m_connect);
    ASSERT_TRUE(table.AddRecord(item));
    EXPECT_EQ(Scalar("SELECT Parent_Node_ID FROM T_VIEW_AREA_INFO"), 0);
    std::list<CAreaInfoItem> rows = All<CAreaInfoTable, CAreaInfoItem>(table);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().Node_ID, 0x80000003u);
    EXPECT_EQ(rows.front().Node_Name, QString(63, QLatin1Char('a')));
    EXPECT_EQ(rows.front().m_mask, 255);

    // Puts a foreign parent into the row to show that a modify writes 0 back, as an add does.
    Exec("UPDATE T_VIEW_AREA_INFO SET Parent_Node_ID = 9");
    CAreaInfoItem change(0x80000003u, 0, QStringLiteral("renamed"));
    ASSERT_TRUE(table.ModifyRecord(change));
    // The key bit is 2 in this table, not 1.
    EXPECT_EQ(change.m_mask, 2);
    EXPECT_EQ(Scalar("SELECT Parent_Node_ID FROM T_VIEW_AREA_INFO"), 0);
    EXPECT_EQ(Text("SELECT Node_Name FROM T_VIEW_AREA_INFO"), "renamed");

    CAreaInfoItem nothing(0x80000003u, 0, QString());
    nothing.m_mask = 0x2;
    // Only the key is named, so no column is left to write and the call fails. The stored name
    // must stay as it was.
    EXPECT_FALSE(table.ModifyRecord(nothing));
    nothing.m_mask = 0;
    EXPECT_FALSE(table.ModifyRecord(nothing));
    EXPECT_EQ(nothing.m_mask, 2);
    EXPECT_EQ(Text("SELECT Node_Name FROM T_VIEW_AREA_INFO"), "renamed");

    CAreaInfoItem byNode;
    byNode.Node_ID = 0x80000003u;
    byNode.m_mask = 2;
    EXPECT_TRUE(table.DeleteRecord(byNode));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_VIEW_AREA_INFO"), 0);
}

TEST_F(DbTablesTest, MapInfoReadsAndAdds)
{
    CMapInfoTable table(m_connect);
    CONFIGPACK_STRUCT::_ncfg_id_map_info record = Zeroed<CONFIGPACK_STRUCT::_ncfg_id_map_info>();
    record.nodeID = 0xFFFFFFFF80000000ull;
    record.virtualID = 7;
    record.authServerID = 0xFFFFFFFFu;
    CMapInfoItem item;
    item = record;
    // Only VIRTUAL_ID is named here, yet the other columns are stored as well: an add does not
    // look at the mask.
    item.m_mask = 2;
    EXPECT_EQ(item.NODE_ID, 0x80000000u);
    ASSERT_TRUE(table.AddRecord(item));
    item.VIRTUAL_ID = 8;
    ASSERT_TRUE(table.AddRecord(item));
    EXPECT_EQ(Scalar("SELECT NODE_ID FROM T_MAP_INFO LIMIT 1"), 0x80000000LL);

    CMapInfoItem filter{};
    filter.VIRTUAL_ID = 7;
    filter.m_mask = 0x02;
    std::list<CMapInfoItem> rows;
    // Two rows share the same NODE_ID, and the filter on VIRTUAL_ID picks the one with 7.
    ASSERT_EQ(table.QueryRecord(filter, rows), 1u);
    EXPECT_EQ(rows.front().m_mask, 0xFFu);
    const CONFIGPACK_STRUCT::_ncfg_id_map_info back = rows.front();
    EXPECT_EQ(back.nodeID, 0x80000000u);
    EXPECT_EQ(back.authServerID, 0xFFFFFFFFu);
}

// ---------------------------------------------------------------- devices

TEST_F(DbTablesTest, DeviceRecordConversionsAndModify)
{
    _ncfg_device_info record = Zeroed<_ncfg_device_info>();
    record.nodeID = 0x1234567880000001ull;
    std::memset(record.name, 'd', 64);
    std::strcpy(record.address, "192.0.2.10");
    record.port = 40000;
    record.channelCount = 16;
    std::memset(record.password, 'p', 64); // 64 bytes without a terminator
    record.nodeType = 0x8001;
    // The item holds this count in 8 bits, so 300 becomes 300 - 256 = 44, and 44 is also what the
    // row stores.
    record.sensorCount = 300;
    record.alarmOutCount = 2;
    CDeviceNodeItem item;
    // Set before the assignment to show that taking over a record does not change the mask of this
    // item.
    item.m_mask = 0x001;
    item = record;
    EXPECT_EQ(item.m_mask, 0x001u);
    EXPECT_EQ(item.DEVICE_ID, 0x80000001u);
    // The field size bounds the read of the unterminated password. The loaded row has 63
    // characters, the width of the bound column.
    EXPECT_EQ(item.USER_PWD.size(), 64);
    EXPECT_EQ(item.ALARM_IN_NUM, 44);

    CDeviceNodeTable table(m_connect);
    ASSERT_TRUE(table.AddRecord(item));
    EXPECT_FALSE(table.AddRecord(item)) << "DEVICE_ID names at most one row";
    EXPECT_EQ(Scalar("SELECT DEVICE_PORT FROM T_DEVICE_NODE"), 40000);
    EXPECT_EQ(Scalar("SELECT ALARM_IN_NUM FROM T_DEVICE_NODE"), 44);
    std::list<CDeviceNodeItem> rows = All<CDeviceNodeTable, CDeviceNodeItem>(table);
    ASSERT_EQ(rows.size(), 1u);
    const CDeviceNodeItem& row = rows.front();
    EXPECT_EQ(row.m_mask, 0xFFFFu);
    EXPECT_EQ(row.DEVICE_NAME, QString(63, QLatin1Char('d')));
    EXPECT_EQ(row.USER_PWD, QString(63, QLatin1Char('p')));
    EXPECT_EQ(row.DEVICE_NODE_TYPE, 0x8001);
    const _ncfg_device_info back = row;
    EXPECT_EQ(back.port, 40000);
    EXPECT_STREQ(back.address, "192.0.2.10");
    EXPECT_EQ(back.nodeID, 0x80000001u);
    EXPECT_EQ(back.reserved, 0);

    CDeviceNodeItem change = row;
    // Null strings must be stored as empty text. A NULL in either column would make the comparison
    // below NULL instead of 1.
    change.DEVICE_NAME = QString();
    change.USER_NAME = QString();
    change.m_mask = 0xFFFF;
    ASSERT_TRUE(table.ModifyRecord(change));
    EXPECT_EQ(change.m_mask, 0x001u);
    EXPECT_EQ(Scalar("SELECT DEVICE_NAME = '' AND USER_NAME = '' FROM T_DEVICE_NODE"), 1);
    change.m_mask = 0x001;
    // The mask names only the key, so there is nothing to write, which is a failure. A missing
    // row, tried next, is not.
    EXPECT_FALSE(table.ModifyRecord(change));
    change.DEVICE_ID = 5;
    change.m_mask = 0xFFFF;
    EXPECT_TRUE(table.ModifyRecord(change)) << "no row: true and nothing changed";
    CDeviceNodeItem byID;
    byID.DEVICE_ID = 0x80000001u;
    byID.m_mask = 0x001;
    EXPECT_TRUE(table.DeleteRecord(byID));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_DEVICE_NODE"), 0);
}

// ---------------------------------------------------------------- channels, streams, sensors

TEST_F(DbTablesTest, ChannelsStreamsAndSensors)
{
    _ncfg_device_ch_info ch = Zeroed<_ncfg_device_ch_info>();
    ch.deviceID = 0x80000000u;
    // The channel number is kept in 16 bits: 70000 - 65536 = 4464.
    ch.channelNumber = 70000;
    ch.nodeID = 0xFFFFFFFEu;
    std::memset(ch.name, 'c', sizeof ch.name);
    ch.streamCount = 3;
    ch.mobileStream = 4;
    CDeviceChlsItem channel;
    channel = ch;
    EXPECT_EQ(channel.CHL_NUMBER, 4464);
    EXPECT_EQ(channel.CHANNEL_NAME.size(), 64);
    CDeviceChlsTable channels(m_connect);
    ASSERT_TRUE(channels.AddRecord(channel));
    EXPECT_EQ(Scalar("SELECT CHL_NUMBER FROM T_DEVICE_CHLS_INFO"), 4464);
    std::list<CDeviceChlsItem> chRows = All<CDeviceChlsTable, CDeviceChlsItem>(channels);
    ASSERT_EQ(chRows.size(), 1u);
    const _ncfg_device_ch_info chBack = chRows.front();
    EXPECT_EQ(chBack.nodeID, 0xFFFFFFFEu);
    EXPECT_EQ(chBack.deviceID, 0x80000000u);
    EXPECT_EQ(std::strlen(chBack.name), 63u);
    EXPECT_EQ(chBack.mobileStream, 4);

    CDeviceChlsItem named = chRows.front();
    named.Stream_Count = 1;
    named.CHANNEL_NAME = QStringLiteral("Gate 1");
    // These two bits name CHANNEL_NAME and Stream_Count, and the query below joins them: Gate 1
    // followed by 1 reads Gate 11.
    named.m_mask = 0x018;
    ASSERT_TRUE(channels.ModifyRecord(named));
    EXPECT_EQ(named.m_mask, 0x01u);
    EXPECT_EQ(Text("SELECT CHANNEL_NAME || Stream_Count FROM T_DEVICE_CHLS_INFO"), "Gate 11");
    named.m_mask = 0x01;
    EXPECT_FALSE(channels.ModifyRecord(named));

    _ncfg_ch_stream_info st = Zeroed<_ncfg_ch_stream_info>();
    st.nodeID = 0xFFFFFFFEu;
    // Fills the whole field of 252 bytes without a terminator. The item takes all 252, while a
    // record written from an item holds at most 251 and a terminator.
    std::memset(st.streamInfo, 's', sizeof st.streamInfo);
    CDeviceChStreamItem stream;
    stream = st;
    EXPECT_EQ(stream.STREAMINFO.size(), 252);
    stream.STREAMINFO = QString(300, QLatin1Char('s'));
    const _ncfg_ch_stream_info stCut = stream;
    EXPECT_EQ(std::strlen(stCut.streamInfo), 251u);
    CDeviceChStreamTable streams(m_connect);
    ASSERT_TRUE(streams.AddRecord(stream));
    std::list<CDeviceChStreamItem> stRows = All<CDeviceChStreamTable, CDeviceChStreamItem>(streams);
    ASSERT_EQ(stRows.size(), 1u);
    // The item held 300 characters when it was added, and what is read back is limited to 251.
    EXPECT_EQ(stRows.front().STREAMINFO.size(), 251);
    CDeviceChStreamItem newInfo = stRows.front();
    newInfo.STREAMINFO = QStringLiteral("<ITEM RES=\"1\" RATE=\"25\"/>");
    ASSERT_TRUE(streams.ModifyRecord(newInfo));
    EXPECT_EQ(Scalar("SELECT CHANNEL_ID FROM T_CHL_STREAM_INFO"), 0xFFFFFFFELL);
    EXPECT_EQ(Text("SELECT STREAMINFO FROM T_CHL_STREAM_INFO"), "<ITEM RES=\"1\" RATE=\"25\"/>");
    // A channel whose text was never stored: the modify of its first report adds its row, once.
    _ncfg_ch_stream_info reported = Zeroed<_ncfg_ch_stream_info>();
    reported.nodeID = 0x10;
    std::strcpy(reported.streamInfo, "<ITEM RES=\"D1\" RATE=\"25\"/>");
    // The first round finds no row and inserts one; the second finds it and updates it. Together
    // with the channel stored above the table then has 2 rows, not 3.
    for (int round = 0; round < 2; ++round) {
        CDeviceChStreamItem first;
        first = reported;
        first.m_mask = 0xFF;
        ASSERT_TRUE(streams.ModifyRecord(first));
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_CHL_STREAM_INFO"), 2);
    EXPECT_EQ(Text("SELECT STREAMINFO FROM T_CHL_STREAM_INFO WHERE CHANNEL_ID = 16"), "<ITEM RES=\"D1\" RATE=\"25\"/>");

    CDeviceSensorTable sensors(m_connect);
    for (uint32_t i = 1; i <= 3; ++i) {
        _ncfg_device_sensor_info s = Zeroed<_ncfg_device_sensor_info>();
        s.deviceID = 0x80000000u;
        s.sensorNumber = i;
        s.nodeID = 0x90000000u + i;
        // Only sensor 2 is called door and only sensor 3 is enabled, so each of the two filters
        // below has exactly one match.
        std::strcpy(s.name, i == 2 ? "door" : "hall");
        s.enable = i == 3;
        CDeviceSensorItem sensor;
        sensor = s;
        ASSERT_TRUE(sensors.AddRecord(sensor));
    }
    CDeviceSensorItem byName;
    byName.SENSOR_NAME = QStringLiteral("door");
    byName.m_mask = 0x08;
    std::list<CDeviceSensorItem> found;
    ASSERT_EQ(sensors.QueryRecord(byName, found), 1u);
    EXPECT_EQ(found.front().SENSOR_NUMBER, 2);
    CDeviceSensorItem byEnable;
    byEnable.ENABLE = 1;
    byEnable.m_mask = 0x10;
    ASSERT_EQ(sensors.QueryRecord(byEnable, found), 1u);
    EXPECT_EQ(found.front().NODE_ID, 0x90000003u);
    const _ncfg_device_sensor_info sBack = found.front();
    EXPECT_EQ(sBack.deviceID, 0x80000000u);
    EXPECT_EQ(sBack.enable, 1);
    EXPECT_STREQ(sBack.name, "hall");
    CDeviceSensorItem rename = found.front();
    rename.SENSOR_NAME = QStringLiteral("yard");
    // A full mask still changes just the one sensor, because the key selects the row and is not
    // written.
    rename.m_mask = 0xFF;
    ASSERT_TRUE(sensors.ModifyRecord(rename));
    EXPECT_EQ(Text("SELECT SENSOR_NAME FROM T_DEVICE_SENSOR_INFO WHERE SENSOR_NUMBER = 3"), "yard");
}

TEST_F(DbTablesTest, LoadsSeventyThousandRows)
{
    Exec("BEGIN");
    // 70000 rows are more than a 16-bit counter can hold, so a row count or index of that width
    // would stop or wrap. The channel number is taken modulo 65536 to fit its own column.
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 70000) "
         "INSERT INTO T_DEVICE_CHLS_INFO SELECT i, i % 65536, 1, 1, 'ch' || i, 0, 1, 0, 1 FROM n");
    Exec("COMMIT");
    CDeviceChlsTable table(m_connect);
    bool ok = false;
    const std::list<CDeviceChlsItem> rows = All<CDeviceChlsTable, CDeviceChlsItem>(table, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(rows.size(), 70000u);
    EXPECT_EQ(rows.back().NODE_ID, 70000u);
    EXPECT_EQ(rows.back().CHANNEL_NAME, QStringLiteral("ch70000"));
}

// ---------------------------------------------------------------- trees

TEST_F(DbTablesTest, TreesKeepParentFirstAndTheirOwnTable)
{
    // The flag chooses the table: false works on T_AREA_TREE and true on T_DISPTCH_TREE. Both use
    // the same item type.
    CDisptchTreeTable areas(m_connect, false);
    CDisptchTreeTable dispatch(m_connect, true);
    CONFIGPACK_STRUCT::_ncfg_disptch_device_info r =
        Zeroed<CONFIGPACK_STRUCT::_ncfg_disptch_device_info>();
    // The lower 32 bits of 0x1000000007 are 7, and the rest is dropped.
    r.childID = 0x1000000007ull;
    r.parentID = 1;
    CDisptchTreeItem seven;
    seven = r;
    EXPECT_EQ(seven.DISPTCH_CHILD_ID, 7u);
    CDisptchTreeItem eight;
    eight.DISPTCH_CHILD_ID = 8;
    eight.DISPTCH_PARENT_ID = 1;
    ASSERT_TRUE(areas.AddRecord(seven));
    ASSERT_TRUE(areas.AddRecord(eight));
    EXPECT_FALSE(areas.AddRecord(eight)) << "a child has at most one row in the area tree";
    ASSERT_TRUE(dispatch.AddRecord(seven));
    // The dispatch tree has no unique child, so the same pair is accepted twice.
    ASSERT_TRUE(dispatch.AddRecord(seven));
    // Parent 1 and child 7 give 1 * 10 + 7 = 17; with the two columns swapped the result would be
    // 71.
    EXPECT_EQ(Scalar("SELECT DISPTCH_PARENT_ID * 10 + DISPTCH_CHILD_ID FROM T_AREA_TREE LIMIT 1"),
              17);

    CDisptchTreeItem move;
    move.DISPTCH_CHILD_ID = 7;
    move.DISPTCH_PARENT_ID = 3;
    move.m_mask = 0xFF;
    // The child selects the row and the parent is what gets written. The mask comes back
    // unchanged, unlike in the tables that narrow it to their key.
    ASSERT_TRUE(areas.ModifyRecord(move));
    EXPECT_EQ(move.m_mask, 0xFFu);
    EXPECT_EQ(Scalar("SELECT DISPTCH_PARENT_ID FROM T_AREA_TREE WHERE DISPTCH_CHILD_ID = 7"), 3);
    EXPECT_EQ(Scalar("SELECT DISPTCH_PARENT_ID FROM T_AREA_TREE WHERE DISPTCH_CHILD_ID = 8"), 1);
    // Child 7 has parent 1 in the other tree too, and moving it in the area tree must not reach
    // those rows.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_DISPTCH_TREE WHERE DISPTCH_PARENT_ID = 1"), 2);
    move.m_mask = 0x4;
    EXPECT_FALSE(areas.ModifyRecord(move));

    std::list<CDisptchTreeItem> rows = All<CDisptchTreeTable, CDisptchTreeItem>(areas);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.front().DISPTCH_CHILD_ID, 7u);
    EXPECT_EQ(rows.front().DISPTCH_PARENT_ID, 3u);
    const CONFIGPACK_STRUCT::_ncfg_disptch_device_info back = rows.front();
    EXPECT_EQ(back.childID, 7u);
    EXPECT_EQ(back.parentID, 3u);

    CDisptchTreeItem stale;
    stale.DISPTCH_CHILD_ID = 8;
    // Child 8 hangs under 1, not 2. The delete compares the parent as well, so an outdated pair
    // removes nothing and still returns true.
    stale.DISPTCH_PARENT_ID = 2;
    EXPECT_TRUE(areas.DeleteRecord(stale));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_AREA_TREE"), 2);
    eight.m_mask = 0xFFFF;
    EXPECT_TRUE(areas.DeleteRecord(eight));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_AREA_TREE"), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_DISPTCH_TREE"), 2);
}

// ---------------------------------------------------------------- tables without users

TEST_F(DbTablesTest, UnusedTablesRunTheirStatements)
{
    _ncfg_area_info area = Zeroed<_ncfg_area_info>();
    area.nodeID = 0x80000001u;
    std::strcpy(area.name, "floor");
    CEMapFileInfoItem file;
    file = area;
    CEMapFileInfoTable files(m_connect);
    ASSERT_TRUE(files.AddRecord(file));
    std::list<CEMapFileInfoItem> fileRows = All<CEMapFileInfoTable, CEMapFileInfoItem>(files);
    ASSERT_EQ(fileRows.size(), 1u);
    const _ncfg_area_info areaBack = fileRows.front();
    EXPECT_EQ(std::memcmp(&areaBack, &area, sizeof area), 0);

    _node_access_rights right = Zeroed<_node_access_rights>();
    right.userID = 3;
    right.nodeID = 4;
    // The highest and the lowest bit are set, one in each stored half, so losing either half
    // shows.
    right.rightMask = 0x8000000000000001ull;
    CEMapUserRightItem emapRight;
    emapRight = right;
    CEMapUserRightTable rights(m_connect);
    std::list<CEMapUserRightItem> toAdd = {emapRight};
    // This table adds from a list only, and writes into T_USER_RIGHT_INFO.
    ASSERT_TRUE(rights.AddRecord(toAdd));
    // The same rows as the user-right table reads.
    CUserRightTable userRights(m_connect);
    std::list<CUserRightItem> read = All<CUserRightTable, CUserRightItem>(userRights);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.front().RIGHT_MASK, 0x8000000000000001ull);
    std::list<CEMapUserRightItem> emapRows = All<CEMapUserRightTable, CEMapUserRightItem>(rights);
    ASSERT_EQ(emapRows.size(), 1u);
    const _node_access_rights rightBack = emapRows.front();
    EXPECT_EQ(std::memcmp(&rightBack, &right, sizeof right), 0);

    CFileGroupChlInfoTable groups(m_connect);
    for (int channel : {10, 11, 12}) {
        _tagGroupChInfo link;
        // Channels 10 and 11 go to group 1 and channel 12 to group 2.
        link.GROUP_ID = channel == 12 ? 2 : 1;
        link.CHANNEL_ID = channel;
        ASSERT_TRUE(groups.AddRecord(link));
    }
    std::list<_tagGroupChInfo> links;
    EXPECT_EQ(groups.QueryRecord(links), 3u);
    // With an id the query returns one group, without it the whole table.
    EXPECT_EQ(groups.QueryRecord(1, links), 2u);
    EXPECT_EQ(links.back().CHANNEL_ID, 11);
    EXPECT_TRUE(groups.DeleteRecord(1));
    EXPECT_EQ(groups.QueryRecord(links), 1u);
    // The list still held the links of group 1 from the query before, so the first entry can only
    // be of group 2 if the query empties the list before filling it.
    EXPECT_EQ(links.front().GROUP_ID, 2);
}

} // namespace
