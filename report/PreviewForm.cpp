/*
 * Builds the preview window's controls in code and moves through a report's prepared pages one at
 * a time. Navigation and zoom, by button or key, go through SetPageNo or SetZoom, which clamp the
 * request and call Render only when the value changes. Render brings the labels and PageView in
 * line with FPageIndex and FZoom. Printing and export are given the pages already prepared,
 * without a new layout run.
 */
#include "report/PreviewForm.h"

#include "report/PDFExport.h"
#include "report/PreviewPage.h"
#include "report/Report.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

#include <algorithm>

namespace {
// Zoom steps are a factor of 1.25: from 1.0 the seventh step in would reach 4.77 and stops at 4.0.
// A step out from there gives 3.2, not the 3.81 passed on the way up.
constexpr double MinZoom = 0.25;
constexpr double MaxZoom = 4.0;
constexpr int BarHeight = 32;
constexpr int ButtonTop = 4;
constexpr int ButtonHeight = 24;
constexpr int Gap = 4;
}  // namespace

// The report is held by reference and must outlive the form.
TfrxPreviewForm::TfrxPreviewForm(TComponent* AOwner, TfrxReport& report)
    : TForm(AOwner)
    , FReport(report)
{
    SetName(QStringLiteral("frxPreviewForm"));
    SetCaption(QStringLiteral("Vista previa - %1").arg(report.Title()));
    SetPosition(poScreenCenter);
    SetClientWidth(1100);
    SetClientHeight(800);
    // Lets the form's OnKeyDown see a key before the focused control does.
    SetKeyPreview(true);
    OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };

    pnlToolBar = new TPanel(this);
    pnlToolBar->SetName(QStringLiteral("pnlToolBar"));
    pnlToolBar->SetParent(this);
    pnlToolBar->SetCaption(String());
    pnlToolBar->SetBevelOuter(bvNone);
    pnlToolBar->SetHeight(BarHeight);
    pnlToolBar->SetAlign(alTop);

    const TfrxPreviewButtons buttons = report.PreviewOptions().Buttons;
    if (buttons & pbPrint)
        btnPrint = AddButton(
            "btnPrint", QStringLiteral("Imprimir"), QStringLiteral("Imprimir el reporte"), 68, [this] { Print(); });
    // Either export flag brings the same single PDF button.
    if (buttons & (pbExport | pbExportQuick))
        btnExportPdf = AddButton(
            "btnExportPdf", QStringLiteral("PDF"), QStringLiteral("Exportar a PDF"), 40, [this] { AskAndExport(); });
    if (buttons & pbZoom) {
        btnZoomOut = AddButton("btnZoomOut", QStringLiteral("-"), QStringLiteral("Alejar"), 24, [this] { ZoomOut(); });
        lblZoom = AddLabel("lblZoom", 52);
        btnZoomIn = AddButton("btnZoomIn", QStringLiteral("+"), QStringLiteral("Acercar"), 24, [this] { ZoomIn(); });
    }
    if (buttons & pbNavigator) {
        btnFirst
            = AddButton("btnFirst", QStringLiteral("|<"), QStringLiteral("Primera página"), 28, [this] { First(); });
        btnPrior
            = AddButton("btnPrior", QStringLiteral("<"), QStringLiteral("Página anterior"), 24, [this] { Prior(); });
        lblPage = AddLabel("lblPage", 64);
        btnNext = AddButton("btnNext", QStringLiteral(">"), QStringLiteral("Página siguiente"), 24, [this] { Next(); });
        btnLast = AddButton("btnLast", QStringLiteral(">|"), QStringLiteral("Última página"), 28, [this] { Last(); });
    }
    // This flag works the other way round: when set, it removes the button. The block has to
    // follow the other buttons because it overwrites FNextLeft.
    if (!(buttons & pbNoClose)) {
        // At the right end of the bar, wherever the window is made to reach.
        FNextLeft = pnlToolBar->ClientWidth() - Gap - 60;
        btnClose = AddButton(
            "btnClose", QStringLiteral("Cerrar"), QStringLiteral("Cerrar la vista previa"), 60, [this] { Close(); });
        // Anchored right but not left, the button moves with the right edge instead of stretching.
        btnClose->SetAnchors(TAnchors {akTop, akRight});
    }

    sbxPage = new TScrollBox(this);
    sbxPage->SetName(QStringLiteral("sbxPage"));
    sbxPage->SetParent(this);
    sbxPage->SetAlign(alClient);
    sbxPage->SetColor(cl3DDkShadow);
    sbxPage->OnResize = [this](TObject*) { CentrePage(); };

    PageView = new TfrxPreviewPage(this);
    PageView->SetName(QStringLiteral("PageView"));
    PageView->SetParent(sbxPage);

    // Zoom and page are set directly, not through SetZoom and SetPageNo, so the first drawing
    // happens once, in Render below, even when a value equals its default.
    FZoom = std::clamp(report.PreviewOptions().Zoom, MinZoom, MaxZoom);
    FPageIndex = PageCount() > 0 ? 0 : -1;
    Render();
}

