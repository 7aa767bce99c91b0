/*
 * Shows a dataset as rows and columns without holding a copy of it. Dataset events arrive through
 * TGridDataLink and either rebuild the list of shown columns, drop the cached texts or just move
 * the current row. Painting asks CellText, which reads a row on first use and keeps its texts in
 * FTexts until the data changes or the row scrolls out of view. Selecting a row goes the other
 * way: SetRow moves the dataset. While a record is being inserted it takes an extra row at
 * FInsertRow, and the row numbers after it are shifted by one against the stored records.
 */
#include "dbctrls/DBGrids.h"

#include "db/DataLink.h"
#include "db/DataSet.h"
#include "db/Field.h"

#include <algorithm>

namespace {
// The view never shows more rows than this at once; past it the kept texts are dropped.
constexpr size_t kMaxKeptRows = 256;
// Past this many characters a text column's values are read whole in the record page, not the grid.
constexpr int kMaxDisplayChars = 60;

// Binary data is only marked as present, and a null blob shows empty. For a memo the text is cut
// at the first CR or LF, so "one\r\ntwo" shows "one"; without a line break the search ends at the
// end and the whole text is kept.
String ShownText(const TField& field)
{
    switch (field.DataType()) {
    case TFieldType::ftBlob:
        return field.IsNull() ? String() : QStringLiteral("(BLOB)");
    case TFieldType::ftMemo: {
        // A cell holds one line: the memo's first.
        const String text = field.AsString();
        const auto end = std::find_if(text.begin(), text.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
        return text.left(end - text.begin());
    }
    default:
        return field.DisplayText();
    }
}

int WidthInChars(const TField& field)
{
    switch (field.DataType()) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
        // A size of 2 gives 4, 30 stays 30 and 200 gives 60.
        return std::clamp(field.Size(), 4, kMaxDisplayChars);
    case TFieldType::ftSmallint:
        return 6;
    case TFieldType::ftInteger:
        return 10;
    case TFieldType::ftLargeint:
        return 15;
    case TFieldType::ftFloat:
        return 12;
    case TFieldType::ftBoolean:
        return 5;
    case TFieldType::ftDateTime:
        return 12;
    case TFieldType::ftMemo:
        return 30;
    case TFieldType::ftBlob:
    case TFieldType::ftUnknown:
        return 8;
    }
    return 10;
}
}  // namespace

// Sorts dataset events by how much they invalidate. Opening, closing and layout changes rebuild
// the columns, data and editing changes drop all cached texts, a record change drops those of the
// current row, and a scroll keeps them all.
class TDBGrid::TGridDataLink : public TDataLink {
public:
    explicit TGridDataLink(TDBGrid* grid)
        : FGrid(grid)
    {
    }

protected:
    void ActiveChanged() override { FGrid->ColumnsChanged(); }
    void LayoutChanged() override { FGrid->ColumnsChanged(); }
    void DataSetChanged() override { FGrid->DataChanged(); }
    void DataSetScrolled(int) override { FGrid->SyncRow(); }
    void EditingChanged() override { FGrid->DataChanged(); }
    void RecordChanged(TField*) override { FGrid->RecordChanged(); }

private:
    TDBGrid* FGrid;
};

void TColumn::SetFieldName(const String& name)
{
    FFieldName = name;
    // Like the other setters, this rebuilds FShown, which caches each column's field and
    // visibility.
    FGrid->ColumnsChanged();
}

String TColumn::Title() const
{
    if (!FTitle.isEmpty())
        return FTitle;
    if (const TField* field = Field())
        return field->DisplayLabel();
    return FFieldName;
}

void TColumn::SetTitle(const String& title)
{
    FTitle = title;
    FGrid->ColumnsChanged();
}

void TColumn::SetWidth(int width)
{
    FWidth = std::max(0, width);
    FGrid->ColumnsChanged();
}

void TColumn::SetVisible(bool visible)
{
    FVisible = visible;
    FGrid->ColumnsChanged();
}

// Looks the field up by name on each call. The grid keeps the result in FShown, so ColumnsChanged
// has to run whenever the dataset's fields may have changed.
TField* TColumn::Field() const
{
    const TDataSet* ds = FGrid->DataSet();
    return ds && !FFieldName.isEmpty() ? ds->FindField(FFieldName) : nullptr;
}

TDBGrid::TDBGrid(TComponent* AOwner)
    : TCustomGrid(AOwner)
    , FLink(std::make_unique<TGridDataLink>(this))
{
    SetOptions(
        {dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgConfirmDelete, dgCancelOnExit});
}

