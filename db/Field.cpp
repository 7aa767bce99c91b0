/*
 * Converts, validates and routes a field's value, while the dataset holds the storage. Writes go
 * through ConvertValue or ConvertText to SetData and on to the dataset; reads all start at Data,
 * which prefers a value under validation. Changes to name, kind, size or attachment require a
 * closed dataset. Lookup fields get their value by searching a second dataset with keys read from
 * this one.
 */
#include "db/Field.h"

#include "db/DBError.h"
#include "db/DataSet.h"

namespace {

const Variant& NullValue()
{
    // Static because Data returns a reference, which must outlive the call when the field has no
    // dataset.
    static const Variant null = Variant::Null();
    return null;
}

}  // namespace

TField::TField(TComponent* AOwner, TFieldType dataType, int size)
    : TComponent(AOwner)
    , FDataType(dataType)
    , FSize(size)
{
}

TField::~TField()
{
    // Leaves the dataset's list first, so no pointer to the destroyed field remains there.
    if (FDataSet)
        FDataSet->RemoveField(this);
}

void TField::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == FDataSet)
        return;
    // The old dataset is checked before the new one accepts the field, so a refusal by either
    // leaves the existing attachment untouched and the field never ends up listed in both.
    if (FDataSet)
        FDataSet->CheckInactive();
    if (dataSet)
        dataSet->AddField(this);  // refuses an open dataset and a duplicate name before anything changes
    if (FDataSet)
        FDataSet->RemoveField(this);
    FDataSet = dataSet;
}

void TField::SetFieldName(const String& name)
{
    if (FDataSet) {
        FDataSet->CheckInactive();
        TField* other = FDataSet->FindField(name);
        // Finding this same field is no conflict, so assigning its present name again is accepted.
        if (other && other != this)
            DatabaseError(QStringLiteral("Nombre de campo duplicado '%1'").arg(name), FDataSet);
    }
    FFieldName = name;
}

void TField::SetFieldKind(TFieldKind kind)
{
    if (FDataSet)
        FDataSet->CheckInactive();
    FFieldKind = kind;
}

void TField::SetSize(int size)
{
    if (FDataSet)
        FDataSet->CheckInactive();
    FSize = size;
}

int TField::Index() const
{
    if (!FDataSet)
        return -1;
    const auto& fields = FDataSet->FieldList();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == this)
            return static_cast<int>(i);
    return -1;
}

void TField::SetIndex(int index)
{
    if (FDataSet)
        FDataSet->MoveField(this, index);
}

bool TField::CanModify() const
{
    return !FReadOnly && FDataSet && FDataSet->CanModify();
}

const Variant& TField::Data() const
{
    // Lets an OnValidate handler read the candidate through the ordinary getters before it is
    // stored.
    if (FProposed)
        return *FProposed;
    return FDataSet ? FDataSet->FieldData(this) : NullValue();
}

void TField::SetData(Variant value)
{
    if (!FDataSet)
        DatabaseError(QStringLiteral("El campo '%1' no tiene conjunto de datos").arg(DisplayName()));
    FDataSet->SetFieldData(this, std::move(value));
}

void TField::Clear()
{
    SetData(Variant::Null());
}

void TField::InvalidValue(const String& text) const
{
    throw EConvertError(QStringLiteral("'%1' no es un valor válido para el campo '%2'").arg(text, DisplayName()));
}

String TField::AsString() const
{
    return Data().AsString();
}

void TField::SetAsString(const String& text)
{
    SetData(ConvertText(text));
}

int32_t TField::AsInteger() const
{
    const Variant& v = Data();
    // Null reads as 0 here, as false or an empty date in the sibling getters; only IsNull tells it
    // from a real zero. A failed conversion is rethrown as EConvertError, which names the field.
    if (v.IsEmptyOrNull())
        return 0;
    try {
        return v.AsInteger();
    } catch (const EVariantError&) {
        InvalidValue(v.AsString());
    }
}

void TField::SetAsInteger(int32_t value)
{
    SetData(ConvertValue(Variant(value)));
}

int64_t TField::AsLargeInt() const
{
    const Variant& v = Data();
    if (v.IsEmptyOrNull())
        return 0;
    try {
        return v.AsInt64();
    } catch (const EVariantError&) {
        InvalidValue(v.AsString());
    }
}

