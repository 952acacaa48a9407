// The WHERE and SET clauses each item builds from its mask.
#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

#include "corvane/Database/AlarmTrigTable.h"
#include "corvane/Database/AreaInfoTable.h"
#include "corvane/Database/DeviceChlsTable.h"
#include "corvane/Database/DeviceNodeTable.h"
#include "corvane/Database/DisptchTreeTable.h"
#include "corvane/Database/MapInfoTable.h"
#include "corvane/Database/OSSICSysInfoTable.h"
#include "corvane/Database/PartitionGroupTable.h"
#include "corvane/Database/ScheduleTable.h"
#include "corvane/Database/ServersTable.h"
#include "corvane/Database/UserInfoTable.h"
#include "corvane/Database/UserRightTable.h"
#include "layer3_abstract/DebugLog.h"

namespace {

// "WHERE A = ? AND B = ?" or "SET A = ?, B = ?" -> {"A", "B"}.
std::vector<std::string> ColumnsOf(const CSqlClause& clause)
{
    std::vector<std::string> columns;
    QString text = clause.text;
    if (text.startsWith(QLatin1String("WHERE")))
        text.remove(0, 5);
    else if (text.startsWith(QLatin1String("SET")))
        text.remove(0, 3);
    // Brings WHERE to the comma form that SET already has: " A = ? AND B = ?" becomes " A = ?,B =
    // ?", and the first word of each part is the column.
    text.replace(QLatin1String(" AND "), QLatin1String(","));
    // Skipping empty parts makes an empty clause yield an empty list.
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString column = part.trimmed().section(QLatin1Char(' '), 0, 0);
        if (!column.isEmpty())
            columns.push_back(column.toStdString());
        // A part that carries a literal in place of the ? fails here, which holds the items to
        // binding their values.
        EXPECT_TRUE(part.trimmed().endsWith(QLatin1String("= ?"))) << clause.text.toStdString();
    }
    return columns;
}

template <class T> T WithMask(T item, uint64_t mask)
{
    // The cast brings the 64-bit argument to the item's own mask type, so one helper serves items
    // whatever the width of their mask. item is a copy, so the caller's stays as it was.
    item.m_mask = static_cast<decltype(item.m_mask)>(mask);
    return item;
}

template <class T> std::function<CSqlClause()> Where(T item, uint64_t mask)
{
    // The clause is built when the function is called, not when the case table is made.
    // EmptyModifyTexts depends on this: the report must come after its sink is in place. Holding
    // item and mask by value lets the function outlive this call.
    return [item, mask] { return WithMask(item, mask).GetMaskConditonString(); };
}

template <class T> std::function<CSqlClause()> Set(T item, uint64_t mask)
{
    // The SET counterpart of Where, with the same late build.
    return [item, mask] { return WithMask(item, mask).GetMaskUpdateString(); };
}

// columns is in the order the clause must have. With valid false it is not looked at, so such
// cases leave it empty.
struct MaskCase {
    const char* name;
    std::function<CSqlClause()> build;
    std::vector<std::string> columns;
    bool valid;
};

using V = std::vector<std::string>;

// The order counts, since the lists are compared element by element. USER_ID must stay first
// because Cases() cuts it off to get the SET list.
const V kUserAll = {"USER_ID", "GROUP_ID", "NAME", "PWD", "USER_LEVEL", "TYPE", "MAC", "EMAIL",
                    "TEL", "DESCRIPTION", "EMAP_SERVERS_ID", "ALARM_SERVERS_ID",
                    "MAC_LIMITED_FLAG", "RIGHTS_CTRL_ENABLE_FLAG", "LOCK_AND_UNLOCK_FLAG"};

