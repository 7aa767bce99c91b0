/*
 * Feeds a report from a dataset of the data layer, reading values by field name or by a handle
 * that remembers the field. BeginReport clears the remembered fields and opens the dataset, rows
 * are then read through ReadRecord, and EndReport closes it if so configured.
 */
#include "report/DBDataset.h"

#include "db/DataSet.h"
#include "db/Field.h"

TfrxDBDataset::TfrxDBDataset(TComponent* AOwner)
    : TfrxDataSet(AOwner)
{
}

TfrxDBDataset::~TfrxDBDataset()
{
    SetDataSet(nullptr);
}

void TfrxDBDataset::SetDataSet(TDataSet* dataSet)
{
    FDataSet = dataSet;
    // The remembered fields belong to the former dataset.
    FFields.clear();
}

TDataSet* TfrxDBDataset::CheckDataSet() const
{
    if (!FDataSet)
        throw Exception(QStringLiteral("El conjunto de datos del reporte %1 no tiene origen de datos").arg(UserName()));
    return FDataSet;
}

void TfrxDBDataset::BeginReport()
{
    TDataSet* dataSet = CheckDataSet();
    // Fields are found anew in each run: their names may have changed in between.
    FFields.clear();
    if (!dataSet->Active())
        dataSet->Open();
}

void TfrxDBDataset::EndReport()
{
    if (FDataSet && CloseDataSource())
        FDataSet->Close();
}

int TfrxDBDataset::RecordCount()
{
    TDataSet* dataSet = CheckDataSet();
    // A closed dataset counts as empty instead of raising an error.
    return dataSet->Active() ? dataSet->RecordCount() : 0;
}

void TfrxDBDataset::ReadRecord(int index, const std::function<void()>& reader)
{
    CheckDataSet()->ReadRow(index, reader);
}

bool TfrxDBDataset::FieldValue(const String& fieldName, Variant& value)
{
    TDataSet* dataSet = CheckDataSet();
    TField* field = dataSet->FindField(fieldName);
    if (!field)
        return false;
    value = dataSet->Active() ? field->AsVariant() : Variant::Null();
    return true;
}

bool TfrxDBDataset::FieldValueByHandle(int handle, Variant& value)
{
    TDataSet* dataSet = CheckDataSet();
    // Grows on demand: handle 5 on an empty list makes six entries.
    if (FFields.size() <= static_cast<size_t>(handle))
        FFields.resize(static_cast<size_t>(handle) + 1);
    auto& field = FFields[static_cast<size_t>(handle)];
    if (!field)
        field = std::make_unique<TComponentReference<TField>>(this);
    // The lookup by name runs at the first read and again if the field has since been destroyed.
    if (!field->Get())
        *field = dataSet->FindField(HandleFieldName(handle));
    if (!field->Get())
        return false;
    value = dataSet->Active() ? (*field)->AsVariant() : Variant::Null();
    return true;
}
