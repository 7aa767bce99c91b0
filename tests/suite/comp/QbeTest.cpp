/*
 * Checks the query-by-example component, from the values typed in its dialog to the SQL that the
 * dataset runs. ArmarCondicion turns values into a condition, and Yquery puts a condition after
 * the query that was bound by SetDataset and reopens the dataset. The tests compare the command
 * text, the rows and a trace of dataset events, so they also notice a needless reopening. A
 * refused value or a failed query must leave the former rows in place.
 */
#include "SuiteCompFixture.h"

#include "db/DataSource.h"
#include "db/Field.h"
#include "suite/comp/Ydbqbe.h"
#include "suite/comp/Yfrmqbe.h"
#include "vcl/Simulate.h"

namespace {
// Matches 4 rows and already has a WHERE, so the conditions added to it start with AND.
const String Base = QStringLiteral("SELECT * FROM GN_LEXAR WHERE COD_EMPR = 1");
}  // namespace

class QbeTest : public SuiteCompTest {
protected:
    void SetUp() override
    {
        SuiteCompTest::SetUp();
        FDs = Dataset(QStringLiteral("DtsPGnLexar"), Base);
        FFuente = new TDataSource(FForma);
        FFuente->SetDataSet(FDs);
        // The handlers write to a fixture member, which outlives the dataset and the source, as
        // TearDown destroys those with the form.
        FDs->AfterOpen = [this](TDataSet*) { FTraza += QStringLiteral("AfterOpen;"); };
        FFuente->OnStateChange = [this](TObject*) { FTraza += QStringLiteral("State:%1;").arg(FFuente->State()); };
        FQbe = new TYNDBQbe(FForma);
        FQbe->SetParent(FForma);
        FQbe->SetName(QStringLiteral("DBQbe1"));
        FQbe->SetSQLUpperCase(true);
        FQbe->SetDataset(FDs);
        FDs->Open();
        // Forgets the events of the first opening; a test sees what its own calls raise.
        FTraza.clear();
    }

    // Types each value into its field's entry of the dialog and presses Aceptar.
    void Consultar(const std::vector<std::pair<const char*, String>>& valores)
    {
        // An empty list types nothing and just accepts the dialog as it came up.
        EnModal<TFrmYQbe>([valores](TFrmYQbe& dlg) {
            for (const auto& [campo, valor] : valores) {
                TEdit* e = dlg.Entrada(QString::fromLatin1(campo));
                ASSERT_NE(e, nullptr) << campo;
                Simulate::Type(e, valor);
            }
            Simulate::Click(dlg.BtnAceptar);
        });
        FQbe->Click();
    }

    SClientDataSet* FDs = nullptr;
    TDataSource* FFuente = nullptr;
    TYNDBQbe* FQbe = nullptr;
    String FTraza;
};

TEST_F(QbeTest, YqueryAppendsToTheBoundQueryAndRaisesTheEventsInsideTheCall)
{
    FQbe->Yquery(QStringLiteral(" AND RMT_MARC = 2"));
    // State 0 is inactive and 1 is browsing: the dataset closes, opens and reports AfterOpen
    // before Yquery returns.
    EXPECT_EQ(FTraza, QStringLiteral("State:0;State:1;AfterOpen;"));
    EXPECT_EQ(FDs->CommandText(), Base + QStringLiteral(" AND RMT_MARC = 2"));
    ASSERT_TRUE(FDs->Active());
    EXPECT_EQ(FDs->RecordCount(), 1);

    // Conditions never pile up: each one goes onto the query as bound.
    FQbe->Yquery(QStringLiteral(" AND RMT_MARC > 2"));
    EXPECT_EQ(FDs->CommandText(), Base + QStringLiteral(" AND RMT_MARC > 2"));
    EXPECT_EQ(FDs->RecordCount(), 2);
    FQbe->Yquery(String());
    EXPECT_EQ(FDs->CommandText(), Base);
    EXPECT_EQ(FDs->RecordCount(), 4);
}

