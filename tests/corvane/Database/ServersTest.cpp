/*
 * Takes server records of the configuration pack through their item and table classes and back,
 * and checks the stored columns with direct SQL on the way. A zeroed struct is assigned to an
 * item, AddRecord stores it, QueryRecord with a mask of 0 reads it, and ConvertToStruct rebuilds
 * the struct. m_mask names the columns that take part in a query, a modify or a delete. The last
 * test follows the tables that alarm servers create and drop as a side effect.
 */
#include <cstring>

#include "DbFixture.h"
#include "corvane/Database/ServersTable.h"

namespace {

using CONFIGPACK_STRUCT::_ncfg_other_server_info;
using CONFIGPACK_STRUCT::_ncfg_storage_info;
using CONFIGPACK_STRUCT::_ncfg_transfer_info;

template <class T> T Zeroed()
{
    // With the bytes cleared beforehand, filling 63 characters of a name leaves the terminator
    // behind them in place.
    T record;
    std::memset(&record, 0, sizeof record);
    return record;
}

using DbServersTest = DbTest;

TEST_F(DbServersTest, TransferServerKeepsAddressAndPortAcrossSaveAndLoad)
{
    _ncfg_transfer_info record = Zeroed<_ncfg_transfer_info>();
    // The item keeps the low 32 bits: 0xFFFFFFFF80000002 becomes 0x80000002, and the upper half
    // does not come back on loading.
    record.nodeID = 0xFFFFFFFF80000002ull;
    std::memset(record.name, 'm', 63);
    std::strcpy(record.userName, "admin");
    std::strcpy(record.password, "device-secret");
    std::strcpy(record.address1[0], "198.51.100.7");
    record.addressCount = 1;
    // 40000 and 0x8001 are both above 32767, so a signed 16-bit step anywhere on the way would
    // turn them negative.
    record.port = 40000;
    record.nodeType = 0x8001;

    CMDUServersItem item;
    item = record;
    EXPECT_EQ(item.NODE_ID, 0x80000002u);
    EXPECT_EQ(item.NODE_IP, QStringLiteral("198.51.100.7"));
    CMDUServersTable table(m_connect);
    ASSERT_TRUE(table.AddRecord(item));
    EXPECT_EQ(Scalar("SELECT NODE_PORT FROM T_DISPATCH_SERVERS"), 40000);
    EXPECT_EQ(Scalar("SELECT NODE_TYPE FROM T_DISPATCH_SERVERS"), 0x8001);
    EXPECT_EQ(Scalar("SELECT NODE_ID FROM T_DISPATCH_SERVERS"), 0x80000002LL);
    EXPECT_EQ(Text("SELECT USER_PWD FROM T_DISPATCH_SERVERS"), "device-secret");

    CMDUServersItem all;
    // A mask of 0 sets no condition, so the query returns every row.
    all.m_mask = 0;
    std::list<CMDUServersItem> rows;
    ASSERT_EQ(table.QueryRecord(all, rows), 1u);
    EXPECT_EQ(rows.front().m_mask, 0xFFFFu);
    _ncfg_transfer_info loaded = Zeroed<_ncfg_transfer_info>();
    rows.front().ConvertToStruct(loaded);
    EXPECT_EQ(loaded.modifyMask, 255u);
    EXPECT_EQ(loaded.nodeID, 0x80000002u);
    EXPECT_EQ(loaded.port, 40000);
    EXPECT_EQ(loaded.nodeType, 0x8001);
    EXPECT_EQ(loaded.addressCount, 1);
    EXPECT_STREQ(loaded.address1[0], "198.51.100.7");
    EXPECT_EQ(loaded.address2[0][0], '\0');
    EXPECT_EQ(std::strlen(loaded.name), 63u);
    EXPECT_STREQ(loaded.userName, "admin");
    EXPECT_STREQ(loaded.password, "device-secret");

    // A modify pack rewrites every non-key column from the record.
    std::strcpy(record.address1[0], "198.51.100.8");
    record.port = 8000;
    CMDUServersItem change;
    change = record;
    change.m_mask = 0xFFFF;
    ASSERT_TRUE(table.ModifyRecord(change));
    // The modify narrows the caller's mask to the key bit. An item used for a second modify needs
    // its mask set again.
    EXPECT_EQ(change.m_mask, 1u);
    EXPECT_EQ(Text("SELECT NODE_IP || ':' || NODE_PORT FROM T_DISPATCH_SERVERS"),
              "198.51.100.8:8000");
    change.m_mask = 0;
    // With no column named there is nothing to write and the call fails, yet the mask is still set
    // to the key bit.
    EXPECT_FALSE(table.ModifyRecord(change));
    EXPECT_EQ(change.m_mask, 1u);

    // Without an address the record carries none.
    CMDUServersItem client;
    client.NODE_ID = 3;
    client.NODE_TYPE = 0x1201;
    _ncfg_transfer_info own = Zeroed<_ncfg_transfer_info>();
    client.ConvertToStruct(own);
    // An empty NODE_IP gives a count of 0 instead of one blank address.
    EXPECT_EQ(own.addressCount, 0);
    EXPECT_EQ(own.address1[0][0], '\0');

    CMDUServersItem byKey;
    byKey.NODE_ID = 0x80000002u;
    byKey.m_mask = 1;
    EXPECT_TRUE(table.DeleteRecord(byKey));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_DISPATCH_SERVERS"), 0);
}

TEST_F(DbServersTest, StorageAndOtherServerRecords)
{
    _ncfg_storage_info storage = Zeroed<_ncfg_storage_info>();
    storage.nodeID = 0x80000004u;
    std::strcpy(storage.name, "store");
    storage.playbackDispatchID = 5;
    storage.authNodeID = 0xFFFFFFFFu;
    storage.port = 9000;
    CMSUServersItem msu;
    msu = storage;
    CMSUServersTable storages(m_connect);
    ASSERT_TRUE(storages.AddRecord(msu));
    std::list<CMSUServersItem> msuRows;
    CMSUServersItem all;
    all.m_mask = 0;
    ASSERT_EQ(storages.QueryRecord(all, msuRows), 1u);
    _ncfg_storage_info back = Zeroed<_ncfg_storage_info>();
    msuRows.front().ConvertToStruct(back);
    EXPECT_EQ(back.modifyMask, 255u);
    EXPECT_EQ(back.nodeID, 0x80000004u);
    EXPECT_EQ(back.authNodeID, 0xFFFFFFFFu);
    EXPECT_EQ(back.playbackDispatchID, 5u);
    // The storage row keeps no port: the 9000 set in the record comes back as 0.
    EXPECT_EQ(back.port, 0);
    EXPECT_EQ(back.addressCount, 0);
    EXPECT_STREQ(back.name, "store");
    msu.STROAGE_NAME = QStringLiteral("renamed");
    msu.m_mask = 0xFF;
    ASSERT_TRUE(storages.ModifyRecord(msu));
    EXPECT_EQ(msu.m_mask, 1u);
    EXPECT_EQ(Text("SELECT STROAGE_NAME FROM T_STORAGE_SERVERS"), "renamed");

    _ncfg_other_server_info other = Zeroed<_ncfg_other_server_info>();
    other.nodeID = 0x90000000u;
    other.nodeType = 0x8002;
    other.authServerID = 0x80000001u;
    std::strcpy(other.name, "map");
    COtherServersItem server;
    server = other;
    COtherServersTable others(m_connect);
    ASSERT_TRUE(others.AddRecord(server));
    std::list<COtherServersItem> rows;
    COtherServersItem everyone;
    everyone.m_mask = 0;
    ASSERT_EQ(others.QueryRecord(everyone, rows), 1u);
    EXPECT_EQ(rows.front().NODE_TYPE, 0x8002);
    EXPECT_EQ(rows.front().SERVERS_ID, 0x90000000u);
    _ncfg_other_server_info otherBack = Zeroed<_ncfg_other_server_info>();
    rows.front().ConvertToStruct(otherBack);
    EXPECT_EQ(otherBack.modifyMask, 255u);
    EXPECT_EQ(otherBack.authServerID, 0x80000001u);
    EXPECT_EQ(otherBack.nodeType, 0x8002);
    EXPECT_EQ(otherBack.port, 0);
    // Only an alarm server brings the trigger table; node type 0x8002 does not.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'T_ALARM_TRIGGER'"), 0);
}

TEST_F(DbServersTest, AlarmServerCreatesAndDropsTriggerTables)
{
    COtherServersTable table(m_connect);
    COtherServersItem alarm;
    alarm.SERVERS_ID = 0x80000010u;
    alarm.SERVERS_NAME = QStringLiteral("AlarmServer");
    alarm.NODE_TYPE = 11;
    ASSERT_TRUE(table.AddRecord(alarm));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'T_ALARM_TRIGGER'"), 1);
    EXPECT_TRUE(Logs().empty());

    COtherServersItem second = alarm;
    second.SERVERS_ID = 12;
    // The table name is shared by all alarm servers, so the second create fails because the table
    // exists. That is logged, and the server row is still stored.
    ASSERT_TRUE(table.AddRecord(second)) << "the failed create leaves the add true";
    EXPECT_EQ(CountLogs("创建告警服务器的报警信息表不成功！"), 1);
    EXPECT_EQ(CountLogs("already exists"), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_OTHER_SERVERS"), 2);

    // Deleting drops a table named after the server's id, and 0x80000010 is 2147483664 in decimal.
    // It is made by hand here so that the drop finds something.
    Exec("CREATE TABLE T_ALARM_TRIGGER_2147483664 (x INTEGER)");
    ClearLogs();
    alarm.m_mask = 1;
    ASSERT_TRUE(table.DeleteRecord(alarm));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'T_ALARM_TRIGGER_2147483664'"),
              0);
    EXPECT_TRUE(Logs().empty());
    second.m_mask = 1;
    ASSERT_TRUE(table.DeleteRecord(second)) << "the failed drop leaves the delete true";
    EXPECT_EQ(CountLogs("DROP TABLE T_ALARM_TRIGGER_12"), 1);
    EXPECT_EQ(CountLogs("删除告警服务器的报警信息表不成功，可能表不存在！"), 1);
    // The shared table is not the one the delete drops, so it outlives the last alarm server.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'T_ALARM_TRIGGER'"), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_OTHER_SERVERS"), 0);
}

} // namespace
