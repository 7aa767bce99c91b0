/*
 * Checks that a note typed in the modal window is stored per company and comes back when the
 * window is opened again. The fixture fixes the program and the title, and each test picks the
 * company before it calls Abrir, which makes one full round of the window. The last test drives
 * the window itself, to follow the question asked on closing with unsaved text.
 */
#include "SuiteCompFixture.h"

#include "db/Field.h"
#include "suite/comp/Yfrmnotas.h"
#include "suite/comp/Ynotas.h"
#include "vcl/Simulate.h"

class NotasTest : public SuiteCompTest {
protected:
    void SetUp() override
    {
        SuiteCompTest::SetUp();
        FNotas = new TYNotas(FForma);
        FNotas->SetParent(FForma);
        FNotas->SetTituloForma(QStringLiteral("Leyario"));
        FNotas->SetRemoteServer(FConexion);
        FNotas->SetPrograma(QStringLiteral("YGnLexar"));
    }

    // Opens the notes window, notes what it shows, replaces the text when asked and saves it.
    String Abrir(const String* nuevo = nullptr)
    {
        String visto;
        // Capturing by reference works because the driver runs inside the Click below, while visto
        // and nuevo are still alive.
        EnModal<TFrmYNotas>([&](TFrmYNotas& f) {
            EXPECT_EQ(f.Caption(), QStringLiteral("Leyario"));
            visto = f.MemNotas->Text();
            if (nuevo) {
                f.MemNotas->SetText(*nuevo);
                Simulate::Click(f.BtnGuardar);
            } else {
                Simulate::Click(f.BtnCerrar);
            }
        });
        FNotas->Click();
        return visto;
    }

    TYNotas* FNotas = nullptr;
};

TEST_F(NotasTest, TheNoteIsSavedOnTheServerAndReadBack)
{
    FNotas->SetEmpresa(1);
    EXPECT_EQ(Abrir(), QStringLiteral("Mantener actualizadas las normas de protección de datos."));
    // The line break and the quotes must come back unchanged.
    const String nota = QStringLiteral("Revisar\r\nla norma 'nueva'");
    Abrir(&nota);
    EXPECT_EQ(Abrir(), nota);
    // ADMIN is the user the base fixture logs in with.
    EXPECT_EQ(Contar(QStringLiteral("SELECT * FROM GN_NOTAS WHERE COD_EMPR = 1 AND ACT_USUA = 'ADMIN'")), 1);
    EXPECT_TRUE(Headless().Messages().empty());
}

TEST_F(NotasTest, ACompanyWithoutANoteGetsItsOwn)
{
    FNotas->SetEmpresa(2);
    EXPECT_EQ(Abrir(), String());
    const String nota = QStringLiteral("Nota de la empresa 2");
    Abrir(&nota);
    EXPECT_EQ(Abrir(), nota);
    FNotas->SetEmpresa(1);
    EXPECT_NE(Abrir(), nota);
    // One row for the note that company 1 already had and one for the new note of company 2.
    EXPECT_EQ(Contar(QStringLiteral("SELECT * FROM GN_NOTAS")), 2);
}

TEST_F(NotasTest, ClosingWithAnUnsavedNoteAsksFirst)
{
    const String escrita = QStringLiteral("Nota sin guardar");
    const struct {
        const char* caso;
        bool otroCambia;  // another user saves the note meanwhile, so that ours is refused
        TModalResult respuesta;
        bool guardada;
        // Cancelling or a refused save leaves the window up, so the driver runs a second time;
        // hence 2 rounds there and 1 where the first answer settles it.
        int rondas;  // times the window was up
    } casos[] = {{"yes", false, mrYes, true, 1}, {"no", false, mrNo, false, 1}, {"cancel", false, mrCancel, false, 2},
        {"yes, refused", true, mrYes, false, 2}};
    for (const auto& c : casos) {
        FNotas->SetEmpresa(1);
        const String anterior = Abrir();
        // Drops earlier messages, so that index 0 below is the question of this case.
        Headless().ClearMessages();
        int rondas = 0;
        EnModal<TFrmYNotas>([&](TFrmYNotas& f) {
            if (++rondas > 1) {
                // Still up with the text as it was left; this time the note is dropped.
                EXPECT_EQ(f.MemNotas->Text(), escrita) << c.caso;
                Headless().QueueAnswer(mrNo);
                Simulate::Click(f.BtnCerrar);
                return;
            }
            // Entered as the user's own edit, so closing finds unsaved text and asks.
            f.MemNotas->UserSetText(escrita);
            if (c.otroCambia) {
                // The window has already loaded its copy of the note, so this save makes that copy
                // stale and the window's own save is refused.
                SClientDataSet* otro = Dataset(QStringLiteral("DtsPGnNotas"));
                otro->Params().CreateParam(TFieldType::ftSmallint, QStringLiteral("P_COD_EMPR"))->SetAsSmallInt(1);
                otro->Params()
                    .CreateParam(TFieldType::ftString, QStringLiteral("P_COD_PROG"))
                    ->SetAsString(QStringLiteral("YGnLexar"));
                otro->Open();
                otro->Edit();
                otro->FieldByName(QStringLiteral("NOT_ERVA"))->SetAsString(QStringLiteral("Nota del otro"));
                otro->FieldByName(QStringLiteral("ACT_USUA"))->SetAsString(QStringLiteral("JPEREZ"));
                otro->Post();
                otro->ApplyUpdates(0);
            }
            // Queued first, because the question is asked within the click.
            Headless().QueueAnswer(c.respuesta);
            Simulate::Click(f.BtnCerrar);
        });
        FNotas->Click();
        ASSERT_FALSE(Headless().Messages().empty()) << c.caso;
        EXPECT_EQ(Headless().Messages()[0].Text, QStringLiteral("¿Desea guardar los cambios?")) << c.caso;
        EXPECT_EQ(Headless().Messages()[0].Type, mtConfirmation) << c.caso;
        EXPECT_EQ(rondas, c.rondas) << c.caso;
        const String guardada = Abrir();
        EXPECT_EQ(guardada == escrita, c.guardada) << c.caso;
        // When the other user has saved, the stored note is neither ours nor the former one, so
        // this comparison is skipped.
        if (!c.guardada && !c.otroCambia) {
            EXPECT_EQ(guardada, anterior) << c.caso;
        }
        // Otherwise the "no" case, which follows "yes", would find the same text stored and take
        // it for saved.
        if (c.guardada)
            Abrir(&anterior);  // put back for the next case
    }
}
