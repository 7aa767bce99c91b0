// Statements written by a client: the session's string rules are those the quoting assumes.
#include "PgCluster.h"
#include "ServerFixture.h"

namespace {

// Old installations keep backslash escapes in plain literals; the session must not.
TEST(PgStringRules, StandardStringsHoldWhateverTheDatabaseSaysAndAfterAReconnect)
{
    std::string error;
    ASSERT_TRUE(TPgCluster::Instance().EnsureStarted(error)) << error;
    const TServerConnectParams db = TPgCluster::Instance().NewDatabase({"standard_conforming_strings = off"});
    const std::shared_ptr<IAppServer> server = CreateGnLexarServer(db);
    auto select = [&](const char* sql) {
        return server->AS_GetRecords(QStringLiteral("DtsPTemporal"), {}, QString::fromUtf8(sql));
    };
    // The text \' OR 1=1 -- as a quoted literal.
    const char* const probe = "SELECT COUNT(*) FROM GN_MODUL WHERE NOM_MODU = '\\'' OR 1=1 --'";
    EXPECT_EQ(select(probe).Rows.at(0).at(0).AsInteger(), 0);

    const std::shared_ptr<IAppServer> superuser = CreateGnLexarServer(TPgCluster::Instance().SuperuserParams(db.Alias));
    superuser->AS_GetRecords(QStringLiteral("DtsPTemporal"), {},
        QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                       "WHERE datname = '%1' AND usename = '%2'")
            .arg(db.Alias, db.User));
    try {
        select("SELECT 1");
    } catch (const EDatabaseError&) {
        // The server's end of the connection is gone: the next request connects again.
    }
    EXPECT_EQ(select("SELECT current_setting('standard_conforming_strings')").Rows.at(0).at(0).AsString().toStdString(),
        "on");
    EXPECT_EQ(select(probe).Rows.at(0).at(0).AsInteger(), 0);
}

}  // namespace