std::vector<MaskCase> Cases()
{
    // USER_ID is the key: it can select a row but is not among the columns SET changes.
    V userSet(kUserAll.begin() + 1, kUserAll.end());
    // Three outcomes are told apart: mask 0 gives a valid empty clause, a known bit gives its
    // column, and a mask with no known bit gives an invalid clause. User 0x14 is 0x10 + 0x4, so
    // USER_LEVEL and NAME. User 0xFFFF lacks bit 0x40000 yet yields LOCK_AND_UNLOCK_FLAG: it
    // stands for the whole row and is not read bit by bit. User SET drops the key bit, so 0x40001
    // leaves one column and 0x1 alone is invalid, while the stream item does write CHANNEL_ID for
    // 0x01.
    return {
        {"user 0", Where(CUserInfoItem(), 0), {}, true},
        {"user all", Where(CUserInfoItem(), 0xFFFF), kUserAll, true},
        {"user bit by bit", Where(CUserInfoItem(), 0x7FFFF), kUserAll, true},
        {"user alarm server", Where(CUserInfoItem(), 0x8000), {"ALARM_SERVERS_ID"}, true},
        {"user 0x800", Where(CUserInfoItem(), 0x800), {}, false},
        {"user level and name", Where(CUserInfoItem(), 0x14), {"NAME", "USER_LEVEL"}, true},
        {"user set all", Set(CUserInfoItem(), 0xFFFF), userSet, true},
        {"user set key only", Set(CUserInfoItem(), 0x1), {}, false},
        {"user set flags", Set(CUserInfoItem(), 0x40001), {"LOCK_AND_UNLOCK_FLAG"}, true},

        {"right all", Where(CUserRightItem(), 0xFFFF),
         {"USER_ID", "NODE_ID", "LOWBIT_RIGHT", "HIGHBIT_RIGHT"}, true},
        {"right key", Where(CUserRightItem(), 0x3), {"USER_ID", "NODE_ID"}, true},
        {"right halves", Where(CUserRightItem(), 0x4), {"LOWBIT_RIGHT", "HIGHBIT_RIGHT"}, true},
        {"right set all", Set(CUserRightItem(), 0xFFFF), {"LOWBIT_RIGHT", "HIGHBIT_RIGHT"}, true},
        {"right set bit 4", Set(CUserRightItem(), 0x7), {"LOWBIT_RIGHT", "HIGHBIT_RIGHT"}, true},
        {"right set key", Set(CUserRightItem(), 0x3), {}, false},

        {"trigger key", Where(CAlarmTrigItem(), 0x67),
         {"INDEX_ID", "ADU_NODE_ID", "NODE_ID", "ALARM_TYPE", "TRIGGER_TYPE"}, true},
        {"trigger server", Where(CAlarmTrigItem(), 0x2), {"ADU_NODE_ID"}, true},
        {"trigger unused bits", Where(CAlarmTrigItem(), 0x18), {}, false},
        {"trigger set all", Set(CAlarmTrigItem(), 0xFFFF),
         {"TRIGGER_TYPE", "TRIGGER_INFO_1", "TRIGGER_INFO_2"}, true},
        {"trigger set type", Set(CAlarmTrigItem(), 0x47), {"TRIGGER_TYPE"}, true},

        {"version id", Where(COSSICSysInfoItem(), 0x10), {"IDENTIFICATION"}, true},
        {"version set", Set(COSSICSysInfoItem(), 0xFFFF), {}, true},

        {"name all", Set(CSchNameItem(), 255), {"ITEM_ID", "SCH_NAME"}, true},
        {"section bits", Where(CSchTimeSecItem(), 0x3C),
         {"RESERVE_FIELD", "WEEK_DAY", "START_TIME", "END_TIME"}, true},
        {"section all", Where(CSchTimeSecItem(), 255),
         {"ITEM_ID", "ITEM_TYPE", "WEEK_DAY", "START_TIME", "END_TIME", "RESERVE_FIELD"}, true},
        {"link 0x101", Where(CScheduleItem(), 0x101), {"NODE_ID", "SCHEDULE_ID"}, true},
        {"link set all", Set(CScheduleItem(), 0xFFFFFF), {"NODE_ID", "SCHEDULE_ID"}, true},
        {"link 0x2", Where(CScheduleItem(), 0x2), {}, false},

        {"partition key", Where(CPartitionGroupItem(), 0x7),
         {"STROAGE_ID", "GROUP_ID", "PARTITION_GUID"}, true},
        {"partition set all", Set(CPartitionGroupItem(), 255), {"PARTITION_GUID", "DEFAULT_GROUP"},
         true},
        {"partition set kind", Set(CPartitionGroupItem(), 0x8), {"DEFAULT_GROUP"}, true},
        {"storage channel all", Where(CStorageChannelItem(), 255),
         {"CHANNEL_ID", "STORAGE_ID", "PARTITION_ID"}, true},
        {"storage channel set", Set(CStorageChannelItem(), 255), {}, true},

        {"area 7", Where(CAreaInfoItem(), 7), {"Parent_Node_ID", "Node_ID", "Node_Name"}, true},
        {"area 0x8", Where(CAreaInfoItem(), 8), {}, false},
        {"area set all", Set(CAreaInfoItem(), 255), {"Parent_Node_ID", "Node_Name"}, true},
        {"area set 7", Set(CAreaInfoItem(), 7), {"Parent_Node_ID", "Node_Name"}, true},
        {"area set key", Set(CAreaInfoItem(), 2), {}, false},

        {"dispatch all", Where(CMDUServersItem(), 0xFFFF),
         {"NODE_ID", "NODE_NAME", "USER_PWD", "NODE_TYPE", "USER_NAME", "NODE_IP", "NODE_PORT",
          "RESERVED"},
         true},
        {"dispatch set 0xFF", Set(CMDUServersItem(), 0xFF),
         {"NODE_NAME", "USER_PWD", "NODE_TYPE", "USER_NAME", "NODE_IP", "NODE_PORT", "RESERVED"},
         true},
        {"storage set all", Set(CMSUServersItem(), 0xFF),
         {"STROAGE_NAME", "USER_PWD", "PB_DISP_SERV_ID", "AUTHENTICATION_NODE_ID"}, true},
        {"other key", Where(COtherServersItem(), 1), {"SERVERS_ID"}, true},
        {"other 0x40", Where(COtherServersItem(), 0x40), {}, false},
        {"map virtual", Where(CMapInfoItem(), 0x2), {"VIRTUAL_ID"}, true},

        {"device alarms", Where(CDeviceNodeItem(), 0x300), {"ALARM_IN_NUM", "ALARM_OUT_NUM"}, true},
        {"device set all", Set(CDeviceNodeItem(), 0xFFFF),
         {"DEVICE_IP", "DEVICE_PORT", "DEVICE_NAME", "DEVICE_CHANNELS", "USER_NAME", "USER_PWD",
          "DEVICE_NODE_TYPE", "ALARM_IN_NUM", "ALARM_OUT_NUM"},
         true},
        {"device set key", Set(CDeviceNodeItem(), 0x001), {}, false},

        {"channel 0x1FF", Where(CDeviceChlsItem(), 0x1FF),
         {"NODE_ID", "CHL_NUMBER", "NODE_PARENT_ID", "Stream_Count", "CHANNEL_NAME", "Main_Stream",
          "First_Sub_Stream", "Rec_Stream", "Mobile_Stream"},
         true},
        {"channel 0x100", Where(CDeviceChlsItem(), 0x100), {"Mobile_Stream"}, true},
        {"channel set 0x018", Set(CDeviceChlsItem(), 0x018), {"Stream_Count", "CHANNEL_NAME"}, true},
        {"stream set all", Set(CDeviceChStreamItem(), 0xFF), {"CHANNEL_ID", "STREAMINFO"}, true},
        {"stream set key", Set(CDeviceChStreamItem(), 0x01), {"CHANNEL_ID"}, true},
        {"sensor 0x08", Where(CDeviceSensorItem(), 0x08), {"SENSOR_NAME"}, true},
        {"sensor 0x10", Where(CDeviceSensorItem(), 0x10), {"ENABLE"}, true},
        {"sensor all", Where(CDeviceSensorItem(), 0xFF),
         {"NODE_ID", "SENSOR_NUMBER", "DEV_ID", "ENABLE", "SENSOR_NAME"}, true},
        {"sensor set all", Set(CDeviceSensorItem(), 0xFF),
         {"SENSOR_NUMBER", "DEV_ID", "SENSOR_NAME", "ENABLE"}, true},
        {"sensor set key", Set(CDeviceSensorItem(), 0x01), {}, false},

        {"tree all", Where(CDisptchTreeItem(), 0xFFFF), {"DISPTCH_CHILD_ID", "DISPTCH_PARENT_ID"},
         true},
        {"tree parent", Where(CDisptchTreeItem(), 0x2), {"DISPTCH_PARENT_ID"}, true},
        {"tree set all", Set(CDisptchTreeItem(), 0xFFFF), {"DISPTCH_CHILD_ID", "DISPTCH_PARENT_ID"},
         true},
        {"tree set 0x4", Set(CDisptchTreeItem(), 0x4), {}, false},
    };
}

