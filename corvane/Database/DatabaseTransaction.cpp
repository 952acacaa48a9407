/*
 * Ties a transaction to an object's lifetime: the constructor begins one, or sets a savepoint
 * inside one already running, and the destructor undoes what Commit has not finished and then
 * closes the connection.
 */
#include "corvane/Database/DatabaseTransaction.h"

#include <QString>

#include "layer3_abstract/DebugLog.h"
#include "platform/sqlitewrap/SQLiteStatement.h"

CDatabaseTransaction::CDatabaseTransaction(CSQLiteConnect& connect) : m_connect(connect)
{
    if (!m_connect.OpenConnect(m_opened)) {
        CDebugLog::AbnormalLog("建立对节点数据库的连接失败！", __FILE__, __LINE__);
        return;
    }
    m_locked = true;
    if (m_connect.IsTransactionOpen()) {
        m_savepoint = true;
        m_active = Exec("SAVEPOINT korvel_pack");
    } else {
        m_active = m_connect.BeginTransaction();
    }
}

CDatabaseTransaction::~CDatabaseTransaction()
{
    if (m_active) {
        if (m_savepoint) {
            Exec("ROLLBACK TO korvel_pack");
            // ROLLBACK TO undoes the changes but keeps the savepoint on SQLite's stack, so RELEASE
            // has to follow to remove it.
            Exec("RELEASE korvel_pack");
        } else {
            m_connect.RollbackTransaction();
        }
    }
    if (m_locked)
        m_connect.CloseConnect(m_opened);
}

bool CDatabaseTransaction::Commit()
{
    if (!m_active)
        return false;
    const bool ok = m_savepoint ? Exec("RELEASE korvel_pack") : m_connect.CommitTransaction();
    // After a failed commit m_active stays true, so the destructor still rolls back.
    if (ok)
        m_active = false;
    return ok;
}

bool CDatabaseTransaction::Exec(const char* sql)
{
    try {
        SQLiteStatement statement(m_connect.GetDatabase());
        statement.SqlStatement(sql);
        return true;
    } catch (const SQLiteException& e) {
        DumpComError(e, QString::fromLatin1(sql), __FILE__, __LINE__);
    }
    return false;
}
