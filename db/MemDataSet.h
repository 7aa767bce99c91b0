#pragma once
// A dataset whose rows are held in memory, one vector of values per row in FieldDefs order.
#include "db/DataSet.h"

class TMemDataSet : public TDataSet {
public:
    explicit TMemDataSet(TComponent* AOwner)
        : TDataSet(AOwner)
    {
    }

    // Opens an empty dataset laid out as FieldDefs, or as the persistent data fields when there are
    // no field definitions.
    void CreateDataSet();
    // Drops every row.
    virtual void EmptyDataSet();

protected:
    struct TMemRow {
        TRowValues Values;
        int32_t Log = -1;  // for descendants: the row's entry in a change log
        int32_t Ord = -1;  // for descendants: the row's position when it was loaded
    };

    // Takes columns and rows for the next InternalOpen (or, when open, replaces the rows at once).
    void LoadData(std::vector<TColumnDef> columns, std::vector<TRowValues>&& rows);
    bool DataPending() const { return FPending; }

    void InternalOpen() override;
    void InternalClose() override;
    int InternalRowCount() const override { return static_cast<int>(FRows.size()); }
    const TRowValues& InternalRow(int index) const override { return FRows[static_cast<size_t>(index)].Values; }
    int InternalPost(int index, bool inserting, TRowValues& values, const std::vector<bool>& assigned) override;
    void InternalDelete(int index) override;

    std::vector<TMemRow> FRows;

private:
    bool FPending = false;
};
