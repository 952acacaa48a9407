// First-run defaults, clearing before an import, and the import's replace.
#include <cstring>
#include <string>
#include <vector>

#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/Database/DatabaseTransaction.h"
#include "corvane/Database/OSSICSysInfoTable.h"
#include "layer3_abstract/DebugLog.h"
#include "layer3_abstract/TypeCheck.h"
#include "platform/carrow/Carrow.h"
#include "platform/sqlitewrap/SQLiteStatement.h"

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

namespace {

template <class Rec> void AddOne(CConfigPack& pack, uint32_t item, const Rec& record)
{
    // The record travels as a block of its own, marked as an addition and with the invalid node ID
    // as its destination.
    const unsigned long id = item;
    const OPERATOR_TYPE op = OPERATOR_ADD;
    const unsigned int destination = VEYRA_DEFINE::INVALID_NODE_ID;
    pack.AddListItemInfo(std::vector<Rec>{record}, id, op, destination);
}

// A bounded, terminated copy of a caller's text.
void CopyText(char (&buffer)[256], const char* text)
{
    // The zero fill and the limit of 255 bytes together keep the last byte zero, as strncpy writes
    // no terminator when the text fills its limit. A null text gives an empty string.
    std::memset(buffer, 0, sizeof buffer);
    if (text)
        std::strncpy(buffer, text, sizeof buffer - 1);
}

QString QuoteIdentifier(const std::string& name)
{
    // A table name cannot be bound as a parameter, so it is quoted into the statement; inner
    // quotes are doubled, and a"b becomes "a""b".
    QString quoted = QString::fromStdString(name);
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

bool CDatabaseManager::CreateDefaultScheduleScheme(CConfigPack& pack)
{
    // A node ID of 0 means that none was obtained. The test stands before the first block is
    // added, so the pack is unchanged on failure.
    const unsigned int id = CARROW_GetNodeIDValue();
    if (id == 0)
        return false;
    std::vector<_schedule_time_section> sections;
    // One section for each day, 0 to 6, from 0 to 86400, all under the ID that the name record
    // gets below.
    for (uint64_t day = 0; day < 7; ++day)
        sections.push_back({id, 0, day, 0, 86400, 0});
    const unsigned long item = ITEM_SCHEDULE_TIME_SECTION;
    const OPERATOR_TYPE op = OPERATOR_ADD;
    const unsigned int destination = VEYRA_DEFINE::INVALID_NODE_ID;
    pack.AddListItemInfo(sections, item, op, destination);
    _schedule_name name{};
    name.scheduleID = id;
    std::strncpy(name.name, "7X24", sizeof name.name - 1);
    AddOne(pack, ITEM_SCHEDULE_NAME, name);
    return true;
}

bool CDatabaseManager::CreateDefaultInfo(const char* name, const char* password)
{
    char userName[256];
    char userPassword[256];
    CopyText(userName, name);
    CopyText(userPassword, password);

    // Opened before the first write, so that user, identity, servers and schedule are stored
    // together or not at all: each early return below leaves without reaching the commit in the
    // last line.
    CDatabaseTransaction transaction(m_connect);
    if (!transaction.IsActive())
        return false;

    CConfigPack users;
    const bool userBuilt = CARROW_CreateSuperAdminUser(users, userName, userPassword, "", "", "");
    std::memset(userPassword, 0, sizeof userPassword);
    if (!userBuilt || !UpdateDataToDataBase(&users))
        return false;

    GUID guid;
    char identity[64] = {};
    if (!VEYRA_MyGUID::CreateGUID(guid) || VEYRA_MyGUID::StringFromGUID(guid, identity, sizeof identity) <= 0)
        return false;
    COSSICSysInfoTable versions(m_connect);
    COSSICSysInfoItem version(0, 0, QString(), QString(), QString::fromLatin1(identity));
    version.m_mask = 16;
    if (!versions.AddRecord(version))
        return false;

    CConfigPack client;
    _ncfg_transfer_info self{};
    self.nodeID = CARROW_GetNodeIDValue();
    self.nodeType = static_cast<uint16_t>(m_appNodeType);
    if (self.nodeID == 0)
        return false;
    AddOne(client, ITEM_TRANSFER_INFO, self);
    // The local server joins the same pack as the node's own record, so both go to the database in
    // one update.
    if (!CARROW_CreateLocalVirtualServer(client, CTypeCheck::NODE_TYPE_MSU) || !UpdateDataToDataBase(&client))
        return false;

    CConfigPack defaults;
    if (!CreateDefaultScheduleScheme(defaults))
        return false;
    _ncfg_other_server_info alarm{};
    alarm.modifyMask = 255;
    alarm.nodeID = CARROW_GetNodeIDValue();
    std::strncpy(alarm.name, "AlarmServer", sizeof alarm.name - 1);
    alarm.nodeType = CTypeCheck::NODE_TYPE_ADU;
    // Refers to the node that the previous pack stored, which is why self is written first.
    alarm.authServerID = self.nodeID;
    if (alarm.nodeID == 0)
        return false;
    AddOne(defaults, ITEM_OTHER_SERVER_INFO, alarm);
    // The commit is reached only when the last pack was written.
    return UpdateDataToDataBase(&defaults) && transaction.Commit();
}

bool CDatabaseManager::ClearAllItem()
{
    CDatabaseTransaction transaction(m_connect);
    if (!transaction.IsActive())
        return false;
    try {
        std::vector<std::string> names;
        {
            // The names are collected in full and the statement is closed by its scope before any
            // table is touched; SQLite refuses to drop a table while a query is still reading.
            SQLiteStatement list(m_connect.GetDatabase());
            list.Prepare("SELECT name FROM sqlite_master where type='table'");
            while (list.FetchRow())
                names.push_back(list.GetColumnString(0));
            list.FreeQuery();
        }
        std::vector<std::string> drops;
        for (const std::string& name : names) {
            // The version row survives the clearing, and tables such as sqlite_sequence belong to
            // SQLite itself, which does not allow them to be dropped.
            if (name == "T_VERSION_INFO" || name.compare(0, 7, "sqlite_") == 0)
                continue;
            SQLiteStatement statement(m_connect.GetDatabase());
            statement.SqlStatement((QStringLiteral("DELETE FROM ") + QuoteIdentifier(name)).toUtf8().toStdString());
            if (name.find("T_ALARM_TRIGGER") != std::string::npos)
                drops.push_back(name);
        }
        for (const std::string& name : drops) {
            SQLiteStatement statement(m_connect.GetDatabase());
            statement.SqlStatement((QStringLiteral("DROP TABLE ") + QuoteIdentifier(name)).toUtf8().toStdString());
        }
    } catch (const SQLiteException& e) {
        // The first failing statement ends the clearing before the commit, so tables already
        // emptied in this run are not committed as empty.
        DumpComError(e, QStringLiteral("ClearAllItem"), __FILE__, __LINE__);
        return false;
    }
    return transaction.Commit();
}

bool CDatabaseManager::ReplaceAllItem(CConfigPack* pack)
{
    // Opened around ClearAllItem, which starts a transaction of its own on the same connection.
    // The chain stops at the first failure, so the outer commit comes only after both the clearing
    // and the write of the new pack succeeded.
    CDatabaseTransaction transaction(m_connect);
    if (!transaction.IsActive())
        return false;
    return ClearAllItem() && UpdateDataToDataBase(pack) && transaction.Commit();
}
