#pragma once
// The suite's data grid: alternating row colours and a colour of its own for the current row.
#include "dbctrls/DBGrids.h"

class TYelvanDBgrid : public TDBGrid {
public:
    explicit TYelvanDBgrid(TComponent* AOwner);

    // Even rows (the first, the third, ...) take ColorFilaA, odd ones ColorFilaB.
    TColor ColorFilaA() const { return FColorFilaA; }
    void SetColorFilaA(TColor color);
    TColor ColorFilaB() const { return FColorFilaB; }
    void SetColorFilaB(TColor color);
    TColor ColorFoco() const { return FColorFoco; }
    void SetColorFoco(TColor color);

    // The current row shows in ColorFoco.
    TColor RowColor(int row) const override;

private:
    TColor FColorFilaA = clWhite;
    TColor FColorFilaB = clInfoBk;
    TColor FColorFoco = clHighlight;
};
