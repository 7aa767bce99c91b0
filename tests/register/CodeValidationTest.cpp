/*
 * Checks how the register validates codes, computes the names shown beside them and copes with
 * texts longer than its fields. The parameterised test sets one code on a complete new norm and
 * compares the error, the field and its description. Other tests follow the link between module
 * and typology and run a chain of user steps in which each step starts from the state the previous
 * one left. The last test alters a database file before the module opens it, then follows the long
 * texts through display, navigation and saving.
 */
#include "RegisterFixture.h"

#include "dbctrls/DBCtrls.h"
#include "suite/comp/Uynavegador.h"
#include "suite/comp/Ypfield.h"
#include "tests/support/TestNames.h"
#include "vcl/Application.h"
#include "vcl/HeadlessWidgetSet.h"
#include "vcl/Simulate.h"

#include <array>

namespace {
// One code to set and its expected outcome. A refused case gives the message in Error and leaves
// the two description members empty, as the test does not read them then.
struct CodeCase {
    const char16_t* Empresa;
    const char* Field;
    const char* Value;
    const char* Error;  // "" when the code is accepted
    const char* Description;  // the description field and its text after an accepted code
    const char* DescriptionText;
};

// GoogleTest finds this overload through the argument's namespace and prints the case with it
// instead of its raw bytes.
void PrintTo(const CodeCase& c, std::ostream* os)
{
    *os << c.Field << " = " << TestNames::Quoted(c.Value) << " in company " << TestNames::Quoted(c.Empresa);
}

// Field, value and company together keep the names distinct, which GoogleTest requires within a
// suite.
std::string CodeName(const CodeCase& c)
{
    return std::string(c.Field) + ' ' + c.Value + " Company" + TestNames::Identifier(c.Empresa);
}

class CodeValidationTest : public RegisterTest, public ::testing::WithParamInterface<CodeCase> { };

TEST_P(CodeValidationTest, ChecksEachCodeOnTheServer)
{
    const CodeCase& c = GetParam();
    Abrir(c.Empresa);
    NuevaNormaCompleta();
    TField* field = F(c.Field);
    // The value is kept as a Variant and not as text, so that a null field can be told from an
    // empty one when a refused code must leave it unchanged.
    const Variant before = field->AsVariant();
    // Error gives the message of the exception the action raises, or an empty text when there is
    // none, so one comparison serves accepted and refused codes.
    EXPECT_EQ(Error([&] { field->SetAsString(QString::fromUtf8(c.Value)); }), QString::fromUtf8(c.Error));
    if (*c.Error) {
        EXPECT_EQ(field->AsVariant(), before);
    } else {
        EXPECT_EQ(field->AsString(), QString::fromUtf8(c.Value));
        // Trimming makes the comparison independent of blanks that pad the name.
        EXPECT_EQ(Trim(F(c.Description)->AsString()), QString::fromUtf8(c.DescriptionText));
    }
}

// In company 1, code 6 is refused as a type but accepted as a classification, which shows that the
// two fields are checked against different sets of codes. The value that follows each message is
// the refused code itself.
INSTANTIATE_TEST_SUITE_P(Codes, CodeValidationTest,
    ::testing::Values(CodeCase {u"1", "COD_TMAR", "2", "", "DtfDesTmar", "Decreto"},
        CodeCase {u"1", "COD_TMAR", "6", "No existe el Tipo de Marco Normativo. 6", "", ""},
        CodeCase {u"3", "COD_TMAR", "4", "No existe el Tipo de Marco Normativo. 4", "", ""},
        CodeCase {u"1", "CLA_TMAR", "6", "", "DtfDesClaTmar", "Ambiental"},
        CodeCase {u"1", "CLA_TMAR", "4", "No existe la Clasificación de Marco Normativo. 4", "", ""},
        CodeCase {u"1", "COD_MODU", "2", "", "DtfNomModu", "Contabilidad"},
        CodeCase {u"1", "COD_MODU", "4", "No existe el Módulo ó No Se Encuentra Instalado. 4", "", ""},
        CodeCase {u"1", "COD_PROG", "NOEXISTE", "No existe la Tipología. NOEXISTE", "", ""}),
    TestNames::Named(CodeName));

TEST_F(RegisterTest, AModuleCodeClearsTheTypologyOnlyWhenAccepted)
{
    Abrir();
    NuevaNormaCompleta();
    F("COD_MODU")->SetAsInteger(3);
    F("COD_PROG")->SetAsString(QStringLiteral("YNoEmple"));
    EXPECT_EQ(Trim(F("DtfNomProg")->AsString()), "Empleados");
    // Module 4 is refused, so the typology entered under module 3 has to survive.
    EXPECT_NE(Error([&] { F("COD_MODU")->SetAsInteger(4); }), "");
    EXPECT_EQ(F("COD_PROG")->AsString(), "YNoEmple");
    // The module already holds 3. Setting it again still clears the typology, so what counts is
    // that a code is accepted and not that it differs.
    F("COD_MODU")->SetAsInteger(3);
    EXPECT_TRUE(F("COD_PROG")->IsNull());
    F("COD_PROG")->SetAsString(QStringLiteral("YNoEmple"));
    // Removing the module clears the typology too, which is why the code was set again just
    // before.
    F("COD_MODU")->Clear();
    EXPECT_TRUE(F("COD_PROG")->IsNull());
}

TEST_F(RegisterTest, TheTypologyIsCheckedByItsCodeAloneAndDescribedOnlyWithAModule)
{
    Abrir();
    NuevaNormaCompleta();
    F("COD_MODU")->SetAsInteger(3);
    F("COD_PROG")->SetAsString(QStringLiteral("YCoPlanc"));  // a program of another module passes
    EXPECT_EQ(Trim(F("DtfNomProg")->AsString()), "Plan de Cuentas");
    F("COD_MODU")->Clear();
    // Clearing the module also emptied the typology, so the code is entered again. It is accepted
    // without a module, but its name stays empty.
    F("COD_PROG")->SetAsString(QStringLiteral("YCoPlanc"));
    EXPECT_EQ(F("DtfNomProg")->AsString(), "");
    EXPECT_EQ(F("DtfNomModu")->AsString(), "");
}

TEST_F(RegisterTest, DescriptionsOfStoredNormsAreComputed)
{
    Abrir();
    // The description fields follow the current record, so moving to norm 3 is enough to have them
    // computed for it.
    ASSERT_TRUE(Lexar()->Locate(QStringLiteral("RMT_MARC"), Variant(int32_t(3))));
    EXPECT_EQ(F("DtfDesTmar")->AsString(), "Ley");
    EXPECT_EQ(F("DtfDesClaTmar")->AsString(), "Tributaria");
    EXPECT_EQ(Trim(F("DtfNomModu")->AsString()), "Contabilidad");
    EXPECT_EQ(Trim(F("DtfNomProg")->AsString()), "Plan de Cuentas");
    EXPECT_EQ(F("DtfNmbEmpresa")->AsString(), "Yelvan Servicios Jurídicos S.A.S.");
}

TEST_F(RegisterTest, TheNamesBesideTheCodesFollowEachAcceptedCode)
{
    Abrir();
    TFrmGnLexar* f = FrmGnLexar;
    ASSERT_EQ(F("RMT_MARC")->AsInteger(), 1);
    // Types a code (nothing: clears it) and leaves the edit, as the user does.
    auto teclear = [f](TDBEdit* edit, const char* texto) {
        // One Backspace is enough to clear, because the step that does so finds the single
        // character 2 typed by the step before.
        Simulate::Focus(edit);
        if (*texto)
            Simulate::Type(edit, QString::fromUtf8(texto));
        else
            Simulate::Backspace(edit);
        // Leaving a data-aware edit writes its text to the field, and that is what starts the
        // check of the code.
        Simulate::Focus(f->DBEdtNomFluj);
    };
    // The steps run in order on shared state, so moving one changes what the later ones expect.
    // For example, "module typed" expects an empty typology name because accepting module 3 clears
    // the stored typology, and "cancelled" brings back the four stored names at once.
    const struct {
        const char* paso;
        std::function<void()> hacer;
        std::array<const char*, 4> nombres;  // type, classification, module, typology
    } pasos[] = {
        {"as stored", [] {}, {"Ley", "Comercial", "General", "Marco Normativo"}},
        {"type typed", [&] { teclear(f->DBEdtCOD_TMAR, "2"); }, {"Decreto", "Comercial", "General", "Marco Normativo"}},
        {"type cleared", [&] { teclear(f->DBEdtCOD_TMAR, ""); }, {"", "Comercial", "General", "Marco Normativo"}},
        {"classification picked", [&] { ElegirEnLookup(f->YPFClaTmar, "COD_TMAR", 6); },
            {"", "Ambiental", "General", "Marco Normativo"}},
        {"type picked", [&] { ElegirEnLookup(f->YPFNmTmarc, "COD_TMAR", 3); },
            {"Resolución", "Ambiental", "General", "Marco Normativo"}},
        {"module typed", [&] { teclear(f->DBEdtCOD_MODU, "3"); }, {"Resolución", "Ambiental", "Nómina", ""}},
        {"typology typed", [&] { teclear(f->DBEdtCOD_PROG, "YNoEmple"); },
            {"Resolución", "Ambiental", "Nómina", "Empleados"}},
        {"cancelled", [f] { f->YNvgdrFrm->Button(nbCancel)->UserClick(); },
            {"Ley", "Comercial", "General", "Marco Normativo"}},
        {"new record", [f] { f->YNvgdrFrm->Button(nbInsert)->UserClick(); }, {"", "", "", ""}},
    };
    // The order must be that of nombres, since both arrays are read with the same index.
    const TDBEdit* edits[] = {f->DBEdtDesCodMarc, f->DBEdtDesClaMarc, f->DBEdtDtfNomModu, f->DBEdtDtfNomProg};
    for (const auto& p : pasos) {
        p.hacer();
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(Trim(edits[i]->Text()), QString::fromUtf8(p.nombres[i])) << p.paso << ", name " << i;
    }
    // The streamed part is evaluated when the check fails, so back() is not called on an empty
    // list.
    EXPECT_TRUE(Headless().Messages().empty()) << Headless().Messages().back().Text.toStdString();
}

TEST_F(RegisterTest, ACompanyWithoutGeneralParametersIsReported)
{
    Abrir(u"3");
    const auto& log = Headless().Messages();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().Text, "No existe regisro en Parámetros Generales de Yelvan.");
    // Lacking parameters does not stop the open: the dataset is active with no rows, and the
    // company is still the chosen one.
    EXPECT_TRUE(DtmGnLexar->QryGnPayel->Active());
    EXPECT_TRUE(DtmGnLexar->QryGnPayel->IsEmpty());
    EXPECT_EQ(Application->Tag(), 3);
}
}  // namespace

