/*
 * Builds areas, recorders, accounts and alarm rules as config packs and pushes each pack into the
 * node tree and the database. Seed first counts the devices over a read-only connection of its
 * own, and only then starts the database manager, so a refusal changes nothing. After that its
 * stages run in a fixed order: recorders, accounts, alarm linkage. Each stage uses node IDs
 * gathered by the earlier ones, in vectors indexed like the recorder list. A failure sets the
 * result to kFailed, which skips the later stages but still reaches the shutdown calls at the end.
 */
#include "tools/demoseed/DemoSeed.h"

#include <QString>

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "corvane/Alarm/AlarmDefine.h"
#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/TypeCheck.h"
#include "layer3_abstract/VeyraDefine.h"
#include "platform/carrow/Carrow.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/Tandrel.h"

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

namespace demoseed {

namespace {

const unsigned int kAppNodeType = 0x1201;

// The number in the first column of the query's first row; -1 when the file cannot be read or
// the query gives no row.
long long QueryNumber(const std::string& database, const std::string& sql)
{
    // Both handles start as null because the cleanup runs on failure paths too: SQLite accepts
    // null in finalize and close. A failed open can still leave a handle, so the close stands
    // outside the if.
    sqlite3* db = nullptr;
    long long value = -1;
    // Read-only mode also keeps SQLite from creating the file when the path is wrong, so a missing
    // database shows as -1 and not as an empty one.
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

// -1 when the file cannot be read.
int DeviceCount(const std::string& database)
{
    // COUNT(*) gives a row even for an empty table, so 0 means no devices. A missing table fails
    // in prepare and gives -1 as well.
    return int(QueryNumber(database, "SELECT COUNT(*) FROM T_DEVICE_NODE"));
}

// The node ID of the alarm server the database's defaults made; 0 when it has none.
unsigned int AlarmServer(const std::string& database)
{
    const long long id = QueryNumber(
        database, "SELECT SERVERS_ID FROM T_OTHER_SERVERS WHERE NODE_TYPE = " + std::to_string(int(CTypeCheck::NODE_TYPE_ADU)));
    // Folds -1 (no row or no access) into 0, the value the callers test for "no node".
    return id > 0 ? unsigned(id) : 0;
}

// Names the channels of the pack "CH1".."CHN" by their numbers.
void NameChannels(CConfigPack& pack, std::vector<unsigned int>& channels)
{
    // The names are changed inside the pack's own buffers, so this must run before the pack goes
    // to Write. The IDs are appended in record order, and that position is what callers later use
    // as the channel number from 0.
    CConfigPack::BlockInfoList blocks;
    pack.GetItemBlockInfoList(ITEM_DEVICE_CH_INFO, blocks);
    for (const auto& block : blocks) {
        _ncfg_item_head head;
        // Heads and records are copied out with memcpy, since a position in a byte buffer need not
        // be aligned for the struct.
        std::memcpy(&head, block.pBuf, sizeof head);
        for (unsigned i = 0; i < head.recordCount; ++i) {
            // The step is the record size given by the head, not sizeof ch. With a recordSize of
            // 200, record 2 starts 400 bytes after the head.
            char* at = block.pBuf + sizeof head + i * head.recordSize;
            _ncfg_device_ch_info ch;
            std::memcpy(&ch, at, sizeof ch);
            // channelNumber counts from 0 and the names from 1, so number 0 becomes "CH1".
            std::snprintf(ch.name, sizeof ch.name, "CH%u", unsigned(ch.channelNumber + 1));
            std::memcpy(at, &ch, sizeof ch);
            channels.push_back(unsigned(ch.nodeID));
        }
    }
}

// The node ID of the alarm input `number` (from 0) in the device pack; 0 when it has none.
unsigned int SensorNode(const CConfigPack& pack, int number)
{
    // Walks the blocks as NameChannels does but changes nothing. The match is on the record's
    // sensorNumber, so the order of the records does not matter.
    CConfigPack::BlockInfoList blocks;
    pack.GetItemBlockInfoList(ITEM_DEVICE_SENSOR_INFO, blocks);
    for (const auto& block : blocks) {
        _ncfg_item_head head;
        std::memcpy(&head, block.pBuf, sizeof head);
        for (unsigned i = 0; i < head.recordCount; ++i) {
            _ncfg_device_sensor_info sensor;
            std::memcpy(&sensor, block.pBuf + sizeof head + i * head.recordSize, sizeof sensor);
            if (sensor.sensorNumber == uint64_t(number))
                return unsigned(sensor.nodeID);
        }
    }
    return 0;
}

// Applies the pack to the node tree, so the next builder call sees it, and to the database.
bool Write(CDatabaseManager* manager, CConfigPack& pack)
{
    // The tree comes first and is not rolled back: when the database update fails, the tree
    // already holds the pack. Callers therefore treat false as the end of the seeding.
    TANDREL_UpdateNodeInfo(&pack);
    return manager->UpdateDataToDataBase(&pack);
}

} // namespace

bool ReadPasswordFile(const std::string& path, std::string& password, std::string& error)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        error = "cannot read " + path;
        return false;
    }
    // The mask covers all group and other bits, not just reading: 0600 & 077 is 0 and passes, 0640
    // & 077 is 040 and is refused, and so is 0610.
    if ((st.st_mode & 077) != 0) {
        error = path + " may be read by others; it must have mode 0600";
        return false;
    }
    std::ifstream in(path);
    // Just the first line counts, without its newline. A file that starts with an empty line is
    // reported as holding no password.
    std::getline(in, password);
    if (password.empty()) {
        error = path + " holds no password";
        return false;
    }
    return true;
}

