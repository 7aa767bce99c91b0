#pragma once
// Which statements written by a client the PostgreSQL backend lets reach the server, decided from
// the text alone, before anything is sent: exactly one query that begins with SELECT or WITH (after
// any opening parentheses) and names none of INSERT, UPDATE, DELETE, MERGE and INTO anywhere outside
// its literals, quoted names and comments. That refuses data-changing parts of a WITH, SELECT ... INTO
// and row locks for update, and some queries that would only read: lookups need none of them. The
// text is read as the server reads it with standard strings, which the backend's sessions use.
//
// What passes still runs only as a sub-select (PgSubselect), where the server's parser accepts
// nothing but a query, inside a read-only transaction.
#include "rtl/SysUtils.h"

enum class TPgStatementKind : uint8_t {
    Query,  // may run
    Empty,  // blanks, comments and semicolons only
    Refused,  // anything else, an unfinished literal or comment and unbalanced parentheses included
};

struct TPgClientStatement {
    TPgStatementKind Kind = TPgStatementKind::Refused;
    String Query;  // for a query: the text before its first semicolon
};

TPgClientStatement ReadPgClientStatement(const String& sql);

// The query as the server is given it.
String PgSubselect(const String& query);
