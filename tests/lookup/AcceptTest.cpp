/*
 * Checks what accepting a row of the capture dialog does to the lookup button that opened it and
 * to the record behind it. A test gives a button its query, the columns to read in Variables and
 * the target fields in Destino, then opens the dialog, goes to a row and accepts. Afterwards it
 * compares the gathered Valores, the record's fields and the messages. The record starts with
 * COD_TMAR 1, so a 1 at the end means that the field kept or got back its value. Writing needs the
 * record in edit state, which the tests set before they capture.
 */
#include "LookupFixture.h"

#include "tests/support/TestNames.h"
#include "vcl/Dialogs.h"

namespace {
const char* const kTipos = " SELECT COD_TMAR, DES_TMAR FROM GN_TMARC  WHERE COD_EMPR = 1   AND TIP_OLOG = 'T'";

class AcceptTest : public LookupTest {
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        Abrir();
        // The expected codes below rest on this start value; with another one, "unchanged" and
        // "written" could not be told apart.
        ASSERT_EQ(F("COD_TMAR")->AsInteger(), 1);
    }
    // Captures the type of code 2 ("Decreto").
    bool AceptarDecreto(TYPField* b)
    {
        return Capturar(b, [] {
            IrA("COD_TMAR", 2);
            Aceptar();
        });
    }
};

// One button set-up and what accepting the row 2, "Decreto", leaves behind.
struct MessageCase {
    std::vector<const char*> Variables, Destino;
    bool Target;
    const char* Mensaje;  // "" for none; a leading '~' asks only that the text contains the rest
    // An empty list means that the old entry "previo" is still there, not that Valores ends up
    // empty.
    std::vector<const char*> Valores;
    // An empty text means that the field keeps the value it had before the capture.
    const char* NumMarc;  // what NUM_MARC holds afterwards
    int CodTmar;
};

void PrintTo(const MessageCase& c, std::ostream* os)
{
    *os << "variables " << TestNames::QuotedList(c.Variables);
    if (c.Target)
        *os << " into " << TestNames::QuotedList(c.Destino);
    else
        *os << ", no target";
}

// Keeps two set-ups apart that both lack target fields: no target dataset gives "NoTarget", a
// target with an empty Destino gives "to Nothing".
std::string MessageName(const MessageCase& c)
{
    const std::string variables = c.Variables.empty() ? "NoVariables" : TestNames::Joined(c.Variables);
    if (!c.Target)
        return variables + " NoTarget";
    return variables + " to " + (c.Destino.empty() ? "Nothing" : TestNames::Joined(c.Destino));
}
class MessageTest : public AcceptTest, public ::testing::WithParamInterface<MessageCase> { };

// Lines are handled in order and the first bad one ends the work, but what earlier lines gathered
// and wrote stays. The capture still counts as accepted, whatever the message.
TEST_P(MessageTest, StopsAtTheFirstWronglySetUpLine)
{
    const MessageCase& c = GetParam();
    Lexar()->Edit();
    const String numMarc = F("NUM_MARC")->AsString();
    // Without a target the record is in edit state all the same, so an unchanged field comes from
    // the missing target and not from the state.
    TYPField* b = Boton({kTipos}, {}, {}, c.Target ? Lexar() : nullptr);
    for (const char* v : c.Variables)
        b->Variables()->Add(QString::fromLatin1(v));
    for (const char* d : c.Destino)
        b->Destino()->Add(QString::fromLatin1(d));
    b->Valores()->Add(QStringLiteral("previo"));

    EXPECT_TRUE(AceptarDecreto(b));
    const std::vector<String> mensajes = Mensajes();
    const String esperado = QString::fromLatin1(c.Mensaje);
    if (esperado.isEmpty()) {
        EXPECT_TRUE(mensajes.empty());
    } else {
        ASSERT_EQ(mensajes.size(), 1u);
        // For a lone "~" the rest is empty and every text contains it, so that case asks for
        // exactly one message of whatever wording.
        if (esperado.startsWith(u'~'))
            EXPECT_TRUE(mensajes[0].contains(esperado.mid(1))) << mensajes[0].toStdString();
        else
            EXPECT_EQ(mensajes[0], esperado);
    }
    QStringList valores;
    for (const char* v : c.Valores)
        valores << QString::fromUtf8(v);
    EXPECT_EQ(b->Valores()->ToQStringList(), valores.isEmpty() ? QStringList({"previo"}) : valores);
    EXPECT_EQ(F("NUM_MARC")->AsString(), *c.NumMarc ? QString::fromLatin1(c.NumMarc) : numMarc);
    EXPECT_EQ(F("COD_TMAR")->AsInteger(), c.CodTmar);
}

