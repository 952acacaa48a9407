// The write of one change pack: every item in the fixed order, inside one transaction.
#include <cstring>
#include <functional>
#include <list>
#include <set>
#include <vector>

#include "corvane/Database/AlarmTrigTable.h"
#include "corvane/Database/AreaInfoTable.h"
#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/Database/DatabaseTransaction.h"
#include "corvane/Database/DeviceChlsTable.h"
#include "corvane/Database/DeviceNodeTable.h"
#include "corvane/Database/DisptchTreeTable.h"
#include "corvane/Database/MapInfoTable.h"
#include "corvane/Database/PartitionGroupTable.h"
#include "corvane/Database/ScheduleTable.h"
#include "corvane/Database/ServersTable.h"
#include "corvane/Database/UserRightTable.h"
#include "layer3_abstract/DebugLog.h"

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

namespace {

// Logged when a block carries an operator its item does not take. The texts are shared between
// items: kMapText, worded for the map table, also serves users, rights, partition groups,
// schedules and alarm triggers, so the log line alone does not tell which item it was.
const char kDeviceText[] = "设备不支持添加,删除和修改以外的其他数据库更新操作！";
const char kTreeText[] = "树结构不支持添加和删除以外的其他数据库更新操作！";
const char kChannelText[] = "设备通道不支持添加和删除以外的其他操作！";
const char kMapText[] = "映射表不支持添加和删除以外的其他数据库更新操作！";

// The records of one block, after its head was checked.
template <class Rec> struct Block {
    uint16_t op;
    std::vector<Rec> records;
};

// Checks a block head against its buffer and the item's record size.
template <class Rec> bool ReadBlock(const CConfigPack::_data_block_info& info, Block<Rec>& block)
{
    // Everything is copied out with memcpy, so the buffer needs no particular alignment. The
    // record size must match exactly: once a record struct changes its size, blocks built with the
    // old size are refused.
    _ncfg_item_head head;
    if (!info.pBuf || info.nLen < int(sizeof head))
        return false;
    std::memcpy(&head, info.pBuf, sizeof head);
    // The length was checked against the head above, so this subtraction cannot wrap. The product
    // below is taken in 64 bits for the same reason. With records of 40 bytes, a count of 3 needs
    // a dataLength of at least 120: 119 is refused, while 130 passes and the 10 spare bytes are
    // ignored.
    const uint64_t room = uint64_t(info.nLen) - sizeof head;
    if (head.recordSize != sizeof(Rec) || head.dataLength > room ||
        uint64_t(head.recordCount) * sizeof(Rec) > head.dataLength)
        return false;
    block.op = head.operatorType;
    block.records.resize(head.recordCount);
    // A block without records is valid; the copy is skipped because data() of an empty vector may
    // be null.
    if (head.recordCount)
        std::memcpy(block.records.data(), info.pBuf + sizeof head, head.recordCount * sizeof(Rec));
    return true;
}

template <class Item, class Rec> Item ToItem(const Rec& r, uint64_t mask)
{
    Item item;
    item = r;
    // Set after the assignment, so that nothing copied from the record can replace it. The cast
    // drops the bits that do not fit the item's own mask type.
    item.m_mask = static_cast<decltype(item.m_mask)>(mask);
    return item;
}

// The map item is value-initialised by the braces before the record is assigned, and takes its
// mask as uint32_t. This specialisation has to stand before the first use of ToItem for this item.
template <> CMapInfoItem ToItem(const _ncfg_id_map_info& r, uint64_t mask)
{
    CMapInfoItem item{};
    item = r;
    item.m_mask = static_cast<uint32_t>(mask);
    return item;
}

// Handlers of one item: add, delete and modify of a block. Each returns false on a failure.
template <class Rec> struct Handlers {
    // A handler may be left empty: Apply then accepts the block and writes nothing for it. The
    // functions capture tables and masks by reference, so a Handlers object must not outlive the
    // method that fills it; here each one is used up by Apply before that method returns.
    std::function<bool(const std::vector<Rec>&)> add, del, modify;
    const char* text; // for other operators
};

// Stops at the first record that fails; the records before it are already written and are undone
// only by the transaction's rollback. No records count as success. Callers that pass a lambda name
// Rec explicitly, because a std::function parameter cannot be deduced from a lambda.
template <class Rec> bool PerRecord(const std::vector<Rec>& records, const std::function<bool(const Rec&)>& fn)
{
    for (const Rec& r : records)
        if (!fn(r))
            return false;
    return true;
}

// Writes one pack through the connection it is given. It begins and commits nothing itself: the
// caller holds the transaction, and a false result tells it to leave out the commit. Both members
// are references, so connection and pack must outlive the writer.
class CPackWriter
{
public:
    CPackWriter(CSQLiteConnect& connect, const CConfigPack& pack) : m_connect(connect), m_pack(pack) {}

