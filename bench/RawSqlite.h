#pragma once
// The same statements as the application server runs, straight through the SQLite C interface:
// the floor against which the dataset path is measured.
#include "bench/RawValues.h"

#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class TRawSqlite {
public:
    explicit TRawSqlite(const std::string& fileName);
    ~TRawSqlite();
    TRawSqlite(const TRawSqlite&) = delete;
    TRawSqlite& operator=(const TRawSqlite&) = delete;

    // Prepares the statement, steps through every row and reads every column into a value.
    std::vector<TRawRow> ReadAll(const std::string& sql) const;
    // The keys of the first count norms of a ReadAll result of GN_LEXAR, by column name.
    std::vector<TRawNormKeys> NormKeys(const std::string& sql, size_t count) const;
    // The four lookups of one norm, with the statements prepared once; a lookup that finds
    // nothing leaves its text empty.
    void Describe(const TRawNormKeys& keys, TRawDescriptions& out);

private:
    void Release();
    sqlite3_stmt* Prepare(const std::string& sql) const;
    bool LookupText(sqlite3_stmt* stmt, std::string& out);

    sqlite3* FDb = nullptr;
    sqlite3_stmt* FTmarc = nullptr;
    sqlite3_stmt* FModul = nullptr;
    sqlite3_stmt* FProgr = nullptr;
};
