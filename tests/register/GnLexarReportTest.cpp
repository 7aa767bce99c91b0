/*
 * Prepares the norms report over in-memory rows and checks what lands on its pages. The fixture
 * has already built the report and added a company, so a test adds its norms, calls PrepareReport
 * and then looks up the prepared items by object name; the first test reads only the design and
 * prepares nothing. Positions and sizes are in millimetres from the top left corner of the paper,
 * so the expected numbers are sums of the 10 mm margin and the heights of the bands above.
 */
#include "GnLexarTestData.h"
#include "RegisterFixture.h"
#include "report/Bands.h"
#include "report/ReportPage.h"
#include "tests/support/ReportTestSupport.h"

namespace {

// Laid out with the fonts it is painted with.
class GnLexarReportTest : public GnLexarReportFixture {
protected:
    // GoogleTest calls this once before the suite's first test, and so before the first SetUp
    // builds a report.
    static void SetUpTestSuite() { UseQtPaintersForTests(); }
};

// Keeps the order of the page's items and any repeated text; items of other kinds are skipped
// because only text items are asked for their text.
QStringList AllTexts(const TfrxPreparedPage& page)
{
    QStringList texts;
    for (const TfrxPageItem& item : page.Items)
        if (item.Kind == TfrxItemKind::ikText)
            texts << item.Text();
    return texts;
}

TEST_F(GnLexarReportTest, LetterLandscapeWithTheDesignedBandsAndVariables)
{
    ASSERT_EQ(report.PagesCount(), 1);
    const TfrxReportPage* page = report.Pages(0);
    // The width is already the long side, 11 inches or 279.4 mm: the landscape setting does not
    // swap the two sizes again.
    EXPECT_DOUBLE_EQ(page->PaperWidth(), 279.4);
    EXPECT_DOUBLE_EQ(page->PaperHeight(), 215.9);
    EXPECT_EQ(page->PaperSize(), 1);
    EXPECT_EQ(page->Orientation(), TPrinterOrientation::poLandscape);
    QStringList bands;
    for (const TfrxBand* band : page->Bands()) {
        bands << band->Name() + ":" + QString::number(band->Height());
        EXPECT_DOUBLE_EQ(band->Width(), 259);
    }
    // Name and height are joined in one string, so a single comparison checks the bands' order,
    // names and heights.
    EXPECT_EQ(bands,
        (QStringList {
            "PageHeader1:25", "Header1:15", "MasterData1:5", "Footer1:5", "ReportSummary1:10", "PageFooter1:4"}));
    // Compares addresses: the report must hold the fixture's own links, as the rows the tests add
    // are read through them.
    EXPECT_EQ(report.GetDataSet(QStringLiteral("QryGnEmpre")), &dbEmpresa);
    EXPECT_EQ(report.GetDataSet(QStringLiteral("QryGnLexar")), &dbLexar);
    EXPECT_FALSE(dbLexar.CloseDataSource());

    QStringList variables;
    for (int i = 0; i < report.Variables().Count(); ++i)
        variables << report.Variables().Items(i).Name;
    // The order counts here, and so does the blank that starts two of the names.
    EXPECT_EQ(
        variables, (QStringList {" Globales", "gStCodUsua", "gStDateFormat", "gStNomProg", " Reporte", "gSmCodEmpr"}));
    EXPECT_EQ(report.PrintOptions().Printer, "Por defecto");
    EXPECT_FALSE(report.PreviewOptions().AllowEdit);
}

TEST_F(GnLexarReportTest, PrintsHeaderRowsCountAndFooterTexts)
{
    // The second norm keeps its type code but loses the type's name, and has neither code nor name
    // for its class. Unlike the first norm it has an end date, so each pair of rows shows both the
    // filled and the empty form of a cell.
    TNorm noNames = Simple(2);
    noNames.DesTipo = Variant::Null();
    noNames.Clase = Variant::Null();
    noNames.DesClase = Variant::Null();
    noNames.Fin = Variant(EncodeDate(2021, 12, 31));
    Add(Simple(1));
    Add(noNames);
    // The date is read on both sides of the preparation, so a run that passes midnight still
    // matches one of the two.
    const TDateTime before = Date();
    report.PrepareReport();
    const TDateTime after = Date();

    const TfrxPreparedPages& pages = report.PreparedPages();
    ASSERT_EQ(pages.size(), 1u);
    const TfrxPreparedPage& page = pages[0];
    EXPECT_DOUBLE_EQ(page.Width, 279.4);
    EXPECT_DOUBLE_EQ(page.Height, 215.9);
    EXPECT_TRUE(page.Landscape);

    const QStringList texts = AllTexts(page);
    // Each text must be the whole text of some item, not a part of it: "Leyario" needs an item of
    // its own beside "Generales - Leyario". The program and user come from the fixture's
    // OnGetValue.
    for (const char* text : {"Compañía de Prueba S.A.", "NIT: 900123456", "Generales - Leyario", "Leyario", "Página: 1",
             "Tipo", "Clasificación", "Descripción", "Número", "Vigencia", "Fecha Inicial", "Fecha Final", "Entidad",
             "Módulo", "Tipología", "Norma", "Observaciones", "Nro. Registros: ", "Yelvan: YGnLexar", "Usuario: ADMIN",
             "Yelvan by Tindra", "Zelvaro"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    const String date = OnlyText(page, QStringLiteral("MemFecha"))->Text();
    EXPECT_TRUE(date == "Fecha: " + DateToStr(before) || date == "Fecha: " + DateToStr(after)) << date.toStdString();
    EXPECT_TRUE(OnlyText(page, QStringLiteral("MemHora"))->Text().startsWith("Hora: "));

    // A null prints as nothing while the separator stays: type 1 without a name gives "1 - ", and
    // a class with neither code nor name gives " - ".
    EXPECT_EQ(TextsOf(pages, QStringLiteral("CelTipo")), (QStringList {"1 - Ley", "1 - "}));
    EXPECT_EQ(TextsOf(pages, QStringLiteral("CelClasificacion")), (QStringList {"2 - Nacional", " - "}));
    EXPECT_EQ(TextsOf(pages, QStringLiteral("CelFecha")),
        (QStringList {DateToStr(EncodeDate(2020, 1, 15)), DateToStr(EncodeDate(2020, 1, 15))}));
    // Simple leaves the end date null, which must print as an empty cell and not as the zero date.
    EXPECT_EQ(TextsOf(pages, QStringLiteral("CelFechaFinal")), (QStringList {"", DateToStr(EncodeDate(2021, 12, 31))}));
    EXPECT_EQ(TextsOf(pages, QStringLiteral("CelTipologia")), (QStringList {"YGN - Ley", "YGN - Ley"}));
    EXPECT_EQ(TextsOf(pages, QStringLiteral("MemConteo")), QStringList {"2"});
    EXPECT_TRUE(OnlyText(page, QStringLiteral("MemFabricante"))->Font().Italic);

    // The footer stands on the bottom margin; the count line 5 mm into the summary band.
    EXPECT_NEAR(OnlyText(page, QStringLiteral("MemUsuario"))->Box.Top, 215.9 - 10 - 4, 1e-9);
    const TfrxPageItem* count = OnlyText(page, QStringLiteral("MemNroRegistros"));
    // The last row's bottom is where the 5 mm Footer1 band begins; the summary follows it, and the
    // count line lies 5 mm further down, hence the two fives below.
    const TfrxPageItem* lastRow = page.TextsOf(QStringLiteral("CelTipo")).back();
    EXPECT_NEAR(count->Box.Top, lastRow->Box.Bottom() + 5 + 5, 1e-9);
    EXPECT_NEAR(count->Box.Right(), 10 + 230, 1e-9);
}

TEST_F(GnLexarReportTest, AnEmptyRegisterCountsZeroAndTheUserMayBeEmpty)
{
    // OnGetValue reads this member when the report asks for the user, so a change made after SetUp
    // still takes effect.
    usuario.clear();
    report.PrepareReport();
    const TfrxPreparedPages& pages = report.PreparedPages();
    ASSERT_EQ(pages.size(), 1u);
    // The summary band prints even without rows, whereas the column titles checked below do not.
    EXPECT_EQ(TextsOf(pages, QStringLiteral("MemConteo")), QStringList {"0"});
    EXPECT_EQ(TextsOf(pages, QStringLiteral("MemUsuario")), QStringList {"Usuario: "});
    EXPECT_TRUE(TextsOf(pages, QStringLiteral("TitTipo")).isEmpty());
}

TEST_F(GnLexarReportTest, ALongObservationMakesEveryCellOfItsRowTaller)
{
    TNorm longOne = Simple(2);
    longOne.Observaciones = QStringLiteral("Una observación larga que no cabe en una sola línea de la columna "
                                           "y que ocupa varias líneas del reporte");
    Add(Simple(1));
    Add(longOne);
    Add(Simple(3));
    report.PrepareReport();
    const TfrxPreparedPage& page = report.PreparedPages().at(0);

    const auto obs = page.TextsOf(QStringLiteral("CelObservaciones"));
    ASSERT_EQ(obs.size(), 3u);
    EXPECT_GT(obs[1]->Lines.size(), 3u);
    const double tall = obs[1]->Box.Height;
    // More than two ordinary rows of 5 mm, so the height has really followed the text.
    EXPECT_GT(tall, 5 * 2);
    EXPECT_DOUBLE_EQ(obs[0]->Box.Height, 5);
    // Short cells must stretch with the observation, and the third row must start exactly where
    // the tall one ends, with neither gap nor overlap.
    for (const char* cell : {"CelTipo", "CelDescripcion", "CelFecha", "CelNorma"}) {
        const auto items = page.TextsOf(QString::fromLatin1(cell));
        ASSERT_EQ(items.size(), 3u) << cell;
        EXPECT_DOUBLE_EQ(items[1]->Box.Height, tall) << cell;
        EXPECT_DOUBLE_EQ(items[1]->Box.Top, obs[1]->Box.Top) << cell;
        EXPECT_DOUBLE_EQ(items[2]->Box.Top, obs[1]->Box.Bottom()) << cell;
    }
}

TEST_F(GnLexarReportTest, AnObservationLongerThanAPageGoesOnOverTheNextPagesInEveryCell)
{
    TNorm longOne = Simple(2);
    // The sentence has 45 characters with its final blank, so 70 of them make 3150, enough to need
    // at least three pages together with the rows around it.
    longOne.Observaciones = QString(QStringLiteral("Texto pegado de una observación muy extensa. ")).repeated(70);
    Add(Simple(1));
    Add(longOne);
    Add(Simple(3));
    report.PrepareReport();
    const TfrxPreparedPages& pages = report.PreparedPages();
    ASSERT_GE(pages.size(), 3u);

    // The report's own measurer gives the same font metrics the layout used, so the line positions
    // worked out below can be compared closely.
    ITextMeasurer& measurer = *report.Measurer();
    QStringList observation;
    int firstParts = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        const TfrxPreparedPage& page = pages[i];
        ASSERT_NE(OnlyText(page, QStringLiteral("MemPagina")), nullptr) << i;
        EXPECT_EQ(OnlyText(page, QStringLiteral("MemPagina"))->Text(), QStringLiteral("Página: %1").arg(i + 1));
        ASSERT_NE(OnlyText(page, QStringLiteral("MemPrograma")), nullptr) << i;
        // The program text stands in the page footer, so its top is the limit that no cell may
        // cross.
        const double footerTop = OnlyText(page, QStringLiteral("MemPrograma"))->Box.Top;
        for (const TfrxPageItem& item : page.Items) {
            if (!item.ObjectName().startsWith(u"Cel"))
                continue;
            EXPECT_LE(item.Box.Bottom(), footerTop + 1e-9) << i << " " << item.ObjectName().toStdString();
            for (const TfrxTextLine& line : item.Lines) {
                const std::string text = item.LineText(line).toString().toStdString();
                // A line takes the space from its baseline less the ascent down to one line height
                // below that. Both ends must lie inside the cell's part, or the page break would
                // cut through the line.
                const double top = line.Baseline - measurer.Ascent(item.Font());
                EXPECT_GE(top, item.Box.Top - 1e-9) << text;
                EXPECT_LE(top + measurer.LineHeight(item.Font()), item.Box.Bottom() + 1e-9) << text;
            }
        }
        for (const TfrxPageItem* part : page.TextsOf(QStringLiteral("CelObservaciones"))) {
            // A part's Text is the whole observation even when its Lines hold only a piece, so
            // this comparison finds every part of the long row and passes over the two short rows.
            if (part->Text() != longOne.Observaciones)
                continue;
            for (const TfrxTextLine& line : part->Lines)
                observation << part->LineText(line).toString();
            // All twelve cells have a part here, as tall as this one; where the row starts, each
            // shows its first line at its top.
            std::vector<const TfrxPageItem*> row;
            // The cells of one row part share exactly the same top, so comparing the doubles with
            // == is enough to gather them.
            for (const TfrxPageItem& item : page.Items)
                if (item.Kind == TfrxItemKind::ikText && item.ObjectName().startsWith(u"Cel")
                    && item.Box.Top == part->Box.Top)
                    row.push_back(&item);
            ASSERT_EQ(row.size(), 12u) << i;
            // Adds one for a part that is not a continuation; the total must be 1, as the row
            // starts only once.
            firstParts += !part->Continued;
            for (const TfrxPageItem* cell : row) {
                EXPECT_DOUBLE_EQ(cell->Box.Height, part->Box.Height) << i << " " << cell->ObjectName().toStdString();
                EXPECT_EQ(cell->Continued, part->Continued) << i << " " << cell->ObjectName().toStdString();
                // Only the start of the row has a known first line; a continuation may have no
                // lines left for a short cell, and an empty cell never has one.
                if (part->Continued || cell->Text().isEmpty())
                    continue;
                ASSERT_FALSE(cell->Lines.empty()) << cell->ObjectName().toStdString();
                EXPECT_NEAR(cell->Lines[0].Baseline, cell->Box.Top + PxToMm(1) + measurer.Ascent(cell->Font()), 1e-9)
                    << cell->ObjectName().toStdString();
            }
        }
    }
    EXPECT_EQ(firstParts, 1);
    // Wrapping drops the blank at each line break, so joining with a blank restores the text, less
    // the blank at its very end. A line lost or repeated at a page break would show here.
    EXPECT_EQ(observation.join(u' '), longOne.Observaciones.trimmed());
    QStringList rows;
    for (const TfrxPreparedPage& page : pages)
        for (const TfrxPageItem* cell : page.TextsOf(QStringLiteral("CelDescripcion")))
            if (!cell->Continued)
                rows << cell->Text();
    // Continued cells carry the same description again, so without the filter "Norma 2" would be
    // listed once for each page it covers.
    EXPECT_EQ(rows, (QStringList {"Norma 1", "Norma 2", "Norma 3"}));
    // The count is of norms, not of the parts they are printed in.
    EXPECT_EQ(TextsOf(pages, QStringLiteral("MemConteo")), QStringList {"3"});
}

TEST_F(GnLexarReportTest, ManyRowsBreakIntoPagesEachWithHeaderAndFooter)
{
    // Sixty rows of 5 mm need 300 mm, more than the 215.9 mm height of the page.
    for (int i = 1; i <= 60; ++i)
        Add(Simple(i));
    report.PrepareReport();
    const TfrxPreparedPages& pages = report.PreparedPages();
    ASSERT_GT(pages.size(), 1u);
    QStringList rows;
    for (size_t i = 0; i < pages.size(); ++i) {
        const TfrxPreparedPage& page = pages[i];
        EXPECT_EQ(OnlyText(page, QStringLiteral("MemPagina"))->Text(), QStringLiteral("Página: %1").arg(i + 1));
        EXPECT_EQ(OnlyText(page, QStringLiteral("MemPrograma"))->Text(), "Yelvan: YGnLexar");
        // The column titles belong to the start of the list and are not repeated on later pages,
        // unlike the page number and the program.
        EXPECT_EQ(page.TextsOf(QStringLiteral("TitTipo")).size(), i == 0 ? 1u : 0u);
        const double footerTop = OnlyText(page, QStringLiteral("MemPrograma"))->Box.Top;
        for (const TfrxPageItem* cell : page.TextsOf(QStringLiteral("CelDescripcion"))) {
            EXPECT_LE(cell->Box.Bottom(), footerTop + 1e-9);
            rows << cell->Text();
        }
    }
    ASSERT_EQ(rows.size(), 60);
    EXPECT_EQ(rows.front(), "Norma 1");
    EXPECT_EQ(rows.back(), "Norma 60");
    EXPECT_EQ(TextsOf(pages, QStringLiteral("MemConteo")), QStringList {"60"});
}

TEST_F(GnLexarReportTest, ALongCompanyNamePushesTheTitlesDown)
{
    report.PrepareReport();
    const TfrxPreparedPage& shortPage = report.PreparedPages().at(0);
    // The tops are copied as numbers because the second PrepareReport replaces the pages that
    // shortPage refers to.
    const double nitTop = OnlyText(shortPage, QStringLiteral("MemNitEmpr"))->Box.Top;
    const double titleTop = OnlyText(shortPage, QStringLiteral("MemTitulo"))->Box.Top;
    const double pageTop = OnlyText(shortPage, QStringLiteral("MemPagina"))->Box.Top;
    EXPECT_DOUBLE_EQ(nitTop, 10 + 8);
    EXPECT_DOUBLE_EQ(titleTop, 10 + 12);

    // Replaces the company's row; the name has 140 characters and still fits the field's 200.
    AddCompany(QString(QStringLiteral("Empresa de nombre muy largo ")).repeated(5), QByteArray());
    report.PrepareReport();
    const TfrxPreparedPage& longPage = report.PreparedPages().at(0);
    const TfrxPageItem* name = OnlyText(longPage, QStringLiteral("MemNomEmpr"));
    ASSERT_GT(name->Lines.size(), 1u);
    // A name of one line is 8 mm high; what goes beyond that is how far the title must move.
    const double grown = name->Box.Height - 8;
    EXPECT_GT(grown, 0);
    EXPECT_DOUBLE_EQ(OnlyText(longPage, QStringLiteral("MemNitEmpr"))->Box.Top, name->Box.Bottom());
    EXPECT_DOUBLE_EQ(OnlyText(longPage, QStringLiteral("MemTitulo"))->Box.Top, titleTop + grown);
    // The page number must not move with the titles.
    EXPECT_DOUBLE_EQ(OnlyText(longPage, QStringLiteral("MemPagina"))->Box.Top, pageTop);
}

}  // namespace