    // Runs the blocks of one item in the order the pack lists them and picks the handler by each
    // block's operator. An item without blocks succeeds.
    template <class Rec> bool Apply(uint32_t item, const Handlers<Rec>& h)
    {
        CConfigPack::BlockInfoList list;
        m_pack.GetItemBlockInfoList(int(item), list);
        for (const CConfigPack::_data_block_info& info : list) {
            _ncfg_item_head head;
            if (info.pBuf && info.nLen >= int(sizeof head)) {
                std::memcpy(&head, info.pBuf, sizeof head);
                // Blocks addressed to a particular node are not written. This is tested before
                // ReadBlock, so such a block cannot fail the pack even when its sizes do not fit.
                // A block too short for a head skips this test and is refused below.
                if (head.destination != VEYRA_DEFINE::INVALID_NODE_ID)
                    continue;
            }
            Block<Rec> block;
            if (!ReadBlock(info, block)) {
                char text[128];
                std::snprintf(text, sizeof text, "block of item %u refused: its head does not fit", unsigned(item));
                CDebugLog::AbnormalLog(text, __FILE__, __LINE__);
                // One malformed block fails the whole pack, including the items written before it.
                return false;
            }
            bool ok = true;
            switch (block.op) {
            case OPERATOR_ADD: ok = !h.add || h.add(block.records); break;
            case OPERATOR_DELETE: ok = !h.del || h.del(block.records); break;
            case OPERATOR_MODIFY: ok = !h.modify || h.modify(block.records); break;
            // An unknown operator is only logged; ok stays true and the rest of the pack is still
            // written.
            default: CDebugLog::AbnormalLog(h.text, __FILE__, __LINE__); break;
            }
            if (!ok)
                return false;
        }
        return true;
    }

    // Insert, delete by mask and modify by the table's key, per record.
    template <class Rec, class Item, class Table>
    bool Simple(uint32_t item, Table& table, uint64_t deleteMask, uint64_t modifyMask, const char* text)
    {
        Handlers<Rec> h;
        h.add = [&](const std::vector<Rec>& rs) {
            return PerRecord<Rec>(rs, [&](const Rec& r) { return table.AddRecord(ToItem<Item>(r, 0)); });
        };
        h.del = [&](const std::vector<Rec>& rs) {
            return PerRecord<Rec>(rs, [&](const Rec& r) { return table.DeleteRecord(ToItem<Item>(r, deleteMask)); });
        };
        // A modify mask of 0 means the item has nothing to modify: the block is accepted without a
        // write and without a log line. WriteAll uses this for ITEM_TRANSFER_TREE, while
        // ITEM_AREA_TREE, with the same record type, passes 0xFF and is modified.
        if (modifyMask)
            h.modify = [&](const std::vector<Rec>& rs) {
                return PerRecord<Rec>(rs, [&](const Rec& r) {
                    Item it = ToItem<Item>(r, modifyMask);
                    return table.ModifyRecord(it);
                });
            };
        else
            h.modify = [](const std::vector<Rec>&) { return true; };
        h.text = text;
        return Apply<Rec>(item, h);
    }

