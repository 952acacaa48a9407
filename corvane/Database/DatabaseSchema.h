// The tables of the program and the columns it names in them, and the start's check of a
// database file against them.
#pragma once

#include <string>
#include <vector>

#include "corvane/Database/TableBase.h"

class SQLiteDatabase;

namespace DbSchema {

struct Table {
    const char* name;
    const CMaskRules& (*rules)();
    // Made when it is first needed (the alarm servers' rules), or read by nothing at the start:
    // checked only where it stands.
    bool optional;
};

const std::vector<Table>& Tables();

// What the database lacks, one line a table ("T_USER_INFO: no table", "T_DEVICE_NODE: no column
// NAME"); empty when every table has every column the program names. Columns of another order or
// more columns are no fault: rows are read by column name. Throws SQLiteException on a failed read.
std::string Missing(SQLiteDatabase& database);

} // namespace DbSchema
