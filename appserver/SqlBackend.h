#pragma once
// The small interface the application server needs of a database: its own statements prepared
// once and reused, statements that came from a client run only as one read-only query, and
// write transactions. One object is one connection; it is not shared between threads.
#include "db/AppServer.h"

#include <memory>

// A value bound to a placeholder; Type says how it is written (a date-time as a timestamp, a
// blob as bytes). ftUnknown binds the value as the variant holds it.
struct TSqlParam {
    TFieldType Type = TFieldType::ftUnknown;
    Variant Value;
};
using TSqlParams = std::vector<TSqlParam>;

// Where a result column comes from, when it is a plain column of a table (names upper case).
struct TColumnOrigin {
    String Table;
    String Column;
};

struct TSqlResult {
    TDataPacket Packet;
    std::vector<TColumnOrigin> Origins;  // one per column; empty names for expressions
};

class TSqlBackend {
public:
    virtual ~TSqlBackend();

    // Where the databases' SQL differs, each backend says it its own way.
    // The type that holds bytes.
    virtual String BinaryTypeName() const = 0;
    // What a column of the type is declared with after its type, so that its values compare as
    // the packets hold them; empty when the database's own comparison does.
    virtual String ColumnCollation(TFieldType type) const = 0;
    // A condition that the date-time column holds the instant bound to the next '?', whatever
    // text or precision the database keeps.
    virtual String SameInstantCondition(const String& column) const = 0;

    // The server's own statements, with '?' placeholders. They are kept prepared on the
    // connection, keyed by their text.
    virtual TSqlResult Query(const String& sql, const TSqlParams& params) = 0;
    // Returns the number of rows the statement changed.
    virtual int Execute(const String& sql, const TSqlParams& params) = 0;

    // A statement written by a client. It runs only when it is exactly one statement that
    // reads; anything else raises EDatabaseError and nothing of it runs.
    virtual TSqlResult QueryReadOnly(const String& sql) = 0;

    // A write transaction; Rollback never raises.
    virtual void StartTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() noexcept = 0;
    virtual bool InTransaction() const = 0;
    // Inside a transaction: keeps other writers of the table out until it ends, so that a
    // number computed from the table's largest stays unique.
    virtual void LockTable(const String& table) = 0;
    // Inside a transaction: one connection at a time creates the schema.
    virtual void LockSchema() = 0;

    virtual bool TableExists(const String& table) = 0;
};

// "Only one read-only SELECT statement is allowed"
String ReadOnlyStatementMessage();

std::unique_ptr<TSqlBackend> OpenSqliteBackend(const String& fileName);
// Server is host[:port] (an IPv6 address in brackets), alias the database.
std::unique_ptr<TSqlBackend> OpenPostgresBackend(const TServerConnectParams& params);