    bool WriteAll()
    {
        CSQLiteConnect& c = m_connect;
        CAreaInfoTable areas(c);
        // The flag tells the two trees apart: false for the object that writes ITEM_AREA_TREE,
        // true for the one that writes ITEM_TRANSFER_TREE.
        CDisptchTreeTable areaTree(c, false);
        CMDUServersTable transfers(c);
        CMSUServersTable storages(c);
        COtherServersTable others(c);
        CDisptchTreeTable transferTree(c, true);
        CDeviceNodeTable devices(c);
        CDeviceChlsTable channels(c);
        CDeviceChStreamTable streams(c);
        CDeviceSensorTable sensors(c);
        CStorageChannelTable storageChannels(c);
        CMapInfoTable maps(c);
        CUserInfoTable users(c);
        CUserRightTable rights(c);

        // The && chain fixes the order and ends at the first failure, so no later item is tried.
        // The order of the items here outranks their order in the pack: areas come before the area
        // tree, and devices before their channels, streams and sensors, even if the pack was
        // filled the other way round. Put a new item after those whose rows it relies on.
        return Simple<_ncfg_area_info, CAreaInfoItem>(ITEM_AREA_INFO, areas, 2, 0xFF, kDeviceText) &&
               Simple<_ncfg_disptch_device_info, CDisptchTreeItem>(ITEM_AREA_TREE, areaTree, 0xFFFF, 0xFF,
                                                                   kTreeText) &&
               Simple<_ncfg_transfer_info, CMDUServersItem>(ITEM_TRANSFER_INFO, transfers, 1, 0xFFFF,
                                                            "转发服务器不支持添加,删除和修改以外的其他数据库更新操作！") &&
               Simple<_ncfg_storage_info, CMSUServersItem>(ITEM_STORAGE_INFO, storages, 1, 0xFF,
                                                           "存储服务器不支持添加,删除和修改以外的其他数据库更新操作！") &&
               Simple<_ncfg_other_server_info, COtherServersItem>(ITEM_OTHER_SERVER_INFO, others, 1, 0xFF, kMapText) &&
               Simple<_ncfg_disptch_device_info, CDisptchTreeItem>(ITEM_TRANSFER_TREE, transferTree, 0xFFFF, 0,
                                                                   kTreeText) &&
               Simple<_ncfg_device_info, CDeviceNodeItem>(ITEM_DEVICE_INFO, devices, 1, 0xFFFF, kDeviceText) &&
               Simple<_ncfg_device_ch_info, CDeviceChlsItem>(ITEM_DEVICE_CH_INFO, channels, 1, 0xFF, kChannelText) &&
               Simple<_ncfg_ch_stream_info, CDeviceChStreamItem>(ITEM_CH_STREAM_INFO, streams, 1, 0xFF,
                                                                 kChannelText) &&
               Simple<_ncfg_device_sensor_info, CDeviceSensorItem>(ITEM_DEVICE_SENSOR_INFO, sensors, 1, 0xFF,
                                                                   kChannelText) &&
               StorageChannels(storageChannels) && Maps(maps) &&
               Simple<_user_info, CUserInfoItem>(ITEM_USER_INFO, users, 1, 0xFFFF, kMapText) &&
               Simple<_node_access_rights, CUserRightItem>(ITEM_NODE_ACCESS_RIGHTS, rights, 3, 0xFFFF, kMapText) &&
               PartitionGroups() && Sections() && Names() && NodeSchedules(ITEM_RECORD_SCHEDULE) &&
               NodeSchedules(ITEM_MOTION_SCHEDULE) && NodeSchedules(ITEM_SENSOR_SCHEDULE) && Triggers();
    }

private:
    bool StorageChannels(CStorageChannelTable& table)
    {
        // No modify handler is set, so a modify block of this item is accepted and changes
        // nothing.
        Handlers<_ncfg_channel_storage_info> h;
        h.add = [&](const std::vector<_ncfg_channel_storage_info>& rs) {
            return PerRecord<_ncfg_channel_storage_info>(
                rs, [&](const _ncfg_channel_storage_info& r) { return table.AddRecord(ToItem<CStorageChannelItem>(r, 0)); });
        };
        h.del = [&](const std::vector<_ncfg_channel_storage_info>& rs) {
            return PerRecord<_ncfg_channel_storage_info>(rs, [&](const _ncfg_channel_storage_info& r) {
                return table.DeleteRecord(ToItem<CStorageChannelItem>(r, 0xFF));
            });
        };
        h.text = kTreeText;
        return Apply(ITEM_CHANNEL_STORAGE_INFO, h);
    }

    // 518: insert; a delete by NODE_ID through a bound statement; nothing else.
    bool Maps(CMapInfoTable& table)
    {
        Handlers<_ncfg_id_map_info> h;
        h.add = [&](const std::vector<_ncfg_id_map_info>& rs) {
            return PerRecord<_ncfg_id_map_info>(
                rs, [&](const _ncfg_id_map_info& r) { return table.AddRecord(ToItem<CMapInfoItem>(r, 0)); });
        };
        h.del = [&](const std::vector<_ncfg_id_map_info>& rs) {
            return PerRecord<_ncfg_id_map_info>(rs, [&](const _ncfg_id_map_info& r) {
                CSqlClause statement;
                statement.text = QStringLiteral("DELETE FROM T_MAP_INFO WHERE NODE_ID = ?");
                // The cast through uint32_t binds the ID as a non-negative number: the bits
                // 0x80000001 become 2147483649 and not a negative value, which would match other
                // rows.
                statement.values.push_back(CSqlValue::Int(int64_t(uint32_t(r.nodeID))));
                return table.ExecuteSQL(statement);
            });
        };
        // Logs once per block, not per record, and returns true so that the other items are still
        // written.
        h.modify = [](const std::vector<_ncfg_id_map_info>&) {
            CDebugLog::AbnormalLog(kMapText, __FILE__, __LINE__);
            return true;
        };
        h.text = kMapText;
        return Apply(ITEM_ID_MAP_INFO, h);
    }

