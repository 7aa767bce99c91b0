/*
 * Checks that a server class can be registered, found under several spellings of its key and
 * removed, and that a connection can bring in a class that is not registered yet. Registrations
 * are shared by the whole process, so the first test removes its own and the second asserts that
 * its class is absent before it starts.
 */
#include "DbTestSupport.h"

namespace {

TEST(ServerRegistry, FindsAClassByGuidInAnyFormOrByProgId)
{
    auto server = std::make_shared<TFakeAppServer>();
    // The factory returns the captured instance, so the lookups below can compare pointers.
    RegisterServerClass(QStringLiteral("{11111111-2222-3333-4444-AAAAAAAAAAAA}"), QStringLiteral("Test.Fake"),
        [server](const TServerConnectParams&) { return server; });
    for (const char* key : {"{11111111-2222-3333-4444-AAAAAAAAAAAA}", "11111111-2222-3333-4444-aaaaaaaaaaaa",
             "{11111111-2222-3333-4444-aaaaaaaaaaaa}", "test.fake"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(CreateRemoteServer(QString::fromUtf8(key), {}), server);
    }
    // Registered with braces and capitals, removed without them; the ProgID must go too.
    UnregisterServerClass(QStringLiteral("11111111-2222-3333-4444-aaaaaaaaaaaa"));
    EXPECT_FALSE(IsServerClassRegistered(QStringLiteral("Test.Fake")));
    for (const char* key : {"Test.Fake", "../Leyario.DbTestServer", "{22222222-2222-3333-4444-AAAAAAAAAAAA}"}) {
        try {
            CreateRemoteServer(QString::fromUtf8(key), {});
            ADD_FAILURE() << key;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Clase no registrada: ") + QString::fromUtf8(key));
        }
    }
}

TEST(ServerRegistry, ConnectionLoadsTheServerLibraryAndCallsByName)
{
    // This GUID and the server name below must equal those that DllRegisterServer in
    // TestServerLibrary.cpp registers.
    const String guid = QStringLiteral("{6F1C2B7A-0D4E-4C55-9A3B-2E8F61D07C11}");
    ASSERT_FALSE(IsServerClassRegistered(guid));
    TDCOMConnection connection(nullptr);
    connection.SetServerGUID(guid);
    connection.SetServerName(QStringLiteral("Leyario.DbTestServer"));
    TServerConnectParams params;
    params.Server = QStringLiteral("norms.db");
    connection.SetConnectParams(params);
    int connects = 0;
    connection.AfterConnect = [&](TObject*) { ++connects; };
    // Echo overwrites the empty second argument and refuses a shorter list.
    std::vector<Variant> args {Variant("ping"), Variant()};
    EXPECT_EQ(connection.AppServerCall(QStringLiteral("Echo"), args).AsString(), QStringLiteral("ping"));
    EXPECT_EQ(args[1].AsString(), QStringLiteral("norms.db"));
    EXPECT_TRUE(connection.Connected());
    EXPECT_TRUE(IsServerClassRegistered(QStringLiteral("leyario.dbtestserver")));
    connection.Close();
    EXPECT_FALSE(connection.Connected());
    connection.Open();
    // AppServerCall opened the connection the first time, Open the second.
    EXPECT_EQ(connects, 2);
}

}  // namespace
