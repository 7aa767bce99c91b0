#pragma once
// A report dataset over a dataset of the data layer. It opens a closed dataset for the report,
// walks it from the first to the last row without moving its cursor, and leaves it open unless
// CloseDataSource is set.
#include "report/ReportDataSet.h"

#include <memory>
#include <vector>

class TDataSet;
class TField;

class TfrxDBDataset : public TfrxDataSet {
public:
    explicit TfrxDBDataset(TComponent* AOwner);
    ~TfrxDBDataset() override;

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* dataSet);

    void BeginReport() override;
    void EndReport() override;
    int RecordCount() override;
    void ReadRecord(int index, const std::function<void()>& reader) override;
    bool FieldValue(const String& fieldName, Variant& value) override;
    // The field found by name at its first read in a run, kept while it lives.
    bool FieldValueByHandle(int handle, Variant& value) override;

private:
    TDataSet* CheckDataSet() const;
    TComponentReference<TDataSet> FDataSet {this};
    std::vector<std::unique_ptr<TComponentReference<TField>>> FFields;  // by handle
};
