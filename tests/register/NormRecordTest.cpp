/*
 * Drives the norms register through its dataset and its form: the field definitions, the stamps of
 * a new or edited record, the required fields, the validity range and the messages for values that
 * do not fit. Each test opens the register with Abrir, changes it through fields or simulated user
 * actions, and then reads the fields, the dataset's state or the messages caught. Error returns
 * the text of the exception its action raises, or an empty text if there is none.
 */
#include "RegisterFixture.h"

#include "dbctrls/DBCtrls.h"
#include "suite/comp/Uynavegador.h"
#include "tests/support/TestNames.h"
#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "vcl/Simulate.h"

namespace {
// Separates the field labels in the message about empty required fields.
const QChar CR(13);

// The expected definition of one field; a Size of 0 means the size is not compared.
struct FieldRow {
    const char* Name;
    TFieldKind Kind;
    TFieldType Type;
    int Size;
    bool Required;
    const char* Label;
};

TEST_F(RegisterTest, TheRegisterHoldsItsTwentyFourFieldsInOrder)
{
    Abrir();
    using enum TFieldType;
    // The position of a row matters, since the checks below pick out fields by index: 4 and 5 are
    // COD_EMPR and RMT_MARC, the first 18 have an origin, and 23 is ADJ_GUID.
    const FieldRow rows[] = {
        {"ACT_USUA", fkData, ftString, 8, true, "Usuario"},
        {"ACT_HORA", fkData, ftDateTime, 0, true, "Fecha"},
        {"ACT_ESTA", fkData, ftFixedChar, 1, true, "Operación"},
        {"CAS_CONT", fkData, ftInteger, 0, false, "Secuencial WorkFlow"},
        {"COD_EMPR", fkData, ftSmallint, 0, true, "Empresa"},
        {"RMT_MARC", fkData, ftInteger, 0, true, "Secuencial"},
        {"DES_MARC", fkData, ftString, 60, true, "Descripción"},
        {"NUM_MARC", fkData, ftString, 40, true, "Número"},
        {"COD_TMAR", fkData, ftSmallint, 0, true, "Tipo"},
        {"CLA_TMAR", fkData, ftSmallint, 0, true, "Clasificación"},
        {"FEC_MARC", fkData, ftDateTime, 0, true, "Fecha"},
        {"VIG_INIC", fkData, ftDateTime, 0, true, "Vigencia Inicial"},
        {"VIG_FINA", fkData, ftDateTime, 0, false, "Vigencia Final"},
        {"COD_MODU", fkData, ftSmallint, 0, false, "Módulo"},
        {"COD_PROG", fkData, ftFixedChar, 8, false, "Tipología"},
        {"MOD_MARC", fkData, ftString, 60, false, "Norma que lo modifica"},
        {"OBS_ERVA", fkData, ftMemo, 0, false, "Observaciones"},
        {"NOM_ENTI", fkData, ftString, 80, false, "Entidad"},
        {"DtfNmbEmpresa", fkLookup, ftString, 100, false, "Nombre Empresa"},
        {"DtfDesTmar", fkCalculated, ftString, 60, false, "Nombre Tipo"},
        {"DtfDesClaTmar", fkCalculated, ftString, 60, false, "Nombre Clasificación"},
        {"DtfNomModu", fkCalculated, ftString, 40, false, "Nombre Módulo"},
        {"DtfNomProg", fkCalculated, ftString, 40, false, "Nombre Tipología"},
        {"ADJ_GUID", fkData, ftString, 36, false, "ADJ_GUID"},
    };
    // Stops the test on a different count, as the loop would otherwise read past the end of rows.
    ASSERT_EQ(Lexar()->FieldCount(), int(std::size(rows)));
    for (int i = 0; i < Lexar()->FieldCount(); ++i) {
        const FieldRow& r = rows[i];
        TField* f = Lexar()->Fields(i);
        EXPECT_EQ(f->FieldName(), r.Name) << i;
        EXPECT_EQ(f->FieldKind(), r.Kind) << r.Name;
        EXPECT_EQ(f->DataType(), r.Type) << r.Name;
        if (r.Size) {
            EXPECT_EQ(f->Size(), r.Size) << r.Name;
        }
        EXPECT_EQ(f->Required(), r.Required) << r.Name;
        EXPECT_EQ(f->DisplayLabel(), QString::fromUtf8(r.Label)) << r.Name;
        EXPECT_EQ(f->Visible(), i != 23) << r.Name;
        // ADJ_GUID is a data field like the first 18 but has no origin, the same as the lookup and
        // calculated fields.
        EXPECT_EQ(f->Origin(), i < 18 ? QString::fromLatin1(r.Name) : QString()) << r.Name;
        // Company and number together form the key; the other fields keep the default flags.
        const bool key = i == 4 || i == 5;
        EXPECT_EQ(f->ProviderFlags(), key ? (pfInUpdate | pfInWhere | pfInKey) : DefaultProviderFlags) << r.Name;
    }
}

TEST_F(RegisterTest, ANewRecordIsStampedAndFocusesTheTypeCode)
{
    Abrir();
    // The stamp must lie between two readings of the clock, as its exact value cannot be known.
    const TDateTime antes = Now();
    Lexar()->Insert();
    const TDateTime despues = Now();
    EXPECT_EQ(F("COD_EMPR")->AsInteger(), Application->Tag());
    EXPECT_EQ(F("COD_EMPR")->AsInteger(), 1);
    EXPECT_EQ(F("ACT_USUA")->AsString(), "ADMIN");
    EXPECT_GE(F("ACT_HORA")->AsDateTime(), antes);
    EXPECT_LE(F("ACT_HORA")->AsDateTime(), despues);
    EXPECT_EQ(F("ACT_ESTA")->AsString(), "A");
    // Zero holds the place until the updates are applied and the server gives the number. As it is
    // not null, this required field does not appear among the empty ones.
    EXPECT_EQ(F("RMT_MARC")->AsInteger(), 0);
    for (const char* name : {"CAS_CONT", "DES_MARC", "NUM_MARC", "COD_TMAR", "CLA_TMAR", "FEC_MARC", "VIG_INIC",
             "VIG_FINA", "COD_MODU", "COD_PROG", "MOD_MARC", "OBS_ERVA", "NOM_ENTI", "ADJ_GUID"})
        EXPECT_TRUE(F(name)->IsNull()) << name;
    EXPECT_EQ(Screen->ActiveControl(), static_cast<TControl*>(FrmGnLexar->DBEdtCOD_TMAR));
}

TEST_F(RegisterTest, PostingListsEveryEmptyRequiredField)
{
    Abrir();
    Lexar()->Insert();
    // The labels follow the order of the fields, from DES_MARC to VIG_INIC. The stamps, the
    // company and the number are required too, but the insert has already filled them.
    const String expected = QStringLiteral("Debe Ingresar Los Siguientes Campos: ") + CR + QStringLiteral("Descripción")
        + CR + QStringLiteral("Número") + CR + QStringLiteral("Tipo") + CR + QStringLiteral("Clasificación") + CR
        + QStringLiteral("Fecha") + CR + QStringLiteral("Vigencia Inicial");
    EXPECT_EQ(Error([&] { Lexar()->Post(); }), expected);
    // A refused Post leaves the record in insert state, so what was typed is not lost.
    EXPECT_EQ(Lexar()->State(), dsInsert);

    NuevaNormaCompleta();
    F("VIG_INIC")->Clear();
    EXPECT_EQ(Error([&] { Lexar()->Post(); }),
        QStringLiteral("Debe Ingresar Los Siguientes Campos: ") + CR + QStringLiteral("Vigencia Inicial"));
}

TEST_F(RegisterTest, ANormWithOnlyRequiredFieldsReachesTheServerWithItsNumber)
{
    Abrir();
    NuevaNormaCompleta();
    Lexar()->Post();
    // The result is the number of records that failed, so 0 means the norm was stored.
    EXPECT_EQ(Lexar()->ApplyUpdates(0), 0);
    EXPECT_EQ(F("RMT_MARC")->AsInteger(), 5);  // the demo company 1 holds four norms
    EXPECT_EQ(F("DtfDesTmar")->AsString(), "Ley");
    // Reads the rows again, so the Locate below finds the norm as the server holds it and not the
    // local copy.
    Lexar()->Refresh();
    EXPECT_TRUE(Lexar()->Locate(QStringLiteral("RMT_MARC"), Variant(int32_t(5))));
    EXPECT_EQ(F("DES_MARC")->AsString(), "Norma de prueba");
}

// Start and end as seconds after a common base, which of them is set first, and whether the second
// one is accepted.
struct RangeCase {
    int InicSeconds;
    int FinaSeconds;
    bool FinaFirst;
    bool Accepted;
};

// GoogleTest finds this by its name and uses it to describe the case when a test fails.
void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << "start +" << c.InicSeconds << " s, end +" << c.FinaSeconds << " s, " << (c.FinaFirst ? "end" : "start")
        << " set first";
}

