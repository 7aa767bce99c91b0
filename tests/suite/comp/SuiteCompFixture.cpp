/*
 * Builds the world of one test: a server on its own in-memory SQLite database, registered under a
 * test GUID, and a form that owns the open connection and the datasets. TearDown takes it down
 * from the client side to the server.
 */
#include "SuiteCompFixture.h"

#include "db/AppServer.h"

namespace {
const char* const TestGuid = "{6F0C2B5E-7A41-4C1D-9E3B-2D5A8C7F1B04}";
const char* const TestProgId = "SuiteComp.TestServer";
}  // namespace

void SuiteCompTest::SetUp()
{
    Headless().Reset();
    TServerConnectParams params;
    params.Protocol = QStringLiteral("sqlite");
    params.Server = QStringLiteral(":memory:");
    FServer = CreateGnLexarServer(params);
    // The registered factory shares ownership and hands out this same server, so connections see
    // one database.
    auto server = FServer;
    RegisterServerClass(QString::fromLatin1(TestGuid), QString::fromLatin1(TestProgId),
        [server](const TServerConnectParams&) { return server; });
    FForma = new TForm(nullptr);
    FForma->SetName(QStringLiteral("FrmPrueba"));
    FConexion = new SDCOMConnection(FForma);
    FConexion->SetServerGUID(QString::fromLatin1(TestGuid));
    TServerConnectParams login;
    login.User = QStringLiteral("ADMIN");
    FConexion->SetConnectParams(login);
    FConexion->Open();
}

void SuiteCompTest::TearDown()
{
    // Goes first, so that the connection and datasets close while their server still exists.
    delete FForma;
    // Drops the factory's reference, without which the reset below would not free the server.
    UnregisterServerClass(QString::fromLatin1(TestGuid));
    FServer.reset();
    Application->ProcessMessages();
    Headless().Reset();
}

SClientDataSet* SuiteCompTest::Dataset(const String& provider, const String& commandText)
{
    auto* ds = new SClientDataSet(FForma);
    ds->SetProviderName(provider);
    ds->SetRemoteServer(FConexion);
    ds->SetCommandText(commandText);
    return ds;
}

// Reads through a fresh dataset, so it sees what is stored, not another dataset's pending edits.
// It counts result rows: a COUNT(*) statement would give 1.
int SuiteCompTest::Contar(const String& sql)
{
    std::unique_ptr<SClientDataSet> ds(new SClientDataSet(nullptr));
    ds->SetProviderName(QStringLiteral("DtsPTemporal"));
    ds->SetRemoteServer(FConexion);
    ds->SetCommandText(sql);
    ds->Open();
    return ds->RecordCount();
}
