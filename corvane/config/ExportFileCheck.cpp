/*
 * Decides whether the bytes of an export file may be imported, and builds the header of a new one.
 * The check works from the outside in: the header, the outer pack of blocks, then the database
 * block, which is itself a pack of the same layout, down to its single rows. The first broken rule
 * ends the walk. What can only be judged on the whole, such as required blocks, a super
 * administrator and loops in the area tree, is decided after it. No files are read here, and the
 * findings live only as long as one call.
 */
#include "corvane/config/ExportFileCheck.h"

#include <cstring>
#include <unordered_set>
#include <vector>

#include "layer3_abstract/AreaTreeLoops.h"
#include "layer3_abstract/ChannelNumber.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "platform/carrow/Carrow.h"

namespace ExportFile {

namespace {

using CONFIGPACK_STRUCT::_ncfg_item_head;
// Three 8-byte words: this size itself, the number of heads, and a word that must be 2.
constexpr uint64_t kPackHeader = 24;
constexpr uint64_t kItemHead = sizeof(_ncfg_item_head);
constexpr uint8_t kSuperAdminLevel = 5;

// Copies the bytes because a word inside the buffer need not be aligned for a direct read.
uint64_t ReadU64(const void* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

// Walks a serialised pack: header (24, n, 2), n heads, then data whose lengths add up to the
// rest exactly, each block with count x size = data length. fn(head, data) may refuse a block.
template <class Fn>
bool WalkPack(const char* p, uint64_t len, Fn fn)
{
    if (len < kPackHeader)
        return false;
    if (ReadU64(p) != kPackHeader || ReadU64(p + 16) != 2)
        return false;
    const uint64_t n = ReadU64(p + 8);
    // The room is divided instead of n being multiplied, so a huge n cannot wrap round and pass.
    // With len = 24 there is no room for heads, and only n = 0 gets through.
    if (n > (len - kPackHeader) / kItemHead)
        return false;
    const uint64_t dataStart = kPackHeader + n * kItemHead;
    // Cannot wrap below zero, as the test above keeps dataStart within len.
    uint64_t remaining = len - dataStart;
    uint64_t offset = dataStart;
    for (uint64_t i = 0; i < n; ++i) {
        _ncfg_item_head head;
        std::memcpy(&head, p + kPackHeader + i * kItemHead, kItemHead);
        const uint64_t dataLength = head.dataLength;
        if (dataLength > remaining)
            return false;
        const uint64_t count = head.recordCount;
        const uint64_t size = head.recordSize;
        // Bounds size before the multiplication below, which therefore cannot overflow. For 100
        // bytes and count 3 the limit is 33: size 34 is refused here, and size 33 is refused next
        // because 99 is not 100. A count of 0 passes only with no data.
        if (count != 0 && size > dataLength / count)
            return false;
        if (count * size != dataLength)
            return false;
        if (!fn(head, p + offset))
            return false;
        offset += dataLength;
        remaining -= dataLength;
    }
    // Bytes left over after the last block make the pack invalid.
    return remaining == 0;
}

// A named account of the super administrator's level among the user records.
bool HasSuperAdmin(const char* records, uint64_t count)
{
    using CONFIGPACK_STRUCT::_user_info;
    // Relies on the caller having matched the record size with the structure; together with the
    // walk's count rule, that keeps each copy inside the block.
    for (uint64_t i = 0; i < count; ++i) {
        _user_info user;
        std::memcpy(&user, records + i * sizeof(user), sizeof(user));
        if (user.userLevel == kSuperAdminLevel && user.name[0] != '\0')
            return true;
    }
    return false;
}

// An ID this program or an earlier one can have stored: never 0, never the test login's node. An ID
// past the counter's end imports, and ends the counter.
bool IDInRange(uint64_t id)
{
    return id != 0 && id <= CARROW_LAST_STORED_NODE_ID;
}

// Copies row i out of the block, since rows need not be aligned. The record size must have been
// checked against T beforehand.
template <class T> T RecordAt(const char* records, uint64_t i)
{
    T r;
    std::memcpy(&r, records + i * sizeof(T), sizeof(T));
    return r;
}

// What the rows of the database block mean, beyond their shape: node and account IDs the counter
// can have handed out, no account ID twice, channel numbers the wire carries, and an area tree
// without loops (checked once every row is read).
struct RowMeaning {
    // Rows are gathered from all blocks of the tree, so a loop whose rows are spread over two
    // blocks is found too. userIDs spans blocks in the same way.
    std::vector<CONFIGPACK_STRUCT::_ncfg_disptch_device_info> areaTree;
    std::unordered_set<uint64_t> userIDs;
    bool sound = true;

    void Read(uint64_t item, const char* records, uint64_t count)
    {
        using namespace CONFIGPACK_STRUCT;
        using namespace CONFIGPACK_DATA_ITEM_ID;
        // The loop stops at the first bad row, and sound never turns true again.
        for (uint64_t i = 0; i < count && sound; ++i) {
            switch (item) {
            case ITEM_DEVICE_INFO: sound = IDInRange(RecordAt<_ncfg_device_info>(records, i).nodeID); break;
            case ITEM_DEVICE_CH_INFO: {
                const auto ch = RecordAt<_ncfg_device_ch_info>(records, i);
                sound = IDInRange(ch.nodeID) && IDInRange(ch.deviceID) && ChannelNumber::InRange(ch.channelNumber);
                break;
            }
            case ITEM_DEVICE_SENSOR_INFO: {
                const auto s = RecordAt<_ncfg_device_sensor_info>(records, i);
                sound = IDInRange(s.nodeID) && IDInRange(s.deviceID);
                break;
            }
            case ITEM_STORAGE_INFO: sound = IDInRange(RecordAt<_ncfg_storage_info>(records, i).nodeID); break;
            case ITEM_TRANSFER_INFO: sound = IDInRange(RecordAt<_ncfg_transfer_info>(records, i).nodeID); break;
            case ITEM_OTHER_SERVER_INFO:
                sound = IDInRange(RecordAt<_ncfg_other_server_info>(records, i).nodeID);
                break;
            case ITEM_AREA_INFO: sound = IDInRange(RecordAt<_ncfg_area_info>(records, i).nodeID); break;
            case ITEM_AREA_TREE: {
                const auto r = RecordAt<_ncfg_disptch_device_info>(records, i);
                // Parent 0 is allowed, unlike any other ID of 0; the child must always have a real
                // ID.
                sound = IDInRange(r.childID) && (r.parentID == 0 || IDInRange(r.parentID));
                areaTree.push_back(r);
                break;
            }
            case ITEM_USER_INFO: {
                // Two accounts of one ID would log in as each other.
                const uint64_t id = RecordAt<_user_info>(records, i).userID;
                // insert reports false in second when the ID is already in the set, which marks a
                // repeated account.
                sound = IDInRange(id) && userIDs.insert(id).second;
                break;
            }
            // The other kinds of record are checked for their shape only, not for what they hold.
            default: break;
            }
        }
    }

    bool Sound() const { return sound && AreaTree::LoopRows(areaTree).empty(); }
};

} // namespace

// Gives the exact record size for each item the database block may hold. 0 stands for an unknown
// item, which CheckPayload refuses, so a new kind of item needs a line here before files that hold
// it can be exported or imported.
uint64_t DatabaseRecordSize(uint64_t itemID)
{
    using namespace CONFIGPACK_STRUCT;
    switch (itemID) {
    case 513: return sizeof(_ncfg_device_info);
    case 514: return sizeof(_ncfg_device_ch_info);
    case 515: return sizeof(_ncfg_storage_info);
    case 516: return sizeof(_ncfg_transfer_info);
    case 517: return sizeof(_ncfg_other_server_info);
    case 518: return sizeof(_ncfg_id_map_info);
    case 519: return sizeof(_schedule_time_section);
    case 520: return sizeof(_schedule_name);
    case 521: return sizeof(_ncfg_disptch_device_info);
    case 522: return sizeof(_ncfg_channel_storage_info);
    case 524: return sizeof(_ncfg_area_info);
    case 525: return sizeof(_ncfg_disptch_device_info);
    case 526: return sizeof(_ncfg_device_sensor_info);
    case 527: return sizeof(_ncfg_ch_stream_info);
    case 769: return sizeof(_net_partition_info);
    case 770: return sizeof(_partition_group);
    case 771: return sizeof(_node_schedule_info);
    case 1281: return sizeof(_user_info);
    case 1282: return sizeof(_node_access_rights);
    case 1537: return sizeof(_node_schedule_info);
    case 1538: return sizeof(_node_schedule_info);
    case 1539: return sizeof(_alarm_trigger_info);
    default: return 0;
    }
}

// Lays out the words at offsets 0, 8 and 16 and the identity text at 24, without its closing zero;
// the rest stays zero. The third word is the size of the whole file, so a payload of 1000 bytes
// stores HEADER_SIZE + 1000.
void BuildHeader(uint64_t payloadLength, unsigned char out[HEADER_SIZE])
{
    std::memset(out, 0, HEADER_SIZE);
    const uint64_t words[3] = {HEADER_SIZE, FORMAT_VERSION, HEADER_SIZE + payloadLength};
    std::memcpy(out, words, sizeof(words));
    std::memcpy(out + 24, IDENTITY, sizeof(IDENTITY) - 1);
}

int CheckHeader(const unsigned char header[HEADER_SIZE], uint64_t fileSize)
{
    // One byte longer than the stored text and zeroed, so the comparison always finds an end.
    char identity[25] = {};
    std::memcpy(identity, header + 24, 24);
    if (std::strcmp(identity, IDENTITY) != 0 || ReadU64(header + 16) != fileSize ||
        ReadU64(header) != HEADER_SIZE)
        return RESULT_ILLEGAL;
    // Looked at only after identity and sizes, so a file of another kind is reported as illegal
    // and not as a wrong version.
    if (ReadU64(header + 8) != FORMAT_VERSION)
        return RESULT_VERSION;
    return RESULT_IMPORT_SUCCESS;
}

int CheckPayload(const char* payload, uint64_t length, NodeIDFileCheck nodeIDCheck)
{
    bool seen257 = false, seen258 = false, seen260 = false, seen262 = false;
    bool superAdmin = false;
    RowMeaning meaning;
    const bool ok = WalkPack(payload, length, [&](const _ncfg_item_head& head, const char* data) {
        const uint64_t id = head.itemID;
        if (id == BLOCK_DATABASE) {
            if (seen258)
                return false;
            seen258 = true;
            return WalkPack(data, head.dataLength, [&](const _ncfg_item_head& inner, const char* records) {
                // The size must match exactly before any row is read as a structure. The same item
                // may come in several inner blocks; only the outer blocks must be unique.
                const uint64_t size = DatabaseRecordSize(inner.itemID);
                if (size == 0 || inner.recordSize != size || inner.operatorType != CONFIGPACK_STRUCT::OPERATOR_ADD ||
                    inner.destination != 0)
                    return false;
                if (inner.itemID == CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO && !superAdmin)
                    superAdmin = HasSuperAdmin(records, inner.recordCount);
                meaning.Read(inner.itemID, records, inner.recordCount);
                return meaning.sound;
            });
        }
        // Finds the flag of the settings block. An unknown ID has none and is refused, as is a
        // second block with the same ID.
        bool* seen = id == BLOCK_APP_INI ? &seen257 : id == BLOCK_APP_BASIC_CFG ? &seen260
                                                  : id == BLOCK_NODE_ID_VALUE ? &seen262 : nullptr;
        if (!seen || *seen)
            return false;
        *seen = true;
        if (head.recordCount != 1 || head.dataLength > MAX_SETTINGS_BLOCK)
            return false;
        // Without a check function a node-ID block is refused, not accepted unread. A payload that
        // has no such block can still pass.
        if (id == BLOCK_NODE_ID_VALUE)
            return nodeIDCheck && nodeIDCheck(data, static_cast<size_t>(head.dataLength));
        return true;
    });
    // An import replaces every table: a file whose accounts nobody could log in with is refused.
    return ok && seen257 && seen258 && superAdmin && meaning.Sound() ? RESULT_IMPORT_SUCCESS : RESULT_ILLEGAL;
}

int CheckFileBytes(const char* data, uint64_t length, NodeIDFileCheck nodeIDCheck)
{
    // Must come first: CheckHeader reads a full header without knowing how many bytes there are.
    if (length < HEADER_SIZE)
        return RESULT_LENGTH_ILLEGAL;
    if (length > MAX_FILE_SIZE)
        return RESULT_ILLEGAL;
    const int header = CheckHeader(reinterpret_cast<const unsigned char*>(data), length);
    if (header != RESULT_IMPORT_SUCCESS)
        return header;
    return CheckPayload(data + HEADER_SIZE, length - HEADER_SIZE, nodeIDCheck);
}

} // namespace ExportFile
