#include "corvane/Database/DatabaseSchema.h"

#include <set>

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
#include "corvane/Database/ServersTable.h"
#include "corvane/Database/UserInfoTable.h"
#include "corvane/Database/UserRightTable.h"
#include "platform/sqlitewrap/SQLiteStatement.h"

namespace DbSchema {

const std::vector<Table>& Tables()
{
    // Built on the first call and shared by later ones. The rules are stored as function pointers
    // and not called here, so building the list needs no rules object yet. Tables of one layout
    // share a function, as T_AREA_TREE and T_DISPTCH_TREE do, and the three schedule tables for
    // record, motion and sensor.
    static const std::vector<Table> tables = {
        {"T_VIEW_AREA_INFO", &CAreaInfoItem::Rules, false},
        {"T_AREA_TREE", &CDisptchTreeItem::Rules, false},
        {"T_DISPTCH_TREE", &CDisptchTreeItem::Rules, false},
        {"T_DISPATCH_SERVERS", &CMDUServersItem::Rules, false},
        {"T_STORAGE_SERVERS", &CMSUServersItem::Rules, false},
        {"T_OTHER_SERVERS", &COtherServersItem::Rules, false},
        {"T_MAP_INFO", &CMapInfoItem::Rules, false},
        {"T_DEVICE_NODE", &CDeviceNodeItem::Rules, false},
        {"T_DEVICE_CHLS_INFO", &CDeviceChlsItem::Rules, false},
        {"T_CHL_STREAM_INFO", &CDeviceChStreamItem::Rules, false},
        {"T_DEVICE_SENSOR_INFO", &CDeviceSensorItem::Rules, false},
        {"T_SCHEDULE_NAME", &CSchNameItem::Rules, false},
        {"T_SCHEDULE_INFO", &CSchTimeSecItem::Rules, false},
        {"T_RECORD_SCHEDULE_INFO", &CScheduleItem::Rules, false},
        {"T_MOTION_SCHEDULE_INFO", &CScheduleItem::Rules, false},
        {"T_SENSOR_SCHEDULE_INFO", &CScheduleItem::Rules, false},
        {"T_PARTITION_GROUP_INFO", &CPartitionGroupItem::Rules, false},
        {"T_STORAGE_CHANNEL", &CStorageChannelItem::Rules, false},
        {"T_USER_INFO", &CUserInfoItem::Rules, false},
        {"T_USER_RIGHT_INFO", &CUserRightItem::Rules, false},
        {"T_VERSION_INFO", &COSSICSysInfoItem::Rules, false},
        // The start reads none of these: an older file without them is no fault.
        {"T_EMAP_FILE_INFO", &CEMapFileInfoItem::Rules, true},
        {"T_EMAP_FILE_TREE", &CEMapFileTreeItem::Rules, true},
        {"T_EMAP_HOT_SPOT_INFO", &CEMapHotSpotInfoItem::Rules, true},
        {"T_EMAP_RELATE_INFO", &CEMapRelateInfoItem::Rules, true},
        {"C_GROUP_CHANNEL_INFO", &_tagGroupChInfo::Rules, true},
        {"T_ALARM_TRIGGER", &CAlarmTrigItem::Rules, true},
    };
    return tables;
}

std::string Missing(SQLiteDatabase& database)
{
    std::string missing;
    SQLiteStatement statement(&database);
    for (const Table& table : Tables()) {
        std::set<std::string> columns;
        // The names are constants of this file; table_info of an absent table has no rows.
        statement.Prepare(std::string("PRAGMA table_info(\"") + table.name + "\")");
        while (statement.FetchRow())
            columns.insert(statement.GetColumnString(1));
        // Ends the finished query, since the same statement object is prepared again for the next
        // table.
        statement.FreeQuery();
        // An absent required table gets one line, not one for each of its columns; an absent
        // optional table adds nothing.
        if (columns.empty()) {
            if (!table.optional)
                missing += std::string(table.name) + ": no table\n";
            continue;
        }
        const CMaskRules& rules = table.rules();
        // Names are compared exactly, case included. A table that lacks two columns adds two
        // lines.
        for (int i = 0; i < rules.columnCount; ++i)
            if (columns.count(rules.columns[i]) == 0)
                missing += std::string(table.name) + ": no column " + rules.columns[i] + "\n";
    }
    return missing;
}

} // namespace DbSchema
