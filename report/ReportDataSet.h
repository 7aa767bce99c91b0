#pragma once
// A report dataset: the rows a data band walks and the fields its objects print, under the user
// name that report expressions use ([QryGnLexar."COD_TMAR"]). Descendants say where rows come from.
#include "rtl/Component.h"
#include "rtl/Variants.h"

#include <functional>
#include <vector>

class TfrxDataSet : public TComponent {
public:
    explicit TfrxDataSet(TComponent* AOwner);

    const String& UserName() const { return FUserName; }
    void SetUserName(const String& name) { FUserName = name; }
    // Whether the source is closed again once the report has been prepared.
    bool CloseDataSource() const { return FCloseDataSource; }
    void SetCloseDataSource(bool close) { FCloseDataSource = close; }

    // Called by the engine around one preparation of the report.
    virtual void BeginReport() { }
    virtual void EndReport() { }
    virtual int RecordCount() = 0;
    // Runs reader while row index (0-based) is the one that Value reads.
    virtual void ReadRecord(int index, const std::function<void()>& reader) = 0;
    // The named field of the row being read, or of the current row outside ReadRecord.
    // False when the dataset has no such field.
    virtual bool FieldValue(const String& fieldName, Variant& value) = 0;
    // For a field read in many rows: a number for the name, given once, and the field's value in
    // the row being read by that number, as FieldValue gives it by name. Descendants that can
    // find a field once and keep it override FieldValueByHandle.
    int FieldHandle(const String& fieldName);
    virtual bool FieldValueByHandle(int handle, Variant& value);

protected:
    const String& HandleFieldName(int handle) const { return FHandleNames.at(static_cast<size_t>(handle)); }

private:
    std::vector<String> FHandleNames;
    String FUserName;
    bool FCloseDataSource = false;
};
