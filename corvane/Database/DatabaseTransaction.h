// One transaction on the manager's connection: the connection is opened (or, when it is already
// open, shared with a savepoint inside the holder's transaction) and always closed, its mutex
// always released. Without Commit, everything is rolled back.
#pragma once

#include "corvane/Database/SQLiteConnect.h"

class CDatabaseTransaction
{
public:
    explicit CDatabaseTransaction(CSQLiteConnect& connect);
    ~CDatabaseTransaction();
    CDatabaseTransaction(const CDatabaseTransaction&) = delete;
    CDatabaseTransaction& operator=(const CDatabaseTransaction&) = delete;

    // False when the file cannot be opened or the transaction not begun.
    bool IsActive() const { return m_active; }
    bool Commit();

private:
    bool Exec(const char* sql);

    CSQLiteConnect& m_connect;
    bool m_locked = false;
    bool m_opened = false;
    bool m_savepoint = false;
    bool m_active = false;
};
