/*
 * Keeps a dataset's rows in a vector and answers the storage hooks of TDataSet from it. LoadData
 * puts columns and rows in place and, on a closed dataset, marks them pending. InternalOpen
 * accepts only pending data and InternalClose discards the rows, so another opening needs another
 * load.
 */
#include "db/MemDataSet.h"

#include "db/DBError.h"
#include "db/Field.h"

void TMemDataSet::CreateDataSet()
{
    CheckInactive();
    std::vector<TColumnDef> columns = FieldDefs().List();
    if (columns.empty())
        for (TField* field : FieldList())
            if (field->FieldKind() == fkData)
                columns.push_back(TColumnDef {
                    field->FieldName(), field->DataType(), field->Size(), field->Required(), field->ProviderFlags()});
    if (columns.empty())
        DatabaseError(QStringLiteral("No se puede crear un conjunto de datos sin campos"), this);
    LoadData(std::move(columns), {});
    Open();
}

void TMemDataSet::EmptyDataSet()
{
    CheckBrowseMode();
    FRows.clear();
    Resync(0);
}

void TMemDataSet::LoadData(std::vector<TColumnDef> columns, std::vector<TRowValues>&& rows)
{
    FieldDefs().Assign(std::move(columns));
    std::vector<TMemRow> loaded;
    loaded.reserve(rows.size());
    const size_t width = FieldDefs().List().size();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Every row must be as wide as the columns: with 3 columns, a row of 2 values gains a Null
        // and a row of 5 loses its last two.
        if (rows[i].size() != width)
            rows[i].resize(width, Variant::Null());
        loaded.push_back(TMemRow {std::move(rows[i]), -1, static_cast<int32_t>(i)});
    }
    FRows.swap(loaded);
    // Rows loaded into an open dataset are live already, so nothing is left waiting for
    // InternalOpen.
    FPending = !Active();
}

void TMemDataSet::InternalOpen()
{
    if (!FPending)
        DatabaseError(QStringLiteral("Falta el proveedor o el paquete de datos"), this);
    FPending = false;
}

void TMemDataSet::InternalClose()
{
    // Swapping with an empty vector also releases the memory, which clear() would keep.
    std::vector<TMemRow>().swap(FRows);
    FPending = false;
}

int TMemDataSet::InternalPost(int index, bool inserting, TRowValues& values, const std::vector<bool>& assigned)
{
    if (inserting) {
        // An index equal to the row count appends.
        FRows.insert(FRows.begin() + index, TMemRow {std::move(values), -1, -1});
        return index;
    }
    FRows[static_cast<size_t>(index)].Values = std::move(values);
    return index;
}

void TMemDataSet::InternalDelete(int index)
{
    FRows.erase(FRows.begin() + index);
}
