#pragma once
// A report dataset: the rows a data band walks and the fields its objects print, under the user
// name that report expressions use ([QryGnLexar."COD_TMAR"]). Descendants say where rows come from.
#include "rtl/Component.h"
#include "rtl/Variants.h"

#include <functional>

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

private:
    String FUserName;
    bool FCloseDataSource = false;
};
