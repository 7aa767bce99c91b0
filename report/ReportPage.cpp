/*
 * Keeps a page's paper sides in step with its orientation and gathers its bands in component
 * order.
 */
#include "report/ReportPage.h"

#include "report/Bands.h"

#include <utility>

TfrxReportPage::TfrxReportPage(TComponent* AOwner)
    : TfrxComponent(AOwner)
{
}

void TfrxReportPage::SetOrientation(TPrinterOrientation orientation)
{
    FOrientation = orientation;
    const bool landscape = orientation == TPrinterOrientation::poLandscape;
    // Swaps only on a mismatch: landscape turns 210 x 297 into 297 x 210, and asking again changes
    // nothing.
    if ((FPaperWidth < FPaperHeight) == landscape)
        std::swap(FPaperWidth, FPaperHeight);
}

std::vector<TfrxBand*> TfrxReportPage::Bands() const
{
    std::vector<TfrxBand*> bands;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* band = dynamic_cast<TfrxBand*>(Components(i)))
            bands.push_back(band);
    return bands;
}
