// Exception raised by the SQLite layer: where it was raised and SQLite's message.
#pragma once

#include <exception>
#include <string>

class SQLiteException : public std::exception
{
public:
    SQLiteException(const char* file, int line, const std::string& message);

    const std::string& GetFileName() const { return m_file; }
    int GetLineNumber() const { return m_line; }
    const std::string& GetErrorDescription() const { return m_message; }

    // "file: <file>\nline: <line>\nerror: <message>\n"
    std::string GetString() const;

    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_file;
    int m_line;
    std::string m_message;
};

#define KORVEL_SQLITE_THROW(message) throw SQLiteException(__FILE__, __LINE__, (message))
