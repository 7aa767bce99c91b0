/*
 * Checks the course of a capture: how the dialog opens its query, whether it asks for a query by
 * example first, and what accepting, cancelling or failing leaves behind. The query is first
 * opened with a condition that gives no rows, and after that with its data. The tests drive the
 * dialog from a callback that runs while it is shown, and a callback that does nothing ends in a
 * cancel. The dialog works on its own lists and hands the values to the button when a row is
 * accepted, so a button can be used again after a cancel.
 */
#include "LookupFixture.h"

#include "rtl/DateTime.h"
#include "tests/support/TestNames.h"

namespace {
const char* const kModulos = " SELECT COD_MODU, INI_MODU FROM GN_MODUL  WHERE INS_MODU = 'S'";

class CaptureTest : public LookupTest {
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        Abrir();
    }
};

struct WhereCase {
    std::vector<const char*> Sql;
    // The text added to the query for the empty open; it must join the existing WHERE with AND or
    // bring its own.
    const char* Condicion;
    // What the query by example carries as its tag: 1 if the query already has a WHERE, else 0.
    int Tag;
};

void PrintTo(const WhereCase& c, std::ostream* os)
{
    *os << "SQL " << TestNames::QuotedList(c.Sql);
}

std::string WhereName(const WhereCase& c)
{
    return TestNames::Joined(c.Sql);
}

class WhereTest : public CaptureTest, public ::testing::WithParamInterface<WhereCase> { };

TEST_P(WhereTest, OpensTheQueryEmptyWithTheRightCondition)
{
    const WhereCase& c = GetParam();
    TYPField* b = Boton({}, {"COD_MODU"}, {});
    for (const char* line : c.Sql)
        b->SQL()->Add(QString::fromUtf8(line));
    Capturar(b);
    ASSERT_FALSE(Aperturas.empty());
    // The text of the list ends with a line break, so the condition stands on a line of its own.
    EXPECT_EQ(Aperturas[0], b->SQL()->Text() + QString::fromLatin1(c.Condicion));
    EXPECT_EQ(FilasAlAbrir[0], 0);
    EXPECT_EQ(Captura->YNDBQbe1->Tag(), c.Tag);
    EXPECT_TRUE(Mensajes().empty());
}

// The second case has its WHERE in small letters on another line. In the third, NOWHERE_X makes
// the query count as having one, so the AND joins the ON clause of the join; the SQL stays valid
// and still gives no rows.
INSTANTIATE_TEST_SUITE_P(Conditions, WhereTest,
    ::testing::Values(WhereCase {{"SELECT COD_MODU, NOM_MODU FROM GN_MODUL"}, " WHERE 1=0", 0},
        WhereCase {{"SELECT COD_MODU, NOM_MODU FROM GN_MODUL", "   where INS_MODU = 'S'"}, " AND 1=0", 1},
        // Any WHERE inside a line counts, even within a longer name.
        WhereCase {{"SELECT M.COD_MODU AS NOWHERE_X FROM GN_MODUL M JOIN GN_PROGR P ON P.COD_MODU = M.COD_MODU"},
            " AND 1=0", 1}),
    TestNames::Named(WhereName));

struct DateFormatCase {
    const char* Before;
    const char* After;
};

void PrintTo(const DateFormatCase& c, std::ostream* os)
{
    *os << "short date format " << TestNames::Quoted(c.Before);
}

std::string DateFormatName(const DateFormatCase& c)
{
    // Neither an empty nor a blank format leaves letters for a name, so each gets its own word;
    // two equal test names would not be accepted.
    return !*c.Before ? "Empty" : TestNames::Identifier(c.Before).empty() ? "Blank" : c.Before;
}
class DateFormatTest : public CaptureTest, public ::testing::WithParamInterface<DateFormatCase> { };