    bool PartitionGroups()
    {
        CPartitionGroupTable table(m_connect);
        Handlers<_partition_group> h;
        // The block goes to the table as one array in a single call, unlike the per-record inserts
        // of most items. An empty block succeeds without that call.
        h.add = [&](const std::vector<_partition_group>& rs) {
            std::vector<CPartitionGroupItem> items;
            for (const auto& r : rs)
                items.push_back(ToItem<CPartitionGroupItem>(r, 0));
            return items.empty() || table.AddRecord(items.data(), int(items.size()));
        };
        h.del = [&](const std::vector<_partition_group>& rs) {
            return PerRecord<_partition_group>(
                rs, [&](const _partition_group& r) { return table.DeleteRecord(ToItem<CPartitionGroupItem>(r, 0xFF)); });
        };
        h.modify = [&](const std::vector<_partition_group>& rs) {
            return PerRecord<_partition_group>(rs, [&](const _partition_group& r) {
                // One record supplies both arguments: the first item has mask bits 0 to 2 set, the
                // second only bit 3, so the two masks never overlap.
                return table.ModifyRecord(ToItem<CPartitionGroupItem>(r, 7), ToItem<CPartitionGroupItem>(r, 8));
            });
        };
        h.text = kMapText;
        return Apply(ITEM_PARTITION_GROUP, h);
    }

    // 519: delete and modify per distinct schedule ID of the block; an empty block is skipped.
    bool Sections()
    {
        CSchTimeSceTable table(m_connect);
        auto insertAll = [&](const std::vector<_schedule_time_section>& rs) {
            std::vector<CSchTimeSecItem> items;
            for (const auto& r : rs)
                items.push_back(ToItem<CSchTimeSecItem>(r, 0xFF));
            // AddRecord takes its count as 16 bits, so larger blocks are cut into pieces: 70000
            // sections go as 65535 and then 4465. Passed in one call, a count of 65536 would be
            // cast to 0.
            for (size_t at = 0; at < items.size(); at += 65535) {
                const size_t n = std::min<size_t>(65535, items.size() - at);
                if (!table.AddRecord(items.data() + at, uint16_t(n)))
                    return false;
            }
            return true;
        };
        auto deleteEach = [&](const std::vector<_schedule_time_section>& rs) {
            std::set<uint64_t> done;
            for (const auto& r : rs) {
                // Sections of one schedule repeat its ID, and one delete covers them all: IDs 4,
                // 4, 7 lead to two deletes.
                if (!done.insert(r.scheduleID).second)
                    continue;
                CSchTimeSecItem key;
                key.ITEM_ID = uint32_t(r.scheduleID);
                // Only ITEM_ID is filled in, so the mask must select nothing else.
                key.m_mask = 1;
                if (!table.DeleteRecord(key))
                    return false;
            }
            return true;
        };
        Handlers<_schedule_time_section> h;
        h.add = insertAll;
        h.del = deleteEach;
        // A modify replaces whole schedules: the rows of each ID in the block go first, then the
        // block's sections are inserted. The block must therefore carry all sections of a
        // schedule, as those it leaves out are lost. In the reverse order the delete would remove
        // the new rows too.
        h.modify = [&](const std::vector<_schedule_time_section>& rs) { return deleteEach(rs) && insertAll(rs); };
        h.text = kMapText;
        return Apply(ITEM_SCHEDULE_TIME_SECTION, h);
    }

