/*
 * Gives dataset fields stable numbers, so that repeated reads can use a handle instead of a name.
 */
#include "report/ReportDataSet.h"

TfrxDataSet::TfrxDataSet(TComponent* AOwner)
    : TComponent(AOwner)
{
}

int TfrxDataSet::FieldHandle(const String& fieldName)
{
    // The comparison is case-sensitive, so two spellings get two handles.
    for (size_t i = 0; i < FHandleNames.size(); ++i)
        if (FHandleNames[i] == fieldName)
            return static_cast<int>(i);
    FHandleNames.push_back(fieldName);
    return static_cast<int>(FHandleNames.size() - 1);
}

bool TfrxDataSet::FieldValueByHandle(int handle, Variant& value)
{
    // A handle that was never given out raises std::out_of_range.
    return FieldValue(HandleFieldName(handle), value);
}
