/*
 * Checks what the user sees in the capture dialog: the column titles, the fresh state at each
 * show, and the search for a row. The selector CmbCampos sets the column, edtBusqueda searches
 * while the user types, and edtValor searches when its button is pressed. The tests act while the
 * dialog is shown and then compare the texts of both boxes and the current row. The last text that
 * worked is kept in a global, so it passes from one capture to the next.
 */
#include "LookupFixture.h"

#include "rtl/DateTime.h"
#include "tests/support/TestNames.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Simulate.h"

namespace {
const char* const kTipos = " SELECT COD_TMAR, DES_TMAR FROM GN_TMARC  WHERE COD_EMPR = 1   AND TIP_OLOG = 'T'";
// Both texts begin with "ab" if case is ignored and part at the third letter, so "ab" finds the
// first row and "abx" the second. NUM serves the searches where the typed text must convert to a
// number.
const char* const kTextos = "SELECT TEXTO, NUM FROM (SELECT 'ABCD' AS TEXTO, 10 AS NUM UNION ALL SELECT 'abxy', 25) T";

class DisplayTest : public LookupTest {
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        Abrir();
    }
    template <class L> static QStringList Lista(const L* l)
    {
        QStringList q;
        for (int i = 0; i < l->Count(); ++i)
            q << l->Strings(i);
        return q;
    }
    // The text of the current row, which tells where a search has landed.
    static String Texto() { return Captura->CdsTmp->FieldByName(QStringLiteral("TEXTO"))->AsString(); }
};

struct TitlesCase {
    std::vector<const char*> Titulos;
    // One message for each open, so a wrong number of titles gives 2.
    int Mensajes;  // titles messages over the two opens
    std::vector<const char*> Grid, Selector;
};

void PrintTo(const TitlesCase& c, std::ostream* os)
{
    *os << "titles " << TestNames::QuotedList(c.Titulos);
}

std::string TitlesName(const TitlesCase& c)
{
    return c.Titulos.empty() ? "NoTitles" : TestNames::Joined(c.Titulos);
}
class TitlesTest : public DisplayTest, public ::testing::WithParamInterface<TitlesCase> { };

// Grid and selector treat a wrong count differently: the grid keeps the field names, while the
// selector takes what titles there are and fills up with field names.
TEST_P(TitlesTest, TitlesTheColumnsOnlyWhenTheyMatch)
{
    const TitlesCase& c = GetParam();
    TYPField* b = Boton({kTipos}, {"COD_TMAR"}, {});
    for (const char* t : c.Titulos)
        b->Titulos()->Add(QString::fromUtf8(t));
    QStringList grid, codigos, vistos;
    int indice = -1, anchos = 0;
    // Set before the capture so that the resizes of both opens are counted.
    Captura->DBGrid1->OnResize = [&](TObject*) { ++anchos; };
    Capturar(b, [&] {
        for (int i = 0; i < Captura->DBGrid1->ColCount(); ++i)
            grid << Captura->DBGrid1->ColumnTitle(i);
        codigos = Lista(Captura->CmbCampos->Codigos());
        vistos = Lista(Captura->CmbCampos->Items());
        indice = Captura->CmbCampos->ItemIndex();
    });
    auto lista = [](const std::vector<const char*>& v) {
        QStringList l;
        for (const char* s : v)
            l << QString::fromUtf8(s);
        return l;
    };
    EXPECT_EQ(grid, lista(c.Grid));
    EXPECT_EQ(codigos, QStringList({"COD_TMAR", "DES_TMAR"}));
    EXPECT_EQ(vistos, lista(c.Selector));
    EXPECT_EQ(indice, 0);
    // Builds as many equal messages as the case asks for; 0 gives an empty list.
    EXPECT_EQ(Mensajes(), std::vector<String>(size_t(c.Mensajes), "[Error en TITULOS][Falta definicion de titulos]"));
    // Each of the two opens widens the grid by one and narrows it back.
    EXPECT_EQ(anchos, 4);
    EXPECT_EQ(Captura->DBGrid1->Width(), 546);
}

// Three titles for two columns leave the third unused in the selector; a single one gives "A"
// beside DES_TMAR. The blank after "Nombre " is kept.
INSTANTIATE_TEST_SUITE_P(Titles, TitlesTest,
    ::testing::Values(TitlesCase {{}, 0, {"COD_TMAR", "DES_TMAR"}, {"COD_TMAR", "DES_TMAR"}},
        TitlesCase {{"Código", "Nombre "}, 0, {"Código", "Nombre "}, {"Código", "Nombre "}},
        TitlesCase {{"A", "B", "C"}, 2, {"COD_TMAR", "DES_TMAR"}, {"A", "B"}},
        TitlesCase {{"A"}, 2, {"COD_TMAR", "DES_TMAR"}, {"A", "DES_TMAR"}}),
    TestNames::Named(TitlesName));