// Includes the order as well as both times, so {7200, 3600, true} gives "Start7200s End3600s
// EndFirst".
std::string RangeName(const RangeCase& c)
{
    return "Start" + std::to_string(c.InicSeconds) + "s End" + std::to_string(c.FinaSeconds) + "s "
        + (c.FinaFirst ? "EndFirst" : "StartFirst");
}

class ValidityRangeTest : public RegisterTest, public ::testing::WithParamInterface<RangeCase> { };

TEST_P(ValidityRangeTest, StartMustNotFollowEnd)
{
    Abrir();
    NuevaNormaCompleta();
    // With the start already filled in, setting the end first could be refused before the case
    // itself is tried.
    F("VIG_INIC")->Clear();
    const RangeCase& c = GetParam();
    const TDateTime base = EncodeDate(2024, 1, 1);
    // A TDateTime counts in days, so seconds are divided by 86400: 3600 gives 01:00 on the base
    // day.
    auto at = [&](int s) { return TDateTime(base.Value + s / 86400.0); };
    TField* first = F(c.FinaFirst ? "VIG_FINA" : "VIG_INIC");
    TField* second = F(c.FinaFirst ? "VIG_INIC" : "VIG_FINA");
    first->SetAsDateTime(at(c.FinaFirst ? c.FinaSeconds : c.InicSeconds));
    // A null date is noted as a zero TDateTime, which is also what the field must read as if the
    // value is refused.
    const TDateTime before = second->IsNull() ? TDateTime() : second->AsDateTime();
    // Only this second assignment can break the range. With {7200, 3600, true} the end is 01:00
    // and the start 02:00, so the start is refused and keeps its former value.
    const String error = Error([&] { second->SetAsDateTime(at(c.FinaFirst ? c.InicSeconds : c.FinaSeconds)); });
    if (c.Accepted) {
        EXPECT_EQ(error, "");
    } else {
        EXPECT_EQ(error, "Rango de Fechas Inconsistente!!");
        EXPECT_EQ(second->AsDateTime(), before);
    }
}

