/*
 * Checks how a server is found by class or library, which database a connection protocol leads to
 * and what a failed login reports. Class registration and environment belong to the whole process,
 * so a test sets the state it needs first.
 */
#include "appserver/GnLexarServer.h"
#include "tests/support/PgCluster.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

TServerConnectParams InMemory()
{
    TServerConnectParams params;
    params.Protocol = QStringLiteral("sqlite");
    params.Server = QStringLiteral(":memory:");
    return params;
}

size_t CompanyCount(const std::shared_ptr<IAppServer>& server)
{
    return server->AS_GetRecords("DtsPGnEmpre", {}, {}).Rows.size();
}

TEST(ServerRegistry, TheServerIsFoundByItsClassAndByItsLibrary)
{
    DllRegisterServer();
    EXPECT_TRUE(IsServerClassRegistered("YGnLexar.YGnLexarDmr"));
    // The class id is in lower case here and in upper case below; both have to name the same
    // class.
    EXPECT_EQ(CompanyCount(CreateRemoteServer("{003db173-f48a-4118-a521-a604f39bd1be}", InMemory())), 3u);

    UnregisterServerClass("{003DB173-F48A-4118-A521-A604F39BD1BE}");
    ASSERT_FALSE(IsServerClassRegistered("YGnLexar.YGnLexarDmr"));
    // Not registered: found as lib/appservers/YGnLexar.YGnLexarDmr.so, which registers itself.
    EXPECT_EQ(CompanyCount(CreateRemoteServer("YGnLexar.YGnLexarDmr", InMemory())), 3u);
    EXPECT_TRUE(IsServerClassRegistered("{003DB173-F48A-4118-A521-A604F39BD1BE}"));
}

TEST(ServerRegistry, TheEmptyProtocolUsesTheUsersDataFolder)
{
    QTemporaryDir home;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    // Points the default database at a temporary folder, so the user's own file is not touched.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const String expected = home.filePath(QStringLiteral("yelvan/leyario.sqlite"));
    EXPECT_EQ(GnDefaultDatabaseFile().toStdString(), expected.toStdString());
    // The count is checked only after the environment is restored, and EXPECT_NO_THROW lets the
    // test get that far even if the server cannot be created.
    size_t companies = 0;
    EXPECT_NO_THROW(companies = CompanyCount(CreateGnLexarServer(TServerConnectParams {})));
    // qgetenv gives an empty array both for an unset and for an empty variable, so wasSet decides
    // between the two.
    if (wasSet)
        qputenv("XDG_DATA_HOME", saved);
    else
        qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(companies, 3u);
    EXPECT_TRUE(QFileInfo(expected).isFile());
}

TEST(ServerRegistry, UnknownProtocolsAreRefused)
{
    TServerConnectParams params;
    params.Protocol = QStringLiteral("oracle");
    EXPECT_THROW(CreateGnLexarServer(params), EDatabaseError);
}

TEST(ServerRegistry, AFailedLoginDoesNotShowThePassword)
{
    std::string error;
    ASSERT_TRUE(TPgCluster::Instance().EnsureStarted(error)) << error;
    TServerConnectParams params = TPgCluster::Instance().Params(QStringLiteral("postgres"));
    // Contains the start of the real password and a marker word, so a message quoting just the end
    // of it is noticed too.
    params.Password = QStringLiteral("Wrong-%1-Secret").arg(TPgCluster::Instance().Password().left(6));
    try {
        CreateGnLexarServer(params);
        ADD_FAILURE() << "connected with a wrong password";
    } catch (const EDatabaseError& e) {
        EXPECT_FALSE(e.Message().isEmpty());
        EXPECT_FALSE(e.Message().contains(params.Password)) << e.Message().toStdString();
        EXPECT_FALSE(e.Message().contains(QStringLiteral("Secret")));
    }
}

}  // namespace