INSTANTIATE_TEST_SUITE_P(Messages, MessageTest,
    ::testing::Values(MessageCase {{"cod_tmar", " \t"}, {"COD_TMAR", "NUM_MARC"}, true,
                          "[Error en VARIABLES][Linea (2) vacia ]", {"2"}, "", 2},
        MessageCase {{"DES_TMAR", "nada"}, {"NUM_MARC", "COD_TMAR"}, true,
            "[Error en VARIABLES][no existe variable <NADA> en Query ]", {"Decreto"}, "Decreto", 1},
        // Without a target no column is looked for first: the dataset's own error.
        MessageCase {{"nada"}, {}, false, "~NADA", {}, "", 1},
        MessageCase {{"COD_TMAR", "DES_TMAR", "COD_TMAR"}, {"COD_TMAR", "num_marc", " "}, true,
            "[Error en DESTINO][Linea (3) vacia ]", {"2", "Decreto", "2"}, "Decreto", 2},
        // Without a target Destino is never read.
        MessageCase {{"COD_TMAR", "DES_TMAR"}, {}, false, "", {"2", "Decreto"}, "", 1},
        MessageCase {{}, {}, true, "", {}, "", 1},
        // A Destino shorter than Variables: the list's index error once the value is gathered.
        MessageCase {{"COD_TMAR", "DES_TMAR"}, {"COD_TMAR"}, true, "~", {"2", "Decreto"}, "", 2}),
    TestNames::Named(MessageName));

struct LookUpCase {
    const char* LookUpField;
    bool Editando;
    const char* Valor;  // LookUpValue afterwards
    // Counts one dialog for each written line, so a wrong name with two target fields gives 2.
    int Dialogos;  // error dialogs about the LookUpField
};

void PrintTo(const LookUpCase& c, std::ostream* os)
{
    *os << "LookUpField " << TestNames::Quoted(c.LookUpField) << (c.Editando ? ", editing" : ", browsing");
}

std::string LookUpName(const LookUpCase& c)
{
    const std::string field = TestNames::Identifier(c.LookUpField);
    return (field.empty() ? "NoLookUpField" : field) + (c.Editando ? " Editing" : " Browsing");
}
class LookUpFieldTest : public AcceptTest, public ::testing::WithParamInterface<LookUpCase> { };

// The button reads two columns into two fields, and the LookUpField is looked up along with each
// write. When the record is only browsed nothing is written, so LookUpValue stays as it was, yet
// Valores is still gathered.
TEST_P(LookUpFieldTest, FillsTheLookUpValueForEveryWrittenLine)
{
    const LookUpCase& c = GetParam();
    if (c.Editando)
        Lexar()->Edit();
    TYPField* b = Boton({kTipos}, {"COD_TMAR", "DES_TMAR"}, {"COD_TMAR", "NUM_MARC"}, Lexar());
    b->SetLookUpField(QString::fromLatin1(c.LookUpField));
    // This text shows whether LookUpValue was touched: it survives an unknown field, while an
    // empty LookUpField replaces it with an empty text.
    b->SetLookUpValue(QStringLiteral("viejo"));
    const String numMarc = F("NUM_MARC")->AsString();

    EXPECT_TRUE(AceptarDecreto(b));
    EXPECT_EQ(b->LookUpValue(), QString::fromLatin1(c.Valor));
    // The message repeats the name as it was set, so " NADA" appears with its leading blank.
    const String texto = QStringLiteral(" Error de parametrización de componente [YPFPrueba] campo LookUpField [")
        + QString::fromLatin1(c.LookUpField) + QStringLiteral("] no encontrado en query de consulta ");
    ASSERT_EQ(int(Headless().Messages().size()), c.Dialogos);
    for (const TMessageRecord& m : Headless().Messages()) {
        EXPECT_EQ(m.Text, texto);
        EXPECT_EQ(m.Type, mtError);
        EXPECT_EQ(m.Buttons, TMsgDlgButtons {mbOK});
    }
    EXPECT_EQ(b->Valores()->ToQStringList(), QStringList({"2", "Decreto"}));
    EXPECT_EQ(F("COD_TMAR")->AsInteger(), c.Editando ? 2 : 1);
    EXPECT_EQ(F("NUM_MARC")->AsString(), c.Editando ? QStringLiteral("Decreto") : numMarc);
}

