/*
 * Checks what choosing another company does: the server is asked for the help keys of four labels,
 * the keys are installed and the general parameters are reopened for the new company. The fixture
 * registers a recording server in place of the usual one before the module opens. Tests set
 * gControl, choose a company with Elegir, and then inspect the recorded arguments, the labels and
 * the messages. The failure tests show how far a change gets when the call or its answer is bad.
 */
#include "RegisterFixture.h"

#include "appserver/GnLexarServer.h"
#include "db/AppServer.h"
#include "suite/base/Ugnnorma.h"
#include "suite/comp/Yinfoayuda.h"
#include "suite/comp/Yncmcod.h"
#include "tests/support/TestNames.h"
#include "vcl/Application.h"
#include "vcl/StdCtrls.h"

#include <optional>

namespace {
// Passes every call to the real server, keeps what the help-keys call received, and can make that
// call fail or answer something else.
struct THelpCallControl {
    // One entry per call, holding a copy of the arguments as they arrived, before the server
    // writes its answers into them.
    std::vector<std::vector<Variant>> Calls;
    // The call is recorded first and then throws, so the real server is not reached.
    bool Fail = false;
    // Unset leaves the real answer in place. Null is a set value and is sent as the answer.
    std::optional<Variant> Reply;
    // An empty text is also a set value: it blanks the user type, whereas unset leaves it as the
    // server gave it.
    std::optional<String> UserType;
    std::optional<String> UserCode;
} gControl;

// The module creates this object itself through the registered class, so a test has no pointer to
// it and steers it through gControl.
class TRecordingServer : public IAppServer {
public:
    explicit TRecordingServer(std::shared_ptr<IAppServer> inner)
        : FInner(std::move(inner))
    {
    }
    TDataPacket AS_GetRecords(const String& p, const TParamValues& params, const String& text) override
    {
        return FInner->AS_GetRecords(p, params, text);
    }
    TApplyResult AS_ApplyUpdates(const String& p, const TDelta& delta, int maxErrors) override
    {
        return FInner->AS_ApplyUpdates(p, delta, maxErrors);
    }
    Variant Invoke(const String& method, std::vector<Variant>& args) override
    {
        if (method == QStringLiteral("BuscarPathProgramaArreglo")) {
            gControl.Calls.push_back(args);
            if (gControl.Fail)
                throw EDatabaseError(QStringLiteral("Servidor no disponible"));
        }
        // The real call runs even when its answer is to be replaced. The overrides are written
        // afterwards and therefore win: argument 2 is the user type, 3 the user code and 4 the
        // array with the keys.
        Variant result = FInner->Invoke(method, args);
        if (gControl.Reply)
            args[4] = VarArrayOf({*gControl.Reply});
        if (gControl.UserType)
            args[2] = *gControl.UserType;
        if (gControl.UserCode)
            args[3] = *gControl.UserCode;
        return result;
    }

private:
    std::shared_ptr<IAppServer> FInner;
};

class CompanyChangeTest : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        // The control block outlives a test, so it is reset here; otherwise a Fail or Reply set by
        // one test would act on the next.
        gControl = {};
        RegisterServerClass(GnLexarClassGuid(), GnLexarProgId(),
            [](const TServerConnectParams& p) { return std::make_shared<TRecordingServer>(CreateGnLexarServer(p)); });
    }
    void TearDown() override
    {
        // The base teardown comes first, while the class is still registered.
        RegisterTest::TearDown();
        UnregisterServerClass(GnLexarClassGuid());
    }
    void Elegir(int codigo)
    {
        TYnCmbCodigo* cmb = FrmGnLexar->cmbEmpresa;
        // UserSelect takes a position in the list and not a company code, so the code is first
        // looked up in Codigos.
        cmb->UserSelect(cmb->Codigos()->IndexOf(IntToStr(codigo)));
    }
    TYInfoAyuda* Ayuda() const { return FrmGnLexar->YInfoAyuda1; }
    // The order matches that of the keys in the request and in the reply, as the tests pair both
    // by index.
    std::vector<TLabel*> Etiquetas() const
    {
        return {FrmGnLexar->lblCodProtSM, FrmGnLexar->LblCLA_TMAR, FrmGnLexar->LblCOD_MODU, FrmGnLexar->LblCOD_PROG};
    }
};

TEST_F(CompanyChangeTest, AsksTheServerForTheHelpKeysOfTheFourLabels)
{
    Abrir();
    Elegir(2);
    ASSERT_EQ(gControl.Calls.size(), 2u);  // at the start and at the change
    const std::vector<Variant>& call = gControl.Calls.back();
    ASSERT_EQ(call.size(), 5u);
    EXPECT_EQ(VarArrayLowBound(call[0]), 0);
    EXPECT_EQ(VarArrayHighBound(call[0]), 0);
    EXPECT_EQ(call[0][0].AsString(), "\"YGnTmarc\", \"YGnTmarc\", \"YGnModul\", \"YGnProgr\"");
    // Four names of 8 letters with their quotes make 40 characters, and three separators of comma
    // and blank add 6.
    EXPECT_EQ(call[0][0].AsString().size(), 46);
    EXPECT_EQ(gControl.Calls.front()[0][0].AsString(), call[0][0].AsString());
    EXPECT_EQ(call[1].AsString(), "ADMIN clave 1A");
    EXPECT_TRUE(call[4].IsEmpty());
    EXPECT_EQ(Application->Tag(), 2);

    const char* keys[] = {"ayuda/general/tipos_marco.htm", "ayuda/general/tipos_marco.htm", "ayuda/general/modulos.htm",
        "ayuda/general/Programas del sistema.htm"};
    const char* infoKeys[] = {"cod_tmar", "cod_tmar", "cod_modu", "cod_prog"};
    const char* fields[] = {"COD_TMAR", "CLA_TMAR", "COD_MODU", "COD_PROG"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Ayuda()->HelpKeyOf(Etiquetas()[i]), keys[i]);
        EXPECT_EQ(Ayuda()->InfoKeyOf(Etiquetas()[i]), infoKeys[i]);
        EXPECT_EQ(Ayuda()->InfoFieldOf(Etiquetas()[i]), fields[i]);
    }
    EXPECT_EQ(DtmGnLexar->QryGnPayel->Params().ParamByName(QStringLiteral("P_COD_EMPR"))->AsInteger(), 2);
    EXPECT_FALSE(DtmGnLexar->QryGnPayel->IsEmpty());
}

