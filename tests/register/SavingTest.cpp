// What the user saved is on the server, and nothing pending goes without asking: the module opened on a
// database file that the tests read with a connection of their own.
#include "RegisterFixture.h"

#include "appserver/GnLexarServer.h"
#include "dbctrls/DBCtrls.h"
#include "suite/comp/Uyelvandbgrid.h"
#include "suite/comp/Uynavegador.h"
#include "suite/comp/Yncmcod.h"
#include "suite/comp/Ypfield.h"
#include "vcl/Application.h"
#include "vcl/Menus.h"
#include "vcl/Simulate.h"

#include <QTemporaryDir>
#include <sqlite3.h>

namespace {
// Kept apart from the text the other program writes, so a stored description tells whose change
// won.
const char* const kEscrito = "Norma cambiada por el usuario";

// The module, the reading helpers and the simulated other program all work on one file in
// FCarpeta. TearDown unloads the module before the fixture is destroyed, so the directory goes
// only after that.
class SavingTest : public RegisterTest {
protected:
    void AbrirEnArchivo()
    {
        Abrir(u"1", FCarpeta.filePath(QStringLiteral("leyario.sqlite")));
        // The helpers that follow take norm 1 to be the current record, so the tests depend on
        // this starting position.
        ASSERT_EQ(F("RMT_MARC")->AsInteger(), 1);
    }
    TServerConnectParams Parametros() const
    {
        TServerConnectParams params;
        params.Protocol = QStringLiteral("sqlite");
        params.Server = FCarpeta.filePath(QStringLiteral("leyario.sqlite"));
        return params;
    }
    // A column of company 1's norm as the database holds it, read through a connection of its own.
    String Guardado(int rmt, const char* columna = "DES_MARC") const
    {
        // The marker "<no row>" keeps a deleted norm apart from one whose column is empty or null.
        const TDataPacket packet
            = CreateGnLexarServer(Parametros())
                  ->AS_GetRecords(QStringLiteral("DtsPTemporal"), {},
                      QStringLiteral("SELECT %1 FROM GN_LEXAR WHERE COD_EMPR = 1 AND RMT_MARC = %2")
                          .arg(QString::fromLatin1(columna))
                          .arg(rmt));
        return packet.Rows.empty() ? QStringLiteral("<no row>") : packet.Rows[0][0].AsString();
    }
    int NormasGuardadas() const
    {
        return int(CreateGnLexarServer(Parametros())
                       ->AS_GetRecords(QStringLiteral("DtsPTemporal"), {},
                           QStringLiteral("SELECT RMT_MARC FROM GN_LEXAR WHERE COD_EMPR = 1"))
                       .Rows.size());
    }
    // Another program changes the description of norm 1 meanwhile, so that the server refuses ours.
    void OtroUsuarioCambiaLaNorma1()
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Parametros().Server.toUtf8().constData(), &db), SQLITE_OK);
        // The result is kept until the connection is closed, because a failing ASSERT returns at
        // once and would leave it open.
        const int rc
            = sqlite3_exec(db, "UPDATE GN_LEXAR SET DES_MARC = 'Cambiada por otro' WHERE COD_EMPR = 1 AND RMT_MARC = 1",
                nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
    }
    // Typing alone puts the dataset in edit state; nothing is posted yet, so this serves as the
    // pending edit.
    void Escribir() { Simulate::Type(FrmGnLexar->DBEdtNomFluj, QString::fromUtf8(kEscrito)); }
    static void Pulsar(TNavigateBtn boton) { FrmGnLexar->YNvgdrFrm->Button(boton)->UserClick(); }
    static void ElegirEmpresa(const char* codigo)
    {
        TYnCmbCodigo* cmb = FrmGnLexar->cmbEmpresa;
        cmb->UserSelect(cmb->Codigos()->IndexOf(QString::fromLatin1(codigo)));
    }
    // A refused change of norm 1 left in the change log, its message cleared.
    void CambioRechazado()
    {
        // The order matters: the module has already read norm 1, so changing it in the file now
        // makes the module's copy out of date when its post arrives. The count of 1 proves the
        // refused change is still in the log.
        OtroUsuarioCambiaLaNorma1();
        Escribir();
        Pulsar(nbPost);
        ASSERT_EQ(Lexar()->ChangeCount(), 1);
        // EsperarPregunta looks at the first message, so the error from the refused post must be
        // out of the way.
        Headless().ClearMessages();
    }
    void EsperarPregunta() const
    {
        ASSERT_FALSE(Headless().Messages().empty());
        // The question is expected first; an error caused by answering it may follow in the list.
        const TMessageRecord& pregunta = Headless().Messages().front();
        EXPECT_EQ(pregunta.Text, QStringLiteral("¿Desea guardar los cambios?"));
        EXPECT_EQ(pregunta.Type, mtConfirmation);
        EXPECT_TRUE(pregunta.Buttons == mbYesNoCancel);
    }
    void VigilarCierre()
    {
        // Takes the place of any handler the form had and leaves the close action as it is; it
        // just records that closing got this far.
        FrmGnLexar->OnClose = [this](TObject*, TCloseAction&) { FCerrada = true; };
    }
    bool HuboError() const
    {
        // The question itself is an mtConfirmation, so it does not count as an error.
        for (const TMessageRecord& m : Headless().Messages())
            if (m.Type == mtError)
                return true;
        return false;
    }

    QTemporaryDir FCarpeta;
    bool FCerrada = false;
};

