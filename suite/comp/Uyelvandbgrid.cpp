/*
 * Chooses a row's colour from its number and the current row, and calls RowsChanged after a colour
 * is set.
 */
#include "suite/comp/Uyelvandbgrid.h"

TYelvanDBgrid::TYelvanDBgrid(TComponent* AOwner)
    : TDBGrid(AOwner)
{
}

void TYelvanDBgrid::SetColorFilaA(TColor color)
{
    FColorFilaA = color;
    RowsChanged();
}

void TYelvanDBgrid::SetColorFilaB(TColor color)
{
    FColorFilaB = color;
    RowsChanged();
}

void TYelvanDBgrid::SetColorFoco(TColor color)
{
    FColorFoco = color;
    RowsChanged();
}

TColor TYelvanDBgrid::RowColor(int row) const
{
    // Tested before parity, so the current row is never striped.
    if (row == Row())
        return FColorFoco;
    return row % 2 == 0 ? FColorFilaA : FColorFilaB;
}