TDBGrid::~TDBGrid()
{
    // The link goes first, so that no dataset event reaches a grid that is partly destroyed.
    FLink.reset();
}

TDataSource* TDBGrid::DataSource() const
{
    return FLink ? FLink->DataSource() : nullptr;
}

void TDBGrid::SetDataSource(TDataSource* source)
{
    FLink->SetDataSource(source);
    ColumnsChanged();
}

TDataSet* TDBGrid::DataSet() const
{
    return FLink && FLink->Active() ? FLink->DataSet() : nullptr;
}

// Translates the options into those of the base grid; each line option covers both the fixed and
// the data cells. Titles are switched through SetShowTitles, and the indicator is read from
// FOptions by ShowIndicator.
void TDBGrid::SetOptions(TDBGridOptions options)
{
    FOptions = options;
    TGridOptions grid;
    if (options.Contains(dgColLines))
        grid.Include(goFixedVertLine).Include(goVertLine);
    if (options.Contains(dgRowLines))
        grid.Include(goFixedHorzLine).Include(goHorzLine);
    if (options.Contains(dgEditing))
        grid.Include(goEditing);
    if (options.Contains(dgAlwaysShowEditor))
        grid.Include(goAlwaysShowEditor);
    if (options.Contains(dgRowSelect))
        grid.Include(goRowSelect);
    if (options.Contains(dgColumnResize))
        grid.Include(goColSizing);
    if (options.Contains(dgTabs))
        grid.Include(goTabs);
    TCustomGrid::SetOptions(grid);
    SetShowTitles(options.Contains(dgTitles));
}

// The grid owns the column. The returned pointer stays valid while more columns are added, since
// each one is allocated on its own, but ends with ClearColumns.
TColumn* TDBGrid::AddColumn(const String& fieldName)
{
    FColumns.push_back(std::make_unique<TColumn>(this));
    TColumn* column = FColumns.back().get();
    column->SetFieldName(fieldName);
    return column;
}

void TDBGrid::ClearColumns()
{
    // FShown still points at the freed columns until ColumnsChanged rebuilds it, so nothing may
    // read it in between.
    FColumns.clear();
    ColumnsChanged();
}

TField* TDBGrid::ColumnField(int col) const
{
    return col >= 0 && col < ColCount() ? FShown[size_t(col)].Field : nullptr;
}

// Without layout columns the dataset's visible fields are shown, and none while it is closed.
// Layout columns stay in either case; one whose field is not found keeps its place with a null
// Field, so readers of FShown have to allow for that. DataChanged then drops the cached texts,
// whose length matches the old columns.
void TDBGrid::ColumnsChanged()
{
    FShown.clear();
    const TDataSet* ds = DataSet();
    if (FColumns.empty()) {
        if (ds)
            for (TField* field : ds->FieldList())
                if (field->Visible())
                    FShown.push_back({nullptr, field});
    } else {
        for (const auto& column : FColumns)
            if (column->Visible())
                FShown.push_back({column.get(), column->Field()});
    }
    DataChanged();
}

bool TDBGrid::Inserting() const
{
    const TDataSet* ds = DataSet();
    return ds && ds->State() == dsInsert;
}

// FInsertRow is fixed when the insert is first noticed and kept until it ends, so later events do
// not move the new row. In an empty grid Row() can be -1, and the new record then takes row 0.
// This has to be settled before SyncRow, which uses it.
void TDBGrid::DataChanged()
{
    FTexts.clear();
    // The new record shows where the current row was, so that the user sees it being typed.
    if (!Inserting())
        FInsertRow = -1;
    else if (FInsertRow < 0)
        FInsertRow = std::max(Row(), 0);
    SyncRow();
}

void TDBGrid::RecordChanged()
{
    FTexts.erase(Row());
    RowsChanged();
}

void TDBGrid::SyncRow()
{
    const TDataSet* ds = DataSet();
    // Rows count from 0 and RecNo from 1: RecNo 5 is row 4, and RecNo 0 means no current row, -1.
    int row = -1;
    if (ds)
        row = Inserting() ? FInsertRow : std::max(ds->RecNo() - 1, -1);
    // SetRow would move the dataset in turn, so the row is set through SetCurrentRow.
    SetCurrentRow(row);
    // With 100 rows and 20 visible the last top row is 80. After a deletion or a filter a higher
    // top row would leave empty space below the data, so it is pulled back.
    const int lastTop = std::max(0, RowCount() - std::max(1, VisibleRowCount()));
    if (TopRow() > lastTop)
        SetTopRow(lastTop);
    ScrollToRow(row);
    RowsChanged();
}