// The default is written to the global FormatSettings and not just used by the dialog, so it is
// still there after the capture. The query by example gets the same format.
TEST_P(DateFormatTest, DefaultsOnlyABlankShortDateFormat)
{
    FormatSettings.ShortDateFormat = QString::fromLatin1(GetParam().Before);
    Capturar(Boton({kModulos}, {"COD_MODU"}, {}));
    EXPECT_EQ(FormatSettings.ShortDateFormat, GetParam().After);
    EXPECT_EQ(Captura->YNDBQbe1->FormatoFecha(), GetParam().After);
    EXPECT_TRUE(Captura->YNDBQbe1->ConvertirFechas());
}

INSTANTIATE_TEST_SUITE_P(Formats, DateFormatTest,
    ::testing::Values(DateFormatCase {"   ", "dd/MM/yyyy"}, DateFormatCase {"", "dd/MM/yyyy"},
        DateFormatCase {"yyyy-mm-dd", "yyyy-mm-dd"}),
    TestNames::Named(DateFormatName));

struct TagCase {
    int Tag;
    // True if the dialog opens its data at once, without the query by example.
    bool Abrir;
};

void PrintTo(const TagCase& c, std::ostream* os)
{
    *os << "tag " << c.Tag;
}

std::string TagName(const TagCase& c)
{
    return "Tag" + TestNames::Number(c.Tag);
}
class TagTest : public CaptureTest, public ::testing::WithParamInterface<TagCase> { };

TEST_P(TagTest, TagZeroShowsAllRowsAnyOtherStartsWithTheQueryByExample)
{
    TYPField* b = Boton({kModulos}, {"COD_MODU"}, {});
    b->SetTag(GetParam().Tag);
    // No row count can be -1, so a dialog that was never shown fails the last check.
    int filas = -1;
    // The second callback serves the other modal form, the query by example; it does nothing,
    // which cancels it.
    AlMostrar([&] { filas = Captura->CdsTmp->RecordCount(); }, [](TCustomForm&) {});
    CapturarLookUp(b);
    EXPECT_EQ(Captura->BoAbrir(), GetParam().Abrir);
    const std::vector<String>& modales = Headless().ModalForms();
    // Tag 0 shows the dialog alone, another tag the query by example as well.
    ASSERT_EQ(modales.size(), GetParam().Abrir ? 1u : 2u);
    EXPECT_EQ(modales.back(), "Captura");
    // A cancelled query by example leaves only the empty open.
    EXPECT_EQ(filas, GetParam().Abrir ? 4 : 0);
}

INSTANTIATE_TEST_SUITE_P(Tags, TagTest, ::testing::Values(TagCase {0, true}, TagCase {5, false}, TagCase {-1, false}),
    TestNames::Named(TagName));

// The button's names carry blanks, a tab and small letters on purpose. The dialog cleans its own
// copies, so " ini_modu" becomes INI_MODU there, while the button keeps its lists as they were
// set.
TEST_F(CaptureTest, AcceptCopiesTheChosenColumnsAndLeavesTheButtonsListsAlone)
{
    Lexar()->Edit();
    TYPField* b = Boton({kModulos}, {"cod_modu", " ini_modu"}, {"  cod_modu\t", "NUM_MARC"}, Lexar());
    String caption;
    const bool aceptado = Capturar(b, [&] {
        caption = Captura->Caption();
        IrA("COD_MODU", 3);
        Aceptar();
    });
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(caption, "Prueba");
    EXPECT_EQ(b->Valores()->ToQStringList(), QStringList({"3", "NO"}));
    EXPECT_EQ(F("COD_MODU")->AsInteger(), 3);
    EXPECT_EQ(F("NUM_MARC")->AsString(), "NO");
    // No line of Destino names COD_PROG; it is empty because a new module clears it.
    EXPECT_TRUE(F("COD_PROG")->IsNull());
    EXPECT_EQ(Captura->Variables()->ToQStringList(), QStringList({"COD_MODU", "INI_MODU"}));
    EXPECT_EQ(Captura->Destino()->ToQStringList(), QStringList({"COD_MODU", "NUM_MARC"}));
    EXPECT_EQ(b->Variables()->ToQStringList(), QStringList({"cod_modu", " ini_modu"}));
    EXPECT_EQ(b->Destino()->ToQStringList(), QStringList({"  cod_modu\t", "NUM_MARC"}));
    EXPECT_FALSE(Captura->CdsTmp->Active());
    EXPECT_TRUE(Mensajes().empty());
}

