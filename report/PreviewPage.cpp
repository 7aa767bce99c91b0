/*
 * Holds a copy of one prepared page and keeps the control's size equal to that page at the current
 * zoom.
 */
#include "report/PreviewPage.h"

TfrxPreviewPage::TfrxPreviewPage(TComponent* AOwner)
    : TGraphicControl(AOwner)
{
    SetColor(clWhite);
}

void TfrxPreviewPage::SetPage(const TfrxPreparedPage& page, double zoom)
{
    FPage = page;
    FHasPage = true;
    FZoom = zoom;
    // At 96 dots per inch, 210 mm gives 794 pixels at zoom 1.0 and 397 at 0.5.
    const double dpi = DesignDpi * zoom;
    const int width = qRound(page.Width / MmPerInch * dpi);
    const int height = qRound(page.Height / MmPerInch * dpi);
    SetBounds(Left(), Top(), width, height);
    // Needed besides SetBounds: the next page may have the same size but different content.
    Changed(TWidgetChange::Picture);
}

void TfrxPreviewPage::ClearPage()
{
    FPage = TfrxPreparedPage();
    FHasPage = false;
    SetBounds(Left(), Top(), 0, 0);
    Changed(TWidgetChange::Picture);
}
