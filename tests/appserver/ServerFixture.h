#pragma once
// One server per test, on SQLite in memory or on a fresh database of the throwaway PostgreSQL
// cluster; the same tests run on both.
#include "appserver/GnLexarServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

enum class TBackendKind { Sqlite, Postgres };

class ServerTest : public ::testing::TestWithParam<TBackendKind> {
protected:
    void SetUp() override;

    // Parameters of a database that a second server can open too (a file for SQLite).
    TServerConnectParams SharedParams();
    std::shared_ptr<IAppServer> OpenShared();

    TDataPacket Select(const String& sql) const;
    TDataPacket Select(const std::shared_ptr<IAppServer>& server, const String& sql) const;
    int Count(const String& sql) const;  // runs "SELECT COUNT(*) ..."

    std::shared_ptr<IAppServer> FServer;

private:
    QTemporaryDir FFolder;
    TServerConnectParams FShared;
};

inline void PrintTo(TBackendKind kind, std::ostream* os)
{
    *os << (kind == TBackendKind::Sqlite ? "SQLite" : "PostgreSQL");
}

std::string BackendName(const ::testing::TestParamInfo<TBackendKind>& info);

int ColumnIndex(const TDataPacket& packet, const char* name);
const Variant& ValueOf(const TDataPacket& packet, size_t row, const char* name);