TEST_F(CompanyChangeTest, TheLoginTextKeepsItsBlanksAndTheServerRewritesTheUser)
{
    Abrir();
    // With an empty password its place remains, so two blanks stand between ADMIN and 1A.
    gStPassUsua.clear();
    gControl.UserType = String();
    gControl.UserCode = QStringLiteral("OTRO");
    Elegir(2);
    EXPECT_EQ(gControl.Calls.back()[1].AsString(), "ADMIN  1A");
    EXPECT_EQ(gStTipoUsuario, "");
    EXPECT_EQ(gStCodiUsua, "OTRO");
    EXPECT_EQ(DtmGnLexar->gStCodiUsua, "ADMIN");  // copied once, at creation
    Elegir(1);
    // The rewritten values are used by the next call: the user is now OTRO, and the emptied user
    // type turns 1A into 1.
    EXPECT_EQ(gControl.Calls.back()[1].AsString(), "OTRO  1");
}

struct ReplyCase {
    const char* Reply;
    std::vector<const char*> Keys;  // per label; "" for a label without a key
};

void PrintTo(const ReplyCase& c, std::ostream* os)
{
    *os << "reply " << TestNames::Quoted(c.Reply);
}
class ReplyTest : public CompanyChangeTest, public ::testing::WithParamInterface<ReplyCase> { };

TEST_P(ReplyTest, TheReplyIsSplitByTheCommaTextRule)
{
    Abrir();
    // Blanks and commas both separate, and quotes protect a blank. The first case splits into k1,
    // k2, "k 3", an empty item and k5; the four labels take the first four, and k5 has no label to
    // go to.
    gControl.Reply = QString::fromUtf8(GetParam().Reply);
    Elegir(2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Ayuda()->HelpKeyOf(Etiquetas()[i]), QString::fromUtf8(GetParam().Keys[i])) << i;
    // The info key does not depend on the reply, so it is installed even for a label left without
    // a help key.
    EXPECT_EQ(Ayuda()->InfoKeyOf(FrmGnLexar->LblCOD_PROG), "cod_prog");
    EXPECT_EQ(DtmGnLexar->QryGnPayel->Params().ParamByName(QStringLiteral("P_COD_EMPR"))->AsInteger(), 2);
}

INSTANTIATE_TEST_SUITE_P(Replies, ReplyTest,
    ::testing::Values(ReplyCase {"k1 k2,\"k 3\",,k5", {"k1", "k2", "k 3", ""}}, ReplyCase {"", {"", "", "", ""}}),
    TestNames::Named(&ReplyCase::Reply));

TEST_F(CompanyChangeTest, ANullReplyIsAFailedCall)
{
    Abrir();
    gControl.Reply = Variant::Null();
    Elegir(3);  // a company without general parameters: reopening them would say so
    ASSERT_EQ(Headless().Messages().size(), 1u);
    EXPECT_EQ(Headless().Messages()[0].Text, "El servidor no devolvió las llaves de ayuda: la respuesta es Null.");
    EXPECT_EQ(Ayuda()->HelpKeyOf(FrmGnLexar->lblCodProtSM), "ayuda/general/tipos_marco.htm");  // those of the start
    EXPECT_FALSE(DtmGnLexar->QryGnPayel->IsEmpty());
    EXPECT_EQ(DtmGnLexar->QryGnPayel->Params().ParamByName(QStringLiteral("P_COD_EMPR"))->AsInteger(), 1);
}

TEST_F(CompanyChangeTest, AFailedCallInstallsNothingAndKeepsTheGeneralParameters)
{
    Abrir();
    gControl.Fail = true;
    // Messages from the open are dropped, so the count that follows belongs to the change alone.
    Headless().ClearMessages();
    Elegir(3);
    ASSERT_EQ(Headless().Messages().size(), 1u);
    EXPECT_EQ(Headless().Messages()[0].Text, "Servidor no disponible");
    EXPECT_EQ(Application->Tag(), 3);  // the base change is done
    EXPECT_FALSE(DtmGnLexar->QryGnPayel->IsEmpty());  // still company 1's parameters
    EXPECT_EQ(DtmGnLexar->QryGnPayel->Params().ParamByName(QStringLiteral("P_COD_EMPR"))->AsInteger(), 1);

    gControl.Fail = false;
    Headless().ClearMessages();
    // Tag already holds 3, yet choosing the company again runs the whole change. The message about
    // general parameters shows that they were reopened this time.
    Elegir(3);
    ASSERT_EQ(Headless().Messages().size(), 1u);
    EXPECT_EQ(Headless().Messages()[0].Text, "No existe regisro en Parámetros Generales de Yelvan.");
    EXPECT_EQ(Ayuda()->InfoKeyOf(FrmGnLexar->lblCodProtSM), "cod_tmar");
}
}  // namespace