    // 520: insert, delete and modify per record.
    bool Names()
    {
        CSchNameTable table(m_connect);
        Handlers<_schedule_name> h;
        h.add = [&](const std::vector<_schedule_name>& rs) {
            return PerRecord<_schedule_name>(
                rs, [&](const _schedule_name& r) { return table.AddRecord(ToItem<CSchNameItem>(r, 0xFF)); });
        };
        h.del = [&](const std::vector<_schedule_name>& rs) {
            return PerRecord<_schedule_name>(
                rs, [&](const _schedule_name& r) { return table.DeleteRecord(ToItem<CSchNameItem>(r, 1)); });
        };
        h.modify = [&](const std::vector<_schedule_name>& rs) {
            return PerRecord<_schedule_name>(rs, [&](const _schedule_name& r) {
                // Both items come from the same record, so the field behind bit 0, set in both
                // masks, has the same value in each.
                return table.ModifyRecord(ToItem<CSchNameItem>(r, 1), ToItem<CSchNameItem>(r, 0xFF));
            });
        };
        h.text = kMapText;
        return Apply(ITEM_SCHEDULE_NAME, h);
    }

    bool NodeSchedules(uint32_t item)
    {
        CScheduleTable table(m_connect);
        // One table class serves the record, motion and sensor schedules; the item number selects
        // the table and has to be set before the handlers run.
        table.SetTableName(int(item));
        Handlers<_node_schedule_info> h;
        h.add = [&](const std::vector<_node_schedule_info>& rs) {
            return PerRecord<_node_schedule_info>(
                rs, [&](const _node_schedule_info& r) {
                    // AddRecord takes a list, so each record is wrapped in a list of its own and a
                    // failure stops at that record.
                    std::list<CScheduleItem> one{ToItem<CScheduleItem>(r, 0xFFFFFF)};
                    return table.AddRecord(one);
                });
        };
        h.del = [&](const std::vector<_node_schedule_info>& rs) {
            return PerRecord<_node_schedule_info>(
                rs, [&](const _node_schedule_info& r) { return table.DeleteRecord(ToItem<CScheduleItem>(r, 1)); });
        };
        h.modify = [&](const std::vector<_node_schedule_info>& rs) {
            return PerRecord<_node_schedule_info>(rs, [&](const _node_schedule_info& r) {
                return table.ModifyRecord(ToItem<CScheduleItem>(r, 1), ToItem<CScheduleItem>(r, 0xFFFFFF));
            });
        };
        h.text = kMapText;
        return Apply(item, h);
    }

    bool Triggers()
    {
        CAlarmTrigTable table(m_connect);
        Handlers<_alarm_trigger_info> h;
        h.add = [&](const std::vector<_alarm_trigger_info>& rs) {
            return PerRecord<_alarm_trigger_info>(rs, [&](const _alarm_trigger_info& r) {
                // The table depends on the record's aduNodeID, and one block may mix several. The
                // name is therefore set before each call, here and in the delete and modify below;
                // otherwise a record would go to the table of the one before it.
                table.SetTableName(unsigned(r.aduNodeID));
                return table.AddRecord(ToItem<CAlarmTrigItem>(r, 0xFFFF));
            });
        };
        h.del = [&](const std::vector<_alarm_trigger_info>& rs) {
            return PerRecord<_alarm_trigger_info>(rs, [&](const _alarm_trigger_info& r) {
                table.SetTableName(unsigned(r.aduNodeID));
                return table.DeleteRecord(ToItem<CAlarmTrigItem>(r, 0xFFFF));
            });
        };
        h.modify = [&](const std::vector<_alarm_trigger_info>& rs) {
            return PerRecord<_alarm_trigger_info>(rs, [&](const _alarm_trigger_info& r) {
                table.SetTableName(unsigned(r.aduNodeID));
                return table.ModifyRecord(ToItem<CAlarmTrigItem>(r, 0xFFFF));
            });
        };
        h.text = kMapText;
        return Apply(ITEM_ALARM_TRIGGER_INFO, h);
    }

    CSQLiteConnect& m_connect;
    const CConfigPack& m_pack;
};

} // namespace

// Runs on the calling thread and returns true only when every item was written and the commit
// succeeded. A null pack is refused before the connection is opened.
bool CDatabaseManager::UpdateDataToDataBase(CConfigPack* pack)
{
    if (!pack)
        return false;
    // If a transaction is already open on m_connect, this one is a savepoint inside it: a failure
    // here undoes only this pack, and a success becomes permanent only when the outer transaction
    // commits.
    CDatabaseTransaction transaction(m_connect);
    if (!transaction.IsActive())
        return false;
    CPackWriter writer(m_connect, *pack);
    // When WriteAll fails, Commit is skipped and the destructor of the transaction rolls back what
    // was written so far.
    return writer.WriteAll() && transaction.Commit();
}
