/*
 * Builds the printed list of norms in code and sets up its PDF export. BuildGnLexarReport clears
 * the report, registers the two datasets under the names its expressions use, declares the
 * variables and then adds one page with its bands from top to bottom. A single column table drives
 * both the headings and the row cells, which keeps them aligned. Text in square brackets is an
 * expression that the report engine evaluates while printing.
 */
#include "register/DGnLexarReport.h"

#include "report/Bands.h"
#include "report/DBDataset.h"
#include "report/MemoView.h"
#include "report/PDFExport.h"
#include "report/PictureView.h"
#include "report/Report.h"
#include "report/ReportPage.h"

#include <tuple>

namespace {

constexpr TColor TitleFill = 13421772;  // light grey, 204 on each channel

// One column, used for its heading and its cell. Left plus Width must equal the next Left, or
// cells overlap or leave gaps: 0 + 28 = 28, and so on to 236 + 23 = 259, the width of the bands.
// Name must be unique, since it ends the component names, as in "TitTipo" and "CelTipo".
struct TColumn {
    const char16_t* Name;
    const char16_t* Title;
    double Left;
    double Width;
    const char16_t* Cell;
    TfrxHAlign Align;
};

// The twelve columns, left to right; a code with its name prints as the code, " - " and the name.
const TColumn Columns[] = {
    {u"Tipo", u"Tipo", 0, 28, u"[QryGnLexar.\"COD_TMAR\"] - [QryGnLexar.\"DtfDesTmar\"]", TfrxHAlign::haLeft},
    {u"Clasificacion", u"Clasificación", 28, 28, u"[QryGnLexar.\"CLA_TMAR\"] - [QryGnLexar.\"DtfDesClaTmar\"]",
        TfrxHAlign::haLeft},
    {u"Descripcion", u"Descripción", 56, 30, u"[QryGnLexar.\"DES_MARC\"]", TfrxHAlign::haLeft},
    {u"Numero", u"Número", 86, 16, u"[QryGnLexar.\"NUM_MARC\"]", TfrxHAlign::haCenter},
    {u"Fecha", u"Fecha", 102, 15, u"[QryGnLexar.\"FEC_MARC\"]", TfrxHAlign::haCenter},
    {u"FechaInicial", u"Fecha Inicial", 117, 15, u"[QryGnLexar.\"VIG_INIC\"]", TfrxHAlign::haCenter},
    {u"FechaFinal", u"Fecha Final", 132, 15, u"[QryGnLexar.\"VIG_FINA\"]", TfrxHAlign::haCenter},
    {u"Entidad", u"Entidad", 147, 23, u"[QryGnLexar.\"NOM_ENTI\"]", TfrxHAlign::haLeft},
    {u"Modulo", u"Módulo", 170, 23, u"[QryGnLexar.\"COD_MODU\"] - [QryGnLexar.\"DtfNomModu\"]", TfrxHAlign::haLeft},
    {u"Tipologia", u"Tipología", 193, 25, u"[QryGnLexar.\"COD_PROG\"] - [QryGnLexar.\"DtfNomProg\"]",
        TfrxHAlign::haLeft},
    {u"Norma", u"Norma", 218, 18, u"[QryGnLexar.\"MOD_MARC\"]", TfrxHAlign::haLeft},
    {u"Observaciones", u"Observaciones", 236, 23, u"[QryGnLexar.\"OBS_ERVA\"]", TfrxHAlign::haLeft},
};

// The UTF-16 literals carry accented letters such as the one in "Número" unchanged into the
// string.
String Str(const char16_t* text)
{
    return String::fromUtf16(text);
}

// Creates a text box owned by the band, with its position measured from the band's corner.
TfrxMemoView* Memo(TfrxBand* band, const String& name, double left, double top, double width, double height,
    const String& text, int fontHeight, bool bold = false)
{
    auto* memo = new TfrxMemoView(band);
    memo->SetName(name);
    memo->SetBounds(left, top, width, height);
    memo->SetText(text);
    memo->Font().Height = fontHeight;
    memo->Font().Bold = bold;
    return memo;
}

// Creates a band across the full width of 259. The tops used by the callers keep the bands apart
// in the design: the header covers 0 to 25, the column titles 35 to 50 and the rows 60 to 65. A
// stretched band grows with its contents.
template <class TBand>
TBand* Band(TfrxReportPage* page, const char* name, double top, double height, bool stretched = false)
{
    auto* band = new TBand(page);
    band->SetName(QString::fromLatin1(name));
    band->SetBounds(0, top, 259, height);
    band->SetStretched(stretched);
    return band;
}

// Shared by the column titles and the "Vigencia" title above two of them, so they look alike.
void TitleCell(TfrxMemoView* memo)
{
    memo->SetHAlign(TfrxHAlign::haCenter);
    memo->SetVAlign(TfrxVAlign::vaCenter);
    memo->Frame().SetAll(true);
    memo->SetColor(TitleFill);
}

// Lays out three areas side by side: the logo from 0 to 40, the company texts from 40, and page,
// date and time from 233 to 259. The band is stretched because a long company name may need more
// than its 8 units of height.
void PageHeader(TfrxReportPage* page, TfrxDBDataset* empresa)
{
    auto* band = Band<TfrxPageHeader>(page, "PageHeader1", 0, 25, true);

    auto* logo = new TfrxPictureView(band);
    logo->SetName(QStringLiteral("PicLogo"));
    logo->SetBounds(0, 0, 40, 25);
    logo->SetDataSet(empresa);
    // The image comes from this field of the company dataset, so it follows the company and not
    // the norm.
    logo->SetDataField(QStringLiteral("BMP_REPO"));
    logo->SetCenter(true);
    logo->SetTransparent(false);

    auto* company = Memo(
        band, QStringLiteral("MemNomEmpr"), 40, 0, 219, 8, QStringLiteral("[QryGnEmpre.\"NOM_EMPR\"]"), 13, true);
    // The name can grow downwards; the tax number and the titles below shift when it reaches them,
    // so they are not printed over.
    company->SetStretchMode(TfrxStretchMode::smStretch);

    // Ends at 169 + 64 = 233, just where the page number begins on the same line.
    auto* nit = Memo(
        band, QStringLiteral("MemNitEmpr"), 169, 8, 64, 4, QStringLiteral("NIT: [QryGnEmpre.\"NIT_EMPR\"]"), 11, true);
    nit->SetShiftMode(TfrxShiftMode::smWhenOverlapped);

    for (auto [name, top, text] :
        {std::tuple {"MemTitulo", 12.0, "Generales - Leyario"}, std::tuple {"MemSubtitulo", 16.0, "Leyario"}}) {
        auto* memo = Memo(band, QString::fromLatin1(name), 40, top, 193, 4, QString::fromUtf8(text), 11, true);
        memo->SetShiftMode(TfrxShiftMode::smWhenOverlapped);
        memo->SetStretchMode(TfrxStretchMode::smStretch);
    }

    for (auto [name, top, text] : {std::tuple {"MemPagina", 8.0, u"Página: [PAGE#]"},
             std::tuple {"MemFecha", 12.0, u"Fecha: [DATE]"}, std::tuple {"MemHora", 16.0, u"Hora: [TIME]"}}) {
        // The tops 8, 12 and 16 with a height of 4 stack the three lines without gaps.
        auto* memo = Memo(band, QString::fromLatin1(name), 233, top, 26, 4, Str(text), 8, true);
        memo->SetVAlign(TfrxVAlign::vaCenter);
    }
}

void ColumnHeader(TfrxReportPage* page)
{
    auto* band = Band<TfrxHeader>(page, "Header1", 35, 15);
    for (const TColumn& column : Columns) {
        // Picks the two validity dates by position. They get a half-height title, 10 to 15, under
        // the shared "Vigencia" title, while the others fill 5 to 15. Moving these columns in the
        // table means changing 117 and 132 here and the bounds of that shared title.
        const bool validity = column.Left == 117 || column.Left == 132;
        auto* memo = Memo(band, QStringLiteral("Tit") + Str(column.Name), column.Left, validity ? 10 : 5, column.Width,
            validity ? 5 : 10, Str(column.Title), validity ? 8 : 9, true);
        TitleCell(memo);
    }
    // Starts at the first date column and spans both: 15 + 15 = 30, ending at 147 where "Entidad"
    // begins.
    TitleCell(Memo(band, QStringLiteral("TitVigencia"), 117, 5, 30, 5, QStringLiteral("Vigencia"), 9, true));
}

// The band prints once for each record of the dataset; its height of 5 is a minimum, because it
// stretches with long text.
void Rows(TfrxReportPage* page, TfrxDBDataset* lexar)
{
    auto* band = Band<TfrxMasterData>(page, "MasterData1", 60, 5, true);
    band->SetDataSet(lexar);
    for (const TColumn& column : Columns) {
        auto* memo = Memo(
            band, QStringLiteral("Cel") + Str(column.Name), column.Left, 0, column.Width, 5, Str(column.Cell), 9);
        memo->SetHAlign(column.Align);
        memo->SetVAlign(TfrxVAlign::vaCenter);
        memo->SetGapX(5);
        memo->Frame().SetAll(true);
        // Every cell of a row takes the height of the tallest one.
        memo->SetStretchMode(TfrxStretchMode::smMaxHeight);
    }
}

// Prints the number of records after the last row. The expression counts by band name, so
// "MasterData1" here must match the name given in Rows.
void Summary(TfrxReportPage* page)
{
    Band<TfrxFooter>(page, "Footer1", 75, 5);
    auto* band = Band<TfrxReportSummary>(page, "ReportSummary1", 90, 10);
    auto* label = Memo(band, QStringLiteral("MemNroRegistros"), 0, 5, 230, 5, QStringLiteral("Nro. Registros: "), 11);
    label->SetHAlign(TfrxHAlign::haRight);
    // Starts where the right-aligned label ends, at 230, so the number follows its text; 230 + 29
    // closes the width at 259.
    auto* count = Memo(band, QStringLiteral("MemConteo"), 230, 5, 29, 5, QStringLiteral("[COUNT(MasterData1)]"), 11);
    for (TfrxMemoView* memo : {label, count}) {
        memo->SetVAlign(TfrxVAlign::vaCenter);
        memo->SetGapX(5);
    }
}

void PageFooter(TfrxReportPage* page)
{
    auto* band = Band<TfrxPageFooter>(page, "PageFooter1", 110, 4);
    // Returns the memo so that a caller can adjust a single one, as with the alignment and the
    // italics below. Word wrap is off because the band is one line high.
    auto footer = [&](const char* name, double left, double width, const String& text) {
        auto* memo = Memo(band, QString::fromLatin1(name), left, 0, width, 4, text, 11);
        memo->SetWordWrap(false);
        return memo;
    };
    // The bracketed variables here and in the next memo get their values from the module's
    // OnGetValue handler.
    footer("MemPrograma", 0, 51, QStringLiteral("Yelvan: [gStNomProg]"))->SetHAlign(TfrxHAlign::haRight);
    footer("MemUsuario", 82, 63, QStringLiteral("Usuario: [gStCodUsua]"));
    footer("MemProducto", 153, 60, QStringLiteral("Yelvan by Tindra"));
    footer("MemFabricante", 213, 46, QStringLiteral("Zelvaro"))->Font().Italic = true;
}

}  // namespace

