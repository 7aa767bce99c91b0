/*
 * Implements a grid's current cell, scrolling and keyboard movement, plus a variant that stores
 * its own text, titles and widths. Clicks and keys end in SetRow and SetCol, which clamp the
 * target, and a row change also scrolls the view through ScrollToRow and SetTopRow. Changes to
 * rows, cells or layout are announced through RowsChanged. The string grid resizes its cell
 * vectors with the row and column counts, so the counts must be set before cells are written.
 */
#include "vcl/Grids.h"

#include <algorithm>

TCustomGrid::TCustomGrid(TComponent* AOwner)
    : TCustomControl(AOwner)
    , FTitleFont(std::make_unique<TFont>())
{
    SetTabStop(true);
    SetBounds(0, 0, 320, 120);
    FTitleFont->OnChange = [this] { Changed(TWidgetChange::Font); };
}

void TCustomGrid::SetRow(int row)
{
    // An empty grid has current row -1. Otherwise the row is clamped, so callers may pass Row() -
    // 1 or Row() + page unchecked.
    const int count = RowCount();
    row = count == 0 ? -1 : std::clamp(row, 0, count - 1);
    if (row == FRow)
        return;
    // Stored before scrolling, so whatever ViewChanged runs already finds the new row.
    FRow = row;
    ScrollToRow(row);
    RowsChanged();
}

void TCustomGrid::SetCol(int col)
{
    // Unlike the row, the column falls back to 0 when there are no columns.
    col = std::clamp(col, 0, std::max(0, ColCount() - 1));
    if (col == FCol)
        return;
    FCol = col;
    RowsChanged();
}

int TCustomGrid::VisibleRowCount() const
{
    // The title line takes one row height, and a partly visible row is not counted: a client
    // height of 110 with rows of 20 and titles gives 90 / 20 = 4.
    const int height = ClientHeight() - (FShowTitles ? FDefaultRowHeight : 0);
    return std::max(0, height / std::max(1, FDefaultRowHeight));
}

void TCustomGrid::SetTopRow(int row)
{
    row = std::clamp(row, 0, std::max(0, RowCount() - 1));
    if (row == FTopRow)
        return;
    FTopRow = row;
    RowsChanged();
    // The last row is inclusive: top row 3 with 4 visible of 10 rows reports 3 to 6.
    ViewChanged(FTopRow, std::min(RowCount(), FTopRow + VisibleRowCount()) - 1);
}

void TCustomGrid::ScrollToRow(int row)
{
    if (row < 0)
        return;
    // Scrolls just far enough: with top row 0 and 4 visible, row 6 gives top row 3, so row 6
    // becomes the last one shown.
    const int visible = std::max(1, VisibleRowCount());
    if (row < FTopRow)
        SetTopRow(row);
    else if (row >= FTopRow + visible)
        SetTopRow(row - visible + 1);
}

void TCustomGrid::SetDefaultRowHeight(int height)
{
    FDefaultRowHeight = std::max(1, height);
    RowsChanged();
}

void TCustomGrid::SetDefaultColWidth(int width)
{
    FDefaultColWidth = std::max(0, width);
    RowsChanged();
}

void TCustomGrid::SetShowTitles(bool value)
{
    FShowTitles = value;
    RowsChanged();
}

void TCustomGrid::SetOptions(TGridOptions options)
{
    FOptions = options;
    Changed(TWidgetChange::Style);
}

void TCustomGrid::SetFixedColor(TColor color)
{
    FFixedColor = color;
    Changed(TWidgetChange::Color);
}

void TCustomGrid::RowsChanged()
{
    Changed(TWidgetChange::Rows);
}

void TCustomGrid::Resized()
{
    TCustomControl::Resized();
    // The number of visible rows depends on the client height.
    RowsChanged();
}

void TCustomGrid::UserClickCell(int col, int row)
{
    RunUserAction(this, [&] {
        if (!AcceptsInput() || row < 0 || row >= RowCount())
            return;
        // The cell is made current before Click, so a handler reads the clicked one. Only the row
        // needs the check above, because SetCol clamps.
        SetCol(col);
        SetRow(row);
        Click();
    });
}