namespace {
// Lengthens inicio to exactly largo characters with pieces of eleven, the last one cut to fit; a
// longer inicio comes back whole. Largo("Ley", 75) goes from 3 to 69 in six pieces and then takes
// 6 more characters. When one character remains, the text ends in a blank: "Ministerio" at 99
// needs 89, which is eight pieces and one blank.
String Largo(const char* inicio, int largo)
{
    String s = QString::fromUtf8(inicio);
    while (s.size() < largo)
        s += QStringLiteral(" abcdefghij").left(largo - s.size());
    return s;
}

// Another program wrote names and texts longer than the module's fields straight into the database;
// SQLite keeps them whole. The first norm carries them, and so does the one the navigator moves to.
TEST_F(RegisterTest, TextsFromTheServerLongerThanTheirFieldsOpenAndShowWhole)
{
    // The database is a file that both this object and the module can reach through its path. The
    // updates come before Abrir, so the module meets the long texts on its first read.
    TBaseArchivo base;
    const String tipo = Largo("Ley", 75), clase = Largo("Comercial", 70), modulo = Largo("General", 55),
                 programa = Largo("Marco Normativo", 52), empresa = Largo("Empresa", 130),
                 decreto = Largo("Decreto", 61), descripcion = Largo("Decreto Único", 90),
                 entidad = Largo("Ministerio", 99);
    // TIP_OLOG separates types (T) from classifications (C) within one table. Codes 1 and 3 belong
    // to the first norm, and code 2 is the type of the second. Passing the three texts to one arg
    // call replaces all the marks in a single pass, so a percent sign inside a text would do no
    // harm.
    base.Ejecutar(
        QStringLiteral("UPDATE GN_TMARC SET DES_TMAR = '%1' WHERE COD_EMPR = 1 AND COD_TMAR = 1 AND TIP_OLOG = 'T';"
                       "UPDATE GN_TMARC SET DES_TMAR = '%2' WHERE COD_EMPR = 1 AND COD_TMAR = 3 AND TIP_OLOG = 'C';"
                       "UPDATE GN_TMARC SET DES_TMAR = '%3' WHERE COD_EMPR = 1 AND COD_TMAR = 2 AND TIP_OLOG = 'T';")
            .arg(tipo, clase, decreto));
    base.Ejecutar(
        QStringLiteral("UPDATE GN_MODUL SET NOM_MODU = '%1' WHERE COD_MODU = 1;"
                       "UPDATE GN_PROGR SET NOM_PROG = '%2' WHERE COD_PROG = 'YGnLexar';"
                       "UPDATE GN_EMPRE SET NOM_EMPR = '%3' WHERE COD_EMPR = 1;"
                       "UPDATE GN_LEXAR SET DES_MARC = '%4', NOM_ENTI = '%5' WHERE COD_EMPR = 1 AND RMT_MARC = 2;")
            .arg(modulo, programa, empresa, descripcion, entidad));

    Abrir(u"1", base.Ruta());
    EXPECT_TRUE(Headless().Messages().empty()) << Headless().Messages()[0].Text.toStdString();
    ASSERT_TRUE(Lexar()->Active());
    EXPECT_EQ(Lexar()->RecordCount(), 4);
    ASSERT_EQ(F("RMT_MARC")->AsInteger(), 1);
    // Both the field and the edit are compared, since a text could be cut in either. These four
    // texts do not end in a blank, so trimming takes nothing from the expected side.
    const std::pair<TDBEdit*, String> primera[]
        = {{FrmGnLexar->DBEdtDesCodMarc, tipo}, {FrmGnLexar->DBEdtDesClaMarc, clase},
            {FrmGnLexar->DBEdtDtfNomModu, modulo}, {FrmGnLexar->DBEdtDtfNomProg, programa}};
    for (const auto& [edit, texto] : primera) {
        EXPECT_EQ(Trim(edit->Field()->AsString()), texto) << edit->Name().toStdString();
        EXPECT_EQ(Trim(edit->Text()), texto) << edit->Name().toStdString();
    }
    EXPECT_EQ(F("DtfNmbEmpresa")->AsString(), empresa);

    Simulate::Click(FrmGnLexar->YNvgdrFrm->Button(nbNext));
    EXPECT_TRUE(Headless().Messages().empty());
    ASSERT_EQ(F("RMT_MARC")->AsInteger(), 2);
    EXPECT_EQ(FrmGnLexar->DBEdtDesCodMarc->Text(), decreto);
    EXPECT_EQ(FrmGnLexar->DBEdtNomFluj->Text(), descripcion);
    EXPECT_EQ(FrmGnLexar->DBEdit6->Text(), entidad);

    // The user may save the norm; only what is typed is held to the field's size.
    Simulate::Type(FrmGnLexar->DBEdit3, QStringLiteral("Ley 2"));
    Simulate::Click(FrmGnLexar->YNvgdrFrm->Button(nbPost));
    EXPECT_TRUE(Headless().Messages().empty());
    // The row is read back from the database itself, which shows that saving a new MOD_MARC did
    // not shorten the two long texts beside it.
    EXPECT_EQ(base.Texto(QStringLiteral("SELECT MOD_MARC || '|' || DES_MARC || '|' || NOM_ENTI FROM GN_LEXAR "
                                        "WHERE COD_EMPR = 1 AND RMT_MARC = 2")),
        QStringLiteral("Ley 2|") + descripcion + u'|' + entidad);
    // The record must be in edit state before SetText. The 61 typed characters are refused
    // although the stored text has 90, and that stored text stays. Cancel then leaves no pending
    // edit for the close.
    Lexar()->Edit();
    EXPECT_NE(Error([&] { F("DES_MARC")->SetText(Largo("Nueva", 61)); }), "");
    EXPECT_EQ(F("DES_MARC")->AsString(), descripcion);
    Lexar()->Cancel();
}
}  // namespace
