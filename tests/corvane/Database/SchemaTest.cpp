/*
 * Compares the tables of the database file with the code that reads them: the mask rules of each
 * item type and the ADO entries of its column binding. Shapes() pairs a table name with those
 * rules and entries, and TableInfo() reads the real columns through a raw SQLite handle, so the
 * comparison does not depend on the table classes. The first two tests walk that list against the
 * file and against the start's check. The others look at the unique indexes, at the trigger table
 * an added alarm server brings, and at the CMake script that builds the file.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "DbFixture.h"
#include "corvane/Database/AlarmTrigTable.h"
#include "corvane/Database/AreaInfoTable.h"
#include "corvane/Database/DatabaseSchema.h"
#include "corvane/Database/DeviceChlsTable.h"
#include "corvane/Database/DeviceNodeTable.h"
#include "corvane/Database/DisptchTreeTable.h"
#include "corvane/Database/EMapTables.h"
#include "corvane/Database/MapInfoTable.h"
#include "corvane/Database/OSSICSysInfoTable.h"
#include "corvane/Database/PartitionGroupTable.h"
#include "corvane/Database/ScheduleTable.h"
#include "corvane/Database/ServersTable.h"
#include "corvane/Database/UserInfoTable.h"
#include "corvane/Database/UserRightTable.h"

namespace {

// Both pointers are borrowed. They stay usable after Shape() has returned because the binding
// behind the entries is static and the rules are taken by reference from TItem::Rules().
struct TableShape {
    std::string table;
    const CMaskRules* rules;
    const ADO_BINDING_ENTRY* entries;
};

template <class TItem, class TBinding> TableShape Shape(const char* table)
{
    // The shape keeps a pointer obtained from this object after the call ends, hence the static
    // lifetime. There is one object per item and binding pair, so the three CScheduleItem tables
    // share theirs.
    static TBinding binding;
    return {table, &TItem::Rules(), binding.GetADOBindingEntries()};
}

// A table may stand here twice with different items, as T_USER_RIGHT_INFO does, and one item may
// serve several tables. T_ALARM_TRIGGER is left out because a fresh file does not have it. A table
// added to the schema needs a row here, or the sqlite_master walk in the first test fails.
std::vector<TableShape> Shapes()
{
    return {
        Shape<CAreaInfoItem, CAreaInfoColBinding>("T_VIEW_AREA_INFO"),
        Shape<CDisptchTreeItem, CDisptchTreeColBinding>("T_AREA_TREE"),
        Shape<CDisptchTreeItem, CDisptchTreeColBinding>("T_DISPTCH_TREE"),
        Shape<CMDUServersItem, CMDUServersColBinding>("T_DISPATCH_SERVERS"),
        Shape<CMSUServersItem, CMSUServersColBinding>("T_STORAGE_SERVERS"),
        Shape<COtherServersItem, COtherServersColBinding>("T_OTHER_SERVERS"),
        Shape<CMapInfoItem, CMapInfoColBinding>("T_MAP_INFO"),
        Shape<CDeviceNodeItem, CDeviceNodeColBinding>("T_DEVICE_NODE"),
        Shape<CDeviceChlsItem, CDeviceChlsColBinding>("T_DEVICE_CHLS_INFO"),
        Shape<CDeviceChStreamItem, CDeviceChStreamColBinding>("T_CHL_STREAM_INFO"),
        Shape<CDeviceSensorItem, CDeviceSensorColBinding>("T_DEVICE_SENSOR_INFO"),
        Shape<CSchNameItem, CSchNameColBinding>("T_SCHEDULE_NAME"),
        Shape<CSchTimeSecItem, CSchTimeSecColBinding>("T_SCHEDULE_INFO"),
        Shape<CScheduleItem, CScheduleColBinding>("T_RECORD_SCHEDULE_INFO"),
        Shape<CScheduleItem, CScheduleColBinding>("T_MOTION_SCHEDULE_INFO"),
        Shape<CScheduleItem, CScheduleColBinding>("T_SENSOR_SCHEDULE_INFO"),
        Shape<CPartitionGroupItem, CPartitionGroupColBinding>("T_PARTITION_GROUP_INFO"),
        Shape<CStorageChannelItem, CStorageChannelColBinding>("T_STORAGE_CHANNEL"),
        Shape<CUserInfoItem, CUserInfoColBinding>("T_USER_INFO"),
        Shape<CUserRightItem, CUserRightColBinding>("T_USER_RIGHT_INFO"),
        Shape<CEMapUserRightItem, CEMapUserRightColBinding>("T_USER_RIGHT_INFO"),
        Shape<COSSICSysInfoItem, COSSICSysInfoColBinding>("T_VERSION_INFO"),
        Shape<CEMapFileInfoItem, CEMapFileInfoColBinding>("T_EMAP_FILE_INFO"),
        Shape<CEMapFileTreeItem, CEMapFileTreeColBinding>("T_EMAP_FILE_TREE"),
        Shape<CEMapHotSpotInfoItem, CEMapHotSpotInfoColBinding>("T_EMAP_HOT_SPOT_INFO"),
        Shape<CEMapRelateInfoItem, CEMapRelateInfoColBinding>("T_EMAP_RELATE_INFO"),
        Shape<_tagGroupChInfo, CFileGroupChlInfoColBinding>("C_GROUP_CHANNEL_INFO"),
    };
}

struct Column {
    std::string name;
    std::string type;
};

std::vector<Column> TableInfo(sqlite3* db, const std::string& table)
{
    std::vector<Column> columns;
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, ("PRAGMA table_info(" + table + ")").c_str(), -1, &s, nullptr),
              SQLITE_OK);
    while (sqlite3_step(s) == SQLITE_ROW)
        columns.push_back({reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                           reinterpret_cast<const char*>(sqlite3_column_text(s, 2))});
    sqlite3_finalize(s);
    return columns;
}

using DbSchemaTest = DbTest;

TEST_F(DbSchemaTest, EveryTableMatchesItsBinding)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &db), SQLITE_OK);
    std::set<std::string> covered;
    for (const TableShape& shape : Shapes()) {
        SCOPED_TRACE(shape.table);
        covered.insert(shape.table);
        const std::vector<Column> columns = TableInfo(db, shape.table);
        int entries = 0;
        // Ordinals count from 1, so an entry with ordinal 0 ends the array.
        while (shape.entries[entries].ulOrdinal != 0)
            ++entries;
        // These two must be ASSERTs: the loop below indexes the columns, the rules and the entries
        // with the same i, and a shorter list would be read past its end.
        ASSERT_EQ(static_cast<int>(columns.size()), entries);
        ASSERT_EQ(shape.rules->columnCount, entries);
        for (int i = 0; i < entries; ++i) {
            const ADO_BINDING_ENTRY& e = shape.entries[i];
            // Entry i has to describe physical column i, so the ordinals run 1, 2, 3 without a
            // gap.
            EXPECT_EQ(e.ulOrdinal, static_cast<uint64_t>(i + 1));
            EXPECT_EQ(columns[i].name, shape.rules->columns[i]) << "column " << i + 1;
            const bool text = e.wDataType == adChar || e.wDataType == adVarChar;
            EXPECT_EQ(columns[i].type, text ? "TEXT" : "INTEGER") << columns[i].name;
            // A text entry needs a buffer size and an integer entry has to leave it at 0.
            EXPECT_EQ(e.ulSize == 0, !text) << columns[i].name;
        }
    }
    // Every table of the schema is covered, and T_ALARM_TRIGGER is not among them.
    sqlite3_stmt* s = nullptr;
    // This is the opposite direction: the walk starts from the file, so a schema table that has no
    // shape is found too.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &s,
                                 nullptr),
              SQLITE_OK);
    int tables = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        EXPECT_EQ(covered.count(name), 1u) << name;
        ++tables;
    }
    sqlite3_finalize(s);
    // Each name was found in covered, so equal counts mean the two sets are the same. The set
    // holds T_USER_RIGHT_INFO once although two shapes name it.
    EXPECT_EQ(tables, static_cast<int>(covered.size()));
    EXPECT_EQ(covered.count("T_ALARM_TRIGGER"), 0u);
    sqlite3_close(db);
}

// The start's check knows every table of the schema, with the columns of its item, and passes
// the file the schema makes.
TEST_F(DbSchemaTest, StartCheckCoversTheSchema)
{
    std::set<std::string> checked;
    for (const DbSchema::Table& table : DbSchema::Tables())
        checked.insert(table.name);
    for (const TableShape& shape : Shapes()) {
        EXPECT_EQ(checked.count(shape.table), 1u) << shape.table;
        for (const DbSchema::Table& table : DbSchema::Tables()) {
            if (shape.table == table.name) {
                // Addresses are compared, not contents: the check and the item must use one and
                // the same rules object. For T_USER_RIGHT_INFO this holds for both of its shapes.
                EXPECT_EQ(&table.rules(), shape.rules) << shape.table;
            }
        }
    }
    // The check knows this table although the schema file does not contain it, so its absence must
    // not count as missing below.
    EXPECT_EQ(checked.count("T_ALARM_TRIGGER"), 1u);
    SQLiteDatabase database;
    database.Open(m_path, SQLITE_OPEN_READONLY, nullptr);
    EXPECT_EQ(DbSchema::Missing(database), "");
}

TEST_F(DbSchemaTest, OnlyTheSingleRowColumnsAreUnique)
{
    const std::string expected[] = {
        "T_AREA_TREE.DISPTCH_CHILD_ID", "T_CHL_STREAM_INFO.CHANNEL_ID",
        "T_DEVICE_CHLS_INFO.NODE_ID",   "T_DEVICE_NODE.DEVICE_ID",
        "T_DEVICE_SENSOR_INFO.NODE_ID",
    };
    // Exactly five indexes exist, and the loop finds a unique one for each of the five names, so
    // no other column is unique. T_DISPTCH_TREE shares its item with T_AREA_TREE but has no such
    // index.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'"), 5);
    for (const std::string& key : expected) {
        const std::string table = key.substr(0, key.find('.'));
        const std::string column = key.substr(key.find('.') + 1);
        // Joins the indexes of the table with their columns. The brackets are needed because
        // unique is an SQL keyword.
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM pragma_index_list('" + table +
                         "') AS l JOIN pragma_index_info(l.name) AS i WHERE l.[unique] = 1 AND "
                         "i.name = '" + column + "'"),
                  1)
            << key;
    }
}

TEST_F(DbSchemaTest, AlarmServerCreatesTheTriggerTableOfTheBinding)
{
    COtherServersTable servers(m_connect);
    COtherServersItem alarm;
    alarm.SERVERS_ID = 5;
    // Node type 11 makes AddRecord create T_ALARM_TRIGGER as a side effect.
    alarm.NODE_TYPE = 11;
    ASSERT_TRUE(servers.AddRecord(alarm));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &db), SQLITE_OK);
    const std::vector<Column> columns = TableInfo(db, "T_ALARM_TRIGGER");
    sqlite3_close(db);
    const CMaskRules& rules = CAlarmTrigItem::Rules();
    ASSERT_EQ(static_cast<int>(columns.size()), rules.columnCount);
    for (int i = 0; i < rules.columnCount; ++i)
        EXPECT_EQ(columns[i].name, rules.columns[i]);
}

// The build step: creates the file from the schema with mode 0600 and never touches one that
// exists.
TEST_F(DbSchemaTest, BuildStepCreatesOnlyAMissingFile)
{
    const std::string out = m_dir + "/bin/SystemDb.db3";
    // CMake script mode only sees the -D values that stand before -P, so the order of the
    // arguments matters. Each path is quoted because it may contain spaces.
    const std::string command = std::string("\"") + KORVEL_CMAKE_COMMAND + "\" -DSQLITE3=\"" +
                                KORVEL_SQLITE3_PROGRAM + "\" -DSCHEMA=\"" + KORVEL_SOURCE_DIR +
                                "/data/SystemDb.sql\" -DOUTPUT=\"" + out + "\" -P \"" +
                                KORVEL_SOURCE_DIR + "/data/CreateSystemDb.cmake\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    struct stat st;
    ASSERT_EQ(stat(out.c_str(), &st), 0);
    // The mask drops the file type bits. The mode must be exactly 0600, with nothing for group or
    // others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(out.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(TableInfo(db, "T_USER_INFO").size(), 16u);
    // This row is the marker for the second run: a file built anew would have an empty T_MAP_INFO
    // and give a count of 0 below.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO T_MAP_INFO VALUES (1, 2, 3)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_EQ(sqlite3_open_v2(out.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM T_MAP_INFO", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 1) << "an existing database must stay as it was";
    sqlite3_finalize(s);
    sqlite3_close(db);
    // The file goes first because rmdir removes only an empty directory.
    unlink(out.c_str());
    rmdir((m_dir + "/bin").c_str());
}

} // namespace
