/*
 * Checks how help keys and field keys are tied to labels and what a click on a label shows. Help
 * keys come as an array matched to the labels by position, while a field key is given to one label
 * at a time; the two are kept apart. The last test destroys a label and then the component, to
 * prove that neither relies on the other still being there.
 */
#include "SuiteCompFixture.h"

#include "suite/comp/Yinfoayuda.h"
#include "vcl/StdCtrls.h"

class InfoAyudaTest : public SuiteCompTest {
protected:
    void SetUp() override
    {
        SuiteCompTest::SetUp();
        FAyuda = new TYInfoAyuda(FForma);
        // The creation order matters: the label at index i gets the key at index i.
        for (const char* caption : {"Tipo", "Clasificación", "Módulo", "Tipología"}) {
            auto* l = new TLabel(FForma);
            l->SetParent(FForma);
            l->SetCaption(QString::fromUtf8(caption));
            FLabels.push_back(l);
        }
    }

    TYInfoAyuda* FAyuda = nullptr;
    std::vector<TLabel*> FLabels;
};

TEST_F(InfoAyudaTest, LabelsPastTheEndOfTheKeysGetNoHelpKey)
{
    FAyuda->AsignarEventosMouseDown(FLabels, VarArrayOf({Variant("ayuda/tmarc.htm"), Variant("ayuda/clase.htm")}));
    FAyuda->CrearLlavesInformacion(QStringLiteral("cod_modu"), QStringLiteral("COD_MODU"), FLabels[2]);
    // Two keys for four labels: indexes 0 and 1 get theirs, 2 and 3 read back as empty.
    const char* esperadas[] = {"ayuda/tmarc.htm", "ayuda/clase.htm", "", ""};
    for (size_t i = 0; i < FLabels.size(); ++i)
        EXPECT_EQ(FAyuda->HelpKeyOf(FLabels[i]), QString::fromLatin1(esperadas[i])) << i;
    EXPECT_EQ(FAyuda->InfoKeyOf(FLabels[2]), QStringLiteral("cod_modu"));
    EXPECT_EQ(FAyuda->InfoKeyOf(FLabels[0]), String());

    // A new company gives every label its key again, and takes away the ones it lacks.
    FAyuda->AsignarEventosMouseDown(FLabels, VarArrayOf({Variant("a"), Variant("b"), Variant("c"), Variant("d")}));
    EXPECT_EQ(FAyuda->HelpKeyOf(FLabels[3]), QStringLiteral("d"));
    // An upper bound below the lower one makes an empty array, so the help keys go while the field
    // key stays.
    FAyuda->AsignarEventosMouseDown(FLabels, VarArrayCreate(0, -1));
    EXPECT_EQ(FAyuda->HelpKeyOf(FLabels[0]), String());
    EXPECT_EQ(FAyuda->InfoKeyOf(FLabels[2]), QStringLiteral("cod_modu"));
}

TEST_F(InfoAyudaTest, AClickOnALabelShowsItsKeys)
{
    FAyuda->AsignarEventosMouseDown(FLabels, VarArrayOf({Variant("ayuda/tmarc.htm")}));
    FAyuda->CrearLlavesInformacion(QStringLiteral("cod_tmar"), QStringLiteral("CLA_TMAR"), FLabels[1]);
    FLabels[0]->UserMouseDown(mbLeft, {}, 2, 2);
    EXPECT_EQ(LastMessage(), QStringLiteral("Tipo\rAyuda: ayuda/tmarc.htm"));
    FLabels[1]->UserMouseDown(mbLeft, {}, 2, 2);
    // This label is past the single help key, hence "(sin ayuda)"; the second argument of
    // CrearLlavesInformacion is shown first, with the first one in brackets.
    EXPECT_EQ(LastMessage(), QStringLiteral("Clasificación\rAyuda: (sin ayuda)\rCampo: CLA_TMAR (cod_tmar)"));
    ASSERT_EQ(Headless().Messages().size(), 2u);
}

TEST_F(InfoAyudaTest, LabelsAndTheComponentMayGoInEitherOrder)
{
    FAyuda->AsignarEventosMouseDown(FLabels, VarArrayOf({Variant("a"), Variant("b")}));
    delete FLabels[0];
    EXPECT_EQ(FAyuda->HelpKeyOf(FLabels[1]), QStringLiteral("b"));
    // The surviving label must drop its link to the component, or this click would reach a
    // destroyed object.
    delete FAyuda;
    FLabels[1]->UserMouseDown(mbLeft, {}, 2, 2);
    EXPECT_TRUE(Headless().Messages().empty());
}