// One way of making a change and one way of getting it stored. Grabar either presses Post or moves
// off the record, and both must give the same result.
struct GuardarCase {
    const char* Name;
    bool Lookup;  // the change comes from the type lookup instead of the description edit
    std::function<void(TFrmGnLexar&)> Grabar;
};

void PrintTo(const GuardarCase& c, std::ostream* os)
{
    *os << c.Name;
}

class StoredTest : public SavingTest, public ::testing::WithParamInterface<GuardarCase> { };

TEST_P(StoredTest, APostedChangeIsOnTheServer)
{
    const GuardarCase& c = GetParam();
    AbrirEnArchivo();
    if (c.Lookup) {
        // Unlike typing, the lookup path starts the edit explicitly with the navigator.
        Pulsar(nbEdit);
        ElegirEnLookup(FrmGnLexar->YPFNmTmarc, "COD_TMAR", 3);
    } else {
        Escribir();
    }
    c.Grabar(*FrmGnLexar);
    // The streamed text is evaluated only when the expectation fails, so back() is not called on
    // an empty list.
    EXPECT_TRUE(Headless().Messages().empty()) << Headless().Messages().back().Text.toStdString();
    EXPECT_EQ(Lexar()->ChangeCount(), 0);
    // An empty change log is not proof enough; the value is read back from the file. The lookup
    // case expects type code 3 there, the others the typed description.
    EXPECT_EQ(Guardado(1, c.Lookup ? "COD_TMAR" : "DES_MARC"), c.Lookup ? QStringLiteral("3") : kEscrito);
}

// Post stays on the record, while Next, Last, the grid click and the down key leave it. The lambda
// at the end makes the case name part of the test name.
INSTANTIATE_TEST_SUITE_P(Causes, StoredTest,
    ::testing::Values(
        GuardarCase {"NavigatorPost", false, [](TFrmGnLexar& f) { f.YNvgdrFrm->Button(nbPost)->UserClick(); }},
        GuardarCase {"NavigatorNext", false, [](TFrmGnLexar& f) { f.YNvgdrFrm->Button(nbNext)->UserClick(); }},
        GuardarCase {"NavigatorLast", false, [](TFrmGnLexar& f) { f.YNvgdrFrm->Button(nbLast)->UserClick(); }},
        GuardarCase {"GridRow", false, [](TFrmGnLexar& f) { f.DBGFrm->UserClickCell(1, 2); }},
        GuardarCase {"KeyDownInTheGrid", false, [](TFrmGnLexar& f) { f.DBGFrm->UserKeyDown(VK_DOWN, {}); }},
        GuardarCase {"LookupThenNext", true, [](TFrmGnLexar& f) { f.YNvgdrFrm->Button(nbNext)->UserClick(); }},
        GuardarCase {"LookupThenPost", true, [](TFrmGnLexar& f) { f.YNvgdrFrm->Button(nbPost)->UserClick(); }}),
    [](const ::testing::TestParamInfo<GuardarCase>& info) { return std::string(info.param.Name); });