Result Seed(const std::string& folder, const std::string& database, const std::string& password,
            const std::vector<Recorder>& recorders, std::string& error)
{
    // With no accounts given, the account stage does nothing. The channel IDs are collected as
    // usual and dropped on return.
    std::vector<std::vector<unsigned int>> channelIDs;
    return Seed(folder, database, password, recorders, {}, channelIDs, error);
}

Result Seed(const std::string& folder, const std::string& database, const std::string& password,
            const std::vector<Recorder>& recorders, const std::vector<User>& users,
            std::vector<std::vector<unsigned int>>& channelIDs, std::string& error)
{
    // Cleared before the first check, so a refused or failed call does not leave IDs of an earlier
    // one behind.
    channelIDs.clear();
    const int present = DeviceCount(database);
    if (present < 0) {
        error = "cannot read the database " + database;
        return kFailed;
    }
    if (present > 0) {
        error = "the database already holds a device";
        return kRefused;
    }
    // The program folder is set before the first CARROW_Create call, because the node IDs come
    // from that folder's counter.
    CARROW_SetExePath(folder.c_str());
    TANDREL_Initial(kAppNodeType);
    CDatabaseManager* manager = CDatabaseManager::Instance();
    Result result = kFailed;
    std::vector<std::vector<unsigned int>> sensorIDs;
    std::vector<std::pair<std::string, unsigned int>> areaIDs; // every area made, by name
    if (!manager->Initial(kAppNodeType, QString::fromStdString(database)) || !manager->Start()) {
        error = "cannot open the database " + database;
    } else {
        // Success is assumed from here on, and each failure below turns it back to kFailed.
        // Failures leave by break and not by return, because the manager must still be stopped and
        // released. Nothing here undoes packs that were already written.
        result = kSeeded;
        for (const Recorder& r : recorders) {
            CConfigPack area;
            const unsigned int areaID = CARROW_CreateArea(area, 0, r.area.c_str());
            if (areaID == 0 || !Write(manager, area)) {
                error = "cannot write the area " + r.area;
                result = kFailed;
                break;
            }
            // Into its area, as the Create device page adds it; the channels' streams are the
            // recorder's to report after its login.
            CConfigPack device;
            // The area ID from the pack written just above is the parent, so the area has to be in
            // the node tree before this call.
            const unsigned int deviceID =
                CARROW_CreateDev(device, areaID, r.nodeType, r.name.c_str(), "127.0.0.1", r.port, "admin",
                                 password.c_str(), 2, r.channels, r.sensors, r.alarmOuts, 0, nullptr, 0, 0);
            std::vector<unsigned int> channels;
            NameChannels(device, channels);
            // Pushed once per recorder, in order, so channelIDs[r] belongs to recorders[r]. The
            // account and linkage stages rely on this.
            channelIDs.push_back(channels);
            if (deviceID == 0 || !Write(manager, device)) {
                error = "cannot write the recorder " + r.name;
                result = kFailed;
                break;
            }
            for (const auto& moved : r.channelAreas) {
                CConfigPack below, placed;
                const unsigned int belowID = CARROW_CreateArea(below, areaID, moved.second.c_str());
                // The order of the chain matters: the index is checked before channels[] is read,
                // and the new area is written before a channel is moved into it. An index of 4 on
                // a four-channel recorder stops here with nothing written for this move.
                const bool ok = belowID != 0 && moved.first >= 0 && size_t(moved.first) < channels.size()
                                && Write(manager, below)
                                && CARROW_ChangeAreaOfChannel(placed, channels[size_t(moved.first)], belowID)
                                && Write(manager, placed);
                if (!ok) {
                    error = "cannot move a channel of " + r.name + " into the area " + moved.second;
                    result = kFailed;
                    break;
                }
                // Each entry makes an area of its own, even when two entries give the same name.
                areaIDs.emplace_back(moved.second, belowID);
            }
            if (result != kSeeded)
                break;
            // The recorder's own area is listed after those below it. The account stage takes the
            // last match, so when a name is used more than once the latest entry here gets the
            // rights.
            areaIDs.emplace_back(r.area, areaID);
            std::vector<unsigned int> inputs;
            for (int i = 0; i < r.sensors; ++i)
                inputs.push_back(SensorNode(device, i));
            // One entry per recorder, empty when it has no inputs, so sensorIDs[r] stays in step
            // with recorders[r]. An input without a record in the pack is stored as 0 and is
            // caught later if a rule uses it.
            sensorIDs.push_back(inputs);
        }
    }
    for (size_t u = 0; result == kSeeded && u < users.size(); ++u) {
        const User& user = users[u];
        CConfigPack account;
        CConfigPack rights;
        bool ok = false;
        if (user.superAdmin) {
            // As the registration of the first start makes it, with the site's defaults.
            ok = manager->CreateDefaultInfo(user.name.c_str(), user.password.c_str());
        } else {
            const unsigned int id = CARROW_CreateUser(account, user.name.c_str(), user.password.c_str(), 0, 0, "", "", "", 0);
            // The rights name the account, so the user store holds it first.
            ok = id != 0 && Write(manager, account);
            if (ok)
                OSPRY_UpdateNodeInfo(&account);
            // A name is matched against the text built from the recorder's name and the channel's
            // position: "Gate/CH2" finds channelIDs[r][1] of the recorder "Gate". An unknown name
            // leaves channel at 0, which fails the account.
            for (const std::string& named : user.channels) {
                unsigned int channel = 0;
                for (size_t r = 0; r < recorders.size(); ++r)
                    for (size_t c = 0; c < channelIDs[r].size(); ++c)
                        if (named == recorders[r].name + "/CH" + std::to_string(c + 1))
                            channel = channelIDs[r][c];
                ok = ok && channel != 0 && CARROW_AddUserRight(rights, id, channel, user.mask);
            }
            // Rights held on an area reach what it holds.
            for (const std::string& named : user.areas) {
                unsigned int area = 0;
                for (const auto& a : areaIDs)
                    if (a.first == named)
                        area = a.second;
                ok = ok && area != 0 && CARROW_AddUserRight(rights, id, area, user.mask);
            }
            if (!ok) {
                error = "cannot give the account " + user.name + " its rights";
                result = kFailed;
                break;
            }
            // An operator without channels and areas has an empty rights pack, which is not
            // written. The account alone is enough then.
            ok = (user.channels.empty() && user.areas.empty()) || Write(manager, rights);
        }
        if (!ok) {
            error = "cannot write the account " + user.name;
            result = kFailed;
        }
    }
    // The alarm linkage, to the alarm server that the site's defaults made.
    const unsigned int server = result == kSeeded ? AlarmServer(database) : 0;
    // Recorders without links are passed over, so a missing alarm server is an error just for
    // those that need one.
    for (size_t r = 0; result == kSeeded && r < recorders.size(); ++r) {
        if (recorders[r].previewOnAlarm.empty())
            continue;
        CConfigPack linkage;
        bool ok = server != 0;
        for (const auto& link : recorders[r].previewOnAlarm) {
            const std::vector<unsigned int>& inputs = sensorIDs[r];
            const std::vector<unsigned int>& channels = channelIDs[r];
            _alarm_trigger_info rule{};
            rule.indexID = CARROW_GetNodeIDValue();
            rule.aduNodeID = server;
            // An index out of range gives node 0 here and in triggerInfo1, and the check below
            // turns either into a failure. With 4 inputs, 3 is the last valid index.
            rule.alarmNodeID = link.first >= 0 && size_t(link.first) < inputs.size() ? inputs[size_t(link.first)] : 0;
            rule.alarmType = OSSIC_ALARM_TYPE::ALARM_SENSOR;
            rule.triggerType = VEYRA_DEFINE::TRIGGER_PREVIEW;
            rule.triggerInfo1 = link.second >= 0 && size_t(link.second) < channels.size() ? channels[size_t(link.second)] : 0;
            ok = ok && rule.alarmNodeID != 0 && rule.triggerInfo1 != 0 && rule.indexID != 0;
            linkage.AddListItemInfo(std::vector<_alarm_trigger_info>{rule}, ITEM_ALARM_TRIGGER_INFO, OPERATOR_ADD,
                                    VEYRA_DEFINE::INVALID_NODE_ID);
        }
        // All rules of a recorder share one pack, written once after the loop. One bad link
        // therefore keeps the recorder's whole linkage out of the database.
        if (!ok || !Write(manager, linkage)) {
            error = "cannot write the alarm linkage of " + recorders[r].name
                    + (server == 0 ? " (no alarm server: the site has no super administrator)" : "");
            result = kFailed;
        }
    }
    // Reached from the success path and from each failure after Initial, including a failed open.
    // The manager goes down before the node tree that was set up ahead of it.
    manager->Stop();
    manager->Quit();
    CDatabaseManager::Release();
    TANDREL_Quit();
    return result;
}

} // namespace demoseed
