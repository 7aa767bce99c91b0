/*
 * Checks the four lookup buttons of the form FrmGnLexar as a user presses them. A press builds the
 * button's query from the company in the application's tag or from the record's module, then opens
 * the capture dialog, and an accepted row goes into the record. It does so only while the record
 * is being edited or inserted, and the typology also needs a module.
 */
#include "LookupFixture.h"

#include "vcl/Application.h"

namespace {
class LookupButtonsTest : public LookupTest {
protected:
    TFrmGnLexar* f() const { return FrmGnLexar; }
    // Gives the record a module without the module's validation, which would refuse an unknown one.
    void ModuloSinValidar(int codigo)
    {
        // The handler is taken off for this one write and put back, so later writes to the field
        // are checked again.
        TField* modulo = F("COD_MODU");
        auto validar = modulo->OnValidate;
        modulo->OnValidate = nullptr;
        modulo->SetAsInteger(codigo);
        modulo->OnValidate = validar;
    }
    // Presses the button while a capture of it cancels; the query text it ran with.
    String Pulsar(TYPField* boton)
    {
        // Must come before the click, which does not return until the dialog has closed.
        AlMostrar({});
        boton->UserClick();
        EXPECT_EQ(boton->SQL()->Count(), 1);
        // The list's text ends its single line with "\r\n"; the two characters are cut off to
        // compare the bare query.
        return boton->SQL()->Text().chopped(2);
    }
};

TEST_F(LookupButtonsTest, TheTypeAndClassificationQueriesTakeTheCompanyOfEachPress)
{
    Abrir();
    Lexar()->Edit();
    const String tipo = QStringLiteral(" SELECT COD_TMAR, DES_TMAR FROM GN_TMARC  WHERE COD_EMPR = ");
    // The second company shows that the tag is read again at each press, and the minus sign that
    // the number goes into the text unchanged.
    for (int empresa : {7, -3}) {
        Application->SetTag(empresa);
        const String codigo = QString::number(empresa);
        EXPECT_EQ(Pulsar(f()->YPFNmTmarc), tipo + codigo + QStringLiteral("   AND TIP_OLOG = 'T'"));
        EXPECT_EQ(Pulsar(f()->YPFClaTmar), tipo + codigo + QStringLiteral("   AND TIP_OLOG = 'C'"));
        EXPECT_EQ(
            Pulsar(f()->YPFCOD_MODU), " SELECT COD_MODU, INI_MODU, NOM_MODU  FROM GN_MODUL  WHERE INS_MODU = 'S'");
    }
    // The capture opens the type query empty with its AND form first.
    EXPECT_EQ(Aperturas[0], tipo + QStringLiteral("7   AND TIP_OLOG = 'T'\r\n AND 1=0"));
    // Three presses for each of the two companies, each of which showed one dialog.
    EXPECT_EQ(Headless().ModalForms().size(), 6u);
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(LookupButtonsTest, TheTypologyQueryTakesTheRecordsModule)
{
    Abrir();
    Lexar()->Edit();
    // Code 12 only has to appear in the query text, so the module need not exist.
    ModuloSinValidar(12);
    EXPECT_EQ(Pulsar(f()->YPFCOD_PROG), " SELECT COD_PROG, NOM_PROG  FROM GN_PROGR  WHERE COD_MODU =12");
    EXPECT_TRUE(Mensajes().empty());
}

// This record has no module either, yet the typology button gives no message: the state is checked
// before the module. The text "previa" proves that the query was not rebuilt.
TEST_F(LookupButtonsTest, NothingHappensWhileTheRecordIsBrowsed)
{
    Abrir(u"2");
    ASSERT_EQ(Lexar()->State(), dsBrowse);
    ASSERT_TRUE(F("COD_MODU")->IsNull());
    for (TYPField* b : {f()->YPFNmTmarc, f()->YPFClaTmar, f()->YPFCOD_MODU, f()->YPFCOD_PROG}) {
        b->SQL()->SetText(QStringLiteral("previa"));
        b->UserClick();
        EXPECT_EQ(b->SQL()->Text(), "previa\r\n") << b->Name().toStdString();
    }
    EXPECT_TRUE(Headless().ModalForms().empty());
    EXPECT_TRUE(Mensajes().empty());
}

// A new record has no module, so the press ends with the message and leaves query and state alone.
// The module button then works from that same state, so the user can go on as told.
TEST_F(LookupButtonsTest, TheTypologyNeedsAModuleFirst)
{
    Abrir();
    Lexar()->Insert();
    f()->YPFCOD_PROG->SQL()->SetText(QStringLiteral("previa"));
    f()->YPFCOD_PROG->UserClick();
    EXPECT_EQ(Mensajes(), std::vector<String>({"Primero Debe Seleccionar Módulo!!"}));
    EXPECT_EQ(f()->YPFCOD_PROG->SQL()->Text(), "previa\r\n");
    EXPECT_TRUE(Headless().ModalForms().empty());
    EXPECT_EQ(Lexar()->State(), dsInsert);
    AlMostrar({});
    f()->YPFCOD_MODU->UserClick();
    EXPECT_EQ(Headless().ModalForms(), std::vector<String>({"Captura"}));
}

// The query's column has the same name as a field of the record, COD_TMAR, but its value must go
// to CLA_TMAR alone. The description field then shows the name of the new code.
TEST_F(LookupButtonsTest, AClassificationFillsClaTmarOnly)
{
    Abrir();
    Lexar()->Edit();
    ASSERT_EQ(F("COD_TMAR")->AsInteger(), 1);
    String caption, titulo;
    AlMostrar([&] {
        caption = Captura->Caption();
        titulo = Captura->CdsTmp->Fields(1)->DisplayLabel();
        IrA("COD_TMAR", 6);
        Aceptar();
    });
    f()->YPFClaTmar->UserClick();
    EXPECT_EQ(caption, "Clasificaciones de Marco Normativo");
    EXPECT_EQ(titulo, "Nombre ");
    EXPECT_EQ(F("CLA_TMAR")->AsInteger(), 6);
    EXPECT_EQ(F("COD_TMAR")->AsInteger(), 1);
    EXPECT_EQ(F("DtfDesClaTmar")->AsString(), "Ambiental");
    EXPECT_TRUE(Mensajes().empty());
}

// A typology belongs to a module, so the old one must go when the module changes. The next lookup
// then offers just the two typologies of module 3.
TEST_F(LookupButtonsTest, AModuleClearsTheTypologyAndNarrowsTheNextTypologyLookup)
{
    Abrir();
    Lexar()->Edit();
    ASSERT_FALSE(F("COD_PROG")->IsNull());
    AlMostrar([] {
        IrA("COD_MODU", 3);
        Aceptar();
    });
    f()->YPFCOD_MODU->UserClick();
    EXPECT_EQ(F("COD_MODU")->AsInteger(), 3);
    EXPECT_TRUE(F("COD_PROG")->IsNull());

    QStringList programas;
    AlMostrar([&] {
        for (Captura->CdsTmp->First(); !Captura->CdsTmp->Eof(); Captura->CdsTmp->Next())
            programas << Trim(Captura->CdsTmp->FieldByName(QStringLiteral("COD_PROG"))->AsString());
        IrA("COD_PROG", String(QStringLiteral("YNoLiqui")));
        Aceptar();
    });
    f()->YPFCOD_PROG->UserClick();
    // The query sets no order, so the names are sorted before they are compared.
    programas.sort();
    EXPECT_EQ(programas, QStringList({"YNoEmple", "YNoLiqui"}));
    EXPECT_EQ(Trim(F("COD_PROG")->AsString()), "YNoLiqui");
    EXPECT_TRUE(Mensajes().empty());
}
}  // namespace
