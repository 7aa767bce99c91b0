#pragma once
// The report's components: everything with a position. A component's owner is its container (the
// report owns its pages, a page its bands, a band its objects), so creation order is also the
// order of output and of painting.
#include "report/ReportTypes.h"
#include "rtl/Component.h"

class TfrxReport;

class TfrxComponent : public TComponent {
public:
    explicit TfrxComponent(TComponent* AOwner);

    double Left() const { return FLeft; }
    void SetLeft(double mm) { FLeft = mm; }
    double Top() const { return FTop; }
    void SetTop(double mm) { FTop = mm; }
    double Width() const { return FWidth; }
    void SetWidth(double mm) { FWidth = mm; }
    double Height() const { return FHeight; }
    void SetHeight(double mm) { FHeight = mm; }
    void SetBounds(double left, double top, double width, double height);

    bool Visible() const { return FVisible; }
    void SetVisible(bool visible) { FVisible = visible; }

    // The report this component belongs to, through its owners; nullptr when it has none.
    TfrxReport* Report() const;

private:
    double FLeft = 0;
    double FTop = 0;
    double FWidth = 0;
    double FHeight = 0;
    bool FVisible = true;
};

// An object placed on a band: frame, fill and how it follows its content and its neighbours.
class TfrxView : public TfrxComponent {
public:
    explicit TfrxView(TComponent* AOwner);

    TfrxFrame& Frame() { return FFrame; }
    const TfrxFrame& Frame() const { return FFrame; }
    TColor Color() const { return FColor; }
    void SetColor(TColor color) { FColor = color; }
    TfrxStretchMode StretchMode() const { return FStretchMode; }
    void SetStretchMode(TfrxStretchMode mode) { FStretchMode = mode; }
    TfrxShiftMode ShiftMode() const { return FShiftMode; }
    void SetShiftMode(TfrxShiftMode mode) { FShiftMode = mode; }

private:
    TfrxFrame FFrame;
    TColor FColor = clNone;
    TfrxStretchMode FStretchMode = TfrxStretchMode::smDontStretch;
    TfrxShiftMode FShiftMode = TfrxShiftMode::smDontShift;
};