// Places a button at FNextLeft and advances it, so the order of calls is the order on the bar.
// With the first button at 4 and 68 wide, the next starts at 76; that one being 40 wide, the third
// starts at 120. The form owns the button; the toolbar is only its visual parent.
TSpeedButton* TfrxPreviewForm::AddButton(
    const char* name, const String& caption, const String& hint, int width, std::function<void()> action)
{
    auto* button = new TSpeedButton(this);
    button->SetName(QString::fromLatin1(name));
    button->SetParent(pnlToolBar);
    button->SetBounds(FNextLeft, ButtonTop, width, ButtonHeight);
    button->SetCaption(caption);
    button->SetHint(hint);
    button->SetShowHint(true);
    button->OnClick = [action = std::move(action)](TObject*) { action(); };
    FNextLeft += width + Gap;
    return button;
}

TLabel* TfrxPreviewForm::AddLabel(const char* name, int width)
{
    auto* label = new TLabel(this);
    label->SetName(QString::fromLatin1(name));
    label->SetParent(pnlToolBar);
    // With automatic sizing the label would fit its text, and centring within the reserved width
    // would be lost.
    label->SetAutoSize(false);
    label->SetAlignment(taCenter);
    label->SetLayout(tlCenter);
    label->SetBounds(FNextLeft, ButtonTop, width, ButtonHeight);
    FNextLeft += width + Gap;
    return label;
}

void TfrxPreviewForm::FormKeyDown(TObject*, uint16_t& Key, TShiftState)
{
    switch (Key) {
    case VK_NEXT:
        // Without navigator buttons the page keys turn no page, but are still consumed below.
        if (btnNext)
            Next();
        break;
    case VK_PRIOR:
        if (btnPrior)
            Prior();
        break;
    // Closes the window even when the options leave out the close button.
    case VK_ESCAPE:
        Close();
        break;
    // Other keys return before Key is zeroed, so they still reach the focused control.
    default:
        return;
    }
    Key = 0;
}

int TfrxPreviewForm::PageCount() const
{
    return static_cast<int>(FReport.PreparedPages().size());
}

void TfrxPreviewForm::SetPageNo(int pageNo)
{
    // Also protects the clamp below, whose upper bound must not be less than 1.
    if (PageCount() == 0)
        return;
    // On page 5 of 5, Next asks for 6, which clamps to 5 and gives index 4 again, so nothing is
    // redrawn.
    const int index = std::clamp(pageNo, 1, PageCount()) - 1;
    if (index == FPageIndex)
        return;
    FPageIndex = index;
    Render();
}

void TfrxPreviewForm::SetZoom(double zoom)
{
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    // An exact comparison is enough: at a limit the clamp returns the limit itself, so further
    // steps there do not redraw.
    if (zoom == FZoom)
        return;
    FZoom = zoom;
    Render();
}

void TfrxPreviewForm::Render()
{
    if (lblZoom)
        lblZoom->SetCaption(QStringLiteral("%1 %").arg(qRound(FZoom * 100)));
    // With no pages this reads "0 de 0".
    if (lblPage)
        lblPage->SetCaption(QStringLiteral("%1 de %2").arg(PageNo()).arg(PageCount()));
    if (FPageIndex < 0)
        PageView->ClearPage();
    else
        PageView->SetPage(FReport.PreparedPages()[static_cast<size_t>(FPageIndex)], FZoom);
    CentrePage();
}

// A page smaller than the view stands in its middle; a larger one from its top left corner.
void TfrxPreviewForm::CentrePage()
{
    // In a view 1000 wide, a page of 794 starts at 103; one of 1200 would start at -100, out of
    // reach of scrolling, so it starts at 0.
    const int left = std::max(0, (sbxPage->ClientWidth() - PageView->Width()) / 2);
    const int top = std::max(0, (sbxPage->ClientHeight() - PageView->Height()) / 2);
    PageView->SetBounds(left, top, PageView->Width(), PageView->Height());
}

void TfrxPreviewForm::Print()
{
    FReport.PrintPreparedReport();
}

// The first PDF filter registered with the report wins, so its settings apply. Otherwise the form
// makes one on first use, owns it and keeps it for later exports; it is not added to the report's
// list.
TfrxPDFExport* TfrxPreviewForm::PdfFilter()
{
    for (TfrxCustomExportFilter* filter : FReport.ExportFilters())
        if (auto* pdf = dynamic_cast<TfrxPDFExport*>(filter))
            return pdf;
    if (!FOwnPdf)
        FOwnPdf = new TfrxPDFExport(this);
    return FOwnPdf;
}

void TfrxPreviewForm::ExportToPdf(const String& fileName)
{
    PdfFilter()->ExportTo(FReport, FReport.PreparedPages(), fileName);
}

// A filter that would not ask for a file asks from the preview's button.
void TfrxPreviewForm::AskAndExport()
{
    TfrxPDFExport* pdf = PdfFilter();
    // The filter may be the report's own, so the flag is put back on both the normal and the
    // failing path.
    const bool showDialog = pdf->ShowDialog();
    pdf->SetShowDialog(true);
    try {
        pdf->Execute(FReport, FReport.PreparedPages());
    } catch (...) {
        pdf->SetShowDialog(showDialog);
        throw;
    }
    pdf->SetShowDialog(showDialog);
}
