// The connection to SystemDb.db3 and its process-wide lock.
#pragma once

#include <QString>

#include "layer3_abstract/MyLock.h"
#include "platform/sqlitewrap/SQLiteDatabase.h"
#include "platform/sqlitewrap/SQLiteException.h"

// Reports an SQLite failure to the debug log:
// "SQLite Error\n\tError = %1\n\tDBString = %2\n\tFileName = %3\n\tLine = %4".
void DumpComError(const SQLiteException& e, const QString& statement, const char* sourceFile,
                  int line);

class CSQLiteConnect
{
public:
    CSQLiteConnect();
    virtual ~CSQLiteConnect();
    CSQLiteConnect(const CSQLiteConnect&) = delete;
    CSQLiteConnect& operator=(const CSQLiteConnect&) = delete;

    // Keeps the path; the user name is kept, the password is accepted and not kept (the file
    // is not encrypted). Returns true.
    virtual bool SetConnectionString(const QString& path, const QString& userName,
                                     const QString& password);
    virtual bool CompactDatabase();
    long long GetDBFileLen();

    // Takes the lock. Already open: opened = false, true with the lock held. Otherwise opens:
    // opened = true and true with the lock held, or false with the lock released.
    bool OpenConnect(bool& opened);
    // Closes when opened is true; releases the lock once.
    void CloseConnect(bool opened);
    // Takes the lock and opens the database (again): true with the lock held, or false with the
    // lock released.
    bool OpenConnect();
    // Closes the database and releases the lock once.
    void CloseConnect();

    // One transaction around a pass; for the holder of the outer bracket.
    bool BeginTransaction();
    bool CommitTransaction();
    bool RollbackTransaction();
    bool IsTransactionOpen() const { return m_database.IsTransactionOpen(); }

    bool IsOpen() const { return m_database.IsOpen(); }
    // The database object, for direct statements of the database manager.
    SQLiteDatabase* GetDatabase() { return &m_database; }
    const QString& GetPath() const { return m_path; }

    // Held from a successful OpenConnect to the matching CloseConnect; one for the process.
    static CLock m_SQLiteConnectLock;

private:
    bool Open();
    void Close();

    SQLiteDatabase m_database;
    QString m_userName;
    QString m_path;
};
