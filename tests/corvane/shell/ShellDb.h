#pragma once

// A temporary program folder with a fresh database of the schema, and account helpers.
#include <QString>
#include <QTemporaryDir>

#include <string>

struct UserRow
{
    unsigned int id;
    const char* name;
    const char* password;
    int level;
    bool locked;
};

class ShellDbFolder
{
public:
    ShellDbFolder();
    ~ShellDbFolder();
    QString path() const { return m_dir.path(); }
    QString dbPath() const { return m_dir.path() + QStringLiteral("/SystemDb.db3"); }
    bool valid() const { return m_ok; }
    // Adds a row to the users table (password hashed).
    void addUser(const UserRow& row);
    // Hands the users of the table to the user library, as the database manager's start does.
    void mirrorUsers(const UserRow* rows, int count);

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};