// Equal times are accepted and a start one second later is not, so the limit is checked to the
// second and from both sides.
INSTANTIATE_TEST_SUITE_P(Cases, ValidityRangeTest,
    ::testing::Values(RangeCase {3600, 3600, false, true}, RangeCase {3601, 3600, false, false},
        RangeCase {3600, 3601, false, true}, RangeCase {7200, 3600, true, false}, RangeCase {0, 86400, true, true}),
    TestNames::Named(RangeName));

TEST_F(RegisterTest, ClearingADateNeverRaises)
{
    Abrir();
    NuevaNormaCompleta();
    F("VIG_FINA")->SetAsDateTime(EncodeDate(2025, 1, 1));
    EXPECT_EQ(Error([&] { F("VIG_FINA")->Clear(); }), "");
    // The check still works after a clear: the end of 2000 lies before the start that the norm
    // has.
    EXPECT_EQ(Error([&] { F("VIG_FINA")->SetAsDateTime(EncodeDate(2000, 1, 1)); }), "Rango de Fechas Inconsistente!!");
    F("VIG_FINA")->Clear();
    EXPECT_EQ(Error([&] { F("VIG_INIC")->Clear(); }), "");
    // The same date passes now, because without a start there is nothing to compare it with.
    EXPECT_EQ(Error([&] { F("VIG_FINA")->SetAsDateTime(EncodeDate(2000, 1, 1)); }), "");
}

