/*
 * Builds the temporary database from the schema in the source tree and puts accounts where the
 * program looks for them. The constructor creates the tables, addUser writes a row straight
 * through SQLite, and mirrorUsers passes accounts to the user library in a configuration pack.
 * Tests check valid() before using the folder.
 */
#include "ShellDb.h"

#include "corvane/Database/UserInfoTable.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "platform/ospry/Ospry.h"
#include "platform/pwhash/PwHash.h"

#include <QFile>

#include <sqlite3.h>

#include <cstring>

ShellDbFolder::ShellDbFolder()
{
    // Lowers the hashing cost for the whole process, so that making and verifying passwords is
    // quick; the destructor resets it.
    PwHash::SetCostForTests(1, 8);
    QFile schema(QStringLiteral(KORVEL_SOURCE_DIR "/data/SystemDb.sql"));
    if (!m_dir.isValid() || !schema.open(QIODevice::ReadOnly))
        return;
    const QByteArray sql = schema.readAll();
    sqlite3* db = nullptr;
    if (sqlite3_open(dbPath().toUtf8().constData(), &db) != SQLITE_OK)
        return;
    // Remains false on each early return above, so valid() also reports a missing schema file or
    // folder.
    m_ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
}

ShellDbFolder::~ShellDbFolder()
{
    PwHash::ResetCost();
}

void ShellDbFolder::addUser(const UserRow& row)
{
    sqlite3* db = nullptr;
    sqlite3_open(dbPath().toUtf8().constData(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO T_USER_INFO (USER_ID, GROUP_ID, NAME, PWD, USER_LEVEL, TYPE, MAC, EMAIL, TEL, DESCRIPTION,"
                       " EMAP_SERVERS_ID, ALARM_SERVERS_ID, RESERVED_ID, MAC_LIMITED_FLAG, RIGHTS_CTRL_ENABLE_FLAG,"
                       " LOCK_AND_UNLOCK_FLAG) VALUES (?, 0, ?, ?, ?, 0, '', '', '', '', 0, 0, 0, 0, 0, ?)",
                       -1, &st, nullptr);
    // The five values bound below fill the placeholders in order: ID, name, hash, level and lock
    // flag.
    const std::string hash = PwHash::Make(row.password).value_or(std::string());
    sqlite3_bind_int64(st, 1, row.id);
    sqlite3_bind_text(st, 2, row.name, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, hash.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 4, row.level);
    sqlite3_bind_int(st, 5, row.locked ? 1 : 0);
    sqlite3_step(st);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// The accounts come from rows and the database is not read, so the caller passes the same ones it
// gave to addUser.
void ShellDbFolder::mirrorUsers(const UserRow* rows, int count)
{
    CConfigPack pack;
    for (int i = 0; i < count; ++i) {
        CONFIGPACK_STRUCT::_user_info info;
        std::memset(&info, 0, sizeof info);
        std::strncpy(info.name, rows[i].name, sizeof info.name - 1);
        const std::string hash = PwHash::Make(rows[i].password).value_or(std::string());
        std::strncpy(info.password, hash.c_str(), sizeof info.password - 1);
        info.userID = rows[i].id;
        info.userLevel = static_cast<uint8_t>(rows[i].level);
        info.lockFlag = rows[i].locked ? 1 : 0;
        // Each account becomes a block of its own with a single record.
        CONFIGPACK_STRUCT::_ncfg_item_head head{};
        head.itemID = CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO;
        head.recordCount = 1;
        head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
        head.recordSize = sizeof info;
        head.dataLength = sizeof info;
        pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&info), static_cast<int>(sizeof info));
    }
    OSPRY_UpdateNodeInfo(&pack);
}