// The first capture leaves another column and text in both boxes, and Flat is set between the two.
// The second show must undo this.
TEST_F(DisplayTest, EveryShowPreparesTheDialogAfresh)
{
    TYPField* b = Boton({kTextos}, {"TEXTO"}, {});
    Capturar(b, [] {
        Simulate::Pick(Captura->CmbCampos, 1);
        Simulate::Type(Captura->edtBusqueda, "2");
        Captura->edtValor->SetText(QStringLiteral("25"));
    });
    Captura->YNDBQbe1->SetFlat(true);
    // These start values are wrong on purpose, so a callback that does not run cannot pass.
    bool plano = true;
    String version, busqueda = "x", valor = "x";
    int indice = -1;
    Capturar(b, [&] {
        plano = Captura->YNDBQbe1->Flat();
        version = Captura->LblVersion->Caption();
        busqueda = Captura->edtBusqueda->Text();
        valor = Captura->edtValor->Text();
        indice = Captura->CmbCampos->ItemIndex();
    });
    EXPECT_FALSE(plano);
    int anio = 0, mes = 0, dia = 0;
    DecodeDate(Date(), anio, mes, dia);
    // The year appears twice, first as two digits with a leading zero: 2031 would give "Versión
    // 31.0 2031".
    EXPECT_EQ(version, QStringLiteral("Versión %1.0 %2").arg(anio % 100, 2, 10, QChar(u'0')).arg(anio));
    EXPECT_EQ(busqueda, "");
    EXPECT_EQ(valor, "");
    EXPECT_EQ(indice, 0);
}

// Moving to the last or first row before a step shows whether the search moves the row or leaves
// it. From the last row "a" goes back to ABCD, and "abx" goes on to abxy. A text without a match
// and an emptied box both keep the current row.
TEST_F(DisplayTest, TheSearchBoxFollowsTheTypedTextInTheChosenColumn)
{
    std::vector<String> pasos;
    Capturar(Boton({kTextos}, {"TEXTO"}, {}), [&] {
        TEdit* e = Captura->edtBusqueda;
        Captura->CdsTmp->Last();
        Simulate::Type(e, "a");
        pasos.push_back(Texto());
        Simulate::Type(e, "bx");
        pasos.push_back(Texto());
        Captura->CdsTmp->First();
        Simulate::Type(e, "q");  // no row begins with abxq
        pasos.push_back(Texto());
        e->SetText(QStringLiteral("a"));
        Captura->CdsTmp->Last();
        Simulate::Backspace(e);
        pasos.push_back(e->Text() + u'|' + Texto());
        Simulate::Type(e, "ABX");
        Captura->CdsTmp->First();
        Simulate::Pick(Captura->CmbCampos, 1);  // another column empties the boxes and keeps the row
        pasos.push_back(e->Text() + u'|' + Captura->edtValor->Text() + u'|' + Texto());
    });
    EXPECT_EQ(pasos, std::vector<String>({"ABCD", "abxy", "ABCD", "|abxy", "||ABCD"}));
    EXPECT_TRUE(Mensajes().empty());
}

// In the number column "a" is taken back to the empty text and "25x" to "25", without a message.
TEST_F(DisplayTest, TextThatDoesNotConvertGivesBackTheFormerTextSilently)
{
    String tras1, tras2, valor, fila;
    Capturar(Boton({kTextos}, {"TEXTO"}, {}), [&] {
        TEdit* e = Captura->edtBusqueda;
        Simulate::Pick(Captura->CmbCampos, 1);
        // Put there to show that typing in the search box empties this one, even when the typed
        // text is refused.
        Captura->edtValor->SetText(QStringLiteral("zz"));
        Simulate::Type(e, "a");
        tras1 = e->Text();
        valor = Captura->edtValor->Text();
        Simulate::Type(e, "25");
        fila = Texto();
        Simulate::Type(e, "x");
        tras2 = e->Text();
    });
    EXPECT_EQ(tras1, "");
    EXPECT_EQ(valor, "");
    EXPECT_EQ(fila, "abxy");
    EXPECT_EQ(tras2, "25");
    EXPECT_TRUE(Mensajes().empty());
}

// The button copies a value that converts into the search box and goes to its row: "abx" finds
// abxy. An empty value empties the box and keeps the row. In the number column "q" is dropped from
// its own box, while "10" and its row stay.
TEST_F(DisplayTest, SearchByValue)
{
    std::vector<String> pasos;
    Capturar(Boton({kTextos}, {"TEXTO"}, {}), [&] {
        TEdit* e = Captura->edtBusqueda;
        TEdit* v = Captura->edtValor;
        v->SetText(QStringLiteral("abx"));
        Captura->SpeedButton1->UserClick();
        pasos.push_back(e->Text() + u'|' + Texto());
        v->SetText(String());
        Captura->SpeedButton1->UserClick();
        pasos.push_back(e->Text() + u'|' + Texto());
        Simulate::Pick(Captura->CmbCampos, 1);
        Simulate::Type(e, "10");
        v->SetText(QStringLiteral("q"));
        Captura->SpeedButton1->UserClick();
        pasos.push_back(e->Text() + u'|' + v->Text() + u'|' + Texto());
    });
    EXPECT_EQ(pasos, std::vector<String>({"abx|abxy", "|abxy", "10||ABCD"}));
    EXPECT_TRUE(Mensajes().empty());
}

// Typing "ab" leaves "a" remembered, the text before the last key. The next capture pastes "q"
// into the number column; it does not convert, and with no key press to renew the memory the box
// gets the "a" of the capture before.
TEST_F(DisplayTest, TheRememberedTextOutlivesTheCapture)
{
    TYPField* b = Boton({kTextos}, {"TEXTO"}, {});
    Capturar(b, [] { Simulate::Type(Captura->edtBusqueda, "ab"); });
    String tras;
    Capturar(b, [&] {
        Simulate::Pick(Captura->CmbCampos, 1);
        Captura->edtBusqueda->UserSetText(QStringLiteral("q"));  // pasted: no key press came before it
        tras = Captura->edtBusqueda->Text();
    });
    EXPECT_EQ(gStUltimaBusqueda, "a");
    EXPECT_EQ(tras, "a");
}
}  // namespace