// The name " des_tmar " finds DES_TMAR, so outer blanks and case do not matter.
INSTANTIATE_TEST_SUITE_P(LookUpFields, LookUpFieldTest,
    ::testing::Values(LookUpCase {"", true, "", 0}, LookUpCase {"DES_TMAR", true, "Decreto", 0},
        LookUpCase {" des_tmar ", true, "Decreto", 0}, LookUpCase {" NADA", true, "viejo", 2},
        LookUpCase {"DES_TMAR", false, "viejo", 0}),
    TestNames::Named(LookUpName));

struct TagCase {
    int64_t Tag;
    bool Existe;  // whether the chosen code passes the field's validation
};

void PrintTo(const TagCase& c, std::ostream* os)
{
    *os << "tag " << c.Tag << (c.Existe ? ", an existing code" : ", a missing code");
}

std::string TagName(const TagCase& c)
{
    return "Tag" + TestNames::Number(c.Tag) + (c.Existe ? " ExistingCode" : " MissingCode");
}
class FieldTagTest : public AcceptTest, public ::testing::WithParamInterface<TagCase> { };

// While the field takes its value its tag is 1000 higher, and afterwards it is back, even if the
// validation failed: 7 is seen as 1007, -1 as 999 and 70000 as 71000.
TEST_P(FieldTagTest, RaisesTheTargetTagWhileItTakesItsValue)
{
    const TagCase& c = GetParam();
    Lexar()->Edit();
    TField* destino = F("COD_TMAR");
    destino->SetTag(c.Tag);
    std::vector<int64_t> vistos;
    auto validar = destino->OnValidate;
    // The wrapper notes the tag and then calls the former handler, so the field's real check still
    // decides about the code.
    destino->OnValidate = [&, validar](TField* f) {
        vistos.push_back(f->Tag());
        validar(f);
    };
    // Type 5 becomes 99, a code that does not exist.
    TYPField* b = Boton({" SELECT CASE WHEN COD_TMAR = 5 THEN 99 ELSE COD_TMAR END AS COD_TMAR FROM GN_TMARC"
                         "  WHERE COD_EMPR = 1   AND TIP_OLOG = 'T'"},
        {"COD_TMAR"}, {"COD_TMAR"}, Lexar());
    EXPECT_TRUE(Capturar(b, [&] {
        IrA("COD_TMAR", c.Existe ? 3 : 99);
        Aceptar();
    }));
    // A single entry also proves that the field was validated once and not again when the tag was
    // put back.
    EXPECT_EQ(vistos, std::vector<int64_t>({c.Tag + 1000}));
    EXPECT_EQ(destino->Tag(), c.Tag);
    // A refused 99 leaves the former 1 in the field.
    EXPECT_EQ(destino->AsInteger(), c.Existe ? 3 : 1);
    if (c.Existe)
        EXPECT_TRUE(Mensajes().empty());
    else
        EXPECT_EQ(Mensajes(), std::vector<String>({"No existe el Tipo de Marco Normativo. 99"}));
    // The value is gathered before the field is written, so the refused 99 is in Valores too.
    EXPECT_EQ(b->Valores()->ToQStringList(), QStringList({c.Existe ? "3" : "99"}));
}

INSTANTIATE_TEST_SUITE_P(Tags, FieldTagTest,
    ::testing::Values(TagCase {7, true}, TagCase {7, false}, TagCase {-1, false}, TagCase {70000, true}),
    TestNames::Named(TagName));

// The refused 99 leaves the dialog open with no modal result, and the second double-click takes
// code 2. Valores is not emptied between the attempts, so it ends as 99 and 2.
TEST_F(AcceptTest, AValidationErrorOnADoubleClickKeepsTheDialogForAnotherPick)
{
    Lexar()->Edit();
    TYPField* b = Boton({" SELECT CASE WHEN COD_TMAR = 5 THEN 99 ELSE COD_TMAR END AS COD_TMAR FROM GN_TMARC"
                         "  WHERE COD_EMPR = 1   AND TIP_OLOG = 'T'"},
        {"COD_TMAR"}, {"COD_TMAR"}, Lexar());
    TModalResult tras = mrOk;
    const bool aceptado = Capturar(b, [&] {
        IrA("COD_TMAR", 99);
        Captura->DBGrid1->UserDblClickCell(0, FilaActual());
        // Read between the two picks, as the second one changes it.
        tras = Captura->ModalResult();
        IrA("COD_TMAR", 2);
        Captura->DBGrid1->UserDblClickCell(0, FilaActual());
    });
    EXPECT_EQ(tras, mrNone);
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(Mensajes(), std::vector<String>({"No existe el Tipo de Marco Normativo. 99"}));
    EXPECT_EQ(b->Valores()->ToQStringList(), QStringList({"99", "2"}));
    EXPECT_EQ(F("COD_TMAR")->AsInteger(), 2);
}
}  // namespace
