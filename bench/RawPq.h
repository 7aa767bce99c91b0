#pragma once
// The same statements as the application server runs, straight through libpq: the floor against
// which the dataset path is measured on PostgreSQL.
#include "bench/RawValues.h"

#include <string>
#include <vector>

struct pg_conn;

// Where a database is and who logs in.
struct TPgAddress {
    std::string Host, Port, Database, User, Password;
};

// A connection in UTF-8 with ISO dates, as the module's session has; throws when it fails. The
// caller finishes it with PQfinish.
pg_conn* ConnectPq(const TPgAddress& address);

class TRawPq {
public:
    explicit TRawPq(const TPgAddress& address);
    ~TRawPq();
    TRawPq(const TRawPq&) = delete;
    TRawPq& operator=(const TRawPq&) = delete;

    // Runs the statement and reads every column of every row into a value of its type.
    std::vector<TRawRow> ReadAll(const std::string& sql) const;
    // The keys of the first count norms of a ReadAll result of GN_LEXAR, by column name.
    std::vector<TRawNormKeys> NormKeys(const std::string& sql, size_t count) const;
    // The four lookups of one norm, with the statements prepared once; a lookup that finds
    // nothing leaves its text empty.
    void Describe(const TRawNormKeys& keys, TRawDescriptions& out);

private:
    void LookupText(const char* statement, int count, const char* const* values, std::string& out);

    pg_conn* FConn = nullptr;
};