TEST_F(RegisterTest, EditingStampsAtOnceAndCancelRestores)
{
    Abrir();
    Lexar()->First();
    const String usuario = F("ACT_USUA")->AsString();
    const TDateTime hora = F("ACT_HORA")->AsDateTime();
    const int empresa = F("COD_EMPR")->AsInteger(), numero = F("RMT_MARC")->AsInteger();
    // Changed after the register was opened, so the stamp must take the user at the moment of the
    // edit.
    DtmGnLexar->gStCodiUsua = QStringLiteral("JPEREZ");
    Lexar()->Edit();
    // No field has been changed yet: Edit alone sets the stamps.
    EXPECT_EQ(F("ACT_USUA")->AsString(), "JPEREZ");
    EXPECT_EQ(F("ACT_ESTA")->AsString(), "M");
    EXPECT_GT(F("ACT_HORA")->AsDateTime(), hora);
    // The stamps must leave the key alone, or the change would be applied to another record.
    EXPECT_EQ(F("COD_EMPR")->AsInteger(), empresa);
    EXPECT_EQ(F("RMT_MARC")->AsInteger(), numero);
    Lexar()->Cancel();
    EXPECT_EQ(F("ACT_USUA")->AsString(), usuario);
    EXPECT_EQ(F("ACT_HORA")->AsDateTime(), hora);
    EXPECT_EQ(F("ACT_ESTA")->AsString(), "A");
}
TEST_F(RegisterTest, APastedValueThatDoesNotFitNamesTheFieldByItsLabel)
{
    Abrir();
    struct TCase {
        TDBEdit* Edit;
        const char* Pasted;
        const char* Message;
    };
    const TCase cases[] = {
        {FrmGnLexar->DBEdtCOD_TMAR, "ab", "'ab' no es un valor válido para el campo 'Tipo'"},
        {FrmGnLexar->DBEdit2, "31/02/2024", "'31/02/2024' no es un valor válido para el campo 'Fecha'"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Pasted);
        // Drops the edit the previous case left open with its bad text, so that each case starts
        // from a clean record.
        Lexar()->Cancel();
        Headless().ClearMessages();
        Simulate::Focus(c.Edit);
        c.Edit->UserSetText(QString::fromUtf8(c.Pasted));
        // Leaving the control is what converts the text; a value that does not fit gives one
        // message and the focus stays where it was.
        Simulate::Tab(c.Edit);
        ASSERT_EQ(Headless().Messages().size(), 1u);
        EXPECT_EQ(Headless().Messages()[0].Text, QString::fromUtf8(c.Message));
        EXPECT_EQ(Screen->ActiveControl(), c.Edit);
    }
}

}  // namespace

namespace {
// Stamps that cannot be set (a user code the server wrote back longer than ACT_USUA) stop the
// insert or the edit before it begins, whichever way the user starts it.
TEST_F(RegisterTest, StampsThatDoNotFitLeaveTheRegisterInBrowse)
{
    // The test keeps the path of its own database, so it can read the stored row directly and not
    // only through the dataset.
    TBaseArchivo base;
    Abrir(u"1", base.Ruta());
    const String guardado
        = QStringLiteral("SELECT DES_MARC || '|' || ACT_USUA || '|' || ACT_HORA || '|' || ACT_ESTA FROM GN_LEXAR "
                         "WHERE COD_EMPR = 1 AND RMT_MARC = 1");
    const String antes = base.Texto(guardado);
    const String hora = F("ACT_HORA")->AsString();
    // Thirteen characters, while ACT_USUA holds 8.
    DtmGnLexar->gStCodiUsua = QStringLiteral("USUARIO.LARGO");
    // Takes the expected message from the field's own conversion, so the test does not depend on
    // its wording; the check below makes sure that the code really is refused.
    const String mensaje = Error([&] { F("ACT_USUA")->ConvertText(DtmGnLexar->gStCodiUsua); });
    ASSERT_NE(mensaje, "");
    TYNavegador* nav = FrmGnLexar->YNvgdrFrm;
    // Three ways to begin: the edit button, the insert button, and typing in a control, which
    // starts an edit by itself.
    const std::vector<std::function<void()>> acciones = {
        [&] { Simulate::Click(nav->Button(nbEdit)); },
        [&] { Simulate::Click(nav->Button(nbInsert)); },
        [&] { Simulate::Type(FrmGnLexar->DBEdtNomFluj, QStringLiteral("x")); },
    };
    for (size_t i = 0; i < acciones.size(); ++i) {
        Headless().ClearMessages();
        acciones[i]();
        EXPECT_EQ(Lexar()->State(), dsBrowse) << i;
        ASSERT_EQ(Headless().Messages().size(), 1u) << i;
        EXPECT_EQ(Headless().Messages()[0].Text, mensaje) << i;
        EXPECT_EQ(F("RMT_MARC")->AsInteger(), 1) << i;
        EXPECT_EQ(F("ACT_USUA")->AsString(), "ADMIN") << i;
        EXPECT_EQ(F("ACT_HORA")->AsString(), hora) << i;
        EXPECT_EQ(F("ACT_ESTA")->AsString(), "A") << i;
        EXPECT_EQ(FrmGnLexar->DBEdtNomFluj->Text(), "Protección de datos personales") << i;
        // Nothing the user does next can save the record under its former stamps.
        Simulate::Type(FrmGnLexar->DBEdtNomFluj, QStringLiteral("y"));
        // Typing tried to begin another edit and was refused again, so this post finds nothing to
        // save: no change is pending and the stored row is the same as before.
        Simulate::Click(nav->Button(nbPost));
        EXPECT_EQ(Lexar()->ChangeCount(), 0) << i;
        EXPECT_EQ(base.Texto(guardado), antes) << i;
    }
}
}  // namespace
