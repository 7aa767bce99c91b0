/*
 * Declares a backend that runs queries and statements on one SQLite connection it owns. Prepared
 * statements are kept by their SQL text and reused until the cache is emptied or the object dies.
 * Transactions are explicit: StartTransaction, then Commit or Rollback.
 */
#pragma once
// The embedded backend on libsqlite3.
#include "appserver/SqlBackend.h"

#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

class TSqliteBackend : public TSqlBackend {
public:
    explicit TSqliteBackend(const String& fileName);
    ~TSqliteBackend() override;
    TSqliteBackend(const TSqliteBackend&) = delete;
    TSqliteBackend& operator=(const TSqliteBackend&) = delete;

    String BinaryTypeName() const override;
    String ColumnCollation(TFieldType type) const override;
    String SameInstantCondition(const String& column) const override;
    TSqlResult Query(const String& sql, const TSqlParams& params) override;
    int Execute(const String& sql, const TSqlParams& params) override;
    TSqlResult QueryReadOnly(const String& sql) override;
    void StartTransaction() override;
    void Commit() override;
    void Rollback() noexcept override;
    bool InTransaction() const override { return FInTransaction; }
    // Nothing to do: the BEGIN IMMEDIATE of StartTransaction already holds the write lock on the
    // whole database.
    void LockTable(const String& table) override { }
    void LockSchema() override { }
    bool TableExists(const String& table) override;

private:
    static int Authorize(void* self, int action, const char*, const char*, const char*, const char*);
    [[noreturn]] void Fail() const;
    struct TKeptStatement {
        // A bare pointer that nothing frees by itself; code that drops an entry from FStatements
        // must finalize it first.
        sqlite3_stmt* Stmt = nullptr;
        TSqlResult Shape;  // the columns, described once
    };
    TKeptStatement& Prepared(const String& sql);
    void Bind(sqlite3_stmt* stmt, const TSqlParams& params);
    static TSqlResult Describe(sqlite3_stmt* stmt);
    TSqlResult ReadRows(sqlite3_stmt* stmt, const TSqlResult& shape);
    void Run(const char* sql);

    sqlite3* FDb = nullptr;
    bool FRestricted = false;  // while a client's statement is prepared: reading only
    bool FInTransaction = false;
    std::unordered_map<String, TKeptStatement> FStatements;
};