// The first capture leaves "2" in the button. Neither the cancel button on row 5 nor a dialog
// closed without a choice may replace it, although the dialog's own list is empty by then.
TEST_F(CaptureTest, CancelReturnsFalseAndKeepsThePreviousValues)
{
    TYPField* b = Boton({kModulos}, {"COD_MODU"}, {});
    EXPECT_TRUE(Capturar(b, [] {
        IrA("COD_MODU", 2);
        Aceptar();
    }));
    EXPECT_FALSE(Capturar(b, [] {
        IrA("COD_MODU", 5);
        Captura->BitBtn2->UserClick();
    }));
    EXPECT_EQ(b->Valores()->ToQStringList(), QStringList({"2"}));
    EXPECT_FALSE(Capturar(b));
    EXPECT_EQ(b->Valores()->ToQStringList(), QStringList({"2"}));
    EXPECT_TRUE(Captura->Valores()->ToQStringList().isEmpty());
}

TEST_F(CaptureTest, ADoubleClickOnARowAcceptsItAndClosesTheDialog)
{
    TYPField* b = Boton({kModulos}, {"COD_MODU"}, {});
    TModalResult resultado = mrNone;
    const bool aceptado = Capturar(b, [&] {
        IrA("COD_MODU", 5);
        // Notes the row of code 5 and then moves away, so the double-click itself has to make that
        // row the current one.
        const int fila = FilaActual();
        IrA("COD_MODU", 1);
        Captura->DBGrid1->UserDblClickCell(0, fila);
        resultado = Captura->ModalResult();
    });
    EXPECT_TRUE(aceptado);
    EXPECT_TRUE(gBoDblClick);
    EXPECT_NE(resultado, mrOk);  // the close does not count as OK; the double-click does
    EXPECT_NE(resultado, mrNone);
    EXPECT_EQ(b->Valores()->ToQStringList(), QStringList({"5"}));
}

TEST_F(CaptureTest, AQueryWithoutRowsCannotBeAccepted)
{
    TYPField* b = Boton({" SELECT COD_MODU FROM GN_MODUL WHERE INS_MODU = 'X'"}, {"COD_MODU"}, {});
    b->Valores()->Add(QStringLiteral("previo"));
    // Both start with the opposite of what is expected, so the test fails if the callback never
    // runs.
    bool habilitado = true;
    TModalResult resultado = mrOk;
    const bool aceptado = Capturar(b, [&] {
        habilitado = Captura->BitBtnAceptar->Enabled();
        // The disabled button does not cover this way in: a double-click must refuse an empty
        // dataset by itself.
        Captura->DBGrid1->UserDblClick();
        resultado = Captura->ModalResult();
    });
    EXPECT_FALSE(habilitado);
    EXPECT_EQ(resultado, mrNone);
    EXPECT_FALSE(aceptado);
    EXPECT_FALSE(gBoDblClick);
    EXPECT_EQ(b->Valores()->ToQStringList(), QStringList({"previo"}));
}

// The unknown column already fails in the open without rows, so the error leaves the capture
// before a form is shown and before the button's values change.
TEST_F(CaptureTest, AFailingEmptyOpenStopsTheCaptureBeforeTheDialog)
{
    TYPField* b = Boton({"SELECT NO_EXISTE FROM GN_MODUL"}, {"NO_EXISTE"}, {});
    b->Valores()->Add(QStringLiteral("previo"));
    EXPECT_ANY_THROW(Capturar(b));
    EXPECT_TRUE(Headless().ModalForms().empty());
    EXPECT_EQ(b->Valores()->ToQStringList(), QStringList({"previo"}));
}
}  // namespace
