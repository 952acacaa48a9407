/*
 * Opens and closes one SQLite database under a lock shared by all connection objects, and wraps
 * transactions. A successful OpenConnect() returns with the lock held, and the matching
 * CloseConnect() releases it, so each success needs exactly one close of the same form. SQLite
 * exceptions are caught here and logged, and callers see only true or false. An open transaction
 * is rolled back when the database is closed, so commit before closing.
 */
#include "corvane/Database/SQLiteConnect.h"

#include <sqlite3.h>

#include "layer3_abstract/DebugLog.h"
#include "platform/sqlitewrap/SQLiteStatement.h"

// Static, so work on one database also waits for work on another.
CLock CSQLiteConnect::m_SQLiteConnectLock;

void DumpComError(const SQLiteException& e, const QString& statement, const char* sourceFile,
                  int line)
{
    // The four strings go into a single arg() call, which replaces all markers at once; with
    // chained calls, a "%1" inside the SQL text would be taken for a marker.
    const QString text = QStringLiteral("SQLite Error\n\tError = %1\n\tDBString = %2\n\tFileName = "
                                        "%3\n\tLine = %4")
                             .arg(QString::fromStdString(e.GetString()), statement,
                                  QString::fromUtf8(sourceFile ? sourceFile : ""),
                                  QString::number(line));
    CDebugLog::AbnormalLog(text.toUtf8().constData(), sourceFile, line);
}

CSQLiteConnect::CSQLiteConnect() = default;

CSQLiteConnect::~CSQLiteConnect()
{
    if (m_database.IsOpen())
        Close();
}

bool CSQLiteConnect::SetConnectionString(const QString& path, const QString& userName,
                                         const QString& password)
{
    Q_UNUSED(password);
    // Takes effect at the next Open(); a database that is already open stays on its old path.
    m_path = path;
    m_userName = userName;
    return true;
}

bool CSQLiteConnect::CompactDatabase()
{
    return false;
}

long long CSQLiteConnect::GetDBFileLen()
{
    return -1;
}

bool CSQLiteConnect::Open()
{
    try {
        // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database.
        m_database.Open(m_path.toUtf8().toStdString(), SQLITE_OPEN_READWRITE, nullptr);
        SQLiteStatement statement(&m_database);
        statement.SqlStatement("PRAGMA journal_mode = WAL");
        // SQLite keeps this setting per connection, so it must be repeated after each open,
        // whereas WAL mode stays with the file.
        statement.SqlStatement("PRAGMA synchronous = NORMAL");
        return true;
    } catch (const SQLiteException& e) {
        DumpComError(e, QStringLiteral("TryOpen ") + m_path, __FILE__, __LINE__);
    }
    try {
        m_database.Close();
    } catch (const SQLiteException&) {
    }
    return false;
}

void CSQLiteConnect::Close()
{
    // Runs before the close, and a failed rollback is logged without preventing it.
    if (m_database.IsTransactionOpen()) {
        try {
            m_database.RollbackTransaction();
        } catch (const SQLiteException& e) {
            DumpComError(e, QStringLiteral("TryClose ") + m_path, __FILE__, __LINE__);
        }
        CDebugLog::AbnormalLog(
            (QStringLiteral("SQLite: an open transaction was rolled back on close: ") + m_path)
                .toUtf8()
                .constData(),
            __FILE__, __LINE__);
    }
    try {
        m_database.Close();
    } catch (const SQLiteException& e) {
        DumpComError(e, QStringLiteral("TryClose ") + m_path, __FILE__, __LINE__);
    }
}

bool CSQLiteConnect::OpenConnect(bool& opened)
{
    m_SQLiteConnectLock.Lock();
    if (m_database.IsOpen()) {
        // Tells the caller that someone else opened the database, so CloseConnect(false) will
        // release the lock but leave it open.
        opened = false;
        return true;
    }
    opened = true;
    if (!Open()) {
        // After a false result the lock is already free although opened is true, so do not call
        // CloseConnect then.
        m_SQLiteConnectLock.Unlock();
        return false;
    }
    return true;
}

void CSQLiteConnect::CloseConnect(bool opened)
{
    if (opened)
        Close();
    m_SQLiteConnectLock.Unlock();
}

bool CSQLiteConnect::OpenConnect()
{
    m_SQLiteConnectLock.Lock();
    // Forces a fresh connection, which rolls back any transaction still open on the old one.
    if (m_database.IsOpen())
        Close();
    if (!Open()) {
        m_SQLiteConnectLock.Unlock();
        return false;
    }
    return true;
}

void CSQLiteConnect::CloseConnect()
{
    Close();
    m_SQLiteConnectLock.Unlock();
}

bool CSQLiteConnect::BeginTransaction()
{
    // Takes no lock itself; the one from OpenConnect() has to cover the whole transaction.
    try {
        m_database.BeginTransaction();
        return true;
    } catch (const SQLiteException& e) {
        DumpComError(e, QStringLiteral("BEGIN TRANSACTION"), __FILE__, __LINE__);
    }
    return false;
}

bool CSQLiteConnect::CommitTransaction()
{
    try {
        m_database.CommitTransaction();
        return true;
    } catch (const SQLiteException& e) {
        // If the transaction is still open after a failed commit, Close() rolls it back.
        DumpComError(e, QStringLiteral("COMMIT TRANSACTION"), __FILE__, __LINE__);
    }
    return false;
}

bool CSQLiteConnect::RollbackTransaction()
{
    try {
        m_database.RollbackTransaction();
        return true;
    } catch (const SQLiteException& e) {
        DumpComError(e, QStringLiteral("ROLLBACK TRANSACTION"), __FILE__, __LINE__);
    }
    return false;
}
