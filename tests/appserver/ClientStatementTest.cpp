// Statements written by a client: nothing but one query ever reaches the server, a refused one
// leaves the session as it was, and the session's string rules are those the quoting assumes.
#include "ServerFixture.h"
#include "appserver/PgClientStatement.h"
#include "tests/support/PgCluster.h"

#include <QDir>
#include <QFile>

namespace {

const char* const kReadOnly = "Solo se admite una sentencia SELECT de solo lectura";

struct TScanCase {
    const char* Name;
    std::string Sql;
    TPgStatementKind Kind;
    const char* Query;  // what runs, for a query
};

void PrintTo(const TScanCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PgStatementScanTest : public ::testing::TestWithParam<TScanCase> { };

TEST_P(PgStatementScanTest, OnlyOneQueryPasses)
{
    const TScanCase& c = GetParam();
    const TPgClientStatement read = ReadPgClientStatement(QString::fromUtf8(c.Sql.data(), qsizetype(c.Sql.size())));
    EXPECT_EQ(int(read.Kind), int(c.Kind)) << c.Sql;
    if (c.Kind == TPgStatementKind::Query) {
        EXPECT_EQ(read.Query.toStdString(), c.Query);
    }
}

using enum TPgStatementKind;
const TScanCase kScanCases[] = {
    {"Select", "SELECT 1", Query, "SELECT 1"},
    {"LowerCaseWithTrailingSemicolons", "  select 1 ;; -- fin\n ; ", Query, "select 1 "},
    {"WithQuery", "WITH t AS (SELECT 1 AS a) SELECT a FROM t", Query, "WITH t AS (SELECT 1 AS a) SELECT a FROM t"},
    {"LeadingParentheses", "/* uno */ ((SELECT 1) UNION (SELECT 2))", Query, "((SELECT 1) UNION (SELECT 2))"},
    {"WordsInsideLiterals", "SELECT 'x; DELETE', \"DELETE\", $q$; INTO$q$, E'\\'; UPDATE', U&'; INTO'", Query,
        "SELECT 'x; DELETE', \"DELETE\", $q$; INTO$q$, E'\\'; UPDATE', U&'; INTO'"},
    {"WordsInsideComments", "SELECT 1 /* a /* nested; */ DELETE */ -- ; INSERT", Query,
        "SELECT 1 /* a /* nested; */ DELETE */ -- ; INSERT"},
    {"IdentifiersHoldingTheWords", "SELECT deleted_at, into_x, a$delete$ FROM t", Query,
        "SELECT deleted_at, into_x, a$delete$ FROM t"},
    {"Blank", " \r\n\t", Empty, ""},
    {"OnlyACommentAndSemicolons", "-- nada\n;;", Empty, ""},
    {"CopyToProgram", "COPY (SELECT 1) TO PROGRAM 'touch x'", Refused, ""},
    {"Do", "DO $$BEGIN NULL; END$$", Refused, ""},
    {"DeallocateAll", "DEALLOCATE ALL", Refused, ""},
    {"Set", "SET search_path = x", Refused, ""},
    {"ValuesAndTable", "VALUES (1)", Refused, ""},
    {"SecondStatement", "SELECT 1; CHECKPOINT", Refused, ""},
    {"SemicolonInsideParentheses", "SELECT (1; SELECT 2)", Refused, ""},
    {"SecondStatementAfterAStandardLiteral", "SELECT '\\'; LISTEN x; --'", Refused, ""},
    {"BitStringEndsAtItsFirstQuote", "SELECT B'0''; CHECKPOINT; --'", Query, "SELECT B'0''; CHECKPOINT; --'"},
    {"SelectInto", "SELECT 1 INTO copia", Refused, ""},
    {"DataChangingWith", "WITH d AS (DELETE FROM t RETURNING a) SELECT a FROM d", Refused, ""},
    {"ForUpdate", "SELECT a FROM t FOR UPDATE", Refused, ""},
    {"WordGluedToANumber", "WITH d AS (SELECT 1)DELETE FROM t", Refused, ""},
    {"UnbalancedParentheses", "SELECT 1) AS q, (SELECT 2", Refused, ""},
    {"ClosingTooSoon", "(SELECT 1))(", Refused, ""},
    {"UnfinishedLiteral", "SELECT 'abc", Refused, ""},
    {"UnfinishedComment", "SELECT 1 /* /* */", Refused, ""},
    {"UnfinishedDollarBody", "SELECT $a$ x $b$", Refused, ""},
    {"NulCharacter", std::string("SELECT 1\0; CHECKPOINT", 22), Refused, ""},
    {"KeywordPrefixOfAWord", "SELECTED", Refused, ""},
    {"NonAsciiGluedToTheKeyword",
        "SELECT\xc2\xa0"
        "1",
        Refused, ""},
};

INSTANTIATE_TEST_SUITE_P(Texts, PgStatementScanTest, ::testing::ValuesIn(kScanCases),
    [](const ::testing::TestParamInfo<TScanCase>& info) { return std::string(info.param.Name); });

TEST(PgStatementScan, TheQueryRunsAsASubselectWhereACommentCannotSwallowTheEnd)
{
    EXPECT_EQ(PgSubselect(QStringLiteral("SELECT 1 -- fin")).toStdString(),
        "SELECT * FROM (SELECT 1 -- fin\n) AS client_query");
}

class ClientStatementTest : public ServerTest {
protected:
    // On PostgreSQL the superuser, who may run programs and write files: what is refused must be
    // refused before the server could check any privilege.
    std::shared_ptr<IAppServer> Privileged()
    {
        if (GetParam() == TBackendKind::Sqlite)
            return FServer;
        return CreateGnLexarServer(TPgCluster::Instance().SuperuserParams(SharedParams().Alias));
    }
    // A folder the database server's own user may write to.
    String Folder() const
    {
        return GetParam() == TBackendKind::Postgres ? QString::fromStdString(TPgCluster::Instance().Folder())
                                                    : FScratch.path();
    }
    static String Module(const std::shared_ptr<IAppServer>& server, int16_t code)
    {
        const TDataPacket found = server->AS_GetRecords(
            "DtsPGnModul", {TParamValue {QStringLiteral("P_COD_MODU"), TFieldType::ftUnknown, Variant(code)}}, {});
        return found.Rows.empty() ? QStringLiteral("<none>") : found.Rows[0][0].AsString();
    }
    void ExpectRefused(const std::shared_ptr<IAppServer>& server, const String& sql)
    {
        try {
            Select(server, sql);
            ADD_FAILURE() << "ran: " << sql.toStdString();
        } catch (const EDatabaseError& e) {
            if (GetParam() == TBackendKind::Postgres) {
                EXPECT_EQ(e.Message().toStdString(), kReadOnly) << sql.toStdString();
            }
        }
    }

private:
    QTemporaryDir FScratch;
};

TEST_P(ClientStatementTest, StatementsThatAreNotOneQueryNeverRun)
{
    const std::shared_ptr<IAppServer> server = Privileged();
    const String program = QDir(Folder()).filePath(QStringLiteral("program-ran"));
    const String copied = QDir(Folder()).filePath(QStringLiteral("copied.txt"));
    const String statements[] = {
        QStringLiteral("COPY (SELECT 1) TO PROGRAM 'touch %1'").arg(program),
        QStringLiteral("COPY (SELECT COD_MODU FROM GN_MODUL) TO '%1'").arg(copied),
        QStringLiteral("SELECT 1; COPY (SELECT 1) TO PROGRAM 'touch %1'").arg(program),
        QStringLiteral("DO $$BEGIN PERFORM pg_advisory_lock(4711); END$$"),
        QStringLiteral("CHECKPOINT"),
        QStringLiteral("SET statement_timeout = 1"),
        QStringLiteral("LISTEN leyario"),
        QStringLiteral("PREPARE otra AS SELECT 1"),
        QStringLiteral("SELECT COD_MODU INTO TEMP copia FROM GN_MODUL"),
        QStringLiteral("EXPLAIN ANALYZE DELETE FROM GN_MODUL"),
        QStringLiteral("WITH x AS (SELECT 1) DELETE FROM GN_MODUL"),
        QStringLiteral("SELECT COD_MODU FROM GN_MODUL FOR UPDATE"),
        QStringLiteral("/* mantenimiento */ VACUUM GN_MODUL"),
    };
    for (const String& sql : statements)
        ExpectRefused(server, sql);
    EXPECT_FALSE(QFile::exists(program));
    EXPECT_FALSE(QFile::exists(copied));
    EXPECT_EQ(Module(server, 2).toStdString(), "Contabilidad");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_MODUL WHERE INS_MODU = 'S'"), 4);
    if (GetParam() == TBackendKind::Postgres) {
        EXPECT_EQ(
            Select(server, "SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory'").Rows.at(0).at(0).AsInteger(),
            0);
        EXPECT_EQ(
            Select(server, "SELECT current_setting('statement_timeout')").Rows.at(0).at(0).AsString().toStdString(),
            "0");
    }
}

TEST_P(ClientStatementTest, ARefusedStatementLeavesTheSessionsPreparedStatements)
{
    EXPECT_EQ(Module(FServer, 3).toStdString(), "Nómina");
    const bool postgres = GetParam() == TBackendKind::Postgres;
    const int prepared = postgres ? Count("SELECT COUNT(*) FROM pg_prepared_statements") : 0;
    for (const char* sql : {"DEALLOCATE ALL", "DEALLOCATE PREPARE ly1", "DISCARD ALL", "SELECT 1; DEALLOCATE ALL"})
        ExpectRefused(FServer, sql);
    if (postgres) {
        EXPECT_GT(prepared, 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM pg_prepared_statements"), prepared);
    }
    EXPECT_EQ(Module(FServer, 3).toStdString(), "Nómina");
    EXPECT_EQ(Module(FServer, 5).toStdString(), "Tesorería");
}

INSTANTIATE_TEST_SUITE_P(
    Backends, ClientStatementTest, ::testing::Values(TBackendKind::Sqlite, TBackendKind::Postgres), BackendName);

TEST(PgLogin, TheModulesLoginIsAnOrdinaryRole)
{
    std::string error;
    ASSERT_TRUE(TPgCluster::Instance().EnsureStarted(error)) << error;
    const TDataPacket role = CreateGnLexarServer(TPgCluster::Instance().NewDatabase())
                                 ->AS_GetRecords(QStringLiteral("DtsPTemporal"), {},
                                     QStringLiteral("SELECT rolsuper, rolcreaterole, rolcreatedb "
                                                    "FROM pg_roles WHERE rolname = current_user"));
    ASSERT_EQ(role.Rows.size(), 1u);
    for (const Variant& v : role.Rows[0])
        EXPECT_EQ(v, Variant(false));
}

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