TEST(DbMaskClauseTest, ColumnsOfEachMask)
{
    for (const MaskCase& c : Cases()) {
        const CSqlClause clause = c.build();
        // Without this flag a clause for an unknown mask would look like the empty one that sets
        // no condition.
        EXPECT_EQ(clause.valid, c.valid) << c.name;
        if (!c.valid)
            continue;
        // Order can differ between a whole-row mask and single bits: section 0x3C begins with
        // RESERVE_FIELD, section 255 ends with it.
        EXPECT_EQ(ColumnsOf(clause), c.columns) << c.name << ": " << clause.text.toStdString();
        // The text has one ? per column, so a different number of values could not be bound to it.
        EXPECT_EQ(clause.values.size(), c.columns.size()) << c.name;
    }
}

TEST(DbMaskClauseTest, EmptyModifyTexts)
{
    std::vector<std::string> texts;
    // The sink is static and writes to the local texts by reference, so it has to be taken out
    // again at the end.
    CDebugLog::SetSink(
        [&texts](CDebugLog::Kind, const char* text, const char*, int) { texts.emplace_back(text); });
    struct TextCase {
        std::function<CSqlClause()> build;
        const char* text; // null: nothing is sent
    };
    // The items use two wordings for "the content to change must not be empty", compared byte for
    // byte. The last two items accept an empty SET without a report.
    const TextCase cases[] = {
        {Set(CUserInfoItem(), 0), "修改记录内容不能为空!"},
        {Set(CUserRightItem(), 0), "修改记录内容不能为空!"},
        {Set(CAlarmTrigItem(), 0), "修改记录内容不能为空!"},
        {Set(CSchNameItem(), 0), "修改记录内容不能为空!"},
        {Set(CPartitionGroupItem(), 0), "修改记录内容不能为空!"},
        {Set(CDeviceNodeItem(), 0), "修改记录内容不能为空!"},
        {Set(CMDUServersItem(), 0), "修改记录内容不能为空!"},
        {Set(CDisptchTreeItem(), 0), "修改记录内容不能为空!"},
        {Set(CAreaInfoItem(), 0), "修改记录操作,内容不能为空!"},
        {Set(CDeviceChlsItem(), 0), "修改记录操作,内容不能为空!"},
        {Set(CDeviceSensorItem(), 0), "修改记录操作,内容不能为空!"},
        {Set(COSSICSysInfoItem(), 0), nullptr},
        {Set(CStorageChannelItem(), 0), nullptr},
    };
    for (const TextCase& c : cases) {
        // The cases share texts, so the reports of the one before are dropped ahead of the build
        // that may send a new one.
        texts.clear();
        const CSqlClause clause = c.build();
        EXPECT_TRUE(clause.IsEmpty());
        if (c.text) {
            // Ends the test before texts[0] is read from an empty list.
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0], c.text);
        } else {
            EXPECT_TRUE(texts.empty());
        }
    }
    CDebugLog::SetSink(CDebugLog::Sink());
}

