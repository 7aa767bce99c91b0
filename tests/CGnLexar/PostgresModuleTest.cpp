// The module as the host opens it, on a PostgreSQL server: the register, a new norm and its number.
#include "ModuleFixture.h"

#include "db/ClientDataSet.h"
#include "db/StdFields.h"
#include "suite/base/Ugnnorma.h"
#include "tests/support/PgCluster.h"
#include "vcl/Application.h"

namespace {
// Reaches the register's dataset by component name; null when the module is not open or the
// dataset is missing or of another type.
TClientDataSet* Registro()
{
    TComponent* dtm = Application->FindComponent(QStringLiteral("DtmGnLexar"));
    return dtm ? dynamic_cast<TClientDataSet*>(dtm->FindComponent(QStringLiteral("QryGnLexar"))) : nullptr;
}

TEST_F(ModuleTest, OpensTheRegisterOnPostgreSQLAndNumbersANewNorm)
{
    std::string error;
    // Nothing below can run without a server, so a failed start ends the test with its error text.
    ASSERT_TRUE(TPgCluster::Instance().EnsureStarted(error)) << error;
    // A new database keeps the counts below independent of other tests. Company and version stay
    // as DemoParams set them.
    const TServerConnectParams db = TPgCluster::Instance().NewDatabase();
    TModuleOpenParams p = DemoParams();
    p.Protocolo = u"postgresql";
    p.Servidor = db.Server.toStdU16String();
    p.Alias = db.Alias.toStdU16String();
    p.Usuario = db.User.toStdU16String();
    p.Password = db.Password.toStdU16String();
    ASSERT_NE(Module().Open(p), 0u);

    TClientDataSet* registro = Registro();
    ASSERT_NE(registro, nullptr);
    EXPECT_EQ(registro->RecordCount(), 4);
    registro->Insert();
    registro->FieldByName(QStringLiteral("DES_MARC"))->SetAsString(QStringLiteral("Norma en PostgreSQL"));
    registro->FieldByName(QStringLiteral("NUM_MARC"))->SetAsString(QStringLiteral("7"));
    registro->FieldByName(QStringLiteral("COD_TMAR"))->SetAsInteger(1);
    registro->FieldByName(QStringLiteral("CLA_TMAR"))->SetAsInteger(2);
    registro->FieldByName(QStringLiteral("FEC_MARC"))->SetAsDateTime(EncodeDate(2025, 6, 1));
    registro->FieldByName(QStringLiteral("VIG_INIC"))->SetAsDateTime(EncodeDate(2025, 6, 2));
    registro->FieldByName(QStringLiteral("COD_PROG"))->Clear();
    registro->Post();
    // The argument allows no errors, and the result is the number of errors met.
    EXPECT_EQ(registro->ApplyUpdates(0), 0);
    // The test never sets this field: after four existing norms, the new one must receive 5.
    EXPECT_EQ(registro->FieldByName(QStringLiteral("RMT_MARC"))->AsInteger(), 5);
    // Only the codes 1 and 2 were entered, not this description.
    EXPECT_EQ(registro->FieldByName(QStringLiteral("DtfDesClaTmar"))->AsString(), "Tributaria");
    // Reading the records again shows that the fifth one was really stored.
    registro->Refresh();
    EXPECT_EQ(registro->RecordCount(), 5);
}
}  // namespace
