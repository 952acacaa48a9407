/*
 * Keeps copies of the throw site and message; a null file name becomes an empty one.
 */
#include "platform/sqlitewrap/SQLiteException.h"

SQLiteException::SQLiteException(const char* file, int line, const std::string& message)
    : m_file(file ? file : ""), m_line(line), m_message(message)
{
}

std::string SQLiteException::GetString() const
{
    return "file: " + m_file + "\nline: " + std::to_string(m_line) + "\nerror: " + m_message + "\n";
}
