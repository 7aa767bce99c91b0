#pragma once
// The data grid: a dataset's rows under its fields' display labels. It reads a row only when the view asks
// for it, through the dataset's row reader, so calculated fields are computed for the rows shown and nothing
// else. Its current row follows the dataset's and moves the dataset.
#include "db/DBTypes.h"
#include "vcl/Grids.h"

#include <map>
#include <memory>
#include <vector>

class TDataSource;
class TDBGrid;

enum TDBGridOption : uint8_t {
    dgEditing,
    dgAlwaysShowEditor,
    dgTitles,
    dgIndicator,
    dgColumnResize,
    dgColLines,
    dgRowLines,
    dgTabs,
    dgRowSelect,
    dgAlwaysShowSelection,
    dgConfirmDelete,
    dgCancelOnExit,
    dgMultiSelect
};
using TDBGridOptions = TSet<TDBGridOption>;

// A column the layout lists: the field it shows by name, with an optional title and width.
class TColumn {
public:
    explicit TColumn(TDBGrid* grid)
        : FGrid(grid)
    {
    }

    const String& FieldName() const { return FFieldName; }
    void SetFieldName(const String& name);
    // The title set here, else the field's display label, else the field name.
    String Title() const;
    void SetTitle(const String& title);
    // 0: a width from the field's size.
    int Width() const { return FWidth; }
    void SetWidth(int width);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    // The dataset's field of that name, nullptr while there is none.
    TField* Field() const;

private:
    TDBGrid* FGrid;
    String FFieldName;
    String FTitle;
    int FWidth = 0;
    bool FVisible = true;
};

class TDBGrid : public TCustomGrid {
public:
    explicit TDBGrid(TComponent* AOwner);
    ~TDBGrid() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;

    // Cells are never edited in the grid; dgEditing is kept for the layouts that state it.
    TDBGridOptions Options() const { return FOptions; }
    void SetOptions(TDBGridOptions options);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }

    // The columns of the layout, in order; with none, every visible field is a column.
    TColumn* AddColumn(const String& fieldName);
    void ClearColumns();
    int ColumnCount() const { return int(FColumns.size()); }
    TColumn* Columns(int index) const { return FColumns.at(size_t(index)).get(); }
    // The field of a shown column, nullptr when the column names none of the dataset's fields.
    TField* ColumnField(int col) const;
    // The field of the current column.
    TField* SelectedField() const { return ColumnField(Col()); }

    int RowCount() const override;
    int ColCount() const override { return int(FShown.size()); }
    String CellText(int col, int row) const override;
    String ColumnTitle(int col) const override;
    // A column's own width, else 0: as wide as its field's display width.
    int ColumnWidth(int col) const override;
    int ColumnDisplayWidth(int col) const override;
    TAlignment ColumnAlignment(int col) const override;
    // With dgIndicator: the current row's mark follows the dataset's state.
    bool ShowIndicator() const override { return FOptions.Contains(dgIndicator); }
    TGridIndicator RowIndicator(int row) const override;
    // Makes that row the dataset's current record.
    void SetRow(int row) override;

protected:
    void ViewChanged(int firstRow, int lastRow) override;

private:
    friend class TColumn;
    class TGridDataLink;
    struct TShownColumn {
        TColumn* Column = nullptr;  // nullptr for a field shown by default
        TField* Field = nullptr;
    };

    void ColumnsChanged();
    void DataChanged();
    void RecordChanged();
    void SyncRow();
    bool Inserting() const;
    std::vector<String> ReadTexts(int row) const;

    std::unique_ptr<TGridDataLink> FLink;
    std::vector<std::unique_ptr<TColumn>> FColumns;
    std::vector<TShownColumn> FShown;
    TDBGridOptions FOptions;
    bool FReadOnly = false;
    int FInsertRow = -1;  // where the record being inserted shows
    mutable std::map<int, std::vector<String>> FTexts;  // the rows read for the view
};
