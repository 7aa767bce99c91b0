#pragma once
// A grid of rows under a title row. The base asks a derived grid for its content through virtual
// members, so a data grid can serve rows without the back-end knowing where they come from; the
// back-end asks only for the rows it shows. Rows and columns count from 0, titles apart.
#include "vcl/WinControl.h"

#include <vector>

enum TGridOption : uint8_t {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
using TGridOptions = TSet<TGridOption>;

// The mark of a row in the indicator column: the current row, being edited, being inserted.
enum TGridIndicator : uint8_t { giNone, giCurrent, giEdit, giInsert };

class TCustomGrid : public TCustomControl {
public:
    explicit TCustomGrid(TComponent* AOwner);

    virtual int RowCount() const { return 0; }
    virtual int ColCount() const { return 0; }
    virtual String CellText(int col, int row) const { return String(); }
    virtual String ColumnTitle(int col) const { return String(); }
    // In pixels; 0 makes the column as wide as ColumnDisplayWidth characters of the grid's font
    // (and never narrower than its title).
    virtual int ColumnWidth(int col) const { return FDefaultColWidth; }
    virtual int ColumnDisplayWidth(int col) const { return 0; }
    virtual TAlignment ColumnAlignment(int col) const { return taLeftJustify; }
    // The background of a row that is not the current one.
    virtual TColor RowColor(int row) const { return Color(); }
    // A narrow fixed column left of the cells that marks the current row; a plain grid has none.
    virtual bool ShowIndicator() const { return false; }
    virtual TGridIndicator RowIndicator(int row) const { return row >= 0 && row == Row() ? giCurrent : giNone; }

    // The current row, -1 when there are no rows. Moving it keeps it in view.
    virtual int Row() const { return FRow; }
    virtual void SetRow(int row);
    int Col() const { return FCol; }
    void SetCol(int col);
    int TopRow() const { return FTopRow; }
    void SetTopRow(int row);
    // How many rows fit below the titles.
    int VisibleRowCount() const;

    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int height);
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int width);
    bool ShowTitles() const { return FShowTitles; }
    void SetShowTitles(bool value);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions options);
    TFont* TitleFont() const { return FTitleFont.get(); }
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor color);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool value) { FDefaultDrawing = value; }

    // The back-end's entry points: a click or double-click on a data cell (the row becomes current
    // first), and the rows the view now shows.
    void UserClickCell(int col, int row);
    void UserDblClickCell(int col, int row);
    void UserScroll(int firstRow, int lastRow);

protected:
    // The rows or cells changed: the back-end reads them again.
    void RowsChanged();
    // The view shows rows first..last now.
    virtual void ViewChanged(int firstRow, int lastRow) { }
    void KeyDownAction(uint16_t key, TShiftState shift) override;
    void Resized() override;
    // Keeps the current row in view.
    void ScrollToRow(int row);
    void SetCurrentRow(int row) { FRow = row; }

private:
    int FRow = -1;
    int FCol = 0;
    int FTopRow = 0;
    int FDefaultRowHeight = 18;
    int FDefaultColWidth = 64;
    bool FShowTitles = true;
    TGridOptions FOptions {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine};
    std::unique_ptr<TFont> FTitleFont;
    TColor FFixedColor = clBtnFace;
    bool FDefaultDrawing = true;
};

// A grid that holds its own texts.
class TStringGrid : public TCustomGrid {
public:
    explicit TStringGrid(TComponent* AOwner)
        : TCustomGrid(AOwner)
    {
    }

    int RowCount() const override { return FRowCount; }
    void SetRowCount(int count);
    int ColCount() const override { return FColCount; }
    void SetColCount(int count);
    String CellText(int col, int row) const override;
    void SetCells(int col, int row, const String& text);
    String ColumnTitle(int col) const override;
    void SetColumnTitle(int col, const String& title);
    // A column without a width of its own is DefaultColWidth wide.
    int ColumnWidth(int col) const override;
    void SetColWidths(int col, int width);

private:
    int FRowCount = 0;
    int FColCount = 0;
    std::vector<std::vector<String>> FCells;
    std::vector<String> FTitles;
    std::vector<int> FWidths;  // 0: the default width
};
