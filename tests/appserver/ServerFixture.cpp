/*
 * Gives each test its server and some helpers that read packets. SetUp opens FServer on an
 * in-memory SQLite database or a new PostgreSQL one, and OpenShared adds servers on a database
 * that several can open.
 */
#include "ServerFixture.h"

#include "tests/support/PgCluster.h"

void ServerTest::SetUp()
{
    if (GetParam() == TBackendKind::Postgres) {
        std::string error;
        ASSERT_TRUE(TPgCluster::Instance().EnsureStarted(error)) << error;
        FShared = TPgCluster::Instance().NewDatabase();
        FServer = CreateGnLexarServer(FShared);
    } else {
        TServerConnectParams params;
        params.Protocol = QStringLiteral("sqlite");
        params.Server = QStringLiteral(":memory:");
        FServer = CreateGnLexarServer(params);
    }
}

// SQLite's file is named on the first call and kept in FShared, so later calls reach the same
// database. FServer, being in memory, does not see it; on PostgreSQL it shares the database.
TServerConnectParams ServerTest::SharedParams()
{
    if (GetParam() == TBackendKind::Sqlite && FShared.Server.isEmpty()) {
        FShared.Protocol = QStringLiteral("sqlite");
        FShared.Server = FFolder.filePath(QStringLiteral("shared.sqlite"));
    }
    return FShared;
}

std::shared_ptr<IAppServer> ServerTest::OpenShared()
{
    return CreateGnLexarServer(SharedParams());
}

TDataPacket ServerTest::Select(const String& sql) const
{
    return Select(FServer, sql);
}

TDataPacket ServerTest::Select(const std::shared_ptr<IAppServer>& server, const String& sql) const
{
    return server->AS_GetRecords(QStringLiteral("DtsPTemporal"), {}, sql);
}

int ServerTest::Count(const String& sql) const
{
    return Select(sql).Rows.at(0).at(0).AsInteger();
}

std::string BackendName(const ::testing::TestParamInfo<TBackendKind>& info)
{
    return info.param == TBackendKind::Sqlite ? "Sqlite" : "Postgres";
}

int ColumnIndex(const TDataPacket& packet, const char* name)
{
    for (size_t i = 0; i < packet.Columns.size(); ++i)
        if (packet.Columns[i].Name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return int(i);
    ADD_FAILURE() << "no column " << name;
    return -1;
}

// The reference points into the packet and lasts no longer than it. A missing column has already
// been reported by ColumnIndex; a row out of range just gives the empty value.
const Variant& ValueOf(const TDataPacket& packet, size_t row, const char* name)
{
    static const Variant missing;
    const int column = ColumnIndex(packet, name);
    if (column < 0 || row >= packet.Rows.size())
        return missing;
    return packet.Rows[row][size_t(column)];
}