// Expects lexar to have its dataset already; empresa may get its own later, as long as that
// happens before printing.
void BuildGnLexarReport(TfrxReport* report, TfrxDBDataset* empresa, TfrxDBDataset* lexar)
{
    // Starts from an empty report, so the page and variables below are not added to earlier ones.
    report->Clear();
    report->SetTitle(QStringLiteral("Generales - Leyario"));

    // Expressions such as [QryGnEmpre."NOM_EMPR"] find the dataset by this user name and not by
    // the component name DBGnEmpre, so the two must change together.
    empresa->SetUserName(QStringLiteral("QryGnEmpre"));
    empresa->SetCloseDataSource(false);
    lexar->SetUserName(QStringLiteral("QryGnLexar"));
    // Leaves the norm dataset open after printing, since the same dataset is used for editing.
    lexar->SetCloseDataSource(false);
    report->AddDataSet(empresa);
    report->AddDataSet(lexar);

    // Declares the names so that expressions can refer to them; their values start empty.
    TfrxVariables& variables = report->Variables();
    for (const char* name : {"gStCodUsua", "gStDateFormat", "gStNomProg"})
        variables.AddVariable(QStringLiteral(" Globales"), QString::fromLatin1(name), Variant());
    variables.AddVariable(QStringLiteral(" Reporte"), QStringLiteral("gSmCodEmpr"), Variant());

    TfrxPreviewOptions& preview = report->PreviewOptions();
    preview.AllowEdit = false;
    preview.Buttons = pbPrint | pbLoad | pbSave | pbExport | pbZoom | pbFind | pbOutline | pbPageSetup | pbTools
        | pbEdit | pbNavigator | pbExportQuick;
    preview.Zoom = 1.0;
    report->PrintOptions().Printer = QStringLiteral("Por defecto");

    auto* page = new TfrxReportPage(report);
    page->SetName(QStringLiteral("Page1"));
    page->SetPaperSize(1);
    // Letter paper lying on its side: 279.4 by 215.9 mm is 11 by 8.5 inches, so the longer side is
    // given as the width.
    page->SetPaperWidth(279.4);
    page->SetPaperHeight(215.9);
    page->SetOrientation(TPrinterOrientation::poLandscape);
    // The side margins leave 279.4 - 20 = 259.4, which is why the bands are 259 wide. Wider
    // margins would need narrower columns.
    page->SetLeftMargin(10);
    page->SetTopMargin(10);
    page->SetRightMargin(10);
    page->SetBottomMargin(10);

    PageHeader(page, empresa);
    ColumnHeader(page);
    Rows(page, lexar);
    Summary(page);
    PageFooter(page);
}

// Sets the export options and attaches the filter; the page layout is not touched, so it can be
// called apart from BuildGnLexarReport.
void BuildGnLexarPdfExport(TfrxReport* report, TfrxPDFExport* pdf)
{
    pdf->Quality = 95;
    pdf->Outline = false;
    pdf->Background = false;
    pdf->HTMLTags = true;
    pdf->Transparency = false;
    pdf->PrintOptimized = false;
    pdf->DataOnly = false;
    pdf->UseFileCache = true;
    pdf->ShowProgress = true;
    // An existing file of the same name is replaced without asking.
    pdf->OverwritePrompt = false;
    pdf->Author = QStringLiteral("FastReport");
    pdf->Subject = QStringLiteral("FastReport PDF export");
    pdf->ProtectionFlags = ePrint | eModify | eCopy | eAnnot;
    pdf->HideToolbar = false;
    pdf->HideMenubar = false;
    pdf->HideWindowUI = false;
    pdf->FitWindow = false;
    pdf->CenterWindow = false;
    pdf->PrintScaling = false;
    pdf->PDFA = false;
    // Registers the filter with this report once its options are set.
    report->AddExportFilter(pdf);
}