int TDBGrid::RowCount() const
{
    const TDataSet* ds = DataSet();
    return ds ? ds->RecordCount() + (Inserting() ? 1 : 0) : 0;
}

std::vector<String> TDBGrid::ReadTexts(int row) const
{
    std::vector<String> texts(FShown.size());
    // Takes the values from the field objects, so it has to run while they hold the wanted row:
    // directly for the record being inserted, inside ReadRow for a stored one. A column without a
    // field stays empty.
    const auto read = [&] {
        for (size_t i = 0; i < FShown.size(); ++i)
            if (const TField* field = FShown[i].Field)
                texts[i] = ShownText(*field);
    };
    TDataSet* ds = DataSet();
    try {
        // With the new record at row 3, rows 0 to 2 read the same stored rows, row 3 reads the
        // fields as they stand, and row 4 reads stored row 3.
        if (Inserting() && row == FInsertRow)
            read();
        else
            ds->ReadRow(Inserting() && row > FInsertRow ? row - 1 : row, read);
    } catch (...) {
        // A row that cannot be read (a calculation that fails) shows empty; painting goes on.
        texts.assign(FShown.size(), String());
    }
    return texts;
}

String TDBGrid::CellText(int col, int row) const
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return String();
    auto it = FTexts.find(row);
    if (it == FTexts.end()) {
        // The cache is emptied before the new row goes in, so the iterator taken below stays
        // valid.
        if (FTexts.size() >= kMaxKeptRows)
            FTexts.clear();
        it = FTexts.emplace(row, ReadTexts(row)).first;
    }
    return it->second[size_t(col)];
}

String TDBGrid::ColumnTitle(int col) const
{
    if (col < 0 || col >= ColCount())
        return String();
    const TShownColumn& shown = FShown[size_t(col)];
    // A null Column marks a default column, which was built from an existing field.
    return shown.Column ? shown.Column->Title() : shown.Field->DisplayLabel();
}

int TDBGrid::ColumnWidth(int col) const
{
    if (col < 0 || col >= ColCount())
        return DefaultColWidth();
    const TShownColumn& shown = FShown[size_t(col)];
    return shown.Column ? shown.Column->Width() : 0;
}

int TDBGrid::ColumnDisplayWidth(int col) const
{
    const TField* field = ColumnField(col);
    return field ? WidthInChars(*field) : 10;
}

TGridIndicator TDBGrid::RowIndicator(int row) const
{
    // Only the current row carries a mark, and -1 stands for no row.
    if (row < 0 || row != Row())
        return giNone;
    const TDataSet* ds = DataSet();
    switch (ds ? ds->State() : dsInactive) {
    case dsEdit:
        return giEdit;
    case dsInsert:
        return giInsert;
    default:
        return giCurrent;
    }
}

TAlignment TDBGrid::ColumnAlignment(int col) const
{
    const TField* field = ColumnField(col);
    if (!field)
        return taLeftJustify;
    switch (field->DataType()) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftFloat:
        return taRightJustify;
    default:
        return taLeftJustify;
    }
}

// Moves the dataset and lets its scroll event bring the grid's row along through SyncRow. Choosing
// the current row again does nothing, so it does not post a record being inserted.
void TDBGrid::SetRow(int row)
{
    TDataSet* ds = DataSet();
    if (!ds) {
        TCustomGrid::SetRow(row);
        return;
    }
    const int count = RowCount();
    if (count == 0)
        return;
    row = std::clamp(row, 0, count - 1);
    if (row == Row())
        return;
    if (Inserting()) {
        // Leaving the new record posts it or drops it; a dropped one no longer takes a row.
        const int insertRow = FInsertRow;
        // The record count tells whether the insert was posted. With 10 records, the new one at
        // row 3 and a click on row 5: if the count is still 10 the new row is gone and the target
        // becomes row 4, RecNo 5; if it is 11, row 5 stands, RecNo 6.
        const int stored = ds->RecordCount();
        ds->CheckBrowseMode();
        if (row > insertRow && ds->RecordCount() == stored)
            --row;
    }
    ds->SetRecNo(row + 1);
}

// Drops the texts of rows outside the view, both ends of which are kept. Erasing returns the next
// iterator, so the loop goes on without touching the removed entry.
void TDBGrid::ViewChanged(int firstRow, int lastRow)
{
    for (auto it = FTexts.begin(); it != FTexts.end();)
        it = it->first < firstRow || it->first > lastRow ? FTexts.erase(it) : std::next(it);
}
