#pragma once
// A text object. Its text may hold expressions in square brackets, evaluated for each output of
// its band: [PAGE#], [DATE], [TIME], [COUNT(BandName)], [DataSet."Field"] and variable names.
#include "report/ReportComponent.h"

class TfrxMemoView : public TfrxView {
public:
    explicit TfrxMemoView(TComponent* AOwner);

    const String& Text() const { return FText; }
    void SetText(const String& text) { FText = text; }
    TfrxFont& Font() { return FFont; }
    const TfrxFont& Font() const { return FFont; }
    TfrxHAlign HAlign() const { return FHAlign; }
    void SetHAlign(TfrxHAlign align) { FHAlign = align; }
    TfrxVAlign VAlign() const { return FVAlign; }
    void SetVAlign(TfrxVAlign align) { FVAlign = align; }
    // Inner gaps between the frame and the text, in pixels at 96 dpi.
    double GapX() const { return FGapX; }
    void SetGapX(double px) { FGapX = px; }
    double GapY() const { return FGapY; }
    void SetGapY(double px) { FGapY = px; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool wrap) { FWordWrap = wrap; }
    // Off: the text prints as written, brackets included.
    bool AllowExpressions() const { return FAllowExpressions; }
    void SetAllowExpressions(bool allow) { FAllowExpressions = allow; }

private:
    String FText;
    TfrxFont FFont;
    TfrxHAlign FHAlign = TfrxHAlign::haLeft;
    TfrxVAlign FVAlign = TfrxVAlign::vaTop;
    double FGapX = 2;
    double FGapY = 1;
    bool FWordWrap = true;
    bool FAllowExpressions = true;
};