TEST_F(SavingTest, TheCopiedRecordAndTheOneItCameFromAreStored)
{
    AbrirEnArchivo();
    Escribir();
    // Copying first has to store the pending edit of norm 1, which the next line checks, and then
    // leaves a new record in insert state.
    FrmGnLexar->SpeedButton4->UserClick();
    EXPECT_EQ(Guardado(1), kEscrito);
    ASSERT_EQ(Lexar()->State(), dsInsert);
    Simulate::Type(FrmGnLexar->DBEdit1, QStringLiteral("777"));
    Pulsar(nbPost);
    EXPECT_TRUE(Headless().Messages().empty()) << Headless().Messages().back().Text.toStdString();
    // The demo data has four norms for company 1, so the copy makes five and is stored as number
    // 5, with the typed description and its own NUM_MARC.
    EXPECT_EQ(NormasGuardadas(), 5);
    EXPECT_EQ(Guardado(5), kEscrito);
    EXPECT_EQ(Guardado(5, "NUM_MARC"), QStringLiteral("777"));
}

TEST_F(SavingTest, ARefusedChangeStaysAndKeepsTheRegisterOnItsRecord)
{
    AbrirEnArchivo();
    OtroUsuarioCambiaLaNorma1();
    Escribir();
    // Next is tried twice, to show that the refusal repeats and that a second attempt does not
    // slip past the pending change.
    const std::function<void()> movimientos[] = {[] { Pulsar(nbNext); }, [] { Pulsar(nbNext); },
        [] { FrmGnLexar->DBGFrm->UserClickCell(1, 3); }, [] { Pulsar(nbInsert); }};
    for (const auto& mover : movimientos) {
        Headless().ClearMessages();
        mover();
        ASSERT_EQ(Headless().Messages().size(), 1u);
        EXPECT_EQ(Headless().Messages()[0].Type, mtError);
        EXPECT_EQ(F("RMT_MARC")->AsInteger(), 1);
        // The edit has been posted locally, so the state is dsBrowse, yet the change stays in the
        // log. The count remains 1 after each attempt: retries do not pile up.
        EXPECT_EQ(Lexar()->State(), dsBrowse);
        EXPECT_EQ(F("DES_MARC")->AsString(), kEscrito);
        EXPECT_EQ(Lexar()->ChangeCount(), 1);
    }
    EXPECT_EQ(Guardado(1), QStringLiteral("Cambiada por otro"));

    // Cancel drops it, and the register moves on again.
    Headless().ClearMessages();
    Pulsar(nbCancel);
    EXPECT_EQ(Lexar()->ChangeCount(), 0);
    Pulsar(nbNext);
    EXPECT_EQ(F("RMT_MARC")->AsInteger(), 2);
    EXPECT_TRUE(Headless().Messages().empty());
}

TEST_F(SavingTest, ARefusedDeleteShowsTheRecordAgain)
{
    AbrirEnArchivo();
    OtroUsuarioCambiaLaNorma1();
    // The delete asks for confirmation; the answer must be queued before the button is pressed.
    Headless().QueueAnswer(mrYes);
    Pulsar(nbDelete);
    EXPECT_TRUE(HuboError());
    EXPECT_EQ(Lexar()->RecordCount(), 4);
    // A refused delete is undone, with the norm back in the register and nothing left in the log.
    // A refused edit, by contrast, stays pending.
    EXPECT_EQ(Lexar()->ChangeCount(), 0);
    EXPECT_EQ(NormasGuardadas(), 4);

    Headless().ClearMessages();
    // Norm 2 was not touched by the other program, so the same steps now succeed and three norms
    // remain.
    ASSERT_TRUE(Lexar()->Locate(QStringLiteral("RMT_MARC"), Variant(int32_t(2))));
    Headless().QueueAnswer(mrYes);
    Pulsar(nbDelete);
    EXPECT_FALSE(HuboError());
    EXPECT_EQ(NormasGuardadas(), 3);
    EXPECT_EQ(Guardado(2), QStringLiteral("<no row>"));
}

// What is pending, the answer given to the question, and the outcome expected. Sigue holds for
// Cancel, and also for Yes when the server refuses the change again.
struct PendienteCase {
    const char* Name;
    bool Rechazado;  // pending is a change the server refused, not an edit in progress
    TModalResult Respuesta;
    bool Guardado;
    bool Sigue;  // the register stays where it was
};

