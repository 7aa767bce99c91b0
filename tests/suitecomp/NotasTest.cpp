/*
 * Checks that the notes component stores one note per company and shows it again on the next
 * opening. Abrir installs a driver for the modal window and clicks the component; the driver reads
 * the memo, then saves a replacement or closes. SetEmpresa comes before Abrir, as it decides which
 * note is loaded.
 */
#include "SuiteCompFixture.h"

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
        EnModal<TFrmYNotas>([&](TFrmYNotas& f) {
            EXPECT_EQ(f.Caption(), QStringLiteral("Leyario"));
            // Read before any replacement, so the result is the note as it was loaded.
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
    const String nota = QStringLiteral("Revisar\r\nla norma 'nueva'");
    Abrir(&nota);
    // A second opening proves the round trip, as the text is loaded anew.
    EXPECT_EQ(Abrir(), nota);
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
    // Saving for company 2 must leave the note of company 1 alone.
    EXPECT_NE(Abrir(), nota);
    EXPECT_EQ(Contar(QStringLiteral("SELECT * FROM GN_NOTAS")), 2);
}
