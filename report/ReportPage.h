#pragma once
// A page of the report design: paper, orientation, margins and the bands it holds.
#include "report/ReportComponent.h"

#include <vector>

class TfrxBand;

class TfrxReportPage : public TfrxComponent {
public:
    explicit TfrxReportPage(TComponent* AOwner);

    // The paper as it lies for printing: for landscape the width is the longer side.
    double PaperWidth() const { return FPaperWidth; }
    void SetPaperWidth(double mm) { FPaperWidth = mm; }
    double PaperHeight() const { return FPaperHeight; }
    void SetPaperHeight(double mm) { FPaperHeight = mm; }
    // The printer's paper code (1 is Letter, 9 is A4); informative for the renderers.
    int PaperSize() const { return FPaperSize; }
    void SetPaperSize(int code) { FPaperSize = code; }
    TPrinterOrientation Orientation() const { return FOrientation; }
    // Turns the sheet: landscape puts the longer side across, portrait the shorter.
    void SetOrientation(TPrinterOrientation orientation);

    double LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(double mm) { FLeftMargin = mm; }
    double TopMargin() const { return FTopMargin; }
    void SetTopMargin(double mm) { FTopMargin = mm; }
    double RightMargin() const { return FRightMargin; }
    void SetRightMargin(double mm) { FRightMargin = mm; }
    double BottomMargin() const { return FBottomMargin; }
    void SetBottomMargin(double mm) { FBottomMargin = mm; }

    std::vector<TfrxBand*> Bands() const;

private:
    double FPaperWidth = 210;
    double FPaperHeight = 297;
    int FPaperSize = 9;
    TPrinterOrientation FOrientation = TPrinterOrientation::poPortrait;
    double FLeftMargin = 10;
    double FTopMargin = 10;
    double FRightMargin = 10;
    double FBottomMargin = 10;
};