void PrintTo(const PendienteCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Each test calls Preparar, does the one action that should raise the question, then calls
// Comprobar for the checks common to both actions.
class PendingTest : public SavingTest, public ::testing::WithParamInterface<PendienteCase> {
protected:
    void Preparar()
    {
        AbrirEnArchivo();
        if (GetParam().Rechazado)
            CambioRechazado();
        else
            Escribir();
        // Queued last, once the pending change is in place, so that the answer is there for the
        // question the test is about to raise.
        Headless().QueueAnswer(GetParam().Respuesta);
    }
    void Comprobar()
    {
        const PendienteCase& c = GetParam();
        EsperarPregunta();
        // After a refused change the file holds the other program's text, so this comparison is
        // false whatever the answer.
        EXPECT_EQ(Guardado(1) == kEscrito, c.Guardado);
        // Answering Yes to a refused change sends it again, and the server refuses it again. No
        // and Cancel send nothing that could fail.
        EXPECT_EQ(HuboError(), c.Rechazado && c.Respuesta == mrYes);
        if (c.Sigue) {
            EXPECT_EQ(FrmGnLexar->DBEdtNomFluj->Text(), kEscrito);
            // A refused change was already posted locally, so its state is dsBrowse; an edit in
            // progress is still dsEdit after Cancel.
            EXPECT_EQ(Lexar()->State(), c.Rechazado ? dsBrowse : dsEdit);
        } else {
            EXPECT_EQ(Lexar()->ChangeCount(), 0);
        }
    }
};

TEST_P(PendingTest, ACompanyChangeAsksFirst)
{
    const PendienteCase& c = GetParam();
    Preparar();
    ElegirEmpresa("2");
    Comprobar();
    // When the register stays, the combo must go back to company 1 although the user picked 2, and
    // Application->Tag must agree with it.
    const String actual = c.Sigue ? QStringLiteral("1") : QStringLiteral("2");
    EXPECT_EQ(FrmGnLexar->cmbEmpresa->Codigo(), actual);
    EXPECT_EQ(IntToStr(Application->Tag()), actual);
}

TEST_P(PendingTest, ClosingAsksFirst)
{
    const PendienteCase& c = GetParam();
    Preparar();
    VigilarCierre();
    // The title bar's close box and Archivo > Salir take the same way.
    if (c.Respuesta == mrNo)
        FrmGnLexar->Salir1->UserClick();
    else
        FrmGnLexar->UserClose();
    Comprobar();
    EXPECT_EQ(FCerrada, !c.Sigue);
}

// Two kinds of pending change times three answers. With EditNo nothing is stored and the company
// becomes 2; with RefusedYes an error appears, the file keeps the other text and the company stays
// 1.
INSTANTIATE_TEST_SUITE_P(Answers, PendingTest,
    ::testing::Values(PendienteCase {"EditYes", false, mrYes, true, false},
        PendienteCase {"EditNo", false, mrNo, false, false}, PendienteCase {"EditCancel", false, mrCancel, false, true},
        PendienteCase {"RefusedYes", true, mrYes, false, true}, PendienteCase {"RefusedNo", true, mrNo, false, false},
        PendienteCase {"RefusedCancel", true, mrCancel, false, true}),
    [](const ::testing::TestParamInfo<PendienteCase>& info) { return std::string(info.param.Name); });

TEST_F(SavingTest, PickingTheCurrentCompanyDoesNothing)
{
    AbrirEnArchivo();
    Escribir();
    // Picking company 1 again is no change of company, so the pending edit survives without a
    // question.
    ElegirEmpresa("1");
    EXPECT_TRUE(Headless().Messages().empty());
    EXPECT_EQ(Lexar()->State(), dsEdit);
    EXPECT_EQ(FrmGnLexar->DBEdtNomFluj->Text(), kEscrito);
    EXPECT_EQ(FrmGnLexar->cmbEmpresa->Codigo(), QStringLiteral("1"));
}

TEST_F(SavingTest, ClosingWithNothingPendingAsksNothing)
{
    AbrirEnArchivo();
    Escribir();
    // Once the post has reached the server nothing is pending. No answer is queued, as no question
    // should come.
    Pulsar(nbPost);
    VigilarCierre();
    FrmGnLexar->UserClose();
    EXPECT_TRUE(FCerrada);
    EXPECT_TRUE(Headless().Messages().empty());
}
}  // namespace
