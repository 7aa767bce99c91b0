// The login's password is masked in database messages where it stands as itself, and nowhere else.
#include "appserver/GnLexarServer.h"
#include "appserver/SqlValues.h"
#include "tests/support/PgCluster.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {

struct TMaskCase {
    const char* Name;
    const char16_t* Password;
    const char16_t* Message;
    const char16_t* Shown;
};

void PrintTo(const TMaskCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TMaskCase kMaskCases[] = {
    {"OneLetterInsideWords", u"x", u"relation \"nope\" does not exist", u"relation \"nope\" does not exist"},
    {"OneLetterAsAQuotedWord", u"x", u"column \"x\" does not exist", u"column \"****\" does not exist"},
    {"EveryWholeOccurrence", u"x", u"x, (x) [x] x", u"****, (****) [****] ****"},
    {"PrefixOfAWord", u"ex", u"does not exist", u"does not exist"},
    {"SuffixOfAWord", u"ist", u"does not exist", u"does not exist"},
    {"FirstPartOfAnAddress", u"127", u"server at \"127.0.0.1\", port 5432", u"server at \"127.0.0.1\", port 5432"},
    {"BeforeAFullStop", u"pw1", u"bad value: pw1.", u"bad value: ****."},
    {"PunctuationInsideAWord", u"-", u"well-known - item", u"well-known **** item"},
    {"WithBlanksInside", u"a b", u"got \"a b\" and \"a bc\"", u"got \"****\" and \"a bc\""},
    {"ConninfoSetting", u"s3cr3t", u"host=db password=s3cr3t user=ana", u"host=db password=**** user=ana"},
    {"ConninfoSettingOfAnotherValue", u"x", u"invalid option: password = other dbname=d",
        u"invalid option: password = **** dbname=d"},
    {"ConninfoQuotedWithEscapes", u"a b'c", u"host=db password='a b\\'c' dbname=x", u"host=db password=**** dbname=x"},
    {"ConninfoQuotedUnterminated", u"q", u"unterminated: password='q r", u"unterminated: password=****"},
    {"ConnectionUri", u"s3cr3t", u"bad uri postgresql://ventas:s3cr3t@db:5432/leyario",
        u"bad uri postgresql://ventas:****@db:5432/leyario"},
    {"SqlQuoted", u"it's", u"syntax error at or near \"'it''s'\"", u"syntax error at or near \"'****'\""},
    {"NoPassword", u"", u"password=abc failed for x", u"password=**** failed for x"},
    {"OtherCase", u"Secret", u"the secret is out", u"the secret is out"},
    {"TrimmedAround", u"x", u"  FATAL:  x\n", u"FATAL:  ****"},
};

class MessageMask : public ::testing::TestWithParam<TMaskCase> { };

TEST_P(MessageMask, MasksThePasswordOnlyWhereItStandsAsItself)
{
    const TMaskCase& c = GetParam();
    EXPECT_EQ(CleanDatabaseMessage(String::fromStdU16String(c.Message), String::fromStdU16String(c.Password)),
        String::fromStdU16String(c.Shown));
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageMask, ::testing::ValuesIn(kMaskCases),
    [](const ::testing::TestParamInfo<TMaskCase>& info) { return info.param.Name; });

// Real server messages, reached as the module reaches them: opening the server and running a
// lookup statement, under a login whose password is "x".
class PostgresMessageMask : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(TPgCluster::Instance().EnsureStarted(error)) << error;
        FLogin = TPgCluster::Instance().Params(QStringLiteral("postgres"));
        Admin("CREATE ROLE leyario_mask LOGIN PASSWORD 'x'");
        Admin("CREATE DATABASE leyario_mask OWNER leyario_mask");
        FLogin.User = QStringLiteral("leyario_mask");
        FLogin.Password = QStringLiteral("x");
    }

    void Admin(const std::string& sql)
    {
        const TServerConnectParams admin = TPgCluster::Instance().SuperuserParams(QStringLiteral("postgres"));
        const std::string host = admin.Server.section(u':', 0, 0).toStdString(),
                          port = admin.Server.section(u':', 1).toStdString(), password = admin.Password.toStdString(),
                          user = admin.User.toStdString();
        const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
        const char* values[] = {host.c_str(), port.c_str(), "postgres", user.c_str(), password.c_str(), nullptr};
        PGconn* conn = PQconnectdbParams(keys, values, 0);
        PGresult* result = PQexec(conn, sql.c_str());
        EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << sql << ": " << PQerrorMessage(conn);
        PQclear(result);
        PQfinish(conn);
    }

    String OpenError(const String& database)
    {
        TServerConnectParams params = FLogin;
        params.Alias = database;
        try {
            CreateGnLexarServer(params);
        } catch (const EDatabaseError& e) {
            return e.Message();
        }
        ADD_FAILURE() << "opened " << database.toStdString();
        return {};
    }

    TServerConnectParams FLogin;
};

TEST_F(PostgresMessageMask, TheServersWordsKeepTheirLetters)
{
    const String missing = OpenError(QStringLiteral("leyario_nodb"));
    EXPECT_TRUE(missing.contains(QStringLiteral("database \"leyario_nodb\" does not exist"))) << missing.toStdString();
    const String echoed = OpenError(QStringLiteral("x"));
    EXPECT_TRUE(echoed.contains(QStringLiteral("database \"****\" does not exist"))) << echoed.toStdString();

    TServerConnectParams params = FLogin;
    params.Alias = QStringLiteral("leyario_mask");
    const auto server = CreateGnLexarServer(params);
    const struct {
        const char* Sql;
        const char* Shown;
    } lookups[] = {
        {"SELECT COD_EMPR FROM GN_NOPE", "relation \"gn_nope\" does not exist"},
        {"SELECT x FROM GN_EMPRE", "column \"****\" does not exist"},
    };
    for (const auto& lookup : lookups) {
        try {
            server->AS_GetRecords(QStringLiteral("DtsPTemporal"), {}, QString::fromLatin1(lookup.Sql));
            ADD_FAILURE() << lookup.Sql << " ran";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(lookup.Shown))) << e.Message().toStdString();
        }
    }
}

}  // namespace
