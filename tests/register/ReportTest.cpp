#include "RegisterFixture.h"

#include "report/PreviewForm.h"
#include "report/Report.h"
#include "suite/comp/Yncmcod.h"
#include "vcl/Buttons.h"
#include "vcl/Menus.h"

namespace {
bool PageShows(const TfrxPreparedPage& page, const String& text)
{
    for (const TfrxPageItem& item : page.Items)
        if (item.Kind == TfrxItemKind::ikText && item.Text == text)
            return true;
    return false;
}

TEST_F(RegisterTest, ThePreviewShowsTheNormsOfTheCurrentQuery)
{
    Abrir();
    int shown = 0;
    TfrxPreviewForm::OnShow = [&](TfrxPreviewForm& preview) {
        ++shown;
        preview.close();
    };
    FrmGnLexar->spbPreview->UserClick();
    FrmGnLexar->Imprimir1->UserClick();
    TfrxPreviewForm::OnShow = nullptr;
    EXPECT_EQ(shown, 2);
    const TfrxPreparedPages& pages = DtmGnLexar->frxRGnLexar->PreparedPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(PageShows(pages[0], QStringLiteral("Yelvan: YGnLexar")));
    EXPECT_TRUE(PageShows(pages[0], QStringLiteral("Usuario: ADMIN")));
    EXPECT_TRUE(PageShows(pages[0], QStringLiteral("4")));  // the count line
    EXPECT_TRUE(PageShows(pages[0], QStringLiteral("Yelvan Servicios Jurídicos S.A.S.")));
    EXPECT_TRUE(PageShows(pages[0], QStringLiteral("1 - Ley")));
}

TEST_F(RegisterTest, TheReportFollowsTheCompanyAndTheSearch)
{
    Abrir();
    FrmGnLexar->cmbEmpresa->UserSelect(FrmGnLexar->cmbEmpresa->Codigos()->IndexOf(QStringLiteral("2")));
    TfrxPreviewForm::OnShow = [](TfrxPreviewForm& preview) { preview.close(); };
    FrmGnLexar->spbPreview->UserClick();
    TfrxPreviewForm::OnShow = nullptr;
    const TfrxPreparedPages& pages = DtmGnLexar->frxRGnLexar->PreparedPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(PageShows(pages[0], QStringLiteral("Comercializadora Andina Ltda.")));
    EXPECT_TRUE(PageShows(pages[0], QStringLiteral("3")));
}

TEST_F(RegisterTest, PrintingWithoutAPrinterSaysSo)
{
    Abrir();
    Headless().ClearMessages();
    FrmGnLexar->spbReporte->UserClick();
    ASSERT_EQ(Headless().Messages().size(), 1u);
    EXPECT_EQ(Headless().Messages()[0].Text, "No hay impresora instalada");
}
}  // namespace
