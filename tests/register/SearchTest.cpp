/*
 * Checks the keyword search of the main form: when its controls are enabled, which SQL condition
 * it builds, which norms it finds and how the pages and the focus follow. Each test opens the
 * module on a new in-memory database and works through Buscar and Limpiar or directly on the
 * controls. A search locks the keyword and its boxes until it is cleared or a found norm is
 * edited. The results are judged by the dataset's command text, its records and the state of the
 * form.
 */
#include "RegisterFixture.h"

#include "dbctrls/DBCtrls.h"
#include "suite/comp/Uadjbutton.h"
#include "suite/comp/Uynavegador.h"
#include "tests/support/TestNames.h"
#include "vcl/Application.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

namespace {
// The command text the register starts with for company 1. Condicion cuts off exactly this length,
// so it gives a meaningful result only while the command begins with this text.
const String kBase = QStringLiteral("SELECT * FROM GN_LEXAR WHERE COD_EMPR = 1");

class SearchTest : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        // The form is fetched after Abrir, which opens the module and shows it.
        Abrir();
        f = FrmGnLexar;
    }
    // What the search handed to the query by example: the text after the query it was bound with.
    String Condicion() const { return Lexar()->CommandText().mid(kBase.size()); }
    void Buscar(const char* palabra, bool modulo, bool tipologia)
    {
        f->PageControl1->UserChangePage(f->tsB);
        f->ChkModulo->SetChecked(modulo);
        f->ChkTipolo->SetChecked(tipologia);
        f->edtPalabra->SetText(QString::fromUtf8(palabra));
        f->BitBtnBuscar->UserClick();
    }
    void Limpiar()
    {
        f->PageControl1->UserChangePage(f->tsB);
        f->BitBtnLimpiar->UserClick();
    }
    // Ready means unlocked, and says nothing of the search button, which also depends on the
    // keyword: after clearing, the page is ready while that button is disabled.
    bool Listo() const { return f->edtPalabra->Enabled() && f->GroupBox2->Enabled() && !f->BitBtnLimpiar->Enabled(); }
    TFrmGnLexar* f = nullptr;
};

TEST_F(SearchTest, StartsReadyAndFollowsTheKeywordAndTheBoxes)
{
    EXPECT_EQ(Lexar()->CommandText(), kBase);
    EXPECT_TRUE(f->edtPalabra->Text().isEmpty());
    EXPECT_TRUE(f->ChkTipolo->Checked());
    EXPECT_FALSE(f->ChkModulo->Checked());
    EXPECT_FALSE(f->BitBtnBuscar->Enabled());
    EXPECT_FALSE(f->BitBtnLimpiar->Enabled());
    EXPECT_EQ(f->PageControl1->ActivePage(), f->tsD);

    // The search button needs a non-empty keyword and at least one box. "a" with typology enables
    // it, no box disables it, module enables it again, and an empty keyword disables it.
    f->edtPalabra->SetText(QStringLiteral("a"));
    EXPECT_TRUE(f->BitBtnBuscar->Enabled());
    f->ChkTipolo->SetChecked(false);
    EXPECT_FALSE(f->BitBtnBuscar->Enabled());
    f->ChkModulo->SetChecked(true);
    EXPECT_TRUE(f->BitBtnBuscar->Enabled());
    f->edtPalabra->SetText(QString());
    EXPECT_FALSE(f->BitBtnBuscar->Enabled());
    f->edtPalabra->SetText(QStringLiteral("   "));  // blanks count
    EXPECT_TRUE(f->BitBtnBuscar->Enabled());
}

// Prepared is the keyword as it must stand in the SQL: upper case, with each quote doubled, so o'x
// becomes O''X.
struct ConditionCase {
    const char* Palabra;
    bool Modulo, Tipologia;
    const char* Prepared;
};

const char* SearchedBy(const ConditionCase& c)
{
    // Every case ticks at least one box, so the last branch means typology alone.
    return c.Modulo && c.Tipologia ? "ModuleOrTypology" : c.Modulo ? "Module" : "Typology";
}

void PrintTo(const ConditionCase& c, std::ostream* os)
{
    *os << TestNames::Quoted(c.Palabra) << " by " << SearchedBy(c);
}

std::string ConditionName(const ConditionCase& c)
{
    return std::string(c.Palabra) + ' ' + SearchedBy(c);
}
class ConditionTest : public SearchTest, public ::testing::WithParamInterface<ConditionCase> { };