TEST_F(QbeTest, AFailedYqueryPassesTheErrorOutAndKeepsTheFormerQueryAndRows)
{
    FQbe->Yquery(QStringLiteral(" AND RMT_MARC = 2"));
    EXPECT_THROW(FQbe->Yquery(QStringLiteral(" AND NO_EXISTE = 1")), Exception);
    // What is restored is the last query that worked, filter included, not the plain bound one.
    EXPECT_EQ(FDs->CommandText(), Base + QStringLiteral(" AND RMT_MARC = 2"));
    ASSERT_TRUE(FDs->Active());
    EXPECT_EQ(FDs->RecordCount(), 1);

    // A record being edited is not thrown away by a new query.
    FDs->Edit();
    FDs->FieldByName(QStringLiteral("DES_MARC"))->SetAsString(QStringLiteral("cambiada"));
    // Running a query would reopen the dataset and lose the pending edit, so the call throws and
    // the record stays in dsEdit.
    EXPECT_THROW(FQbe->Yquery(String()), Exception);
    EXPECT_EQ(FDs->State(), dsEdit);
    EXPECT_EQ(FDs->FieldByName(QStringLiteral("DES_MARC"))->AsString(), QStringLiteral("cambiada"));
}

TEST_F(QbeTest, AnEmptyCommandTextBindsTheSuiteQueryList)
{
    auto* ds = Dataset(QStringLiteral("DtsPGnLexar"));
    ds->SQL()->SetText(QStringLiteral("SELECT * FROM GN_LEXAR"));
    // With no command text to bind, the query is taken from the SQL list; the caller's condition
    // brings its own WHERE, because Yquery appends it as given.
    FQbe->SetDataset(ds);
    FQbe->Yquery(QStringLiteral(" WHERE COD_EMPR = 2"));
    ASSERT_TRUE(ds->Active());
    EXPECT_EQ(ds->RecordCount(), 3);
}

TEST_F(QbeTest, TypedValuesReachTheQueryOnlyAsLiteralsOrCheckedValues)
{
    struct TCaso {
        const char* Campo;
        String Valor;
        String Condicion;
        int Filas;
    };
    // Text becomes an upper-case prefix search with its quotes doubled: "d'a" gives 'D''A%'.
    // Numbers are trimmed and written bare. A date covers its whole day as a half-open range, from
    // midnight on the 17th up to but excluding midnight on the 18th, so a time of day does not
    // matter.
    const TCaso casos[] = {
        {"DES_MARC", QStringLiteral("prot"), QStringLiteral(" AND UPPER(DES_MARC) LIKE 'PROT%'"), 1},
        {"DES_MARC", QStringLiteral("d'a"), QStringLiteral(" AND UPPER(DES_MARC) LIKE 'D''A%'"), 0},
        {"DES_MARC", QStringLiteral("x' OR '1'='1"), QStringLiteral(" AND UPPER(DES_MARC) LIKE 'X'' OR ''1''=''1%'"),
            0},
        {"RMT_MARC", QStringLiteral(" 3 "), QStringLiteral(" AND RMT_MARC = 3"), 1},
        {"FEC_MARC", QStringLiteral("17/10/2012"),
            QStringLiteral(" AND (FEC_MARC >= '2012-10-17 00:00:00.000' AND FEC_MARC < '2012-10-18 00:00:00.000')"), 1},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Valor.toStdString());
        // The dialog brings back the last values, while each expected condition holds the field of
        // its own case.
        FQbe->Inicializar(false);
        Consultar({{c.Campo, c.Valor}});
        EXPECT_EQ(FDs->CommandText(), Base + c.Condicion);
        ASSERT_TRUE(FDs->Active());
        EXPECT_EQ(FDs->RecordCount(), c.Filas);
    }
    EXPECT_TRUE(Headless().Messages().empty());
}