void TField::SetAsLargeInt(int64_t value)
{
    SetData(ConvertValue(Variant(value)));
}

double TField::AsFloat() const
{
    const Variant& v = Data();
    if (v.IsEmptyOrNull())
        return 0;
    try {
        return v.AsFloat();
    } catch (const EVariantError&) {
        InvalidValue(v.AsString());
    }
}

void TField::SetAsFloat(double value)
{
    SetData(ConvertValue(Variant(value)));
}

TDateTime TField::AsDateTime() const
{
    const Variant& v = Data();
    if (v.IsEmptyOrNull())
        return TDateTime();
    try {
        return v.AsDateTime();
    } catch (const EVariantError&) {
        InvalidValue(v.AsString());
    }
}

void TField::SetAsDateTime(TDateTime value)
{
    SetData(ConvertValue(Variant(value)));
}

bool TField::AsBoolean() const
{
    const Variant& v = Data();
    if (v.IsEmptyOrNull())
        return false;
    try {
        return v.AsBoolean();
    } catch (const EVariantError&) {
        InvalidValue(v.AsString());
    }
}

void TField::SetAsBoolean(bool value)
{
    SetData(ConvertValue(Variant(value)));
}

void TField::SetAsVariant(const Variant& value)
{
    SetData(ConvertValue(value));
}

Variant TField::ConvertValue(const Variant& value) const
{
    if (value.IsEmptyOrNull())
        return Variant::Null();
    // Strings take the descendant's text parser, so a string variant and SetAsString obey the same
    // rules. Other scalars pass unchanged here; a descendant overrides this to check ranges or
    // types.
    if (value.VType() == varString)
        return ConvertText(value.AsString());
    if (value.IsArray())
        InvalidValue(QStringLiteral("(array)"));
    return value;
}

bool TField::MatchesKey(const Variant& stored, const Variant& key, TLocateOptions options) const
{
    // Null matches only null; comparing with == is left for two real values. The options have no
    // effect in this base version.
    if (key.IsEmptyOrNull() || stored.IsEmptyOrNull())
        return key.IsEmptyOrNull() && stored.IsEmptyOrNull();
    return stored == key;
}

Variant TField::OldValue() const
{
    return FDataSet ? FDataSet->OldFieldData(this) : Variant::Null();
}

void TField::FocusControl()
{
    if (FDataSet)
        FDataSet->FocusFieldControl(this);
}

void TField::SetLookupDataSet(TDataSet* dataSet)
{
    FLookupDataSet = dataSet;
}

void TField::Validate(const Variant& proposed)
{
    if (!OnValidate)
        return;
    // The previous pointer is restored on both exits, because proposed belongs to the caller and
    // would dangle after it returns. Saving it rather than resetting to null also keeps an outer
    // validation intact when a handler assigns the same field again. An exception from the handler
    // still reaches the caller.
    const Variant* saved = FProposed;
    FProposed = &proposed;
    try {
        OnValidate(this);
    } catch (...) {
        FProposed = saved;
        throw;
    }
    FProposed = saved;
}

Variant TField::ComputeLookup() const
{
    if (!FLookupDataSet || !FLookupDataSet->Active() || !FDataSet || FKeyFields.isEmpty())
        return Variant::Null();
    const QStringList names = FKeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    Variant keys;
    // One name gives a plain value and several give an array, the two forms Lookup accepts. "A; B"
    // splits into two names, trimmed, with array bounds 0 to 1; "A;" drops the empty part and
    // counts as one. Any null key yields null without a search.
    if (names.size() == 1) {
        keys = FDataSet->FieldByName(Trim(names[0]))->AsVariant();
        if (keys.IsEmptyOrNull())
            return Variant::Null();
    } else {
        keys = VarArrayCreate(0, static_cast<int>(names.size()) - 1);
        for (int i = 0; i < names.size(); ++i) {
            Variant v = FDataSet->FieldByName(Trim(names[i]))->AsVariant();
            if (v.IsEmptyOrNull())
                return Variant::Null();
            keys.PutElement(i, v);
        }
    }
    return FLookupDataSet->Lookup(FLookupKeyFields, keys, FLookupResultField);
}