TEST_P(ConditionTest, BuildsTheConditionToTheCharacter)
{
    const ConditionCase& c = GetParam();
    Buscar(c.Palabra, c.Modulo, c.Tipologia);
    const String k = QString::fromUtf8(c.Prepared);
    // No formatting is applied to these texts, so both percent signs reach the SQL. In LIKE two in
    // a row match the same as one.
    const String modulo
        = QStringLiteral(" COD_MODU IN (SELECT COD_MODU FROM GN_MODUL WHERE UPPER(NOM_MODU) LIKE '%%") + k + "%%' ) ";
    const String tipologia
        = QStringLiteral(" COD_PROG IN (SELECT COD_PROG FROM GN_PROGR WHERE UPPER(NOM_PROG) LIKE '%%") + k + "%%' ) ";
    String grupo = QStringLiteral(" AND ( ");
    if (c.Modulo)
        grupo += modulo;
    if (c.Modulo && c.Tipologia)
        grupo += QStringLiteral(" OR ");
    if (c.Tipologia)
        grupo += tipologia;
    grupo += QStringLiteral(" ) ");
    // Each subquery takes 80 characters plus the keyword, and the group around it 10, which gives
    // 90. With both boxes it is 10 + 80 + 4 for the OR + 80 = 174, and the keyword counts twice:
    // PLAN gives 182.
    EXPECT_EQ(grupo.size(), c.Modulo && c.Tipologia ? 174 + 2 * k.size() : 90 + k.size());
    // The brackets keep the OR inside the group, so the company condition applies to both halves.
    EXPECT_EQ(Condicion(), grupo + QStringLiteral(" AND  COD_EMPR = 1"));
    EXPECT_FALSE(f->edtPalabra->Enabled());
    EXPECT_FALSE(f->GroupBox2->Enabled());
    EXPECT_FALSE(f->BitBtnBuscar->Enabled());
    EXPECT_TRUE(f->BitBtnLimpiar->Enabled());
}

// The accented letter in NóMINA stays lower case: just the ASCII letters are raised, as SQLite's
// built-in UPPER does. Blanks around a keyword are kept.
INSTANTIATE_TEST_SUITE_P(Keywords, ConditionTest,
    ::testing::Values(ConditionCase {"empleados", false, true, "EMPLEADOS"},
        ConditionCase {"nómina", true, false, "NóMINA"}, ConditionCase {"Plan", true, true, "PLAN"},
        ConditionCase {"o'x", true, true, "O''X"}, ConditionCase {" a ", false, true, " A "}),
    TestNames::Named(ConditionName));

TEST_F(SearchTest, FindsByTypologyOrModuleNameWithWildcards)
{
    Buscar("empleados", false, true);
    EXPECT_EQ(Lexar()->RecordCount(), 1);
    EXPECT_EQ(F("RMT_MARC")->AsInteger(), 2);
    // A search with results goes to the detail page by itself.
    EXPECT_EQ(f->PageControl1->ActivePage(), f->tsD);

    Limpiar();
    Buscar("n_mina", true, false);  // "_" stands for any one character, the accented one included
    EXPECT_EQ(Lexar()->RecordCount(), 2);
    EXPECT_TRUE(Headless().Messages().empty());
}

TEST_F(SearchTest, ASearchThatFindsNothingStaysOnTheSearchPageLocked)
{
    f->PageControl1->UserChangePage(f->tsB);
    Buscar("zzz", true, true);
    EXPECT_TRUE(Lexar()->IsEmpty());
    // With no result the user stays on the search page, where clearing is the button left enabled.
    EXPECT_EQ(f->PageControl1->ActivePage(), f->tsB);
    EXPECT_TRUE(f->BitBtnLimpiar->Enabled());
    EXPECT_FALSE(f->AdjButton->Enabled());
}

TEST_F(SearchTest, AKeywordWithAQuoteStaysInsideItsLiteral)
{
    // With the quote doubled, the rest of the text is just part of the pattern, so no norm matches
    // and the SQL stays valid.
    Buscar("x' OR 1=1 --", true, true);
    EXPECT_TRUE(Headless().Messages().empty());
    EXPECT_TRUE(Lexar()->IsEmpty());
}

