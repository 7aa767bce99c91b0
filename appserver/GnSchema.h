#pragma once
// The tables of the module's database: their columns with the types, sizes, required flags and
// keys the packets report, and the statements that create them.
#include "appserver/SqlBackend.h"

struct TSchemaColumn {
    String Name;
    TFieldType DataType = TFieldType::ftUnknown;
    int Size = 0;
    bool Required = false;
    bool Key = false;
};

struct TSchemaTable {
    String Name;
    std::vector<TSchemaColumn> Columns;

    const TSchemaColumn* FindColumn(const String& name) const;  // ignoring letter case
    std::vector<const TSchemaColumn*> KeyColumns() const;
};

const std::vector<TSchemaTable>& GnSchemaTables();
const TSchemaTable* FindSchemaTable(const String& name);  // ignoring letter case
String CreateTableSql(const TSchemaTable& table, const TSqlBackend& db);

// Gives the columns that come straight from a table their required flag and, for key columns,
// the key flag.
void DescribeColumns(TSqlResult& result);
