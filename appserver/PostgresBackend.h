#pragma once
// The server backend on libpq. Every statement goes through the extended protocol, which takes
// one statement per call.
#include "appserver/SqlBackend.h"

#include <map>
#include <unordered_map>

struct pg_conn;
struct pg_result;

class TPostgresBackend : public TSqlBackend {
public:
    explicit TPostgresBackend(const TServerConnectParams& params);
    ~TPostgresBackend() override;
    TPostgresBackend(const TPostgresBackend&) = delete;
    TPostgresBackend& operator=(const TPostgresBackend&) = delete;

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
    void LockTable(const String& table) override;
    void LockSchema() override;
    bool TableExists(const String& table) override;

private:
    [[noreturn]] void Fail(pg_result* result) const;
    void EnsureConnected();
    void Run(const String& sql);
    pg_result* RunPrepared(const String& sql, const TSqlParams& params);
    TSqlResult ReadRows(pg_result* result, bool withOrigins = true);
    const TColumnOrigin* Origin(unsigned table, int column);

    pg_conn* FConn = nullptr;
    String FPassword;  // kept only to mask it, should a message ever repeat it
    bool FInTransaction = false;
    int FNextStatement = 0;
    std::unordered_map<String, std::string> FStatements;  // text -> prepared statement name
    std::map<unsigned, std::map<int, TColumnOrigin>> FOrigins;  // table oid -> column number -> names
};