TEST(DbMaskClauseTest, UnsignedValuesAreBoundAsTheirValue)
{
    CMDUServersItem server;
    // The three values have their top bit set: as signed 32-bit, 4294967294 would turn into -2; as
    // signed 16-bit, 40000 would turn into -25536 and 0x8001 into -32767.
    server.NODE_ID = 4294967294u;
    server.NODE_PORT = 40000;
    server.NODE_TYPE = 0x8001;
    // 0x49 is 0x1 + 0x8 + 0x40, for NODE_ID, NODE_TYPE and NODE_PORT, the order in which the
    // values are checked.
    server.m_mask = 0x49;
    const CSqlClause where = server.GetMaskConditonString();
    ASSERT_EQ(where.values.size(), 3u);
    EXPECT_EQ(where.values[0], CSqlValue::Int(4294967294LL));
    EXPECT_EQ(where.values[1], CSqlValue::Int(0x8001));
    EXPECT_EQ(where.values[2], CSqlValue::Int(40000));

    CUserRightItem right;
    // One mask bit covers both halves of the 64-bit right: the low half is 0x00000001 = 1, the
    // high half 0xFFFFFFFF = 4294967295, again bound without a sign.
    right.RIGHT_MASK = 0xFFFFFFFF00000001ull;
    right.m_mask = 0x4;
    const CSqlClause halves = right.GetMaskConditonString();
    ASSERT_EQ(halves.values.size(), 2u);
    EXPECT_EQ(halves.values[0], CSqlValue::Int(1));
    EXPECT_EQ(halves.values[1], CSqlValue::Int(4294967295LL));

    CPartitionGroupItem group;
    // The GUID is bound as its text form, with 0xA padded to eight digits. The parts not set here
    // come out as zeros, so a new item has to start with a zero GUID.
    group.PARTITION_GUID.Data1 = 0xA;
    group.m_mask = 0x4;
    EXPECT_EQ(group.GetMaskConditonString().values.at(0),
              CSqlValue::Str(QStringLiteral("{0000000A-0000-0000-0000-000000000000}")));

    CUserInfoItem user;
    // A null QString is still bound as text. Bound as SQL NULL, "NAME = ?" would match no row, not
    // even one whose NAME is NULL.
    user.NAME = QString();
    user.m_mask = 0x4;
    EXPECT_EQ(user.GetMaskConditonString().values.at(0), CSqlValue::Str(QString()));
    EXPECT_EQ(user.GetMaskConditonString().values.at(0).kind, CSqlValue::Text);
}

} // namespace