TEST_F(QbeTest, AValueThatIsNoNumberOrDateIsRefusedAndNothingRuns)
{
    // Numbers followed by more SQL, a day that February does not have, and a date with a tail.
    // Each must be refused whole, not cut down to its valid beginning.
    const std::pair<const char*, const char*> casos[] = {
        {"RMT_MARC", "3 OR 1=1"},
        {"RMT_MARC", "2; DELETE FROM GN_LEXAR"},
        {"FEC_MARC", "31/02/2012"},
        {"FEC_MARC", "2012-10-17' OR '1'='1"},
    };
    for (const auto& [campo, valor] : casos) {
        SCOPED_TRACE(valor);
        Headless().ClearMessages();
        Consultar({{campo, QString::fromLatin1(valor)}});
        EXPECT_TRUE(LastMessage().contains(QString::fromLatin1(valor))) << LastMessage().toStdString();
        // An empty trace shows that the dataset was not even closed.
        EXPECT_EQ(FTraza, String());
        EXPECT_EQ(FDs->CommandText(), Base);
    }
    // The table still has its 9 rows, so the typed DELETE did not run.
    EXPECT_EQ(Contar(QStringLiteral("SELECT * FROM GN_LEXAR")), 9);
}

TEST_F(QbeTest, TheConditionStartsWithWhereOnlyWhenTheQueryHasNone)
{
    auto* ds = Dataset(QStringLiteral("DtsPGnLexar"), QStringLiteral("SELECT * FROM GN_LEXAR"));
    ds->Open();
    FQbe->SetDataset(ds);
    TField* des = ds->FieldByName(QStringLiteral("DES_MARC"));
    EXPECT_EQ(FQbe->ArmarCondicion({{des, QStringLiteral("a")}}), QStringLiteral(" WHERE UPPER(DES_MARC) LIKE 'A%'"));
    // A Tag of 1 makes the condition start with AND although the bound query has no WHERE.
    FQbe->SetTag(1);
    EXPECT_EQ(FQbe->ArmarCondicion({{des, QStringLiteral("a")}}), QStringLiteral(" AND UPPER(DES_MARC) LIKE 'A%'"));
    // A value of blanks counts as not given, and with no values there is no leading keyword
    // either.
    EXPECT_EQ(FQbe->ArmarCondicion({{des, QStringLiteral("  ")}}), String());
}

TEST_F(QbeTest, ComparisonsOtherThanEqualityOnlyWhenFilteringIsAllowed)
{
    TField* rmt = FDs->FieldByName(QStringLiteral("RMT_MARC"));
    TField* fec = FDs->FieldByName(QStringLiteral("FEC_MARC"));
    EXPECT_THROW(FQbe->ArmarCondicion({{rmt, QStringLiteral("<= 2")}}), EConvertError);
    FQbe->SetPermiteFiltro(true);
    // "Later than a day" starts at the next midnight, so >1/1/2015 becomes >= 2015-01-02 and
    // excludes times during January 1.
    EXPECT_EQ(FQbe->ArmarCondicion({{rmt, QStringLiteral("<= 2")}, {fec, QStringLiteral(">1/1/2015")}}),
        QStringLiteral(" AND RMT_MARC <= 2 AND FEC_MARC >= '2015-01-02 00:00:00.000'"));
    // Filtering is allowed by now, but "=>" is not an accepted operator.
    EXPECT_THROW(FQbe->ArmarCondicion({{rmt, QStringLiteral("=> 2")}}), EConvertError);
}

TEST_F(QbeTest, EveryBoxEmptiedBringsBackTheUnfilteredRows)
{
    Consultar({{"DES_MARC", QStringLiteral("prot")}});
    ASSERT_EQ(FDs->RecordCount(), 1);

    // The dialog shows the last value again; the user empties its box and accepts.
    EnModal<TFrmYQbe>([](TFrmYQbe& dlg) {
        TEdit* e = dlg.Entrada(QStringLiteral("DES_MARC"));
        ASSERT_EQ(e->Text(), QStringLiteral("prot"));
        // Focusing selects the text, so a single Backspace clears all four letters.
        Simulate::Focus(e);
        Simulate::Backspace(e);
        Simulate::Click(dlg.BtnAceptar);
    });
    FTraza.clear();
    FQbe->Click();
    EXPECT_EQ(FDs->CommandText(), Base);
    EXPECT_EQ(FDs->RecordCount(), 4);
    EXPECT_EQ(FTraza, QStringLiteral("State:0;State:1;AfterOpen;"));

    // With nothing to take away, an empty dialog leaves the rows alone.
    FTraza.clear();
    // No filter is active any more, so accepting must not reopen the dataset.
    Consultar({});
    EXPECT_EQ(FTraza, String());
    EXPECT_EQ(FDs->RecordCount(), 4);
}