void TCustomGrid::UserDblClickCell(int col, int row)
{
    RunUserAction(this, [&] {
        if (!AcceptsInput() || row < 0 || row >= RowCount())
            return;
        SetCol(col);
        SetRow(row);
        DblClick();
    });
}

void TCustomGrid::UserScroll(int firstRow, int lastRow)
{
    RunUserAction(this, [&] {
        firstRow = std::max(0, firstRow);
        if (firstRow != FTopRow) {
            FTopRow = firstRow;
            RowsChanged();
        }
        // Reported even when the top row is unchanged, since the last visible row may differ.
        ViewChanged(firstRow, std::min(lastRow, RowCount() - 1));
    });
}

void TCustomGrid::KeyDownAction(uint16_t key, TShiftState shift)
{
    const int page = std::max(1, VisibleRowCount());
    switch (key) {
    case VK_UP:
        SetRow(Row() - 1);
        return;
    case VK_DOWN:
        SetRow(Row() + 1);
        return;
    case VK_PRIOR:
        SetRow(Row() - page);
        return;
    case VK_NEXT:
        SetRow(Row() + page);
        return;
    case VK_HOME:
        if (shift.Contains(ssCtrl))
            SetRow(0);
        else
            SetCol(0);
        return;
    case VK_END:
        if (shift.Contains(ssCtrl))
            SetRow(RowCount() - 1);
        else
            SetCol(ColCount() - 1);
        return;
    case VK_LEFT:
        SetCol(Col() - 1);
        return;
    case VK_RIGHT:
        SetCol(Col() + 1);
        return;
    default:
        TCustomControl::KeyDownAction(key, shift);
    }
}

void TStringGrid::SetRowCount(int count)
{
    FRowCount = std::max(0, count);
    // Surviving rows keep their text; added ones start with FColCount empty cells.
    FCells.resize(size_t(FRowCount), std::vector<String>(size_t(FColCount)));
    // Keeps the current row valid: shrinking to 4 rows moves row 8 to 3, filling an empty grid
    // moves -1 to 0, and removing all rows gives -1.
    if (Row() >= FRowCount || (Row() < 0 && FRowCount > 0))
        SetCurrentRow(FRowCount > 0 ? std::min(std::max(Row(), 0), FRowCount - 1) : -1);
    RowsChanged();
}

void TStringGrid::SetColCount(int count)
{
    FColCount = std::max(0, count);
    for (auto& row : FCells)
        row.resize(size_t(FColCount));
    // FWidths is not cut, so a column removed and added again regains its width but not its text
    // or title.
    FTitles.resize(size_t(FColCount));
    RowsChanged();
}

String TStringGrid::CellText(int col, int row) const
{
    if (row < 0 || row >= FRowCount || col < 0 || col >= FColCount)
        return String();
    return FCells[size_t(row)][size_t(col)];
}

void TStringGrid::SetCells(int col, int row, const String& text)
{
    if (row < 0 || row >= FRowCount || col < 0 || col >= FColCount)
        throw EInvalidOperation(QStringLiteral("Índice de la cuadrícula fuera de rango"));
    FCells[size_t(row)][size_t(col)] = text;
    RowsChanged();
}

String TStringGrid::ColumnTitle(int col) const
{
    return col >= 0 && col < FColCount ? FTitles[size_t(col)] : String();
}

void TStringGrid::SetColumnTitle(int col, const String& title)
{
    if (col < 0 || col >= FColCount)
        throw EInvalidOperation(QStringLiteral("Índice de la cuadrícula fuera de rango"));
    FTitles[size_t(col)] = title;
    RowsChanged();
}

int TStringGrid::ColumnWidth(int col) const
{
    // A stored width of 0, or none stored yet, means the default width.
    const int width = col >= 0 && col < int(FWidths.size()) ? FWidths[size_t(col)] : 0;
    return width > 0 ? width : DefaultColWidth();
}

void TStringGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= FColCount)
        throw EInvalidOperation(QStringLiteral("Índice de la cuadrícula fuera de rango"));
    if (FWidths.size() < size_t(FColCount))
        FWidths.resize(size_t(FColCount));
    FWidths[size_t(col)] = std::max(0, width);
    RowsChanged();
}