TEST_F(SearchTest, EditingAFoundNormUnlocksTheSearchPage)
{
    Buscar("empleados", false, true);
    Lexar()->Edit();
    // Editing unlocks the page but keeps the keyword and the found record, so the same search can
    // be started again.
    EXPECT_TRUE(Listo());
    EXPECT_EQ(f->edtPalabra->Text(), "empleados");
    EXPECT_TRUE(f->BitBtnBuscar->Enabled());
    EXPECT_EQ(Lexar()->RecordCount(), 1);
    EXPECT_FALSE(f->AdjButton->Enabled());
    Lexar()->Cancel();
    EXPECT_TRUE(f->AdjButton->Enabled());

    // A new search takes the command text of this moment: only its first WHERE counts.
    const String comando = Lexar()->CommandText();
    f->PageControl1->UserChangePage(f->tsB);
    f->BitBtnBuscar->UserClick();
    // The old condition, from 5 characters past the start of its first WHERE, is placed after the
    // new group. The subqueries have a WHERE of their own, so taking a later one would lose the
    // company condition.
    EXPECT_TRUE(Lexar()->CommandText().endsWith(
        QStringLiteral(" AND ") + comando.mid(comando.indexOf(QStringLiteral("WHERE")) + 5)));
}

TEST_F(SearchTest, ClearingRunsTheRegisterWithoutTheKeyword)
{
    Buscar("empleados", true, false);
    Limpiar();
    EXPECT_TRUE(f->edtPalabra->Text().isEmpty());
    EXPECT_FALSE(f->BitBtnBuscar->Enabled());
    // Clearing empties the keyword and leaves the boxes as the user set them.
    EXPECT_TRUE(f->ChkModulo->Checked());
    EXPECT_FALSE(f->ChkTipolo->Checked());
    EXPECT_TRUE(Listo());
    EXPECT_EQ(Lexar()->CommandText(), kBase);
    EXPECT_EQ(Lexar()->RecordCount(), 4);
}

TEST_F(SearchTest, EnterSearchesOnlyWhenTheButtonCould)
{
    f->PageControl1->UserChangePage(f->tsB);
    f->ChkTipolo->SetChecked(false);
    f->edtPalabra->SetText(QStringLiteral("empleados"));
    // Key 13 is Enter. With no box ticked it must leave the command text alone, just as the
    // disabled button would.
    f->edtPalabra->UserKeyPress(13);
    EXPECT_EQ(Lexar()->CommandText(), kBase);
    f->ChkTipolo->SetChecked(true);
    f->edtPalabra->UserKeyPress(13);
    EXPECT_EQ(Lexar()->RecordCount(), 1);
}

TEST_F(SearchTest, APageChangeMovesTheFocus)
{
    f->PageControl1->UserChangePage(f->tsB);
    EXPECT_EQ(Screen->ActiveControl(), static_cast<TWinControl*>(f->edtPalabra));
    f->PageControl1->UserChangePage(f->tsD);
    EXPECT_EQ(Screen->ActiveControl(), static_cast<TWinControl*>(f->DBEdtNomFluj));
    f->PageControl1->UserChangePage(f->tsB);
    // This search finds nothing, so the keyword box stays disabled for the page changes below.
    Buscar("zzz", false, true);
    f->PageControl1->UserChangePage(f->tsD);
    f->PageControl1->UserChangePage(f->tsB);  // the keyword box is locked: no focus for it
    EXPECT_NE(Screen->ActiveControl(), static_cast<TWinControl*>(f->edtPalabra));
}

TEST_F(SearchTest, TheCopyButtonLeavesANewRecordNumberedZero)
{
    ASSERT_TRUE(Lexar()->Locate(QStringLiteral("RMT_MARC"), Variant(int32_t(3))));
    f->SpeedButton4->UserClick();
    EXPECT_EQ(Lexar()->State(), dsInsert);
    EXPECT_EQ(F("RMT_MARC")->AsInteger(), 0);
    EXPECT_EQ(F("DES_MARC")->AsString(), "Reforma tributaria para la igualdad y la justicia social");
    EXPECT_EQ(F("ACT_ESTA")->AsString(), "A");
    Lexar()->Post();
    // ApplyUpdates returns the number of errors, and 0 as its argument tolerates none. The copy
    // carries number 0 until it is stored, then has 5, the next after the four demo norms.
    EXPECT_EQ(Lexar()->ApplyUpdates(0), 0);
    EXPECT_EQ(F("RMT_MARC")->AsInteger(), 5);
}
}  // namespace
