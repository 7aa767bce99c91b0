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
